// The video page: plays at once, retries a remote video that shows nothing after 2 s, and
// closes by its back button or by leaving full screen; the player's controls; a video whose
// sound has no device.
#include "AudioSession.h"
#include "Button.h"
#include "FakeMoviePlayer.h"
#include "Label.h"
#include "MoviePlayerControls.h"
#include "ProgressView.h"
#include "ZVHUD.h"
#include "ZVSoundDevice.h"
#include "Sandbox.h"
#include "WidgetScreen.h"
#include "ZVMoviePlayerViewController.h"

#include "Dispatch.h"
#include "HUDView.h"
#include "MoviePlayer.h"
#include "TestSupport.h"
#include "Window.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using zvtest::FakeMoviePlayer;

namespace ZVMoviePlayerViewControllerTest {

class VideoPage : public zvtest::WidgetScreen {
protected:
    VideoPage() : zvtest::WidgetScreen({375, 667}) {}
    void SetUp() override
    {
        WidgetScreen::SetUp();
        FakeMoviePlayer::install();
    }
    void TearDown() override { platform::MoviePlayer::setFactory({}); }
    ZVMoviePlayerViewController* present(const QString& url)
    {
        auto* page = new ZVMoviePlayerViewController();
        page->setUrl(url);
        vc->presentViewController(page, true);
        h.advance(0.5);
        return page;
    }
    static int livePlayers()
    {
        int n = 0;
        for (const auto& p : FakeMoviePlayer::all())
            n += p ? 1 : 0;
        return n;
    }
    static QString localVideo()
    {
        return QStringLiteral("file://") + platform::Sandbox::documentsPath() + QStringLiteral("/file/video/a.mp4");
    }
};

TEST_F(VideoPage, ARemoteVideoWithoutAPictureAfterTwoSecondsIsRestartedOnce)
{
    enum Report { Nothing, FirstFrame, Ended };
    const struct {
        const char* name;
        bool local;
        Report within2s;
        int players;
    } cases[] = {
        {"remote, no picture", false, Nothing, 2},
        {"remote, picture", false, FirstFrame, 1},
        {"remote, already ended", false, Ended, 1},
        {"local, no picture", true, Nothing, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMoviePlayer::all().clear();
        ZVMoviePlayerViewController* page = present(c.local ? localVideo() : QStringLiteral("http://files.local/v.mp4"));
        EXPECT_EQ(page->isLocal(), c.local);
        FakeMoviePlayer* first = FakeMoviePlayer::last();
        ASSERT_TRUE(first);
        QPointer<ui::View> firstPicture = first->view();
        EXPECT_EQ(first->plays, 1);
        EXPECT_EQ(first->prepares, c.local ? 0 : 1);
        EXPECT_EQ(first->view()->frame(), ui::Rect(0, 64, 375, 667 - 64));
        if (c.within2s == FirstFrame)
            first->simulateFirstFrame();
        if (c.within2s == Ended)
            first->simulateEnd();
        h.advance(1.6);
        ASSERT_EQ(FakeMoviePlayer::all().size(), c.players);
        if (c.players == 2) {
            EXPECT_TRUE(!firstPicture || !firstPicture->isDescendantOfView(page->view()));  // dropped for the new one
            FakeMoviePlayer* second = FakeMoviePlayer::last();
            ASSERT_TRUE(second);
            EXPECT_EQ(second->plays, 1);
            EXPECT_EQ(page->moviePlayer(), second);
        }
        h.advance(5);
        EXPECT_EQ(FakeMoviePlayer::all().size(), c.players);
        page->dismissViewControllerAnimated(false);
        h.advance(0.5);
    }
}

TEST_F(VideoPage, BackButtonClosesAndStopsAtOnce)
{
    ZVMoviePlayerViewController* page = present(QStringLiteral("http://files.local/v.mp4"));
    EXPECT_TRUE(h.hasText(QStringLiteral("视频播放")));
    FakeMoviePlayer* player = FakeMoviePlayer::last();
    bool stopped = false;
    QObject::connect(player, &platform::MoviePlayer::playbackStateDidChange,
                     [&](platform::MoviePlayer::PlaybackState s) { stopped = stopped || s == platform::MoviePlayer::Stopped; });
    player->simulateLoaded();
    player->simulateFirstFrame();
    ASSERT_EQ(player->playbackState(), platform::MoviePlayer::Playing);
    h.screenshot(QStringLiteral("widgets_video_page"));
    h.tap(page->navBar()->backButton());
    EXPECT_TRUE(stopped);
    h.advance(3);
    EXPECT_FALSE(vc->presentedViewController());
    EXPECT_EQ(livePlayers(), 0);
    EXPECT_EQ(FakeMoviePlayer::all().size(), 1);
}

TEST_F(VideoPage, ThePlayerHasThePhonesControlsPlayPausePositionReplayAndDone)
{
    present(localVideo());
    FakeMoviePlayer* player = FakeMoviePlayer::last();
    player->simulateLoaded();
    player->simulateFirstFrame();
    ASSERT_EQ(player->playbackState(), platform::MoviePlayer::Playing);
    ui::MoviePlayerControls* controls = player->controls();
    ASSERT_NE(controls, nullptr);
    h.settle();
    // Bars at the top and foot of the player, the picture between them.
    EXPECT_EQ(controls->frame(), player->view()->bounds());
    EXPECT_EQ(controls->topBar()->frame(), ui::Rect(0, 0, 375, 44));
    EXPECT_EQ(controls->bottomBar()->frame(), ui::Rect(0, 603 - 44, 375, 44));
    EXPECT_EQ(controls->pictureFrame(), ui::Rect(0, 44, 375, 603 - 88));
    EXPECT_TRUE(controls->playButton()->isVisibleOnScreen());
    EXPECT_TRUE(h.hasText(QStringLiteral("完成")));
    EXPECT_TRUE(h.hasText(QStringLiteral("0:00")));
    EXPECT_TRUE(h.hasText(QStringLiteral("-0:10")));
    EXPECT_FALSE(controls->showsPlay());

    // The time follows the movie.
    player->position = 4;
    h.advance(ui::MoviePlayerControls::refreshInterval);
    EXPECT_EQ(controls->elapsedLabel()->text(), QStringLiteral("0:04"));
    EXPECT_EQ(controls->remainingLabel()->text(), QStringLiteral("-0:06"));
    EXPECT_NEAR(controls->positionView()->progress(), 0.4, 1e-9);

    // Pause and play again.
    ASSERT_TRUE(h.tap(controls->playButton()));
    EXPECT_EQ(player->playbackState(), platform::MoviePlayer::Paused);
    EXPECT_TRUE(controls->showsPlay());
    h.screenshot(QStringLiteral("widgets_video_paused"));
    ASSERT_TRUE(h.tap(controls->playButton()));
    EXPECT_EQ(player->playbackState(), platform::MoviePlayer::Playing);

    // A tap on the position moves there.
    const ui::Rect track = controls->positionView()->frame();
    const ui::Point middle = controls->bottomBar()->convertPoint({track.x() + track.width() * 0.75, 22}, nullptr);
    ASSERT_TRUE(h.tapAt(middle));
    ASSERT_EQ(player->seeks.size(), 1);
    EXPECT_NEAR(player->seeks[0], 7.5, 0.1);

    // At the end the picture stays with a replay button; it plays from the beginning.
    player->simulateEnd();
    h.settle();
    EXPECT_TRUE(controls->replayButton()->isVisibleOnScreen());
    EXPECT_EQ(controls->elapsedLabel()->text(), QStringLiteral("0:10"));
    EXPECT_TRUE(controls->showsPlay());
    EXPECT_FALSE(controls->playButton()->isVisibleOnScreen());
    h.screenshot(QStringLiteral("widgets_video_ended"));
    const int plays = player->plays;
    ASSERT_TRUE(h.tap(controls->replayButton()));
    EXPECT_EQ(player->seeks.last(), 0);
    EXPECT_EQ(player->plays, plays + 1);
    EXPECT_EQ(player->playbackState(), platform::MoviePlayer::Playing);
    EXPECT_FALSE(controls->replayButton()->isVisibleOnScreen());

    // Done leaves full screen, which closes the page.
    ASSERT_TRUE(h.tap(controls->doneButton()));
    h.advance(1);
    EXPECT_FALSE(vc->presentedViewController());
    EXPECT_EQ(livePlayers(), 0);
}

TEST_F(VideoPage, WithoutASoundDeviceAVideoWithSoundPlaysItsPictureAndSaysSoOnce)
{
    const struct {
        const char* name;
        bool device;
        bool sound;
        bool told;
    } cases[] = {
        {"no device, sound", false, true, true},
        {"no device, silent video", false, false, false},
        {"device, sound", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::AudioSession::sharedInstance().setDevicesForTesting(c.device, true);
        present(QStringLiteral("http://files.local/v.mp4"));
        FakeMoviePlayer* first = FakeMoviePlayer::last();
        first->simulateLoaded();
        first->simulateHasAudio(c.sound);
        h.settle();
        EXPECT_EQ(first->playbackState(), platform::MoviePlayer::Playing);
        EXPECT_EQ(h.hudText(), c.told ? ZVSoundDevice::noVideoSoundText() : QString());
        // The retry's new player does not say it again.
        h.advance(ZVHUD::maximumToastDuration + 0.5);
        EXPECT_EQ(h.hudText(), QString());
        FakeMoviePlayer* second = FakeMoviePlayer::last();
        ASSERT_NE(second, first);
        second->simulateLoaded();
        second->simulateHasAudio(c.sound);
        h.settle();
        EXPECT_EQ(h.hudText(), QString());
        vc->dismissViewControllerAnimated(false);
        h.advance(0.5);
    }
    platform::AudioSession::sharedInstance().setDevicesForTesting(true, true);
}

// The player itself (not a stand-in) on a machine without a sound device: a slim video with a
// sound track says once, over everything (the video surface covers whatever lies in the page),
// that its sound cannot be played; a silent one says nothing.
TEST_F(VideoPage, TheRealPlayerTellsOnceThatAVideoWithSoundCannotBeHeard)
{
    platform::MoviePlayer::setFactory({});
    QTemporaryDir dir;
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "with sound" : "silent");
        const QString clip = dir.filePath(sound ? QStringLiteral("sound.mp4") : QStringLiteral("silent.mp4"));
        ASSERT_TRUE(zvtest::writeClip(clip, 1, sound));
        platform::AudioSession::sharedInstance().setDevicesForTesting(false, true);
        QStringList told;
        bool overThePicture = false;
        const auto look = [&] {
            h.settle();
            for (ui::HUDView* hud : ui::HUDView::visibleHUDs(h.window()))
                if (hud->superview() == h.window()) {
                    if (!told.contains(hud->labelText()))
                        told << hud->labelText();
                    // The picture is a surface of its own, drawn over what the window paints. The
                    // toast may come before the first picture does, and rises over it when it comes;
                    // the page's own busy veil, dimming, never rises and says nothing of the toast.
                    if (hud->labelText() == ZVSoundDevice::noVideoSoundText() && hud->internalWinId() != 0)
                        overThePicture = true;
                }
        };
        auto* page = present(QUrl::fromLocalFile(clip).toString());
        ASSERT_TRUE(zvtest::waitUntil([&] {
            look();
            platform::MoviePlayer* player = page->moviePlayer();
            return sound ? !told.isEmpty() && overThePicture : player && (player->loadState() & platform::MoviePlayer::Playable);
        }, 15000));
        platform::dispatch::waitForGlobal();
        look();
        EXPECT_EQ(told, sound ? QStringList{ZVSoundDevice::noVideoSoundText()} : QStringList{});
        EXPECT_EQ(overThePicture, sound);
        h.advance(ZVHUD::maximumToastDuration + 0.5);
        EXPECT_EQ(h.hudText(), QString()) << "said once";
        vc->dismissViewControllerAnimated(false);
        h.advance(0.5);
    }
    platform::AudioSession::sharedInstance().setDevicesForTesting(true, true);
}

// The file may say that it has sound before the page is on screen: the toast then waits for
// the page, rather than lying on the window under the page as it comes.
TEST_F(VideoPage, SoundKnownBeforeThePageShowsIsToldOverThePage)
{
    platform::MoviePlayer::setFactory({});
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("sound.mp4"));
    ASSERT_TRUE(zvtest::writeClip(clip, 1, true));
    platform::AudioSession::sharedInstance().setDevicesForTesting(false, true);
    auto* page = new ZVMoviePlayerViewController();
    page->setUrl(QUrl::fromLocalFile(clip).toString());
    vc->presentViewController(page, true);
    // The file is read and its answer handed over while the page is still on its way.
    platform::dispatch::waitForGlobal();
    QCoreApplication::processEvents();
    h.advance(0.5);
    ASSERT_TRUE(page->isAppeared());
    h.settle();
    const QList<ui::HUDView*> huds = ui::HUDView::visibleHUDs(h.window());
    ASSERT_EQ(huds.size(), 1);
    // The picture plays: only the sound cannot.
    EXPECT_EQ(huds.first()->labelText(), QStringLiteral("没有可用的声音设备，无法播放声音"));
    // Front-most in the window, over the page.
    ui::View* pageInWindow = page->view();
    while (pageInWindow && pageInWindow->superview() != h.window())
        pageInWindow = pageInWindow->superview();
    ASSERT_TRUE(pageInWindow);
    const QList<ui::View*> front = h.window()->subviews();
    EXPECT_GT(front.indexOf(huds.first()), front.indexOf(pageInWindow));
    vc->dismissViewControllerAnimated(false);
    h.advance(0.5);
    platform::AudioSession::sharedInstance().setDevicesForTesting(true, true);
}

TEST_F(VideoPage, LeavingFullScreenCloses)
{
    present(localVideo());
    FakeMoviePlayer::last()->simulateExitFullscreen();
    h.advance(0.5);
    EXPECT_FALSE(vc->presentedViewController());
}

} // namespace ZVMoviePlayerViewControllerTest
