/*
 * Tests the movie player in two ways. The first test installs a fake, so that
 * `MoviePlayer::create` returns it, and checks that each state report is also posted through the
 * notification center, filtered by that fake as sender. That test then clears the factory, and
 * `create` builds the Qt-backed player. The remaining tests use the Qt-backed player on clips
 * written by `writeClip`: they check loading, error reporting, sound, the controls overlay,
 * seeking, and when the video surface becomes visible. Each asynchronous result is awaited with
 * `waitUntil`, which runs the event loop until its condition holds.
 */
#include "FakeMoviePlayer.h"
#include "MoviePlayer.h"
#include "MoviePlayerControls.h"
#include "NotificationCenter.h"
#include "QtMoviePlayer.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using platform::MoviePlayer;

TEST(MoviePlayer, CreateGivesTheInstalledFakeAndEveryReportIsAlsoANotification)
{
    // Once installed, `create` makes a fake, and `last()` hands back the newest one.
    zvtest::FakeMoviePlayer::install();
    QObject owner;
    std::unique_ptr<MoviePlayer> player(MoviePlayer::create(QStringLiteral("http://example.invalid/v.mp4")));
    auto* fake = zvtest::FakeMoviePlayer::last();
    ASSERT_EQ(player.get(), fake);
    QStringList heard;
    for (const QString& name : {MoviePlayer::PlaybackStateDidChangeNotification, MoviePlayer::LoadStateDidChangeNotification,
                                MoviePlayer::ReadyForDisplayDidChangeNotification, MoviePlayer::PlaybackDidFinishNotification,
                                MoviePlayer::DidExitFullscreenNotification})
        platform::NotificationCenter::defaultCenter().addObserver(&owner, name, [&heard, name](const platform::Notification&) {
            // The recorded name drops as many leading characters as "MPMoviePlayer" has and as
            // many trailing ones as "Notification" has, so the list below compares only the middle
            // parts.
            heard << name.mid(int(strlen("MPMoviePlayer"))).chopped(int(strlen("Notification")));
        }, fake);
    int finishes = 0;
    // The comparison is added as 0 or 1, so only finishes with the reason PlaybackEnded are
    // counted.
    QObject::connect(fake, &MoviePlayer::playbackDidFinish, [&](MoviePlayer::FinishReason r) { finishes += r == MoviePlayer::PlaybackEnded; });

    fake->play();
    // Play before anything is loaded leaves the state Stopped and, as the expected list shows,
    // posts no report.
    EXPECT_EQ(fake->playbackState(), MoviePlayer::Stopped);  // nothing loaded yet
    fake->simulateLoaded();
    fake->simulateFirstFrame();
    // The second call changes nothing, so ReadyForDisplayDidChange appears only once in the list
    // below.
    fake->simulateFirstFrame();  // no change, no report
    EXPECT_TRUE(fake->readyForDisplay());
    fake->simulateEnd();
    fake->simulateExitFullscreen();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(heard, (QStringList{"LoadStateDidChange", "PlaybackStateDidChange", "ReadyForDisplayDidChange", "PlaybackStateDidChange",
                                  "PlaybackDidFinish", "DidExitFullscreen"}));
    // With the factory cleared, `create` builds the real player even for a path that does not
    // exist.
    platform::MoviePlayer::setFactory({});
    std::unique_ptr<MoviePlayer> real(MoviePlayer::create(QStringLiteral("/nowhere.mp4")));
    EXPECT_TRUE(dynamic_cast<platform::QtMoviePlayer*>(real.get()));
}

TEST(QtMoviePlayer, LoadsAnMPEG4FileAndReportsABrokenOne)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    // The arguments ask for a clip of about 1 second without sound, which the duration check and
    // the sound test below bear out.
    ASSERT_TRUE(zvtest::writeClip(clip, 1, false));
    platform::QtMoviePlayer player(clip);
    player.view()->setFrame({0, 0, 160, 120});
    player.prepareToPlay();
    // The load state is a set of flags, so the wait tests only the Playable bit.
    ASSERT_TRUE(zvtest::waitUntil([&] { return player.loadState() & MoviePlayer::Playable; }));
    EXPECT_NEAR(player.duration(), 1.0, 0.05);

    const QString broken = dir.filePath(QStringLiteral("broken.mp4"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has an .mp4 name but holds plain text, so opening it must fail.
    f.write("this is no video");
    f.close();
    platform::QtMoviePlayer bad(broken);
    int errors = 0;
    QObject::connect(&bad, &MoviePlayer::playbackDidFinish, [&](MoviePlayer::FinishReason r) { errors += r == MoviePlayer::PlaybackError; });
    bad.play();
    ASSERT_TRUE(zvtest::waitUntil([&] { return errors > 0; }));
    // Running the event loop once more after the first error shows that the error is reported only
    // once.
    zvtest::processEvents();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(bad.playbackState(), MoviePlayer::Stopped);
}

// Without a sound device (none under the test clock) a clip with sound still opens, tells that
// it has sound, carries the controls over its picture and moves where it is asked.
TEST(QtMoviePlayer, AClipWithSoundSaysSoCarriesTheControlsAndSeeks)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("sound.mp4"));
    ASSERT_TRUE(zvtest::writeClip(clip, 2, true));
    // The screen that shows the picture outlives the player, as a screen does.
    ui::Strong<ui::View> screen = new ui::View(ui::Rect{0, 0, 160, 184});
    screen->show();
    platform::QtMoviePlayer player(clip);
    player.setFullscreen(true);
    ui::View* picture = player.view();
    screen->addSubview(picture);
    // The picture sits 64 points down the screen. The controls' frame is in the picture's own
    // coordinates, so 0, 0, 160, 120 means they cover the picture exactly.
    picture->setFrame({0, 64, 160, 120});
    zvtest::processEvents();
    auto* controls = picture->findChild<ui::MoviePlayerControls*>();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->frame(), ui::Rect(0, 0, 160, 120));
    bool told = false;
    // `told` keeps the last value reported, so a report of true that is later followed by false
    // would fail the test.
    QObject::connect(&player, &MoviePlayer::hasAudioDidChange, [&](bool on) { told = on; });
    player.prepareToPlay();
    ASSERT_TRUE(zvtest::waitUntil([&] { return player.hasAudio() && (player.loadState() & MoviePlayer::Playable); }));
    EXPECT_TRUE(told);
    // A seek to 1.0 in the 2-second clip is awaited until the position is within 0.05 of it.
    player.setCurrentPlaybackTime(1.0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return std::abs(player.currentPlaybackTime() - 1.0) < 0.05; }));
}

// The picture is a surface of its own, which shows whatever lay on the screen where it is until
// it draws: it joins the page only with its first picture, so that the page's first frames are
// its own (bars on black), never the screen it came from.
TEST(QtMoviePlayer, ThePicturesSurfaceShowsOnlyWithItsFirstPicture)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(zvtest::writeClip(clip, 1, false));
    ui::Strong<ui::View> screen = new ui::View(ui::Rect{0, 0, 160, 184});
    screen->show();
    platform::QtMoviePlayer player(clip);
    ui::View* picture = player.view();
    screen->addSubview(picture);
    picture->setFrame({0, 64, 160, 120});
    zvtest::processEvents();
    QWidget* surface = nullptr;
    // The surface is found by its class name among all descendants of the picture. If there are
    // several matches, the last one is kept.
    for (QWidget* w : picture->findChildren<QWidget*>())
        if (QLatin1String(w->metaObject()->className()) == QLatin1String("QVideoWidget"))
            surface = w;
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->isVisible()) << "nothing to draw yet";
    player.play();
    ASSERT_TRUE(zvtest::waitUntil([&] { return player.readyForDisplay(); }));
    EXPECT_TRUE(surface->isVisible());
}
