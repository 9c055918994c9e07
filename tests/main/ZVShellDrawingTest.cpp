// What the shell paints that a frame check cannot see: the window after the side menu has
// closed onto another row, the rows' disclosure indicators, and the hairline under the
// drawer's top bar.
#include "NavigationItem.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TableView.h"
#include "TestSupport.h"
#include "Window.h"
#include "ZVContentViewController.h"
#include "ZVNotificationViewController.h"

#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The orange of the menu header's picture and of the title bars.
bool isOrange(QRgb c) { return qRed(c) > 200 && qGreen(c) > 60 && qGreen(c) < 190 && qBlue(c) < 120; }
// The light grey of a table row's disclosure indicator.
bool isIndicatorGrey(QRgb c) { return qRed(c) < 240 && qRed(c) > 150 && std::abs(qRed(c) - qGreen(c)) < 10 && qBlue(c) >= qRed(c); }

// 1 in the tests, 2 when they run at the phone's scale (QT_SCALE_FACTOR=2).
int pixelsPerPoint(const QImage& shown) { return std::max(1, int(std::lround(shown.devicePixelRatio()))); }

// A teacher's home on each of the two phone widths the menu was seen wrong on.
void onEachScreen(const std::function<void(zvtest::ScreenHarness&, const ZVHome&)>& check)
{
    for (const ui::Size size : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        SCOPED_TRACE(size.width);
        shelltest::signInLocally(QStringLiteral("TEACHER"));
        zvtest::ScreenHarness h{size};
        check(h, shelltest::openHome(h));
    }
}

TEST(ShellDrawing, ClosingTheMenuOntoAnotherRowLeavesNothingOfTheMenuAtTheLeftEdge)
{
    onEachScreen([](zvtest::ScreenHarness& h, const ZVHome& home) {
        const int rows[][2] = {{0, 1}, {0, 0}, {1, 0}, {0, 1}};
        for (const auto& row : rows) {
            SCOPED_TRACE(QStringLiteral("%1-%2").arg(row[0]).arg(row[1]).toStdString());
            shelltest::chooseMenuRow(h, home, row[0], row[1]);
            ASSERT_FALSE(home.container->isMenuVisible());
            // Below the title bar the new screen keeps its own colour to the very edge, where the
            // header's right edge stood while the menu slid out (a screen with an orange header of
            // its own, as my info has, is orange there and a little further in alike).
            const QImage shown = h.shownImage();
            const int k = pixelsPerPoint(shown);
            for (int x = 0; x < 2 * k; ++x)
                for (int y = 70 * k; y < int(ZVLeftMenuViewController::kHeaderHeight) * k; ++y)
                    ASSERT_FALSE(isOrange(shown.pixel(x, y)) && !isOrange(shown.pixel(10 * k, y))) << "x " << x << " y " << y;
        }
    });
}

TEST(ShellDrawing, EveryMenuRowShowsItsDisclosureIndicatorInsideTheMenu)
{
    onEachScreen([](zvtest::ScreenHarness& h, const ZVHome& home) {
        home.container->presentMenuViewController();
        h.advance(ui::SideMenuContainer::animationDuration);
        h.screenshot(QStringLiteral("side-menu-teacher-%1").arg(h.window()->width()));
        const QImage shown = h.shownImage();
        const int menuRight = int(home.container->menuWidth());
        ui::TableView* table = home.menu->tableView();
        for (int s = 0; s < table->numberOfSections(); ++s) {
            for (int r = 0; r < table->numberOfRowsInSection(s); ++r) {
                ui::TableViewCell* cell = table->cellForRowAtIndexPath({r, s});
                ASSERT_NE(cell, nullptr);
                const ui::Rect inWindow = cell->frameInWindow();
                int grey = 0;
                for (int x = menuRight - 30; x < menuRight; ++x)
                    for (int y = int(inWindow.midY()) - 8; y < int(inWindow.midY()) + 8; ++y)
                        grey += isIndicatorGrey(shown.pixel(x, y));
                EXPECT_GT(grey, 6) << "row " << s << "-" << r;
            }
        }
    });
}

class DrawerDrawing : public zvtest::ServerTest {};

TEST_F(DrawerDrawing, TheTopBarEndsInAHairlineAcrossTheDrawer)
{
    shelltest::signInLocally(QStringLiteral("TEACHER"));
    server().queueAnswer("notify/GetReceiveNotification", {{"state", "1"}, {"notifications", QJsonArray{}}});
    zvtest::ScreenHarness h{{320, 568}};
    auto* screen = new ZVContentViewController();
    screen->setTitle(QStringLiteral("云教学"));
    h.open(new ZVNavigationController(screen));
    ASSERT_TRUE(h.tapBarItem(screen->navigationItem()->rightBarButtonItem()));
    h.advance(ZVContentViewController::kSlideDuration);

    ui::View* line = screen->noVC()->view()->subviews().first()->viewWithTag(1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->frame(), ui::Rect(0, 43.5, 260, 0.5));
    // Half a point of #cccccc: at one pixel per point, the bar's last pixel row is half grey,
    // between the white bar and the light grey list.
    const QImage shown = h.shownImage();
    const int barBottom = int(ZVContentViewController::drawerOpenFrame().y()) + 43;
    for (const int x : {62, 190, 318}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(qRed(shown.pixel(x, barBottom - 1)), 255);
        EXPECT_NEAR(qRed(shown.pixel(x, barBottom)), (255 + 0xcc) / 2, 2);
    }
    EXPECT_EQ(qRed(shown.pixel(62, barBottom + 1)), 240);
}

} // namespace
