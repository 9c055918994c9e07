// The demo teacher's homework list against the local server's own demo data: a card's voice
// note is real speech that the strip plays to its end.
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

#include <gtest/gtest.h>

namespace ZVDemoVoiceNoteTest {

class DemoVoiceNote : public zvtest::ServerTest {};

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
    EXPECT_GT(seconds, 1.0);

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
    ASSERT_TRUE(zvtest::waitUntil([&] { return player->playbackState() == platform::MoviePlayer::Playing || errors; }, 20000));
    ASSERT_EQ(errors, 0);
    EXPECT_NEAR(player->duration(), seconds, 0.3);
    h.advance(1.0);
    EXPECT_TRUE(strip->playButton()->isSelected());
    EXPECT_TRUE(strip->progress()->isVisibleOnScreen());
    EXPECT_FALSE(h.hasText(QStringLiteral("点击播放音频")));
    h.screenshot(QStringLiteral("homework_demo_voice_note_playing"));

    // The player reports the end of the sound (on its own clock), and the strip goes back.
    ASSERT_TRUE(zvtest::waitUntil([&] { return ends > 0 || errors > 0; }, int(seconds * 1000) + 20000));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(errors, 0);
    h.settle();
    EXPECT_FALSE(strip->playButton()->isSelected());
    EXPECT_FALSE(vc->player()->isPlayingWithIndex(row));
    EXPECT_TRUE(h.hasText(QStringLiteral("点击播放音频")));
}

} // namespace ZVDemoVoiceNoteTest
