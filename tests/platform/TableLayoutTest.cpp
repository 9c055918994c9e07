#include "TableLayout.h"

#include <algorithm>
#include <gtest/gtest.h>

using ui::IndexPath;
using ui::TableLayout;

TEST(TableLayout, SectionsStackHeaderRowsFooter)
{
    TableLayout layout;
    layout.rebuild(70, {{20, 1, {44, 44}}, {0, 10, {60}}, {5, 5, {}}}, 30);
    EXPECT_DOUBLE_EQ(layout.headerY(0), 70);
    EXPECT_DOUBLE_EQ(layout.rowY({0, 0}), 90);
    EXPECT_DOUBLE_EQ(layout.rowY({1, 0}), 134);
    EXPECT_DOUBLE_EQ(layout.footerY(0), 178);
    EXPECT_DOUBLE_EQ(layout.rowY({0, 1}), 179);
    EXPECT_DOUBLE_EQ(layout.footerY(1), 239);
    EXPECT_DOUBLE_EQ(layout.headerY(2), 249);
    EXPECT_EQ(layout.numberOfRows(2), 0);
    EXPECT_DOUBLE_EQ(layout.contentHeight(), 249 + 10 + 30);
    EXPECT_EQ(layout.rowAt(135), (IndexPath{1, 0}));
    EXPECT_EQ(layout.rowAt(80).row, -1);   // a section header is not a row
    EXPECT_FALSE(layout.isValid({2, 0}));
}

TEST(TableLayout, VisibleRowsOfALongTableComeFromTheOffsetAlone)
{
    TableLayout layout;
    layout.rebuild(0, {{0, 0, std::vector<double>(10000, 50)}}, 0);
    const auto rows = layout.rowsInRange(499975, 499975 + 568);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), (IndexPath{9999, 0}));   // 499950..500000
    EXPECT_EQ(layout.rowsInRange(-120, 100).size(), 2u);  // pulled past the top
    const auto middle = layout.rowsInRange(1000, 1568);
    EXPECT_EQ(middle.front().row, 20);
    EXPECT_EQ(middle.back().row, 31);
    EXPECT_EQ(middle.size(), 12u);
}

TEST(TableLayout, ZeroHeightRowsAreNeverVisible)
{
    TableLayout layout;
    layout.rebuild(0, {{0, 0, {40, 0, 40}}}, 0);
    const auto rows = layout.rowsInRange(0, 100);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].row, 2);
}

TEST(TableLayout, RowsAreFoundInTheirSectionAcrossEmptySections)
{
    TableLayout layout;
    // Empty sections first, between and last: each shares its first row index with a neighbour.
    layout.rebuild(0, {{10, 0, {}}, {10, 0, {30, 30}}, {10, 0, {}}, {10, 0, {}}, {10, 0, {30}}, {10, 0, {}}}, 0);
    const auto rows = layout.rowsInRange(0, layout.contentHeight());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (IndexPath{0, 1}));
    EXPECT_EQ(rows[1], (IndexPath{1, 1}));
    EXPECT_EQ(rows[2], (IndexPath{0, 4}));
    EXPECT_EQ(layout.rowAt(layout.rowY({0, 4}) + 1), (IndexPath{0, 4}));
    EXPECT_EQ(layout.rowAt(layout.rowY({1, 1}) + 1), (IndexPath{1, 1}));
}

// Heights that are no float, before and after heights that are, keep every digit: the layout
// gives back exactly the sums and heights the delegate's numbers make.
TEST(TableLayout, HeightsThatAreNoFloatKeepEveryDigit)
{
    const std::vector<double> heights{44, 43.5, 1.0 / 3, 44, 0.1, 60};
    for (const bool thinFirst : {true, false}) {
        std::vector<double> rows = heights;
        if (!thinFirst)
            std::rotate(rows.begin(), rows.begin() + 2, rows.end());
        TableLayout layout;
        layout.rebuild(0.25, {{0, 0, rows}}, 0);
        double y = 0.25;
        for (int r = 0; r < int(rows.size()); ++r) {
            EXPECT_EQ(layout.rowY({r, 0}), y) << r;
            EXPECT_EQ(layout.rowHeight({r, 0}), rows[size_t(r)]) << r;
            EXPECT_EQ(layout.rowAt(y + rows[size_t(r)] / 2), (IndexPath{r, 0})) << r;
            y += rows[size_t(r)];
        }
        EXPECT_EQ(layout.contentHeight(), y);
        // Laid out again with whole heights, then with thin ones again.
        layout.rebuild(0, {{0, 0, {44, 44}}}, 0);
        EXPECT_EQ(layout.rowY({1, 0}), 44);
        layout.rebuild(0, {{0, 0, rows}}, 0);
        EXPECT_EQ(layout.rowHeight({2, 0}), rows[2]);
    }
}
