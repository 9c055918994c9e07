/*
 * Turns pan gestures and wheel events into changes of the content offset. A drag runs through
 * handlePan to beginDragging, dragTo and endDragging, and then to settle, which picks a resting
 * offset. Every offset change goes through applyOffset, which tells the subclass hook, the refresh
 * controls and the delegate. Settling and animated offset changes jump at once and report their
 * end through one Scheduler task in m_settleTask, which any new drag or offset change cancels. The
 * scroll bars are made on first use and hidden half a second after motion stops.
 */
#include "ScrollView.h"

#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "Scheduler.h"

#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// Time from a settling jump or an animated offset change to the delegate's end report.
constexpr double kSettleDuration = 0.3;
// How far a flick carries the list: velocity times this many seconds.
constexpr double kMomentum = 0.25;
} // namespace

ScrollView::ScrollView(const Rect& frame, QWidget* parent)
    : View(frame, parent)
{
    setClipsToBounds(true);
    // The delegate is set so that gestureRecognizerShouldBegin can refuse drags across an axis the
    // list cannot scroll.
    m_pan = new PanGestureRecognizer([this](GestureRecognizer* g) { handlePan(g); });
    m_pan->setDelegate(this);
    addGestureRecognizer(m_pan);
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer* recognizer)
{
    // Only the list's own pan is filtered; any other recognizer that asks is let through.
    if (recognizer != m_pan)
        return true;
    const Point t = m_pan->translationInView(this);
    // Example: a translation of (30, 5) is mostly sideways, so the drag begins only if the list
    // can scroll horizontally.
    if (std::abs(t.x) > std::abs(t.y))
        return canScrollHorizontally();
    return canScrollVertically();
}

ScrollView::~ScrollView()
{
    // Pending tasks are cancelled with the view; the closures also check their QPointer and would
    // return early.
    if (m_settleTask)
        platform::Scheduler::shared().cancel(m_settleTask);
    if (m_indicatorTask)
        platform::Scheduler::shared().cancel(m_indicatorTask);
}

// Thin bars that show where the visible part lies while the list moves, and fade soon after.
void ScrollView::flashIndicators()
{
    // Both bars are created together on the first flash, so checking the vertical one covers both.
    if (!m_verticalIndicator) {
        for (View** bar : {&m_verticalIndicator, &m_horizontalIndicator}) {
            *bar = new View(Rect{});
            (*bar)->setBackgroundColor(QColor(0, 0, 0, 90));
            (*bar)->setCornerRadius(1.5);
            (*bar)->setUserInteractionEnabled(false);
            (*bar)->setHidden(true);
            addSubview(*bar);
        }
    }
    placeIndicators();
    auto& scheduler = platform::Scheduler::shared();
    // Rescheduling restarts the half-second hide, so the bars stay up while flashes keep coming.
    if (m_indicatorTask)
        scheduler.cancel(m_indicatorTask);
    // The task may outlive the view; the QPointer turns empty then and the closure returns.
    QPointer<ScrollView> self(this);
    m_indicatorTask = scheduler.after(0.5, [self] {
        if (!self)
            return;
        self->m_indicatorTask = 0;
        // While a drag or deceleration is still going on, the hide is put off by another half
        // second.
        if (self->m_dragging || self->m_decelerating)
            return self->flashIndicators();
        self->m_verticalIndicator->setHidden(true);
        self->m_horizontalIndicator->setHidden(true);
    });
}

void ScrollView::placeIndicators()
{
    if (!m_verticalIndicator)
        return;
    const EdgeInsets in = adjustedContentInset();
    const Point o = contentOffset();
    const double visibleH = height() - in.top - in.bottom, contentH = m_contentSize.height;
    // A bar shows only when the content is longer than the visible length left inside the insets.
    const bool vertical = m_showsVertical && contentH > visibleH && visibleH > 0;
    m_verticalIndicator->setHidden(!vertical);
    if (vertical) {
        // The bar's length is the visible share of the track, at least 20. Example: visible 600
        // and content 1800 give a bar of 200 and a range of 1200; at o.y + top = 600 the fraction
        // is 0.5, so the bar sits 200 below the visible top.
        const double barH = std::max(20.0, visibleH * visibleH / contentH);
        const double range = std::max(1.0, contentH - visibleH);
        // The bars live in content coordinates, so the offset is added to keep them on the visible
        // part; the clamp holds them at the ends while the list is pulled past an edge.
        const double y = o.y + in.top + std::clamp((o.y + in.top) / range, 0.0, 1.0) * (visibleH - barH);
        m_verticalIndicator->setFrame({o.x + width() - 5.5, y, 3, barH});
        // Raised so that rows added later do not cover the bar.
        m_verticalIndicator->raise();
    }
    const double visibleW = width() - in.left - in.right, contentW = m_contentSize.width;
    const bool horizontal = m_showsHorizontal && contentW > visibleW && visibleW > 0;
    m_horizontalIndicator->setHidden(!horizontal);
    if (horizontal) {
        const double barW = std::max(20.0, visibleW * visibleW / contentW);
        const double range = std::max(1.0, contentW - visibleW);
        const double x = o.x + in.left + std::clamp((o.x + in.left) / range, 0.0, 1.0) * (visibleW - barW);
        m_horizontalIndicator->setFrame({x, o.y + height() - 5.5, barW, 3});
        m_horizontalIndicator->raise();
    }
}

void ScrollView::setScrollEnabled(bool on)
{
    m_scrollEnabled = on;
    // The pan is turned off as well, so no drag can begin; wheelEvent checks m_scrollEnabled on
    // its own.
    m_pan->setEnabled(on);
}

Point ScrollView::minimumContentOffset() const
{
    const EdgeInsets in = adjustedContentInset();
    // Negative insets let content at 0 rest below the top inset.
    return {-in.left, -in.top};
}

Point ScrollView::maximumContentOffset() const
{
    const EdgeInsets in = adjustedContentInset();
    const Point lo = minimumContentOffset();
    // Example: content height 1000, bottom inset 50 and view height 600 give 450. Content shorter
    // than the view falls back to the minimum, so the range never inverts for the clamp.
    return {std::max(lo.x, m_contentSize.width + in.right - width()),
            std::max(lo.y, m_contentSize.height + in.bottom - height())};
}

Point ScrollView::clamped(Point p) const
{
    const Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

bool ScrollView::canScrollVertically() const
{
    const EdgeInsets in = adjustedContentInset();
    // With always-bounce on, a short list can still be dragged and springs back.
    return m_alwaysBounceVertical || m_contentSize.height + in.top + in.bottom > height();
}

bool ScrollView::canScrollHorizontally() const
{
    const EdgeInsets in = adjustedContentInset();
    return m_alwaysBounceHorizontal || m_contentSize.width + in.left + in.right > width();
}

void ScrollView::applyOffset(Point offset)
{
    // An unchanged offset sends no notifications.
    if (offset == contentOffset())
        return;
    scrollBoundsOrigin(offset);
    placeControls();
    // Bars flash here only for user-driven motion; a plain setContentOffset moves without them.
    if (m_dragging || m_decelerating)
        flashIndicators();
    // The subclass hook runs before the controls and the delegate hear of the change.
    contentOffsetDidChange();
    if (m_header)
        m_header->scrollViewContentOffsetDidChange();
    if (m_footer)
        m_footer->scrollViewContentOffsetDidChange();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    // A pending settle is dropped so its end report cannot come after this newer jump.
    if (m_settleTask) {
        platform::Scheduler::shared().cancel(m_settleTask);
        m_settleTask = 0;
        m_decelerating = false;
    }
    applyOffset(offset);
    if (!animated)
        return;
    // The move itself is shown at once; its end is reported after the animation's time.
    QPointer<ScrollView> self(this);
    // This path reports didEndScrollingAnimation, not didEndDecelerating.
    m_settleTask = platform::Scheduler::shared().after(kSettleDuration, [self] {
        if (!self)
            return;
        self->m_settleTask = 0;
        if (self->m_delegate)
            self->m_delegate->scrollViewDidEndScrollingAnimation(self);
    });
}

void ScrollView::setContentSize(Size size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    // The footer's frame follows the content height.
    placeControls();
    contentSizeDidChange();
    if (m_footer)
        m_footer->scrollViewContentSizeDidChange();
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    m_inset = inset;
    // The offset is left where it is; the new inset takes effect in later clamps and settles.
    placeControls();
}

void ScrollView::setControlInsets(double top, double bottom)
{
    // Only stored here; adjustedContentInset picks the values up on the next clamp or settle.
    m_controlTop = top;
    m_controlBottom = bottom;
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    Point o = contentOffset();
    // Each axis moves only as far as needed: a rect above the view meets the top edge, one below
    // meets the bottom edge. Example: offset y 0, height 600 and a rect from 700 to 760 give y
    // 160.
    if (rect.minY() < o.y)
        o.y = rect.minY();
    else if (rect.maxY() > o.y + height())
        o.y = rect.maxY() - height();
    if (rect.minX() < o.x)
        o.x = rect.minX();
    else if (rect.maxX() > o.x + width())
        o.x = rect.maxX() - width();
    setContentOffset(clamped(o), animated);
}

void ScrollView::setRefreshHeader(RefreshHeader* header)
{
    if (m_header == header)
        return;
    if (m_header)
        m_header->removeFromSuperview();
    m_header = header;
    if (header) {
        addSubview(header);
        header->attach(this);
    }
    placeControls();
}

void ScrollView::setRefreshFooter(RefreshFooter* footer)
{
    if (m_footer == footer)
        return;
    if (m_footer) {
        m_footer->removeFromSuperview();
        // The bottom control inset belonged to the old footer, so it is cleared.
        m_controlBottom = 0;
    }
    m_footer = footer;
    if (footer) {
        addSubview(footer);
        footer->attach(this);
    }
    placeControls();
}

void ScrollView::placeControls()
{
    // The header sits just above content origin and shows when the list is pulled down; the footer
    // starts right after the content's end.
    if (m_header)
        m_header->setFrame({0, -m_header->height(), width(), m_header->height()});
    if (m_footer)
        m_footer->setFrame({0, m_contentSize.height, width(), m_footer->height()});
}

void ScrollView::layoutSubviews()
{
    placeControls();
}

void ScrollView::setFrame(const Rect& frame)
{
    // Compared before View::setFrame changes the size.
    const bool resized = frame.size != size();
    View::setFrame(frame);
    if (resized) {
        placeControls();
        sizeDidChange();
    }
}

void ScrollView::showEvent(QShowEvent* event)
{
    View::showEvent(event);
    if (m_header)
        m_header->scrollViewDidShow();
}

void ScrollView::handlePan(GestureRecognizer* g)
{
    // handlePan is bound only to m_pan, which is a pan recognizer.
    auto* pan = static_cast<PanGestureRecognizer*>(g);
    switch (g->state()) {
    case GestureRecognizer::State::Began:
        beginDragging();
        dragTo(pan->translationInView(this));
        break;
    case GestureRecognizer::State::Changed:
        dragTo(pan->translationInView(this));
        break;
    case GestureRecognizer::State::Ended:
        endDragging(pan->velocityInView(this));
        break;
    case GestureRecognizer::State::Cancelled:
    case GestureRecognizer::State::Failed:
        // Ends the drag with zero velocity, so the list only clamps back into range.
        if (m_dragging)
            endDragging();
        break;
    default:
        break;
    }
}

void ScrollView::beginDragging()
{
    // When disabled, m_dragging stays false, so dragTo and endDragging do nothing.
    if (!m_scrollEnabled)
        return;
    // Catching a moving list stops its pending end-of-deceleration report.
    if (m_settleTask) {
        platform::Scheduler::shared().cancel(m_settleTask);
        m_settleTask = 0;
        m_decelerating = false;
    }
    m_tracking = true;
    m_dragging = true;
    m_dragStart = contentOffset();
    if (m_delegate)
        m_delegate->scrollViewWillBeginDragging(this);
    if (m_footer)
        m_footer->scrollViewPanBegan();
}

void ScrollView::dragTo(Point translation)
{
    if (!m_dragging)
        return;
    Point o = m_dragStart;
    // The finger's movement on an axis the list cannot scroll is ignored.
    if (canScrollHorizontally())
        o.x -= translation.x;
    if (canScrollVertically())
        o.y -= translation.y;
    // Without bounce the offset stops at the edges; with it, the list follows the finger past
    // them.
    if (!m_bounces)
        o = clamped(o);
    applyOffset(o);
}

void ScrollView::endDragging(Point velocity)
{
    if (!m_dragging)
        return;
    m_tracking = false;
    m_dragging = false;
    // The header decides first: a refresh keeps the list pulled down by the spinner's height.
    if (m_header)
        m_header->scrollViewPanEnded();
    if (m_footer)
        m_footer->scrollViewPanEnded();
    settle(velocity);
}

void ScrollView::settle(Point velocity)
{
    const Point now = contentOffset();
    Point target = now;
    // Zeroed so that paging and momentum act only on axes that can scroll.
    if (!canScrollHorizontally())
        velocity.x = 0;
    if (!canScrollVertically())
        velocity.y = 0;
    if (m_paging && width() > 0 && height() > 0) {
        // A flick faster than 50 per second picks the next page in its direction; slower, the
        // nearest. Example: width 320, offset 400 (page 1.25): velocity 100 gives 640, velocity
        // -100 and slow both give 320. The 0.01 keeps a list resting exactly on a page from moving
        // on.
        const auto page = [](double offset, double v, double length) {
            double p = offset / length;
            if (v > 50)
                p = std::ceil(p - 0.01);
            else if (v < -50)
                p = std::floor(p + 0.01);
            else
                p = std::round(p);
            return p * length;
        };
        target = {page(now.x, velocity.x, width()), page(now.y, velocity.y, height())};
    } else {
        // Example: offset y 100 and velocity y 800 give 300 before the clamp.
        target = {now.x + velocity.x * kMomentum, now.y + velocity.y * kMomentum};
    }
    // The clamp makes a release past an edge bounce back to that edge.
    target = clamped(target);
    if (m_delegate)
        m_delegate->scrollViewWillEndDragging(this, velocity, &target);
    // A target equal to the current offset means no deceleration and no didEndDecelerating.
    const bool decelerate = target != now;
    if (m_delegate)
        m_delegate->scrollViewDidEndDragging(this, decelerate);
    if (!decelerate)
        return;
    m_decelerating = true;
    if (m_delegate)
        m_delegate->scrollViewWillBeginDecelerating(this);
    // The jump is immediate; the end is reported after kSettleDuration.
    applyOffset(target);
    QPointer<ScrollView> self(this);
    m_settleTask = platform::Scheduler::shared().after(kSettleDuration, [self] {
        if (!self)
            return;
        self->m_settleTask = 0;
        self->m_decelerating = false;
        if (self->m_delegate)
            self->m_delegate->scrollViewDidEndDecelerating(self);
    });
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    // Trackpads give pixel deltas; mouse wheels give angle deltas, halved here, so one notch of
    // 120 moves 60 points.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
    Point o = contentOffset();
    if (canScrollVertically())
        o.y -= delta.y();
    if (canScrollHorizontally())
        o.x -= delta.x();
    o = clamped(o);
    // Ignored when nothing moved, so an outer view can scroll once the list is at its edge.
    if (o == contentOffset()) {
        event->ignore();
        return;
    }
    applyOffset(o);
    flashIndicators();
    event->accept();
}

} // namespace ui
