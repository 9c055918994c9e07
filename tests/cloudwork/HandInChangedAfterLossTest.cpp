// A hand-in whose answer was lost and which the school holds, changed by the student before the
// next 提交: the school keeps one answer per homework and student and takes a later hand-in in
// its place until the teacher has corrected it, so the change goes as that edit; once corrected,
// the school refuses it and says why, and the form keeps what the student made.
#include "AudioRecorder.h"
#include "Button.h"
#include "ColumnTab.h"
#include "Dispatch.h"
#include "HandInTest.h"
#include "LostAnswers.h"
#include "PhotoLibrary.h"
#include "PhotoPickerController.h"
#include "SchoolWrites.h"
#include "SpeechEngine.h"
#include "RefreshHeader.h"
#include "UnreliableNetwork.h"
#include "ZVAccessoryCollectionViewCell.h"
#include "ZVCloudHomeworkViewController.h"
#include "ZVCorrectInfo.h"
#include "ZVError.h"
#include "ZVSpeechEngineHolder.h"
#include "ZVSubmitHomeWorkViewController.h"
#include "ZVTextView.h"
#include "ZVTongueSubmitWorkViewController.h"
#include "ZVFinishInfo.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkTextView.h"
#include "ZVCoreData.h"

#include <QJsonDocument>

namespace HandInChangedAfterLossTest {

using handintest::HandInTest;

const QString kCommit = QStringLiteral("cloudWork/CommitCloudWork");
const QString kDetail = QStringLiteral("cloudWork/GetCloudWorkDetail");

// A hand-in whose answer was lost, and whether the school made it.
struct LostHandIn {
    const char* name;
    bool applied;  // the school made the hand-in before its answer was lost
};
const LostHandIn kLostHandIns[] = {{"the school holds it", true}, {"the school never got it", false}};

class ChangedHandIn : public HandInTest {
protected:
    static void SetUpTestSuite()
    {
        library = new QTemporaryDir;
        zvtest::fillPhotoLibrary(library->path());
        speech = new QTemporaryDir;
    }
    static void TearDownTestSuite()
    {
        delete library;
        library = nullptr;
        delete speech;
        speech = nullptr;
    }
    void SetUp() override
    {
        HandInTest::SetUp();
        platform::PhotoLibrary::setFolderForTesting(library->path());
        platform::AudioRecorder::setInputForTesting(QStringLiteral("silence"));
        holder = std::make_unique<ZVSpeechEngineHolder>(ZVSpeechEngineHolder::defaultArchivePath(), speech->path());
        ZVTongueSubmitWorkViewController::setHolder(holder.get());
        holder->prepare();
        ASSERT_TRUE(zvtest::waitUntil([&] { return holder->engineStatus() == ZVSpeechEngineHolder::kStatusReady; }, 60000));
    }
    void TearDown() override
    {
        nav->setViewControllers({root}, false);
        h->settle();
        platform::dispatch::waitForGlobal();
        zvtest::processEvents();
        ZVTongueSubmitWorkViewController::setHolder(nullptr);
        holder.reset();
        platform::AudioRecorder::setInputForTesting({});
        platform::PhotoLibrary::setFolderForTesting({});
        HandInTest::TearDown();
    }

    // The written form with `photos` more photos from the library.
    void addPhotos(ZVSubmitHomeWorkViewController* form, int photos)
    {
        auto* tile = static_cast<ZVAccessoryCollectionViewCell*>(form->myCollectionView()->cellForItemAtIndexPath({0, 1}));
        ASSERT_NE(tile, nullptr);
        h->tap(tile);
        h->advance(0.5);
        auto* picker = qobject_cast<ui::PhotoPickerController*>(nav->presentedViewController());
        ASSERT_NE(picker, nullptr);
        for (int i = 0; i < photos; ++i)
            picker->togglePickAtIndex(int(form->photoArr().size()) - 1 + i);
        picker->done();
        h->advance(0.5);
    }
    // A take of silence on the spoken form, scored.
    void take(ZVTongueSubmitWorkViewController* form)
    {
        const QString before = form->resultRecordId();
        h->tap(form->recordButton());
        h->advance(0.5);
        h->tap(form->pauseButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return form->resultRecordId() == form->lastRecordId() && form->resultRecordId() != before; }, 60000));
        h->settle();
    }

    // The student's answer to the demo homework 9001 gone from the school.
    void withoutOurAnswer()
    {
        server().withState([](dev::DevState& s) {
            dev::Sql::run(s, QStringLiteral("DELETE FROM submissions WHERE work_id = '9001' AND student_id = '20001'"));
        });
    }
    // A new text-only form of the demo homework 9001, pushed, with `text` typed.
    ZVSubmitHomeWorkViewController* textForm(const QString& text)
    {
        auto* form = new ZVSubmitHomeWorkViewController();
        form->setProperty("workId", QStringLiteral("9001"));
        form->setProperty("workType", QStringLiteral("4"));
        form->setProperty("viewType", QStringLiteral("0"));
        push(form);
        h->typeText(form->textView()->textView(), text);
        return form;
    }

    // 提交 on the form, its answer lost: the school made the hand-in (`applied`) and the question
    // after it failed, or the school answered an HTTP error and made nothing. The form says so.
    void loseHandIn(ZVSubmitHomeWorkViewController* form, bool applied)
    {
        const int sent = handIns();
        {
            zvtest::UnreliableNetwork network(server());
            if (applied) {
                network.cutAnswer(kCommit, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
                network.cutAnswer(kDetail, 1, zvtest::UnreliableNetwork::Loss::ServerError);
            } else {
                server().queueFault(kCommit, dev::Fault::Http500);
            }
            h->tap(form->submitButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() > sent && !form->isSubmitting() && pendingReplies().isEmpty(); }));
        }
        h->settle();
        ASSERT_EQ(h->hudText(), ZVError::unansweredChangeText());
    }

    // 云作业's list, pushed, on its tab of homework (作业), which lists a homework handed in or not.
    ZVCloudHomeworkViewController* pushList()
    {
        auto* list = push(new ZVCloudHomeworkViewController());
        const auto loaded = [&](int tab) {
            h->advance(0.5);
            return !list->listOfTab(tab).isEmpty() && !list->tableView()->refreshHeader()->isRefreshing() && pendingReplies().isEmpty();
        };
        EXPECT_TRUE(zvtest::waitUntil([&] { return loaded(0); }));
        h->tap(list->columnTab()->buttons()[kWorksTab]);
        EXPECT_TRUE(zvtest::waitUntil([&] { return loaded(kWorksTab); }));
        h->settle();
        return list;
    }
    // The action the list's card of the homework shows: "查看详情" once handed in, "开始学习"
    // before; empty when the homework is not listed.
    QString cardAction(ZVCloudHomeworkViewController* list, const QString& workId)
    {
        const auto& works = list->listOfTab(kWorksTab);
        const auto it = std::find_if(works.begin(), works.end(), [&](const auto& w) { return w && w->taskId() == workId; });
        if (it == works.end())
            return {};
        const int row = int(it - works.begin());
        list->tableView()->scrollToRowAtIndexPath({row, 0}, ui::TableViewScrollPosition::Top, false);
        h->settle();
        auto* card = dynamic_cast<ZVWorkListTableViewCell*>(list->tableView()->cellForRowAtIndexPath({row, 0}));
        if (!card)
            return {};
        for (ui::Button* action : {card->checkDetail(), card->startLearn()})
            if (action->isVisibleOnScreen())
                return action->currentTitle();
        return {};
    }

    static constexpr int kWorksTab = 2;
    static inline QTemporaryDir* library = nullptr;
    static inline QTemporaryDir* speech = nullptr;
    std::unique_ptr<ZVSpeechEngineHolder> holder;
};

TEST_F(ChangedHandIn, AChangeAfterALostHandInTheSchoolHeldIsSentAsItsEditOrKeptWithTheSchoolsReason)
{
    enum class Kind { Written, Spoken };
    struct Case {
        const char* name;
        Kind kind;
        bool correctedMeanwhile;  // the teacher corrected the answer held before the student's 提交
    };
    const Case cases[] = {
        {"written", Kind::Written, false},
        {"spoken", Kind::Spoken, false},
        {"written, corrected meanwhile", Kind::Written, true},
        {"spoken, corrected meanwhile", Kind::Spoken, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool written = c.kind == Kind::Written;
        const QString workId = written ? QStringLiteral("9001") : QStringLiteral("9003");
        const QString ours = QStringLiteral("SELECT %2 FROM submissions WHERE work_id = '%1' AND student_id = '20001'").arg(workId);
        const auto held = [&](const char* column) {
            QVariant v;
            server().withState([&](dev::DevState& s) { v = dev::Sql::scalar(s, ours.arg(QLatin1String(column))); });
            return v.toString();
        };
        server().withState([&](dev::DevState& s) {
            dev::Sql::run(s, QStringLiteral("DELETE FROM submissions WHERE work_id = '%1' AND student_id = '20001'").arg(workId));
        });
        // The detail opened from the list, which shows the homework still to do.
        ZVCloudHomeworkViewController* list = pushList();
        ASSERT_EQ(cardAction(list, workId), QStringLiteral("开始学习"));
        ZVWorkDetailViewController* detail = pushDetail(workId, written ? QStringLiteral("4") : QStringLiteral("7"));
        ASSERT_FALSE(detail->isFinish());

        // The first hand-in: a text and a photo, or a take and a text.
        const QString first = QStringLiteral("第一次：") + QString::fromUtf8(c.name);
        ZVSubmitHomeWorkViewController* writtenForm = nullptr;
        ZVTongueSubmitWorkViewController* spokenForm = nullptr;
        ui::ViewController* form = nullptr;
        if (written) {
            writtenForm = new ZVSubmitHomeWorkViewController();
            writtenForm->setProperty("workId", workId);
            writtenForm->setProperty("workType", QStringLiteral("4"));
            writtenForm->setProperty("viewType", QStringLiteral("1"));
            form = push(writtenForm);
            ASSERT_NO_FATAL_FAILURE(addPhotos(writtenForm, 1));
            h->typeText(writtenForm->textView()->textView(), first);
        } else {
            spokenForm = new ZVTongueSubmitWorkViewController();
            spokenForm->setProperty("workId", workId);
            spokenForm->setProperty("workType", QStringLiteral("7"));
            spokenForm->setProperty("englishText", QStringLiteral("I like red."));
            form = push(spokenForm);
            ASSERT_NO_FATAL_FAILURE(take(spokenForm));
            h->typeText(spokenForm->textView()->textView(), first);
        }
        const auto submitting = [&] { return written ? writtenForm->isSubmitting() : spokenForm->isSubmitting(); };
        const auto tapSubmit = [&] {
            h->tap(written ? writtenForm->submitButton() : spokenForm->submitButton());
            h->settle();
        };
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(kCommit, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            network.cutAnswer(kDetail, 1, zvtest::UnreliableNetwork::Loss::ServerError);
            tapSubmit();
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && !submitting() && pendingReplies().isEmpty(); }, 60000));
        }
        h->settle();
        ASSERT_EQ(h->hudText(), ZVError::unansweredChangeText());
        ASSERT_EQ(nav->topViewController(), form);
        ASSERT_EQ(held("content"), first);
        if (c.correctedMeanwhile)
            server().withState([&](dev::DevState& s) {
                dev::Sql::run(s, QStringLiteral("UPDATE submissions SET corrected = 1, correction = '很好' WHERE work_id = '%1' AND student_id = '20001'").arg(workId));
            });
        h->advance(2);

        // Changed: more text and a second photo, or another take and more text.
        const QString changed = first + QStringLiteral("，又补了一句");
        QString takeSent;
        if (written) {
            ASSERT_NO_FATAL_FAILURE(addPhotos(writtenForm, 1));
        } else {
            ASSERT_NO_FATAL_FAILURE(take(spokenForm));
            takeSent = spokenForm->resultRecordId();
        }
        h->typeText(written ? writtenForm->textView()->textView() : spokenForm->textView()->textView(), QStringLiteral("，又补了一句"));
        const int sent = handIns();
        const int asked = server().requestCount(kDetail);
        tapSubmit();
        if (!c.correctedMeanwhile) {
            // Sent as the edit of the answer held: one answer, the one the form shows now.
            ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == detail && pendingReplies().isEmpty(); }, 60000));
            EXPECT_TRUE(h->hudTexts().contains(QStringLiteral("提交成功"))) << h->hudTexts().join(u',').toStdString();
            EXPECT_GT(server().requestCount(kDetail), asked) << "the school is asked first";
            EXPECT_EQ(handIns(), sent + 1);
            EXPECT_EQ(handedIn().value(QStringLiteral("content")).toString(), changed);
            EXPECT_EQ(handedIn().value(QStringLiteral("files")).toArray().size(), written ? 2 : 1);
            EXPECT_EQ(held("COUNT(*)"), QStringLiteral("1"));
            EXPECT_EQ(held("content"), changed);
            EXPECT_EQ(QJsonDocument::fromJson(held("files").toUtf8()).array().size(), written ? 2 : 1);
            if (!written) {
                EXPECT_EQ(held("score"), handedIn().value(QStringLiteral("score")).toString());
            }
            // The detail shows the answer the school holds now.
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h->advance(0.5);
                return detail->isFinish() && detail->workDetail() && detail->workDetail()->finishInfo
                       && detail->workDetail()->finishInfo->finishContent == changed && pendingReplies().isEmpty();
            }));
        } else {
            // Corrected, the answer held stays as it was corrected; the school says why, and the
            // form keeps all the student made for them to see.
            ASSERT_TRUE(zvtest::waitUntil([&] { return handIns() == sent + 1 && !submitting() && pendingReplies().isEmpty(); }, 60000));
            h->settle();
            EXPECT_EQ(h->hudText(), QStringLiteral("老师已批改这份作业，不能再次提交"));
            EXPECT_EQ(nav->topViewController(), form);
            EXPECT_EQ(held("content"), first);
            EXPECT_EQ(held("correction"), QStringLiteral("很好"));
            if (written) {
                EXPECT_EQ(writtenForm->textView()->textView()->text(), changed);
                EXPECT_EQ(writtenForm->photoArr().size(), 3) << "the tile and both photos";
            } else {
                EXPECT_EQ(spokenForm->textView()->textView()->text(), changed);
                EXPECT_EQ(spokenForm->resultRecordId(), takeSent);
            }
            // Back on the detail: the answer the school holds, as the teacher corrected it, and no
            // 交作业.
            h->advance(2);
            ASSERT_TRUE(h->tapBack(nav));
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h->advance(0.5);
                return nav->topViewController() == detail && detail->isFinish() && pendingReplies().isEmpty();
            })) << "the detail shows no answer";
            h->settle();
            ASSERT_TRUE(detail->workDetail() && detail->workDetail()->finishInfo && detail->workDetail()->correctInfo);
            EXPECT_EQ(detail->workDetail()->finishInfo->finishContent, first);
            EXPECT_EQ(detail->workDetail()->correctInfo->context, QStringLiteral("很好"));
            EXPECT_TRUE(h->hasText(first));
            EXPECT_EQ(detail->commitButton(), nullptr);
            EXPECT_FALSE(h->hasText(QStringLiteral("交作业")));
        }
        // Back on the list: the homework handed in.
        ASSERT_TRUE(h->tapBack(nav));
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h->advance(0.5);
            return nav->topViewController() == list && !list->tableView()->refreshHeader()->isRefreshing() && pendingReplies().isEmpty();
        }));
        h->settle();
        EXPECT_EQ(cardAction(list, workId), QStringLiteral("查看详情"));
        nav->setViewControllers({root}, false);
        h->settle();
        h->advance(2);
    }
}

// The student goes back to the detail after a hand-in whose answer was lost and which the school
// could not be asked about at once: the detail asks the school as it shows again. Holding the
// hand-in, it is told handed in and the detail shows it without 交作业; not holding it, the detail
// still offers 交作业 and says nothing.
TEST_F(ChangedHandIn, TheDetailAfterALostHandInAsksTheSchoolAsItShowsAgain)
{
    const QString ours = QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = '9001' AND student_id = '20001'");
    for (const LostHandIn& c : kLostHandIns) {
        SCOPED_TRACE(c.name);
        withoutOurAnswer();
        ZVWorkDetailViewController* detail = pushDetail(QStringLiteral("9001"), QStringLiteral("4"));
        ASSERT_NE(detail->commitButton(), nullptr);
        const QString text = QStringLiteral("答案：") + QString::fromUtf8(c.name);
        auto* form = textForm(text);
        const int sent = handIns();
        ASSERT_NO_FATAL_FAILURE(loseHandIn(form, c.applied));
        ASSERT_EQ(zvtest::rowCount(server(), ours), c.applied ? 1 : 0);
        ASSERT_NE(detail->commitButton(), nullptr) << "the detail was loaded before the hand-in";
        h->advance(2);

        const int asked = server().requestCount(kDetail);
        ASSERT_TRUE(h->tapBack(nav));
        h->advance(0.5);
        ASSERT_EQ(nav->topViewController(), detail);
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kDetail) > asked && pendingReplies().isEmpty(); }));
        h->settle();
        if (c.applied) {
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h->advance(0.5);
                return detail->isFinish() && pendingReplies().isEmpty();
            }));
            EXPECT_TRUE(h->hudTexts().contains(QStringLiteral("提交成功"))) << h->hudTexts().join(u',').toStdString();
            EXPECT_EQ(detail->commitButton(), nullptr);
            EXPECT_FALSE(h->hasText(QStringLiteral("交作业")));
            ASSERT_TRUE(detail->workDetail() && detail->workDetail()->finishInfo);
            EXPECT_EQ(detail->workDetail()->finishInfo->finishContent, text);
        } else {
            h->advance(1);
            EXPECT_EQ(server().requestCount(kDetail), asked + 1) << "asked once; the detail shown is what the school holds";
            EXPECT_FALSE(detail->isFinish());
            EXPECT_NE(detail->commitButton(), nullptr);
            EXPECT_FALSE(h->hudTexts().contains(QStringLiteral("提交成功")));
        }
        EXPECT_EQ(handIns(), sent + 1);
        EXPECT_EQ(zvtest::rowCount(server(), ours), c.applied ? 1 : 0);
        nav->setViewControllers({root}, false);
        h->settle();
        h->advance(2);
    }
}

// A hand-in whose answer was lost and which the school could not be asked about; the student
// leaves the form (the detail cannot ask either) and hands in from a new one. The hand-in belongs
// to the homework, not to the form: the new form asks the school first. The same answer is told
// handed in and nothing is sent; a changed one goes as the edit of the one answer the school holds.
TEST_F(ChangedHandIn, ANewFormAfterALostHandInAsksTheSchoolFirst)
{
    struct Case {
        const char* name;
        bool changed;  // the new form's text differs from the lost one's
    };
    const Case cases[] = {{"the same answer", false}, {"a changed answer", true}};
    const QString ours = QStringLiteral("SELECT %1 FROM submissions WHERE work_id = '9001' AND student_id = '20001'");
    const auto held = [&](const char* column) {
        QVariant v;
        server().withState([&](dev::DevState& s) { v = dev::Sql::scalar(s, ours.arg(QLatin1String(column))); });
        return v.toString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        withoutOurAnswer();
        ZVWorkDetailViewController* detail = pushDetail(QStringLiteral("9001"), QStringLiteral("4"));
        const QString first = QStringLiteral("答案：") + QString::fromUtf8(c.name);
        ZVSubmitHomeWorkViewController* form = textForm(first);
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(kCommit, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            network.cutAnswer(kDetail, 2, zvtest::UnreliableNetwork::Loss::ServerError);
            h->tap(form->submitButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && !form->isSubmitting() && pendingReplies().isEmpty(); }));
            h->settle();
            ASSERT_EQ(h->hudText(), ZVError::unansweredChangeText());
            h->advance(2);
            ASSERT_TRUE(h->tapBack(nav));
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 3 && pendingReplies().isEmpty(); }));
        }
        h->settle();
        ASSERT_EQ(nav->topViewController(), detail);
        ASSERT_NE(detail->commitButton(), nullptr) << "the detail could not learn of the hand-in";
        ASSERT_EQ(held("content"), first);

        const QString text = c.changed ? first + QStringLiteral("，改过") : first;
        form = textForm(text);
        const int sent = handIns();
        const int asked = server().requestCount(kDetail);
        h->tap(form->submitButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == detail && pendingReplies().isEmpty(); }));
        EXPECT_GT(server().requestCount(kDetail), asked) << "the school is asked first";
        EXPECT_TRUE(h->hudTexts().contains(c.changed ? QStringLiteral("提交成功") : QStringLiteral("已提交"))) << h->hudTexts().join(u',').toStdString();
        EXPECT_EQ(handIns(), sent + (c.changed ? 1 : 0));
        EXPECT_EQ(held("COUNT(*)"), QStringLiteral("1"));
        EXPECT_EQ(held("content"), text);
        // The detail shows the answer the school holds, without 交作业.
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h->advance(0.5);
            return detail->isFinish() && detail->workDetail() && detail->workDetail()->finishInfo
                   && detail->workDetail()->finishInfo->finishContent == text && pendingReplies().isEmpty();
        }));
        EXPECT_EQ(detail->commitButton(), nullptr);
        nav->setViewControllers({root}, false);
        h->settle();
        h->advance(2);
    }
}

// A hand-in whose answer was lost, and the app closed before the school could be asked. After the
// start, the homework's detail asks the school as it shows: holding the hand-in, the student is
// told it went in and the detail shows it without 交作业; not holding it, the detail offers 交作业
// and a new form, asked about first, hands the answer in once.
TEST_F(ChangedHandIn, AfterARestartTheDetailAsksTheSchoolAboutALostHandIn)
{
    const zvtest::AppDatabase database;
    ASSERT_TRUE(database.isOpen());
    const QString ours = QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = '9001' AND student_id = '20001'");
    for (const LostHandIn& c : kLostHandIns) {
        SCOPED_TRACE(c.name);
        withoutOurAnswer();
        pushDetail(QStringLiteral("9001"), QStringLiteral("4"));
        const QString text = QStringLiteral("重启前的答案：") + QString::fromUtf8(c.name);
        auto* form = textForm(text);
        ASSERT_NO_FATAL_FAILURE(loseHandIn(form, c.applied));
        ASSERT_EQ(zvtest::rowCount(server(), ours), c.applied ? 1 : 0);
        const int sent = handIns();

        nav->setViewControllers({root}, false);
        h->settle();
        ASSERT_TRUE(zvtest::restartApp(QStringLiteral("student")));
        h->advance(2);
        const int asked = server().requestCount(kDetail);
        ZVWorkDetailViewController* detail = pushDetail(QStringLiteral("9001"), QStringLiteral("4"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kDetail) >= asked + 2 && pendingReplies().isEmpty(); }))
            << "the detail's load and the question about the lost hand-in";
        h->settle();
        if (c.applied) {
            EXPECT_TRUE(h->hudTexts().contains(QStringLiteral("提交成功"))) << h->hudTexts().join(u',').toStdString();
            EXPECT_TRUE(detail->isFinish());
            EXPECT_EQ(detail->commitButton(), nullptr);
            EXPECT_EQ(handIns(), sent);
        } else {
            EXPECT_FALSE(h->hudTexts().contains(QStringLiteral("提交成功")));
            ASSERT_NE(detail->commitButton(), nullptr);
            form = textForm(text);
            const int askedBefore = server().requestCount(kDetail);
            h->tap(form->submitButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == detail && pendingReplies().isEmpty(); }));
            EXPECT_TRUE(h->hudTexts().contains(QStringLiteral("提交成功"))) << h->hudTexts().join(u',').toStdString();
            EXPECT_GT(server().requestCount(kDetail), askedBefore) << "the school is asked first";
            EXPECT_EQ(handIns(), sent + 1);
        }
        EXPECT_EQ(zvtest::rowCount(server(), ours), 1);
        nav->setViewControllers({root}, false);
        h->settle();
        h->advance(2);
    }
}

} // namespace HandInChangedAfterLossTest
