// The "试听" page: a count-down of the time left, local files through the audio player and
// remote ones through the movie player.
#include "AudioSession.h"
#include "Button.h"
#include "FakeMoviePlayer.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "WaveFileWriter.h"
#include "WidgetScreen.h"
#include "ZVSoundPlayerViewController.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using zvtest::FakeMoviePlayer;

namespace ZVSoundPlayerViewControllerTest {

// Every test starts with the fake movie player installed. TearDown clears the factory so later
// tests get the real player again.
class SoundPreview : public zvtest::WidgetScreen {
protected:
    SoundPreview() : zvtest::WidgetScreen({375, 667}) {}
    void SetUp() override
    {
        WidgetScreen::SetUp();
        FakeMoviePlayer::install();
    }
    void TearDown() override { platform::MoviePlayer::setFactory({}); }
    // Presents the page as its callers do: the root of a plain stack, modally.
    ZVSoundPlayerViewController* present(const QString& url)
    {
        auto* page = new ZVSoundPlayerViewController();
        page->setUrl(url);
        // The page is wrapped in a NavigationController. This gives it the bar that holds its
        // title and the cancel item.
        vc->presentViewController(new ui::NavigationController(page), true);
        h.advance(0.5);
        return page;
    }
    // 65.2 s of silence, kept small: 1 kHz, mono, 8 bits.
    QString silence()
    {
        // The file sits in the fixture's temporary directory, so it goes away with the fixture.
        const QString path = dir.filePath(QStringLiteral("answer.wav"));
        platform::WaveFileWriter writer;
        EXPECT_TRUE(writer.open(path, {1000, 1, 8}));
        // 65200 samples at 1000 per second is 65.2 s. 0x80 is the midpoint, and so silence, of
        // unsigned 8-bit WAV samples.
        writer.append(QByteArray(65200, char(0x80)));
        writer.close();
        return path;
    }
    QString label(ZVSoundPlayerViewController* page) const { return page->timeLabel()->text(); }

    QTemporaryDir dir;
};

// The check is a case-sensitive http prefix. https counts as remote, while Http, file URLs and
// bare paths count as local.
TEST(SoundPreviewUrl, OnlyHttpIsRemote)
{
    const struct {
        const char* url;
        bool local;
    } cases[] = {{"http://files.local/a.mp3", false}, {"https://files.local/a.mp3", false},
                 {"file:///home/a.mp3", true},        {"/home/a.mp3", true},
                 {"Http://files.local/a.mp3", true}};
    for (const auto& c : cases) {
        ZVSoundPlayerViewController page;
        page.setUrl(QString::fromLatin1(c.url));
        EXPECT_EQ(page.isLocal(), c.local) << c.url;
    }
}

// 65.2 s rounds up to 66 s, shown as 00:01:06. A tap drops the label to 65 at once and then one
// second per second. A second tap stops play and restores the full length, as does playing to the
// end.
TEST_F(SoundPreview, LocalFileCountsDownFromItsRoundedUpLength)
{
    ZVSoundPlayerViewController* page = present(silence());
    EXPECT_TRUE(h.hasText(QStringLiteral("试听")));
    EXPECT_EQ(label(page), QStringLiteral("00:01:06"));
    EXPECT_EQ(page->playButton()->frame().size, ui::Size(170, 170));
    h.screenshot(QStringLiteral("widgets_sound_preview_local"));

    h.tap(page->playButton());
    h.settle();
    EXPECT_EQ(label(page), QStringLiteral("00:01:05"));
    EXPECT_EQ(page->playButton()->currentImage().name(), QStringLiteral("audio_vc_pause"));
    h.advance(2);
    EXPECT_EQ(label(page), QStringLiteral("00:01:03"));
    h.tap(page->playButton());
    EXPECT_EQ(label(page), QStringLiteral("00:01:06"));

    // Played to the end: the full length again and the button ready.
    h.tap(page->playButton());
    h.advance(66);
    EXPECT_EQ(label(page), QStringLiteral("00:01:06"));
    EXPECT_FALSE(page->playButton()->isSelected());
}

// An unopenable file gives no audio player and a zero length. Tapping play then starts no
// count-down.
TEST_F(SoundPreview, AFileThatDoesNotOpenShowsNothingToPlay)
{
    ZVSoundPlayerViewController* page = present(dir.filePath(QStringLiteral("missing.mp3")));
    EXPECT_FALSE(page->audioPlayer());
    EXPECT_EQ(label(page), QStringLiteral("00:00:00"));
    h.tap(page->playButton());
    h.advance(2);
    EXPECT_EQ(label(page), QStringLiteral("00:00:00"));
}

// Both a local file and a remote one show the same toast. The button stays unselected, the label
// keeps its value, and a remote player ends up stopped.
TEST_F(SoundPreview, WithoutASoundDeviceItSaysSoAndStaysReady)
{
    platform::AudioSession::sharedInstance().setDevicesForTesting(false, true);
    for (const QString& url : {silence(), QStringLiteral("http://files.local/answer.mp3")}) {
        SCOPED_TRACE(url.toStdString());
        ZVSoundPlayerViewController* page = present(url);
        // A remote page keeps play disabled until the player reports it has loaded, so the load is
        // simulated before the tap.
        if (FakeMoviePlayer* remote = url.startsWith(u"http") ? FakeMoviePlayer::last() : nullptr)
            remote->simulateLoaded();
        h.settle();
        const QString before = label(page);
        h.tap(page->playButton());
        EXPECT_EQ(h.hudText(), QStringLiteral("没有可用的声音设备，无法播放"));
        h.advance(2);
        EXPECT_FALSE(page->playButton()->isSelected());
        EXPECT_EQ(label(page), before) << "no count-down";
        if (FakeMoviePlayer* remote = FakeMoviePlayer::last()) {
            EXPECT_EQ(remote->playbackState(), platform::MoviePlayer::Stopped);
        }
        page->navigationController()->dismissViewControllerAnimated(false);
        h.settle();
    }
    // resetForTesting restores the device state for later tests.
    platform::AudioSession::sharedInstance().resetForTesting();
}

// A remote length of 9.5 s rounds up to 10. Playing shows 9 at once, and 3 s later shows 6. A
// pause from the player resets to 10 and deselects the button.
TEST_F(SoundPreview, RemoteWaitsForTheLoadAndRestartsTheCountAfterAPause)
{
    ZVSoundPlayerViewController* page = present(QStringLiteral("http://files.local/voice.mp3"));
    FakeMoviePlayer* player = FakeMoviePlayer::last();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->prepares, 1);
    EXPECT_FALSE(page->playButton()->isEnabled());
    player->durationSeconds = 9.5;
    player->simulateLoaded(false);
    EXPECT_TRUE(page->playButton()->isEnabled());
    EXPECT_EQ(label(page), QStringLiteral("00:00:10"));

    h.tap(page->playButton());
    EXPECT_EQ(label(page), QStringLiteral("00:00:09"));
    h.advance(3);
    EXPECT_EQ(label(page), QStringLiteral("00:00:06"));
    player->simulateState(platform::MoviePlayer::Paused);
    EXPECT_EQ(label(page), QStringLiteral("00:00:10"));
    EXPECT_FALSE(page->playButton()->isSelected());
    h.tap(page->playButton());
    EXPECT_EQ(label(page), QStringLiteral("00:00:09"));
    // The count stops at zero even when the sound lasts longer.
    h.advance(20);
    // The count clamps at zero. A tap after that stops the player, which is the only stop
    // recorded.
    EXPECT_EQ(label(page), QStringLiteral("00:00:00"));
    h.tap(page->playButton());
    EXPECT_EQ(label(page), QStringLiteral("00:00:00"));
    EXPECT_EQ(player->stops, 1);
}

// The cancel bar item stops the remote player exactly once and dismisses the stack. The player is
// destroyed with the page, which is why the QPointer ends up null.
TEST_F(SoundPreview, CancelStopsThePlayAndCloses)
{
    ZVSoundPlayerViewController* page = present(QStringLiteral("http://files.local/voice.mp3"));
    FakeMoviePlayer* player = FakeMoviePlayer::last();
    QPointer<FakeMoviePlayer> alive(player);
    int stops = 0;
    QObject::connect(player, &platform::MoviePlayer::playbackStateDidChange,
                     [&](platform::MoviePlayer::PlaybackState s) { stops += s == platform::MoviePlayer::Stopped; });
    player->simulateLoaded(false);
    h.tap(page->playButton());
    ASSERT_EQ(player->playbackState(), platform::MoviePlayer::Playing);
    h.tapBarItem(page->navigationItem()->leftBarButtonItem());
    EXPECT_EQ(stops, 1);
    h.advance(0.5);
    EXPECT_FALSE(vc->presentedViewController());
    EXPECT_FALSE(alive);  // went with the page
}

} // namespace ZVSoundPlayerViewControllerTest
