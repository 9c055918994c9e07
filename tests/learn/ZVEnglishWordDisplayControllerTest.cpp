// The word practice: the index pill and the step buttons, the reference text and the speech
// request, takes scored by the engine with their uploads and the best score in the local word
// store, and the engine failure alert.
#include "AlertController.h"
#include "AudioRecorder.h"
#include "AudioSession.h"
#include "ZVEnglishLearnType.h"
#include "ZVEnglishLearnWord.h"
#include "ZVFileLocalPath.h"
#include "LearnTest.h"
#include "Reachability.h"
#include "SpeechEngine.h"
#include "AudioPlayer.h"
#include "ZVAudioPlayer.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVEnglishWordDBTool.h"
#include "ZVEnglishWordListViewController.h"
#include "ZVEnglishWordTableViewCell.h"
#include "ZVEnglishWordDisplayController.h"
#include "ZVSpeechEngineHolder.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

namespace ZVEnglishWordDisplayControllerTest {

using namespace learntest;

// Builds count words whose enId is "7" followed by the position, so words(2) yields enIds "71" and
// "72", the eId values the upload checks expect. Every word shares ekCode E101 and starts with
// score "0", so any stored or shown score above "0" must come from a take.
QList<std::shared_ptr<ZVEnglishLearnWord>> words(int count)
{
    QList<std::shared_ptr<ZVEnglishLearnWord>> out;
    for (int i = 1; i <= count; ++i) {
        auto w = std::make_shared<ZVEnglishLearnWord>();
        w->enId = QStringLiteral("7%1").arg(i);
        w->eOrder = QString::number(i);
        w->enWord = QStringLiteral("word%1").arg(i);
        w->chWord = QStringLiteral("单词%1").arg(i);
        w->ekCode = QStringLiteral("E101");
        w->score = QStringLiteral("0");
        out << w;
    }
    return out;
}

// Builds the engine answer that resultReceived parses: the take's recordId plus result.overall as
// the score. For example, answer("take1", 88) is an object with recordId "take1" and result
// {"overall": 88}.
QString answer(const QString& recordId, int overall)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"recordId", recordId}, {"result", QJsonObject{{"overall", overall}}}}).toJson());
}

// Fixture for the practice screen: a signed-in student, a holder whose engine cannot be prepared
// by default, and Wi-Fi reported so score uploads go out.
class WordDisplay : public LearnScreenTest {
protected:
    // signIn is asserted, so a failed sign-in stops the test before any screen opens.
    void SetUp() override
    {
        LearnScreenTest::SetUp();
        ASSERT_TRUE(signIn("student"));
        // An engine of its own that nobody prepares: the screen waits for it.
        holder = std::make_unique<ZVSpeechEngineHolder>(dir.filePath("missing.zip"), dir.filePath("speech"));
        // setHolder is static and applies to every practice screen opened afterwards; TearDown
        // clears it before the holder is destroyed.
        ZVEnglishWordDisplayController::setHolder(holder.get());
        // Forces the reachability to Wi-Fi, so uploads are attempted unless a test overrides it
        // again.
        platform::Reachability::shared().setOverride(platform::Reachability::ViaWiFi);
    }
    // The order matters here. The practice screen is replaced and settled first, then the static
    // holder pointer is cleared, and only then is the holder reset. This way no screen or static
    // pointer is left referring to a destroyed holder.
    void TearDown() override
    {
        if (nav)
            nav->setViewControllers({new ui::ViewController()}, false);
        h.settle();
        ZVEnglishWordDisplayController::setHolder(nullptr);
        // Drops the forced network status so the next test starts from the real one.
        platform::Reachability::shared().setOverride(std::nullopt);
        LearnScreenTest::TearDown();
        holder.reset();
    }
    // The index is 1-based: open(list, 1) shows word1 and the pill reads "1/n". The pushed
    // controller is returned so the test can reach its buttons and labels.
    ZVEnglishWordDisplayController* open(const QList<std::shared_ptr<ZVEnglishLearnWord>>& list, qint64 index)
    {
        auto* vc = new ZVEnglishWordDisplayController();
        vc->setDataSource(list);
        vc->setIndex(index);
        return push(vc);
    }
    // The text said by espeak-ng, as a WAV file; empty when it cannot be made.
    QString spokenWav(const QString& text)
    {
        // Spaces become underscores, so "hello world" is written to hello_world.wav inside the
        // temporary directory.
        const QString wav = dir.filePath(QString(text).replace(' ', '_') + ".wav");
        QProcess espeak;
        espeak.start("espeak-ng", {"-w", wav, text});
        // Waits up to 20 s for the process; a missing or empty output file counts as not made.
        const bool made = espeak.waitForFinished(20000) && QFileInfo(wav).size() > 0;
        // Uses EXPECT, not ASSERT, so the helper itself returns. Callers stop the test through
        // ASSERT_FALSE(wav.isEmpty()).
        EXPECT_TRUE(made) << "espeak-ng (scripts/setup installs it)";
        return made ? wav : QString();
    }
    // A holder of the real engine, not prepared yet.
    void useRealEngine()
    {
        // Replaces the fixture's holder with one that reads the default archive and unpacks into
        // the temporary "speech" folder. It re-registers the holder so new screens use it.
        holder = std::make_unique<ZVSpeechEngineHolder>(ZVSpeechEngineHolder::defaultArchivePath(), dir.filePath("speech"));
        ZVEnglishWordDisplayController::setHolder(holder.get());
    }
    // The real engine, prepared: takes are recorded and scored for real.
    void prepareRealEngine()
    {
        useRealEngine();
        holder->prepare();
        // Preparation can take long, so this waits up to 60 s for the ready status.
        ASSERT_TRUE(zvtest::waitUntil([&] { return holder->engineStatus() == ZVSpeechEngineHolder::kStatusReady; }, 60000));
    }
    QString storedScore(const QString& enId)
    {
        // Reads the stored rows for E101 and returns the score of the matching enId. It returns an
        // empty string when no row has that id.
        for (const auto& w : ZVEnglishWordDBTool::queryWithSuperId("E101"))
            if (w->enId == enId)
                return w->score;
        return {};
    }
    QTemporaryDir dir;
    std::unique_ptr<ZVSpeechEngineHolder> holder;
};

// Keeps every thread of the global queue busy until released: work handed to it (the scoring
// of a take) waits until the test lets it go.
class GlobalQueueHold {
public:
    // Starts one blocking task per pool thread. Each task signals m_started and then waits on
    // m_go. The constructor takes all m_threads permits from m_started, so it returns only once
    // every thread is occupied. For example, with 8 threads it waits for 8 permits.
    GlobalQueueHold()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        m_threads = pool->maxThreadCount();
        for (int i = 0; i < m_threads; ++i)
            pool->start([this] {
                m_started.release();
                m_go.acquire();
            });
        m_started.acquire(m_threads);
    }
    // Releasing in the destructor frees the pool when the scope ends, including when an ASSERT
    // leaves the scope early.
    ~GlobalQueueHold() { release(); }
    // Zeroing m_threads makes a second call, such as the destructor after an explicit release, do
    // nothing.
    void release()
    {
        if (m_threads) {
            m_go.release(m_threads);
            m_threads = 0;
        }
    }

private:
    int m_threads = 0;
    // Counts tasks that have started running; the constructor waits on it.
    QSemaphore m_started;
    // Held closed until release hands out one permit per blocked task.
    QSemaphore m_go;
};

// Checks that a result arriving after "下一个" still belongs to the word it was recorded for, not to
// the word on screen.
TEST_F(WordDisplay, TwoTakesAcrossNextKeepEachScoreWithItsOwnWord)
{
    const QString wav = spokenWav("hello world");
    ASSERT_FALSE(wav.isEmpty());
    prepareRealEngine();
    auto list = words(2);
    for (const auto& w : list)
        w->enWord = "hello world";
    // The words must be in the store for storedScore to find them.
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray(list, "E101"));
    auto* vc = open(list, 1);
    platform::AudioRecorder::setInputForTesting(wav);
    const QString path = "appCenter/addUserSpokenEnglishScore";

    // The first word's take is stopped, and "下一个" is tapped while it is still being scored.
    ASSERT_TRUE(h.tap(vc->recordButton()));
    // The record id is read right after the tap, since the take is named when recording starts.
    const QString first = vc->lastRecordId();
    ASSERT_FALSE(first.isEmpty());
    h.advance(2.0);
    {
        // While this scope lasts, scoring cannot run, so pause and next both happen before any
        // result. The two checks below confirm the screen has moved to word 2. Leaving the scope
        // frees the pool and lets scoring finish.
        GlobalQueueHold hold;
        ASSERT_TRUE(h.tap(vc->pauseButton()));
        ASSERT_TRUE(h.tap(vc->nextButton()));
        EXPECT_EQ(vc->englishLabel()->text(), u"hello world");
        EXPECT_EQ(vc->indexButton()->currentTitle(), u"2/2");
    }
    // The score is expected on list[0], the word the take was recorded for.
    ASSERT_TRUE(zvtest::waitUntil([&] { return !list[0]->recordId.isEmpty(); }, 60000));
    h.settle();
    // It is kept for the first word, and the second word shows nothing of it.
    EXPECT_EQ(list[0]->recordId, first);
    EXPECT_GT(list[0]->tempScore.toInt(), 0);
    // The stored best was "0", so the first real score becomes the best.
    EXPECT_EQ(list[0]->score, list[0]->tempScore);
    EXPECT_TRUE(list[1]->recordId.isEmpty());
    EXPECT_TRUE(list[1]->tempScore.isEmpty());
    EXPECT_EQ(list[1]->score, u"0");
    // The screen is on word 2, which has no take, so its score, best and left panel stay empty or
    // hidden.
    EXPECT_TRUE(vc->scoreLabel()->text().isEmpty());
    EXPECT_TRUE(vc->highLabel()->text().isEmpty());
    EXPECT_TRUE(vc->middleLeftView()->isHidden());
    // Exactly one upload, carrying the first word's id and score.
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(path) == 1; }));
    EXPECT_EQ(server().lastRequest(path).keys["eId"].toString(), u"71");
    EXPECT_EQ(server().lastRequest(path).keys["score"].toString(), list[0]->tempScore);
    // The store takes the new best for 71 and leaves 72 at "0".
    ASSERT_TRUE(zvtest::waitUntil([&] { return storedScore("71") == list[0]->score; }));
    EXPECT_EQ(storedScore("72"), u"0");

    // The second word's own take.
    ASSERT_TRUE(h.tap(vc->recordButton()));
    const QString second = vc->lastRecordId();
    ASSERT_FALSE(second.isEmpty());
    h.advance(2.0);
    ASSERT_TRUE(h.tap(vc->pauseButton()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !list[1]->recordId.isEmpty(); }, 60000));
    h.settle();
    EXPECT_EQ(list[1]->recordId, second);
    EXPECT_EQ(list[0]->recordId, first);
    EXPECT_EQ(vc->scoreLabel()->text(), list[1]->tempScore);
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(path) == 2; }));
    EXPECT_EQ(server().lastRequest(path).keys["eId"].toString(), u"72");
    EXPECT_EQ(server().lastRequest(path).keys["score"].toString(), list[1]->tempScore);
    // Also requires a non-empty score, so the wait cannot pass merely because both sides are
    // empty.
    ASSERT_TRUE(zvtest::waitUntil([&] { return storedScore("72") == list[1]->score && !list[1]->score.isEmpty(); }));
    EXPECT_EQ(storedScore("71"), list[0]->score);
    // Resets the recorder input so later tests do not record this file.
    platform::AudioRecorder::setInputForTesting({});
}

TEST_F(WordDisplay, ATakeOfSilenceIsReportedAndNotUploaded)
{
    prepareRealEngine();
    auto list = words(1);
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray(list, "E101"));
    auto* vc = open(list, 1);
    // With "silence" as recorder input, the engine hears no speech.
    platform::AudioRecorder::setInputForTesting("silence");
    ASSERT_TRUE(h.tap(vc->recordButton()));
    h.advance(2.0);
    ASSERT_TRUE(h.tap(vc->pauseButton()));
    // Scoring may take up to 60 s before the toast appears.
    ASSERT_TRUE(zvtest::waitUntil([&] { return h.hudText() == u"没有听到声音，请再读一遍"; }, 60000));
    // Waits for the fade-in so the screenshot shows the toast.
    h.advance(0.3);  // the toast has faded in
    h.screenshot("word_display_silent_take");
    EXPECT_TRUE(list[0]->recordId.isEmpty());
    EXPECT_TRUE(list[0]->tempScore.isEmpty());
    EXPECT_EQ(list[0]->score, u"0");
    EXPECT_TRUE(vc->scoreLabel()->text().isEmpty());
    EXPECT_TRUE(vc->middleLeftView()->isHidden());
    // Gives any late upload time to appear before counting zero.
    h.advance(1.0);
    EXPECT_EQ(server().requestCount("appCenter/addUserSpokenEnglishScore"), 0);
    EXPECT_EQ(storedScore("71"), u"0");
    platform::AudioRecorder::setInputForTesting({});
}

// Without a microphone the tap is refused at once: the toast shows immediately and the engine
// never starts recording.
TEST_F(WordDisplay, WithoutAMicrophoneATapSaysSoAndStartsNoTake)
{
    prepareRealEngine();
    auto list = words(1);
    auto* vc = open(list, 1);
    platform::AudioRecorder::setInputForTesting({});
    // The audio session is told what devices exist for testing. resetForTesting at the end undoes
    // this.
    platform::AudioSession::sharedInstance().setDevicesForTesting(true, false);
    ASSERT_TRUE(h.tap(vc->recordButton()));
    EXPECT_EQ(h.hudText(), u"没有可用的麦克风，无法录音");
    EXPECT_FALSE(holder->engine()->isRecording());
    // After two seconds the buttons are still in the idle state, so no take began late.
    h.advance(2.0);
    EXPECT_FALSE(vc->recordButton()->isHidden());
    EXPECT_TRUE(vc->pauseButton()->isHidden());
    EXPECT_TRUE(list[0]->recordId.isEmpty());
    platform::AudioSession::sharedInstance().resetForTesting();
}

// The first use of the engine: a tap in the moments after the page opened, while the engine is
// being prepared, waits for it under a busy message and records the word then. While the take
// records, the hint under the stop button says so.
TEST_F(WordDisplay, ATapWhileTheEngineGetsReadyWaitsForItAndThenRecords)
{
    // The real engine is made, but preparation starts only after the screen opens.
    const QString wav = spokenWav("cat");
    ASSERT_FALSE(wav.isEmpty());
    useRealEngine();
    auto list = words(1);
    auto* vc = open(list, 1);
    holder->prepare();
    // Right after prepare the status is still starting, so the tap below lands while the engine is
    // getting ready.
    ASSERT_EQ(holder->engineStatus(), ZVSpeechEngineHolder::kStatusStarting);
    EXPECT_TRUE(h.hasText("语音引擎准备中..."));
    EXPECT_FALSE(h.hasText("点击录音"));
    platform::AudioRecorder::setInputForTesting(wav);
    ASSERT_TRUE(h.tap(vc->recordButton()));
    // The tap shows the busy toast and defers the take instead of recording.
    EXPECT_EQ(h.hudText(), u"录音引擎准备中...");
    EXPECT_FALSE(holder->engine()->isRecording());
    EXPECT_FALSE(vc->recordButton()->isHidden());
    h.screenshot("word_display_engine_preparing");

    // Once ready, the deferred tap starts recording by itself with this screen as the engine's
    // delegate. The busy toast is gone and the stop button shows.
    ASSERT_TRUE(zvtest::waitUntil([&] { return holder->engineStatus() == ZVSpeechEngineHolder::kStatusReady; }, 60000));
    h.settle();
    EXPECT_TRUE(holder->engine()->isRecording());
    EXPECT_EQ(holder->engine()->delegate(), vc);
    EXPECT_TRUE(h.hudText().isEmpty()) << h.hudText().toStdString();
    EXPECT_TRUE(vc->recordButton()->isHidden());
    EXPECT_FALSE(vc->pauseButton()->isHidden());
    EXPECT_TRUE(h.hasText("最多60s"));
    EXPECT_FALSE(h.hasText("点击录音"));

    h.advance(1.0);
    ASSERT_TRUE(h.tap(vc->pauseButton()));
    EXPECT_TRUE(h.hasText("点击录音"));
    EXPECT_FALSE(h.hasText("最多60s"));
    // The take's id, read from the screen, is the one stored on the word.
    ASSERT_TRUE(zvtest::waitUntil([&] { return !list[0]->recordId.isEmpty(); }, 60000));
    EXPECT_EQ(list[0]->recordId, vc->lastRecordId());
    platform::AudioRecorder::setInputForTesting({});
}

TEST_F(WordDisplay, ATapWhenTheEngineFailedSaysSo)
{
    // The fixture's holder points at a missing archive, so preparing fails.
    holder->prepare();
    ASSERT_TRUE(zvtest::waitUntil([&] { return holder->engineStatus() == ZVSpeechEngineHolder::kStatusFailed; }));
    auto* vc = open(words(1), 1);
    // The failure alert opened with the screen is dismissed first, so the record tap reaches the
    // button.
    ASSERT_TRUE(h.tapAlertAction("确定"));
    h.advance(0.5);
    EXPECT_TRUE(h.hasText("语音引擎不可用"));
    ASSERT_TRUE(h.tap(vc->recordButton()));
    EXPECT_EQ(h.hudText(), u"语音引擎不可用");
    EXPECT_FALSE(vc->recordButton()->isHidden());
    EXPECT_TRUE(vc->pauseButton()->isHidden());
}

// Case table: title, pill width and whether last and next are enabled. The 101/101 title widens
// the pill from 60 to 80. A single word disables both steps, and a middle index enables both.
TEST_F(WordDisplay, IndexPillAndStepButtonsFollowTheList)
{
    struct Case {
        int count;
        qint64 index;
        QString title;
        double width;
        bool last, next;
    };
    for (const Case& c : {Case{100, 1, "1/100", 60, false, true}, Case{101, 101, "101/101", 80, true, false},
                          Case{1, 1, "1/1", 60, false, false}, Case{3, 2, "2/3", 60, true, true}}) {
        auto* vc = open(words(c.count), c.index);
        EXPECT_EQ(vc->indexButton()->currentTitle(), c.title) << c.count;
        EXPECT_EQ(vc->indexButton()->width(), c.width) << c.count;
        EXPECT_EQ(vc->lastButton()->isEnabled(), c.last) << c.count;
        EXPECT_EQ(vc->nextButton()->isEnabled(), c.next) << c.count;
        EXPECT_EQ(vc->title(), u"读音");
        EXPECT_EQ(vc->englishLabel()->text(), QStringLiteral("word%1").arg(c.index));
        // Only the 3-word case walks the steps: next reaches 3/3 and disables next, and two taps
        // of last return to word1 and disable last.
        if (c.count == 3) {
            h.screenshot("word_display_middle");
            ASSERT_TRUE(h.tap(vc->nextButton()));
            EXPECT_EQ(vc->indexButton()->currentTitle(), u"3/3");
            EXPECT_FALSE(vc->nextButton()->isEnabled());
            ASSERT_TRUE(h.tap(vc->lastButton()));
            ASSERT_TRUE(h.tap(vc->lastButton()));
            EXPECT_EQ(vc->englishLabel()->text(), u"word1");
            EXPECT_FALSE(vc->lastButton()->isEnabled());
        }
    }
}

TEST_F(WordDisplay, ReferenceTextIsEverythingAfterTheFirstColon)
{
    // Everything after the first colon is kept, including the leading space. Text without a colon
    // is returned whole, and text ending in a colon gives an empty string. For example, "Tip:
    // time: now" gives " time: now".
    const QList<QPair<QString, QString>> cases{{"Lesson 1: Hello world", " Hello world"},
                                               {"Tip: time: now", " time: now"},
                                               {"cat", "cat"},
                                               {"ends:", ""}};
    for (const auto& [enWord, ref] : cases)
        EXPECT_EQ(ZVEnglishWordDisplayController::referenceText(enWord), ref) << enWord.toStdString();
}

TEST_F(WordDisplay, SpeechRequestIsNested)
{
    // The reference text is passed on unchanged, leading space included.
    const QJsonObject r = ZVEnglishWordDisplayController::speechRequest("dev-1", " Hello");
    EXPECT_EQ(r["app"].toObject()["userId"].toString(), u"dev-1");
    const QJsonObject audio = r["audio"].toObject();
    EXPECT_EQ(audio["audioType"].toString(), u"wav");
    // The audio block describes 16 kHz mono audio at 2 bytes per sample.
    EXPECT_EQ(audio["sampleRate"].toInt(), 16000);
    EXPECT_EQ(audio["channel"].toInt(), 1);
    EXPECT_EQ(audio["sampleBytes"].toInt(), 2);
    const QJsonObject request = r["request"].toObject();
    EXPECT_EQ(request["coreType"].toString(), u"en.sent.score");
    EXPECT_EQ(request["refText"].toString(), u" Hello");
    EXPECT_EQ(request["rank"].toInt(), 100);
    // Only the app, audio and request keys appear at the top level.
    EXPECT_EQ(r.size(), 3);
}

TEST_F(WordDisplay, RecordIdNamesOnlyAPlainFile)
{
    // Letters, digits, underscore and hyphen are accepted. Empty ids, slashes, dots and non-ASCII
    // ids are rejected.
    const QList<QPair<QString, bool>> cases{{"a1_B-2", true}, {"", false}, {"../x", false}, {"a/b", false}, {"a.b", false}, {"记录", false}};
    for (const auto& [id, ok] : cases)
        EXPECT_EQ(ZVEnglishWordDisplayController::isSafeRecordId(id), ok) << id.toStdString();
}

TEST_F(WordDisplay, EachTakeUploadsItsScoreAndTheStoreKeepsTheBest)
{
    auto list = words(2);
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray(list, "E101"));
    auto* vc = open(list, 1);
    EXPECT_TRUE(vc->middleLeftView()->isHidden());
    const QString path = "appCenter/addUserSpokenEnglishScore";
    // Each pair is a take's score and the best the store should then hold: 70 then 90 raise it,
    // while 80 leaves 90.
    const QList<QPair<int, QString>> takes{{70, "70"}, {90, "90"}, {80, "90"}};
    int n = 0;
    for (const auto& [score, stored] : takes) {
        const QString take = QStringLiteral("take%1").arg(++n);
        // Drives takes directly through takeStarted and resultReceived, so no prepared engine is
        // needed.
        vc->takeStarted(take);
        vc->resultReceived(holder->engine(), take, answer(take, score));
        // Every take uploads, including the lower 80; n is the expected count so far.
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(path) == n; }));
        const dev::DevRequest req = server().lastRequest(path);
        EXPECT_EQ(req.keys["score"].toString(), QString::number(score));
        EXPECT_EQ(req.keys["eId"].toString(), u"71");
        EXPECT_FALSE(req.keys["token"].toString().isEmpty());
        ASSERT_TRUE(zvtest::waitUntil([&] { return ZVEnglishWordDBTool::queryWithSuperId("E101").value(0)->score == stored; })) << score;
    }
    // The word's score holds the best (90), tempScore the latest take (80). The score label shows
    // the latest, the high label the best.
    EXPECT_EQ(list[0]->score, u"90");
    EXPECT_EQ(list[0]->tempScore, u"80");
    EXPECT_EQ(vc->scoreLabel()->text(), u"80");
    EXPECT_EQ(vc->highLabel()->text(), u"历史最佳成绩: 90分");
    EXPECT_FALSE(vc->middleLeftView()->isHidden());
    EXPECT_FALSE(vc->middleRightView()->isHidden());
    h.screenshot("word_display_scored");

    // A later change of the network status uploads no take again.
    platform::Reachability::shared().setOverride(platform::Reachability::NotReachable);
    platform::Reachability::shared().setOverride(platform::Reachability::ViaWWAN);
    h.advance(0.5);
    EXPECT_EQ(server().requestCount(path), 3);

    // The next word has no take: no side panels, and its own id goes with its own take.
    ASSERT_TRUE(h.tap(vc->nextButton()));
    EXPECT_TRUE(vc->middleLeftView()->isHidden());
    vc->takeStarted("take9");
    vc->resultReceived(holder->engine(), "take9", answer("take9", 55));
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(path) == 4; }));
    EXPECT_EQ(server().lastRequest(path).keys["eId"].toString(), u"72");
    EXPECT_EQ(server().lastRequest(path).keys["score"].toString(), u"55");
}

TEST_F(WordDisplay, WithoutNetworkTheBestRisesOnlyOnTheScreen)
{
    // Offline, the word's score rises to 88 on screen, but nothing is uploaded and the store keeps
    // "0".
    platform::Reachability::shared().setOverride(platform::Reachability::NotReachable);
    auto list = words(1);
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray(list, "E101"));
    auto* vc = open(list, 1);
    vc->takeStarted("take1");
    vc->resultReceived(holder->engine(), "take1", answer("take1", 88));
    h.advance(0.5);
    EXPECT_EQ(list[0]->score, u"88");
    EXPECT_EQ(server().requestCount("appCenter/addUserSpokenEnglishScore"), 0);
    EXPECT_EQ(ZVEnglishWordDBTool::queryWithSuperId("E101").value(0)->score, u"0");
}

TEST_F(WordDisplay, AnswerWithoutScoreWithAnUnsafeIdOrOfNoTakeChangesNothing)
{
    auto list = words(1);
    auto* vc = open(list, 1);
    vc->takeStarted("t1");
    // Three answers are ignored: one without overall, one with an unsafe id, and one for a take
    // never started.
    vc->resultReceived(holder->engine(), "t1", R"({"recordId":"t1","result":{}})");
    vc->takeStarted("../../x");
    vc->resultReceived(holder->engine(), "../../x", answer("../../x", 99));
    // An answer for a take this screen never started.
    vc->resultReceived(holder->engine(), "t9", answer("t9", 99));
    h.advance(0.5);
    EXPECT_EQ(list[0]->score, u"0");
    EXPECT_TRUE(list[0]->recordId.isEmpty());
    EXPECT_EQ(server().requestCount("appCenter/addUserSpokenEnglishScore"), 0);
}

// Each pass builds a fresh failing holder; the failure happens either before the screen opens or
// while it waits.
TEST_F(WordDisplay, EngineFailureShowsTheAlert)
{
    // Failed before the screen opens, or while it waits.
    for (bool before : {true, false}) {
        holder = std::make_unique<ZVSpeechEngineHolder>(dir.filePath("missing.zip"), dir.filePath("speech"));
        ZVEnglishWordDisplayController::setHolder(holder.get());
        if (before) {
            holder->prepare();
            ASSERT_TRUE(zvtest::waitUntil([&] { return holder->engineStatus() == ZVSpeechEngineHolder::kStatusFailed; }));
        }
        open(words(1), 1);
        if (!before) {
            holder->prepare();
            ASSERT_TRUE(zvtest::waitUntil([&] { return holder->engineStatus() == ZVSpeechEngineHolder::kStatusFailed; }));
        }
        h.advance(0.5);
        ui::AlertController* alert = h.visibleAlert();
        ASSERT_NE(alert, nullptr) << before;
        EXPECT_EQ(alert->title(), u"提示");
        EXPECT_EQ(alert->message(), u"初始化引擎失败！");
        if (before)
            h.screenshot("word_display_engine_failed");
        ASSERT_TRUE(h.tapAlertAction("确定"));
        h.advance(0.5);
        EXPECT_EQ(h.visibleAlert(), nullptr);
        // Clears the stack so the next pass opens a new screen and looks for a new alert.
        nav->setViewControllers({new ui::ViewController()}, false);
        h.settle();
    }
}

TEST_F(WordDisplay, ASpokenTakeIsScoredUploadedAndReplayed)
{
    const QString wav = spokenWav("hello world");
    ASSERT_FALSE(wav.isEmpty());
    // The screen opens while the engine is still being prepared and waits for it.
    useRealEngine();
    holder->prepare();
    auto list = words(1);
    // Because of the colon, the reference text is " hello world", which matches the spoken file.
    list[0]->enWord = "Greeting: hello world";
    auto* vc = open(list, 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return holder->engineStatus() == ZVSpeechEngineHolder::kStatusReady; }, 60000));
    // A screen opened during preparation becomes the engine's delegate once it is ready.
    EXPECT_EQ(holder->engine()->delegate(), vc);

    platform::AudioRecorder::setInputForTesting(wav);
    ASSERT_TRUE(h.tap(vc->recordButton()));
    EXPECT_FALSE(vc->lastRecordId().isEmpty());
    EXPECT_TRUE(vc->recordButton()->isHidden());
    EXPECT_FALSE(vc->pauseButton()->isHidden());
    EXPECT_TRUE(holder->engine()->isRecording());
    h.advance(2.0);
    ASSERT_TRUE(h.tap(vc->pauseButton()));
    EXPECT_FALSE(vc->recordButton()->isHidden());
    ASSERT_TRUE(zvtest::waitUntil([&] { return !list[0]->recordId.isEmpty(); }, 60000));
    EXPECT_EQ(list[0]->recordId, vc->lastRecordId());
    EXPECT_GT(list[0]->tempScore.toInt(), 0);
    // The take's audio is kept as recordId.wav under the voice path, which is what replay plays.
    EXPECT_TRUE(QFileInfo(ZVFileLocalPath::getVoicePath() + "/" + list[0]->recordId + ".wav").isFile());
    const QString path = "appCenter/addUserSpokenEnglishScore";
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(path) == 1; }));
    EXPECT_EQ(server().lastRequest(path).keys["score"].toString(), list[0]->tempScore);
    EXPECT_EQ(server().lastRequest(path).keys["eId"].toString(), u"71");

    ASSERT_TRUE(h.tap(vc->playButton()));
    EXPECT_TRUE(vc->playButton()->isSelected());
    // The take lasts about 2 s, so after 5 s playback has ended and the button is deselected.
    h.advance(5.0);
    EXPECT_FALSE(vc->playButton()->isSelected());
    platform::AudioRecorder::setInputForTesting({});
}

TEST_F(WordDisplay, TheHornDiscardsARecordingAndTheReplayFirstOnlyStopsTheReference)
{
    const QString wav = spokenWav("hello world");
    ASSERT_FALSE(wav.isEmpty());
    prepareRealEngine();
    auto list = words(1);
    // Gives the word a reference recording served at files/english/cat.mp3.
    list[0]->fileUrl = audioURL("cat");
    auto* vc = open(list, 1);
    ZVAudioPlayer* player = ZVAudioPlayer::audioPlayer();
    const QString reference = ZVCloudLearnHTTPTool::englishFilePath(list[0]->fileUrl);

    // A spoken take, scored.
    platform::AudioRecorder::setInputForTesting(wav);
    ASSERT_TRUE(h.tap(vc->recordButton()));
    h.advance(2.0);
    ASSERT_TRUE(h.tap(vc->pauseButton()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !list[0]->recordId.isEmpty(); }, 60000));
    // The second take records silence; the horn discards it before it is scored.
    platform::AudioRecorder::setInputForTesting("silence");

    // The horn while recording: the take is dropped, the record button is back, the reference plays.
    ASSERT_TRUE(h.tap(vc->recordButton()));
    EXPECT_TRUE(holder->engine()->isRecording());
    ASSERT_TRUE(h.tap(vc->horeButton()));
    EXPECT_FALSE(holder->engine()->isRecording());
    EXPECT_FALSE(vc->recordButton()->isHidden());
    EXPECT_TRUE(vc->pauseButton()->isHidden());
    ASSERT_TRUE(zvtest::waitUntil([&] { return player->isPlay() && player->player()->source() == reference; }));
    // The reference is fetched from the school once.
    EXPECT_EQ(server().requestCount("files/english/cat.mp3"), 1);

    // The replay first only stops the reference, then plays the take.
    ASSERT_TRUE(h.tap(vc->playButton()));
    EXPECT_FALSE(player->isPlay());
    EXPECT_FALSE(vc->playButton()->isSelected());
    ASSERT_TRUE(h.tap(vc->playButton()));
    EXPECT_TRUE(vc->playButton()->isSelected());
    EXPECT_EQ(player->player()->source(), ZVFileLocalPath::getVoicePath() + "/" + list[0]->recordId + ".wav");
    player->stopPlay();
    EXPECT_FALSE(vc->playButton()->isSelected());
    platform::AudioRecorder::setInputForTesting({});
}

TEST_F(WordDisplay, TheWordListOpensThePracticeAndShowsTheRaisedScoreOnReturn)
{
    auto type = std::make_shared<ZVEnglishLearnType>();
    type->ekCode = "E101";
    auto* list = new ZVEnglishWordListViewController();
    list->setLearnType(type);
    push(list);
    // Waits for the list to fill past two rows before tapping row 1.
    ASSERT_TRUE(zvtest::waitUntil([&] { return list->dataSource().size() > 2; }));
    h.settle();
    tapRow(list->tableView(), {0, 1});
    auto* vc = top<ZVEnglishWordDisplayController>();
    ASSERT_NE(vc, nullptr);
    // Row 1 opens the practice at 1-based index 2, showing that row's word.
    EXPECT_EQ(vc->index(), 2);
    EXPECT_EQ(vc->englishLabel()->text(), list->dataSource().at(1)->enWord);

    vc->takeStarted("take1");
    vc->resultReceived(holder->engine(), "take1", answer("take1", 97));
    // Away and back: the word keeps its take's panels and score.
    ASSERT_TRUE(h.tap(vc->nextButton()));
    EXPECT_TRUE(vc->middleLeftView()->isHidden());
    ASSERT_TRUE(h.tap(vc->lastButton()));
    EXPECT_FALSE(vc->middleLeftView()->isHidden());
    EXPECT_EQ(vc->scoreLabel()->text(), u"97");

    ASSERT_TRUE(h.tapBack(nav));
    h.advance(0.5);
    auto* cell = static_cast<ZVEnglishWordTableViewCell*>(list->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(cell, nullptr);
    // After returning, the list cell for the word shows the raised score.
    EXPECT_EQ(cell->scoreLabel()->text(), u"97");
}

} // namespace ZVEnglishWordDisplayControllerTest
