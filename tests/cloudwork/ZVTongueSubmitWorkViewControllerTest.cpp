// The spoken-English hand-in against the local server and the speech engine: the take's
// request, the engine's readiness, takes and their scores, the best score, the MP3 of the last
// take handed in with its score and fetched back as it was sent, and the failures on the way.
#include "model/DevUploadStore.h"
#include "AlertController.h"
#include "AudioRecorder.h"
#include "AudioSession.h"
#include "Dispatch.h"
#include "HandInTest.h"
#include "Keyboard.h"
#include "LostAnswers.h"
#include "SchoolWrites.h"
#include "MediaDecoder.h"
#include "NotificationCenter.h"
#include "SpeechEngine.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCloudWorkHTTPTool.h"
#include "ZVFileLocalPath.h"
#include "ZVSpeechEngineHolder.h"
#include "ZVTextView.h"
#include "ZVTongueSubmitWorkViewController.h"
#include "ZVWorkDetailModel.h"
#include "ZVError.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

namespace ZVTongueSubmitWorkViewControllerTest {

using handintest::HandInTest;

const QString kEnglish = QStringLiteral("I like red. My bag is blue.");

// Sample rate and channel count of the first MPEG audio frame of an MP3 file.
std::pair<int, int> mp3Format(const QByteArray& b)
{
    qsizetype i = 0;
    if (b.startsWith("ID3") && b.size() > 10)
        i = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    for (; i + 4 <= b.size(); ++i) {
        const auto b1 = uchar(b[i + 1]), b2 = uchar(b[i + 2]), b3 = uchar(b[i + 3]);
        const int version = (b1 >> 3) & 3, rateIndex = (b2 >> 2) & 3;
        if (uchar(b[i]) != 0xFF || (b1 & 0xE0) != 0xE0 || version == 1 || rateIndex == 3)
            continue;
        static const int base[3] = {44100, 48000, 32000};
        return {base[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4), ((b3 >> 6) & 3) == 3 ? 1 : 2};
    }
    return {0, 0};
}

QString answer(const QString& recordId, const QJsonValue& overall)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"recordId", recordId}, {"result", QJsonObject{{"overall", overall}}}}).toJson());
}

class TongueWork : public HandInTest {
protected:
    // The engine's resources are unpacked once for the suite; each test prepares its own engine.
    static void SetUpTestSuite() { speech = new QTemporaryDir; }
    static void TearDownTestSuite()
    {
        delete speech;
        speech = nullptr;
    }
    void SetUp() override
    {
        HandInTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // An engine of its own that nobody prepares unless the test does.
        useHolder(dir.filePath(QStringLiteral("missing.zip")));
    }
    void TearDown() override
    {
        platform::AudioRecorder::setInputForTesting({});
        nav->setViewControllers({root}, false);
        h->settle();
        platform::dispatch::waitForGlobal();
        zvtest::processEvents();
        ZVTongueSubmitWorkViewController::setHolder(nullptr);
        holder.reset();
        HandInTest::TearDown();
    }
    void useHolder(const QString& archive)
    {
        ZVTongueSubmitWorkViewController::setHolder(nullptr);
        holder = std::make_unique<ZVSpeechEngineHolder>(archive, speech->path());
        ZVTongueSubmitWorkViewController::setHolder(holder.get());
    }
    void readyEngine()
    {
        useHolder(ZVSpeechEngineHolder::defaultArchivePath());
        holder->prepare();
        ASSERT_TRUE(zvtest::waitUntil([&] { return holder->engineStatus() == ZVSpeechEngineHolder::kStatusReady; }, 60000));
    }
    void open()
    {
        vc = new ZVTongueSubmitWorkViewController();
        vc->setProperty("workId", QStringLiteral("9003"));
        vc->setProperty("workType", QStringLiteral("7"));
        vc->setProperty("englishText", kEnglish);
        push(vc);
    }
    // A take of the input, stopped with the pause button after that many seconds, and its score.
    void take(double seconds)
    {
        const QString before = vc->resultRecordId();
        h->tap(vc->recordButton());
        ASSERT_FALSE(vc->lastRecordId().isEmpty());
        EXPECT_TRUE(vc->recordButton()->isHidden());
        EXPECT_EQ(vc->label01()->text(), QStringLiteral("最多30s"));
        EXPECT_TRUE(vc->middleLeftView()->isHidden());
        h->advance(seconds);
        h->tap(vc->pauseButton());
        EXPECT_FALSE(vc->recordButton()->isHidden());
        ASSERT_TRUE(zvtest::waitUntil([&] { return vc->resultRecordId() == vc->lastRecordId() && vc->resultRecordId() != before; }, 60000));
        h->settle();
    }
    // The screen with the engine ready and one take of silence scored.
    void openWithATake()
    {
        readyEngine();
        open();
        platform::AudioRecorder::setInputForTesting(QStringLiteral("silence"));
        take(0.5);
    }
    void submit()
    {
        h->tap(vc->submitButton());
        h->settle();
    }
    QString voiceFile(const QString& recordId, const QString& suffix) const
    {
        return ZVFileLocalPath::getVoicePath() + u'/' + recordId + suffix;
    }

    static inline QTemporaryDir* speech = nullptr;
    QTemporaryDir dir;
    std::unique_ptr<ZVSpeechEngineHolder> holder;
    ZVTongueSubmitWorkViewController* vc = nullptr;
};

TEST_F(TongueWork, ShowsTheTextAndHandsTheEngineTheExactRequest)
{
    open();
    EXPECT_EQ(vc->title(), QStringLiteral("交作业"));
    EXPECT_TRUE(h->hasText(QStringLiteral("请朗读以下英文")));
    EXPECT_EQ(vc->englishLabel()->text(), kEnglish);
    EXPECT_EQ(vc->label01()->text(), QStringLiteral("点击录音"));
    EXPECT_EQ(vc->textView()->placeLabel()->text(), QStringLiteral("回答老师问题..."));
    EXPECT_TRUE(vc->pauseButton()->isHidden());
    EXPECT_TRUE(vc->middleLeftView()->isHidden());
    EXPECT_TRUE(vc->middleRightView()->isHidden());
    const QJsonObject expected{
        {"app", QJsonObject{{"userId", platform::SpeechEngine::deviceId()}}},
        {"audio", QJsonObject{{"audioType", "wav"}, {"sampleRate", 16000}, {"channel", 1}, {"sampleBytes", 2}}},
        {"request", QJsonObject{{"coreType", "en.sent.score"}, {"refText", kEnglish}, {"rank", 100}}}};
    EXPECT_EQ(vc->engineRequest(), expected);
    EXPECT_TRUE(vc->engineRequest()["request"].toObject()["rank"].isDouble());
    h->screenshot(QStringLiteral("cloudwork_tongue_idle"));

    // A phone's on-screen keyboard moves the screen out of its way and back; typing on the
    // computer's keyboard (no on-screen one) leaves the sentence where it is.
    const struct {
        double keyboard;
        double shownY;
    } cases[] = {{0, 64}, {platform::Keyboard::onScreenHeight, -116}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyboard);
        platform::Keyboard::shared().setHeight(c.keyboard);
        h->tap(vc->textView()->textView());
        h->advance(0.5);
        EXPECT_TRUE(platform::Keyboard::shared().isVisible());
        EXPECT_EQ(vc->view()->frame().y(), c.shownY);
        vc->view()->endEditing(true);
        h->advance(0.5);
        EXPECT_EQ(vc->view()->frame().y(), 64);
    }
}

TEST_F(TongueWork, AnEngineThatFailedOrFailsShowsTheAlertAndOneThatIsReadyListens)
{
    struct Case {
        const char* name;
        bool prepareBefore;
        bool works;
    };
    const Case cases[] = {{"failed before", true, false}, {"fails while waiting", false, false}, {"ready before", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useHolder(c.works ? ZVSpeechEngineHolder::defaultArchivePath() : dir.filePath(QStringLiteral("missing.zip")));
        const int wanted = c.works ? ZVSpeechEngineHolder::kStatusReady : ZVSpeechEngineHolder::kStatusFailed;
        if (c.prepareBefore) {
            holder->prepare();
            ASSERT_TRUE(zvtest::waitUntil([&] { return holder->engineStatus() == wanted; }, 60000));
        }
        open();
        if (!c.prepareBefore) {
            holder->prepare();
            ASSERT_TRUE(zvtest::waitUntil([&] { return holder->engineStatus() == wanted; }, 60000));
        }
        h->advance(0.5);
        ui::AlertController* alert = h->visibleAlert();
        if (c.works) {
            EXPECT_EQ(alert, nullptr);
            EXPECT_EQ(holder->engine()->delegate(), vc);
        } else {
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->title(), u"提示");
            EXPECT_EQ(alert->message(), u"初始化引擎失败！");
            ASSERT_TRUE(h->tapAlertAction(QStringLiteral("确定")));
            h->advance(0.5);
        }
        nav->setViewControllers({root}, false);
        h->settle();
    }
}

// A tap in the first moments after opening, while the engine is still being prepared, waits
// for it under a busy message and then starts the take asked for.
TEST_F(TongueWork, ATapWhileTheEngineGetsReadyWaitsForItAndThenRecords)
{
    useHolder(ZVSpeechEngineHolder::defaultArchivePath());
    open();
    platform::AudioRecorder::setInputForTesting(QStringLiteral("silence"));
    holder->prepare();
    ASSERT_EQ(holder->engineStatus(), ZVSpeechEngineHolder::kStatusStarting);
    h->tap(vc->recordButton());
    EXPECT_TRUE(vc->isWaitingForEngine());
    EXPECT_EQ(h->hudText(), QStringLiteral("录音引擎准备中..."));
    EXPECT_TRUE(vc->lastRecordId().isEmpty());
    EXPECT_FALSE(vc->recordButton()->isHidden());

    ASSERT_TRUE(zvtest::waitUntil([&] { return holder->engineStatus() == ZVSpeechEngineHolder::kStatusReady; }, 60000));
    EXPECT_FALSE(vc->isWaitingForEngine());
    EXPECT_FALSE(vc->lastRecordId().isEmpty());
    EXPECT_TRUE(vc->recordButton()->isHidden());
    EXPECT_EQ(vc->label01()->text(), QStringLiteral("最多30s"));
    EXPECT_EQ(holder->engine()->delegate(), vc);
    EXPECT_TRUE(h->hudText().isEmpty()) << h->hudText().toStdString();
    h->tap(vc->pauseButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->resultRecordId() == vc->lastRecordId(); }, 60000));
}

// Every part of a result panel lies inside it: a view is cut to its superview's rectangle.
TEST_F(TongueWork, TheResultPanelsHoldTheirPartsWhole)
{
    open();
    for (ui::View* panel : {vc->middleLeftView(), vc->middleRightView()}) {
        EXPECT_EQ(panel->frame().maxY(), vc->middleView()->bounds().height());
        EXPECT_GE(panel->frame().minY(), 1) << "on the recording panel's top line";
        for (ui::View* part : panel->subviews()) {
            EXPECT_GE(part->frame().minY(), 0);
            EXPECT_LE(part->frame().maxY(), panel->bounds().height());
        }
    }
    const QList<ui::View*> parts = vc->middleRightView()->subviews();
    const auto caption = std::find_if(parts.begin(), parts.end(), [](ui::View* v) {
        auto* label = qobject_cast<ui::Label*>(v);
        return label && label->text() == u"我的录音";
    });
    ASSERT_NE(caption, parts.end());
    EXPECT_EQ((*caption)->frame().minY() - vc->playButton()->frame().maxY(), 10);
}

TEST_F(TongueWork, WithoutAMicrophoneATapSaysSoAndStartsNoTake)
{
    readyEngine();
    open();
    platform::AudioSession::sharedInstance().setDevicesForTesting(true, false);
    h->tap(vc->recordButton());
    EXPECT_EQ(h->hudText(), QStringLiteral("没有可用的麦克风，无法录音")) << "not that the engine is getting ready";
    EXPECT_TRUE(vc->lastRecordId().isEmpty());
    h->advance(2);
    EXPECT_FALSE(vc->recordButton()->isHidden());
    EXPECT_EQ(vc->label01()->text(), QStringLiteral("点击录音"));
    platform::AudioSession::sharedInstance().resetForTesting();
}

TEST_F(TongueWork, AReplayWithoutASoundDeviceSaysSoAndStaysReady)
{
    openWithATake();
    h->advance(2);
    const struct {
        const char* name;
        bool output;
        QString told;
        bool replays;
    } cases[] = {{"no sound device", false, QStringLiteral("没有可用的声音设备，无法播放"), false}, {"a sound device", true, QString(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::AudioSession::sharedInstance().setDevicesForTesting(c.output, true);
        h->tap(vc->playButton());
        EXPECT_EQ(h->hudText(), c.told);
        EXPECT_EQ(vc->playButton()->isSelected(), c.replays);
        EXPECT_EQ(holder->engine()->isReplaying(), c.replays);
        if (c.replays) {
            h->tap(vc->playButton());
            EXPECT_FALSE(vc->playButton()->isSelected());
        }
        h->advance(2);
    }
    platform::AudioSession::sharedInstance().resetForTesting();
}

// Each text of the recording panel lies between its two lines, clear of the answer box below
// (the hint under the button while idle and while recording), and the best score says what it is.
TEST_F(TongueWork, ThePanelsTextsStayOffTheLinesAndTheBestScoreIsNamed)
{
    openWithATake();
    vc->resultReceived(holder->engine(), vc->lastRecordId(), answer(vc->lastRecordId(), 34));
    h->settle();
    EXPECT_EQ(vc->highLabel()->text(), QStringLiteral("最佳成绩: 34分"));
    EXPECT_EQ(vc->scoreLabel()->text(), QStringLiteral("34"));
    h->screenshot(QStringLiteral("cloudwork_tongue_best"));

    const ui::Rect panel = vc->middleView()->frameInWindow();
    const double answerTop = vc->textView()->frameInWindow().minY();
    QList<ui::View*> texts{vc->label01(), vc->highLabel()};
    for (const QString& caption : {QStringLiteral("测试得分"), QStringLiteral("我的录音")}) {
        ui::View* label = h->findViewWithText(caption);
        ASSERT_NE(label, nullptr) << caption.toStdString();
        texts << label;
    }
    for (bool recording : {false, true}) {
        SCOPED_TRACE(recording ? "recording" : "idle");
        if (recording) {
            h->tap(vc->recordButton());
            ASSERT_EQ(vc->label01()->text(), QStringLiteral("最多30s"));
        }
        for (ui::View* text : texts) {
            if (!text->isVisible())
                continue;
            const ui::Rect r = text->frameInWindow();
            SCOPED_TRACE(static_cast<ui::Label*>(text)->text().toStdString());
            EXPECT_GE(r.minY(), panel.minY() + 1) << "on the panel's top line";
            EXPECT_LE(r.maxY(), panel.maxY() - 1) << "on the panel's bottom line";
            EXPECT_LE(r.maxY(), answerTop) << "on the answer box's top edge";
        }
    }
    h->tap(vc->pauseButton());
    h->settle();
}

TEST_F(TongueWork, WithoutAScoreNothingIsConvertedOrSent)
{
    open();
    // The engine is not ready: a tap on record starts nothing and leaves the screen idle.
    h->tap(vc->recordButton());
    h->settle();
    EXPECT_FALSE(vc->recordButton()->isHidden());
    EXPECT_EQ(vc->label01()->text(), QStringLiteral("点击录音"));
    h->advance(2);
    submit();
    EXPECT_EQ(h->hudText(), QStringLiteral("请先答题"));
    h->advance(2);
    EXPECT_TRUE(QDir(ZVFileLocalPath::getVoicePath()).entryList({QStringLiteral("*.mp3")}).isEmpty());
    EXPECT_EQ(server().requestCount(QStringLiteral("block/init")), 0);
    EXPECT_EQ(handIns(), 0);
}

TEST_F(TongueWork, TheLastTakeGoesWithItsScoreAndComesBackAsItWasSent)
{
    const QString wav = dir.filePath(QStringLiteral("spoken.wav"));
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"), {"-w", wav, kEnglish});
    ASSERT_TRUE(espeak.waitForFinished(20000)) << "espeak-ng (scripts/setup installs it)";
    readyEngine();
    open();
    int reloads = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("RequestCloudWorkDetailData"),
                                                              [&](const platform::Notification&) { ++reloads; });

    platform::AudioRecorder::setInputForTesting(wav);
    take(2.0);
    EXPECT_FALSE(vc->scoreLabel()->text().isEmpty());
    EXPECT_EQ(vc->highLabel()->text(), QStringLiteral("最佳成绩: %1分").arg(vc->scoreLabel()->text()));
    EXPECT_FALSE(vc->middleLeftView()->isHidden());
    EXPECT_FALSE(vc->middleRightView()->isHidden());
    EXPECT_EQ(vc->label01()->text(), QStringLiteral("点击录音"));
    EXPECT_TRUE(QFileInfo(voiceFile(vc->resultRecordId(), ".wav")).isFile());
    h->screenshot(QStringLiteral("cloudwork_tongue_scored"));

    // The replay of the take, and its end.
    h->tap(vc->playButton());
    EXPECT_TRUE(vc->playButton()->isSelected());
    h->advance(3.0);
    EXPECT_FALSE(vc->playButton()->isSelected());

    // Scores of later answers for the same take: the best counts as a number, the last is sent.
    const int first = vc->scoreLabel()->text().toInt();
    for (const auto& [overall, high] : {std::pair{QJsonValue(100), QStringLiteral("最佳成绩: 100分")}, {QJsonValue(9.5), QStringLiteral("最佳成绩: 100分")}}) {
        vc->resultReceived(holder->engine(), vc->lastRecordId(), answer(vc->lastRecordId(), overall));
        EXPECT_EQ(vc->highLabel()->text(), high);
    }
    EXPECT_EQ(vc->scoreLabel()->text(), QStringLiteral("9.5"));
    EXPECT_LE(first, 100);
    // An answer for a take this screen did not start changes nothing.
    vc->resultReceived(holder->engine(), QStringLiteral("../x"), answer(QStringLiteral("../x"), 1));
    EXPECT_EQ(vc->scoreLabel()->text(), QStringLiteral("9.5"));

    h->typeText(vc->textView()->textView(), QStringLiteral("读完了"));
    vc->view()->endEditing();
    h->advance(0.5);
    submit();
    submit();
    ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() == 1; }, 60000));
    const QJsonObject keys = handedIn();
    EXPECT_EQ(keys.value("workId").toString(), u"9003");
    EXPECT_EQ(keys.value("workType").toString(), u"7");
    EXPECT_EQ(keys.value("content").toString(), u"读完了");
    EXPECT_EQ(keys.value("score").toString(), u"9.5");
    EXPECT_EQ(keys.value("userId").toString(), u"20001");
    EXPECT_FALSE(keys.value("token").toString().isEmpty());
    EXPECT_FALSE(keys.contains("challengeId"));
    const QJsonArray files = keys.value("files").toArray();
    ASSERT_EQ(files.size(), 1);
    const QJsonObject record = files[0].toObject();
    EXPECT_EQ(record.value("fileExtension").toString(), u"mp3");
    EXPECT_EQ(record.value("fileType").toString(), u"5");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{17}$")).match(record.value("fileName").toString()).hasMatch());

    // The MP3 beside the take keeps its 16 kHz mono sound and its length.
    const QString mp3 = voiceFile(vc->resultRecordId(), ".mp3");
    const QByteArray bytes = handintest::fileBytes(mp3);
    EXPECT_EQ(mp3Format(bytes), std::make_pair(16000, 1));
    EXPECT_NEAR(platform::MediaDecoder::durationOf(mp3), platform::MediaDecoder::durationOf(voiceFile(vc->resultRecordId(), ".wav")), 0.15);
    EXPECT_EQ(record.value("fileSize").toString(), QString::number(bytes.size()));

    ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == root; }));
    EXPECT_EQ(reloads, 1);
    std::shared_ptr<ZVWorkDetailModel> detail;
    ZVCloudWorkHTTPTool::getWorkDetailWithParam(
        ZVBaseHTTPParam::paramWithDict({{"workId", "9003"}, {"workType", "7"}, {"studentId", "20001"}, {"pubUserId", "10001"}}),
        [&](std::shared_ptr<ZVWorkDetailModel> d) { detail = std::move(d); }, [](const ZVError&) {});
    ASSERT_TRUE(zvtest::waitUntil([&] { return detail != nullptr; }));
    ASSERT_TRUE(detail->finishInfo);
    ASSERT_EQ(detail->finishInfo->files.size(), 1);
    EXPECT_EQ(zvtest::download(detail->finishInfo->files[0]->url), bytes);
    EXPECT_EQ(detail->finishInfo->score, u"9.5");
}

TEST_F(TongueWork, ATakeEndedByItsTimeLimitEndsScoredToo)
{
    readyEngine();
    open();
    platform::AudioRecorder::setInputForTesting(QStringLiteral("silence"));
    h->tap(vc->recordButton());
    ASSERT_TRUE(vc->recordButton()->isHidden());
    const QString recordId = vc->lastRecordId();
    // The engine ends the take by itself: its answer finds the pause button still showing.
    holder->engine()->reset();
    vc->resultReceived(holder->engine(), recordId, answer(recordId, 42));
    h->settle();
    EXPECT_FALSE(vc->recordButton()->isHidden());
    EXPECT_TRUE(vc->pauseButton()->isHidden());
    EXPECT_FALSE(vc->middleLeftView()->isHidden());
    EXPECT_FALSE(vc->middleRightView()->isHidden());
    EXPECT_EQ(vc->label01()->text(), QStringLiteral("点击录音"));
    EXPECT_EQ(vc->scoreLabel()->text(), QStringLiteral("42"));
    EXPECT_EQ(vc->highLabel()->text(), QStringLiteral("最佳成绩: 42分"));
    EXPECT_EQ(vc->resultRecordId(), recordId);
}

TEST_F(TongueWork, AFailedUploadOrHandInKeepsTheTakeForAnotherTry)
{
    openWithATake();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString shown;
        int handIns;
    };
    const Case cases[] = {
        {"upload refused",
         [&] {
             server().withState([](dev::DevState& s) {
                 dev::DevUploadStore(s).orderFaults(QJsonObject{{QStringLiteral("refuseBlock"), 0}, {QStringLiteral("refuseTimes"), 6}});
             });
         },
         QStringLiteral("上传文件失败"), 0},
        {"server refuses", [&] { server().queueAnswer(QStringLiteral("cloudWork/CommitCloudWork"), {{"state", "0"}, {"message", ""}}); },
         QStringLiteral("提交失败"), 1},
        {"no answer", [&] { server().queueFault(QStringLiteral("cloudWork/CommitCloudWork"), dev::Fault::Http500); },
         ZVError::unansweredChangeText(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        submit();
        ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->isSubmitting(); }, 60000));
        EXPECT_EQ(h->hudText(), c.shown);
        EXPECT_EQ(handIns(), c.handIns);
        EXPECT_EQ(nav->topViewController(), vc);
        h->advance(2);
    }
}

} // namespace ZVTongueSubmitWorkViewControllerTest

namespace ZVTongueSubmitWorkViewControllerTest {

// The student goes back to the detail while the spoken hand-in is on its way: its answer is
// told on the window once it comes, and the detail reloads to show the homework handed in, or,
// when the answer never came, still offers the hand-in and asks for nothing.
TEST_F(TongueWork, AHandInAnsweredAfterTheScreenIsGoneIsToldAndShownInTheDetail)
{
    const QString kDetail = QStringLiteral("cloudWork/GetCloudWorkDetail");
    readyEngine();
    platform::AudioRecorder::setInputForTesting(QStringLiteral("silence"));
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "no answer" : "accepted");
        ZVWorkDetailViewController* detail = pushDetail(QStringLiteral("9003"), QStringLiteral("7"));
        ASSERT_FALSE(detail->isFinish());
        open();
        take(0.5);
        const int detailLoads = server().requestCount(kDetail);
        ASSERT_NO_FATAL_FAILURE(handInAfterLeaving(vc, [&] { submit(); }, fail));
        vc = nullptr;
        // One without an answer is told once the school has been asked whether it holds it.
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        h->settle();
        EXPECT_EQ(h->hudText(), fail ? ZVError::unansweredChangeText() : QStringLiteral("提交成功"));
        EXPECT_EQ(nav->topViewController(), detail);
        if (fail) {
            h->advance(1);
            // Asked once whether the school holds the hand-in; the detail itself does not reload.
            EXPECT_EQ(server().requestCount(kDetail), detailLoads + 1);
            EXPECT_NE(detail->commitButton(), nullptr);
        } else {
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h->advance(0.5);
                return detail->isFinish() && pendingReplies().isEmpty();
            }));
            EXPECT_EQ(detail->commitButton(), nullptr);
        }
        nav->setViewControllers({root}, false);
        h->settle();
    }
}

// A spoken hand-in whose answer was lost, and the school could not be asked at once either: the
// take stays, and the next 提交 of the same take, however the student comes to it, hands nothing
// in again; the school keeps the first hand-in. Another take since goes in its place.
TEST_F(TongueWork, AHandInWhoseAnswerWasLostIsHandedInOnceHoweverItIsTriedAgain)
{
    const QString path = QStringLiteral("cloudWork/CommitCloudWork");
    const QString kDetail = QStringLiteral("cloudWork/GetCloudWorkDetail");
    const QString ours = QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = '9003' AND student_id = '20001'");
    openWithATake();
    for (const auto& [name, retry] : zvtest::kRetries) {
        SCOPED_TRACE(name);
        server().withState([](dev::DevState& s) {
            dev::Sql::run(s, QStringLiteral("DELETE FROM submissions WHERE work_id = '9003' AND student_id = '20001'"));
        });
        zvtest::beforeFirstSend(server(), retry);
        if (!vc) {
            open();
            take(0.5);
        }
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(path, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        network.cutAnswer(kDetail, 1, zvtest::UnreliableNetwork::Loss::ServerError);
        submit();
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && !vc->isSubmitting() && pendingReplies().isEmpty(); }, 60000));
        h->settle();
        EXPECT_TRUE(h->hudTexts().contains(ZVError::unansweredChangeText())) << h->hudTexts().join(u',').toStdString();
        EXPECT_EQ(nav->topViewController(), vc);
        ASSERT_EQ(zvtest::rowCount(server(), ours), 1);
        const QString score = server().lastRequest(path).keys.value(QStringLiteral("score")).toString();
        h->advance(2);

        zvtest::beforeRetry(server(), retry);
        const bool changed = retry == zvtest::LostRetry::Changed;
        if (changed)
            take(0.5);
        const int sent = handIns();
        submit();
        ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == root && pendingReplies().isEmpty(); }, 60000));
        // Another take goes as the edit of the hand-in held, which the school takes in its place.
        EXPECT_TRUE(h->hudTexts().contains(changed ? QStringLiteral("提交成功") : QStringLiteral("已提交"))) << h->hudTexts().join(u',').toStdString();
        EXPECT_EQ(handIns(), changed ? sent + 1 : sent);
        EXPECT_EQ(zvtest::rowCount(server(), ours), 1);
        const QString heldScore = changed ? server().lastRequest(path).keys.value(QStringLiteral("score")).toString() : score;
        EXPECT_EQ(zvtest::rowCount(server(), ours + QStringLiteral(" AND score = '%1'").arg(heldScore)), 1);
        vc = nullptr;
        h->advance(2);
    }
}

} // namespace ZVTongueSubmitWorkViewControllerTest
