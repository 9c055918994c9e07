// The full-size comment layer: focused at once, riding the keyboard, 200 characters at most.
#include "Button.h"
#include "Keyboard.h"
#include "ReplyView.h"
#include "WidgetScreen.h"

using namespace ui;

namespace {

// Counts how many times the commit button reached the delegate.
class Commits : public ReplyViewDelegate {
public:
    int count = 0;
    void commitButtonDidClick(ReplyView*) override { ++count; }
};

class ReplyViewTest : public zvtest::WidgetScreen {
protected:
    ReplyViewTest() : WidgetScreen({320, 600}) {}
    void SetUp() override
    {
        WidgetScreen::SetUp();
        // The keyboard height is set before the layer is added, so the layer's immediate focus
        // raises a full keyboard.
        platform::Keyboard::shared().setHeight(platform::Keyboard::onScreenHeight);
        reply = new ReplyView(screenView()->bounds());
        reply->setDelegate(&commits);
        screenView()->addSubview(reply);
        // Waiting one keyboard animation lets the footer finish moving before the frames are read.
        h.advance(platform::Keyboard::animationDuration);
    }
    ReplyView* reply = nullptr;
    Commits commits;
};

TEST_F(ReplyViewTest, OpensFocusedWithTheFooterAboveTheKeyboard)
{
    EXPECT_TRUE(reply->inputView()->isFirstResponder());
    // With the on-screen keyboard taken as 216 points, the 50-point footer sits directly above it
    // at 600 − 216 − 50 = 334.
    EXPECT_EQ(reply->footerView()->frame(), Rect(0, 600 - 216 - 50, 320, 50));
    EXPECT_EQ(reply->inputView()->frame(), Rect(5, 5, 260, 40));
    // The send button takes the right 55 points (320 − 55 = 265). The input is inset by 5: 265 − 5
    // = 260 wide and 50 − 10 = 40 high.
    EXPECT_EQ(reply->commitButton()->frame(), Rect(265, 0, 55, 50));
    EXPECT_TRUE(h.hasText(QStringLiteral("发送")));
    type(reply->inputView()->internalTextView(), QStringLiteral("老师辛苦了"));
    h.screenshot(QStringLiteral("widgets_reply_layer"));
    h.tap(reply->commitButton());
    EXPECT_EQ(commits.count, 1);
}

TEST_F(ReplyViewTest, WithoutAnOnScreenKeyboardTheFooterStaysAtTheBottom)
{
    // The layer is unfocused first, so the tap below focuses it again under a keyboard of height
    // zero.
    reply->endEditing(true);
    h.advance(platform::Keyboard::animationDuration);
    platform::Keyboard::shared().setHeight(0);
    h.tap(reply->inputView()->internalTextView());
    h.advance(platform::Keyboard::animationDuration);
    EXPECT_TRUE(reply->inputView()->isFirstResponder());
    // With no keyboard height, the footer rests on the bottom edge at 600 − 50 = 550.
    EXPECT_EQ(reply->footerView()->frame(), Rect(0, 600 - 50, 320, 50));
}

TEST_F(ReplyViewTest, TextIsCutToTwoHundredCharacters)
{
    type(reply->inputView()->internalTextView(), QString(205, QLatin1Char('b')));
    // Typing 205 characters leaves exactly 200; the extra five are dropped.
    EXPECT_EQ(reply->inputView()->text(), QString(200, QLatin1Char('b')));
}

TEST_F(ReplyViewTest, ATapBesideTheFooterPutsTheKeyboardAwayAndHidesTheLayer)
{
    // Point (160, 100) lies well above the footer, which starts at y 334.
    h.tapAt({160, 100});
    h.advance(platform::Keyboard::animationDuration);
    EXPECT_FALSE(reply->inputView()->isFirstResponder());
    EXPECT_TRUE(reply->isHidden());
    // The footer returns to the bottom edge, 600 − 50, even though the layer is hidden.
    EXPECT_EQ(reply->footerView()->frame().y(), 550);
}

} // namespace
