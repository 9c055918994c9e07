/*
 * Tests the flow layout's geometry and the collection view's cell reuse, reloading and tap
 * selection. Grid serves as both data source and delegate: counts gives the item count of each
 * section, a request for a cell outside those counts sets outOfRange rather than failing, and each
 * selection is recorded. flow() gives 90-point items with 10-point spacing and insets and a
 * 40-point header, so the worked frames below follow from it.
 */
#include "CollectionView.h"
#include "TestSupport.h"

using namespace ui;

namespace {
struct Grid : CollectionViewDataSource, CollectionViewDelegate {
    // Brace initialisation gives a single section of 7 items, not 7 zeros.
    std::vector<int> counts{7};
    bool outOfRange = false;
    std::vector<IndexPath> selected;
    int numberOfSectionsInCollectionView(CollectionView*) override { return int(counts.size()); }
    // at() throws if a section beyond counts is asked for.
    int numberOfItemsInSection(CollectionView*, int s) override { return counts.at(s); }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* cv, const IndexPath& p) override
    {
        if (p.section >= int(counts.size()) || p.row >= counts[p.section])
            outOfRange = true;
        auto* cell = cv->dequeueReusableCellWithReuseIdentifier(QStringLiteral("tile"), p);
        // The tag is the row, so a reused cell shows which item it now holds.
        cell->setTag(p.row);
        return cell;
    }
    CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView* cv, const QString& kind, const IndexPath& p) override
    {
        auto* v = cv->dequeueReusableSupplementaryViewOfKind(kind, QStringLiteral("head"), p);
        // The tag is 1000 plus the section, e.g. 1000 for section 0.
        v->setTag(1000 + p.section);
        return v;
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& p) override { selected.push_back(p); }
};

CollectionViewFlowLayout flow()
{
    CollectionViewFlowLayout layout;
    layout.itemSize = {90, 90};
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    layout.sectionInset = {10, 10, 10, 10};
    layout.headerReferenceSize = {320, 40};
    return layout;
}
} // namespace

TEST(CollectionViewFlowLayout, FullLinesSpreadTheirItemsTheLastKeepsTheMinimumSpacing)
{
    CollectionViewFlowLayout layout = flow();
    CollectionViewFlowLayout::Source src;
    src.numberOfItems = [](int) { return 7; };
    layout.prepare(src, {320, 568});
    // 300 points of room hold three 90-point items; the spare 30 goes between them.
    EXPECT_EQ(layout.frameForItem({0, 0}), (Rect{10, 50, 90, 90}));
    // Each gap is 15: 10 + 90 + 15 = 115 and 115 + 90 + 15 = 220, so the last item ends at 310,
    // the right inset.
    EXPECT_EQ(layout.frameForItem({1, 0}), (Rect{115, 50, 90, 90}));
    EXPECT_EQ(layout.frameForItem({2, 0}), (Rect{220, 50, 90, 90}));
    // Lines start 100 apart (90 + 10); the first sits at 50, the header's 40 plus the top inset of
    // 10.
    EXPECT_EQ(layout.frameForItem({3, 0}), (Rect{10, 150, 90, 90}));
    // Item 6 is alone on its line and stays at the left inset, not spread out.
    EXPECT_EQ(layout.frameForItem({6, 0}), (Rect{10, 250, 90, 90}));
    EXPECT_EQ(layout.frameForHeader(0), (Rect{0, 0, 320, 40}));
    // 290 is three lines: 3 × 90 + 2 × 10.
    EXPECT_DOUBLE_EQ(layout.contentSize().height, 40 + 10 + 290 + 10);
}

TEST(CollectionViewFlowLayout, SizesAndInsetsPerSectionComeFromTheSource)
{
    CollectionViewFlowLayout layout = flow();
    layout.headerReferenceSize = {};
    CollectionViewFlowLayout::Source src;
    src.numberOfSections = [] { return 2; };
    src.numberOfItems = [](int s) { return s == 0 ? 2 : 4; };
    src.sizeForItem = [](const IndexPath& p) { return p.section == 0 ? Size{300, 44} : Size{80, 87}; };
    src.insetForSection = [](int) { return EdgeInsets{0, 15, 0, 0}; };
    src.interitemSpacingForSection = [](int) { return 14.0; };
    src.lineSpacingForSection = [](int) { return 14.0; };
    layout.prepare(src, {375, 667});
    // 375 − 15 = 360 points hold only one 300-point item, so item 1 sits at 44 + 14 = 58.
    EXPECT_EQ(layout.frameForItem({1, 0}), (Rect{15, 58, 300, 44}));
    // Section 1 starts right where section 0 ends (58 + 44), with no line spacing between
    // sections.
    EXPECT_EQ(layout.frameForItem({0, 1}).y(), 102);
    EXPECT_EQ(layout.numberOfItems(1), 4);
    EXPECT_DOUBLE_EQ(layout.frameForItem({3, 1}).y(), 102 + 87 + 14);   // four 80s need 362 > 360
}

TEST(CollectionView, OnlyVisibleItemsHaveCellsAndScrollingReusesThem)
{
    Grid grid;
    grid.counts = {3000};
    Strong<CollectionView> cv = new CollectionView(Rect{0, 0, 320, 568}, flow());
    cv->setDataSource(&grid);
    cv->setDelegate(&grid);
    cv->reloadData();
    const int first = cv->numberOfCellsCreated();
    // The lines at 50, 150, …, 550 all reach into the 568-point frame.
    EXPECT_EQ(first, 18);   // six lines of three touch the first 568 points
    for (double y = 0; y < cv->maximumContentOffset().y; y += 45)
        cv->setContentOffset({0, y});
    cv->setContentOffset(cv->maximumContentOffset());
    // Scrolling through all 1000 lines creates at most three new cells; the rest are reused.
    EXPECT_LE(cv->numberOfCellsCreated(), first + 3);
    EXPECT_NE(cv->cellForItemAtIndexPath({2999, 0}), nullptr);
    EXPECT_EQ(cv->cellForItemAtIndexPath({2999, 0})->tag(), 2999);
    // With the last item on screen, the header has scrolled off and has no view.
    EXPECT_EQ(cv->supplementaryViewForElementKind(CollectionElementKindSectionHeader, 0), nullptr);

    grid.counts = {4};
    cv->reloadData();
    // After the reload no cell was asked for a row that no longer exists.
    EXPECT_FALSE(grid.outOfRange);
    EXPECT_EQ(cv->visibleCells().size(), 4);
    // The offset returns to 0 because four items no longer fill the frame.
    EXPECT_DOUBLE_EQ(cv->contentOffset().y, 0);
    ASSERT_NE(cv->supplementaryViewForElementKind(CollectionElementKindSectionHeader, 0), nullptr);
    EXPECT_EQ(cv->supplementaryViewForElementKind(CollectionElementKindSectionHeader, 0)->tag(), 1000);
}

TEST(CollectionView, ATapSelectsTheItemUnderIt)
{
    Grid grid;
    Strong<CollectionView> cv = new CollectionView(Rect{0, 0, 320, 568}, flow());
    cv->setDataSource(&grid);
    cv->setDelegate(&grid);
    cv->reloadData();
    // x 130 is in the second column (115–205) and y 160 in the second line (150–240), so the tap
    // lands on item 1 × 3 + 1 = 4.
    cv->tapAtPoint({130, 160});
    // x 105 falls in the gap between 100 and 115, so no item is selected.
    cv->tapAtPoint({105, 160});   // the gap between two items
    EXPECT_EQ(grid.selected, (std::vector<IndexPath>{{4, 0}}));
    EXPECT_TRUE(cv->cellForItemAtIndexPath({4, 0})->isSelected());
    EXPECT_EQ(cv->indexPathsForSelectedItems(), (QList<IndexPath>{{4, 0}}));
}

TEST(CollectionViewFlowLayout, AHorizontalStripRunsItsItemsSideways)
{
    CollectionViewFlowLayout layout;
    layout.scrollDirection = CollectionViewFlowLayout::ScrollDirection::Horizontal;
    layout.itemSize = {80, 80};
    layout.minimumLineSpacing = 10;
    // 105 − 12 − 13 leaves 80 points, room for a single row of 80-point items.
    layout.sectionInset = {12, 5, 13, 5};
    CollectionViewFlowLayout::Source src;
    src.numberOfItems = [](int) { return 5; };
    layout.prepare(src, {345, 105});
    EXPECT_EQ(layout.frameForItem({0, 0}), (Rect{5, 12, 80, 80}));
    EXPECT_EQ(layout.frameForItem({1, 0}), (Rect{95, 12, 80, 80}));
    // Items step 90 apart (80 + 10), so item 4 sits at 5 + 4 × 90 = 365.
    EXPECT_EQ(layout.frameForItem({4, 0}), (Rect{365, 12, 80, 80}));
    // The width is 365 + 80 + the right inset of 5, which makes 450.
    EXPECT_EQ(layout.contentSize(), (Size{450, 105}));
}
