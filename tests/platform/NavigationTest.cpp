// Navigation stacks: the appearance order of push and pop, back items, pop to root without
// animation, the delegate, swipe-back, and a replaced window root letting its screens go.
#include "BarButtonItem.h"
#include "Button.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "ReleasePool.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TestSupport.h"
#include "Window.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Every LoggingScreen appends to this shared log. SetUp clears it, and tests also clear it before
// the step they check.
QStringList g_log;

// Each appearance method logs "<name>.<event>". The title is set to the name, so the name is the
// text the harness finds on screen.
class LoggingScreen : public ViewController {
public:
    explicit LoggingScreen(QString name) : m_name(std::move(name)) { setTitle(m_name); }
    void viewDidLoad() override { g_log << m_name + QStringLiteral(".load"); }
    void viewWillAppear(bool) override { g_log << m_name + QStringLiteral(".willAppear"); }
    void viewDidAppear(bool) override { g_log << m_name + QStringLiteral(".didAppear"); }
    void viewWillDisappear(bool) override { g_log << m_name + QStringLiteral(".willDisappear"); }
    void viewDidDisappear(bool) override { g_log << m_name + QStringLiteral(".didDisappear"); }

private:
    QString m_name;
};

class Navigation : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // Each test runs in a 320 × 568 window, the size that the frame checks below rely on.
    zvtest::ScreenHarness h{{320, 568}};
};

TEST_F(Navigation, PushAndPopRunTheAppearanceMethodsInThePlatformsOrder)
{
    auto* a = new LoggingScreen(QStringLiteral("A"));
    auto* nav = h.openInNavigation(a);
    EXPECT_EQ(g_log, QStringList({"A.load", "A.willAppear", "A.didAppear"}));

    g_log.clear();
    auto* b = new LoggingScreen(QStringLiteral("B"));
    nav->pushViewController(b, true);
    // In an animated push, B loads before A is told it will disappear, and both did-methods wait
    // for the clock.
    EXPECT_EQ(g_log, QStringList({"B.load", "A.willDisappear", "B.willAppear"}));
    h.advance(ViewController::transitionDuration);
    // Once the transition's time has passed, A.didDisappear comes before B.didAppear.
    EXPECT_EQ(g_log, QStringList({"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
    EXPECT_EQ(nav->topViewController(), b);

    g_log.clear();
    EXPECT_EQ(nav->popViewControllerAnimated(true), b);
    // A pop returns the screen it removed, and it mirrors the push: will-methods at once,
    // did-methods after the transition.
    EXPECT_EQ(g_log, QStringList({"B.willDisappear", "A.willAppear"}));
    h.advance(ViewController::transitionDuration);
    EXPECT_EQ(g_log, QStringList({"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
    EXPECT_EQ(nav->viewControllers(), QList<ViewController*>({a}));
}

TEST_F(Navigation, TheRootHasNoBackItemAndAPushedScreenHasOne)
{
    auto* root = new LoggingScreen(QStringLiteral("首页"));
    auto* nav = h.openInNavigation(root);
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);

    auto* detail = new LoggingScreen(QStringLiteral("详情"));
    nav->pushViewController(detail, false);
    h.settle();
    Button* back = nav->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisibleOnScreen());
    EXPECT_TRUE(h.hasText(QStringLiteral("详情")));

    // The back button pops, animated.
    EXPECT_TRUE(h.tapBack(nav));
    // The top changes as soon as the back button is tapped. The back button itself is gone only
    // after the transition.
    EXPECT_EQ(nav->topViewController(), root);
    h.advance(ViewController::transitionDuration);
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);
    EXPECT_TRUE(h.hasText(QStringLiteral("首页")));
}

TEST_F(Navigation, AScreensOwnLeftItemReplacesTheBackButton)
{
    auto* nav = h.openInNavigation(new LoggingScreen(QStringLiteral("A")));
    auto* b = new LoggingScreen(QStringLiteral("B"));
    int taps = 0;
    auto* item = new BarButtonItem(QStringLiteral("取消"), BarButtonItem::Style::Plain, [&] { ++taps; });
    b->navigationItem()->setLeftBarButtonItem(item);
    nav->pushViewController(b, false);
    h.settle();
    // A left item set by the screen takes the back button's place, so `backButton` gives nullptr.
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);
    EXPECT_TRUE(h.tapBarItem(item));
    EXPECT_EQ(taps, 1);
}

// A finger reaches a bar item within about 44 × 44 points around it, whatever its drawing: a
// 12 × 21 image button, a custom view holding a small control, and two right items side by side,
// where a touch between them goes to the nearer. The items keep their frames.
TEST_F(Navigation, ATouchBesideABarItemReachesIt)
{
    auto* nav = h.openInNavigation(new LoggingScreen(QStringLiteral("A")));
    auto* b = new LoggingScreen(QStringLiteral("B"));
    QStringList taps;
    // The arrow is 12 × 21 points, far below the 44 × 44 points a finger reaches.
    auto* arrow = new Button(Rect(0, 0, 12, 21));
    arrow->addTarget([&] { taps << QStringLiteral("back"); }, ControlEvent::TouchUpInside);
    b->navigationItem()->setLeftBarButtonItem(new BarButtonItem(arrow));
    auto* holder = new View(Rect(0, 0, 23, 20));
    // The holder is 20 points high, and its button is only 5 points high, starting 5 points down.
    auto* more = new Button(Rect(0, 5, 23, 5));
    more->addTarget([&] { taps << QStringLiteral("more"); }, ControlEvent::TouchUpInside);
    holder->addSubview(more);
    auto* edit = new Button(Rect(0, 0, 20, 20));
    edit->addTarget([&] { taps << QStringLiteral("edit"); }, ControlEvent::TouchUpInside);
    b->navigationItem()->setRightBarButtonItems({new BarButtonItem(holder), new BarButtonItem(edit)});
    nav->pushViewController(b, false);
    h.settle();
    NavigationBar* bar = nav->navigationBar();
    ASSERT_EQ(arrow->size(), Size(12, 21)) << "the drawing keeps its size";
    const Rect a = arrow->frameInWindow();
    const Rect m = holder->frameInWindow();
    const Rect e = edit->frameInWindow();
    // The band that takes touches starts 20 points below the bar's frame top. The touches placed
    // above that point land in what the list calls the status bar.
    const double barTop = bar->frameInWindow().y() + 20, barBottom = barTop + NavigationBar::barHeight;

    struct Touch {
        const char* what;
        Point at;
        QString reaches;   // empty: nothing
    };
    const QList<Touch> touches{
        {"on the arrow", a.center(), "back"},
        {"right of the arrow", {a.maxX() + 12, a.midY()}, "back"},
        {"left of the arrow", {std::max(1.0, a.minX() - 6), a.midY()}, "back"},
        {"above the arrow, in the bar", {a.midX(), barTop + 2}, "back"},
        {"below the arrow, in the bar", {a.midX() + 5, barBottom - 2}, "back"},
        {"above the thin button in its holder", {m.midX(), m.minY() + 1}, "more"},
        {"between the two right items, nearer the edit button", {e.minX() - 2, e.midY()}, "edit"},
        {"between the two right items, nearer the holder", {m.minX() - 2, m.midY()}, "more"},
        {"far from any item", {bar->width() / 2, barTop + 22}, ""},
        {"in the status bar above the arrow", {a.midX(), barTop - 10}, ""},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.what);
        taps.clear();
        ASSERT_TRUE(h.tapAt(t.at));
        h.settle();
        EXPECT_EQ(taps, t.reaches.isEmpty() ? QStringList() : QStringList{t.reaches});
    }
    // The wider touch area never changes the items' frames.
    EXPECT_EQ(arrow->frameInWindow(), a);
    EXPECT_EQ(holder->frameInWindow(), m);
    EXPECT_EQ(more->size(), Size(23, 5));
}

TEST_F(Navigation, PopToRootWithoutAnimationIsImmediate)
{
    auto* a = new LoggingScreen(QStringLiteral("A"));
    auto* nav = h.openInNavigation(a);
    auto* b = new LoggingScreen(QStringLiteral("B"));
    auto* c = new LoggingScreen(QStringLiteral("C"));
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    h.settle();
    // The QPointers become null once b and c are deleted, which shows whether the popped screens
    // were let go.
    QPointer<ViewController> pb(b), pc(c);

    g_log.clear();
    const auto popped = nav->popToRootViewControllerAnimated(false);
    // Everything has happened before the clock moves: only the top screen saw itself go.
    EXPECT_EQ(popped, QList<ViewController*>({b, c}));
    // B was never visible, so it gets no appearance calls. All four calls have run before the
    // clock moves.
    EXPECT_EQ(g_log, QStringList({"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
    EXPECT_EQ(nav->viewControllers(), QList<ViewController*>({a}));
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_TRUE(a->view()->isVisibleOnScreen());
    // The popped screens are let go.
    h.settle();
    EXPECT_TRUE(pb.isNull());
    EXPECT_TRUE(pc.isNull());
}

TEST_F(Navigation, AnimatedPushAskedTwiceInARowFinishesTheFirst)
{
    auto* nav = h.openInNavigation(new LoggingScreen(QStringLiteral("A")));
    auto* b = new LoggingScreen(QStringLiteral("B"));
    auto* c = new LoggingScreen(QStringLiteral("C"));
    nav->pushViewController(b, true);
    // The second animated push is asked while the first is still running.
    nav->pushViewController(c, true);
    h.advance(ViewController::transitionDuration);
    // B appeared once and disappeared once, so the first push was finished before C's push ran.
    EXPECT_EQ(g_log.count(QStringLiteral("B.didAppear")), 1);
    EXPECT_EQ(g_log.count(QStringLiteral("B.didDisappear")), 1);
    EXPECT_EQ(g_log.last(), QStringLiteral("C.didAppear"));
}

// The recorder keeps each shown screen with its animated flag, in order.
class DidShowRecorder : public NavigationControllerDelegate {
public:
    void navigationControllerDidShowViewController(NavigationController*, ViewController* vc, bool animated) override
    {
        shown.append({vc, animated});
    }
    QList<QPair<ViewController*, bool>> shown;
};

TEST_F(Navigation, DelegateHearsDidShowAfterTheTransition)
{
    auto* a = new LoggingScreen(QStringLiteral("A"));
    auto* nav = new NavigationController(a);
    DidShowRecorder recorder;
    nav->setDelegate(&recorder);
    h.open(nav);
    auto* b = new LoggingScreen(QStringLiteral("B"));
    nav->pushViewController(b, true);
    // Nothing is reported until the animated transition has ended.
    EXPECT_TRUE(recorder.shown.isEmpty());
    h.advance(ViewController::transitionDuration);
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(recorder.shown[0].first, b);
    EXPECT_TRUE(recorder.shown[0].second);
    // A pop without animation reports to the delegate at once.
    nav->popViewControllerAnimated(false);
    ASSERT_EQ(recorder.shown.size(), 2);
    EXPECT_EQ(recorder.shown[1].first, a);
    // The recorder is a local that dies at the end of the test, while the harness still holds nav,
    // so the delegate is cleared first.
    nav->setDelegate(nullptr);
}

TEST_F(Navigation, SwipeFromTheLeftEdgeGoesBackOnlyWhileEnabled)
{
    auto* a = new LoggingScreen(QStringLiteral("A"));
    auto* nav = h.openInNavigation(a);
    nav->pushViewController(new LoggingScreen(QStringLiteral("B")), false);
    h.settle();

    nav->interactivePopGestureRecognizer()->setEnabled(false);
    // This drag starts at the very edge, but while the gesture is disabled it must not pop.
    h.drag({5, 300}, {250, 300});
    h.advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 2);

    nav->interactivePopGestureRecognizer()->setEnabled(true);
    // A drag that starts away from the edge is no swipe-back.
    h.drag({150, 300}, {310, 300});
    h.advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 2);

    // The same edge drag of 245 points pops once the gesture is enabled again.
    h.drag({5, 300}, {250, 300});
    h.advance(1);
    EXPECT_EQ(nav->topViewController(), a);
}

TEST_F(Navigation, ContentBelowTheBarUnlessItExtendsUnderIt)
{
    auto* a = new LoggingScreen(QStringLiteral("A"));
    a->setEdgesForExtendedLayout(RectEdge::None);
    auto* nav = h.openInNavigation(a);
    // With no edges extended, the view starts below the bar: y is 64, and the height is 568 − 64 =
    // 504.
    EXPECT_EQ(a->view()->frame(), Rect(0, 64, 320, 504));
    auto* b = new LoggingScreen(QStringLiteral("B"));
    nav->pushViewController(b, false);
    h.settle();
    // A screen left at its default extends under the bar and fills the whole 320 × 568 window.
    EXPECT_EQ(b->view()->frame(), Rect(0, 0, 320, 568));
    nav->setNavigationBarHidden(true);
    EXPECT_FALSE(nav->navigationBar()->isVisibleOnScreen());
}

TEST_F(Navigation, AReplacedWindowRootLetsGoOfItsScreens)
{
    auto* a = new LoggingScreen(QStringLiteral("A"));
    auto* nav = h.openInNavigation(a);
    auto* b = new LoggingScreen(QStringLiteral("B"));
    nav->pushViewController(b, false);
    h.settle();
    QPointer<ViewController> pnav(nav), pa(a), pb(b);
    QPointer<View> pview(b->view());

    g_log.clear();
    auto* next = new LoggingScreen(QStringLiteral("N"));
    h.window()->setRootViewController(next);
    // Only B, the visible screen, is told that it goes, and A gets no calls. The new root then
    // loads and appears.
    EXPECT_EQ(g_log, QStringList({"B.willDisappear", "B.didDisappear", "N.load", "N.willAppear", "N.didAppear"}));
    h.settle();
    // After settling, the stack, both of its screens and B's view have all been deleted.
    EXPECT_TRUE(pnav.isNull());
    EXPECT_TRUE(pa.isNull());
    EXPECT_TRUE(pb.isNull());
    EXPECT_TRUE(pview.isNull());
    EXPECT_EQ(h.window()->rootViewController(), next);
}

TEST_F(Navigation, AScreenHeldElsewhereSurvivesTheRootChange)
{
    auto* a = new LoggingScreen(QStringLiteral("A"));
    auto* nav = h.openInNavigation(a);
    Strong<NavigationController> cache(nav);   // e.g. a menu keeps its stacks
    h.window()->setRootViewController(new LoggingScreen(QStringLiteral("N")));
    h.settle();
    QPointer<ViewController> pa(a);
    // The Strong reference in `cache` keeps the stack alive, and with it the screen A.
    EXPECT_FALSE(pa.isNull());
    // Shown again, it is the same stack with the same screen.
    h.window()->setRootViewController(nav);
    h.settle();
    EXPECT_TRUE(a->view()->isVisibleOnScreen());
}

TEST_F(Navigation, PresentAndDismissAModalScreen)
{
    auto* a = new LoggingScreen(QStringLiteral("A"));
    h.open(a);
    auto* m = new LoggingScreen(QStringLiteral("M"));
    g_log.clear();
    bool presented = false;
    // The completion runs only when the presentation has finished.
    a->presentViewController(m, true, [&] { presented = true; });
    // Unlike a push, the modal screen loads and will appear before A is told it will disappear.
    EXPECT_EQ(g_log, QStringList({"M.load", "M.willAppear", "A.willDisappear"}));
    EXPECT_FALSE(presented);
    h.advance(ViewController::transitionDuration);
    EXPECT_TRUE(presented);
    EXPECT_EQ(a->presentedViewController(), m);
    EXPECT_EQ(m->presentingViewController(), a);
    // The modal screen covers the whole window.
    EXPECT_EQ(m->view()->frameInWindow(), Rect(0, 0, 320, 568));

    g_log.clear();
    QPointer<ViewController> pm(m);
    // A dismiss without animation runs all four appearance calls at once.
    m->dismissViewControllerAnimated(false);
    EXPECT_EQ(g_log, QStringList({"M.willDisappear", "A.willAppear", "M.didDisappear", "A.didAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    h.settle();
    // Once settled, the dismissed modal has been deleted.
    EXPECT_TRUE(pm.isNull());
}

TEST_F(Navigation, BarThemeAppliesToEveryBar)
{
    auto& look = NavigationBar::appearance();
    // The appearance is shared by every bar, so a copy is kept and put back at the end for the
    // tests that follow.
    const NavigationBar::Appearance saved = look;
    look.barTintColor = QColor(0xFC, 0x6C, 0x26);
    look.tintColor = QColor(255, 255, 255);
    look.titleColor = QColor(255, 255, 255);
    auto* nav = h.openInNavigation(new LoggingScreen(QStringLiteral("主题")));
    // Applying the look after the stack is open changes bars that already exist.
    NavigationBar::applyAppearanceToAll();
    EXPECT_EQ(nav->navigationBar()->barTintColor(), QColor(0xFC, 0x6C, 0x26));
    EXPECT_EQ(nav->navigationBar()->titleLabel()->textColor(), QColor(255, 255, 255));
    look = saved;
}

} // namespace

namespace {
// A list whose first row opens a screen and whose second opens nothing.
class RowsScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    void viewDidLoad() override
    {
        // The list starts below the bar, so its rows are not hidden under it.
        setEdgesForExtendedLayout(RectEdge::None);
        table = new TableView(view()->bounds());
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }
    int numberOfRowsInSection(TableView*, int) override { return 3; }
    TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath& p) override
    {
        // A new cell is made on every call, with no reuse.
        auto* cell = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QStringLiteral("第%1行").arg(p.row));
        return cell;
    }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& p) override
    {
        // Only row 0 opens a screen. Rows 1 and 2 do nothing.
        if (p.row == 0)
            navigationController()->pushViewController(new LoggingScreen(QStringLiteral("详情")), true);
    }
    TableView* table = nullptr;
};
} // namespace

// A tapped row is grey while what it opened covers its screen, and no longer once the screen
// shows again; a row whose tap opens nothing is not left grey at all.
TEST_F(Navigation, ATappedRowIsDeselectedWhenItsScreenShowsAgainOrAtOnceWhenItOpensNothing)
{
    auto* list = new RowsScreen();
    auto* nav = h.openInNavigation(list);
    h.settle();
    ASSERT_TRUE(h.tap(list->table->cellForRowAtIndexPath({0, 0})));
    EXPECT_TRUE(list->table->cellForRowAtIndexPath({0, 0})->isSelected());
    h.advance(ViewController::transitionDuration);
    ASSERT_NE(nav->topViewController(), list);
    // The row stays selected while the pushed screen covers the list.
    EXPECT_EQ(list->table->indexPathForSelectedRow(), (IndexPath{0, 0}));
    ASSERT_TRUE(h.tapBack(nav));
    // The wait runs half a unit past the transition before the selection is checked.
    h.advance(ViewController::transitionDuration + 0.5);
    ASSERT_EQ(nav->topViewController(), list);
    // {-1, -1} is what the table gives when no row is selected.
    EXPECT_EQ(list->table->indexPathForSelectedRow(), (IndexPath{-1, -1}));
    EXPECT_FALSE(list->table->cellForRowAtIndexPath({0, 0})->isSelected());

    ASSERT_TRUE(h.tap(list->table->cellForRowAtIndexPath({1, 0})));
    // Row 1 opens nothing, and within half a unit it is no longer selected.
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), list);
    EXPECT_EQ(list->table->indexPathForSelectedRow(), (IndexPath{-1, -1}));
    EXPECT_FALSE(list->table->cellForRowAtIndexPath({1, 0})->isSelected());

    // The choices of a multiple selection stay.
    list->table->setAllowsMultipleSelection(true);
    ASSERT_TRUE(h.tap(list->table->cellForRowAtIndexPath({1, 0})));
    ASSERT_TRUE(h.tap(list->table->cellForRowAtIndexPath({2, 0})));
    h.advance(0.5);
    // Both rows stay selected, in the order they were tapped.
    EXPECT_EQ(list->table->indexPathsForSelectedRows(), (QList<IndexPath>{{1, 0}, {2, 0}}));
}
