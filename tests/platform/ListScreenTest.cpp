// Lists driven as a user drives them: real presses, moves and releases in a phone-sized window.
#include "Label.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "ScreenHarness.h"
#include "SideMenuContainer.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ViewController.h"

using namespace ui;

namespace {
// ListScreen is its own data source and delegate: it gives `rows` rows of 50 points each, counts
// each run of the refresh and load-more blocks, and records every selected index path in order.
class ListScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    // With 30 rows of 50 points the content is 1500 points tall, which lets the list scroll up to
    // an end.
    int rows = 30;
    int refreshes = 0, loads = 0;
    std::vector<IndexPath> selected;
    TableView* table = nullptr;

    void viewDidLoad() override
    {
        table = new TableView(view()->bounds());
        table->setDataSource(this);
        table->setDelegate(this);
        // The blocks only count. The test ends a refresh itself, and a load-more is never ended,
        // so the footer stays in its loading state.
        table->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([this] { ++refreshes; }));
        table->setRefreshFooter(RefreshFooter::footerWithRefreshingBlock([this] { ++loads; }));
        view()->addSubview(table);
    }
    int numberOfRowsInSection(TableView*, int) override { return rows; }
    TableViewCell* cellForRowAtIndexPath(TableView* tv, const IndexPath& p) override
    {
        // Cells are made and dequeued under the same identifier "c", so a cell scrolled away can
        // be reused for another row.
        TableViewCell* cell = tv->dequeueReusableCellWithIdentifier(QStringLiteral("c"));
        if (!cell)
            cell = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("c"));
        // The row number fills %1, so a test finds row 3 by the text "第3行".
        cell->textLabel()->setText(QStringLiteral("第%1行").arg(p.row));
        return cell;
    }
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& p) override { selected.push_back(p); }
};
} // namespace

TEST(ListScreen, AFingerPullingFiftyPointsRefreshesThirtyDoesNotAndATapSelects)
{
    zvtest::ScreenHarness screen;
    Strong<ListScreen> list = new ListScreen;
    screen.open(list);
    // This pull of 30 points is too short to refresh, so the list springs back to offset 0 on
    // release.
    screen.drag({160, 200}, {160, 230});
    EXPECT_EQ(list->refreshes, 0);
    EXPECT_DOUBLE_EQ(list->table->contentOffset().y, 0);
    // A pull of 50 points is enough to start exactly one refresh.
    screen.drag({160, 200}, {160, 250});
    EXPECT_EQ(list->refreshes, 1);
    EXPECT_TRUE(screen.hasText(QStringLiteral("正在刷新数据中...")));
    screen.screenshot(QStringLiteral("list-refreshing"));
    // Ending the refresh and letting the clock settle brings the header back out of view at offset
    // 0.
    list->table->refreshHeader()->endRefreshing();
    screen.settle();
    EXPECT_DOUBLE_EQ(list->table->contentOffset().y, 0);

    ASSERT_TRUE(screen.tap(screen.findViewWithText(QStringLiteral("第3行"))));
    EXPECT_EQ(list->selected, (std::vector<IndexPath>{{3, 0}}));
    // The tap does not start another refresh.
    EXPECT_EQ(list->refreshes, 1);
}

TEST(ListScreen, AFingerReachingTheEndLoadsMoreOnce)
{
    zvtest::ScreenHarness screen;
    Strong<ListScreen> list = new ListScreen;
    screen.open(list);
    // Each drag moves 450 points up. Three drags carry the list to its end and beyond, yet the
    // footer's block runs only once.
    for (int i = 0; i < 3; ++i)
        screen.drag({160, 500}, {160, 50});
    screen.screenshot(QStringLiteral("list-loading-more"));
    EXPECT_EQ(list->loads, 1);
    EXPECT_TRUE(screen.hasText(QStringLiteral("正在加载更多的数据...")));
    EXPECT_TRUE(screen.hasText(QStringLiteral("第29行")));
    EXPECT_FALSE(screen.hasText(QStringLiteral("第0行")));
}

TEST(ListScreen, ASideMenuOpensFromAPanOnTheContent)
{
    zvtest::ScreenHarness screen;
    Strong<ViewController> menu = new ViewController;
    Strong<ListScreen> list = new ListScreen;
    Strong<SideMenuContainer> container = new SideMenuContainer(list, menu);
    screen.open(container);
    // The container's pan recogniser is attached to the list's view, so a pan on the list's
    // content can open the menu.
    list->view()->addGestureRecognizer(container->panGestureRecognizer());
    screen.drag({20, 300}, {250, 300});
    EXPECT_TRUE(container->isMenuVisible());
    // Moving the clock on by 1 lets the menu's movement finish before the next touch.
    screen.advance(1);
    // A tap beside the open menu closes it.
    screen.tapAt({300, 300});
    screen.advance(1);
    EXPECT_FALSE(container->isMenuVisible());
}
