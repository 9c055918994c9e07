/*
 * Keeps a stack of child view controllers and shows the top one's view under a NavigationBar,
 * sliding views sideways on push and pop. Push, pop and setViewControllers change the child list
 * at once. transition then inserts the coming view, updates the bar, and leaves removing the old
 * view, ending appearance callbacks, clearing parents and telling the delegate to a finish
 * closure. That closure runs immediately or after transitionDuration through the Scheduler. Each
 * entry point first calls finishTransition, so a pending finish always runs before the stack
 * changes again. A pan from the left edge pops once it passes a third of the width.
 */
#include "NavigationController.h"

#include "NavigationBar.h"
#include "NavigationItem.h"
#include "Scheduler.h"
#include "Screen.h"

#include <QPointer>

namespace ui {

namespace {
// A pan that starts only within 20 points of the left edge of its view.
class EdgePan : public PanGestureRecognizer {
public:
    using PanGestureRecognizer::PanGestureRecognizer;
    void touchBegan(Point p, double time) override
    {
        // Records whether the touch starts within 20 points of the view's left edge, after
        // converting the point into the view's coordinates. A touch that starts elsewhere is never
        // passed on, so the pan cannot begin.
        m_edge = view() && view()->convertPointFrom(p, nullptr).x <= 20;
        if (m_edge)
            PanGestureRecognizer::touchBegan(p, time);
    }
    void touchMoved(Point p, double time) override
    {
        if (m_edge)
            PanGestureRecognizer::touchMoved(p, time);
    }
    void touchEnded(Point p, double time) override
    {
        if (m_edge)
            PanGestureRecognizer::touchEnded(p, time);
        // Reset after every touch, so the next touch starts unflagged.
        m_edge = false;
    }

private:
    bool m_edge = false;
};
} // namespace

// The root becomes the first child; a null root leaves the stack empty.
NavigationController::NavigationController(ViewController* root)
{
    if (root)
        addChildViewController(root);
}

// Cancels any scheduled finish, since that closure captures this and must not run after
// destruction.
NavigationController::~NavigationController()
{
    if (m_finishTask)
        platform::Scheduler::shared().cancel(m_finishTask);
}

ViewController* NavigationController::topViewController() const
{
    const auto list = childViewControllers();
    return list.isEmpty() ? nullptr : list.last();
}

ViewController* NavigationController::visibleViewController() const
{
    if (ViewController* p = presentedViewController())
        return p;
    return topViewController();
}

// view() is called only to load the view, which creates the bar; before the view has loaded, m_bar
// would still be null.
NavigationBar* NavigationController::navigationBar()
{
    view();
    return m_bar;
}

// Builds the root view, puts the bar on it, creates the pop gesture, and places the top
// controller's view under the bar, fitted and with the bar showing its item. The back button pops
// with animation.
void NavigationController::loadView()
{
    auto* v = new View(Screen::mainScreen().bounds());
    v->setBackgroundColor(QColor(255, 255, 255));
    setView(v);
    m_bar = new NavigationBar(v);
    m_bar->setBackAction([this] { popViewControllerAnimated(true); });
    // Called for its side effect: the edge pan is created and attached to the view now.
    interactivePopGestureRecognizer();
    if (ViewController* top = topViewController()) {
        View* tv = top->view();
        v->insertSubviewBelow(tv, m_bar);
        tv->setFrame(contentFrameFor(top));
        showBarFor(top);
    }
}

GestureRecognizer* NavigationController::interactivePopGestureRecognizer()
{
    if (!m_popGesture) {
        auto* g = new EdgePan([this](GestureRecognizer* r) {
            if (r->state() != GestureRecognizer::State::Ended)
                return;
            auto* pan = static_cast<PanGestureRecognizer*>(r);
            // Pops only after an ended pan, when more than one screen is stacked and the pan moved
            // right by over a third of the width (more than about 106.7 on a 320-wide view).
            if (viewControllers().size() > 1 && pan->translationInView(nullptr).x > view()->width() / 3)
                popViewControllerAnimated(true);
        });
        m_popGesture = g;
        view()->addGestureRecognizer(g);
    }
    return m_popGesture;
}

QList<ViewController*> NavigationController::childrenForAppearance() const
{
    ViewController* top = topViewController();
    // Appearance calls are forwarded only to the top controller, and only while both views are
    // loaded and its view sits in a superview.
    if (top && top->isViewLoaded() && isViewLoaded() && top->view()->superview())
        return {top};
    return {};
}

Rect NavigationController::contentFrameFor(ViewController* vc) const
{
    // const_cast because view() may load the view. Content sits below the full bar height unless
    // the bar is hidden or the controller extends its layout under the top edge.
    const Rect b = const_cast<NavigationController*>(this)->view()->bounds();
    if (m_barHidden || (vc->edgesForExtendedLayout() & RectEdge::Top))
        return b;
    return {b.x(), b.y() + NavigationBar::totalHeight, b.width(), b.height() - NavigationBar::totalHeight};
}

void NavigationController::viewDidLayoutSubviews()
{
    if (!m_bar)
        return;
    // Keeps the bar full width and totalHeight tall, and refits every loaded child view that is a
    // direct subview.
    m_bar->setFrame({0, 0, view()->width(), NavigationBar::totalHeight});
    for (ViewController* vc : viewControllers())
        if (vc->isViewLoaded() && vc->view()->superview() == view())
            vc->view()->setFrame(contentFrameFor(vc));
}

// The animation flag is ignored: hiding takes effect at once and the content frames are refitted.
void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    m_barHidden = hidden;
    if (m_bar) {
        m_bar->setHidden(hidden);
        viewDidLayoutSubviews();
    }
}

void NavigationController::showBarFor(ViewController* vc)
{
    if (!m_bar)
        return;
    const auto list = viewControllers();
    // A controller below the first in the stack gets a back button titled with the one beneath it.
    // A controller not in the stack gets index -1, so no back button.
    const qsizetype i = list.indexOf(vc);
    const bool back = i > 0;
    const QString backTitle = back ? list[i - 1]->navigationItem()->title() : QString();
    m_bar->showItem(vc ? vc->navigationItem() : nullptr, back, backTitle);
    // Raised because views are inserted below the bar, and the bar must stay on top.
    m_bar->raise();
}

void NavigationController::finishTransition()
{
    if (m_finishTask)
        platform::Scheduler::shared().cancel(m_finishTask);
    m_finishTask = 0;
    // m_finish is moved out and cleared before the call, so a finish that starts another
    // transition, or a re-entrant call, cannot run the same closure twice.
    if (auto f = std::move(m_finish)) {
        m_finish = nullptr;
        f();
    }
}

void NavigationController::startTransition(double delay, std::function<void()> finish)
{
    m_finish = std::move(finish);
    // A zero or negative delay finishes at once. Otherwise the task id is cleared inside the task
    // before finishing, so finishTransition does not try to cancel the task that is running.
    if (delay <= 0) {
        finishTransition();
        return;
    }
    m_finishTask = platform::Scheduler::shared().after(delay, [this] {
        m_finishTask = 0;
        finishTransition();
    });
}

void NavigationController::transition(ViewController* from, ViewController* to, bool animated,
                                      const QList<Strong<ViewController>>& leaving, bool pushed)
{
    // Keeps the controller alive through this call; the copy captured in finish keeps it alive
    // until finish has run.
    Strong<NavigationController> self(this);
    if (!isViewLoaded()) {
        // Nothing on screen yet: the stack is set up when the view loads.
        for (const auto& vc : leaving) {
            vc->m_parent = nullptr;
            vc->didMoveToParentViewController(nullptr);
        }
        return;
    }
    View* v = view();
    // The coming view is loaded before any appearance callback or any frame work.
    View* toView = to ? to->view() : nullptr;   // loads the coming screen first
    const bool onScreen = isVisible();
    if (m_delegate && to)
        m_delegate->navigationControllerWillShowViewController(this, to, animated);
    if (onScreen && from && from != to)
        from->beginAppearanceTransition(false, animated);
    // Slides only when animated and on screen, with a real change, and only when the old view is
    // currently our subview.
    const bool slide = animated && onScreen && from && from != to && from->isViewLoaded() && toView
        && from->view()->superview() == v;
    View* fromView = slide ? from->view() : nullptr;
    if (toView) {
        // A popped screen leaves over the one it uncovers; a pushed one comes in over the old.
        if (slide && !pushed)
            v->insertSubviewBelow(toView, fromView);
        else
            v->insertSubviewBelow(toView, m_bar);
        toView->setFrame(contentFrameFor(to));
        toView->layoutIfNeeded();
    }
    // On a push, the new view starts one width to the right (x 320 for w 320 and an end x of 0)
    // and animates into place over the old one. On a pop, the old view animates one width to the
    // right and reveals the new view beneath it.
    if (slide) {
        const double w = v->width();
        if (pushed) {
            const Rect end = toView->frame();
            toView->setFrame({end.x() + w, end.y(), end.width(), end.height()});
            View::animate(transitionDuration, [toView, end] { toView->setFrame(end); });
        } else {
            const Rect start = fromView->frame();
            View::animate(transitionDuration, [fromView, start, w] {
                fromView->setFrame({start.x() + w, start.y(), start.width(), start.height()});
            });
        }
    }
    if (onScreen && to && from != to)
        to->beginAppearanceTransition(true, animated);
    showBarFor(to);
    QPointer<ViewController> pfrom(from), pto(to);
    auto finish = [this, self, pfrom, pto, leaving, onScreen, animated, pushed] {
        // The old view is removed only if it is still our direct subview.
        if (pfrom && pfrom != pto && pfrom->isViewLoaded() && pfrom->view()->superview() == view()) {
            pfrom->view()->removeFromSuperview();
            // Slid out when popped; put back where a screen of the stack sits, in case it returns.
            if (!pushed)
                pfrom->view()->setFrame(contentFrameFor(pfrom));
        }
        for (const auto& vc : leaving)
            if (vc != pfrom && vc->isViewLoaded() && vc->view()->superview() == view())
                vc->view()->removeFromSuperview();
        if (onScreen && pfrom && pfrom != pto)
            pfrom->endAppearanceTransition();
        if (onScreen && pto && pfrom != pto)
            pto->endAppearanceTransition();
        for (const auto& vc : leaving) {
            // The parent is cleared only if it is still this controller or already null, so a
            // controller moved to another parent in the meantime keeps its new one.
            if (vc->m_parent == nullptr || vc->m_parent == this) {
                vc->m_parent = nullptr;
                vc->didMoveToParentViewController(nullptr);
            }
        }
        // Only push-style transitions tell the new top that it moved to this parent.
        if (pto && pushed)
            pto->didMoveToParentViewController(this);
        if (m_delegate && pto)
            m_delegate->navigationControllerDidShowViewController(this, pto, animated);
    };
    // No delay when not animated or off screen, so finish runs inside this call.
    startTransition(animated && onScreen ? transitionDuration : 0, std::move(finish));
}

void NavigationController::pushViewController(ViewController* vc, bool animated)
{
    // A null controller, one already in the stack, or this controller itself is ignored.
    if (!vc || viewControllers().contains(vc) || vc == this)
        return;
    finishTransition();
    ViewController* from = topViewController();
    addChildViewController(vc);
    transition(from, vc, animated, {}, true);
}

ViewController* NavigationController::popViewControllerAnimated(bool animated)
{
    finishTransition();
    const auto list = viewControllers();
    // With fewer than two screens nothing pops. The old top is returned only if
    // popToViewController actually popped something.
    if (list.size() < 2)
        return nullptr;
    ViewController* top = list.last();
    const auto popped = popToViewController(list[list.size() - 2], animated);
    return popped.isEmpty() ? nullptr : top;
}

QList<ViewController*> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    finishTransition();
    const auto list = viewControllers();
    if (list.isEmpty())
        return {};
    return popToViewController(list.first(), animated);
}

QList<ViewController*> NavigationController::popToViewController(ViewController* target, bool animated)
{
    finishTransition();
    const auto list = viewControllers();
    const qsizetype i = list.indexOf(target);
    // A target not in the stack, or one already on top, pops nothing.
    if (i < 0 || i == list.size() - 1)
        return {};
    ViewController* from = list.last();
    QList<Strong<ViewController>> leaving;
    QList<ViewController*> popped;
    for (qsizetype j = i + 1; j < list.size(); ++j) {
        leaving.append(Strong<ViewController>(list[j]));
        popped.append(list[j]);
    }
    // The stack changes at once; the popped screens keep their parent until they are gone.
    for (ViewController* vc : popped) {
        // Removed from m_children directly, not through removeFromParentViewController, so
        // m_parent stays set until finish clears it.
        for (qsizetype k = 0; k < m_children.size(); ++k) {
            if (m_children[k].get() == vc) {
                m_children.removeAt(k);
                break;
            }
        }
    }
    transition(from, target, animated, leaving, false);
    return popped;
}

void NavigationController::setViewControllers(const QList<ViewController*>& vcs, bool animated)
{
    finishTransition();
    ViewController* from = topViewController();
    // Controllers missing from the new list become leaving and are held strongly. keep holds every
    // new controller strongly, so clearing m_children releases none of those that are added back.
    QList<Strong<ViewController>> leaving;
    for (ViewController* vc : viewControllers())
        if (!vcs.contains(vc))
            leaving.append(Strong<ViewController>(vc));
    QList<Strong<ViewController>> keep;
    for (ViewController* vc : vcs)
        keep.append(Strong<ViewController>(vc));
    m_children.clear();
    for (ViewController* vc : vcs) {
        // A controller owned by another parent is first detached from it.
        if (vc->m_parent && vc->m_parent != this)
            vc->removeFromParentViewController();
        m_children.append(Strong<ViewController>(vc));
        vc->m_parent = this;
    }
    ViewController* to = topViewController();
    // The same top means no transition: the bar is refreshed, and the leaving controllers lose
    // their views and parents at once.
    if (from == to) {
        showBarFor(to);
        for (const auto& vc : leaving) {
            if (vc->isViewLoaded() && isViewLoaded() && vc->view()->superview() == view())
                vc->view()->removeFromSuperview();
            vc->m_parent = nullptr;
        }
        return;
    }
    // A different top is handled as a push, so it slides in from the right and is told it moved to
    // this parent.
    transition(from, to, animated, leaving, true);
}

} // namespace ui
