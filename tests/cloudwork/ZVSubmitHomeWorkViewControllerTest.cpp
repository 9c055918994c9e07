// The normal hand-in against the local server: the form of each answer-form mask and its
// message, the photo and video limits, picking and deleting, the recording and its deletion,
// the upload order and file records, a failed upload, the request's keys, one hand-in per
// tap, and the files fetched back from the server as they were handed in.
#include "model/DevUploadStore.h"
#include "AudioRecorder.h"
#include "Button.h"
#include "HandInTest.h"
#include "ImageView.h"
#include "NotificationCenter.h"
#include "PhotoLibrary.h"
#include "PhotoPickerController.h"
#include "ScrollView.h"
#include "SchoolWrites.h"
#include "UnreliableNetwork.h"
#include "LostAnswers.h"
#include "Window.h"
#include "ZVAccessoryCollectionViewCell.h"
#include "ZVAudioPlayController.h"
#include "ZVAuidoPlayView.h"
#include "ZVCloudWorkHTTPTool.h"
#include "ZVBaseHTTPParam.h"
#include "ZVHandInFiles.h"
#include "ZVSoundRecordView.h"
#include "ZVSubmitHomeWorkViewController.h"
#include "ZVUpdateVoiceView.h"
#include "ZVUploadName.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkDetailViewController.h"
#include "ZVWorkTextView.h"
#include "ZVError.h"

#include <QRegularExpression>

namespace ZVSubmitHomeWorkViewControllerTest {

using handintest::HandInTest;

class SubmitWork : public HandInTest {
protected:
    static void SetUpTestSuite()
    {
        library = new QTemporaryDir;
        zvtest::fillPhotoLibrary(library->path());
        handintest::writeTone(library->filePath(QStringLiteral("mic.wav")), {8000, 1, 16}, 0.2);
    }
    static void TearDownTestSuite()
    {
        delete library;
        library = nullptr;
    }
    void SetUp() override
    {
        HandInTest::SetUp();
        platform::PhotoLibrary::setFolderForTesting(library->path());
        platform::AudioRecorder::setInputForTesting(library->filePath(QStringLiteral("mic.wav")));
        ZVSoundRecordView::setRecordFormatForTesting({8000, 1, 16});
    }
    void TearDown() override
    {
        ZVSoundRecordView::setRecordFormatForTesting({44100, 2, 16});
        platform::AudioRecorder::setInputForTesting({});
        platform::PhotoLibrary::setFolderForTesting({});
        HandInTest::TearDown();
    }

    // The screen as the detail opens it: keys set by name before the push.
    void open(const QString& mask, const QString& workType = QStringLiteral("4"))
    {
        vc = new ZVSubmitHomeWorkViewController();
        vc->setProperty("workId", QStringLiteral("9001"));
        vc->setProperty("workType", workType);
        vc->setProperty("viewType", mask);
        push(vc);
    }
    void submit()
    {
        h->tap(vc->submitButton());
        h->settle();
    }
    ui::PhotoPickerController* picker() const
    {
        return qobject_cast<ui::PhotoPickerController*>(nav->presentedViewController());
    }
    ZVAccessoryCollectionViewCell* cell(int section, int item) const
    {
        return static_cast<ZVAccessoryCollectionViewCell*>(vc->myCollectionView()->cellForItemAtIndexPath({item, section}));
    }
    void tapCell(int section, int item)
    {
        ASSERT_NE(cell(section, item), nullptr);
        h->tap(cell(section, item));
        h->advance(0.5);
    }
    void pick(const QList<int>& indexes)
    {
        ui::PhotoPickerController* p = picker();
        ASSERT_NE(p, nullptr);
        for (int i : indexes)
            p->togglePickAtIndex(i);
        p->done();
        h->advance(0.5);
    }
    void addPhotos(int count)
    {
        tapCell(1, 0);
        QList<int> indexes;
        for (int i = 0; i < count; ++i)
            indexes << i;
        pick(indexes);
    }
    void addVideo()
    {
        tapCell(0, 0);
        pick({0});
        ASSERT_TRUE(zvtest::waitUntil([&] { return vc->videoArr().size() == 2; }, 60000));
        h->advance(0.5);
    }
    // Records a fifth of a second with the recorder panel and confirms it.
    void record()
    {
        const auto before = vc->soundModel();
        h->tap(vc->voiceView()->voiceButton());
        h->settle();
        ZVSoundRecordView* panel = nullptr;
        for (ui::View* v : h->window()->subviews())
            if (auto* p = qobject_cast<ZVSoundRecordView*>(v))
                panel = p;
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->delegate(), vc);
        h->tap(panel->recordButton());
        h->advance(1.0);
        h->tap(panel->recordButton());
        h->settle();
        h->tap(panel->uploadButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return vc->soundModel() && vc->soundModel() != before; }));
        h->settle();
    }
    void type(const QString& text) { h->typeText(vc->textView()->textView(), text); }
    // The text answer of the demo's score booster, handed in with the challenge given.
    void handInScoreBooster(const QString& challengeId)
    {
        vc = new ZVSubmitHomeWorkViewController();
        vc->setWorkId(QStringLiteral("9004"));
        vc->setWorkType(QStringLiteral("2"));
        vc->setViewType(QStringLiteral("0"));
        if (!challengeId.isNull())
            vc->setChallengeId(challengeId);
        push(vc);
        type(QStringLiteral("挑战完成"));
        submit();
    }

    static inline QTemporaryDir* library = nullptr;
    ZVSubmitHomeWorkViewController* vc = nullptr;
};

TEST_F(SubmitWork, EachMaskLaysOutItsFormAndNamesWhatIsMissing)
{
    struct Case {
        const char* mask;
        bool voice;
        bool media;
        double mediaY;
        int videoItems;
        int photoItems;
        const char16_t* message;  // null: "提交" does nothing
        const char16_t* withText; // the same with the text written
    };
    const Case cases[] = {
        {"0", false, false, 362, 1, 1, u"请填写作业内容", u""},
        {"1", false, true, 248, 0, 1, u"请填写作业内容并添加图片", u"请添加图片"},
        {"2", true, false, 362, 1, 1, u"请填写作业内容并添加录音", u"请添加录音"},
        {"3", true, true, 362, 0, 1, u"请填写作业内容并添加录音、图片", u"请添加录音、图片"},
        {"4", false, true, 248, 1, 0, u"请填写作业内容并添加视频", u"请添加视频"},
        {"5", false, true, 248, 1, 1, u"请填写作业内容并添加视频、图片", u"请添加视频、图片"},
        {"6", true, true, 362, 1, 0, u"请填写作业内容并添加录音、视频", u"请添加录音、视频"},
        {"7", true, true, 362, 1, 1, u"请填写作业内容并添加录音、视频、图片", u"请添加录音、视频、图片"},
        {"", true, true, 362, 1, 1, nullptr, nullptr},
        {"8", true, true, 362, 1, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        open(QLatin1String(c.mask));
        EXPECT_EQ(vc->title(), QStringLiteral("交作业"));
        EXPECT_EQ(vc->voiceView()->isHidden(), !c.voice);
        EXPECT_EQ(vc->mediaView()->isHidden(), !c.media);
        EXPECT_EQ(vc->captionView()->isHidden(), !c.voice && !c.media) << "the caption over the areas to attach in";
        EXPECT_EQ(vc->mediaView()->frame().y(), c.mediaY);
        EXPECT_EQ(vc->myCollectionView()->numberOfItemsInSection(0), c.videoItems);
        EXPECT_EQ(vc->myCollectionView()->numberOfItemsInSection(1), c.photoItems);
        EXPECT_TRUE(vc->textView()->placeView()->isVisibleOnScreen());
        submit();
        EXPECT_EQ(h->hudText(), c.message ? QString::fromUtf16(c.message) : QString());
        // Text alone is enough only where the mask asks for nothing else.
        h->advance(2);
        type(QStringLiteral("  "));
        ASSERT_EQ(vc->textView()->textView()->text(), QStringLiteral("  "));
        EXPECT_FALSE(vc->textView()->placeView()->isVisibleOnScreen());
        submit();
        const bool textOnly = std::string(c.mask) == "0";
        if (textOnly) {
            // Spaces pass the screen's check and go; the server refuses a blank answer itself.
            ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() == 1 && !vc->isSubmitting(); }));
        } else {
            EXPECT_EQ(h->hudText(), c.withText ? QString::fromUtf16(c.withText) : QString());
        }
        h->advance(2);
        EXPECT_EQ(handIns(), textOnly ? 1 : 0);
        server().clearRequests();
        nav->setViewControllers({root}, false);
        h->settle();
    }
}

// The refusal names what is missing and nothing that is there: each item of the mask is
// required, whichever others the form already holds.
TEST_F(SubmitWork, TheRefusalNamesOnlyWhatIsMissing)
{
    using VC = ZVSubmitHomeWorkViewController;
    const struct {
        const char* mask;
        unsigned present;
        const char16_t* message;
    } cases[] = {
        {"1", VC::AnswerPhoto, u"请填写作业内容"},
        {"1", VC::AnswerText | VC::AnswerPhoto, u""},
        {"3", VC::AnswerText | VC::AnswerPhoto, u"请添加录音"},
        {"3", VC::AnswerRecording, u"请填写作业内容并添加图片"},
        {"5", VC::AnswerText | VC::AnswerPhoto, u"请添加视频"},
        {"6", VC::AnswerVideo | VC::AnswerRecording, u"请填写作业内容"},
        {"7", VC::AnswerText | VC::AnswerRecording | VC::AnswerPhoto, u"请添加视频"},
        {"7", VC::AnswerVideo, u"请填写作业内容并添加录音、图片"},
        {"7", VC::AnswerText | VC::AnswerVideo | VC::AnswerRecording | VC::AnswerPhoto, u""},
        {"0", VC::AnswerPhoto, u"请填写作业内容"},
        // Items a mask does not ask for are neither required nor named.
        {"2", VC::AnswerText | VC::AnswerPhoto, u"请添加录音"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " with " << c.present);
        EXPECT_EQ(VC::missingMessage(QLatin1String(c.mask), c.present), QString::fromUtf16(c.message));
    }
    EXPECT_TRUE(VC::missingMessage(QStringLiteral("8"), 0).isNull());

    // As the family met it: a photo and no text asks for the text, and nothing is handed in.
    open(QStringLiteral("1"));
    addPhotos(1);
    ASSERT_EQ(vc->photoArr().size(), 2);
    submit();
    EXPECT_EQ(h->hudText(), QStringLiteral("请填写作业内容"));
    h->advance(2);
    EXPECT_EQ(handIns(), 0);
}

// The microphone and the add tiles are drawn at the size they are shown, as sharp as the pencil
// beside the placeholder: no small picture blown up.
TEST_F(SubmitWork, TheFormsTilesAreDrawnAtTheSizeTheyAreShown)
{
    open(QStringLiteral("7"));
    // As many pixels a point as the app's pictures have, and the picture's shape.
    const auto sharp = [](const ui::Image& image, ui::Size shown) {
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.qimage().width(), shown.width * ui::Image::namedScale) << "a small picture blown up";
        EXPECT_GE(image.qimage().height(), shown.height * ui::Image::namedScale) << "a small picture blown up";
        EXPECT_DOUBLE_EQ(image.size().width / image.size().height, shown.width / shown.height);
    };
    ui::Button* voice = vc->voiceView()->voiceButton();
    {
        SCOPED_TRACE("microphone");
        sharp(voice->currentBackgroundImage(), voice->frame().size);
    }
    for (const auto& [section, item] : {std::pair{0, 0}, std::pair{1, 0}}) {
        SCOPED_TRACE(section == 0 ? "video tile" : "photo tile");
        ZVAccessoryCollectionViewCell* tile = cell(section, item);
        ASSERT_NE(tile, nullptr);
        sharp(tile->imageView()->image(), tile->imageView()->frame().size);
    }
    h->screenshot(QStringLiteral("cloudwork_submit_tiles"));
}

// The first tile starts where the microphone does, whichever kinds the mask leaves out, and the
// grid stays inside the media area's border.
TEST_F(SubmitWork, TheFirstTileLinesUpWithTheMicrophoneInsideTheMediaAreasBorder)
{
    const struct {
        const char* mask;
        int section;  // of the first tile: 0 the video's, 1 the photos'
    } cases[] = {{"3", 1}, {"7", 0}, {"6", 0}, {"1", 1}, {"4", 0}, {"5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        open(QLatin1String(c.mask));
        ZVAccessoryCollectionViewCell* first = cell(c.section, 0);
        ASSERT_NE(first, nullptr);
        const double tileX = first->imageView()->frameInWindow().minX();
        if (vc->voiceView()->isVisibleOnScreen()) {
            EXPECT_EQ(tileX, vc->voiceView()->voiceButton()->frameInWindow().minX());
        } else {
            EXPECT_NEAR(tileX, 15, 1);
        }
        const ui::Rect media = vc->mediaView()->frameInWindow();
        EXPECT_GE(vc->myCollectionView()->frameInWindow().minX(), media.minX() + vc->mediaView()->borderWidth())
            << "on the area's left border";
        nav->setViewControllers({root}, false);
        h->settle();
    }
}

TEST_F(SubmitWork, TextOnlyGoesAtOnceWithEveryKeyAndPopsOneScreen)
{
    int reloads = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("RequestCloudWorkDetailData"),
                                                              [&](const platform::Notification&) { ++reloads; });
    open(QStringLiteral("0"), QStringLiteral("1"));
    type(QStringLiteral("第一题答案"));
    submit();
    ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() == 1; }));
    const QJsonObject keys = handedIn();
    EXPECT_EQ(keys.value("workId").toString(), u"9001");
    EXPECT_EQ(keys.value("workType").toString(), u"1");
    EXPECT_EQ(keys.value("userId").toString(), u"20001");
    EXPECT_EQ(keys.value("content").toString(), u"第一题答案");
    EXPECT_TRUE(keys.value("score").isString() && keys.value("score").toString().isEmpty());
    EXPECT_TRUE(keys.value("challengeId").isString() && keys.value("challengeId").toString().isEmpty());
    EXPECT_EQ(keys.value("files").toArray(), QJsonArray());
    EXPECT_FALSE(keys.value("token").toString().isEmpty());
    EXPECT_EQ(server().requestCount(QStringLiteral("block/init")), 0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == root; }));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(h->hudText(), QStringLiteral("提交成功"));
}

// A hand-in on a slow network: the student sees it is on its way until its answer comes.
TEST_F(SubmitWork, AHandInOnItsWayShowsTheBusyMessageUntilItsAnswer)
{
    zvtest::UnreliableNetwork network(server());
    network.holdAnswers(QStringLiteral("cloudWork/CommitCloudWork"));
    open(QStringLiteral("0"));
    type(QStringLiteral("答案"));
    submit();
    ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }));
    h->advance(20);
    EXPECT_EQ(h->hudText(), QStringLiteral("正在提交"));
    network.releaseAnswers();
    ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == root; }));
    EXPECT_EQ(h->hudText(), QStringLiteral("提交成功"));
}

// A hand-in whose answer the network loses: the transport sends it again, and the school
// answers as the first time; one hand-in, one "提交成功", one reload of the detail.
TEST_F(SubmitWork, AHandInWhoseAnswerIsLostOnTheWayIsHandedInOnce)
{
    int reloads = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("RequestCloudWorkDetailData"),
                                                              [&](const platform::Notification&) { ++reloads; });
    const QString count = QStringLiteral("SELECT COUNT(*) FROM submissions");
    const qint64 before = zvtest::rowCount(server(), count);
    zvtest::UnreliableNetwork network(server());
    network.cutAnswer(QStringLiteral("cloudWork/CommitCloudWork"));
    open(QStringLiteral("0"));
    type(QStringLiteral("答案"));
    submit();
    ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() == 2 && pendingReplies().isEmpty(); }));
    h->settle();
    EXPECT_EQ(network.answersCut(), 1);
    // A second hand-in would replace the first one (and its correction) rather than add a row:
    // the school has to have known the repeat.
    EXPECT_TRUE(server().lastRequest(QStringLiteral("cloudWork/CommitCloudWork")).repeated);
    EXPECT_EQ(h->hudText(), QStringLiteral("提交成功"));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(zvtest::rowCount(server(), count), before + 1);
}

// A hand-in with a photo whose answer never came: the school is asked at once, holds it, and the
// student is told it is handed in, as on its answer; nothing is sent again.
TEST_F(SubmitWork, AHandInWhoseAnswerNeverCameIsFoundAtTheSchoolAtOnce)
{
    int reloads = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("RequestCloudWorkDetailData"),
                                                              [&](const platform::Notification&) { ++reloads; });
    const QString path = QStringLiteral("cloudWork/CommitCloudWork");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM submissions");
    const qint64 before = zvtest::rowCount(server(), count);
    zvtest::UnreliableNetwork network(server());
    network.cutAnswer(path, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
    open(QStringLiteral("1"));
    addPhotos(1);
    type(QStringLiteral("答案"));
    submit();
    ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == root && pendingReplies().isEmpty(); }));
    EXPECT_EQ(network.answersCut(), 1);
    EXPECT_TRUE(h->hudTexts().contains(QStringLiteral("提交成功"))) << h->hudTexts().join(u',').toStdString();
    EXPECT_FALSE(h->hudTexts().contains(ZVError::unansweredChangeText()));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(handIns(), 1);
    EXPECT_EQ(zvtest::rowCount(server(), count), before + 1);
}

// A hand-in whose answer was lost, and the school could not be asked at once either: the form
// stays as it was, and the next 提交 of the same answer, however the student comes to it, hands
// nothing in again. The school keeps the first answer, with the correction the teacher made in
// between, and the detail under the form shows it; an answer changed since is refused for that
// correction, and stays in the form.
TEST_F(SubmitWork, AHandInWhoseAnswerWasLostIsHandedInOnceHoweverItIsTriedAgain)
{
    const QString path = QStringLiteral("cloudWork/CommitCloudWork");
    const QString kDetail = QStringLiteral("cloudWork/GetCloudWorkDetail");
    const QString ours = QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = '9001' AND student_id = '20001'");
    for (const auto& [name, retry] : zvtest::kRetries) {
        SCOPED_TRACE(name);
        server().withState([](dev::DevState& s) {
            dev::Sql::run(s, QStringLiteral("DELETE FROM submissions WHERE work_id = '9001' AND student_id = '20001'"));
        });
        zvtest::beforeFirstSend(server(), retry);
        ZVWorkDetailViewController* detail = pushDetail(QStringLiteral("9001"), QStringLiteral("4"));
        ASSERT_FALSE(detail->isFinish());
        // A text of its own each: the same keys again would be the same request.
        const QString first = QStringLiteral("第一次的答案：") + QString::fromUtf8(name);
        open(QStringLiteral("0"));
        type(first);
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(path, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        network.cutAnswer(kDetail, 1, zvtest::UnreliableNetwork::Loss::ServerError);
        submit();
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && !vc->isSubmitting() && pendingReplies().isEmpty(); }));
        h->settle();
        EXPECT_TRUE(h->hudTexts().contains(ZVError::unansweredChangeText())) << h->hudTexts().join(u',').toStdString();
        EXPECT_EQ(nav->topViewController(), vc);
        EXPECT_EQ(vc->textView()->textView()->text(), first);
        ASSERT_EQ(zvtest::rowCount(server(), ours), 1);
        server().withState([](dev::DevState& s) {
            dev::Sql::run(s, QStringLiteral("UPDATE submissions SET corrected = 1, correction = '很好' WHERE work_id = '9001' AND student_id = '20001'"));
        });
        h->advance(2);

        zvtest::beforeRetry(server(), retry);
        if (retry == zvtest::LostRetry::Changed)
            type(QStringLiteral("，又补了一句"));
        const int sent = handIns();
        submit();
        if (retry == zvtest::LostRetry::Changed) {
            // Changed since, it goes as the edit of the answer held, which the school refuses
            // once corrected, saying so; the form keeps what the student typed.
            ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() == sent + 1 && !vc->isSubmitting() && pendingReplies().isEmpty(); }));
            h->settle();
            EXPECT_EQ(h->hudText(), QStringLiteral("老师已批改这份作业，不能再次提交"));
            EXPECT_EQ(nav->topViewController(), vc);
            EXPECT_EQ(vc->textView()->textView()->text(), first + QStringLiteral("，又补了一句"));
            EXPECT_EQ(zvtest::rowCount(server(), ours + QStringLiteral(" AND corrected = 1 AND correction = '很好' AND content = '%1'").arg(first)), 1);
            nav->setViewControllers({root}, false);
            h->settle();
            continue;
        }
        ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == detail && pendingReplies().isEmpty(); }));
        EXPECT_TRUE(h->hudTexts().contains(QStringLiteral("已提交"))) << h->hudTexts().join(u',').toStdString();
        EXPECT_EQ(handIns(), sent);
        EXPECT_EQ(zvtest::rowCount(server(), ours), 1);
        EXPECT_EQ(zvtest::rowCount(server(), ours + QStringLiteral(" AND corrected = 1 AND correction = '很好'")), 1);
        // The detail reloads and shows the answer the school holds.
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h->advance(0.5);
            return detail->isFinish() && detail->workDetail() && detail->workDetail()->finishInfo
                   && detail->workDetail()->finishInfo->finishContent == first && pendingReplies().isEmpty();
        }));
        nav->setViewControllers({root}, false);
        h->settle();
    }
}

// A hand-in that never reached the school, changed before it is tried again: the school is asked,
// holds nothing, and the answer as the form shows it now is handed in, once.
TEST_F(SubmitWork, AHandInTheSchoolNeverGotIsHandedInAsTheFormShowsItNow)
{
    const QString path = QStringLiteral("cloudWork/CommitCloudWork");
    const QString ours = QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = '9001' AND student_id = '20001'");
    open(QStringLiteral("0"));
    type(QStringLiteral("答案"));
    server().queueFault(path, dev::Fault::Http500);
    submit();
    ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() == 1 && !vc->isSubmitting() && pendingReplies().isEmpty(); }));
    h->settle();
    EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
    EXPECT_EQ(zvtest::rowCount(server(), ours), 0);
    h->advance(2);
    type(QStringLiteral("，改过"));
    const int asked = server().requestCount(QStringLiteral("cloudWork/GetCloudWorkDetail"));
    submit();
    ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == root && pendingReplies().isEmpty(); }));
    EXPECT_TRUE(h->hudTexts().contains(QStringLiteral("提交成功"))) << h->hudTexts().join(u',').toStdString();
    EXPECT_EQ(server().requestCount(QStringLiteral("cloudWork/GetCloudWorkDetail")), asked + 1);
    EXPECT_EQ(handIns(), 2);
    EXPECT_EQ(handedIn().value("content").toString(), QStringLiteral("答案，改过"));
    EXPECT_EQ(zvtest::rowCount(server(), ours + QStringLiteral(" AND content = '答案，改过'")), 1);
}

TEST_F(SubmitWork, TheServersRefusalOrASilentServerKeepsTheFormForAnotherTry)
{
    struct Case {
        bool fault;
        QString message;
        QString shown;
    };
    const Case cases[] = {{false, QStringLiteral("作业已截止,不能再提交"), QStringLiteral("作业已截止,不能再提交")},
                          {false, QString(), QStringLiteral("提交失败")},
                          {true, QString(), ZVError::unansweredChangeText()}};
    open(QStringLiteral("0"));
    type(QStringLiteral("答案"));
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        if (c.fault)
            server().queueFault(QStringLiteral("cloudWork/CommitCloudWork"), dev::Fault::Http500);
        else
            server().queueAnswer(QStringLiteral("cloudWork/CommitCloudWork"), {{"state", "0"}, {"message", c.message}});
        submit();
        ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() == sent + 1 && !vc->isSubmitting(); }));
        ++sent;
        EXPECT_EQ(h->hudText(), c.shown);
        EXPECT_EQ(nav->topViewController(), vc);
        h->advance(2);
    }
}

TEST_F(SubmitWork, ThePhotoPickerAllowsWhatTheMaskLeavesFree)
{
    struct Case {
        const char* mask;
        int photosBefore;
        int maximum;
    };
    const Case cases[] = {{"1", 0, 9}, {"3", 0, 8}, {"5", 0, 8}, {"7", 0, 7}, {"1", 9, 0}, {"7", 2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + "/" + std::to_string(c.photosBefore));
        open(QLatin1String(c.mask));
        if (c.photosBefore)
            addPhotos(c.photosBefore);
        EXPECT_EQ(vc->photoArr().size(), c.photosBefore + 1);
        tapCell(1, 0);
        ASSERT_NE(picker(), nullptr);
        EXPECT_EQ(picker()->maxCount(), c.maximum);
        EXPECT_EQ(picker()->mode(), ui::PhotoPickerController::Mode::Photos);
        picker()->cancel();
        h->advance(0.5);
        nav->setViewControllers({root}, false);
        h->settle();
    }
}

TEST_F(SubmitWork, DeletingAPhotoKeepsTheOthersInOrderBehindTheTile)
{
    open(QStringLiteral("1"));
    addPhotos(3);
    ASSERT_EQ(vc->photoArr().size(), 4);
    const auto first = vc->photoArr()[1], third = vc->photoArr()[3];
    EXPECT_TRUE(cell(1, 0)->closeButton()->isHidden());
    EXPECT_FALSE(cell(1, 2)->closeButton()->isHidden());
    h->screenshot(QStringLiteral("cloudwork_submit_photos"));
    h->tap(cell(1, 2)->closeButton());
    h->settle();
    ASSERT_EQ(vc->photoArr().size(), 3);
    EXPECT_TRUE(vc->photoArr()[0]->fileURL.isEmpty());
    EXPECT_EQ(vc->photoArr()[1], first);
    EXPECT_EQ(vc->photoArr()[2], third);
    EXPECT_EQ(vc->myCollectionView()->numberOfItemsInSection(1), 3);
}

TEST_F(SubmitWork, OneVideoAtMostAndItsDeletionBringsTheTileBack)
{
    open(QStringLiteral("5"));
    tapCell(0, 0);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->mode(), ui::PhotoPickerController::Mode::Videos);
    EXPECT_EQ(picker()->maxCount(), 1);
    pick({0});
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->videoArr().size() == 2; }, 60000));
    h->advance(0.5);
    EXPECT_FALSE(cell(0, 0)->closeButton()->isHidden());
    h->screenshot(QStringLiteral("cloudwork_submit_mask5_video"));
    tapCell(0, 0);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(h->hudText(), QStringLiteral("已达到选择上限"));
    h->advance(2);
    h->tap(cell(0, 0)->closeButton());
    h->settle();
    EXPECT_EQ(vc->videoArr().size(), 1);
    EXPECT_TRUE(cell(0, 0)->closeButton()->isHidden());
}

TEST_F(SubmitWork, ADeletedRecordingIsAskedForAgainAndNeverUploaded)
{
    for (const char* mask : {"2", "3", "6", "7"}) {
        SCOPED_TRACE(mask);
        open(QLatin1String(mask));
        record();
        ASSERT_NE(vc->audioPlay(), nullptr);
        EXPECT_EQ(vc->audioPlay()->view()->superview(), vc->voiceView());
        if (std::string(mask) == "2")
            h->screenshot(QStringLiteral("cloudwork_submit_recording"));
        h->tap(vc->soundDeleteButton());
        h->settle();
        EXPECT_EQ(vc->soundModel(), nullptr);
        EXPECT_EQ(vc->audioPlay(), nullptr);
        // Everything else the mask asks for is there.
        const bool media = !vc->mediaView()->isHidden();
        if (media && vc->myCollectionView()->numberOfItemsInSection(1) > 0)
            addPhotos(1);
        if (media && vc->myCollectionView()->numberOfItemsInSection(0) > 0)
            addVideo();
        type(QStringLiteral("答"));
        submit();
        const QString message = h->hudText();
        EXPECT_TRUE(message.contains(QStringLiteral("录音")) || message.contains(QStringLiteral("音频"))) << message.toStdString();
        h->advance(2);
        EXPECT_EQ(server().requestCount(QStringLiteral("block/init")), 0);
        nav->setViewControllers({root}, false);
        h->settle();
    }
}

// The recording's delete button sits on the top edge of its player, 250 in from its left, and
// nothing cuts it: the part above the player shows and takes a tap too.
TEST_F(SubmitWork, TheRecordingsDeleteButtonIsWholeAndTakesATapAboveThePlayer)
{
    open(QStringLiteral("2"));
    record();
    ASSERT_NE(vc->audioPlay(), nullptr);
    QPointer<ui::Button> remove = vc->soundDeleteButton();
    ASSERT_NE(remove, nullptr);
    const ui::Rect player = vc->audioPlay()->view()->frameInWindow();
    const ui::Rect button = remove->frameInWindow();
    EXPECT_EQ(player.size, ui::Size(280, 80));
    EXPECT_EQ(button, ui::Rect(player.x() + 250, player.y() - 10, 30, 30));
    EXPECT_TRUE(ui::fuzzyEqual(handintest::shownPart(remove), button)) << "shown: " << handintest::shownPart(remove).height() << " of 30 high";
    EXPECT_EQ(remove->currentBackgroundImage().name(), QStringLiteral("send Blackboard_btn_delete"));
    h->screenshot(QStringLiteral("cloudwork_submit_recording_delete"));
    EXPECT_TRUE(h->tapAt({button.midX(), player.y() - 5}));
    h->settle();
    EXPECT_EQ(vc->audioPlay(), nullptr);
    EXPECT_EQ(vc->soundModel(), nullptr);
    EXPECT_TRUE(!remove || !remove->isVisible());
}

TEST_F(SubmitWork, EverythingUploadsInOrderAndComesBackAsItWasHandedIn)
{
    open(QStringLiteral("7"));
    addVideo();
    record();
    addPhotos(2);
    type(QStringLiteral("全部完成"));
    h->screenshot(QStringLiteral("cloudwork_submit_filled"));
    const QStringList local{vc->videoArr()[0]->fileURL, vc->soundModel()->fileURL, vc->photoArr()[1]->fileURL, vc->photoArr()[2]->fileURL};
    submit();
    EXPECT_TRUE(vc->isSubmitting());
    // A second tap while the first hand-in is on its way does nothing.
    submit();
    ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() == 1; }, 60000));
    const QJsonArray files = handedIn().value("files").toArray();
    ASSERT_EQ(files.size(), 4);
    const QStringList types{"4", "5", "6", "6"}, extensions{"mp4", "mp3", "jpg", "jpg"};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject f = files[i].toObject();
        EXPECT_EQ(f.value("fileType").toString(), types[i]) << i;
        EXPECT_EQ(f.value("fileExtension").toString(), extensions[i]) << i;
        EXPECT_EQ(f.value("fileSize").toString(), QString::number(handintest::fileBytes(local[i]).size())) << i;
        EXPECT_FALSE(f.value("fileKey").toString().isEmpty());
    }
    // The video is sent by its path alone: a name made of the time and a number.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{13}\\d{4}$")).match(files[0].toObject().value("fileName").toString()).hasMatch())
        << files[0].toObject().value("fileName").toString().toStdString();
    // A picture keeps its name from the album ("p0.png" sent as JPEG: "p0.jpg"), never the name of
    // the copy the app made of it.
    const QRegularExpression albumName(QStringLiteral("^p\\d\\.jpg$"));
    for (int i : {2, 3}) {
        const QString name = files[i].toObject().value("fileName").toString();
        EXPECT_TRUE(albumName.match(name).hasMatch()) << name.toStdString();
        EXPECT_NE(name, QFileInfo(local[i]).fileName());
    }
    EXPECT_NE(files[2].toObject().value("fileName"), files[3].toObject().value("fileName"));
    EXPECT_EQ(handedIn().value("content").toString(), u"全部完成");
    EXPECT_EQ(vc->uploadFiles(), files);
    h->advance(2);
    EXPECT_EQ(handIns(), 1);

    // The homework's detail gives the files back, byte for byte.
    std::shared_ptr<ZVWorkDetailModel> detail;
    ZVCloudWorkHTTPTool::getWorkDetailWithParam(
        ZVBaseHTTPParam::paramWithDict({{"workId", "9001"}, {"workType", "4"}, {"studentId", "20001"}, {"pubUserId", "10001"}}),
        [&](std::shared_ptr<ZVWorkDetailModel> d) { detail = std::move(d); }, [](const ZVError&) {});
    ASSERT_TRUE(zvtest::waitUntil([&] { return detail != nullptr; }));
    ASSERT_TRUE(detail->finishInfo);
    ASSERT_EQ(detail->finishInfo->files.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QByteArray fetched = zvtest::download(detail->finishInfo->files[i]->url);
        EXPECT_FALSE(fetched.isEmpty()) << i;
        EXPECT_EQ(fetched, handintest::fileBytes(local[i])) << i;
        EXPECT_EQ(detail->finishInfo->files[i]->fileName, files[i].toObject().value("fileName").toString()) << i;
    }
}

// The title a handed-in file is opened under: its own name; a picture without one is "图片".
TEST(HandInFileNames, PicturesKeepTheirAlbumNameAndANamelessOneSaysWhatItIs)
{
    EXPECT_EQ(ZVUploadName::picture(QStringLiteral("IMG_0001"), QStringLiteral("jpg")), QStringLiteral("IMG_0001.jpg"));
    EXPECT_EQ(ZVUploadName::picture(QStringLiteral("秋天的树叶"), QStringLiteral("jpg")), QStringLiteral("秋天的树叶.jpg"));
    EXPECT_EQ(ZVUploadName::picture(QString(), QStringLiteral("jpg")), QStringLiteral("图片.jpg"));
    EXPECT_EQ(ZVHandInFiles::titleOfFile(QStringLiteral("IMG_0001.jpg"), QStringLiteral("6")), QStringLiteral("IMG_0001.jpg"));
    EXPECT_EQ(ZVHandInFiles::titleOfFile(QString(), QStringLiteral("6")), QStringLiteral("图片"));
    EXPECT_EQ(ZVHandInFiles::titleOfFile(QStringLiteral(" "), QStringLiteral("6")), QStringLiteral("图片"));
    EXPECT_EQ(ZVHandInFiles::titleOfFile(QStringLiteral("说明.doc"), QStringLiteral("4")), QStringLiteral("说明.doc"));
}

TEST_F(SubmitWork, AFailedUploadHandsNothingIn)
{
    open(QStringLiteral("3"));
    record();
    addPhotos(1);
    type(QStringLiteral("答"));
    // The recording's first block is refused every time it is tried.
    server().withState([](dev::DevState& s) {
        dev::DevUploadStore(s).orderFaults(QJsonObject{{QStringLiteral("refuseBlock"), 0}, {QStringLiteral("refuseTimes"), 6}});
    });
    submit();
    ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->isSubmitting(); }, 60000));
    EXPECT_EQ(h->hudText(), QStringLiteral("上传文件失败"));
    EXPECT_EQ(handIns(), 0);
    // The photo did arrive, and its record is kept.
    ASSERT_EQ(vc->uploadFiles().size(), 1);
    EXPECT_EQ(vc->uploadFiles()[0].toObject().value("fileType").toString(), u"6");
    EXPECT_EQ(vc->requestView() ? 1 : 0, 1);
    h->advance(2);
    // Another tap uploads everything again and hands it in.
    submit();
    ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() == 1; }, 60000));
    EXPECT_EQ(handedIn().value("files").toArray().size(), 2);
}

TEST_F(SubmitWork, AScoreBoosterAnswerReturnsToTheHomeworkDetailWithItsChallenge)
{
    auto* detail = new ZVWorkDetailViewController();
    detail->setParam({{"workId", "9004"}, {"workType", "2"}, {"pubUserId", "10001"}, {"studentId", "20001"}});
    push(detail);
    push(new ui::ViewController());
    handInScoreBooster(QStringLiteral("c-1"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() == 1; }));
    EXPECT_EQ(handedIn().value("challengeId").toString(), u"c-1");
    ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == detail; }));
}

// The student goes back to the detail while the hand-in is on its way, and the form is gone by
// the time the answer comes: the answer is told on the window all the same, and the detail shows
// what the school now holds without a pull-down (no 交作业 any more, the new answer among the
// classmates'), or, when the answer never came, still offers the hand-in and asks for nothing.
TEST_F(SubmitWork, AHandInAnsweredAfterTheFormIsGoneIsToldAndShownInTheDetail)
{
    const QString kDetail = QStringLiteral("cloudWork/GetCloudWorkDetail");
    struct Case {
        const char* name;
        bool fail;
        bool classmatesShown;  // the detail shows 作业交流, which lists the earlier answer
        const char16_t* text;
    };
    // In this order: the school holds no answer of the student's until the second case.
    const Case cases[] = {
        {"no answer", true, false, u"没有送到的答案"},
        {"accepted", false, false, u"第一次的答案"},
        {"handed in again while the classmates' answers show", false, true, u"第二次的答案"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf16(c.text);
        ZVWorkDetailViewController* detail = pushDetail(QStringLiteral("9001"), QStringLiteral("4"));
        ASSERT_EQ(detail->isFinish(), c.classmatesShown);
        const auto ownAnswer = [&]() -> QString {
            for (const auto& commit : detail->commits())
                if (commit && commit->userId == u"20001")
                    return commit->content();
            return {};
        };
        if (c.classmatesShown) {
            h->tap(detail->workExchangeButton());
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h->advance(0.5);
                return !ownAnswer().isEmpty();
            }));
            ASSERT_NE(ownAnswer(), text);
        } else {
            ASSERT_NE(detail->commitButton(), nullptr);
        }
        open(QStringLiteral("0"));
        type(text);
        const int detailLoads = server().requestCount(kDetail);
        ASSERT_NO_FATAL_FAILURE(handInAfterLeaving(vc, [&] { h->tap(vc->submitButton()); }, c.fail));
        vc = nullptr;
        // One without an answer is told once the school has been asked whether it holds it.
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        h->settle();
        EXPECT_EQ(h->hudText(), c.fail ? ZVError::unansweredChangeText() : QStringLiteral("提交成功"));
        EXPECT_EQ(nav->topViewController(), detail);
        if (c.fail) {
            h->advance(1);
            // Asked once whether the school holds the hand-in; the detail itself does not reload.
            EXPECT_EQ(server().requestCount(kDetail), detailLoads + 1);
            EXPECT_FALSE(detail->isFinish());
            EXPECT_NE(detail->commitButton(), nullptr);
        } else {
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h->advance(0.5);
                return detail->isFinish() && (!c.classmatesShown || ownAnswer() == text) && pendingReplies().isEmpty();
            })) << "own answer listed: " << ownAnswer().toStdString();
            if (!c.classmatesShown) {
                EXPECT_EQ(detail->commitButton(), nullptr);
                EXPECT_FALSE(h->hasText(QStringLiteral("交作业")));
            }
        }
        if (!c.fail && !c.classmatesShown) {
            // 作业交流, chosen now, lists the answer handed in.
            h->tap(detail->workExchangeButton());
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h->advance(0.5);
                return ownAnswer() == text;
            }));
        }
        nav->setViewControllers({root}, false);
        h->settle();
    }
}

// A score booster handed in with no homework detail below stays on screen with its button: a
// second tap after the success hands in nothing again.
TEST_F(SubmitWork, AScoreBoosterAnswerThatStaysIsHandedInOnceHoweverOftenItIsTapped)
{
    handInScoreBooster(QStringLiteral("c-1"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() == 1 && pendingReplies().isEmpty(); }));
    h->settle();
    EXPECT_EQ(h->hudText(), QStringLiteral("提交成功"));
    EXPECT_EQ(nav->topViewController(), vc);
    h->advance(2);
    submit();
    h->advance(2);
    EXPECT_EQ(handIns(), 1);
    EXPECT_TRUE(pendingReplies().isEmpty());
}

// A score booster's answer counts by its challenge: without one the form sends nothing, says
// so, and keeps what the student typed.
TEST_F(SubmitWork, AScoreBoosterAnswerWithoutItsChallengeIsNotSentAndSaysSo)
{
    handInScoreBooster(QString());
    h->advance(0.5);
    EXPECT_EQ(h->hudText(), ZVSubmitHomeWorkViewController::noChallengeText());
    EXPECT_EQ(h->hudText(), QStringLiteral("本次挑战未能随作业提交，请再次挑战后提交作业"));
    EXPECT_EQ(handIns(), 0);
    EXPECT_EQ(server().requestCount(QStringLiteral("cloudWork/GetCloudWorkDetail")), 0);
    EXPECT_FALSE(vc->isSubmitting());
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_EQ(vc->textView()->textView()->text(), QStringLiteral("挑战完成"));
}

TEST(WorkTextView, ThePlaceholderComesBackOnlyWhenTheLastCharacterGoes)
{
    struct Case {
        const char* text;
        bool hiddenBefore;
        int start;
        int length;
        const char* replacement;
        bool hiddenAfter;
    };
    const Case cases[] = {
        {"", false, 0, 0, "a", true},    // the first character
        {"a", true, 0, 1, "", false},    // the last one deleted
        {"ab", true, 0, 2, "", true},    // a longer selection deleted at once
        {"ab", true, 1, 1, "", true},    // one of several deleted
        {"a", true, 0, 1, "b", true},    // replaced
    };
    for (const Case& c : cases) {
        ZVWorkTextView view({0, 0, 375, 192});
        view.textView()->setText(QString::fromUtf8(c.text));
        view.placeView()->setHidden(c.hiddenBefore);
        EXPECT_TRUE(view.textViewShouldChangeTextInRange(view.textView(), c.start, c.length, QString::fromUtf8(c.replacement)));
        EXPECT_EQ(view.placeView()->isHidden(), c.hiddenAfter) << c.text << "/" << c.start << "/" << c.length << "/" << c.replacement;
    }
}

} // namespace ZVSubmitHomeWorkViewControllerTest
