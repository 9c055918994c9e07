// One voice note at a time for a list of cards, driving the strip of the row that plays.
#include "AudioSession.h"
#include "Button.h"
#include "FakeMoviePlayer.h"
#include "Label.h"
#include "ProgressView.h"
#include "WidgetScreen.h"
#include "ZVAudioPlayController.h"
#include "ZVAuidoPlayView.h"

#include <gtest/gtest.h>

using zvtest::FakeMoviePlayer;

namespace ZVAudioPlayControllerTest {

// What a list screen does with its rows' strips.
class ListAudio : public zvtest::WidgetScreen, public ZVAuidoPlayViewDelegate {
protected:
    // The fake player factory is installed before any tap, so each play creates a FakeMoviePlayer
    // the test can drive. Each strip's tag holds its row for handleEvent.
    void SetUp() override
    {
        WidgetScreen::SetUp();
        FakeMoviePlayer::install();
        for (int row = 0; row < 2; ++row) {
            strips[row] = new ZVAuidoPlayView(ui::Rect(10, 100 + row * 80, 300, 60));
            strips[row]->setTag(row);
            strips[row]->setDelegate(this);
            screenView()->addSubview(strips[row]);
        }
        h.settle();
    }
    // The factory is cleared so later tests get no fake players.
    void TearDown() override { platform::MoviePlayer::setFactory({}); }
    // On the row that is playing, play() is called, which these tests show stops it. Any other row
    // starts its own URL on its strip and records its index in userInfo.
    void handleEvent(ZVAuidoPlayView* strip, qint64) override
    {
        const int row = strip->tag();
        if (controller.isPlayingWithIndex(row)) {
            controller.play();
        } else {
            controller.playWithURL(QStringLiteral("http://files.local/voice%1.mp3").arg(row), strip);
            controller.setUserInfo({{QStringLiteral("index"), row}});
        }
    }
    // Describes the idle look: caption shown, bar hidden, button not selected, and time "00:00".
    // That two-digit minute format differs from the "0:03" shown while playing.
    static bool showsCaption(ZVAuidoPlayView* strip)
    {
        return strip->title()->isVisibleOnScreen() && !strip->progress()->isVisibleOnScreen() &&
               !strip->playButton()->isSelected() && strip->currentTime()->text() == u"00:00";
    }

    // A single controller is shared by both rows, so only one note plays at a time.
    ZVAudioPlayController controller;
    ZVAuidoPlayView* strips[2] = {};
};

TEST_F(ListAudio, BarMovesASecondAfterPlayingAndASecondRowStopsTheFirst)
{
    h.tap(strips[0]->playButton());
    FakeMoviePlayer* first = FakeMoviePlayer::last();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->contentURL(), QStringLiteral("http://files.local/voice0.mp3"));
    EXPECT_TRUE(strips[0]->playButton()->isSelected());
    int firstStops = 0;
    QObject::connect(first, &platform::MoviePlayer::playbackStateDidChange,
                     [&](platform::MoviePlayer::PlaybackState s) { firstStops += s == platform::MoviePlayer::Stopped; });
    first->durationSeconds = 72;
    first->position = 3;
    first->simulateLoaded();
    h.settle();
    EXPECT_TRUE(strips[0]->progress()->isVisibleOnScreen());
    // The times show in the ticks' format from the start ("0:03", never "00:00"); the bar first
    // moves with the first tick.
    h.advance(0.9);
    EXPECT_EQ(strips[0]->currentTime()->text(), QStringLiteral("0:03"));
    EXPECT_EQ(strips[0]->duration()->text(), QStringLiteral("1:09"));
    EXPECT_DOUBLE_EQ(strips[0]->progress()->progress(), 0);
    // By 1.1 s the first tick has passed, and the bar reads 3/72.
    h.advance(0.2);
    EXPECT_EQ(strips[0]->currentTime()->text(), QStringLiteral("0:03"));
    EXPECT_EQ(strips[0]->duration()->text(), QStringLiteral("1:09"));
    EXPECT_DOUBLE_EQ(strips[0]->progress()->progress(), 3.0 / 72);
    h.screenshot(QStringLiteral("widgets_list_audio_playing"));

    h.tap(strips[1]->playButton());
    h.settle();
    // Starting the second row stops the first player exactly once and returns its strip to the
    // caption.
    EXPECT_EQ(firstStops, 1);
    EXPECT_TRUE(showsCaption(strips[0]));
    EXPECT_FALSE(controller.isPlayingWithIndex(0));
    EXPECT_TRUE(controller.isPlayingWithIndex(1));
    FakeMoviePlayer* second = FakeMoviePlayer::last();
    // Each new URL gets its own player, so there are two in all.
    ASSERT_EQ(FakeMoviePlayer::all().size(), 2);
    EXPECT_EQ(second->contentURL(), QStringLiteral("http://files.local/voice1.mp3"));
    EXPECT_TRUE(strips[1]->playButton()->isSelected());

    // Tapping the row that plays stops it.
    second->simulateLoaded();
    // A second tap on the playing row goes through play() and stops the second player.
    h.tap(strips[1]->playButton());
    h.settle();
    EXPECT_EQ(second->stops, 1);
    EXPECT_TRUE(showsCaption(strips[1]));
}

TEST_F(ListAudio, TheEndClearsTheRowAndAReattachedStripShowsThePlay)
{
    h.tap(strips[0]->playButton());
    FakeMoviePlayer* player = FakeMoviePlayer::last();
    player->simulateLoaded();
    // After 1.1 s the first tick has passed and the updates are running.
    h.advance(1.1);
    EXPECT_TRUE(controller.isUpdating());

    // The row scrolled away and came back with a new strip; the list off screen stops updates only.
    strips[0]->reset();
    controller.stopUpdate();
    EXPECT_FALSE(controller.isUpdating());
    EXPECT_EQ(player->stops, 0);
    auto* rebuilt = new ZVAuidoPlayView(ui::Rect(10, 300, 300, 60));
    screenView()->addSubview(rebuilt);
    // Attaching a new strip and restarting the updates must bring back the playing look: a
    // selected button, a visible bar and the playing time format.
    controller.setView(rebuilt);
    controller.startUpdate();
    EXPECT_TRUE(controller.isUpdating());
    h.settle();
    EXPECT_TRUE(rebuilt->playButton()->isSelected());
    EXPECT_TRUE(rebuilt->progress()->isVisibleOnScreen());
    EXPECT_EQ(rebuilt->currentTime()->text(), QStringLiteral("0:00")) << "the play's format, not a stopped strip's";

    // The end of the note clears the strip, the userInfo, the playing index and the updates.
    player->simulateEnd();
    h.settle();
    EXPECT_TRUE(showsCaption(rebuilt));
    EXPECT_TRUE(controller.userInfo().isEmpty());
    EXPECT_FALSE(controller.isPlayingWithIndex(0));
    EXPECT_FALSE(controller.isUpdating());
}

// Whole seconds are used in the division: 3.7 of 72.9 becomes 3/72, with 72 − 3 = 69 s = 1:09
// left. Ten minutes gives 605/700 with 95 s = 1:35 left. Under a second, the expected bar is
// 0.3/0.6 = 0.5. At 80 of 72 the bar and labels read 0.
TEST_F(ListAudio, TickDividesByWholeSecondsAndSurvivesAClipUnderASecond)
{
    const struct {
        const char* name;
        double position, duration;
        double progress;
        const char* elapsed;
        const char* remaining;
    } cases[] = {
        {"whole seconds", 3.7, 72.9, 3.0 / 72, "0:03", "1:09"},
        {"ten minutes", 605, 700, 605.0 / 700, "10:05", "1:35"},
        {"under a second, half way", 0.3, 0.6, 0.5, "0:00", "0:00"},
        {"under a second, at the end", 0.6, 0.6, 1.0, "0:00", "0:00"},
        {"nothing known yet", 0, 0, 0, "0:00", "0:00"},
        {"past the end keeps the labels", 80, 72, 0, "0:00", "0:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.playWithURL(QStringLiteral("http://files.local/short.mp3"), strips[0]);
        FakeMoviePlayer* player = FakeMoviePlayer::last();
        player->durationSeconds = c.duration;
        player->position = c.position;
        player->simulateLoaded();
        // One second of simulated time allows a single tick.
        h.advance(1.0);
        EXPECT_DOUBLE_EQ(strips[0]->progress()->progress(), c.progress);
        EXPECT_EQ(strips[0]->currentTime()->text(), QString::fromLatin1(c.elapsed));
        EXPECT_EQ(strips[0]->duration()->text(), QString::fromLatin1(c.remaining));
        // Stopping between cases makes each playWithURL start fresh on the same strip.
        controller.stop();
    }
}

TEST_F(ListAudio, WithoutASoundDeviceTheNoteSaysSoAndTheStripStaysIdle)
{
    // The sound device is switched off for this test only and restored at the end.
    platform::AudioSession::sharedInstance().setDevicesForTesting(false, true);
    h.tap(strips[0]->playButton());
    EXPECT_EQ(h.hudText(), QStringLiteral("没有可用的声音设备，无法播放"));
    // The message is shown, and no player is ever created.
    EXPECT_TRUE(FakeMoviePlayer::all().isEmpty()) << "nothing to play on";
    h.advance(2);
    EXPECT_TRUE(showsCaption(strips[0]));
    // The list rebuilds the row it asked to play: no stop icon comes back.
    auto* rebuilt = new ZVAuidoPlayView(ui::Rect(10, 300, 300, 60));
    screenView()->addSubview(rebuilt);
    controller.setView(rebuilt);
    h.settle();
    EXPECT_TRUE(showsCaption(rebuilt));
    platform::AudioSession::sharedInstance().resetForTesting();
}

TEST_F(ListAudio, ASingleNoteUsesTheControllersOwnStrip)
{
    // Built with a path, the controller owns its own strip, which view() returns for the screen to
    // place.
    ZVAudioPlayController single(QStringLiteral("/data/answer.mp3"));
    ZVAuidoPlayView* strip = single.view();
    strip->setFrame({10, 300, 300, 60});
    screenView()->addSubview(strip);
    h.settle();
    h.tap(strip->playButton());
    FakeMoviePlayer* player = FakeMoviePlayer::last();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->contentURL(), QStringLiteral("/data/answer.mp3"));
    // The first tap plays once, and the second tap stops the same player and deselects the button.
    EXPECT_EQ(player->plays, 1);
    h.tap(strip->playButton());
    EXPECT_EQ(player->stops, 1);
    EXPECT_FALSE(strip->playButton()->isSelected());
}

} // namespace ZVAudioPlayControllerTest
