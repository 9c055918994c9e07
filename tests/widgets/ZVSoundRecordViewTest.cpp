// The voice recorder panel: records from a WAV input on the virtual clock, replays the take,
// records again, and hands the confirmed take over as an MP3.
#include "AudioPlayer.h"
#include "AudioRecorder.h"
#include "AudioSession.h"
#include "Button.h"
#include "ContrastSupport.h"
#include "Label.h"
#include "WaveFileWriter.h"
#include "WidgetScreen.h"
#include "Window.h"
#include "ZVSoundRecordView.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace ZVSoundRecordViewTest {

// Delegate records every model the panel hands over, in order, so a test can tell whether a take
// was confirmed and what it was.
class Delegate : public ZVSoundRecordViewDelegate {
public:
    void completeWithInfo(ZVSoundRecordView*, std::shared_ptr<ZVFileModel> info) override { models.append(info); }
    // This list stays empty until the panel confirms a take. The upload test waits for it to fill,
    // and the overlay test checks that it stays empty.
    QList<std::shared_ptr<ZVFileModel>> models;
};

class RecordPanel : public zvtest::WidgetScreen {
protected:
    // The frame checks rest on this 375 by 667 screen; for example, the panel's top edge is 667 -
    // 256 = 411.
    RecordPanel() : zvtest::WidgetScreen({375, 667}) {}
    void SetUp() override
    {
        WidgetScreen::SetUp();
        ASSERT_TRUE(dir.isValid());
        // A fifth of a second of tone, looped by the recorder for as long as it records.
        const platform::AudioFormat format{8000, 1, 16};
        // The buffer holds 1600 samples of 2 bytes each (3200 bytes). At 8000 samples a second on
        // one channel, that is the fifth of a second named above.
        QByteArray pcm(1600 * 2, '\0');
        auto* s = reinterpret_cast<qint16*>(pcm.data());
        for (int i = 0; i < 1600; ++i)
            s[i] = qint16(9000 * std::sin(2 * M_PI * 440 * i / 8000.0));
        platform::WaveFileWriter writer;
        const QString input = dir.filePath(QStringLiteral("mic.wav"));
        ASSERT_TRUE(writer.open(input, format));
        writer.append(pcm);
        writer.close();
        // The recorder takes this file as its input. TearDown sets the input back to empty so no
        // later test inherits it.
        platform::AudioRecorder::setInputForTesting(input);

        // panel is a QPointer, so it becomes null if the panel is deleted. The checks `panel &&
        // panel->window()` therefore cover both a deleted panel and a detached one.
        panel = new ZVSoundRecordView();
        panel->setDelegate(&delegate);
        h.window()->addSubview(panel);
        h.settle();
    }
    void TearDown() override { platform::AudioRecorder::setInputForTesting({}); }
    QString time() const { return panel->timeLabel()->text(); }
    // The record and replay buttons share a place; the one in front takes the taps.
    bool replayInFront() const
    {
        const auto order = panel->backView()->subviews();
        // This compares positions in the back view's subview list. It is true when the player
        // button comes after the record button.
        return order.indexOf(panel->playerButton()) > order.indexOf(panel->recordButton());
    }
    // Whether the bottom bar is shown is judged by the reset button alone.
    bool bottomBarShown() const { return panel->resetButton()->isVisibleOnScreen(); }
    // recordFor starts a take, runs the virtual clock for the given number of seconds, stops the
    // take and settles. The recorded state is then laid out for the checks that follow.
    void recordFor(double seconds)
    {
        h.tap(panel->recordButton());
        h.advance(seconds);
        h.tap(panel->recordButton());
        h.settle();
    }

    QTemporaryDir dir;
    Delegate delegate;
    QPointer<ZVSoundRecordView> panel;
};

TEST_F(RecordPanel, CountsUpFromTheFirstTickAndConfirmsAnMP3)
{
    EXPECT_EQ(panel->backView()->frame(), ui::Rect(0, 667 - 256, 375, 256));
    // The record button is centred across the width: (375 - 107) / 2 = 134.
    EXPECT_EQ(panel->recordButton()->frame(), ui::Rect(134, 74.5, 107, 107));
    EXPECT_TRUE(h.hasText(QStringLiteral("点击录音")));
    EXPECT_EQ(time(), QStringLiteral("00:00:00"));
    EXPECT_FALSE(bottomBarShown());

    h.tap(panel->recordButton());
    h.settle();
    // The count shows one second as soon as recording starts. Within 3.2 s, three more whole
    // seconds tick, giving 00:00:04.
    EXPECT_EQ(time(), QStringLiteral("00:00:01"));
    EXPECT_FALSE(h.hasText(QStringLiteral("点击录音")));
    EXPECT_EQ(panel->recordButton()->currentImage().name(), QStringLiteral("audio_record_prepare"));
    h.advance(3.2);
    EXPECT_EQ(time(), QStringLiteral("00:00:04"));
    h.screenshot(QStringLiteral("widgets_sound_record_recording"));
    h.tap(panel->recordButton());
    h.settle();
    EXPECT_EQ(panel->soundType(), 2u);
    EXPECT_EQ(panel->recordSeconds(), 4);
    EXPECT_TRUE(bottomBarShown());
    EXPECT_TRUE(replayInFront());
    h.screenshot(QStringLiteral("widgets_sound_record_recorded"));

    h.tap(panel->uploadButton());
    EXPECT_EQ(h.hudText(), QStringLiteral("音频正在转码..."));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !delegate.models.isEmpty(); }));
    const std::shared_ptr<ZVFileModel> mp3 = delegate.models.first();
    EXPECT_EQ(mp3->totaltime, QStringLiteral("4"));
    EXPECT_EQ(mp3->fileextension, QStringLiteral("mp3"));
    EXPECT_EQ(QFileInfo(mp3->fileURL).suffix(), QStringLiteral("mp3"));
    platform::AudioPlayer check(mp3->fileURL);
    ASSERT_TRUE(check.prepareToPlay());
    EXPECT_NEAR(check.duration(), 3.2, 0.1);
    h.settle();
    // Once the take is confirmed, the panel has left the window or been deleted.
    EXPECT_FALSE(panel && panel->window());
}

TEST_F(RecordPanel, ReplayCountsDownAndShowsTheLengthAgainAtTheEnd)
{
    recordFor(3.2);
    h.tap(panel->playerButton());
    h.settle();
    // A replay of the 3.2 s take starts its countdown at 3. After 2.5 s, 1 is left.
    EXPECT_EQ(time(), QStringLiteral("00:00:03"));
    EXPECT_EQ(panel->playerButton()->currentImage().name(), QStringLiteral("audio_record_pause"));
    h.advance(2.5);
    EXPECT_EQ(time(), QStringLiteral("00:00:01"));
    h.advance(1.0);  // the take ends at 3.2 s
    EXPECT_EQ(time(), QStringLiteral("00:00:04"));
    // When the replay ends by itself, the button is deselected and shows its finished image.
    EXPECT_FALSE(panel->playerButton()->isSelected());
    EXPECT_EQ(panel->playerButton()->currentImage().name(), QStringLiteral("audio_record_complete"));

    // Stopping by hand shows the length too.
    h.tap(panel->playerButton());
    h.advance(1.0);
    h.tap(panel->playerButton());
    EXPECT_EQ(time(), QStringLiteral("00:00:04"));
}

TEST_F(RecordPanel, WithoutAMicrophoneItSaysSoAndStartsNoTake)
{
    // Clearing the input and marking the microphone as missing makes the record tap refuse to
    // start.
    platform::AudioRecorder::setInputForTesting({});
    platform::AudioSession::sharedInstance().setDevicesForTesting(true, false);
    h.tap(panel->recordButton());
    EXPECT_EQ(h.hudText(), QStringLiteral("没有可用的麦克风，无法录音"));
    h.advance(2);
    EXPECT_EQ(time(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(h.hasText(QStringLiteral("点击录音")));
    EXPECT_FALSE(panel->recordButton()->isSelected());
    EXPECT_EQ(panel->recordButton()->currentImage().name(), QStringLiteral("audio_record_start"));
    EXPECT_FALSE(bottomBarShown());
    // A refused start leaves no file at audioURL.
    EXPECT_FALSE(QFile::exists(panel->audioURL()));
    // Every check above is an EXPECT, so this reset always runs before the next test.
    platform::AudioSession::sharedInstance().resetForTesting();
}

TEST_F(RecordPanel, WithoutASoundOutputTheReplaySaysSoAndStaysRecorded)
{
    recordFor(3.2);
    platform::AudioSession::sharedInstance().setDevicesForTesting(false, true);
    h.tap(panel->playerButton());
    EXPECT_EQ(h.hudText(), QStringLiteral("没有可用的声音设备，无法播放"));
    h.advance(2);
    // The refused replay leaves the recorded length on display.
    EXPECT_EQ(time(), QStringLiteral("00:00:04"));
    EXPECT_FALSE(panel->playerButton()->isSelected());
    EXPECT_EQ(panel->playerButton()->currentImage().name(), QStringLiteral("audio_record_complete"));
    EXPECT_TRUE(bottomBarShown());
    platform::AudioSession::sharedInstance().resetForTesting();
}

TEST_F(RecordPanel, RerecordStartsAgainOnTheSameFileAndReplaysTheNewTake)
{
    recordFor(3.2);
    // The take's path is kept to check that rerecording reuses the same file.
    const QString take = panel->audioURL();
    h.tap(panel->playerButton());
    h.advance(0.5);
    h.tap(panel->resetButton());
    h.settle();
    EXPECT_TRUE(h.hasText(QStringLiteral("点击录音")));
    EXPECT_EQ(time(), QStringLiteral("00:00:00"));
    EXPECT_FALSE(bottomBarShown());
    EXPECT_FALSE(replayInFront());
    EXPECT_FALSE(panel->playerButton()->isSelected());

    recordFor(1.5);
    EXPECT_EQ(panel->audioURL(), take);
    // A 1.5 s take counts 2: one second shown at the start, plus one more whole second.
    EXPECT_EQ(panel->recordSeconds(), 2);
    ASSERT_TRUE(panel->audioPlayer());
    // The player now holds the new 1.5 s take, not the old 3.2 s one.
    EXPECT_NEAR(panel->audioPlayer()->duration(), 1.5, 1e-6);
}

TEST_F(RecordPanel, StopsByItselfAtFiveMinutes)
{
    // This sets a smaller format than the 44100 Hz stereo one restored at the end. Since the test
    // uses only EXPECTs, the restore always runs.
    ZVSoundRecordView::setRecordFormatForTesting({8000, 1, 16});
    h.tap(panel->recordButton());
    h.advance(299.5);
    // After 299.5 s the count reads 5:00: one second at the start plus 299 ticks.
    EXPECT_EQ(time(), QStringLiteral("00:05:00"));
    EXPECT_TRUE(panel->audioRecorder()->isRecording());
    h.advance(1.0);
    EXPECT_FALSE(panel->audioRecorder()->isRecording());
    // Recording stops on its own at exactly 300 s of recorder time.
    EXPECT_NEAR(panel->audioRecorder()->currentTime(), 300, 1e-6);
    h.advance(5);
    EXPECT_EQ(time(), QStringLiteral("00:05:00"));
    // The automatic stop leaves the display at 5:00 and the button selected. The record button
    // must still be tapped to finish the take.
    EXPECT_TRUE(panel->recordButton()->isSelected());
    h.tap(panel->recordButton());
    EXPECT_EQ(panel->recordSeconds(), 300);
    // The five-minute file is removed here.
    QFile::remove(panel->audioURL());
    ZVSoundRecordView::setRecordFormatForTesting({44100, 2, 16});
}

// The handle is 26 by 10 and is drawn as one: a grey bar across its middle, much wider than
// tall, that stands out from the panel's grey; not a picture of something else shrunk into it.
TEST_F(RecordPanel, TheHandleIsDrawnAsAHandle)
{
    auto* handle = qobject_cast<ui::Button*>(panel->backView()->viewWithTag(ZVSoundRecordView::kTopTag));
    ASSERT_NE(handle, nullptr);
    // The handle is centred: (375 - 26) / 2 = 174.5 across, and 10 down.
    EXPECT_EQ(handle->frame(), ui::Rect((375 - 26) / 2.0, 10, 26, 10));
    const QImage picture = handle->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRectF drawn = zvtest::paintedBox(picture);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_GE(drawn.width(), 3 * drawn.height()) << drawn.width() << " x " << drawn.height();
    EXPECT_NEAR(drawn.center().x(), 13, 1.0);
    EXPECT_NEAR(drawn.center().y(), 5, 1.0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // Pixels with alpha below 64 are mostly transparent and are skipped.
            if (qAlpha(p) < 64)
                continue;
            // A spread of at most 8 between the largest and smallest channel counts as grey.
            const int spread = std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
            ASSERT_LE(spread, 8) << "a coloured pixel at " << x << ", " << y;
        }
    // The handle must reach a contrast of at least 3 against the panel's grey of 244.
    EXPECT_GE(zvtest::strongestContrast(h.window()->grab().toImage(), handle->frameInWindow(), QColor(244, 244, 244)), 3.0);
}

TEST_F(RecordPanel, OverlayTapOutsideClosesWithoutTellingTheDelegate)
{
    // y 430 lies below the panel's top at 411, so this tap lands inside the panel.
    h.tapAt({30, 430});  // inside the panel, beside its controls: nothing
    h.advance(0.5);
    ASSERT_TRUE(panel && panel->window());
    // y 100 lies above the panel, on the overlay.
    h.tapAt({187, 100});
    h.advance(0.1);
    // Closing is animated: the panel is still in the window after 0.1 s and gone by 0.4 s.
    EXPECT_TRUE(panel && panel->window());
    h.advance(0.3);
    EXPECT_FALSE(panel && panel->window());
    EXPECT_TRUE(delegate.models.isEmpty());
}

} // namespace ZVSoundRecordViewTest
