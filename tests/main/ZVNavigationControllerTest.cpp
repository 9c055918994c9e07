// The shell's navigation container: back button and side-menu pan by stack depth, pushes that
// always slide, and the pan following the menu show/hide notifications on every stack.
#include "BarButtonItem.h"
#include "Button.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ZVNavigationController.h"

#include <gtest/gtest.h>

namespace {

class Screen : public ui::ViewController {
public:
    explicit Screen(const QString& title) { setTitle(title); }
};

// True only when the interactive pop recognizer is enabled and its delegate is the navigation
// controller itself. An enabled recognizer with any other delegate counts as off.
bool swipeBackOn(ZVNavigationController* nav)
{
    ui::GestureRecognizer* g = nav->interactivePopGestureRecognizer();
    return g->isEnabled() && g->delegate() == nav;
}

// Returns the name of the normal-state background image of the left bar item's button. It returns
// an empty string when there is no left item or its custom view is not a ui::Button, so a missing
// back button fails the comparison instead of dereferencing null.
QString backImageName(ui::ViewController* vc)
{
    ui::BarButtonItem* item = vc->navigationItem()->leftBarButtonItem();
    auto* button = item ? qobject_cast<ui::Button*>(item->customView()) : nullptr;
    return button ? button->backgroundImageForState(ui::ControlState::Normal).name() : QString();
}

class NavigationShell : public ::testing::Test {
protected:
    zvtest::ScreenHarness h{{320, 568}};
};

TEST_F(NavigationShell, RootScreenHasThePanAndNoBackButtonPushedScreenHasBackButtonAndSwipeBack)
{
    auto* root = new Screen(QStringLiteral("根"));
    auto* nav = new ZVNavigationController(root);
    h.open(nav);
    EXPECT_EQ(root->navigationItem()->leftBarButtonItem(), nullptr);
    // At depth one the side-menu pan is attached and the interactive pop recognizer is disabled,
    // so a swipe moves the menu instead of going back.
    EXPECT_TRUE(nav->isPanGestureAttached());
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled());

    auto* second = new Screen(QStringLiteral("详情"));
    nav->pushViewController(second, true);
    // The push slides, so the checks wait a full transition before looking at the pushed state.
    h.advance(ui::ViewController::transitionDuration);
    EXPECT_EQ(backImageName(second), QStringLiteral("navigationbar_back"));
    // At depth two the roles swap: the pan comes off and swipe-back is enabled with the controller
    // as delegate.
    EXPECT_FALSE(nav->isPanGestureAttached());
    EXPECT_TRUE(swipeBackOn(nav));

    // The back button pops, and the root gets the pan back once it is shown.
    ui::View* back = second->navigationItem()->leftBarButtonItem()->customView();
    // ASSERT because a tap that hit nothing would make the pop checks below meaningless.
    ASSERT_TRUE(h.tap(back));
    h.advance(ui::ViewController::transitionDuration);
    EXPECT_EQ(nav->topViewController(), root);
    // The pan is reattached once the root is on top again after the pop transition.
    EXPECT_TRUE(nav->isPanGestureAttached());
}

// The back arrow is drawn 12 × 21; a tap a few points beside it goes back all the same.
TEST_F(NavigationShell, ATapBesideTheBackArrowGoesBack)
{
    auto* root = new Screen(QStringLiteral("根"));
    auto* nav = new ZVNavigationController(root);
    h.open(nav);
    const struct {
        const char* what;
        double dx, dy;   // from the arrow's centre
    } taps[] = {{"right of it", 14, 0}, {"below and right of it", 10, 14}, {"above it", 0, -15}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.what);
        // Each round pushes a fresh screen, because the round before popped back to the root.
        auto* second = new Screen(QStringLiteral("详情"));
        nav->pushViewController(second, true);
        h.advance(ui::ViewController::transitionDuration);
        ui::View* back = second->navigationItem()->leftBarButtonItem()->customView();
        // Checks that the wider hit area does not come from a larger drawn arrow.
        EXPECT_EQ(back->size(), ui::Size(12, 21)) << "drawn as before";
        const ui::Point centre = back->frameInWindow().center();
        ASSERT_TRUE(h.tapAt({centre.x + t.dx, centre.y + t.dy}));
        h.advance(ui::ViewController::transitionDuration);
        EXPECT_EQ(nav->topViewController(), root);
    }
}

TEST_F(NavigationShell, PushesAndSinglePopsAlwaysSlidePopToRootWithoutAnimationDoesNot)
{
    auto* root = new Screen(QStringLiteral("根"));
    auto* nav = new ZVNavigationController(root);
    h.open(nav);

    nav->pushViewController(new Screen(QStringLiteral("二")), false);
    // Even with animated set to false the controller starts a transition, which ends after one
    // transitionDuration.
    EXPECT_TRUE(nav->isTransitioning()) << "a push asked without animation still slides";
    h.advance(ui::ViewController::transitionDuration);
    EXPECT_FALSE(nav->isTransitioning());

    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(nav->isTransitioning()) << "a pop asked without animation still slides";
    h.advance(ui::ViewController::transitionDuration);

    nav->pushViewController(new Screen(QStringLiteral("二")), true);
    h.advance(ui::ViewController::transitionDuration);
    nav->pushViewController(new Screen(QStringLiteral("三")), true);
    h.advance(ui::ViewController::transitionDuration);
    EXPECT_FALSE(nav->isPanGestureAttached());
    // Unlike single pops, popToRoot without animation finishes at once, so the stack and the pan
    // are checked with no time advanced.
    nav->popToRootViewControllerAnimated(false);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_TRUE(nav->isPanGestureAttached()) << "pop to root attaches the pan at once";
}

TEST_F(NavigationShell, MenuHideAndShowNotificationsReachEveryStack)
{
    auto* shown = new ZVNavigationController(new Screen(QStringLiteral("云教学")));
    // Kept alive by ui::Strong but never opened. This shows that the notifications reach a stack
    // whether or not it is on screen.
    ui::Strong<ZVNavigationController> otherRow(new ZVNavigationController(new Screen(QStringLiteral("作业管理"))));
    h.open(shown);
    ASSERT_TRUE(shown->isPanGestureAttached());
    ASSERT_TRUE(otherRow->isPanGestureAttached());

    auto& center = platform::NotificationCenter::defaultCenter();
    // The checks follow the post directly, so both stacks handle kHideChange synchronously.
    center.post(QLatin1String(ZVNavigationController::kHideChange));
    EXPECT_FALSE(shown->isPanGestureAttached());
    EXPECT_FALSE(otherRow->isPanGestureAttached()) << "a stack not on screen hears it too";

    center.post(QLatin1String(ZVNavigationController::kShowChange));
    EXPECT_TRUE(shown->isPanGestureAttached());
    EXPECT_TRUE(otherRow->isPanGestureAttached());

    // Attaching twice keeps one gesture.
    center.post(QLatin1String(ZVNavigationController::kShowChange));
    EXPECT_EQ(shown->view()->gestureRecognizers().count(shown->panGesture()), 1);
}

} // namespace
