/*
 * Themes every navigation bar once, gives each pushed screen a back button, and moves one pan
 * gesture on and off the container's view. The gesture is attached while only the root is shown.
 * Once a screen is pushed it is detached, and the swipe-back gesture is enabled instead. Side-menu
 * notices registered in viewDidLoad also attach or detach it, and the observers are removed on
 * destruction. Pan events and showMenu end editing before handing control to ZVSideMenuAccess.
 */
#include "ZVNavigationController.h"

#include "BarButtonItem.h"
#include "Font.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "UIBarButtonItemZV.h"
#include "ZVCommonFunctions.h"
#include "ZVSideMenuAccess.h"

ZVNavigationController::ZVNavigationController(ui::ViewController* root)
{
    // The function-local static runs both themes once per process, on the first container built.
    static const bool themed = [] {
        setupNavigationTheme();
        setupItemTheme();
        return true;
    }();
    (void)themed;
    // A null root leaves the stack empty. Otherwise the root takes the first-push path, which
    // attaches the pan gesture.
    if (root)
        pushViewController(root, false);
}

ZVNavigationController::~ZVNavigationController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void ZVNavigationController::setupNavigationTheme()
{
    auto& a = ui::NavigationBar::appearance();
    a.barTintColor = ZVColorFromHexString(QStringLiteral("#FC6C26"));
    a.tintColor = QColor(255, 255, 255);
    a.barStyle = ui::NavigationBar::BarStyle::BlackTranslucent;
    a.titleFont = ui::Font::systemFont(19);
    a.titleColor = QColor(255, 255, 255);
    a.hasTitleFont = true;
    ui::NavigationBar::applyAppearanceToAll();
}

// Created on first call and held in m_panGesture, so attaching and detaching always move this same
// recognizer.
ui::PanGestureRecognizer* ZVNavigationController::panGesture()
{
    if (!m_panGesture) {
        m_panGesture = new ui::PanGestureRecognizer(
            [this](ui::GestureRecognizer* g) { panGestureRecognized(static_cast<ui::PanGestureRecognizer*>(g)); });
    }
    return m_panGesture;
}

bool ZVNavigationController::isPanGestureAttached() const
{
    // Checking isViewLoaded first keeps view() from being called, and so the view from loading,
    // before it exists.
    return m_panGesture && isViewLoaded() && m_panGesture->view() == const_cast<ZVNavigationController*>(this)->view();
}

void ZVNavigationController::attachPan() { view()->addGestureRecognizer(panGesture()); }

void ZVNavigationController::detachPan() { view()->removeGestureRecognizer(panGesture()); }

void ZVNavigationController::viewDidLoad()
{
    ui::NavigationController::viewDidLoad();
    setDelegate(this);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QLatin1String(kShowChange), [this](const platform::Notification&) { leftMenuShowChang(); });
    center.addObserver(this, QLatin1String(kHideChange), [this](const platform::Notification&) { leftMenuHideChang(); });
    // Only creates the gesture; the root push attaches it.
    panGesture();
}

void ZVNavigationController::endEditingHere()
{
    view()->endEditing(true);
    // Also ends editing in the side-menu container when one exists, so no keyboard stays up while
    // the menu moves.
    if (ui::View* container = ZVSideMenuAccess::containerView(this))
        container->endEditing(true);
}

void ZVNavigationController::showMenu()
{
    endEditingHere();
    ZVSideMenuAccess::presentLeftMenu(this);
}

void ZVNavigationController::panGestureRecognized(ui::PanGestureRecognizer* gesture)
{
    endEditingHere();
    ZVSideMenuAccess::panGestureRecognized(this, gesture);
}

void ZVNavigationController::pushViewController(ui::ViewController* vc, bool)
{
    if (!vc)
        return;
    ui::GestureRecognizer* swipeBack = interactivePopGestureRecognizer();
    // A non-empty stack means vc goes above the root: it gets the back button, the menu pan is
    // removed, and swipe-back is enabled with this as its delegate. The root push does the
    // opposite.
    if (!viewControllers().isEmpty()) {
        vc->navigationItem()->setLeftBarButtonItem(
            UIBarButtonItemZV::itemWithImage(QStringLiteral("navigationbar_back"), QStringLiteral("navigationbar_back"), this,
                                      [this] { popBack(); }));
        detachPan();
        swipeBack->setEnabled(true);
        swipeBack->setDelegate(this);
    } else {
        attachPan();
        swipeBack->setEnabled(false);
        swipeBack->setDelegate(nullptr);
    }
    // Every push slides, whatever the caller asked.
    ui::NavigationController::pushViewController(vc, true);
}

void ZVNavigationController::popBack() { popViewControllerAnimated(true); }

ui::ViewController* ZVNavigationController::popViewControllerAnimated(bool)
{
    // Attaches here only when at most one screen is on the stack before the pop. Going from two
    // screens to one is handled in navigationControllerDidShowViewController.
    if (viewControllers().size() <= 1)
        attachPan();
    view()->endEditing(true);
    // Always animates, whatever the argument, after ending editing.
    return ui::NavigationController::popViewControllerAnimated(true);
}

QList<ui::ViewController*> ZVNavigationController::popToRootViewControllerAnimated(bool animated)
{
    attachPan();
    return ui::NavigationController::popToRootViewControllerAnimated(animated);
}

// A show-change notice passes type 0, which attaches the pan; a hide-change notice passes type 1,
// which detaches it.
void ZVNavigationController::leftMenuShowChang() { navigationLeftShowType(0); }

void ZVNavigationController::leftMenuHideChang() { navigationLeftShowType(1); }

void ZVNavigationController::navigationLeftShowType(unsigned type)
{
    if (type == 1)
        detachPan();
    else
        attachPan();
}

// Gives the root its pan back after any transition that leaves it alone on the stack.
void ZVNavigationController::navigationControllerDidShowViewController(ui::NavigationController*, ui::ViewController*, bool)
{
    if (viewControllers().size() < 2)
        attachPan();
}
