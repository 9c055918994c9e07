/*
 * Drives writeAudioToMP3WithOriginPath on recordings built by the media helpers. The callback form
 * runs through convert, which waits for an answer and then runs pending events so a second answer
 * would be counted. The quick form returns a model at once and is checked after the global
 * dispatch work has drained. Output goes into the input's folder, with the last extension replaced
 * by mp3.
 */
#include "MediaSamples.h"
#include "TestSupport.h"
#include "ZVFileLocalPath.h"

#include "Dispatch.h"

#include <QFileInfo>

namespace {

// Collects what the callbacks reported: the model from the last success and how many times each
// callback ran.
struct Conversion {
    std::shared_ptr<ZVFileModel> model;
    int successes = 0;
    int failures = 0;
};

Conversion convert(const QString& path, int rate)
{
    Conversion c;
    ZVFileLocalPath::writeAudioToMP3WithOriginPath(
        path, [&](std::shared_ptr<ZVFileModel> m) { c.model = m, ++c.successes; }, [&](const ZVError&) { ++c.failures; }, rate);
    // Waits up to 60 s; the result is returned whether or not an answer came, and the counts then
    // tell which.
    zvtest::waitUntil([&] { return c.successes + c.failures > 0; }, 60000);
    zvtest::processEvents();
    return c;
}

} // namespace

TEST(ZVMP3Conversion, RecordingsBecomeMP3FilesBesideThemWithTheirDuration)
{
    const struct {
        const char* name;
        QByteArray bytes;
        int rate;  // as the caller gives it
        // Expected MP3 length. In the a.b.wav case the header says 16000 Hz while the caller
        // passes 8000, and the expected 0.8 s shows the header's rate is used: 12800 samples read
        // at 8000 Hz would last 1.6 s.
        double seconds;
        const char* mp3;
    } cases[] = {
        {"x.caf", media::caf(44100, 2, 1.0), 44100, 1.0, "x.mp3"},          // the recorder panel
        {"a.b.wav", media::wave(16000, 1, 0.8, 37), 8000, 0.8, "a.b.mp3"},  // the speech engine's mono recording
        {"short.wav", media::wave(44100, 2, 0.05), 44100, 0.05, "short.mp3"},
    };
    for (const auto& c : cases) {
        const QString input = ZVFileLocalPath::getVoicePath() + u'/' + QLatin1String(c.name);
        ASSERT_TRUE(media::write(input, c.bytes));
        const Conversion done = convert(input, c.rate);
        ASSERT_EQ(done.successes, 1) << c.name;
        EXPECT_EQ(done.failures, 0) << c.name;
        // Only the last extension is swapped, so "a.b.wav" becomes "a.b.mp3" in the voice folder.
        EXPECT_EQ(done.model->fileURL, ZVFileLocalPath::getVoicePath() + u'/' + QLatin1String(c.mp3));
        EXPECT_EQ(done.model->fileextension, QStringLiteral("mp3"));
        EXPECT_TRUE(media::probe(done.model->fileURL, QStringLiteral("stream=codec_name")).contains(QStringLiteral("codec_name=mp3")))
            << c.name;
        EXPECT_NEAR(media::decodedDuration(done.model->fileURL), c.seconds, 0.1) << c.name;
    }
}

TEST(ZVMP3Conversion, AnInputWithoutARecordingHeaderFailsOnceAndWritesNothing)
{
    const QString input = ZVFileLocalPath::getTempPath() + QStringLiteral("/noise.caf");
    // 9000 bytes of 0x11 carry no recording header, and no mp3 may appear beside them.
    ASSERT_TRUE(media::write(input, QByteArray(9000, '\x11')));
    const Conversion done = convert(input, 44100);
    EXPECT_EQ(done.failures, 1);
    EXPECT_EQ(done.successes, 0);
    EXPECT_FALSE(QFileInfo::exists(ZVFileLocalPath::getTempPath() + QStringLiteral("/noise.mp3")));
}

TEST(ZVMP3Conversion, AMissingInputFailsOnce)
{
    const Conversion done = convert(ZVFileLocalPath::getTempPath() + QStringLiteral("/gone.caf"), 44100);
    EXPECT_EQ(done.failures, 1);
    EXPECT_EQ(done.successes, 0);
}

TEST(ZVMP3Conversion, TheQuickFormAnswersWithTheOutputPathAtOnce)
{
    const QString input = ZVFileLocalPath::getAudioPath() + QStringLiteral("/201612061253201230.caf");
    ASSERT_TRUE(media::write(input, media::caf(44100, 2, 0.5)));
    // Returns the model right away, holding the output path, while the encoding goes on.
    const auto model = ZVFileLocalPath::writeAudioToMP3WithOriginPath(input);
    EXPECT_EQ(model->fileURL, ZVFileLocalPath::getAudioPath() + QStringLiteral("/201612061253201230.mp3"));
    EXPECT_EQ(model->fileextension, QStringLiteral("mp3"));
    // Waiting for the global dispatch queue and then for events lets the MP3 be finished before
    // its length is measured.
    platform::dispatch::waitForGlobal();
    zvtest::processEvents();
    EXPECT_NEAR(media::decodedDuration(model->fileURL), 0.5, 0.1);
}
