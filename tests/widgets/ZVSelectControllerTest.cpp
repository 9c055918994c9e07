// The drop-down list of titles that class and child choosers show under their title bar.
#include "Label.h"
#include "TableView.h"
#include "WidgetScreen.h"
#include "ZVCommonFunctions.h"
#include "ZVSelectController.h"

using namespace ui;

namespace {

// Records each reported row index in tap order. Nothing else is kept.
class Picks : public ZVSelectControllerDelegate {
public:
    QList<qint64> rows;
    void didSelectRowAtIndex(ZVSelectController*, qint64 index) override { rows.append(index); }
};

class ZVSelectControllerTest : public zvtest::WidgetScreen {
protected:
    // The delegate and frame are set before the titles are loaded. The list sits at y 64 with room
    // for four 40-point rows, and settling lays the rows out before any lookup.
    void SetUp() override
    {
        WidgetScreen::SetUp();
        select.setDelegate(&picks);
        select.view()->setFrame({0, 64, 320, 160});
        screenView()->addSubview(select.view());
        select.reloadDatas(titles);
        h.settle();
    }
    // The centre of a row in window coordinates.
    Point rowCentre(int row) const
    {
        // The row rect is in the table's own coordinates. Converting its centre to nullptr gives
        // the window point that tapAt needs.
        const Rect r = select.view()->rectForRowAtIndexPath(IndexPath::forRow(row, 0));
        return select.view()->convertPoint(r.center(), nullptr);
    }
    const QStringList titles{QStringLiteral("全部班级"), QStringLiteral("一年级(1)班"), QStringLiteral("一年级(2)班")};
    ZVSelectController select;
    Picks picks;
};

TEST_F(ZVSelectControllerTest, ShowsEveryTitleCentredInFortyPointRows)
{
    ASSERT_EQ(select.view()->numberOfRowsInSection(0), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(select.view()->rectForRowAtIndexPath(IndexPath::forRow(i, 0)).height(), 40);
        EXPECT_TRUE(h.hasText(titles.at(i)));
        TableViewCell* cell = select.view()->cellForRowAtIndexPath(IndexPath::forRow(i, 0));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("reuse"));
        EXPECT_EQ(cell->textLabel()->textColor(), ZVColorFromHexString(QStringLiteral("#555555")));
        EXPECT_EQ(cell->textLabel()->textAlignment(), TextAlignment::Center);
    }
    EXPECT_EQ(select.view()->backgroundColor(), colors::white());
    h.screenshot(QStringLiteral("widgets_select_list"));
}

// Taps are reported in the order made, and the list stays on screen. Closing it is left to whoever
// opened it.
TEST_F(ZVSelectControllerTest, ATappedRowIsReportedAndLeftToTheOpener)
{
    h.tapAt(rowCentre(2));
    h.tapAt(rowCentre(0));
    EXPECT_EQ(picks.rows, QList<qint64>({2, 0}));
    EXPECT_EQ(select.view()->superview(), screenView());
}

TEST_F(ZVSelectControllerTest, WithoutADelegateATapDoesNothing)
{
    select.setDelegate(nullptr);
    h.tapAt(rowCentre(1));
    EXPECT_TRUE(picks.rows.isEmpty());
}

// Reloading swaps the titles outright. After an empty reload, the tap at (160, 20) lands where row
// 0 used to be and reports nothing.
TEST_F(ZVSelectControllerTest, NewTitlesReplaceTheOldAndAnEmptyListReportsNothing)
{
    select.reloadDatas({QStringLiteral("小明"), QStringLiteral("小红")});
    h.settle();
    EXPECT_EQ(select.view()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(h.hasText(QStringLiteral("小红")));
    EXPECT_FALSE(h.hasText(QStringLiteral("全部班级")));

    select.reloadDatas({});
    h.settle();
    EXPECT_EQ(select.view()->numberOfRowsInSection(0), 0);
    h.tapAt(select.view()->convertPoint({160, 20}, nullptr));
    EXPECT_TRUE(picks.rows.isEmpty());
}

} // namespace
