// The end of a challenge and the records: recording the attempt, the badge, the buttons of
// each origin, the hand-in that waits for the record, the way back, and the records list.
#include "Button.h"
#include "ImageView.h"
#include "Label.h"
#include "LearnTest.h"
#include "NavigationItem.h"
#include "ZVChallengeRecordViewController.h"
#include "ZVChallengeRecorgTableViewCell.h"
#include "ZVGetEevaluatingResultViewController.h"
#include "ZVImproveCourseViewController.h"
#include "ZVImproveItemViewController.h"
#include "ZVImprovePage.h"
#include "ZVImproveScoreTool.h"
#include "ZVMAgicRecordModel.h"
#include "ZVSubmitHomeWorkViewController.h"
#include "ZVWorkDetailViewController.h"
#include "ZVError.h"
#include "UnreliableNetwork.h"
#include "LostAnswers.h"
#include "SchoolWrites.h"

#include <QDateTime>
#include <optional>

namespace ZVGetEevaluatingResultViewControllerTest {

using namespace learntest;

// Stands in for the hand-in screen, which another folder builds.
class FakeHandIn : public ui::ViewController {};

QJsonObject recorded(const QString& score, const QString& text = QStringLiteral("一本水平"))
{
    return {{"state", 1}, {"recordInfo", QJsonObject{{"score", score}, {"scorecontext", text}, {"challengeId", "c77"}}}};
}

// The first column of the first row the school's database gives for the query.
QString schoolText(dev::DevServer& server, const QString& query)
{
    QString text;
    server.withState([&](dev::DevState& s) { text = dev::Sql::scalar(s, query).toString(); });
    return text;
}

class Result : public LearnScreenTest {
protected:
    void SetUp() override
    {
        LearnScreenTest::SetUp();
        ASSERT_TRUE(signIn("student"));
        ZVScreenRegistry::registerScreen(QStringLiteral("ZVSubmitHomeWorkViewController"),
                                         [](const ZVScreenArgs&) -> ui::ViewController* { return new FakeHandIn(); });
    }
    void TearDown() override
    {
        ZVScreenRegistry::unregisterScreen(QStringLiteral("ZVSubmitHomeWorkViewController"));
        LearnScreenTest::TearDown();
    }
    ZVGetEevaluatingResultViewController* makeResult(const QString& workId)
    {
        auto* result = new ZVGetEevaluatingResultViewController();
        result->setUnitId(QStringLiteral("u1"));
        result->setWorkId(workId);
        result->setBankId(QStringLiteral("qa"));
        result->setOrderNum(QStringLiteral("3"));
        result->setBeganTime(QStringLiteral("1000"));
        result->setEndTime(QStringLiteral("2000"));
        result->setWorkType(QStringLiteral("2"));
        result->setRequireCommitType(QStringLiteral("3"));
        result->setQuestionCount(QStringLiteral("5"));
        result->setUrl(QUrl(QStringLiteral("http://127.0.0.1:9/cloudteach/mobileApp/magic?bankId=qa")));
        return result;
    }
    ZVGetEevaluatingResultViewController* openResult(const QString& workId, int requests = 1, const QString& begin = QStringLiteral("1000"))
    {
        auto* result = makeResult(workId);
        result->setBeganTime(begin);
        push(result);
        EXPECT_TRUE(zvtest::waitUntil([&] { return server().requestCount("cloudWork/GenerateMagicRecord") >= requests; }));
        zvtest::processEvents();
        h.settle();
        return result;
    }
    ZVChallengeRecordViewController* openRecords(const QString& type, const QString& workId, const QString& bankId)
    {
        const int before = server().requestCount("cloudWork/GetMyChallengeRecord");
        auto* records = new ZVChallengeRecordViewController();
        records->setType(type);
        if (!workId.isNull())
            records->setWorkId(workId);
        if (!bankId.isNull())
            records->setBankId(bankId);
        push(records);
        EXPECT_TRUE(zvtest::waitUntil([&] {
            return answeredSince("cloudWork/GetMyChallengeRecord", before) && h.hudText() != u"正在加载...";
        }));
        h.settle();
        return records;
    }
};

TEST_F(Result, TheRecordRequestHasNineKeysAndEmptyAnswersWhenNoneCame)
{
    ZVGetEevaluatingResultViewController* result = openResult(QString());
    const QJsonObject keys = server().lastRequest("cloudWork/GenerateMagicRecord").keys;
    EXPECT_EQ(keys.keys(), QStringList({"answerInfo", "bankId", "beginTime", "endTime", "orderNum", "token", "unitId", "userId", "workId"}));
    EXPECT_TRUE(keys.value("answerInfo").isObject());
    EXPECT_EQ(keys.value("answerInfo").toObject(), QJsonObject());
    EXPECT_EQ(keys.value("workId").toString(), QStringLiteral(""));
    EXPECT_EQ(keys.value("userId").toString(), QStringLiteral("20001"));
    EXPECT_EQ(keys.value("orderNum").toString(), QStringLiteral("3"));
    EXPECT_EQ(result->title(), QStringLiteral("评测结果"));
}

TEST_F(Result, TheBadgeIsTheBigImageOfTheTier)
{
    struct Case {
        QString score;
        QString image;
    };
    const QList<Case> cases{{"8", "zarvo_one_university_big"}, {"10", "zarvo_elite_university_big"}, {"4", "zarvo_default_university_big"},
                            {"3", ""},  {"11", ""}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score.toStdString());
        server().queueAnswer("cloudWork/GenerateMagicRecord", recorded(c.score));
        const int before = server().requestCount("cloudWork/GenerateMagicRecord");
        ZVGetEevaluatingResultViewController* result = openResult(QString(), before + 1);
        ASSERT_TRUE(zvtest::waitUntil([&] { return result->model() != nullptr; }));
        EXPECT_EQ(result->avatarImageView()->image().name(), c.image);
        EXPECT_EQ(result->avatarImageView()->image().isNull(), c.image.isEmpty());
        EXPECT_EQ(result->detailLabel()->text(), QStringLiteral("一本水平"));
        if (c.score == u"8")
            h.screenshot("improve_result");
    }
}

TEST_F(Result, ACourseChallengeOffersItsRecordsAndARetryOfTheSamePage)
{
    ZVGetEevaluatingResultViewController* result = openResult(QString());
    EXPECT_EQ(result->againChallengeButton()->currentTitle(), QStringLiteral("挑战纪录"));
    EXPECT_EQ(result->submitButton()->currentTitle(), QStringLiteral("再次挑战"));
    ASSERT_TRUE(h.tap(result->againChallengeButton()));
    h.advance(0.5);
    auto* records = top<ZVChallengeRecordViewController>();
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->type(), QStringLiteral("2"));
    EXPECT_EQ(records->bankId(), QStringLiteral("qa"));
    EXPECT_EQ(records->workId(), QStringLiteral(""));
    nav->popViewControllerAnimated(false);
    h.settle();

    ASSERT_TRUE(h.tap(result->submitButton()));
    h.advance(0.5);
    auto* retry = top<ZVImproveItemViewController>();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->url(), QUrl(QStringLiteral("http://127.0.0.1:9/cloudteach/mobileApp/magic?bankId=qa")));
    EXPECT_TRUE(retry->statse().isNull());
    EXPECT_EQ(retry->questionCount(), QStringLiteral("5"));
    EXPECT_EQ(retry->bankId(), QStringLiteral("qa"));
}

TEST_F(Result, AHomeworkChallengeHandsInWithTheRecordedChallengeOnceItIsRecorded)
{
    const QString record = QStringLiteral("cloudWork/GenerateMagicRecord");
    const QString records = QStringLiteral("cloudWork/GetMyChallengeRecord");
    enum class First { Recorded, NotApplied, AnswerLost, Refused };
    struct Case {
        const char* name;
        First first;  // what became of the request made on opening
        QString toast;
        QString text;        // on the page once the school has been asked
        QString challengeId; // handed in
    };
    const QList<Case> cases{
        {"recorded at once", First::Recorded, "", "一本水平", "c77"},
        // The school made nothing: once its records say so, the page says the state is unknown
        // (a send still on its way could be made) and 提交作业 records the attempt.
        {"first request failed at the school", First::NotApplied, ZVError::unansweredChangeText(), "网络异常，挑战记录是否保存未知", "c77"},
        // The school recorded it and the answer was lost: its records show it at once, as
        // recorded; they carry no challenge id, which the school's answer to the first envelope,
        // sent again, does (the id the school gave it, below).
        {"answer lost after the school recorded it", First::AnswerLost, "", "未及格", ""},
        {"first request refused", First::Refused, "获取失败", "", "c77"},
    };
    int attempt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An attempt of its own each: the same keys again would be the same request.
        const QString begin = QString::number(1000 + ++attempt);
        std::optional<zvtest::UnreliableNetwork> network;
        if (c.first == First::NotApplied)
            server().queueFault(record, dev::Fault::Http500);
        else if (c.first == First::Refused)
            server().queueAnswer(record, {{"state", 0}, {"message", "x"}});
        else if (c.first == First::Recorded)
            server().queueAnswer(record, recorded("8"));
        else
            network.emplace(server()).cutAnswer(record, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        const int before = server().requestCount(record);
        const int askedRecords = server().requestCount(records);
        ZVGetEevaluatingResultViewController* result = openResult(QStringLiteral("w1"), before + 1, begin);
        EXPECT_EQ(result->againChallengeButton()->currentTitle(), QStringLiteral("再次挑战"));
        EXPECT_EQ(result->submitButton()->currentTitle(), QStringLiteral("提交作业"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return !result->isRecording(); }));
        h.settle();
        EXPECT_EQ(h.hudText(), c.toast);
        EXPECT_EQ(result->detailLabel()->text(), c.text);
        EXPECT_EQ(result->isRecordUnknown(), c.first == First::NotApplied);
        EXPECT_EQ(!result->settleButton()->isHidden(), c.first == First::NotApplied);
        EXPECT_EQ(server().requestCount(records) > askedRecords, c.first == First::NotApplied || c.first == First::AnswerLost);
        h.advance(1);
        if (c.first == First::NotApplied)
            h.screenshot("improve_result_lost");
        if (!result->model()) {
            // The hand-in waits for a record of the attempt: the tap asks again, and records it once.
            server().queueAnswer(record, recorded("8"));
            ASSERT_TRUE(h.tap(result->submitButton()));
            ASSERT_TRUE(zvtest::waitUntil([&] { return result->model() != nullptr; }));
            EXPECT_EQ(result->detailLabel()->text(), QStringLiteral("一本水平"));
            EXPECT_TRUE(result->settleButton()->isHidden());
        } else {
            ASSERT_TRUE(h.tap(result->submitButton()));
        }
        EXPECT_EQ(server().requestCount(record), before + (c.first == First::Recorded ? 1 : 2));
        if (c.first == First::AnswerLost) {
            EXPECT_TRUE(server().lastRequest(record).repeated) << "the first envelope, answered as the first";
        }
        h.advance(0.5);
        auto* handIn = top<FakeHandIn>();
        ASSERT_NE(handIn, nullptr);
        const QString schoolsId = schoolText(
            server(), QStringLiteral("SELECT challenge_id FROM learn_challenges WHERE work_id = 'w1' AND begin_time = %1").arg(begin));
        EXPECT_EQ(handIn->property("challengeId").toString(), c.first == First::AnswerLost ? schoolsId : c.challengeId);
        if (c.first == First::AnswerLost) {
            EXPECT_FALSE(schoolsId.isEmpty());
        }
        EXPECT_EQ(handIn->property("workId").toString(), QStringLiteral("w1"));
        EXPECT_EQ(handIn->property("viewType").toString(), QStringLiteral("3"));
        EXPECT_EQ(handIn->property("workType").toString(), QStringLiteral("2"));
        zvtest::processEvents();
    }
}

// A record whose answer was lost, and whose state the school could not be asked at once either:
// the page says the state is unknown and offers the tap that settles it. However the student
// comes to it, the school ends with one record of the attempt, and the page shows it.
TEST_F(Result, ARecordWhoseAnswerWasLostIsRecordedOnceAndShownAsTheSchoolHoldsIt)
{
    const QString record = QStringLiteral("cloudWork/GenerateMagicRecord");
    const QString records = QStringLiteral("cloudWork/GetMyChallengeRecord");
    qint64 begin = 5000;
    for (const auto& [name, retry] : zvtest::kRetries) {
        SCOPED_TRACE(name);
        begin += 10000;
        const QString attempt = QStringLiteral("SELECT COUNT(*) FROM learn_challenges WHERE bank_id = 'qa' AND begin_time = %1").arg(begin);
        zvtest::beforeFirstSend(server(), retry);
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(record, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        network.cutAnswer(records, 1, zvtest::UnreliableNetwork::Loss::ServerError);
        const int sent = server().requestCount(record);
        ZVGetEevaluatingResultViewController* result = makeResult(QString());
        result->setBeganTime(QString::number(begin));
        result->setEndTime(QString::number(begin + 3000));
        push(result);
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && !result->isRecording(); }));
        h.settle();
        EXPECT_TRUE(h.hudTexts().contains(ZVError::unansweredChangeText())) << h.hudTexts().join(u',').toStdString();
        EXPECT_EQ(result->detailLabel()->text(), QStringLiteral("网络异常，挑战记录是否保存未知"));
        ASSERT_FALSE(result->settleButton()->isHidden());
        EXPECT_EQ(result->model(), nullptr);
        EXPECT_EQ(zvtest::rowCount(server(), attempt), 1);
        h.advance(1);

        zvtest::beforeRetry(server(), retry);
        if (retry == zvtest::LostRetry::Changed) {
            // The record cannot be changed: the student looks at the records and comes back.
            ASSERT_TRUE(h.tap(result->againChallengeButton()));
            h.advance(0.5);
            ASSERT_NE(top<ZVChallengeRecordViewController>(), nullptr);
            ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
            const int asked = server().requestCount(records);
            nav->popViewControllerAnimated(false);
            h.settle();
            ASSERT_EQ(nav->topViewController(), result);
            // Back on the page, the school is asked again and the attempt it holds shows, without
            // a tap.
            ASSERT_TRUE(zvtest::waitUntil([&] { return result->model() != nullptr && !result->isRecording(); }));
            EXPECT_GT(server().requestCount(records), asked);
        } else {
            const int asked = server().requestCount(records);
            ASSERT_TRUE(h.tap(result->settleButton()));
            ASSERT_TRUE(zvtest::waitUntil([&] { return result->model() != nullptr && !result->isRecording(); }));
            EXPECT_GT(server().requestCount(records), asked);
        }
        EXPECT_EQ(server().requestCount(record), sent + 1);
        EXPECT_EQ(zvtest::rowCount(server(), attempt), 1);
        EXPECT_EQ(result->detailLabel()->text(), QStringLiteral("未及格"));
        EXPECT_EQ(result->avatarImageView()->image().name(), QStringLiteral("zarvo_default_university_big"));
        EXPECT_TRUE(result->settleButton()->isHidden());
        EXPECT_FALSE(result->isRecordUnknown());
        nav->popViewControllerAnimated(false);
        h.advance(2);
    }
}

// An attempt whose record's answer was lost, and which the school could not be asked about; its
// result is shown again by another opening (as the answer check opens it), in the same run of the
// app or after a restart. The record belongs to the attempt, not to the page nor to the run: the
// new page asks the school's records first, shows the attempt it holds and sends nothing.
TEST_F(Result, AnotherOpeningOfALostAttemptsResultAsksTheSchoolFirst)
{
    // The app's database is open (the fixture's): a restart finds what it keeps.
    const QString record = QStringLiteral("cloudWork/GenerateMagicRecord");
    const QString records = QStringLiteral("cloudWork/GetMyChallengeRecord");
    struct Case {
        const char* name;
        bool restart;
        // The app's database cannot be written: the attempt is known in memory only, and the page
        // says that a restart would not know of it.
        bool unwritable = false;
    };
    const Case cases[] = {{"the same run", false}, {"after a restart", true}, {"the same run, the database not to be written", false, true}};
    const QString unknown = QStringLiteral("网络异常，挑战记录是否保存未知");
    qint64 begin = 70000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin += 10000;
        const QString attempt = QStringLiteral("SELECT COUNT(*) FROM learn_challenges WHERE bank_id = 'qa' AND begin_time = %1").arg(begin);
        const auto result = [&] {
            ZVGetEevaluatingResultViewController* page = makeResult(QString());
            page->setBeganTime(QString::number(begin));
            page->setEndTime(QString::number(begin + 3000));
            return page;
        };
        ZVGetEevaluatingResultViewController* first = result();
        if (c.unwritable) {
            ASSERT_TRUE(zvtest::refuseAppDatabaseWrites(true));
        }
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(record, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            network.cutAnswer(records, 1, zvtest::UnreliableNetwork::Loss::ServerError);
            push(first);
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && !first->isRecording() && pendingReplies().isEmpty(); }));
        }
        h.settle();
        if (c.unwritable) {
            ASSERT_EQ(first->detailLabel()->text(), unknown + QStringLiteral("。手机存储无法写入：关闭应用前可放心重试，重新打开后请先查看是否已收到"));
            // The longer words take the lines they need; the tap that settles and the buttons
            // move down under them.
            const ui::Rect label = first->detailLabel()->frame();
            EXPECT_GE(label.height(), first->detailLabel()->sizeThatFits({label.width(), 1000}).height);
            EXPECT_GE(first->settleButton()->frame().y(), label.maxY());
            EXPECT_GE(first->againChallengeButton()->frame().y(), first->settleButton()->frame().maxY());
        } else {
            ASSERT_EQ(first->detailLabel()->text(), unknown);
            EXPECT_EQ(first->detailLabel()->frame().height(), 50);
        }
        ASSERT_EQ(zvtest::rowCount(server(), attempt), 1);
        nav->setViewControllers({nav->viewControllers().first()}, false);
        h.advance(2);
        if (c.restart) {
            ASSERT_TRUE(zvtest::restartApp(QStringLiteral("student")));
        }

        const int sent = server().requestCount(record);
        const int asked = server().requestCount(records);
        ZVGetEevaluatingResultViewController* again = result();
        push(again);
        ASSERT_TRUE(zvtest::waitUntil([&] { return again->model() != nullptr && !again->isRecording() && pendingReplies().isEmpty(); }));
        h.settle();
        EXPECT_GT(server().requestCount(records), asked);
        EXPECT_EQ(server().requestCount(record), sent);
        EXPECT_EQ(zvtest::rowCount(server(), attempt), 1);
        EXPECT_EQ(again->detailLabel()->text(), QStringLiteral("未及格"));
        EXPECT_TRUE(again->settleButton()->isHidden());
        EXPECT_FALSE(h.hudTexts().contains(QStringLiteral("获取失败")));
        if (c.unwritable) {
            ASSERT_TRUE(zvtest::refuseAppDatabaseWrites(false));
        }
        nav->setViewControllers({nav->viewControllers().first()}, false);
        h.advance(2);
    }
}

// A homework's attempt whose record's answer was lost, and which the school could not be asked
// about at once: 提交作业 finds the attempt in the school's records, which carry no challenge id.
// While the first envelope is still good, it goes again and the school answers it as the first,
// with the id, which the hand-in carries; past that, the hand-in is not opened and the student is
// told to challenge again. Either way the school holds the attempt once.
TEST_F(Result, AHeldAttemptOfAHomeworkHandsInTheChallengeTheSchoolRecordedOrAsksForANewOne)
{
    const QString record = QStringLiteral("cloudWork/GenerateMagicRecord");
    const QString records = QStringLiteral("cloudWork/GetMyChallengeRecord");
    struct Case {
        const char* name;
        bool pastWindow;
        bool schoolKeepsNone = false;
    };
    // A school that keeps no answers records the envelope sent again as a second attempt: the
    // hand-in then carries that one, still a challenge the school recorded, never none.
    const Case cases[] = {{"within the envelope's window", false},
                          {"past the window", true},
                          {"a school that keeps no answers", false, true}};
    qint64 begin = 90000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin += 10000;
        const QString attempt = QStringLiteral("FROM learn_challenges WHERE work_id = 'w1' AND begin_time = %1").arg(begin);
        server().setKeepsAnswers(!c.schoolKeepsNone);
        ZVGetEevaluatingResultViewController* result = makeResult(QStringLiteral("w1"));
        result->setBeganTime(QString::number(begin));
        result->setEndTime(QString::number(begin + 3000));
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(record, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            network.cutAnswer(records, 1, zvtest::UnreliableNetwork::Loss::ServerError);
            push(result);
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && !result->isRecording() && pendingReplies().isEmpty(); }));
        }
        h.settle();
        ASSERT_EQ(result->detailLabel()->text(), QStringLiteral("网络异常，挑战记录是否保存未知"));
        ASSERT_EQ(result->model(), nullptr);
        ASSERT_EQ(zvtest::rowCount(server(), QStringLiteral("SELECT COUNT(*) ") + attempt), 1);
        const QString schoolsId = schoolText(server(), QStringLiteral("SELECT challenge_id ") + attempt);
        h.advance(1);
        if (c.pastWindow)
            zvtest::moveClocksAhead(server(), 20 * 60 * 1000);

        const int sent = server().requestCount(record);
        ASSERT_TRUE(h.tap(result->submitButton()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return !result->isRecording() && pendingReplies().isEmpty(); }));
        h.advance(0.5);
        EXPECT_EQ(zvtest::rowCount(server(), QStringLiteral("SELECT COUNT(*) ") + attempt), c.schoolKeepsNone ? 2 : 1);
        const QString handedId = c.schoolKeepsNone
            ? schoolText(server(), QStringLiteral("SELECT challenge_id ") + attempt + QStringLiteral(" AND challenge_id <> '%1'").arg(schoolsId))
            : schoolsId;
        ASSERT_NE(result->model(), nullptr);
        EXPECT_EQ(result->detailLabel()->text(), QStringLiteral("未及格"));
        EXPECT_TRUE(result->settleButton()->isHidden());
        if (!c.pastWindow) {
            EXPECT_EQ(server().requestCount(record), sent + 1);
            EXPECT_EQ(server().lastRequest(record).repeated, !c.schoolKeepsNone);
            auto* handIn = top<FakeHandIn>();
            ASSERT_NE(handIn, nullptr);
            EXPECT_FALSE(handedId.isEmpty());
            EXPECT_EQ(handIn->property("challengeId").toString(), handedId);
        } else {
            EXPECT_EQ(server().requestCount(record), sent) << "a new envelope would record a second attempt";
            EXPECT_EQ(top<FakeHandIn>(), nullptr);
            EXPECT_EQ(nav->topViewController(), result);
            EXPECT_EQ(h.hudText(), ZVSubmitHomeWorkViewController::noChallengeText());
            h.advance(2);
            ASSERT_TRUE(h.tap(result->submitButton()));
            h.advance(0.5);
            EXPECT_EQ(h.hudText(), ZVSubmitHomeWorkViewController::noChallengeText());
            EXPECT_EQ(server().requestCount(record), sent);
            EXPECT_EQ(nav->topViewController(), result);
        }
        nav->setViewControllers({nav->viewControllers().first()}, false);
        h.advance(2);
    }
    server().setKeepsAnswers(true);
}

TEST_F(Result, BackReturnsToTheLowestCourseOrHomeworkDetailCountingFromTheRoot)
{
    struct Case {
        const char* name;
        QStringList stack;  // above the root; the result goes on top
        int expected;       // index in the stack (root 0) of the new top
    };
    const QList<Case> cases{
        {"two retries over a course", {"course", "item", "check", "result", "item", "check"}, 1},
        {"two courses", {"plain", "course", "course", "item"}, 2},
        {"homework detail", {"detail", "item", "check", "result", "item"}, 1},
        // Neither, and no exercise page to go past: one step back, never a button that does nothing.
        {"neither", {"plain", "item"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<ui::ViewController*> screens{new ui::ViewController()};
        for (const QString& kind : c.stack) {
            if (kind == u"course")
                screens << new ZVImproveCourseViewController();
            else if (kind == u"detail")
                screens << new ZVWorkDetailViewController();
            else if (kind == u"result")
                screens << makeResult(QString());
            else
                screens << new ui::ViewController();
        }
        auto* result = makeResult(QString());
        screens << result;
        nav = new ZVNavigationController(screens.first());
        nav->setViewControllers(screens, false);
        h.open(nav);
        h.settle();
        ASSERT_NE(result->navigationItem()->leftBarButtonItem(), nullptr);
        ASSERT_TRUE(h.tapBarItem(result->navigationItem()->leftBarButtonItem()));
        h.advance(0.5);
        EXPECT_EQ(nav->topViewController(), screens.at(c.expected));
    }
}

// The student leaves the result before the school has answered the attempt's record: an attempt
// recorded shows in the records opened afterwards, and one whose answer never came is told on
// the window.
TEST_F(Result, AnAttemptAnsweredAfterTheResultIsGoneIsListedOrTold)
{
    const QString path = QStringLiteral("cloudWork/GenerateMagicRecord");
    const qsizetype listed = openRecords(QStringLiteral("2"), QString(), QStringLiteral("qa"))->recordArr().size();
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "no answer" : "recorded");
        zvtest::UnreliableNetwork network(server());
        network.holdAnswers(path);
        if (fail)
            server().queueFault(path, dev::Fault::Http500);
        const int sent = server().requestCount(path);
        ZVGetEevaluatingResultViewController* result = push(makeResult(QString()));
        ASSERT_TRUE(answerOnceGone(network, path, sent, result, [&] { nav->popViewControllerAnimated(true); }));
        // One without an answer is told once the school's records have been asked.
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        h.settle();
        EXPECT_EQ(h.hudText(), fail ? ZVError::unansweredChangeText() : QString());
        h.advance(5);
        EXPECT_EQ(openRecords(QStringLiteral("2"), QString(), QStringLiteral("qa"))->recordArr().size(), listed + (fail ? 0 : 1));
    }
}

// The records list, opened on its own as the homework screens open it.
class Records : public Result {};

TEST_F(Records, EachKindAsksByItsIdAndSendsTheOtherEmpty)
{
    struct Case {
        QString type, workId, bankId;
    };
    for (const Case& c : {Case{"2", QString(), "qa"}, Case{"1", "w1", QString()}}) {
        SCOPED_TRACE(c.type.toStdString());
        openRecords(c.type, c.workId, c.bankId);
        const QJsonObject keys = server().lastRequest("cloudWork/GetMyChallengeRecord").keys;
        EXPECT_EQ(keys.keys(), QStringList({"bankId", "token", "type", "userId", "workId"}));
        EXPECT_EQ(keys.value("type").toString(), c.type);
        EXPECT_EQ(keys.value("workId").toString(), c.workId.isNull() ? QStringLiteral("") : c.workId);
        EXPECT_EQ(keys.value("bankId").toString(), c.bankId.isNull() ? QStringLiteral("") : c.bankId);
    }
}

TEST_F(Records, RowsShowTheEndTimeToTheMinuteAndTheSmallBadge)
{
    const qint64 end = QDateTime(QDate(2030, 3, 4), QTime(15, 6, 59)).toMSecsSinceEpoch();
    QJsonArray list;
    for (const char* score : {"9", "0", "5"})
        list.append(QJsonObject{{"endTime", QString::number(end)}, {"score", score}});
    server().queueAnswer("cloudWork/GetMyChallengeRecord", {{"state", "1"}, {"records", list}});
    ZVChallengeRecordViewController* records = openRecords("2", QString(), "qa");
    EXPECT_EQ(records->title(), QStringLiteral("挑战纪录"));
    ASSERT_EQ(records->tableView()->numberOfRowsInSection(0), 3);
    const QStringList badges{"zarvo_key_university_small", "", "zarvo_pass_university_small"};
    for (int i = 0; i < 3; ++i) {
        auto* row = static_cast<ZVChallengeRecorgTableViewCell*>(records->tableView()->cellForRowAtIndexPath({i, 0}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->timeLabel()->text(), QStringLiteral("2030-03-04 15:06"));
        EXPECT_EQ(row->collegeImageView()->image().name(), badges[i]);
        EXPECT_EQ(row->frame().height(), ZVChallengeRecordViewController::kRowHeight);
        // Nothing gave the row a count of stars.
        EXPECT_TRUE(row->starImageView()->subviews().isEmpty());
    }
    h.screenshot("improve_records");
}

TEST_F(Records, AFailedLoadSaysWhyAndAnEmptyOneSaysNothing)
{
    struct Case {
        const char* name;
        std::function<void(dev::DevServer&)> arrange;
        QString toast;
    };
    const QList<Case> cases{
        {"refused", [](dev::DevServer& s) { s.queueAnswer("cloudWork/GetMyChallengeRecord", {{"state", "0"}, {"message", "参数错误"}}); }, "参数错误"},
        {"refused silently", [](dev::DevServer& s) { s.queueAnswer("cloudWork/GetMyChallengeRecord", {{"state", "2"}}); }, "网络错误"},
        {"lost", [](dev::DevServer& s) { s.queueFault("cloudWork/GetMyChallengeRecord", dev::Fault::Http500); }, "网络异常"},
        {"none", [](dev::DevServer& s) { s.queueAnswer("cloudWork/GetMyChallengeRecord", {{"state", "1"}, {"records", QJsonArray()}}); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(server());
        ZVChallengeRecordViewController* records = openRecords("2", QString(), "qa");
        EXPECT_EQ(h.hudText(), c.toast);
        EXPECT_EQ(records->tableView()->numberOfRowsInSection(0), 0);
        h.advance(1);
    }
}

TEST_F(Records, StarsFollowTheCountFromTheLeft)
{
    ZVChallengeRecorgTableViewCell row(ui::TableViewCellStyle::Value1, QStringLiteral("reuse"));
    row.setTemp(0);
    EXPECT_TRUE(row.starImageView()->subviews().isEmpty());
    row.setTemp(3);
    const QList<ui::View*> stars = row.starImageView()->subviews();
    ASSERT_EQ(stars.size(), 5);
    for (int i = 0; i < 5; ++i) {
        auto* star = static_cast<ui::ImageView*>(stars[i]);
        EXPECT_EQ(star->image().name(), i < 3 ? QStringLiteral("childHomework_image_star") : QStringLiteral("childHomework_image_grayStar"));
        EXPECT_EQ(star->frame().x(), 320 - 30 - 18 * (4 - i));
    }
}

} // namespace ZVGetEevaluatingResultViewControllerTest
