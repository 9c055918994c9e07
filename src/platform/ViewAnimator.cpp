/*
 * Paints views at values that ease from where they were shown toward their current model frame,
 * alpha and background, using one entry per view with up to three tracks. Between begin and end,
 * the innermost block with a positive duration turns each model change into a track. The track
 * records the value being shown, the block's group, a start time (now plus the delay) and the
 * duration, and a tick is scheduled. Each tick runs step, which moves every entry forward by eased
 * progress, releases views whose tracks have all ended, and then schedules again. finishGroup,
 * stop and plain model changes end tracks early, and the presented accessors tell painting what to
 * draw.
 */
#include "ViewAnimator.h"

#include "Scheduler.h"
#include "View.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// At t = 0 this gives a and at t = 1 it gives b. For example, lerp(10, 20, 0.25) = 12.5.
double lerp(double a, double b, double t) { return a + (b - a) * t; }

Rect lerp(const Rect& a, const Rect& b, double t)
{
    // Each of x, y, width and height is blended on its own, so position and size move together
    // under the same t.
    return {lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), lerp(a.width(), b.width(), t), lerp(a.height(), b.height(), t)};
}

QColor lerp(const QColor& a, const QColor& b, double t)
{
    // Both colours are converted to RGB first so the blend runs channel by channel, alpha
    // included, whatever spec each colour was given in.
    const QColor ra = a.toRgb(), rb = b.toRgb();
    return QColor::fromRgbF(float(lerp(ra.redF(), rb.redF(), t)), float(lerp(ra.greenF(), rb.greenF(), t)),
                            float(lerp(ra.blueF(), rb.blueF(), t)), float(lerp(ra.alphaF(), rb.alphaF(), t)));
}
} // namespace

ViewAnimator& ViewAnimator::shared()
{
    // Never destroyed: views that go away at exit still tell it.
    static ViewAnimator* instance = new ViewAnimator();
    return *instance;
}

// The platform's ease-in-out: the cubic Bézier through (0.42, 0) and (0.58, 1).
double ViewAnimator::ease(double t)
{
    // Times outside [0, 1] are clamped here, which also skips the search at the ends.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    constexpr double x1 = 0.42, y1 = 0, x2 = 0.58, y2 = 1;
    auto bezier = [](double s, double p1, double p2) {
        const double u = 1 - s;
        // The curve's ends are fixed at 0 and 1: 3u²s·p1 + 3us²·p2 + s³.
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    // x(s) rises monotonically, so halving the interval finds s for the time t.
    double lo = 0, hi = 1, s = t;
    // Forty halvings shrink the interval to 2⁻⁴⁰ of its width. For example, t = 0.5 settles at s =
    // 0.5, since x(0.5) = 0.1575 + 0.2175 + 0.125 = 0.5.
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (bezier(s, x1, x2) < t)
            lo = s;
        else
            hi = s;
    }
    // The curve's y at that s is the eased progress. For t = 0.5 it is 0.375 + 0.125 = 0.5.
    return bezier(s, y1, y2);
}

double ViewAnimator::Track::progress(double now) const
{
    // A zero duration counts as already finished, which avoids dividing by zero.
    if (duration <= 0)
        return 1;
    // With start 10, duration 0.5 and now 10.25 the progress is 0.5. During the delay (now <
    // start) it stays 0.
    return std::clamp((now - start) / duration, 0.0, 1.0);
}

quint64 ViewAnimator::begin(double duration, double delay)
{
    // Each block gets a fresh group number, counting up from 1.
    const quint64 group = m_nextGroup++;
    // Negative durations and delays become zero. Blocks nest, and the innermost one is last.
    m_blocks.append({group, std::max(0.0, duration), std::max(0.0, delay)});
    // Only the innermost block counts, so a zero-duration block inside an animated one switches
    // animation off until its end.
    s_animating = m_blocks.last().duration > 0;
    return group;
}

void ViewAnimator::end()
{
    if (!m_blocks.isEmpty())
        m_blocks.removeLast();
    // The flag is restored from the block that is now innermost. An end with no block open only
    // clears the flag.
    s_animating = !m_blocks.isEmpty() && m_blocks.last().duration > 0;
}

ViewAnimator::Track ViewAnimator::newTrack(const Block& b) const
{
    Track t;
    t.active = true;
    t.group = b.group;
    // The start includes the delay, so progress stays 0 until the delay has passed.
    t.start = platform::Scheduler::shared().now() + b.delay;
    t.duration = b.duration;
    return t;
}

// Returns the view's entry, creating it if needed. The pointer into the hash may be invalidated by
// later inserts or removals, so callers use it at once.
ViewAnimator::Entry* ViewAnimator::entryFor(View* v)
{
    auto it = m_entries.find(v);
    if (it != m_entries.end())
        return &*it;
    // The entry is seeded with the model values, so properties without a running track paint what
    // the model holds.
    Entry e;
    e.shownFrame = v->frame();
    e.shownAlpha = v->alpha();
    e.shownBackground = v->backgroundColor();
    it = m_entries.insert(v, e);
    v->m_animating = true;
    return &*it;
}

void ViewAnimator::frameChanged(View* v, const Rect& old)
{
    const Rect now = v->frame();
    // Windows never animate. An open block and the flag are both required.
    if (s_animating && !m_blocks.isEmpty() && !v->m_isWindow) {
        auto it = m_entries.find(v);
        // When a frame track already runs, the new one starts from what is painted now, so
        // retargeting does not jump. For example, a view shown at x = 50 on its way to 100 that is
        // set to 200 moves on from 50.
        const Rect from = it != m_entries.end() && it->frame.active ? it->shownFrame : old;
        // Nothing starts when the painting already shows the new value and no track runs. A
        // running track is restarted even when it happens to sit at the new value.
        if (from == now && (it == m_entries.end() || !it->frame.active))
            return;
        Entry* e = entryFor(v);
        e->fromFrame = from;
        e->shownFrame = from;
        // Any running frame track is replaced, so it now belongs to the current block's group and
        // no longer to the earlier group that finishGroup would end.
        e->frame = newTrack(m_blocks.last());
        v->presentationChanged();
        schedule();
        return;
    }
    // A change outside an animation puts the painting where the model is; setting the value
    // a running animation already goes to (a layout pass) leaves it running.
    auto it = m_entries.find(v);
    if (it == m_entries.end() || !it->frame.active || now == old)
        return;
    // Only the frame track ends. The entry stays while an alpha or background track still runs.
    it->frame.active = false;
    it->shownFrame = now;
    if (!it->alpha.active && !it->background.active)
        release(v);
    else
        v->presentationChanged();
}

// Follows the same steps as frameChanged, applied to alpha.
void ViewAnimator::alphaChanged(View* v, double old)
{
    const double now = v->alpha();
    if (s_animating && !m_blocks.isEmpty() && !v->m_isWindow) {
        auto it = m_entries.find(v);
        const double from = it != m_entries.end() && it->alpha.active ? it->shownAlpha : old;
        if (from == now && (it == m_entries.end() || !it->alpha.active))
            return;
        Entry* e = entryFor(v);
        e->fromAlpha = from;
        e->shownAlpha = from;
        e->alpha = newTrack(m_blocks.last());
        v->presentationChanged();
        schedule();
        return;
    }
    auto it = m_entries.find(v);
    if (it == m_entries.end() || !it->alpha.active || now == old)
        return;
    it->alpha.active = false;
    it->shownAlpha = now;
    if (!it->frame.active && !it->background.active)
        release(v);
    else
        v->presentationChanged();
}

// Follows the same steps as frameChanged, applied to the background colour.
void ViewAnimator::backgroundChanged(View* v, const QColor& old)
{
    const QColor now = v->backgroundColor();
    if (s_animating && !m_blocks.isEmpty() && !v->m_isWindow) {
        auto it = m_entries.find(v);
        const QColor from = it != m_entries.end() && it->background.active ? it->shownBackground : old;
        if (from == now && (it == m_entries.end() || !it->background.active))
            return;
        Entry* e = entryFor(v);
        e->fromBackground = from;
        e->shownBackground = from;
        e->background = newTrack(m_blocks.last());
        v->presentationChanged();
        schedule();
        return;
    }
    auto it = m_entries.find(v);
    if (it == m_entries.end() || !it->background.active || now == old)
        return;
    it->background.active = false;
    it->shownBackground = now;
    if (!it->frame.active && !it->alpha.active)
        release(v);
    else
        v->presentationChanged();
}

Rect ViewAnimator::presentedFrame(const View* v) const
{
    // The const_cast only matches the hash's key type; the lookup changes nothing.
    auto it = m_entries.constFind(const_cast<View*>(v));
    return it != m_entries.cend() && it->frame.active ? it->shownFrame : v->frame();
}

double ViewAnimator::presentedAlpha(const View* v) const
{
    auto it = m_entries.constFind(const_cast<View*>(v));
    return it != m_entries.cend() && it->alpha.active ? it->shownAlpha : v->alpha();
}

QColor ViewAnimator::presentedBackground(const View* v) const
{
    auto it = m_entries.constFind(const_cast<View*>(v));
    return it != m_entries.cend() && it->background.active ? it->shownBackground : v->backgroundColor();
}

bool ViewAnimator::isMoving(const View* v) const
{
    auto it = m_entries.constFind(const_cast<View*>(v));
    return it != m_entries.cend() && it->frame.active;
}

bool ViewAnimator::isFading(const View* v) const
{
    auto it = m_entries.constFind(const_cast<View*>(v));
    return it != m_entries.cend() && it->alpha.active;
}

bool ViewAnimator::advanceEntry(View* v, Entry& e, double now)
{
    // Each running track gives an eased t. The target is read from the view on every step, while
    // the start stays at the recorded from-value.
    auto run = [now](Track& t) -> double {
        if (!t.active)
            return 1;
        const double p = t.progress(now);
        // The track ends at its end time, with a 1e-9 tolerance so that a tick landing a hair
        // early on the deadline still finishes it and paints the model value exactly.
        if (now >= t.start + t.duration - 1e-9) {
            t.active = false;
            return 1;
        }
        return ease(p);
    };
    if (e.frame.active) {
        const double t = run(e.frame);
        e.shownFrame = e.frame.active ? lerp(e.fromFrame, v->frame(), t) : v->frame();
    }
    if (e.alpha.active) {
        const double t = run(e.alpha);
        e.shownAlpha = e.alpha.active ? lerp(e.fromAlpha, v->alpha(), t) : v->alpha();
    }
    if (e.background.active) {
        const double t = run(e.background);
        e.shownBackground = e.background.active ? lerp(e.fromBackground, v->backgroundColor(), t) : v->backgroundColor();
    }
    return e.frame.active || e.alpha.active || e.background.active;
}

// Removes the entry, clears the view's animating flag and asks for a repaint so the model values
// are painted. Any reference to the removed entry is invalid afterwards.
void ViewAnimator::release(View* v)
{
    m_entries.remove(v);
    v->m_animating = false;
    v->presentationChanged();
}

void ViewAnimator::step()
{
    const double now = platform::Scheduler::shared().now();
    // The keys are copied because release, and anything presentationChanged triggers, may remove
    // entries during the loop.
    const QList<View*> views = m_entries.keys();
    for (View* v : views) {
        auto it = m_entries.find(v);
        if (it == m_entries.end())
            continue;   // went away while others were stepped
        if (advanceEntry(v, *it, now))
            v->presentationChanged();
        else
            release(v);
    }
}

void ViewAnimator::schedule()
{
    auto& s = platform::Scheduler::shared();
    // With no tracks left, any pending tick is cancelled and the loop stops.
    if (m_entries.isEmpty()) {
        if (m_tick)
            s.cancel(m_tick);
        m_tick = 0;
        return;
    }
    // The next frame, or sooner when a track ends before it, so that the end state is
    // painted exactly when the animation's time is up.
    const double now = s.now();
    // 1e12 seconds serves as "no deadline"; every running track lowers it. For example, at now =
    // 5.0 a track ending at 5.01 makes the tick due at 5.01 rather than 5.0167, and a track still
    // delayed until 7 makes it due at 7.
    double due = now + 1e12;
    for (const Entry& e : std::as_const(m_entries)) {
        for (const Track* t : {&e.frame, &e.alpha, &e.background}) {
            if (!t->active)
                continue;
            if (t->start > now + 1e-9)
                due = std::min(due, t->start);   // nothing moves during the delay
            else
                due = std::min(due, std::min(now + kStep, t->start + t->duration));
        }
    }
    // A pending tick that is already due soon enough is kept, so many changes within one frame do
    // not reschedule it.
    if (m_tick && s.isPending(m_tick) && m_tickDue <= due + 1e-9)
        return;
    if (m_tick)
        s.cancel(m_tick);
    m_tickDue = due;
    m_tick = s.after(due - now, [this] {
        // m_tick is cleared before step and schedule run, so the schedule call below does not
        // cancel the callback that is running.
        m_tick = 0;
        step();
        schedule();
    });
}

// Ends only the tracks stamped with this group and snaps their shown values to the model. Tracks
// retargeted into other groups keep running.
void ViewAnimator::finishGroup(quint64 group)
{
    const QList<View*> views = m_entries.keys();
    for (View* v : views) {
        auto it = m_entries.find(v);
        if (it == m_entries.end())
            continue;
        bool touched = false;
        for (Track* t : {&it->frame, &it->alpha, &it->background}) {
            if (t->active && t->group == group) {
                t->active = false;
                touched = true;
            }
        }
        if (!touched)
            continue;
        if (!it->frame.active)
            it->shownFrame = v->frame();
        if (!it->alpha.active)
            it->shownAlpha = v->alpha();
        if (!it->background.active)
            it->shownBackground = v->backgroundColor();
        if (it->frame.active || it->alpha.active || it->background.active)
            v->presentationChanged();
        else
            release(v);
    }
    // Reschedules so the tick matches the tracks that remain, or is cancelled when none do.
    schedule();
}

void ViewAnimator::stop(View* v)
{
    if (m_entries.contains(v))
        release(v);
}

// Drops the entry without calling into the view, unlike release: the flag is left as it is and no
// repaint is asked for.
void ViewAnimator::forget(const View* v)
{
    m_entries.remove(const_cast<View*>(v));
}

} // namespace ui
