/*
 * Tests TableView with a Rows object acting as both data source and delegate. Rows answers from a
 * mutable count vector and records any request for a row outside the current counts, so most tests
 * end by checking outOfRange. makeTable builds a 320x568 table held by a Strong, wires it to the
 * source and delegate, then reloads. The tests cover cell reuse while scrolling, reloads after the
 * data shrinks, headers, footers and heights from the delegate, pinned plain headers, selection
 * and editing by tapping points, ScrollView paging and bounce, a pull-to-refresh header and a
 * load-more footer driven by the pan gesture, and reloads requested from inside a cell callback.
 * Time and the event loop move only through zvtest.
 */
#include "Label.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "ImageView.h"
#include "TableView.h"
#include "TestSupport.h"


using namespace ui;

// Named: the test files of the folder are compiled in batches, and others have rows of their own.
namespace tableviewtest {

namespace {

// Rows of two labels; every question about a row is checked against the current count.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // counts has one entry per section; this constructor makes a single section.
    explicit Rows(int count) : counts{count} {}
    std::vector<int> counts;
    double height = 50;
    int asked = 0;
    std::vector<IndexPath> selected, deselected, deleted;
    // Once set it stays set, so a single bad request anywhere in a test is caught.
    bool outOfRange = false;

    int numberOfSectionsInTableView(TableView*) override { return int(counts.size()); }
    int numberOfRowsInSection(TableView*, int section) override { return counts.at(section); }
    void check(const IndexPath& p)
    {
        // Checked against the counts as they are now, so a table that still uses pre-reload counts
        // trips it.
        if (p.section < 0 || p.section >= int(counts.size()) || p.row < 0 || p.row >= counts[p.section])
            outOfRange = true;
    }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& p) override
    {
        check(p);
        ++asked;
        // A new cell is made only when the pool is empty; numberOfCellsCreated depends on this.
        auto* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(TableViewCellStyle::Subtitle, QStringLiteral("row"));
        }
        cell->textLabel()->setText(QStringLiteral("第%1行").arg(p.row));
        cell->detailTextLabel()->setText(QString::number(p.section));
        return cell;
    }
    double heightForRowAtIndexPath(TableView*, const IndexPath& p) override
    {
        check(p);
        return height;
    }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& p) override { selected.push_back(p); }
    void didDeselectRowAtIndexPath(TableView*, const IndexPath& p) override { deselected.push_back(p); }
    void commitEditingStyle(TableView* table, TableViewCellEditingStyle style, const IndexPath& p) override
    {
        if (style != TableViewCellEditingStyle::Delete)
            return;
        deleted.push_back(p);
        // The count is decremented before deleteRowsAtIndexPaths so that the table's re-query sees
        // one row fewer.
        --counts[p.section];
        table->deleteRowsAtIndexPaths({p});
    }
};

// Views are reference counted: a top-level one lives while a Strong holds it.
Strong<TableView> makeTable(Rows& rows, TableViewStyle style = TableViewStyle::Plain)
{
    Strong<TableView> table = new TableView(Rect{0, 0, 320, 568}, style);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    // Called after both source and delegate are set, so the first layout already uses the
    // delegate's heights.
    table->reloadData();
    return table;
}

QString textOf(TableViewCell* cell)
{
    // A null cell yields an empty string, so the comparison fails instead of crashing.
    return cell ? cell->textLabel()->text() : QString();
}

} // namespace

TEST(TableView, ALongTableHasCellsOnlyForVisibleRowsAndReusesThemToTheEnd)
{
    Rows rows(10000);
    auto table = makeTable(rows);
    // 568 / 50 is 11 in integer division; the 12th row spans 550..600 and is cut off.
    const int onScreen = 568 / 50 + 1;   // 12 rows, the last one cut
    EXPECT_EQ(table->visibleCells().size(), onScreen);
    EXPECT_EQ(table->numberOfCellsCreated(), onScreen);
    // 10000 rows × 50 = 500000.
    EXPECT_DOUBLE_EQ(table->contentSize().height, 500000);

    // 37 does not divide 50, so the offsets land partway through rows.
    for (double y = 0; y <= table->maximumContentOffset().y; y += 37)
        table->setContentOffset({0, y});
    table->setContentOffset(table->maximumContentOffset());
    // Two extra cells are allowed for moments when one row enters before another leaves.
    EXPECT_LE(table->numberOfCellsCreated(), onScreen + 2);
    EXPECT_FALSE(rows.outOfRange);
    EXPECT_EQ(textOf(table->cellForRowAtIndexPath({9999, 0})), QStringLiteral("第9999行"));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    // Every shown cell sits on its row.
    for (const IndexPath& p : table->indexPathsForVisibleRows())
        EXPECT_EQ(table->cellForRowAtIndexPath(p)->frame(), table->rectForRowAtIndexPath(p));
}

TEST(TableView, ReloadingAfterTheDataShrinksNeverAsksForAGoneRow)
{
    Rows rows(1000);
    auto table = makeTable(rows);
    // Scrolls row 600 to the top and selects 605, both of which disappear once the data shrinks.
    table->scrollToRowAtIndexPath({600, 0}, TableViewScrollPosition::Top, false);
    table->selectRowAtIndexPath({605, 0}, false);
    ASSERT_NE(table->cellForRowAtIndexPath({600, 0}), nullptr);

    // Each shrunk count fits on one screen, so every row is visible and the offset returns to 0.
    const int shrunk[] = {8, 0, 3};
    for (int n : shrunk) {
        rows.counts = {n};
        table->reloadData();
        EXPECT_FALSE(rows.outOfRange) << n;
        EXPECT_EQ(table->visibleCells().size(), n) << n;
        EXPECT_TRUE(table->indexPathsForSelectedRows().isEmpty());
        EXPECT_DOUBLE_EQ(table->contentOffset().y, 0);
    }
    // Rows asked for by address that are gone are passed over.
    table->reloadRowsAtIndexPaths({{2, 0}, {50, 0}});
    // Section 0 holds 3 rows at this point.
    table->reloadSections({0});
    EXPECT_FALSE(rows.outOfRange);
}

TEST(TableView, HeadersFootersAndHeightsComeFromTheDelegate)
{
    // Section 0 has 2 rows 44 high and section 1 has 3 rows 60 high; every footer is 1 high and
    // only section 0 has a header (20).
    struct Grouped : Rows {
        Grouped() : Rows(0) { counts = {2, 3}; }
        double heightForHeaderInSection(TableView*, int s) override { return s == 0 ? 20 : 0; }
        double heightForFooterInSection(TableView*, int) override { return 1; }
        double heightForRowAtIndexPath(TableView*, const IndexPath& p) override { return p.section == 1 ? 60 : 44; }
        View* viewForHeaderInSection(TableView*, int s) override
        {
            auto* v = new View(Rect{});
            v->setTag(100 + s);
            return v;
        }
    } rows;
    auto table = makeTable(rows, TableViewStyle::Grouped);
    auto* header = new View(Rect{0, 0, 320, 70});
    table->setTableHeaderView(header);
    // 70 for the table header + 20 for the section header = 90.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, 0}).y(), 90);
    // 70 + 20 + 2×44 + 1 for the footer = 179; section 1 adds no header height.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, 1}).y(), 70 + 20 + 88 + 1);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({2, 1}).height(), 60);
    // 179 + 3×60 + 1 for the last footer = 360.
    EXPECT_DOUBLE_EQ(table->contentSize().height, 70 + 20 + 88 + 1 + 180 + 1);
    ASSERT_NE(table->headerViewForSection(0), nullptr);
    EXPECT_EQ(table->headerViewForSection(0)->tag(), 100);
    EXPECT_EQ(table->headerViewForSection(1), nullptr);   // height 0: none asked for
    // Placed under the 70-point table header, full width and 20 high.
    EXPECT_EQ(table->headerViewForSection(0)->frame(), (Rect{0, 70, 320, 20}));
}

TEST(TableView, PlainSectionHeadersStayPinnedWhileTheirRowsPass)
{
    struct Titled : Rows {
        Titled() : Rows(0) { counts = {20, 20}; }
        // A title alone is enough for a plain table to show a header.
        QString titleForHeaderInSection(TableView*, int s) override { return QStringLiteral("第%1组").arg(s); }
    } rows;
    auto table = makeTable(rows);
    table->setContentOffset({0, 300});
    ASSERT_NE(table->headerViewForSection(0), nullptr);
    // At offset 300 the section 0 header sits pinned at the top edge of the visible area.
    EXPECT_DOUBLE_EQ(table->headerViewForSection(0)->frame().y(), 300);
    // The next section's header pushes it up.
    const double next = table->rectForHeaderInSection(1).y();
    table->setContentOffset({0, next - 10});
    // Pinning alone would put it at next - 10; instead it is held 22 above the next section's
    // header.
    EXPECT_DOUBLE_EQ(table->headerViewForSection(0)->frame().y(), next - 22);
}

TEST(TableView, TapsSelectAndMultiSelectToggles)
{
    Rows rows(30);
    auto table = makeTable(rows);
    // With 50-point rows, y 75 is row 1 and y 125 is row 2; the second tap deselects row 1 because
    // single selection is on.
    table->tapAtPoint({100, 75});
    table->tapAtPoint({100, 125});
    EXPECT_EQ(rows.selected, (std::vector<IndexPath>{{1, 0}, {2, 0}}));
    EXPECT_EQ(rows.deselected, (std::vector<IndexPath>{{1, 0}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{2, 0}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({2, 0})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({1, 0})->isSelected());

    table->setAllowsMultipleSelectionDuringEditing(true);
    // Entering editing clears the selection.
    table->setEditing(true);
    EXPECT_TRUE(table->indexPathsForSelectedRows().isEmpty());
    table->tapAtPoint({100, 25});
    table->tapAtPoint({100, 175});
    // y 25 is row 0 and y 175 is row 3; tapping row 0 again toggles it off, leaving only row 3.
    table->tapAtPoint({100, 25});
    EXPECT_EQ(table->indexPathsForSelectedRows(), (QList<IndexPath>{{3, 0}}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({3, 0})->isEditing());
}

TEST(TableView, EditingDeletesThroughTheDeleteButton)
{
    Rows rows(5);
    auto table = makeTable(rows);
    table->setEditing(true);
    // Row 2 spans y 100..150.
    table->tapAtPoint({10, 125});   // the delete control of row 2
    EXPECT_EQ(table->rowShowingDeleteConfirmation(), (IndexPath{2, 0}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({2, 0})->showsDeleteConfirmation());
    table->tapAtPoint({300, 125});  // the red button at the right
    EXPECT_EQ(rows.deleted, (std::vector<IndexPath>{{2, 0}}));
    // Four rows remain because commitEditingStyle decremented the count before deleting.
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_FALSE(rows.outOfRange);

    // Tapping elsewhere only hides the button.
    table->showDeleteConfirmation({0, 0});
    // A tap on row 3 while row 0 shows the button only dismisses the button.
    table->tapAtPoint({100, 175});
    EXPECT_EQ(rows.deleted.size(), 1u);
    EXPECT_EQ(table->rowShowingDeleteConfirmation().row, -1);
}

TEST(ScrollView, PagingComesToRestOnAPage)
{
    // The Strong keeps the view alive; the reference is for convenience.
    Strong<ScrollView> held = new ScrollView(Rect{0, 0, 320, 500});
    ScrollView& pager = *held;
    // Two pages of 320.
    pager.setContentSize({640, 500});
    pager.setPagingEnabled(true);
    pager.setBounces(false);
    struct Spy : ScrollViewDelegate {
        int began = 0, scrolled = 0, ended = 0, decelerated = 0;
        void scrollViewWillBeginDragging(ScrollView*) override { ++began; }
        void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
        void scrollViewDidEndDragging(ScrollView*, bool) override { ++ended; }
        void scrollViewDidEndDecelerating(ScrollView*) override { ++decelerated; }
    } spy;
    pager.setDelegate(&spy);
    pager.beginDragging();
    // A finger moving 200 left moves the offset 200 right; the y move is ignored because the
    // content is no taller than the view.
    pager.dragTo({-200, 30});
    EXPECT_DOUBLE_EQ(pager.contentOffset().x, 200);
    EXPECT_DOUBLE_EQ(pager.contentOffset().y, 0);   // content no taller than the view
    pager.endDragging();
    // 200 is past half of a 320 page, so the offset settles on the second page.
    EXPECT_DOUBLE_EQ(pager.contentOffset().x, 320);
    zvtest::advance(1);
    EXPECT_EQ(spy.began, 1);
    EXPECT_EQ(spy.ended, 1);
    EXPECT_EQ(spy.decelerated, 1);
    EXPECT_GE(spy.scrolled, 2);
    pager.beginDragging();
    pager.dragTo({-500, 0});
    // 500 would reach 500, but without bounce the offset stops at the maximum, 640 - 320.
    EXPECT_DOUBLE_EQ(pager.contentOffset().x, 320);  // no bounce: held at the edge
    pager.endDragging();
}

TEST(ScrollView, ADragPastTheTopGoesNegativeAndBouncesBack)
{
    Rows rows(30);
    auto table = makeTable(rows);
    // With a 64-point top inset the resting offset is -64.
    table->setContentInset({64, 0, 0, 0});
    table->setContentOffset({0, -64});
    table->beginDragging();
    table->dragTo({0, 37.5});
    // -64 - 37.5 = -101.5: the finger's move maps one to one past the top.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, -101.5);
    table->endDragging();
    // Releasing returns to the inset edge.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, -64);
}

namespace {
// A table on screen with a refresh header and a load-more footer driven by the pan gesture.
struct RefreshingTable : ::testing::Test {
    // Declared before table because makeTable reads rows during initialization.
    Rows rows{30};
    Strong<TableView> table = makeTable(rows);
    int refreshes = 0, loads = 0;
    RefreshHeader* header = RefreshHeader::headerWithRefreshingBlock([this] { ++refreshes; });
    RefreshFooter* footer = RefreshFooter::footerWithRefreshingBlock([this] { ++loads; });
    void SetUp() override
    {
        table->setRefreshHeader(header);
        table->setRefreshFooter(footer);
        // Shown on screen; BeginRefreshingRunsTheBlockLater shows that a refresh block does not
        // run for a table that was never shown.
        table->show();
    }
    // Positive dy pulls down past the top and negative pushes toward the end; processEvents runs
    // the deferred refresh blocks.
    void drag(double dy)
    {
        auto* pan = table->panGestureRecognizer();
        const double t = 0;
        pan->touchBegan({100, 200}, t);
        pan->touchMoved({100, 200 + dy / 2}, t);
        pan->touchMoved({100, 200 + dy}, t);
        pan->touchEnded({100, 200 + dy}, t);
        zvtest::processEvents();
    }
};
} // namespace

TEST_F(RefreshingTable, PullingFiftyPointsPastTheTopRefreshesThirtyDoesNot)
{
    // A 30-point pull stays short of the refresh threshold; the 50-point pull that follows reaches
    // it.
    drag(30);
    EXPECT_EQ(refreshes, 0);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(header->state(), RefreshState::Idle);

    drag(50);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    // While refreshing, the offset is held at -kHeight.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, -RefreshHeader::kHeight);  // the spinner stays in view
    // A further pull during a refresh does not start another one.
    drag(80);
    EXPECT_EQ(refreshes, 1);
    header->endRefreshing();
    // endRefreshing restores the offset and records the update time.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 0);
    EXPECT_TRUE(header->lastUpdatedTime().isValid());
    // A hidden header (a list in edit mode) does not refresh.
    header->setHidden(true);
    drag(80);
    EXPECT_EQ(refreshes, 1);
    header->setHidden(false);
    drag(80);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(loads, 0);
}

// The rows of an image whose ink lies lower: a pointing-down arrow has its head at the bottom.
double inkCentreY(const QImage& image)
{
    // Alpha-weighted mean row of the image, normalized by its height.
    double sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double a = qAlpha(image.pixel(x, y));
            sum += a * y;
            weight += a;
        }
    // An image with no ink gives 0.5, which fails both the > 0.55 and < 0.45 checks.
    return weight > 0 ? sum / weight / image.height() : 0.5;
}

TEST_F(RefreshingTable, WhilePulledAnArrowShowsWhichWayToGoAlsoWithTheTextsHidden)
{
    header->stateLabel()->setHidden(true);
    header->lastUpdatedTimeLabel()->setHidden(true);
    auto* pan = table->panGestureRecognizer();
    pan->touchBegan({100, 200}, 0);
    // A 30-point pull is short of the threshold.
    pan->touchMoved({100, 230}, 0);
    zvtest::processEvents();
    ImageView* arrow = header->arrowView();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->isHidden());
    EXPECT_GT(arrow->width(), 0);
    const QImage down = arrow->image().qimage();
    EXPECT_GT(inkCentreY(down), 0.55) << "points down while a pull would not refresh";

    // At 60 points the pull passes the threshold, and the state becomes Pulling.
    pan->touchMoved({100, 260}, 0);
    zvtest::processEvents();
    EXPECT_EQ(header->state(), RefreshState::Pulling);
    EXPECT_LT(inkCentreY(arrow->image().qimage()), 0.45) << "points up once letting go refreshes";

    pan->touchEnded({100, 260}, 0);
    zvtest::processEvents();
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    EXPECT_TRUE(arrow->isHidden()) << "the spinner takes its place";
    header->endRefreshing();
    EXPECT_FALSE(arrow->isHidden());
    EXPECT_GT(inkCentreY(arrow->image().qimage()), 0.55);
}

TEST_F(RefreshingTable, BeginRefreshingRunsTheBlockLaterAndOffScreenWhenFirstShown)
{
    header->beginRefreshing();
    EXPECT_EQ(refreshes, 0);   // never inside the call
    zvtest::processEvents();
    EXPECT_EQ(refreshes, 1);
    header->endRefreshing();

    Rows other(3);
    Strong<TableView> held = new TableView(Rect{0, 0, 320, 400});
    TableView& hidden = *held;
    hidden.setDataSource(&other);
    int runs = 0;
    auto* h = RefreshHeader::headerWithRefreshingBlock([&] { ++runs; });
    hidden.setRefreshHeader(h);
    // This table is never shown, so the block waits even though the header reports that it is
    // refreshing.
    h->beginRefreshing();
    zvtest::processEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(h->isRefreshing());
    // Showing the table runs the pending block.
    hidden.show();
    zvtest::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST_F(RefreshingTable, LoadMoreFiresOnceAtTheEndAndNotAgainWhileLoading)
{
    const double end = table->maximumContentOffset().y;
    // 30 × 50 = 1500 of rows plus the footer, minus the 568-point viewport.
    EXPECT_DOUBLE_EQ(end, 30 * 50 + RefreshFooter::kHeight - 568);
    // Stops 100 short of the end, so nothing loads.
    drag(-(end - 100));
    EXPECT_EQ(loads, 0);
    // A further 200 passes the end and triggers one load.
    drag(-200);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->state(), RefreshState::Refreshing);
    drag(-100);
    drag(60);
    drag(-60);
    // Drags in either direction while the footer is refreshing do not load again.
    EXPECT_EQ(loads, 1);

    rows.counts = {40};
    table->reloadData();
    // The table is reloaded with more rows before the footer returns to idle.
    footer->endRefreshing();
    drag(-1000);
    EXPECT_EQ(loads, 2);
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->stateLabel()->text(), QStringLiteral("已经全部加载完毕"));
    drag(300);
    drag(-300);
    // Once the footer is in NoMoreData, drags never load.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(refreshes, 0);
}

// The server decides how many rows a page holds: a next page shorter than the fullest one the
// list has had, or an empty page, ends the list; the footer then says so and asks nothing until
// a first page comes back. A footer whose text the screen hides keeps it hidden.
TEST_F(RefreshingTable, AShortOrEmptyPageEndsTheListUntilAFirstPageComesBack)
{
    const struct {
        const char* name;
        QList<int> pages;   // the first page, then the next ones
        bool ended;
    } cases[] = {
        {"full pages, then a short one", {10, 10, 4}, true},
        {"full pages, then an empty one", {10, 10, 0}, true},
        {"a short first page, then an empty one", {3, 0}, true},
        {"an empty first page", {0}, true},
        {"full pages only", {10, 10, 10}, false},
        {"a short first page alone", {3}, false},
    };
    for (bool hiddenText : {false, true}) {
        footer->stateLabel()->setHidden(hiddenText);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (hiddenText ? ", text hidden" : ""));
            // A first page resets the fullest size. For example, {10, 10, 4}: the second 10
            // matches the fullest page, and the 4 is shorter, so the list ends. A lone {3} leaves
            // the list open.
            footer->endRefreshingWithRows(c.pages.first(), true);
            for (qsizetype i = 1; i < c.pages.size(); ++i) {
                const int before = loads;
                // A next page is asked for directly; the ASSERT ends the case if the footer
                // refuses.
                footer->beginRefreshing();
                zvtest::processEvents();
                ASSERT_EQ(loads, before + 1) << "next page " << i << " not asked for";
                footer->endRefreshingWithRows(c.pages[i]);
            }
            EXPECT_EQ(footer->state(), c.ended ? RefreshState::NoMoreData : RefreshState::Idle);
            EXPECT_EQ(footer->stateLabel()->text(), c.ended ? QStringLiteral("已经全部加载完毕") : QStringLiteral("点击或上拉加载更多"));
            EXPECT_EQ(footer->stateLabel()->isHidden(), hiddenText);
            const int before = loads;
            footer->beginRefreshing();
            // The footer is already refreshing (or has ended), so these drags must not add a load
            // of their own.
            drag(-1000);
            drag(1000);
            zvtest::processEvents();
            EXPECT_EQ(loads, before + (c.ended ? 0 : 1));
            // Returns the footer to rest before the next case.
            footer->endRefreshing();
        }
    }
    // A first page brings the footer back to asking.
    footer->endRefreshingWithRows(10, true);
    const int before = loads;
    footer->beginRefreshing();
    zvtest::processEvents();
    EXPECT_EQ(loads, before + 1);
}

TEST(TableView, AReloadAskedWhileACellIsMadeWaitsForTheRowsBeingPlaced)
{
    struct Shrinking : Rows {
        Shrinking() : Rows(100) {}
        TableView* table = nullptr;
        TableViewCell* cellForRowAtIndexPath(TableView* tv, const IndexPath& p) override
        {
            TableViewCell* cell = Rows::cellForRowAtIndexPath(tv, p);
            // The guard on 100 makes the reload happen only once, from inside row 3's cell
            // request.
            if (p.row == 3 && counts[0] == 100) {
                counts[0] = 2;
                tv->reloadData();
            }
            return cell;
        }
    } rows;
    Strong<TableView> table = makeTable(rows);
    // The reload waited until row placement finished, leaving the 2 new rows.
    EXPECT_EQ(table->visibleCells().size(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(rows.outOfRange);
}

TEST(TableView, ANewFrameLaysTheRowsOutAgain)
{
    Rows rows(100);
    Strong<TableView> table = makeTable(rows);
    table->setFrame({0, 64, 375, 300});
    // The new 300-point height fits 300 / 50 = 6 rows.
    EXPECT_EQ(table->visibleCells().size(), 6);
    for (TableViewCell* cell : table->visibleCells())
        EXPECT_DOUBLE_EQ(cell->width(), 375);
    EXPECT_FALSE(rows.outOfRange);
}

TEST(TableView, EachIdentifierReusesOnlyItsOwnCells)
{
    struct TwoKinds : Rows {
        TwoKinds() : Rows(2000) {}
        bool mixedUp = false;
        // Every third row is a 40-point plain row; the rest are 130-point cards.
        QString kind(int row) const { return row % 3 == 0 ? QStringLiteral("plain") : QStringLiteral("card"); }
        TableViewCell* cellForRowAtIndexPath(TableView* tv, const IndexPath& p) override
        {
            const QString id = kind(p.row);
            TableViewCell* cell = tv->dequeueReusableCellWithIdentifier(id);
            // Any cell handed back under another identifier is recorded.
            if (cell && cell->reuseIdentifier() != id)
                mixedUp = true;
            if (!cell)
                cell = new TableViewCell(TableViewCellStyle::Default, id);
            return cell;
        }
        double heightForRowAtIndexPath(TableView*, const IndexPath& p) override { return p.row % 3 == 0 ? 40 : 130; }
    } rows;
    Strong<TableView> table = makeTable(rows);
    table->scrollToRowAtIndexPath({1500, 0}, TableViewScrollPosition::Middle, false);
    const Rect r = table->rectForRowAtIndexPath({1500, 0});
    // Middle centres the row: its midY minus half of 568.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, r.midY() - 568 / 2.0);
    for (double y = table->contentOffset().y; y > 0; y -= 61)
        table->setContentOffset({0, y});
    EXPECT_FALSE(rows.mixedUp);
    // Covers the cells of both kinds across the whole scroll back up.
    EXPECT_LE(table->numberOfCellsCreated(), 16);
    for (const IndexPath& p : table->indexPathsForVisibleRows())
        EXPECT_EQ(table->cellForRowAtIndexPath(p)->reuseIdentifier(), rows.kind(p.row));
    table->scrollToRowAtIndexPath({1999, 0}, TableViewScrollPosition::Bottom, false);
    // Putting the last row at the bottom is clamped to the maximum offset.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->maximumContentOffset().y);
}

TEST(TableView, ASourceThatNeverDequeuesDoesNotPileUpCells)
{
    struct Wasteful : Rows {
        Wasteful() : Rows(3000) {}
        TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath&) override
        {
            // Never dequeues, so every visible row gets a new cell.
            return new TableViewCell(TableViewCellStyle::Default, QStringLiteral("row"));
        }
    } rows;
    Strong<TableView> table = makeTable(rows);
    for (double y = 0; y < table->maximumContentOffset().y; y += 200)
        table->setContentOffset({0, y});
    zvtest::processEvents();   // cells let go are deleted at the next turn of the main loop
    // Only the cells on screen and at most kLimit pooled ones stay children, so the surplus is let
    // go.
    EXPECT_LE(table->findChildren<TableViewCell*>(QString(), Qt::FindDirectChildrenOnly).size(),
              table->visibleCells().size() + ReusePool<TableViewCell>::kLimit);
}

} // namespace tableviewtest
