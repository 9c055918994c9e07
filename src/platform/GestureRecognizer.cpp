/*
 * State machines for tap, pan and long-press recognition, fed touches in window coordinates by
 * GestureDispatcher or by tests. Each subclass changes its state through setState, which stores
 * the new state and runs every action unless the state is Failed or Possible. reset returns a
 * recognizer to Possible without running any action. Moving more than kSlop points ends a tap or a
 * long press but is what starts a pan. A delegate can veto recognition at the moment a gesture
 * would start.
 */
#include "GestureRecognizer.h"

#include "GestureDispatcher.h"
#include "ReleasePool.h"
#include "Scheduler.h"
#include "View.h"

#include <cmath>

namespace ui {

namespace {
constexpr double kSlop = 10;   // movement in points that still counts as a tap
double dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
} // namespace

GestureRecognizer::GestureRecognizer(Action action)
{
    if (action)
        m_actions.push_back(std::move(action));
    // Every construction calls install, which does nothing after its first successful call.
    GestureDispatcher::install();
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::lastReleased()
{
    if (m_view)
        return;
    // Deletion is handed to the release pool only while no view holds the recognizer. The pool
    // gets a condition that the recognizer is still unreferenced and unattached.
    ReleasePool::shared().add(this, [this] { return retainCount() == 0 && !m_view; });
}

void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Disabling mid-gesture reports Cancelled only for a begun gesture, then returns to Possible.
    // Disabling while Possible only keeps new touches from reaching it, since the dispatcher skips
    // disabled recognizers.
    if (!enabled && m_state != State::Possible) {
        if (hasBegun())
            setState(State::Cancelled);
        reset();
    }
}

Point GestureRecognizer::locationInView(const View* view) const
{
    if (!view)
        return m_location;
    return view->convertPointFrom(m_location, nullptr);
}

void GestureRecognizer::touchCancelled()
{
    if (hasBegun())
        setState(State::Cancelled);
    reset();
}

void GestureRecognizer::setState(State s)
{
    m_state = s;
    if (s == State::Failed || s == State::Possible)
        return;
    // A reference is held while the actions run, because an action may drop the last outside
    // reference.
    Strong<GestureRecognizer> keep(this);
    // The loop runs over a copy, so an action that adds targets or removes all of them does not
    // invalidate the iteration.
    const auto actions = m_actions;
    for (const auto& a : actions)
        if (a)
            a(this);
}

// ---- tap

void TapGestureRecognizer::touchBegan(Point p, double time)
{
    m_location = p;
    // The count restarts unless this touch begins within 0.35 s of the last tap's end and within
    // 30 points of the last tap's start. Taps ending at 0.0 s and starting at 0.3 s, 5 points
    // apart, add up toward a double tap; a second touch starting at 0.5 s starts over.
    if (m_lastEnd < 0 || time - m_lastEnd > 0.35 || dist(p, m_start) > 3 * kSlop)
        m_count = 0;
    m_start = p;
    m_tracking = true;
    reset();
}

void TapGestureRecognizer::touchMoved(Point p, double)
{
    m_location = p;
    if (m_tracking && dist(p, m_start) > kSlop) {
        m_tracking = false;
        m_count = 0;
        setState(State::Failed);
    }
}

void TapGestureRecognizer::touchEnded(Point p, double time)
{
    m_location = p;
    if (!m_tracking)
        return;
    m_tracking = false;
    m_lastEnd = time;
    // With two taps required, the first release sets m_count to 1 and returns, and the second
    // release reaches 2 and recognizes.
    if (++m_count < m_taps)
        return;
    m_count = 0;
    if (delegate() && !delegate()->gestureRecognizerShouldBegin(this)) {
        setState(State::Failed);
        return;
    }
    // A tap goes straight to Ended, with no Began, and returns to Possible after its actions have
    // run.
    setState(State::Ended);
    reset();
}

// ---- pan

Point PanGestureRecognizer::translationInView(const View*) const { return m_location - m_start; }

// The start is moved so that the current translation equals the given one. Setting {0,0} makes
// later translations relative to the current point.
void PanGestureRecognizer::setTranslation(Point translation, const View*) { m_start = m_location - translation; }

Point PanGestureRecognizer::velocityInView(const View*) const { return m_velocity; }

void PanGestureRecognizer::touchBegan(Point p, double time)
{
    m_start = m_lastPoint = m_location = p;
    m_lastTime = time;
    m_velocity = {};
    m_tracking = true;
    reset();
}

void PanGestureRecognizer::touchMoved(Point p, double time)
{
    if (!m_tracking)
        return;
    m_location = p;
    const double dt = time - m_lastTime;
    // Velocity is measured in points per second over the last two samples. Moves within about the
    // same instant keep the previous velocity and avoid a division by near zero.
    if (dt > 1e-6)
        m_velocity = {(p.x - m_lastPoint.x) / dt, (p.y - m_lastPoint.y) / dt};
    m_lastPoint = p;
    m_lastTime = time;
    if (state() == State::Possible) {
        // The pan stays Possible until the touch is at least 10 points from its start.
        if (dist(p, m_start) < kSlop)
            return;
        if (delegate() && !delegate()->gestureRecognizerShouldBegin(this)) {
            m_tracking = false;
            setState(State::Failed);
            return;
        }
        setState(State::Began);
        return;
    }
    setState(State::Changed);
}

void PanGestureRecognizer::touchEnded(Point p, double)
{
    m_location = p;
    const bool begun = hasBegun();
    m_tracking = false;
    if (begun)
        setState(State::Ended);
    reset();
}

// ---- long press

LongPressGestureRecognizer::~LongPressGestureRecognizer() { stopTimer(); }

void LongPressGestureRecognizer::stopTimer()
{
    if (m_timer)
        platform::Scheduler::shared().cancel(m_timer);
    m_timer = 0;
}

void LongPressGestureRecognizer::touchBegan(Point p, double)
{
    m_start = m_location = p;
    reset();
    stopTimer();
    // The callback captures this. stopTimer, which runs on every end, cancel and destruction,
    // cancels it.
    m_timer = platform::Scheduler::shared().after(m_duration, [this] {
        m_timer = 0;
        if (delegate() && !delegate()->gestureRecognizerShouldBegin(this)) {
            setState(State::Failed);
            return;
        }
        setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchMoved(Point p, double)
{
    m_location = p;
    if (hasBegun()) {
        setState(State::Changed);
        return;
    }
    // Before the timer fires, moving more than 10 points away fails the press. After Began, any
    // move reports Changed instead.
    if (dist(p, m_start) > kSlop) {
        stopTimer();
        setState(State::Failed);
    }
}

void LongPressGestureRecognizer::touchEnded(Point p, double)
{
    m_location = p;
    stopTimer();
    if (hasBegun())
        setState(State::Ended);
    reset();
}

void LongPressGestureRecognizer::touchCancelled()
{
    stopTimer();
    GestureRecognizer::touchCancelled();
}

} // namespace ui
