// The shared word player: one playback at a time, the end action of the one that plays, and the
// sound moved between loudspeaker and earpiece by the proximity sensor while it plays.
#include "AudioPlayer.h"
#include "AudioSession.h"
#include "Device.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ViewController.h"
#include "WaveFileWriter.h"
#include "ZVAudioPlayer.h"
#include "ZVAudioPlayerDelegate.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace ZVAudioPlayerTest {

using platform::AudioSession;
using platform::Device;

// ZVAudioPlayer is a single shared instance, so its session and device state carries across tests.
class WordPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting the route, category and proximity state keeps one test's sensor or device
        // settings out of the next.
        AudioSession::sharedInstance().resetForTesting();
        Device::currentDevice().resetForTesting();
    }
    // The shared player outlives the test. Stopping it runs any pending end action while the
    // test's locals still exist, and turns the sensor off.
    void TearDown() override { player->stopPlay(); }

    // A silent take of that length (8 kHz mono keeps it to a few kilobytes), as a file URL.
    QString take(const QString& name, double seconds)
    {
        const QString path = dir.filePath(name + QStringLiteral(".wav"));
        platform::WaveFileWriter writer;
        EXPECT_TRUE(writer.open(path, {8000, 1, 16}));
        // 16-bit mono is 2 bytes a sample: a 1.0-second take is 8000 × 2 = 16000 zero bytes.
        EXPECT_TRUE(writer.append(QByteArray(int(8000 * seconds) * 2, '\0')));
        writer.close();
        // A file URL string, the form startPlay takes.
        return QUrl::fromLocalFile(path).toString();
    }

    QTemporaryDir dir;
    ZVAudioPlayer* player = ZVAudioPlayer::audioPlayer();
};

TEST_F(WordPlayer, ThereIsOneInstance)
{
    EXPECT_EQ(ZVAudioPlayer::audioPlayer(), player);
    EXPECT_FALSE(player->isPlay()) << "nothing before the first playback";
    player->stopPlay();  // nothing loaded: nothing happens
    EXPECT_EQ(player->player(), nullptr);
}

TEST_F(WordPlayer, ANewStartStopsTheOldPlaybackWithoutItsEndAction)
{
    int firstEnds = 0, secondEnds = 0, starts = 0;
    // The start action runs as part of startPlay, before the playback proceeds.
    ASSERT_TRUE(player->startPlay(take("first", 1.0), [&] { ++starts; }, [&] { ++firstEnds; }));
    platform::AudioPlayer* first = player->player();
    EXPECT_TRUE(player->isPlay());
    // The second start comes 0.3 seconds in, so the first file would have ended at 1.0 seconds.
    zvtest::advance(0.3);

    ASSERT_TRUE(player->startPlay(take("second", 1.0), [&] { ++starts; }, [&] { ++secondEnds; }));
    EXPECT_EQ(starts, 2);
    EXPECT_NE(player->player(), first);
    EXPECT_TRUE(player->isPlay());
    // Past the end of the first file: the first end action never runs.
    zvtest::advance(0.8);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(secondEnds, 0);
    // The sensor is still watched for the second playback.
    EXPECT_TRUE(Device::currentDevice().isProximityMonitoringEnabled());
    // 0.3 + 0.8 + 0.3 = 1.4 seconds in total passes the second file's end at 0.3 + 1.0 = 1.3.
    zvtest::advance(0.3);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(secondEnds, 1);
    EXPECT_FALSE(player->isPlay());
    EXPECT_FALSE(Device::currentDevice().isProximityMonitoringEnabled());
}

TEST_F(WordPlayer, StoppingRunsTheEndActionOnceAndTheEndOfTheFileNothingMore)
{
    int ends = 0;
    ASSERT_TRUE(player->startPlay(take("word", 0.5), nullptr, [&] { ++ends; }));
    zvtest::advance(0.2);
    player->stopPlay();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlay());
    // The second stopPlay, after the file's natural end, must not run the end action again.
    EXPECT_NE(player->player(), nullptr) << "the stopped player stays";
    EXPECT_FALSE(Device::currentDevice().isProximityMonitoringEnabled());
    zvtest::advance(1.0);
    player->stopPlay();
    EXPECT_EQ(ends, 1);
}

TEST_F(WordPlayer, TheSensorMovesTheSoundToTheEarpieceWhilePlayingOnly)
{
    auto& session = AudioSession::sharedInstance();
    ASSERT_TRUE(player->startPlay(take("word", 1.0), nullptr, nullptr));
    // Starting playback sets the category and routes the sound to the loudspeaker at full volume.
    EXPECT_EQ(session.category(), AudioSession::PlayAndRecord);
    EXPECT_EQ(session.currentRoute(), AudioSession::Speaker);
    EXPECT_EQ(player->player()->volume(), 1.0F);

    // Something near the sensor routes the sound to the earpiece, and clearing it routes the sound
    // back.
    Device::currentDevice().setProximityState(true);
    EXPECT_EQ(session.currentRoute(), AudioSession::Receiver);
    Device::currentDevice().setProximityState(false);
    EXPECT_EQ(session.currentRoute(), AudioSession::Speaker);

    zvtest::advance(1.2);
    EXPECT_FALSE(player->isPlay());
    Device::currentDevice().setProximityState(true);
    EXPECT_EQ(session.currentRoute(), AudioSession::Speaker) << "after the end the sensor is not watched";
}

TEST_F(WordPlayer, AFileThatDoesNotOpenPlaysNothingAndKeepsItsEndActionUnrun)
{
    int starts = 0, ends = 0;
    // A first playback with no actions, so the failing start below is the one replacing it.
    ASSERT_TRUE(player->startPlay(take("word", 1.0), nullptr, nullptr));
    const QString missing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.mp3"))).toString();
    EXPECT_FALSE(player->startPlay(missing, [&] { ++starts; }, [&] { ++ends; }));
    EXPECT_EQ(starts, 1) << "the start action runs first, whatever follows";
    EXPECT_FALSE(player->isPlay());
    // The failed start drops the previous player rather than keeping it.
    EXPECT_EQ(player->player(), nullptr);
    // The failed start left the sensor watched from the playback it replaced.
    EXPECT_TRUE(Device::currentDevice().isProximityMonitoringEnabled());
    zvtest::advance(2);
    EXPECT_EQ(ends, 0);
    // The next start replaces the kept end action without running it.
    ASSERT_TRUE(player->startPlay(take("next", 0.2), nullptr, nullptr));
    zvtest::advance(0.5);
    EXPECT_EQ(ends, 0);
}

TEST_F(WordPlayer, WithoutASoundDeviceItSaysSoAndTheEndActionBringsTheCallerBack)
{
    zvtest::ScreenHarness h({375, 667});
    h.open(new ui::ViewController());
    // With the session's devices set this way, a start fails and shows its toast over the opened
    // screen.
    AudioSession::sharedInstance().setDevicesForTesting(false, true);
    int ends = 0;
    EXPECT_FALSE(player->startPlay(take("word", 1.0), nullptr, [&] { ++ends; }));
    EXPECT_EQ(h.hudText(), QStringLiteral("没有可用的声音设备，无法播放"));
    EXPECT_EQ(ends, 1) << "a replay button is unselected again";
    EXPECT_FALSE(player->isPlay());
    zvtest::advance(2);
    EXPECT_EQ(ends, 1);
    // Restores the devices so that later tests can play.
    AudioSession::sharedInstance().resetForTesting();
}

// Records each duration the player reports.
class DurationDelegate : public ZVAudioPlayerDelegate {
public:
    void audioPlayer(ZVAudioPlayer*, double duration) override { durations << duration; }
    QList<double> durations;
};

TEST_F(WordPlayer, ADelegateIsToldTheLengthOfEachSoundThatStarts)
{
    DurationDelegate delegate;
    player->setDelegate(&delegate);
    // With only a URL, startPlay runs no start or end action.
    ASSERT_TRUE(player->startPlay(take("long", 0.75)));
    // A file that fails to open reports no duration, so only one is recorded.
    EXPECT_FALSE(player->startPlay(QStringLiteral("/nowhere/none.wav")));
    // The delegate is a local and the player is shared, so the delegate is cleared before it goes
    // out of scope.
    player->setDelegate(nullptr);
    ASSERT_EQ(delegate.durations.size(), 1);
    EXPECT_NEAR(delegate.durations[0], 0.75, 0.01);
}

} // namespace ZVAudioPlayerTest
