// The video page: plays at once, retries a remote video that shows nothing after 2 s, and
// closes by its back button or by leaving full screen.
#include "Button.h"
#include "FakeMoviePlayer.h"
#include "Sandbox.h"
#include "WidgetScreen.h"
#include "ZVMoviePlayerViewController.h"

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

TEST_F(VideoPage, LeavingFullScreenCloses)
{
    present(localVideo());
    FakeMoviePlayer::last()->simulateExitFullscreen();
    h.advance(0.5);
    EXPECT_FALSE(vc->presentedViewController());
}

} // namespace ZVMoviePlayerViewControllerTest
