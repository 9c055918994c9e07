// The tab strip as the homework lists build it: three tabs on the screen's width.
#include "Button.h"
#include "ColumnTab.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "NSStringZV.h"
#include "WidgetScreen.h"

using namespace ui;

namespace {

// One object serves as both data source and delegate. The titles set the tab count and labels.
// Every index reported to the delegate is appended in order, so repeated reports can be checked.
class Tabs : public ColumnTabDataSource, public ColumnTabDelegate {
public:
    QStringList titles;
    QList<qint64> selected;
    qint64 numberOfTabsInColumnTab(ColumnTab*) override { return titles.size(); }
    QString titleForTabAtIndex(ColumnTab*, qint64 index) override { return titles.at(index); }
    void didSelectedTabAtIndex(ColumnTab*, qint64 index) override { selected.append(index); }
};

class ColumnTabTest : public zvtest::WidgetScreen {
protected:
    // A 375-point-wide screen splits evenly into three 125-point tabs or two 187.5-point tabs.
    ColumnTabTest() : WidgetScreen({375, 667}) {}
    ColumnTab* addStrip(bool withDataSource = true)
    {
        auto* tab = new ColumnTab(Rect{0, 0, 375, 50}, 2);
        tab->setBackgroundColor(colors::white());
        // The underline image is also where the selected title's colour is taken from (see the
        // last test).
        tab->mover()->setImage(Image::named(QStringLiteral("commen_image_slide")));
        // Passing false lets a test attach the data source later.
        if (withDataSource)
            tab->setDataSource(&tabs);
        tab->setDelegate(&tabs);
        screenView()->addSubview(tab);
        // The tabs are built during layout, so the strip is settled before it is returned.
        h.settle();
        return tab;
    }
    Tabs tabs;
};

// Three tabs on 375 points are 125 wide each, at x 0, 125 and 250, and take the strip's full
// 50-point height.
TEST_F(ColumnTabTest, ThreeTabsShareTheWidthAndTheFirstIsSelectedAtFirstLayout)
{
    tabs.titles = {QStringLiteral("进行中"), QStringLiteral("预习作业"), QStringLiteral("课后作业")};
    ColumnTab* tab = addStrip();
    ASSERT_EQ(tab->buttons().size(), 3);
    const double xs[] = {0, 125, 250};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tab->buttons().at(i)->frame(), Rect(xs[i], 0, 125, 50));
        EXPECT_TRUE(h.hasText(tabs.titles.at(i)));
    }
    // Building the tabs selects index 0 and reports it to the delegate exactly once.
    EXPECT_EQ(tabs.selected, QList<qint64>({0}));
    EXPECT_EQ(tab->selectedIndex(), 0);
    EXPECT_TRUE(tab->buttons().at(0)->isSelected());
    EXPECT_FALSE(tab->buttons().at(1)->isSelected());
    // sizes() holds one underline rect per tab. The underline must sit on the first tab's rect.
    EXPECT_EQ(tab->mover()->frame(), tab->sizes().at(0));
    // The underline lies above the buttons.
    EXPECT_EQ(tab->subviews().last(), tab->mover());
    h.screenshot(QStringLiteral("widgets_column_tab"));
}

TEST_F(ColumnTabTest, UnderlineIsSixteenPointsWiderThanTheTitleOnTheBottomEdge)
{
    // Two ideographs of the default 20-point font measure 40 points (within a few hundredths).
    tabs.titles = {QStringLiteral("作业"), QStringLiteral("通知"), QStringLiteral("动态")};
    ColumnTab* tab = addStrip();
    // The title width is asserted first, so a font change fails here rather than in the rect
    // checks below.
    ASSERT_NEAR(NSStringZV::sizeWIthFontHeight(QStringLiteral("作业"), tab->font(), 50).width(), 40, 0.05);
    // The underline is the title width plus 16 (40 + 16 = 56), centred in its tab: 0 + (125 −
    // 56)/2 = 34.5. It is 2 high and sits at 50 − 2 = 48.
    EXPECT_TRUE(fuzzyEqual(tab->sizes().at(0), Rect(34.5, 48, 56, 2), 0.05));
    EXPECT_TRUE(fuzzyEqual(tab->mover()->frame(), Rect(34.5, 48, 56, 2), 0.05));
    // The third tab repeats the same offset from x 250: 250 + 34.5 = 284.5.
    EXPECT_TRUE(fuzzyEqual(tab->sizes().at(2), Rect(284.5, 48, 56, 2), 0.05));
}

TEST_F(ColumnTabTest, TappingATabMovesTheUnderlineAndTellsTheDelegateEveryTime)
{
    tabs.titles = {QStringLiteral("全部"), QStringLiteral("已交"), QStringLiteral("未交")};
    ColumnTab* tab = addStrip();
    // The checks run after 0.1 s of simulated time.
    h.tap(tab->buttons().at(2));
    h.advance(0.1);
    EXPECT_EQ(tab->selectedIndex(), 2);
    EXPECT_EQ(tab->mover()->frame(), tab->sizes().at(2));
    EXPECT_TRUE(tab->buttons().at(2)->isSelected());
    EXPECT_FALSE(tab->buttons().at(0)->isSelected());
    // Tapping the tab that is already selected reports it again, so the list becomes {0, 2, 2}
    // with no duplicate dropped.
    h.tap(tab->buttons().at(2));
    h.advance(0.1);
    EXPECT_EQ(tabs.selected, QList<qint64>({0, 2, 2}));
    h.screenshot(QStringLiteral("widgets_column_tab_third"));

    // Selecting in code also tells the delegate and moves the underline, just as a tap does.
    tab->selectTabAtIndex(1);
    EXPECT_EQ(tabs.selected.last(), 1);
    EXPECT_EQ(tab->mover()->frame(), tab->sizes().at(1));
}

TEST_F(ColumnTabTest, WithoutTabsTheStripStaysEmptyAndTriesAgainAtTheNextLayout)
{
    ColumnTab* tab = addStrip(false);
    EXPECT_TRUE(tab->buttons().isEmpty());
    // A data source with zero titles builds no buttons and selects nothing.
    tab->setDataSource(&tabs);   // no titles yet
    tab->setNeedsLayout();
    h.settle();
    EXPECT_TRUE(tab->buttons().isEmpty());
    EXPECT_TRUE(tabs.selected.isEmpty());

    tabs.titles = {QStringLiteral("语文"), QStringLiteral("数学")};
    // The strip tries again at the next layout, once titles exist.
    tab->setNeedsLayout();
    h.settle();
    ASSERT_EQ(tab->buttons().size(), 2);
    EXPECT_EQ(tabs.selected, QList<qint64>({0}));
    // Once built, later layout passes change nothing.
    tab->setNeedsLayout();
    h.settle();
    // A further layout neither rebuilds the tabs nor repeats the first selection, so the list
    // stays {0}.
    EXPECT_EQ(tabs.selected, QList<qint64>({0}));
}

TEST_F(ColumnTabTest, NewFontRestylesTitlesButKeepsTheUnderlineWidths)
{
    tabs.titles = {QStringLiteral("进行中"), QStringLiteral("已结束")};
    ColumnTab* tab = addStrip();
    // The underline rects are copied before the font changes.
    const QList<Rect> before = tab->sizes();
    tab->setFont(Font::systemFont(14));
    h.settle();
    EXPECT_EQ(Font::pointSize(tab->buttons().at(0)->titleLabel()->font()), 14);
    // The titles are restyled at 14 points, but the underline rects are unchanged.
    EXPECT_EQ(tab->sizes(), before);
}

TEST_F(ColumnTabTest, ASecondReloadRebuildsTheTabsFromTheDataSource)
{
    tabs.titles = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    ColumnTab* tab = addStrip();
    tabs.titles = {QStringLiteral("甲"), QStringLiteral("乙")};
    // reloadData reads the data source again: two titles replace three.
    tab->reloadData();
    tab->selectTabAtIndex(1);
    h.settle();
    ASSERT_EQ(tab->buttons().size(), 2);
    // Two tabs on 375 points are 187.5 wide each, so the second starts at x 187.5.
    EXPECT_EQ(tab->buttons().at(1)->frame(), Rect(187.5, 0, 187.5, 50));
    // The dropped third title no longer appears anywhere on screen.
    EXPECT_FALSE(h.hasText(QStringLiteral("三")));
    EXPECT_EQ(tabs.selected.last(), 1);
}

} // namespace

// The selected title takes the colour at the middle of the underline image; with no image it
// keeps the grey of the other titles. Under AddressSanitizer this also guards the image being
// read from a copy that outlives the lookup.
TEST_F(ColumnTabTest, SelectedTitlesTakeTheColourAtTheMiddleOfTheUnderlineImage)
{
    tabs.titles = {QStringLiteral("进行中"), QStringLiteral("预习作业")};
    ColumnTab* tab = addStrip();
    // The test keeps its own copy of the underline picture to read from.
    const QImage image = tab->mover()->image().qimage();
    ASSERT_FALSE(image.isNull());
    // The colour is read from the middle pixel. For example, a 4 by 2 image is read at (2, 1).
    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    ASSERT_EQ(tab->buttons().size(), 2);
    for (ui::Button* button : tab->buttons())
        EXPECT_EQ(button->titleColorForState(ControlState::Selected), middle);

    // Removing the image and reloading rebuilds the buttons, so their selected colour is chosen
    // again.
    tab->mover()->setImage(Image());
    tab->reloadData();
    ASSERT_EQ(tab->buttons().size(), 2);
    // With no image, the selected colour falls back to #666666.
    EXPECT_EQ(tab->buttons().at(0)->titleColorForState(ControlState::Selected), QColor(QStringLiteral("#666666")));
}
