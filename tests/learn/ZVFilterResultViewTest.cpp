// The filter bar: its parts where the hub and the class timeline rely on them, and a tap on any
// of them reaching the owner's action.
#include "ImageView.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ViewController.h"
#include "ZVFilterResultView.h"

#include <gtest/gtest.h>

namespace ZVFilterResultViewTest {

TEST(FilterBar, ItsPartsSitInAWhiteBoxWithTheCaptionLeftAndTheValueRight)
{
    ZVFilterResultView bar(ui::Rect(0, 0, 320, 50));
    EXPECT_EQ(bar.boxView()->frame(), ui::Rect(10, 15, 300, 35));
    EXPECT_EQ(bar.boxView()->backgroundColor(), QColor(255, 255, 255));
    EXPECT_EQ(bar.boxView()->borderWidth(), 0.5);
    EXPECT_EQ(bar.boxView()->borderColor(), QColor(0xdb, 0xdd, 0xe0));
    EXPECT_EQ(bar.boxView()->cornerRadius(), 6);
    EXPECT_EQ(bar.titleLabel()->frame(), ui::Rect(16, 0, 100, 35));
    EXPECT_EQ(bar.titleLabel()->textColor(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(bar.textLabel()->frame(), ui::Rect(180, 0, 100, 35));
    EXPECT_EQ(bar.textLabel()->textColor(), QColor(0x33, 0x33, 0x33));
    EXPECT_EQ(bar.textLabel()->textAlignment(), ui::TextAlignment::Right);
    EXPECT_EQ(bar.arrowView()->frame(), ui::Rect(288, 11, 6.5, 13));
    EXPECT_TRUE(ui::Image::hasNamed(QStringLiteral("login_image_background_back")));
    EXPECT_TRUE(bar.titleLabel()->text().isEmpty());
    EXPECT_TRUE(bar.textLabel()->text().isEmpty());
    EXPECT_FALSE(bar.hasTargets(ui::ControlEvent::TouchUpInside)) << "the owner adds the only action";
}

TEST(FilterBar, ATapOnTheCaptionTheValueTheArrowOrTheEmptyPartFiresTheOwnersActionOnce)
{
    zvtest::ScreenHarness h({320, 568});
    auto* screen = new ui::ViewController();
    h.open(screen);
    auto* bar = new ZVFilterResultView(ui::Rect(0, 0, 320, 50));
    bar->titleLabel()->setText(QStringLiteral("孩子筛选"));
    // A value far longer than its 100 points is cut by its label; the bar keeps its size.
    bar->textLabel()->setText(QStringLiteral("一个很长很长很长很长很长很长的名字"));
    screen->view()->addSubview(bar);
    int taps = 0;
    bar->addTarget([&] { ++taps; });
    h.settle();
    EXPECT_EQ(bar->frame(), ui::Rect(0, 0, 320, 50));
    EXPECT_EQ(bar->textLabel()->frame().width(), 100);
    h.screenshot(QStringLiteral("learn-filter-bar"));

    const std::vector<std::pair<const char*, const ui::View*>> parts{
        {"caption", bar->titleLabel()}, {"value", bar->textLabel()}, {"arrow", bar->arrowView()}, {"box", bar->boxView()}};
    for (const auto& [name, part] : parts) {
        SCOPED_TRACE(name);
        const int before = taps;
        ASSERT_TRUE(h.tap(part));
        EXPECT_EQ(taps, before + 1);
    }
    // The strip above the box belongs to the bar too.
    ASSERT_TRUE(h.tapAt({160, 5}));
    EXPECT_EQ(taps, 5);
}

} // namespace ZVFilterResultViewTest
