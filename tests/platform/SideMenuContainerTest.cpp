/*
 * Drives SideMenuContainer as the root of a window on a 320x568 main screen, with counting view
 * controllers as content and menu so appearance callbacks can be checked. Time moves only through
 * zvtest::advance, which makes animations finish deterministically. The tests read the panel's
 * model frame right after each call and its presentation frame partway through an animation. Pans
 * are synthesized as a begin, two moves and an end at a single timestamp.
 */
#include "Screen.h"
#include "SideMenuContainer.h"
#include "TestSupport.h"
#include "Window.h"

using namespace ui;

namespace {
// Counts each appearance callback so tests can assert how many times, and in which phase, each one
// ran.
struct Screenlet : ViewController {
    int willAppear = 0, didAppear = 0, willDisappear = 0, didDisappear = 0;
    void viewWillAppear(bool) override { ++willAppear; }
    void viewDidAppear(bool) override { ++didAppear; }
    void viewWillDisappear(bool) override { ++willDisappear; }
    void viewDidDisappear(bool) override { ++didDisappear; }
};

struct SideMenuTest : ::testing::Test {
    Strong<Screenlet> content = new Screenlet;
    Strong<Screenlet> menu = new Screenlet;
    Strong<SideMenuContainer> container;
    Strong<Window> window;
    void SetUp() override
    {
        // The screen is sized first because the window takes its frame from the screen bounds.
        Screen::mainScreen().setSize({320, 568});
        container = new SideMenuContainer(content, menu);
        window = new Window(Screen::mainScreen().bounds());
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        // Lets the initial appearance finish, which is why content->didAppear is already 1 when a
        // test starts.
        zvtest::advance(1);
    }
    // Horizontal drag from x=10 in two equal steps; a negative dx drags left.
    void pan(double dx)
    {
        auto* g = container->panGestureRecognizer();
        g->touchBegan({10, 300}, 0);
        g->touchMoved({10 + dx / 2, 300}, 0);
        g->touchMoved({10 + dx, 300}, 0);
        g->touchEnded({10 + dx, 300}, 0);
    }
    // The panel is the menu view's superview; the menu view itself stays screen-wide inside it.
    Rect panelFrame() const { return menu->view()->superview()->frame(); }
};
} // namespace

TEST_F(SideMenuTest, OpensAndClosesAPanelOfTheScreenFractionOverABlurredContent)
{
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_EQ(content->didAppear, 1);
    EXPECT_EQ(menu->willAppear, 0);
    container->presentMenuViewController();
    EXPECT_TRUE(container->isMenuVisible());
    // 272 is 0.85 of the 320-point width.
    EXPECT_EQ(panelFrame(), (Rect{0, 0, 272, 568}));
    EXPECT_EQ(menu->view()->frame().width(), 320);   // the screen's width, shown in part
    EXPECT_FALSE(container->blurredBackground().isNull());
    EXPECT_EQ(menu->willAppear, 1);
    EXPECT_EQ(menu->didAppear, 0);
    zvtest::advance(SideMenuContainer::animationDuration);
    EXPECT_EQ(menu->didAppear, 1);

    bool closed = false;
    container->hideMenuViewControllerWithCompletion([&] { closed = true; });
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_FALSE(closed);
    zvtest::advance(SideMenuContainer::animationDuration);
    EXPECT_TRUE(closed);
    EXPECT_EQ(menu->didDisappear, 1);
    EXPECT_TRUE(menu->view()->superview()->isHidden());
    // Covering the content with the menu never sends the content disappear calls.
    EXPECT_EQ(content->willDisappear, 0);
}

TEST_F(SideMenuTest, APanPastHalfTheMenuOpensItAShortOneSnapsBack)
{
    // 100 is short of half of 272 (136), so the menu snaps back; 200 passes that point and opens
    // it. The later -180 closes it.
    pan(100);
    EXPECT_FALSE(container->isMenuVisible());
    pan(200);
    EXPECT_TRUE(container->isMenuVisible());
    EXPECT_DOUBLE_EQ(panelFrame().x(), 0);
    pan(-180);
    EXPECT_FALSE(container->isMenuVisible());
}

TEST_F(SideMenuTest, ReplacingTheContentMovesAppearanceAndScreensFindTheirContainer)
{
    Strong<Screenlet> next = new Screenlet;
    // Null before the container adopts it.
    EXPECT_EQ(SideMenuContainer::containerOf(next), nullptr);
    container->setContentViewController(next);
    EXPECT_EQ(container->contentViewController(), next.get());
    EXPECT_EQ(content->didDisappear, 1);
    EXPECT_EQ(next->didAppear, 1);
    EXPECT_EQ(content->parentViewController(), nullptr);
    EXPECT_EQ(SideMenuContainer::containerOf(next), container.get());
    EXPECT_EQ(SideMenuContainer::containerOf(menu), container.get());
    EXPECT_EQ(next->view()->frame(), Screen::mainScreen().bounds());
    EXPECT_TRUE(next->view()->isDescendantOfView(container->view()));
    EXPECT_FALSE(content->view()->isDescendantOfView(container->view()));
}

TEST_F(SideMenuTest, ThePanelSlidesInAndStaysOnScreenWhileItSlidesOut)
{
    View* panel = menu->view()->superview();
    container->presentMenuViewController();
    EXPECT_EQ(panelFrame().x(), 0);
    // Painted in 60 Hz steps, so about halfway at half the time.
    zvtest::advance(SideMenuContainer::animationDuration / 2);
    // -136 is halfway between -272 and 0; the 20-point tolerance covers 60 Hz frame stepping.
    EXPECT_NEAR(panel->presentationFrame().x(), -136, 20);
    zvtest::advance(SideMenuContainer::animationDuration / 2);
    EXPECT_EQ(panel->presentationFrame(), panelFrame());

    container->hideMenuViewController();
    EXPECT_EQ(panelFrame().x(), -272);
    zvtest::advance(SideMenuContainer::animationDuration / 2);
    // The panel stays shown while it slides out and is hidden only when the animation ends.
    EXPECT_FALSE(panel->isHidden());
    EXPECT_NEAR(panel->presentationFrame().x(), -136, 20);
    zvtest::advance(SideMenuContainer::animationDuration / 2);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->presentationFrame(), panelFrame());
}
