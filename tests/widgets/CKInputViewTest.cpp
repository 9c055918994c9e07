// The comment bar: following the keyboard, growing with its text and sending.
#include "Button.h"
#include "CKInputView.h"
#include "GrowingTextView.h"
#include "Keyboard.h"
#include "WidgetScreen.h"
#include "ZVCommonFunctions.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

using namespace ui;

namespace {

// Keeps every text the bar hands to its delegate, in order.
class Sender : public CKInputViewDelegate {
public:
    QStringList sent;
    void willSendContent(CKInputView*, const QString& content) override { sent.append(content); }
};

class CKInputViewTest : public zvtest::WidgetScreen {
protected:
    // A 320 by 600 screen, with the bar resting on its bottom 50 points at y 550.
    CKInputViewTest() : WidgetScreen({320, 600}) {}
    void SetUp() override
    {
        WidgetScreen::SetUp();
        bar = new CKInputView();
        bar->setFrame({0, 550, 320, 50});
        bar->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f2f2f2")));
        bar->setDelegate(&sender);
        screenView()->addSubview(bar);
        // Subscribes the bar to keyboard changes; after removeObserver() the keyboard leaves the
        // frame alone, as a later test shows.
        bar->addObserver();
        h.settle();
    }
    // Types into the text view inside the growing input, the one that holds focus.
    void typeInBar(const QString& text) { type(bar->replyInputView()->internalTextView(), text); }
    CKInputView* bar = nullptr;
    Sender sender;
};

TEST_F(CKInputViewTest, BarLaysOutItsInputAndButton)
{
    EXPECT_EQ(bar->replyInputView()->frame(), Rect(10, 10, 230, 30));
    EXPECT_EQ(bar->replyButton()->frame(), Rect(240, 10, 60, 30));
    EXPECT_EQ(bar->replyButton()->titleForState(ControlState::Normal), QStringLiteral("发表"));
    EXPECT_EQ(bar->replyButton()->backgroundColor(), ZVColorFromHexString(QStringLiteral("#d1d5db")));
    EXPECT_EQ(bar->replyInputView()->placeholder(), QStringLiteral("我也来说说···"));
    EXPECT_TRUE(h.hasText(QStringLiteral("我也来说说···")));
    EXPECT_EQ(bar->replyInputView()->maxNumberOfLines(), 6);
    h.screenshot(QStringLiteral("widgets_comment_bar"));
}

TEST_F(CKInputViewTest, BarRidesAboveTheKeyboardAndReturnsToItsRestingFrame)
{
    // On the desktop there is no on-screen keyboard: the bar stays at the bottom while the user
    // types. A phone's keyboard (simulated) lifts it.
    const struct {
        bool simulated;
        double barY;
    } cases[] = {{false, 550}, {true, 334}};
    // The desktop case must come first: the simulated height set below stays for the rest of the
    // test. A bar at 334 has its bottom at 384, 216 above the screen's bottom.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.simulated);
        if (c.simulated)
            platform::Keyboard::shared().setHeight(platform::Keyboard::onScreenHeight);
        h.tap(bar->replyInputView());
        h.advance(platform::Keyboard::animationDuration);
        EXPECT_TRUE(platform::Keyboard::shared().isVisible());
        EXPECT_EQ(bar->frame(), Rect(0, c.barY, 320, 50));
        // The clear catcher lies under the bar over the whole screen.
        ASSERT_EQ(bar->tapView()->superview(), screenView());
        // The catcher covers the whole screen and sits one index below the bar among the subviews.
        EXPECT_EQ(bar->tapView()->frame(), Rect(0, 0, 320, 600));
        const auto subs = screenView()->subviews();
        EXPECT_EQ(subs.indexOf(bar->tapView()) + 1, subs.indexOf(bar));
        typeInBar(QStringLiteral("写得很好"));
        if (c.simulated)
            h.screenshot(QStringLiteral("widgets_comment_bar_typing"));

        // A tap far above the bar lands on the catcher, which ends editing; afterwards the catcher
        // has left the view tree and has no recognizers left.
        h.tapAt({160, 100});
        h.advance(platform::Keyboard::animationDuration);
        EXPECT_FALSE(bar->replyInputView()->isFirstResponder());
        EXPECT_FALSE(platform::Keyboard::shared().isVisible());
        EXPECT_EQ(bar->frame(), Rect(0, 550, 320, 50));
        EXPECT_EQ(bar->tapView()->superview(), nullptr);
        EXPECT_TRUE(bar->tapView()->gestureRecognizers().isEmpty());
        // Clears the typed text so the next case starts from an empty bar.
        bar->reset();
    }
}

TEST_F(CKInputViewTest, AfterRemoveObserverTheKeyboardNoLongerMovesTheBar)
{
    // Without the observer, showing a lifted keyboard keeps the bar at its resting y of 550.
    bar->removeObserver();
    platform::Keyboard::shared().setHeight(platform::Keyboard::onScreenHeight);
    platform::Keyboard::shared().show();
    h.advance(platform::Keyboard::animationDuration);
    EXPECT_EQ(bar->frame(), Rect(0, 550, 320, 50));
    // Hides the keyboard again so it is not left shown.
    platform::Keyboard::shared().hide();
    h.advance(platform::Keyboard::animationDuration);
}

TEST_F(CKInputViewTest, SendHandsOverTheTextAndLeavesItUntilReset)
{
    // An empty bar sends nothing.
    h.tap(bar->replyButton());
    EXPECT_TRUE(sender.sent.isEmpty());

    // Whitespace alone counts as content: the button leaves its idle colour, and the three spaces
    // go out untrimmed and stay in the input.
    typeInBar(QStringLiteral("   "));
    EXPECT_NE(bar->replyButton()->backgroundColor(), ZVColorFromHexString(QStringLiteral("#d1d5db")));
    h.tap(bar->replyButton());
    EXPECT_EQ(sender.sent, QStringList({QStringLiteral("   ")}));
    EXPECT_EQ(bar->replyInputView()->text(), QStringLiteral("   "));

    // Only reset() empties the input and brings back the idle colour.
    bar->setFirstResponder(false);
    bar->reset();
    h.settle();
    EXPECT_EQ(bar->replyInputView()->text(), QString());
    EXPECT_EQ(bar->replyButton()->backgroundColor(), ZVColorFromHexString(QStringLiteral("#d1d5db")));
    EXPECT_FALSE(bar->replyInputView()->isFirstResponder());
}

TEST_F(CKInputViewTest, NoDelegateNoSend)
{
    // With no delegate, tapping the button hands the text to no one.
    bar->setDelegate(nullptr);
    typeInBar(QStringLiteral("赞"));
    h.tap(bar->replyButton());
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(CKInputViewTest, BarGrowsUpwardWithItsTextAndShrinksBack)
{
    h.tap(bar->replyInputView());
    h.advance(platform::Keyboard::animationDuration);
    // The bottom is taken after the keyboard has moved the bar, so growth is measured from there.
    const double bottom = bar->frame().maxY();
    typeInBar(QStringLiteral("第一行"));
    EXPECT_EQ(bar->frame().height(), 50);
    // Three lines exceed the 50-point bar, which grows upward with its bottom fixed; the input
    // keeps 10 points above and below, 20 in all, and the button matches its height.
    typeInBar(QStringLiteral("\n第二行\n第三行"));
    h.settle();
    EXPECT_GT(bar->frame().height(), 70);
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), bottom);
    EXPECT_DOUBLE_EQ(bar->replyInputView()->frame().height(), bar->frame().height() - 20);
    EXPECT_DOUBLE_EQ(bar->replyButton()->frame().height(), bar->replyInputView()->frame().height());
    // Every line is in view, the first included.
    EXPECT_EQ(bar->replyInputView()->internalTextView()->editor()->verticalScrollBar()->value(), 0);
    h.screenshot(QStringLiteral("widgets_comment_bar_grown"));

    // reset() shrinks the bar back to 50 points on the same bottom.
    bar->reset();
    h.settle();
    EXPECT_EQ(bar->frame().height(), 50);
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), bottom);
}

// What is typed starts where the placeholder's words did.
TEST_F(CKInputViewTest, TypedTextStartsWhereThePlaceholderDoes)
{
    // The left edge, in window coordinates, of the placeholder's words; the typed text must start
    // within one point of it, both before and after typing.
    ui::View* words = h.findViewWithText(QStringLiteral("我也来说说···"));
    ASSERT_NE(words, nullptr);
    const double start = words->frameInWindow().x();
    EXPECT_NEAR(zvtest::textStartInWindow(bar->replyInputView()->internalTextView()), start, 1.0);
    typeInBar(QStringLiteral("好"));
    EXPECT_NEAR(zvtest::textStartInWindow(bar->replyInputView()->internalTextView()), start, 1.0);
}

TEST_F(CKInputViewTest, SetFirstResponderFocusesTheInput)
{
    // Focusing by call lifts and lowers the bar as a tap does, between 334 and 550.
    platform::Keyboard::shared().setHeight(platform::Keyboard::onScreenHeight);
    bar->setFirstResponder(true);
    h.advance(platform::Keyboard::animationDuration);
    EXPECT_TRUE(bar->replyInputView()->isFirstResponder());
    EXPECT_EQ(bar->frame().y(), 334);
    bar->setFirstResponder(false);
    h.advance(platform::Keyboard::animationDuration);
    EXPECT_EQ(bar->frame().y(), 550);
}

} // namespace
