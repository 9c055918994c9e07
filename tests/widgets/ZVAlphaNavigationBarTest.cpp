// The bar that full-screen pages draw themselves, solid and transparent.
#include "Button.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "WidgetScreen.h"
#include "ZVAlphaNavigationBar.h"

using namespace ui;

namespace {

// Records the bar passed on each call, so the test can check both how many calls arrived and which
// bar sent them.
class BackCounter : public ZVAlphaNavigationBarDelegate {
public:
    QList<ZVAlphaNavigationBar*> calls;
    void navigationBarBack(ZVAlphaNavigationBar* bar) override { calls.append(bar); }
};

class ZVAlphaNavigationBarTest : public zvtest::WidgetScreen {
protected:
    ZVAlphaNavigationBar* addBar()
    {
        // The bar is 320 by 64, the size the frame checks below are based on.
        auto* bar = new ZVAlphaNavigationBar(Rect{0, 0, 320, 64});
        screenView()->addSubview(bar);
        h.settle();
        return bar;
    }
};

TEST_F(ZVAlphaNavigationBarTest, ANewBarIsSolidOrangeWithTheWhiteBackImage)
{
    ZVAlphaNavigationBar* bar = addBar();
    bar->setText(QStringLiteral("视频播放"));
    h.settle();
    EXPECT_EQ(bar->barType(), 0u);
    // Type 0 is the solid style: the same orange as #fc6c26 (252, 108, 38).
    EXPECT_EQ(bar->backgroundColor(), QColor(252, 108, 38));
    EXPECT_EQ(bar->backButton()->imageForState(ControlState::Normal).name(), QStringLiteral("navigationbar_back"));
    // The 30-point button at y 27 ends at 57, inside the 64-point bar.
    EXPECT_EQ(bar->backButton()->frame(), Rect(12, 27, 30, 30));
    // An invalid shadow colour means the solid style draws its title without a shadow.
    EXPECT_FALSE(bar->titleLabel()->shadowColor().isValid());
    EXPECT_EQ(bar->titleLabel()->textColor(), colors::white());
    EXPECT_TRUE(h.hasText(QStringLiteral("视频播放")));
    EXPECT_EQ(bar->text(), QStringLiteral("视频播放"));
    h.screenshot(QStringLiteral("widgets_alpha_bar_solid"));
}

TEST_F(ZVAlphaNavigationBarTest, SwitchingTypesRestylesAtOnce)
{
    // The coloured header lies under the bar, so the transparent style has something to show
    // through.
    auto* header = new ImageView(Rect{0, 0, 320, 200});
    header->setBackgroundColor(colorFromHex(QStringLiteral("#8fb8de")));
    screenView()->addSubview(header);
    ZVAlphaNavigationBar* bar = addBar();
    bar->setText(QStringLiteral("名校课堂"));
    // Switching 1, 0, 1 checks that the last type wins and that nothing from the solid style
    // lingers.
    bar->setBarType(1);
    bar->setBarType(0);
    bar->setBarType(1);
    h.settle();
    EXPECT_EQ(bar->backgroundColor().alpha(), 0);
    EXPECT_EQ(bar->backButton()->imageForState(ControlState::Normal).name(),
              QStringLiteral("navigationbar_back_deepgray"));
    // In the transparent style, a black shadow sits under the white title.
    EXPECT_EQ(bar->titleLabel()->shadowColor(), colors::black());
    EXPECT_TRUE(Image::hasNamed(QStringLiteral("navigationbar_back_deepgray")));
    EXPECT_EQ(bar->titleLabel()->textColor(), colors::white());
    h.screenshot(QStringLiteral("widgets_alpha_bar_transparent"));

    bar->setBarType(0);
    EXPECT_FALSE(bar->titleLabel()->shadowColor().isValid());
    EXPECT_EQ(bar->backgroundColor(), QColor(252, 108, 38));
    // An unknown type such as 7 keeps the solid orange.
    bar->setBarType(7);
    EXPECT_EQ(bar->backgroundColor(), QColor(252, 108, 38));
}

TEST_F(ZVAlphaNavigationBarTest, ALongTitleIsCutBetweenEightyAndWidthLessEighty)
{
    ZVAlphaNavigationBar* bar = addBar();
    bar->setText(QStringLiteral("一个很长很长很长很长很长很长很长的作业标题"));
    h.settle();
    // Eighty points are kept clear on each side: 320 − 2 × 80 = 160 wide. The title starts at y 20
    // and is 64 − 20 = 44 high.
    EXPECT_EQ(bar->titleLabel()->frame(), Rect(80, 20, 160, 44));
    EXPECT_EQ(bar->titleLabel()->textAlignment(), TextAlignment::Center);
    h.screenshot(QStringLiteral("widgets_alpha_bar_long_title"));
}

TEST_F(ZVAlphaNavigationBarTest, BackTellsTheDelegateAndWithoutOneDoesNothing)
{
    ZVAlphaNavigationBar* bar = addBar();
    // A tap with no delegate must do nothing. The counter attached afterwards therefore sees only
    // the second tap.
    h.tap(bar->backButton());   // no delegate yet
    BackCounter counter;
    bar->setDelegate(&counter);
    h.tap(bar->backButton());
    EXPECT_EQ(counter.calls, QList<ZVAlphaNavigationBar*>({bar}));
    // Going back only informs the delegate; the bar stays in its superview.
    EXPECT_EQ(bar->superview(), screenView());
}

// The back button answers a finger as far around it as a title bar's does: 22 points each way
// from its middle, within the bar.
TEST_F(ZVAlphaNavigationBarTest, BackAnswersATapBesideItAsATitleBarsDoes)
{
    ZVAlphaNavigationBar* bar = addBar();
    BackCounter counter;
    bar->setDelegate(&counter);
    // The button's frame in window coordinates is 12, 27, 30, 30 inside the bar, so its middle is
    // at (27, 42).
    const Rect drawn = bar->backButton()->frameInWindow();
    const struct {
        double dx, dy;
        bool answers;
    } cases[] = {{0, 0, true}, {0, 18, true}, {0, -20, true}, {20, 0, true}, {-14, 5, true}, {0, 60, false}};
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        h.tapAt({drawn.midX() + c.dx, drawn.midY() + c.dy});
        // expected counts only the answering taps. The total must match after every tap, not just
        // at the end.
        expected += c.answers;
        EXPECT_EQ(counter.calls.size(), expected);
    }
}

} // namespace
