// The voice-note strip of cards and answers.
#include "Button.h"
#include "Label.h"
#include "ProgressView.h"
#include "WidgetScreen.h"
#include "ZVAuidoPlayView.h"

#include <gtest/gtest.h>

using ui::Rect;

namespace ZVAuidoPlayViewTest {

// Recorder keeps every event code the strip hands its delegate, in the order they arrive, so a
// test can compare the whole sequence at once.
class Recorder : public ZVAuidoPlayViewDelegate {
public:
    void handleEvent(ZVAuidoPlayView*, qint64 event) override { events.push_back(event); }
    std::vector<qint64> events;
};

class AudioStrip : public zvtest::WidgetScreen {};

TEST_F(AudioStrip, CaptionUntilPlayingThenBarAndTimes)
{
    auto* strip = new ZVAuidoPlayView();
    // A strip made without a frame starts at 100 by 60 at the origin; the 300-wide frame set next
    // is the width the layout checks below are worked out against.
    EXPECT_EQ(strip->frame(), Rect(0, 0, 100, 60));
    strip->setFrame({10, 100, 300, 60});
    screenView()->addSubview(strip);
    h.settle();
    EXPECT_EQ(strip->playButton()->frame(), Rect(0, 0, 60, 60));
    EXPECT_EQ(strip->title()->frame(), Rect(70, 20, 110, 20));
    // The bar runs from x 70 to 295, stopping 5 short of the strip's 300-wide right edge, the same
    // edge the duration label ends on.
    EXPECT_EQ(strip->progress()->frame(), Rect(70, 29, 225, 2));
    EXPECT_EQ(strip->currentTime()->frame().origin, ui::Point(70, 36));
    EXPECT_EQ(strip->duration()->frame().maxX(), 295);
    EXPECT_TRUE(h.hasText(QStringLiteral("点击播放音频")));
    EXPECT_FALSE(strip->progress()->isVisibleOnScreen());
    EXPECT_FALSE(h.hasText(QStringLiteral("00:00")));

    // Both changes are made before one settle; afterwards the caption is gone and two labels,
    // current time and duration, each read 00:00.
    strip->setProgressHidden(false);
    strip->playButton()->setSelected(true);
    h.settle();
    EXPECT_FALSE(h.hasText(QStringLiteral("点击播放音频")));
    EXPECT_EQ(h.findViewsWithText(QStringLiteral("00:00")).size(), 2);
    EXPECT_EQ(strip->playButton()->currentBackgroundImage().name(), QStringLiteral("btn_audioStop"));

    strip->reset();
    h.settle();
    EXPECT_TRUE(h.hasText(QStringLiteral("点击播放音频")));
    EXPECT_FALSE(strip->playButton()->isSelected());
    EXPECT_EQ(strip->playButton()->currentBackgroundImage().name(), QStringLiteral("btn_audioPlay"));
}

TEST_F(AudioStrip, TapSaysWhetherItWasPlaying)
{
    auto* strip = new ZVAuidoPlayView(Rect(10, 100, 300, 60));
    Recorder recorder;
    strip->setDelegate(&recorder);
    screenView()->addSubview(strip);
    h.settle();
    // The first tap, on an unselected button, reports 2; the test then selects the button by hand,
    // and the second tap reports 1.
    h.tap(strip->playButton());
    strip->playButton()->setSelected(true);
    h.tap(strip->playButton());
    EXPECT_EQ(recorder.events, (std::vector<qint64>{2, 1}));
    strip->setDelegate(nullptr);
    // With the delegate cleared, a tap adds no event, so the count stays at the two recorded
    // before.
    h.tap(strip->playButton());
    EXPECT_EQ(recorder.events.size(), 2u);
}

} // namespace ZVAuidoPlayViewTest
