/*
 * Implements a screen: its view is created lazily, children are held strongly with raw
 * back-pointers to their parent, and an appearance state machine passes its transitions to
 * children whose views lie inside its own. Modal presentation is recorded on the outermost parent.
 * The presented screen's view is added to the window at once, appearance transitions begin
 * immediately, and their ends plus the completion run after transitionDuration on the Scheduler,
 * or at once when not animated. Strong references and QPointer guards keep controllers alive, or
 * skipped, across those deferred steps.
 */
#include "ViewController.h"

#include "NavigationController.h"
#include "NavigationItem.h"
#include "ReleasePool.h"
#include "Scheduler.h"
#include "Screen.h"
#include "TableView.h"
#include "Window.h"

#include <QPointer>

namespace ui {

ViewController::ViewController() = default;

// Clears the back-pointers in the view, the children and the presented screen so none of them
// points at a deleted controller.
ViewController::~ViewController()
{
    if (m_view)
        m_view->m_controller = nullptr;
    for (auto& c : m_children)
        if (c->m_parent == this)
            c->m_parent = nullptr;
    if (m_presented && m_presented->m_presenting == this)
        m_presented->m_presenting = nullptr;
}

void ViewController::lastReleased()
{
    // Hands this object to the release pool along with a check that its retain count is still zero
    // when the pool runs.
    ReleasePool::shared().add(this, [this] { return retainCount() == 0; });
}

View* ViewController::view()
{
    // m_loading stops recursion: a call to view() from inside loadView returns null. viewDidLoad
    // runs after the flag is reset, so it may use view() freely.
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view)
            setView(new View(Screen::mainScreen().bounds()));
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(View* view)
{
    // Setting the same view again does nothing. A replaced view loses its back-pointer.
    if (m_view == view)
        return;
    if (m_view)
        m_view->m_controller = nullptr;
    m_view = view;
    if (view)
        view->m_controller = this;
}

void ViewController::loadView() { setView(new View(Screen::mainScreen().bounds())); }

void ViewController::setTitle(const QString& title)
{
    m_title = title;
    navigationItem()->setTitle(title);
}

NavigationItem* ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

NavigationController* ViewController::navigationController() const
{
    // Ancestors are searched before this object, so a navigation controller nested inside another
    // one reports the outer one.
    for (ViewController* cur = m_parent; cur; cur = cur->m_parent)
        if (auto* nav = qobject_cast<NavigationController*>(cur))
            return nav;
    if (auto* self = qobject_cast<NavigationController*>(const_cast<ViewController*>(this)))
        return self;
    return nullptr;
}

QList<ViewController*> ViewController::childViewControllers() const
{
    QList<ViewController*> list;
    for (const auto& c : m_children)
        list.append(c.get());
    return list;
}

void ViewController::addChildViewController(ViewController* child)
{
    // Ignores null, this object itself, and a child this screen already has.
    if (!child || child->m_parent == this || child == this)
        return;
    // Keeps the child alive while the old parent's list drops its reference.
    Strong<ViewController> keep(child);
    if (child->m_parent)
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    m_children.append(Strong<ViewController>(child));
    child->m_parent = this;
}

void ViewController::removeFromParentViewController()
{
    ViewController* parent = m_parent;
    if (!parent)
        return;
    // Removing this object from the parent's list may drop its last reference; keep lets it
    // survive through didMoveToParentViewController.
    Strong<ViewController> keep(this);
    for (qsizetype i = 0; i < parent->m_children.size(); ++i) {
        if (parent->m_children[i].get() == this) {
            parent->m_children.removeAt(i);
            break;
        }
    }
    m_parent = nullptr;
    didMoveToParentViewController(nullptr);
}

QList<ViewController*> ViewController::childrenForAppearance() const
{
    QList<ViewController*> list;
    // With no view loaded, no child follows this screen's appearance. Otherwise only children
    // whose views lie inside this one do.
    if (!m_view)
        return list;
    for (const auto& c : m_children)
        if (c->m_view && c->m_view->isDescendantOfView(m_view))
            list.append(c.get());
    return list;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // Appearance callbacks may release this controller, so a reference is held for the duration.
    Strong<ViewController> keep(this);
    if (appearing) {
        // A second begin in the same direction is ignored, so every will-callback runs once per
        // transition.
        if (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing)
            return;
        // Forces the view to load before viewWillAppear.
        view();
        m_appearance = Appearance::Appearing;
        m_appearanceAnimated = animated;
        // The row whose tap opened what covered this screen is no longer grey when it shows again.
        for (TableView* table : m_view->findChildren<TableView*>())
            table->deselectTappedRows(animated);
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing)
            return;
        m_appearance = Appearance::Disappearing;
        m_appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
    // Children begin after this screen's own will-callback.
    for (ViewController* c : childrenForAppearance())
        c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    Strong<ViewController> keep(this);
    // Only finishes a transition that has begun; it reuses the animated flag saved at begin.
    // Otherwise children are left untouched.
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    } else {
        return;
    }
    for (ViewController* c : childrenForAppearance())
        c->endAppearanceTransition();
}

ViewController* ViewController::rootAncestor()
{
    ViewController* cur = this;
    while (cur->m_parent)
        cur = cur->m_parent;
    return cur;
}

void ViewController::presentViewController(ViewController* vc, bool animated, std::function<void()> completion)
{
    if (!vc || vc == this)
        return;
    ViewController* context = rootAncestor();
    // For example, if A presents B and A is asked to present C, the request goes to B, which then
    // presents C.
    if (context->m_presented) {
        // Present from the top of the chain, as the platform wants.
        ViewController* top = context->m_presented;
        while (top->m_presented)
            top = top->m_presented;
        top->presentViewController(vc, animated, std::move(completion));
        return;
    }
    // A screen already presented elsewhere is refused.
    if (vc->m_presenting)
        return;
    context->m_presented = vc;
    vc->m_presenting = context;
    // Checking isViewLoaded avoids loading the presenter's view. Without a window the screen is
    // recorded as presented, but its view is not added.
    Window* window = context->isViewLoaded() ? context->view()->window() : nullptr;
    const bool covers = vc->m_modalStyle == ModalPresentationStyle::FullScreen;
    View* v = vc->view();
    if (window) {
        v->setFrame(window->bounds());
        window->addSubview(v);
        v->layoutIfNeeded();
    }
    const bool onScreen = window && context->isVisible();
    if (onScreen) {
        vc->beginAppearanceTransition(true, animated);
        // Only FullScreen makes the presenter disappear; OverFullScreen leaves it visible.
        if (covers)
            context->beginAppearanceTransition(false, animated);
    }
    // The deferred finish skips any controller deleted while the transition runs.
    QPointer<ViewController> pvc(vc), pctx(context);
    auto finish = [pvc, pctx, covers, onScreen, completion = std::move(completion)] {
        if (onScreen && pvc)
            pvc->endAppearanceTransition();
        if (onScreen && covers && pctx)
            pctx->endAppearanceTransition();
        if (completion)
            completion();
    };
    // When animated, the ends of the transitions and the completion wait 0.35 seconds.
    if (animated)
        platform::Scheduler::shared().after(transitionDuration, std::move(finish));
    else
        finish();
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    ViewController* context = rootAncestor();
    // Called on a presented screen with nothing above it, dismissal passes to its presenter. When
    // there is neither, only the completion runs.
    if (!context->m_presented) {
        // Dismissing a presented screen itself hands the call to the one that presented it.
        if (context->m_presenting) {
            context->m_presenting->dismissViewControllerAnimated(animated, std::move(completion));
        } else if (completion) {
            completion();
        }
        return;
    }
    Strong<ViewController> presented = context->m_presented;
    // Screens presented on top of the one going away leave with it, at once.
    if (presented->m_presented)
        presented->dismissViewControllerAnimated(false);
    const bool covers = presented->m_modalStyle == ModalPresentationStyle::FullScreen;
    const bool onScreen = presented->isVisible();
    if (onScreen) {
        presented->beginAppearanceTransition(false, animated);
        if (covers)
            context->beginAppearanceTransition(true, animated);
    }
    // Taps cannot reach the leaving screen during the transition; finish turns interaction back
    // on.
    if (presented->isViewLoaded())
        presented->view()->setUserInteractionEnabled(false);
    // Cleared at once, so presentedViewController reads null and a new presentation can start
    // during the animation.
    context->m_presented.reset();
    QPointer<ViewController> pctx(context);
    auto finish = [presented, pctx, covers, onScreen, completion = std::move(completion)] {
        if (presented->isViewLoaded()) {
            presented->view()->removeFromSuperview();
            presented->view()->setUserInteractionEnabled(true);
        }
        if (onScreen)
            presented->endAppearanceTransition();
        if (onScreen && covers && pctx)
            pctx->endAppearanceTransition();
        // The presenting link stays until finish, so presenting this screen again is refused until
        // then.
        presented->m_presenting = nullptr;
        if (completion)
            completion();
    };
    if (animated)
        platform::Scheduler::shared().after(transitionDuration, std::move(finish));
    else
        finish();
}

} // namespace ui
