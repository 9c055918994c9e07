/*
 * Tests ZVSpeechEngineHolder, which prepares the speech engine in the background from a model
 * archive it unpacks into a resource folder. It then posts either a success or an error
 * notification, and its status moves from not started through starting to ready or failed.
 * Recordings are driven with a test input, either an espeak-ng WAV file or "silence", on a virtual
 * clock that zvtest::advance moves. Answers, stops and progress reach a delegate that records them
 * and checks that each call comes on the main thread. Helpers build a scoring request, make a
 * spoken file, wait for a ready holder and run one full take. Further tests cover a bad archive, a
 * zip entry that leaves its folder, scoring levels, the WAV format, the time limit, reset, replay,
 * refused requests, a deleted delegate, and wordCount and deviceId.
 */
#include "TestSupport.h"
#include "ZVFileLocalPath.h"
#include "ZVSpeechEngineHolder.h"

#include "AudioRecorder.h"
#include "Dispatch.h"
#include "MediaDecoder.h"
#include "NotificationCenter.h"
#include "Sandbox.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QtEndian>

#include <minizip/zip.h>

namespace speechholdertests {

using platform::SpeechEngine;
using platform::SpeechStopType;

// Counts the holder's two notifications.
struct Posted : QObject {
    // Each count goes up once per notification delivered while this object lives.
    int success = 0;
    int error = 0;
    Posted()
    {
        // The observers are registered with this object as observer, so each Posted counts only
        // what is posted while it exists.
        auto& c = platform::NotificationCenter::defaultCenter();
        c.addObserver(this, ZVSpeechEngineHolder::kInitEngineSuccessNotification, [this](const platform::Notification&) { ++success; });
        c.addObserver(this, ZVSpeechEngineHolder::kInitEngineErrorNotification, [this](const platform::Notification&) { ++error; });
    }
};

// Records every delegate call in order of arrival.
struct Reports : QObject, platform::SpeechEngineDelegate {
    QList<SpeechStopType> recordings;
    QList<SpeechStopType> replays;
    QList<QPair<QString, QJsonObject>> answers;
    int progress = 0;
    bool allOnMainThread = true;
    // Once any call comes off the main thread, the flag stays false for good.
    void note() { allOnMainThread = allOnMainThread && platform::dispatch::isMainThread(); }
    // The comma operator runs note() first and then appends the stop type.
    void recordingFinished(SpeechEngine*, SpeechStopType t) override { note(), recordings << t; }
    void resultReceived(SpeechEngine*, const QString& id, const QString& json) override
    {
        note();
        // The answer's JSON text is parsed into an object. Text that does not parse gives an empty
        // object, so checks on it fail instead of crashing.
        answers << qMakePair(id, QJsonDocument::fromJson(json.toUtf8()).object());
    }
    void replayFinished(SpeechEngine*, SpeechStopType t) override { note(), replays << t; }
    void recordingProgress(SpeechEngine*, double) override { note(), ++progress; }
};

// Builds the scoring request as a nested map: the device id as the user, 16-bit mono WAV at the
// given rate, and the core type, reference text and rank 100. Tests change coreType or rate to
// build requests the engine refuses.
QVariantMap request(const QString& refText, const QString& coreType = QStringLiteral("en.sent.score"), int rate = 16000)
{
    return {{"app", QVariantMap{{"userId", SpeechEngine::deviceId()}}},
            {"audio", QVariantMap{{"audioType", "wav"}, {"sampleRate", rate}, {"channel", 1}, {"sampleBytes", 2}}},
            {"request", QVariantMap{{"coreType", coreType}, {"refText", refText}, {"rank", 100}}}};
}

// A sentence spoken by espeak-ng, as a WAV file (its own rate; the recorder converts it).
QString spoken(const QString& text)
{
    // A static counter gives every call its own file name, so a later sentence does not overwrite
    // an earlier file in the same run.
    static int n = 0;
    const QString path = zvtest::testHome() + QStringLiteral("/spoken%1.wav").arg(++n);
    QProcess p;
    p.start(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), path, text});
    // Waits up to 20 seconds. The path is returned even on failure, so a later duration check
    // reports the problem.
    EXPECT_TRUE(p.waitForFinished(20000)) << "espeak-ng (scripts/setup installs it)";
    return path;
}

ZVSpeechEngineHolder& readyHolder()
{
    ZVSpeechEngineHolder& holder = ZVSpeechEngineHolder::sharedInstance();
    // A status of 0 or more means preparation has finished. The wait allows up to 60 seconds, and
    // the reason is printed if the end state is not ready.
    EXPECT_TRUE(zvtest::waitUntil([&] { return holder.engineStatus() >= 0; }, 60000));
    EXPECT_EQ(holder.engineStatus(), ZVSpeechEngineHolder::kStatusReady) << qPrintable(holder.failureReason());
    return holder;
}

// Records the file's sound (or "silence") for the given time on the virtual clock, stops,
// and waits for the answer.
QJsonObject recordAndScore(SpeechEngine* engine, Reports& reports, const QString& input, double seconds, const QString& refText)
{
    platform::AudioRecorder::setInputForTesting(input);
    // startRecord returns the take's record id, or an empty string when it refuses. The time limit
    // is 30 seconds here, so only stop() ends the take.
    const QString id = engine->startRecord(ZVFileLocalPath::getVoicePath(), true, 30.0, request(refText));
    EXPECT_FALSE(id.isEmpty());
    // Moving the virtual clock lets the recorder take that many seconds of input.
    zvtest::advance(seconds);
    engine->stop();
    // The count is taken after stop(), and the wait (up to 60 seconds) is for the list to grow
    // past it.
    const int before = int(reports.answers.size());
    EXPECT_TRUE(zvtest::waitUntil([&] { return reports.answers.size() > before; }, 60000));
    // On timeout, an empty object is returned, and overall() turns that into -1.
    if (reports.answers.size() <= before)
        return {};
    // Both the id the delegate was given and the recordId inside the JSON must match the id
    // startRecord returned.
    EXPECT_EQ(reports.answers.last().first, id);
    EXPECT_EQ(reports.answers.last().second.value("recordId").toString(), id);
    return reports.answers.last().second;
}

int overall(const QJsonObject& answer)
{
    // Returns -1 when result or overall is missing.
    return answer.value("result").toObject().value("overall").toInt(-1);
}

double duration(const QString& wav)
{
    // Used both to size a take to its source file and to check the length of a written take.
    return platform::MediaDecoder::durationOf(wav);
}

TEST(ZVSpeechEngineHolder, PreparesOnceInTheBackgroundAndTellsItIsReady)
{
    Posted posted;
    ZVSpeechEngineHolder& holder = ZVSpeechEngineHolder::sharedInstance();
    // The first use has started the preparation and returned without waiting for it.
    EXPECT_EQ(holder.engineStatus(), ZVSpeechEngineHolder::kStatusStarting);
    EXPECT_FALSE(holder.engine()->isReady());
    ASSERT_TRUE(zvtest::waitUntil([&] { return holder.engineStatus() != ZVSpeechEngineHolder::kStatusStarting; }, 60000));
    EXPECT_EQ(holder.engineStatus(), ZVSpeechEngineHolder::kStatusReady) << qPrintable(holder.failureReason());
    EXPECT_TRUE(holder.engine()->isReady());
    EXPECT_EQ(&ZVSpeechEngineHolder::sharedInstance(), &holder);
    // Events are processed so that the notification, posted to the main thread, reaches the
    // counters.
    zvtest::processEvents();
    EXPECT_EQ(posted.success, 1);
    EXPECT_EQ(posted.error, 0);
    // The unpacked folder must hold the en-us model file.
    EXPECT_TRUE(QFileInfo(ZVSpeechEngineHolder::defaultResourceFolder() + "/en-us/mdef").isFile());
}

TEST(ZVSpeechEngineHolder, AMissingOrBrokenArchiveFailsWithTheErrorNotification)
{
    const QString dir = zvtest::testHome();
    QByteArray real;
    {
        QFile f(ZVSpeechEngineHolder::defaultArchivePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // 1 << 20 is 1,048,576 bytes: the first megabyte of the real archive, used as a truncated
        // copy.
        real = f.read(1 << 20);
    }
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    // A well-formed archive that holds no model.
    const QString stray = dir + "/stray.zip";
    {
        // minizip writes a valid zip that holds only readme.txt with the 5 bytes "hello".
        zipFile z = zipOpen64(QFile::encodeName(stray).constData(), APPEND_STATUS_CREATE);
        zipOpenNewFileInZip64(z, "readme.txt", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(z, "hello", 5);
        zipCloseFileInZip(z);
        zipClose(z, nullptr);
    }
    // The four cases are a file that does not exist, 4096 'x' bytes, a cut-off real archive, and a
    // valid zip with no model.
    const QString cases[] = {
        dir + "/absent.zip",
        write("garbage.zip", QByteArray(4096, 'x')),
        write("truncated.zip", real),  // the first megabyte of the real archive
        stray,
    };
    for (const QString& archive : cases) {
        SCOPED_TRACE(archive.toStdString());
        Posted posted;
        // Each case gets its own holder with its own unpack folder, such as unpacked-garbage.
        // Unlike the shared instance, it does not start until prepare() is called.
        ZVSpeechEngineHolder holder(archive, dir + "/unpacked-" + QFileInfo(archive).baseName());
        EXPECT_EQ(holder.engineStatus(), ZVSpeechEngineHolder::kStatusNotStarted);
        holder.prepare();
        EXPECT_EQ(holder.engineStatus(), ZVSpeechEngineHolder::kStatusStarting);
        ASSERT_TRUE(zvtest::waitUntil([&] { return holder.engineStatus() != ZVSpeechEngineHolder::kStatusStarting; }, 60000));
        EXPECT_EQ(holder.engineStatus(), ZVSpeechEngineHolder::kStatusFailed);
        EXPECT_FALSE(holder.failureReason().isEmpty());
        EXPECT_EQ(posted.error, 1);
        EXPECT_EQ(posted.success, 0);
        // A failed holder's engine refuses to start a take.
        EXPECT_TRUE(holder.engine()->startRecord(dir, true, 30.0, request("hello")).isEmpty());
    }
}

TEST(ZVSpeechEngineHolder, ArchiveEntriesThatLeaveTheFolderAreRefused)
{
    const QString zipPath = zvtest::testHome() + "/escape.zip";
    zipFile z = zipOpen64(QFile::encodeName(zipPath).constData(), APPEND_STATUS_CREATE);
    // Unpacked into testHome/in, this entry would land in testHome/outside.txt. unpack must return
    // false, write no such file and set an error.
    zipOpenNewFileInZip64(z, "../outside.txt", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
    zipWriteInFileInZip(z, "x", 1);
    zipCloseFileInZip(z);
    zipClose(z, nullptr);
    QString error;
    EXPECT_FALSE(platform::ZipArchive::unpack(zipPath, zvtest::testHome() + "/in", &error));
    EXPECT_FALSE(QFile::exists(zvtest::testHome() + "/outside.txt"));
    EXPECT_FALSE(error.isEmpty());
}

// The same espeak-ng sentence against its own text and against an unrelated one.
TEST(ZVSpeechEngineHolder, ASentenceScoresClearlyHigherAgainstItsOwnTextThanAgainstAnother)
{
    ZVSpeechEngineHolder& holder = readyHolder();
    Reports reports;
    holder.engine()->setDelegate(&reports);
    const struct {
        const char* said;
        const char* other;
    } pairs[] = {
        {"The quick brown fox jumps over the lazy dog", "I like to read books in the morning"},
        {"We went to the park after school", "Can you open the window please"},
        {"Can you open the window please", "Hello, how are you today?"},
        {"I like to read books in the morning", "Hello, how are you today?"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.said);
        // The same WAV file and the same duration are scored against both texts, so only the
        // reference text differs.
        const QString wav = spoken(pair.said);
        const double seconds = duration(wav);
        ASSERT_GT(seconds, 1.0);
        const int own = overall(recordAndScore(holder.engine(), reports, wav, seconds, pair.said));
        const int other = overall(recordAndScore(holder.engine(), reports, wav, seconds, pair.other));
        // The two scores are saved to the test report under the sentence.
        RecordProperty(pair.said, QStringLiteral("%1 vs %2").arg(own).arg(other).toStdString());
        EXPECT_GE(own, 50);
        // The own-text score must lead by at least 20 points. For example, 70 against 45 passes,
        // but 70 against 55 fails.
        EXPECT_GE(own - other, 20) << own << " against " << other;
    }
    EXPECT_TRUE(reports.allOnMainThread);
}

TEST(ZVSpeechEngineHolder, SilenceScoresZero)
{
    ZVSpeechEngineHolder& holder = readyHolder();
    Reports reports;
    holder.engine()->setDelegate(&reports);
    // Two seconds of silence must score 0 overall, while the rank of 100 from the request comes
    // back in the result.
    const QJsonObject answer = recordAndScore(holder.engine(), reports, "silence", 2.0, "Hello, how are you today?");
    EXPECT_EQ(overall(answer), 0);
    EXPECT_EQ(answer.value("result").toObject().value("rank").toInt(), 100);
}

TEST(ZVSpeechEngineHolder, ATakeIsA16kMonoWaveNamedByItsRecordIdAndIsScoredOffTheMainThread)
{
    ZVSpeechEngineHolder& holder = readyHolder();
    SpeechEngine* engine = holder.engine();
    Reports reports;
    engine->setDelegate(&reports);
    platform::AudioRecorder::setInputForTesting(spoken("Hello, how are you today?"));
    const QString id = engine->startRecord(ZVFileLocalPath::getVoicePath(), true, 30.0, request("Hello, how are you today?"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(engine->isRecording());
    zvtest::advance(1.5);
    // In 1.5 seconds the take must report progress more than 5 times.
    EXPECT_GT(reports.progress, 5);
    engine->stop();
    EXPECT_FALSE(engine->isRecording());
    EXPECT_EQ(reports.recordings, QList<SpeechStopType>{SpeechStopType::User});

    const QString path = QStringLiteral("%1/%2.wav").arg(ZVFileLocalPath::getVoicePath(), id);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray header = f.read(44);
    // These offsets read the fixed 44-byte WAV header: channels at 22, sample rate at 24 and bits
    // per sample at 34.
    const uchar* h = reinterpret_cast<const uchar*>(header.constData());
    EXPECT_EQ(header.left(4), "RIFF");
    EXPECT_EQ(qFromLittleEndian<quint16>(h + 22), 1);      // channels
    EXPECT_EQ(qFromLittleEndian<quint32>(h + 24), 16000u);  // rate
    EXPECT_EQ(qFromLittleEndian<quint16>(h + 34), 16);     // bits
    // The take lasts as long as the virtual clock ran (1.5 s), not as long as the source file, and
    // it is resampled to 16000 Hz.
    EXPECT_NEAR(duration(path), 1.5, 0.05);

    // The main thread waits for the background queue: the scoring finishes there, and its
    // answer waits for the main thread.
    platform::dispatch::waitForGlobal();
    // The background queue is empty, yet no answer has arrived, because it is waiting on the main
    // thread's event loop. waitUntil then processes events.
    EXPECT_TRUE(reports.answers.isEmpty());
    ASSERT_TRUE(zvtest::waitUntil([&] { return !reports.answers.isEmpty(); }));
    EXPECT_EQ(reports.answers.first().first, id);
    EXPECT_TRUE(reports.allOnMainThread);
}

TEST(ZVSpeechEngineHolder, TheLimitEndsATakeAndResetDropsOneWithoutAnAnswer)
{
    ZVSpeechEngineHolder& holder = readyHolder();
    SpeechEngine* engine = holder.engine();
    Reports reports;
    engine->setDelegate(&reports);
    platform::AudioRecorder::setInputForTesting("silence");

    // A 1-second limit: advancing 1.0 second ends the take on its own with the Limit stop type,
    // and it is still scored.
    const QString limited = engine->startRecord(ZVFileLocalPath::getVoicePath(), true, 1.0, request("hello"));
    ASSERT_FALSE(limited.isEmpty());
    zvtest::advance(1.0);
    EXPECT_FALSE(engine->isRecording());
    EXPECT_EQ(reports.recordings, QList<SpeechStopType>{SpeechStopType::Limit});
    ASSERT_TRUE(zvtest::waitUntil([&] { return !reports.answers.isEmpty(); }));
    EXPECT_EQ(reports.answers.first().first, limited);

    const QString dropped = engine->startRecord(ZVFileLocalPath::getVoicePath(), true, 30.0, request("hello"));
    ASSERT_FALSE(dropped.isEmpty());
    zvtest::advance(0.5);
    // remove() during a take stops it and deletes its WAV file, and no answer follows.
    holder.remove();
    EXPECT_FALSE(engine->isRecording());
    EXPECT_FALSE(QFile::exists(QStringLiteral("%1/%2.wav").arg(ZVFileLocalPath::getVoicePath(), dropped)));
    // A take stopped and then reset before its answer: no answer either.
    const QString stopped = engine->startRecord(ZVFileLocalPath::getVoicePath(), true, 30.0, request("hello"));
    zvtest::advance(0.5);
    engine->stop();
    // stop() followed by reset() before the answer arrives: the scoring is allowed to finish and
    // events are run, but the count stays at the single answer from the limited take.
    engine->reset();
    platform::dispatch::waitForGlobal();
    zvtest::advance(1.0);
    EXPECT_EQ(reports.answers.size(), 1);
    EXPECT_NE(stopped, dropped);
}

TEST(ZVSpeechEngineHolder, ReplayPlaysTheLastTakeAndReportsItsEnd)
{
    ZVSpeechEngineHolder& holder = readyHolder();
    SpeechEngine* engine = holder.engine();
    Reports reports;
    engine->setDelegate(&reports);
    // With no take yet there is nothing to replay, so startReplay fails.
    EXPECT_FALSE(engine->startReplay());  // no take yet
    platform::AudioRecorder::setInputForTesting("silence");
    engine->startRecord(ZVFileLocalPath::getVoicePath(), true, 30.0, request("hello"));
    zvtest::advance(1.0);
    engine->stop();

    ASSERT_TRUE(engine->startReplay());
    EXPECT_TRUE(engine->isReplaying());
    // 1.2 seconds is longer than the 1-second take, so the replay reaches its end and reports End.
    // stopReplay then reports User.
    zvtest::advance(1.2);
    EXPECT_FALSE(engine->isReplaying());
    EXPECT_EQ(reports.replays, QList<SpeechStopType>{SpeechStopType::End});

    ASSERT_TRUE(engine->startReplay());
    engine->stopReplay();
    EXPECT_FALSE(engine->isReplaying());
    EXPECT_EQ(reports.replays, (QList<SpeechStopType>{SpeechStopType::End, SpeechStopType::User}));
}

TEST(ZVSpeechEngineHolder, RequestsTheEngineCannotServeStartNothing)
{
    ZVSpeechEngineHolder& holder = readyHolder();
    SpeechEngine* engine = holder.engine();
    const QString folder = ZVFileLocalPath::getVoicePath();
    // Refused, each with an empty id: a word-level core type, an 8000 Hz rate, and a zero time
    // limit.
    EXPECT_TRUE(engine->startRecord(folder, true, 30.0, request("hello", "en.word.score")).isEmpty());
    EXPECT_TRUE(engine->startRecord(folder, true, 30.0, request("hello", "en.sent.score", 8000)).isEmpty());
    EXPECT_TRUE(engine->startRecord(folder, true, 0.0, request("hello")).isEmpty());
    // The request as JSON text is served like its map; a second start while recording is not.
    const QString json = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(request("hello"))).toJson());
    EXPECT_FALSE(engine->startRecord(folder, true, 30.0, json).isEmpty());
    EXPECT_TRUE(engine->startRecord(folder, true, 30.0, json).isEmpty());
    // Exactly one file is in the folder, so the refused starts wrote no file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST(ZVSpeechEngineHolder, AnAnswerForADelegateThatIsGoneReachesNobody)
{
    ZVSpeechEngineHolder& holder = readyHolder();
    auto* reports = new Reports;
    holder.engine()->setDelegate(reports);
    platform::AudioRecorder::setInputForTesting("silence");
    holder.engine()->startRecord(ZVFileLocalPath::getVoicePath(), true, 30.0, request("hello"));
    zvtest::advance(0.5);
    holder.engine()->stop();
    // The delegate is deleted after stop() but before its answer is delivered. Afterwards the
    // engine's delegate reads as null.
    delete reports;
    platform::dispatch::waitForGlobal();
    zvtest::processEvents();
    EXPECT_EQ(holder.engine()->delegate(), nullptr);
}

TEST(ZVSpeechEngine, CountsEnglishWordsAndKnowsItsDevice)
{
    const struct {
        const char* text;
        int words;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"apple", 1},
        {"Don't stop, believing!", 3},
        {"red-green  blue\nyellow", 4},
        {"I have 3 cats", 4},
        {"中文 and English", 2},
        {"it’s fine", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpeechEngine::wordCount(QString::fromUtf8(c.text)), c.words) << c.text;
    const QString id = SpeechEngine::deviceId();
    EXPECT_EQ(id.size(), 40);
    // The device id has 40 characters and is the same on every call.
    EXPECT_EQ(SpeechEngine::deviceId(), id);
}

} // namespace speechholdertests
