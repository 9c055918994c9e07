// The demo teacher's homework list against the local server's own demo data: a card's voice
// note is real speech that the strip plays to its end.
#include "AudioPlayer.h"
#include "Button.h"
#include "Label.h"
#include "MediaDecoder.h"
#include "MoviePlayer.h"
#include "ProgressView.h"
#include "RefreshHeader.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ZVAudioPlayController.h"
#include "ZVAuidoPlayView.h"
#include "ZVNavigationController.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkManageViewController.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace ZVWorkVoiceNoteDemoTest {

// The movie player of a voice note on the platform's sound player: it decodes the address as
// it arrives and plays on the Scheduler's clock, so the test moves it to its end by advancing
// time (Qt's player has no clock to run on without a sound device).
class SoundMoviePlayer : public platform::MoviePlayer {
public:
    explicit SoundMoviePlayer(const QString& url) : MoviePlayer(url), m_sound(new platform::AudioPlayer(url, this))
    {
        using platform::AudioPlayer;
        connect(m_sound, &AudioPlayer::playbackStateChanged, this, [this](AudioPlayer::PlaybackState s) {
            changePlaybackState(s == AudioPlayer::Playing ? Playing : s == AudioPlayer::Paused ? Paused : Stopped);
        });
        connect(m_sound, &AudioPlayer::loadStateChanged, this, [this](AudioPlayer::LoadState s) {
            changeLoadState(s == AudioPlayer::Playable || s == AudioPlayer::Complete ? Playable | PlaythroughOK : LoadStateUnknown);
        });
        connect(m_sound, &AudioPlayer::finished, this, [this](bool) { finish(PlaybackEnded); });
        connect(m_sound, &AudioPlayer::failed, this, [this](const QString&) { finish(PlaybackError); });
    }
    ~SoundMoviePlayer() override
    {
        if (m_view && !m_view->parentWidget())
            delete m_view.data();
    }
    ui::View* view() override
    {
        if (!m_view)
            m_view = new ui::View;
        return m_view;
    }
    void prepareToPlay() override { m_sound->prepareToPlay(); }
    void play() override { m_sound->play(); }
    void pause() override { m_sound->pause(); }
    void stop() override { m_sound->stop(); }
    double duration() const override { return m_sound->duration(); }
    double currentPlaybackTime() const override { return m_sound->currentTime(); }
    void setCurrentPlaybackTime(double seconds) override { m_sound->setCurrentTime(seconds); }

private:
    platform::AudioPlayer* m_sound;
    QPointer<ui::View> m_view;
};

class DemoVoiceNote : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        platform::MoviePlayer::setFactory([](const QString& url) { return new SoundMoviePlayer(url); });
    }
    void TearDown() override
    {
        platform::MoviePlayer::setFactory({});
        ServerTest::TearDown();
    }
};

TEST_F(DemoVoiceNote, ACardsVoiceNotePlaysToItsEndAndTheStripGoesBackToItsCaption)
{
    zvtest::ScreenHarness h;
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    auto* vc = new ZVWorkManageViewController();
    h.open(new ZVNavigationController(vc));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->tableView()->refreshHeader()->isRefreshing() && !vc->listOfTab(0).isEmpty(); }));
    h.settle();

    // The first demo homework with a voice note.
    int row = -1;
    for (int i = 0; i < vc->listOfTab(0).size() && row < 0; ++i)
        if (!vc->listOfTab(0)[i]->audio().isEmpty())
            row = i;
    ASSERT_GE(row, 0) << "no demo homework has a voice note";
    const QString address = vc->listOfTab(0)[row]->audio();
    vc->tableView()->scrollToRowAtIndexPath({row, 0}, ui::TableViewScrollPosition::Top, false);
    h.settle();
    auto* card = static_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({row, 0}));
    ASSERT_NE(card, nullptr);
    ZVAuidoPlayView* strip = card->audioView();
    ASSERT_FALSE(strip->isHidden());
    EXPECT_TRUE(h.hasText(QStringLiteral("点击播放音频")));

    // What the server holds at that address: a few seconds of speech, not a beep.
    const QByteArray note = zvtest::download(address);
    ASSERT_FALSE(note.isEmpty()) << qPrintable(address);
    const QString saved = zvtest::testHome() + QStringLiteral("/note.mp3");
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(note);
    f.close();
    const double seconds = platform::MediaDecoder::durationOf(saved);
    ASSERT_GT(seconds, 1.5);

    h.tap(strip->playButton());
    ASSERT_TRUE(vc->player()->isPlayingWithIndex(row));
    EXPECT_EQ(vc->player()->url(), address);
    platform::MoviePlayer* player = vc->player()->player();
    ASSERT_NE(player, nullptr);
    int ends = 0, errors = 0;
    QObject::connect(player, &platform::MoviePlayer::playbackDidFinish, [&](platform::MoviePlayer::FinishReason r) {
        ends += r == platform::MoviePlayer::PlaybackEnded;
        errors += r == platform::MoviePlayer::PlaybackError;
    });
    // It loads over the network and starts: the bar and the times take the caption's place.
    ASSERT_TRUE(zvtest::waitUntil([&] { return (player->playbackState() == platform::MoviePlayer::Playing && player->duration() > 0) || errors; }));
    ASSERT_EQ(errors, 0);
    EXPECT_NEAR(player->duration(), seconds, 0.3);
    h.advance(1.0);
    EXPECT_TRUE(strip->playButton()->isSelected());
    EXPECT_TRUE(strip->progress()->isVisibleOnScreen());
    EXPECT_FALSE(h.hasText(QStringLiteral("点击播放音频")));
    h.screenshot(QStringLiteral("homework_demo_voice_note_playing"));

    // Just before its end it still plays; past it, the strip goes back to its caption.
    h.advance(qMax(0.0, seconds - 1.5));
    EXPECT_TRUE(vc->player()->isPlayingWithIndex(row));
    EXPECT_EQ(ends, 0);
    h.advance(1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(errors, 0);
    h.settle();
    EXPECT_FALSE(strip->playButton()->isSelected());
    EXPECT_FALSE(vc->player()->isPlayingWithIndex(row));
    EXPECT_TRUE(h.hasText(QStringLiteral("点击播放音频")));
}

} // namespace ZVWorkVoiceNoteDemoTest
