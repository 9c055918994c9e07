// The student's second tab of the homework detail against the local server: the two-tab bar,
// the classmates' answers page by page with the heading on the second row only, the hand-in
// prompt and the empty page, praise, and what opening an attachment or the own answer does.
#include "Button.h"
#include "Dispatch.h"
#include "LostAnswers.h"
#include "Keychain.h"
#include "ZVCommonVariable.h"
#include "ZVUnansweredRequests.h"
#include "GrowingTextView.h"
#include "Label.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "RefreshFooter.h"
#include "SchoolWrites.h"
#include "TableDrag.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "TextView.h"
#include "UnreliableNetwork.h"
#include "Window.h"
#include "ZVAlphaNavigationBar.h"
#include "ZVAudioPlayController.h"
#include "ZVAuidoPlayView.h"
#include "ZVCloudWorkScreens.h"
#include "ZVCloudWorkWebViewController.h"
#include "ZVCmtController.h"
#include "ZVCmtTableViewCell.h"
#include "ZVDefaultPageView.h"
#include "ZVCoreData.h"
#include "ZVError.h"
#include "ZVLostChanges.h"
#include "ZVHomeWorkDetailViewController.h"
#include "ZVImageShowView.h"
#include "ZVMoviePlayerViewController.h"
#include "ZVMyWorkTableViewCell.h"
#include "ZVNavigationController.h"
#include "ZVPendingViewController.h"
#include "ZVSoundPlayerViewController.h"
#include "ZVSubmitHomeWorkViewController.h"
#include "ZVWorkDetailTableViewCell.h"
#include "WorkDetailTest.h"
#include "ZVWorkDetailViewController.h"
#include "ZVWorkItemTableViewCell.h"
#include "model/DevHomeworkStore.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace ZVWorkDetailClassmatesTest {

const QString kDetail = QStringLiteral("cloudWork/GetCloudWorkDetail");
const QString kExchange = QStringLiteral("cloudWork/GetWorkCommunation");

QJsonObject detailReply(const QString& finishStatus, const QString& isExpire, const QJsonObject& finishInfo = {})
{
    const QJsonObject pub{{"userId", "10001"}, {"userName", "王老师"}, {"context", "抄写生字"}, {"finishStatus", finishStatus},
                          {"isExpire", isExpire}, {"taskType", "4"}, {"requireCommitType", "1"}, {"workId", "9001"}};
    return {{"state", "1"}, {"pubInfo", pub}, {"finishInfo", finishInfo}};
}

QJsonObject file(const QString& type, const QString& url, const QString& name)
{
    return {{"fileType", type}, {"url", url}, {"fileName", name}};
}

class WorkDetailClassmates : public WorkDetailTest {
protected:
    // The demo homework 9001, which two classmates of the student answered.
    void open(const QString& account, const QString& studentId = QStringLiteral("20001"))
    {
        openDetail(account, QStringLiteral("9001"), QStringLiteral("4"), studentId);
    }
    // The classmates' tab, once the student's own answer and the demo's two classmates' answers
    // (or as many answers as the test handed in) are listed.
    void showClassmates(qsizetype listed = 3)
    {
        handInTheStudentsAnswer();
        h->tap(vc->workExchangeButton());
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h->advance(0.5);
            return vc->commits().size() == listed;
        }));
        h->settle();
    }
    template <class Cell>
    Cell* cellAt(int section, int row)
    {
        return dynamic_cast<Cell*>(vc->mainTableView()->cellForRowAtIndexPath(ui::IndexPath(row, section)));
    }
    // A tap on 鼓励 while the praise whose answer `network` holds is on its way; then that answer
    // comes. The tap sent nothing, neither a praise nor its taking back.
    void tapAgainWhileOnItsWay(zvtest::UnreliableNetwork& network, ui::Button* praise)
    {
        const int sent = server().requestCount(QStringLiteral("cloudWork/Praise"));
        const int takenBack = server().requestCount(QStringLiteral("cloudWork/UnPraise"));
        ASSERT_TRUE(h->tap(praise));
        h->settle();
        network.releaseAnswers();
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 0 && pendingReplies().isEmpty() && h->hudText() == QStringLiteral("操作成功!"); }));
        h->settle();
        EXPECT_EQ(server().requestCount(QStringLiteral("cloudWork/Praise")), sent);
        EXPECT_EQ(server().requestCount(QStringLiteral("cloudWork/UnPraise")), takenBack);
    }
};

TEST_F(WorkDetailClassmates, OnlyStudentsGetTheTabBarAndTheirClassmatesAnswersWithTheHeadingOnRowOne)
{
    open(QStringLiteral("parent"));
    EXPECT_TRUE(vc->chooseView()->isHidden());
    EXPECT_EQ(vc->tableViewTop(), 0);
    h.reset();

    open(QStringLiteral("student"));
    EXPECT_FALSE(vc->chooseView()->isHidden());
    EXPECT_EQ(vc->tableViewTop(), 41);
    EXPECT_EQ(vc->mainTableView()->frame().origin.y, 41);
    EXPECT_EQ(vc->lineView()->frame(), ui::Rect(63, 38, 70, 1));
    EXPECT_EQ(vc->alphaNavigationBar()->frame(), ui::Rect(0, -64, 375, 64));
    EXPECT_EQ(vc->alphaNavigationBar()->text(), QStringLiteral("作业详情"));

    ASSERT_NO_FATAL_FAILURE(showClassmates());
    EXPECT_EQ(vc->detail(), 1);
    EXPECT_EQ(vc->lineView()->frame(), ui::Rect(375 - 128, 38, 70, 1));
    EXPECT_FALSE(h->hasText(QStringLiteral("交作业")));
    const auto keys = server().lastRequest(kExchange).keys;
    for (const auto& [key, value] : {std::pair{"workId", "9001"}, {"workType", "4"}, {"pubUserId", "10001"}, {"studentId", "20001"},
                                     {"timeline", "0"}, {"userId", "20001"}})
        EXPECT_EQ(keys.value(QLatin1String(key)).toString(), QLatin1String(value)) << key;
    // The own answer first, without the heading; the classmates' under it.
    EXPECT_EQ(vc->commits()[0]->userId, QStringLiteral("20001"));
    EXPECT_FALSE(vc->commits()[0]->hasSectionHead);
    EXPECT_TRUE(vc->commits()[1]->hasSectionHead);
    auto* second = cellAt<ZVWorkDetailTableViewCell>(0, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->titleLable()->text(), QStringLiteral("同学的作业"));
    EXPECT_EQ(cellAt<ZVWorkDetailTableViewCell>(0, 0)->titleLable()->text(), QString());
    EXPECT_EQ(h->findViewsWithText(QStringLiteral("同学的作业")).size(), 1);
    h->screenshot(QStringLiteral("cloudwork_detail_classmates"));

    // The next page asks from the last answer shown.
    server().queueAnswer(kExchange, {{"state", "1"}, {"theirWorks", QJsonArray{QJsonObject{{"answerId", "a9"}, {"subTime", "100"}}}}});
    const QString lastSubTime = vc->commits().last()->subTime;
    vc->mainTableView()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h->advance(0.5);
        return vc->commits().size() == 4;
    }));
    EXPECT_EQ(server().lastRequest(kExchange).keys.value(QStringLiteral("timeline")).toString(), lastSubTime);
    EXPECT_FALSE(vc->commits()[3]->hasSectionHead);

    // Back on the homework tab the hand-in button returns, and the detail asked again carries the paging key.
    h->tap(vc->writeWorkButton());
    h->settle();
    EXPECT_EQ(vc->detail(), 0);
    EXPECT_EQ(vc->lineView()->frame(), ui::Rect(63, 38, 70, 1));
    EXPECT_TRUE(h->hasText(QStringLiteral("交作业")));
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("RequestCloudWorkDetailData"));
    ASSERT_TRUE(zvtest::waitUntil([&] {
        const auto sent = server().requests(kDetail);
        return std::any_of(sent.begin(), sent.end(), [&](const dev::DevRequest& r) {
                   return r.keys.value(QStringLiteral("timeline")).toString() == lastSubTime;
               }) && h->hudText().isEmpty();
    }));
    // A hand-in accepted meanwhile may have replaced the own answer: coming back asks for the
    // answers anew, from the first page, and shows what the school holds.
    const int asked = server().requestCount(kExchange);
    h->tap(vc->workExchangeButton());
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h->advance(0.5);
        return server().requestCount(kExchange) == asked + 1 && vc->commits().size() == 3 && pendingReplies().isEmpty();
    }));
    h->settle();
    EXPECT_EQ(server().lastRequest(kExchange).keys.value(QStringLiteral("timeline")).toString(), QStringLiteral("0"));
    EXPECT_EQ(vc->mainTableView()->numberOfRowsInSection(0), 3);
}

TEST_F(WorkDetailClassmates, ARefusedOrEmptyFirstPageShowsThePromptOrTheEmptyPageByTheHomeworksTime)
{
    struct Case {
        const char* isExpire;
        bool refused;
        bool listHidden;
        const char16_t* page; // the empty page's text, or null for none
        bool transportFails = false;
    };
    const Case cases[] = {
        {"1", true, true, nullptr},            // still open: hand in first
        {"0", true, false, u"此项作业已过期"},  // time is up, never handed in: says why nothing shows
        {"0", false, false, u"没有同学交作业"}, // time is up and nobody answered
        {"1", false, false, u"没有同学交作业"}, // open and nobody answered yet
        {"1", false, false, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isExpire) + (c.refused ? " refused" : " empty"));
        server().queueAnswer(kDetail, detailReply(QStringLiteral("0"), QLatin1String(c.isExpire)));
        if (c.transportFails)
            server().queueFault(kExchange, dev::Fault::Http500);
        else
            server().queueAnswer(kExchange, c.refused ? QJsonObject{{"state", "0"}, {"message", "先交作业"}}
                                                      : QJsonObject{{"state", "1"}, {"theirWorks", QJsonArray{}}});
        open(QStringLiteral("student"));
        h->tap(vc->workExchangeButton());
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h->advance(0.5);
            return server().requestCount(kExchange) == 1 && !vc->mainTableView()->refreshHeader()->isRefreshing();
        }));
        EXPECT_EQ(h->hudText() == QStringLiteral("网络异常"), c.transportFails);
        h->settle();
        // The prompt lies behind the list: seen only once the list is hidden.
        EXPECT_EQ(vc->mainTableView()->isHidden(), c.listHidden);
        const bool paged = vc->pageView() && vc->pageView()->isVisibleOnScreen();
        EXPECT_EQ(paged, c.page != nullptr);
        if (c.page) {
            EXPECT_TRUE(h->hasText(QString::fromUtf16(c.page)));
        }
        EXPECT_EQ(h->hasText(QStringLiteral("没有同学交作业")), c.page && QStringView(c.page) == u"没有同学交作业");
        if (c.listHidden) {
            EXPECT_TRUE(h->hasText(QStringLiteral("开始交作业")));
            h->advance(1);
            h->screenshot(QStringLiteral("cloudwork_detail_classmates_prompt"));
            h->tap(vc->startButton());
            h->advance(1);
            auto* handIn = qobject_cast<ZVSubmitHomeWorkViewController*>(nav->topViewController());
            ASSERT_NE(handIn, nullptr);
            EXPECT_EQ(handIn->workId(), QStringLiteral("9001"));
            EXPECT_EQ(handIn->workType(), QStringLiteral("4"));
        }
        h.reset();
        server().clearRequests();
    }
}

TEST_F(WorkDetailClassmates, PraiseAndTakingItBackChangeTheAnswerOnlyWhenTheServerAgrees)
{
    open(QStringLiteral("student"));
    ASSERT_NO_FATAL_FAILURE(showClassmates());
    const auto commit = vc->commits()[0];
    ASSERT_EQ(commit->praiseStatus, QStringLiteral("0"));
    const qint64 count = commit->praiseCount.toLongLong();

    struct Step {
        const char* path;
        bool fail;
        const char* status;
        qint64 delta;
        const char16_t* toast;
    };
    const Step steps[] = {
        {"cloudWork/Praise", true, "0", 0, u"操作失败!"},
        {"cloudWork/Praise", false, "1", 1, u"操作成功!"},
        {"cloudWork/UnPraise", false, "0", 0, u"操作成功!"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.path);
        const QString path = QLatin1String(s.path);
        if (s.fail)
            server().queueAnswer(path, {{"state", "0"}, {"message", "不行"}});
        const int before = server().requestCount(path);
        auto* cell = cellAt<ZVWorkDetailTableViewCell>(0, 0);
        ASSERT_NE(cell, nullptr);
        h->tap(cell->upButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(path) == before + 1 && h->hudText() == QString::fromUtf16(s.toast); }));
        const auto keys = server().lastRequest(path).keys;
        EXPECT_EQ(keys.value(QStringLiteral("answerId")).toString(), commit->answerId);
        EXPECT_EQ(keys.value(QStringLiteral("workType")).toString(), QStringLiteral("4"));
        EXPECT_TRUE(keys.value(QStringLiteral("userType")).isDouble());
        EXPECT_EQ(keys.value(QStringLiteral("userType")).toInt(), 1);
        EXPECT_EQ(commit->praiseStatus, QLatin1String(s.status));
        EXPECT_EQ(commit->praiseCount.toLongLong(), count + s.delta);
        h->advance(2);
    }
}

// The user leaves the detail before the school has answered the praise: the answer is told on
// the window, where the user is now, and the answer's record, which its own screen shares,
// takes the praise only when the school did.
TEST_F(WorkDetailClassmates, PraiseAnsweredAfterTheDetailIsGoneIsToldOnTheWindow)
{
    const QString path = QStringLiteral("cloudWork/Praise");
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "no answer" : "accepted");
        open(QStringLiteral("student"));
        ASSERT_NO_FATAL_FAILURE(showClassmates());
        const auto commit = vc->commits()[0];
        ASSERT_EQ(commit->praiseStatus, QStringLiteral("0"));
        const qint64 count = commit->praiseCount.toLongLong();
        zvtest::UnreliableNetwork network(server());
        network.holdAnswers(path);
        if (fail)
            server().queueFault(path, dev::Fault::Http500);
        const int before = server().requestCount(path);
        auto* cell = cellAt<ZVWorkDetailTableViewCell>(0, 0);
        ASSERT_NE(cell, nullptr);
        h->tap(cell->upButton());
        ASSERT_TRUE(answerOnceGone(network, path, before, vc, [&] { nav->setViewControllers({new ui::ViewController()}, false); }));
        vc = nullptr;
        h->settle();
        EXPECT_EQ(h->hudText(), fail ? ZVError::unansweredChangeText() : QStringLiteral("操作成功!"));
        EXPECT_EQ(commit->praiseStatus, fail ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(commit->praiseCount.toLongLong(), count + (fail ? 0 : 1));
    }
}

// A praise whose answer was lost: the school applied it. The answer is read again from the school
// and the row shows what it holds; when that cannot be read either, the row stays and the next tap
// (the praise is a state, set again as often as sent) leaves one praise at the school.
TEST_F(WorkDetailClassmates, APraiseWhoseAnswerWasLostShowsWhatTheSchoolHolds)
{
    const QString path = QStringLiteral("cloudWork/Praise");
    const QString exchange = QStringLiteral("cloudWork/GetWorkCommunation");
    for (const bool readAgain : {true, false}) {
        SCOPED_TRACE(readAgain ? "read again at once" : "read again on the next tap");
        server().withState([](dev::DevState& s) { dev::Sql::run(s, QStringLiteral("DELETE FROM submission_praise")); });
        // Past the window of the case before: the same praise again would be the same request.
        if (!readAgain)
            zvtest::moveClocksAhead(server(), 20 * 60 * 1000);
        open(QStringLiteral("student"));
        ASSERT_NO_FATAL_FAILURE(showClassmates());
        const auto commit = vc->commits()[0];
        ASSERT_EQ(commit->praiseStatus, QStringLiteral("0"));
        const qint64 count = commit->praiseCount.toLongLong();
        const QString praises = QStringLiteral("SELECT COUNT(*) FROM submission_praise WHERE answer_id = '%1'").arg(commit->answerId);
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(path, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        if (!readAgain)
            network.cutAnswer(exchange, 1, zvtest::UnreliableNetwork::Loss::ServerError);
        auto* cell = cellAt<ZVWorkDetailTableViewCell>(0, 0);
        ASSERT_NE(cell, nullptr);
        const int before = server().requestCount(path);
        ASSERT_TRUE(h->tap(cell->upButton()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == (readAgain ? 1 : 2) && pendingReplies().isEmpty(); }))
            << network.answersCut() << " cut, " << server().requestCount(path) - before << " sent";
        h->settle();
        EXPECT_EQ(zvtest::rowCount(server(), praises), 1);
        if (!readAgain) {
            EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
            EXPECT_EQ(commit->praiseStatus, QStringLiteral("0"));
            h->advance(2);
            h->tap(cellAt<ZVWorkDetailTableViewCell>(0, 0)->upButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(path) == before + 2 && pendingReplies().isEmpty(); }));
            h->settle();
        }
        EXPECT_EQ(h->hudText(), QStringLiteral("操作成功!"));
        EXPECT_EQ(commit->praiseStatus, QStringLiteral("1"));
        EXPECT_EQ(commit->praiseCount.toLongLong(), count + 1);
        EXPECT_EQ(zvtest::rowCount(server(), praises), 1);
        h.reset();
        server().clearRequests();
    }
}

// A tap on 鼓励 before the school has answered the praise, on the same row or on the row of
// another opening of the detail: nothing more is sent, and once the answer comes every row shows
// the one praise and the count the school holds, as a reload lists them.
TEST_F(WorkDetailClassmates, ATapWhileAPraiseIsOnItsWaySendsNothingAndTheRowShowsWhatTheSchoolHolds)
{
    const QString path = QStringLiteral("cloudWork/Praise");
    for (const bool anotherOpening : {false, true}) {
        SCOPED_TRACE(anotherOpening ? "another opening of the detail" : "the same row");
        server().withState([](dev::DevState& s) { dev::Sql::run(s, QStringLiteral("DELETE FROM submission_praise")); });
        open(QStringLiteral("student"));
        ASSERT_NO_FATAL_FAILURE(showClassmates());
        const auto first = vc->commits()[0];
        ASSERT_EQ(first->praiseStatus, QStringLiteral("0"));
        const QString praises = QStringLiteral("SELECT COUNT(*) FROM submission_praise WHERE answer_id = '%1'").arg(first->answerId);
        const int before = server().requestCount(path);
        zvtest::UnreliableNetwork network(server());
        network.holdAnswers(path);
        ASSERT_TRUE(h->tap(cellAt<ZVWorkDetailTableViewCell>(0, 0)->upButton()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }));
        if (anotherOpening) {
            // The school made the praise: the new opening lists it, and a tap would take it back.
            auto* again = new ZVWorkDetailViewController();
            again->setParam(vc->param());
            nav->pushViewController(again, false);
            vc = again;
            ASSERT_TRUE(zvtest::waitUntil([&] { return vc->hasData(); }));
            h->settle();
            h->tap(vc->workExchangeButton());
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h->advance(0.5);
                return vc->commits().size() == 3;
            }));
            h->settle();
            ASSERT_EQ(vc->commits()[0]->answerId, first->answerId);
        }
        ASSERT_NO_FATAL_FAILURE(tapAgainWhileOnItsWay(network, cellAt<ZVWorkDetailTableViewCell>(0, 0)->upButton()));
        EXPECT_EQ(server().requestCount(path), before + 1);
        const qint64 held = zvtest::rowCount(server(), praises);
        EXPECT_EQ(held, 1);
        for (const auto& commit : {first, vc->commits()[0]}) {
            EXPECT_EQ(commit->praiseStatus, QStringLiteral("1"));
            EXPECT_EQ(commit->praiseCount.toLongLong(), held);
        }
        auto* cell = cellAt<ZVWorkDetailTableViewCell>(0, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->upButton()->currentTitle(), QStringLiteral("鼓励(%1)").arg(held));
        h.reset();
        server().clearRequests();
    }
}

// A praise whose answer was lost, which the school could not be asked about either, and the app
// closed: after the start the answer is listed with the praise the school holds, and that settles
// the lost one, its envelope and the token kept for it; nothing is sent.
TEST_F(WorkDetailClassmates, AfterARestartALostPraiseIsListedAsTheSchoolHoldsIt)
{
    const zvtest::AppDatabase database;
    ASSERT_TRUE(database.isOpen());
    const QString path = QStringLiteral("cloudWork/Praise");
    server().withState([](dev::DevState& s) { dev::Sql::run(s, QStringLiteral("DELETE FROM submission_praise")); });
    open(QStringLiteral("student"));
    ASSERT_NO_FATAL_FAILURE(showClassmates());
    const QString answerId = vc->commits()[0]->answerId;
    const QString praises = QStringLiteral("SELECT COUNT(*) FROM submission_praise WHERE answer_id = '%1'").arg(answerId);
    {
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(path, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        network.cutAnswer(kExchange, 1, zvtest::UnreliableNetwork::Loss::ServerError);
        ASSERT_TRUE(h->tap(cellAt<ZVWorkDetailTableViewCell>(0, 0)->upButton()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && pendingReplies().isEmpty(); }));
    }
    h->settle();
    ASSERT_EQ(h->hudText(), ZVError::unansweredChangeText());
    ASSERT_EQ(vc->commits()[0]->praiseStatus, QStringLiteral("0"));
    ASSERT_EQ(zvtest::rowCount(server(), praises), 1);
    ASSERT_TRUE(ZVLostChanges::lostOf(QStringLiteral("praise:") + answerId));
    const int sent = server().requestCount(path);

    nav->setViewControllers({new ui::ViewController()}, false);
    h->settle();
    ASSERT_TRUE(zvtest::restartApp(QStringLiteral("student")));
    ASSERT_TRUE(ZVLostChanges::lostOf(QStringLiteral("praise:") + answerId)) << "kept in the app's database";
    open(QStringLiteral("student"));
    h->tap(vc->workExchangeButton());
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h->advance(0.5);
        return vc->commits().size() == 3 && pendingReplies().isEmpty();
    }));
    h->settle();
    const auto listed = vc->commits()[0];
    ASSERT_EQ(listed->answerId, answerId);
    EXPECT_EQ(listed->praiseStatus, QStringLiteral("1"));
    EXPECT_EQ(listed->praiseCount.toLongLong(), 1);
    EXPECT_EQ(cellAt<ZVWorkDetailTableViewCell>(0, 0)->upButton()->currentTitle(), QStringLiteral("鼓励(1)"));
    EXPECT_EQ(server().requestCount(path), sent);
    EXPECT_EQ(zvtest::rowCount(server(), praises), 1);
    EXPECT_FALSE(ZVLostChanges::lostOf(QStringLiteral("praise:") + answerId)) << "settled by the list";
    EXPECT_EQ(ZVUnansweredRequests::count(), 0) << "its envelope with it";
    EXPECT_TRUE(platform::Keychain::shared().secretForKey(QLatin1String(ZVCommonVariable::kRequestTokensKey)).isEmpty())
        << "and the token kept for it";
}

TEST_F(WorkDetailClassmates, TheCommentButtonOpensThatAnswerWithItsComments)
{
    open(QStringLiteral("student"));
    ASSERT_NO_FATAL_FAILURE(showClassmates());
    auto* cell = cellAt<ZVWorkDetailTableViewCell>(0, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(h->tap(cell->cmtButton()));
    h->advance(1);
    auto* answer = qobject_cast<ZVHomeWorkDetailViewController*>(nav->topViewController());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->commit(), vc->commits()[0]);
}

// How many of the boundaries between a comment list's rows carry a line across the row: a pixel
// row, where one comment ends against the next, that stands apart from the comment above it.
int linedBoundaries(ui::View* canvas, ui::TableView* comments)
{
    const QImage shot = canvas->grab().toImage();
    const double scale = shot.devicePixelRatio();
    const int rows = comments->numberOfRowsInSection(0);
    int lined = 0;
    for (int row = 0; row + 1 < rows; ++row) {
        const ui::Rect above = comments->rectForRowAtIndexPath({row, 0});
        const ui::Point end = comments->convertPoint({above.minX(), above.maxY()}, canvas);
        bool found = false;
        for (int y = int((end.y - 2) * scale); y <= int((end.y + 1) * scale) && !found; ++y) {
            const int plain = y - int(4 * scale);
            int across = 0, width = 0;
            for (int x = int((end.x + 20) * scale); x < int((end.x + above.width() - 20) * scale); ++x, ++width)
                across += std::abs(qGray(shot.pixel(x, y)) - qGray(shot.pixel(x, plain))) > 12;
            found = width > 0 && across > width * 8 / 10;
        }
        lined += found;
    }
    return lined;
}

// Comments under a classmate's answer are parted by lines, as on the one-submission screen.
TEST_F(WorkDetailClassmates, CommentsArePartedByLinesAsOnTheOneSubmissionScreen)
{
    open(QStringLiteral("student"));
    ASSERT_NO_FATAL_FAILURE(showClassmates());
    int row = -1;
    for (int i = 0; i < vc->commits().size(); ++i)
        if (vc->commits()[i]->comments.size() >= 2)
            row = i;
    ASSERT_GE(row, 0) << "the demo has an answer with two comments";
    vc->mainTableView()->scrollToRowAtIndexPath({row, 0}, ui::TableViewScrollPosition::Top, false);
    h->settle();
    auto* cell = cellAt<ZVWorkDetailTableViewCell>(0, row);
    ASSERT_NE(cell, nullptr);
    ui::TableView* listed = cell->cmtController()->view();
    ASSERT_GE(listed->numberOfRowsInSection(0), 2);
    // The list as it paints, wherever the answer's foot lies.
    EXPECT_EQ(linedBoundaries(listed, listed), listed->numberOfRowsInSection(0) - 1) << "in the classmates' tab";

    ASSERT_TRUE(h->tap(cell->cmtButton()));
    h->advance(1);
    auto* answer = qobject_cast<ZVHomeWorkDetailViewController*>(nav->topViewController());
    ASSERT_NE(answer, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h->advance(0.2);
        return answer->tableView()->numberOfRowsInSection(0) >= 2;
    }));
    answer->tableView()->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
    h->settle();
    EXPECT_EQ(linedBoundaries(h->window(), answer->tableView()), answer->tableView()->numberOfRowsInSection(0) - 1)
        << "on the one-submission screen";
}

TEST_F(WorkDetailClassmates, AttachmentsOpenByTypeAndMediaNeedAWebAddress)
{
    const QString base = QStringLiteral("http://127.0.0.1:%1/files/").arg(server().port());
    const QJsonObject finish{{"finishContent", "写完了"},
                             {"files", QJsonArray{file("6", base + "p.jpg", "抄写.jpg"), file("4", "ftp://x/v.mp4", "v.mp4"),
                                                  file("4", "https://127.0.0.1:1/v.mp4", "v.mp4"), file("", base + "x", "x"),
                                                  file("7", "", "空.doc"), file("4", "", "空.mp4")}}};
    enum class Opens { Document, Movie, Invalid, Nothing };
    struct Case {
        int tile;
        Opens opens;
    };
    const Case cases[] = {{0, Opens::Document}, {1, Opens::Invalid}, {2, Opens::Movie}, {3, Opens::Nothing}, {4, Opens::Nothing}, {5, Opens::Invalid}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        server().queueAnswer(kDetail, detailReply(QStringLiteral("1"), QStringLiteral("1"), finish));
        open(QStringLiteral("student"));
        auto* cell = cellAt<ZVMyWorkTableViewCell>(0, 0);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->imageShowView()->tiles().size(), 6);
        h->tap(cell->imageShowView()->tiles()[c.tile]);
        EXPECT_EQ(h->hudText() == QStringLiteral("播放链接无效"), c.opens == Opens::Invalid);
        h->advance(1);
        h->settle();
        auto* web = qobject_cast<ZVCloudWorkWebViewController*>(nav->topViewController());
        EXPECT_EQ(web != nullptr, c.opens == Opens::Document);
        if (web) {
            EXPECT_EQ(web->urlStr(), base + QStringLiteral("p.jpg"));
            EXPECT_EQ(web->fileName(), QStringLiteral("抄写.jpg"));
        }
        EXPECT_EQ(qobject_cast<ZVMoviePlayerViewController*>(nav->presentedViewController()) != nullptr, c.opens == Opens::Movie);
        if (c.opens == Opens::Nothing) {
            EXPECT_EQ(nav->topViewController(), vc);
            EXPECT_EQ(nav->presentedViewController(), nullptr);
        }
        h.reset();
    }

    // A recording of the teacher's items opens in the sound player inside its own navigation.
    QJsonObject reply = detailReply(QStringLiteral("0"), QStringLiteral("1"));
    QJsonObject pub = reply.value("pubInfo").toObject();
    pub.insert("workItems", QJsonArray{QJsonObject{{"itemContext", "听一听"}, {"files", QJsonArray{file("5", base + "a.mp3", "a.mp3")}}}});
    reply.insert("pubInfo", pub);
    server().queueAnswer(kDetail, reply);
    open(QStringLiteral("student"));
    auto* items = cellAt<ZVWorkItemTableViewCell>(0, 1);
    ASSERT_NE(items, nullptr);
    ASSERT_FALSE(items->imageShowView()->tiles().isEmpty());
    h->tap(items->imageShowView()->tiles()[0]);
    h->advance(1);
    auto* soundNav = qobject_cast<ui::NavigationController*>(nav->presentedViewController());
    ASSERT_NE(soundNav, nullptr);
    auto* sound = qobject_cast<ZVSoundPlayerViewController*>(soundNav->topViewController());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->url(), base + QStringLiteral("a.mp3"));
}

TEST_F(WorkDetailClassmates, TheDemoStudentsOwnPictureOpensFullSizeInTheDocumentView)
{
    h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    vc = new ZVWorkDetailViewController();
    vc->setParam({{"workId", "9006"}, {"workType", "4"}, {"pubUserId", "10001"}, {"studentId", "20001"}});
    nav = new ZVNavigationController(vc);
    h->open(nav);
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->hasData(); }));
    h->settle();
    ASSERT_TRUE(vc->isFinish());
    auto* cell = cellAt<ZVMyWorkTableViewCell>(0, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->imageShowView()->tiles().size(), 1);
    h->tap(cell->imageShowView()->tiles()[0]);
    h->advance(1);
    auto* web = qobject_cast<ZVCloudWorkWebViewController*>(nav->topViewController());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->title(), QStringLiteral("作文.jpg"));
    EXPECT_TRUE(web->urlStr().endsWith(QStringLiteral("/files/k5004a.jpg")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return web->webView()->url() == QUrl(web->urlStr()); }, zvtest::kPageWaitMs));
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(QStringLiteral("files/k5004a.jpg")) > 0 && !web->webView()->isLoading(); }, zvtest::kPageWaitMs));
    // The picture itself is the page, at its full size.
    ASSERT_TRUE(zvtest::waitUntil([&] {
        return zvtest::pageText(web->webView(), QStringLiteral("document.images.length == 1 && document.images[0].complete ? "
                                                               "String(document.images[0].naturalWidth) : ''"))
            == QStringLiteral("480");
    }, zvtest::kPageWaitMs));
    h->screenshot(QStringLiteral("cloudwork_document_picture"));
}

TEST_F(WorkDetailClassmates, TheOwnAnswerFoldsAndPlaysItsRecording)
{
    const QString base = QStringLiteral("http://127.0.0.1:%1/files/").arg(server().port());
    const QJsonObject finish{{"finishContent", QString(QStringLiteral("我们的学校很美丽。")).repeated(12)},
                             {"files", QJsonArray{file("5", base + "read.mp3", "朗读.mp3")}}};
    server().queueAnswer(kDetail, detailReply(QStringLiteral("1"), QStringLiteral("1"), finish));
    open(QStringLiteral("student"));
    auto* cell = cellAt<ZVMyWorkTableViewCell>(0, 0);
    ASSERT_NE(cell, nullptr);
    const double folded = vc->mainTableView()->rectForRowAtIndexPath(ui::IndexPath(0, 0)).height();
    ASSERT_FALSE(cell->flodButton()->isHidden());
    h->tap(cell->flodButton());
    h->settle();
    EXPECT_TRUE(vc->workDetail()->finishInfo->isUnFold);
    EXPECT_GT(vc->mainTableView()->rectForRowAtIndexPath(ui::IndexPath(0, 0)).height(), folded);
    cell = cellAt<ZVMyWorkTableViewCell>(0, 0);
    h->tap(cell->flodButton());
    h->settle();
    EXPECT_FALSE(vc->workDetail()->finishInfo->isUnFold);
    EXPECT_DOUBLE_EQ(vc->mainTableView()->rectForRowAtIndexPath(ui::IndexPath(0, 0)).height(), folded);

    cell = cellAt<ZVMyWorkTableViewCell>(0, 0);
    h->tap(cell->audioView()->playButton());
    EXPECT_TRUE(vc->player()->isPlayingWithIndex(1000));
    // Changing tabs stops it.
    h->tap(vc->workExchangeButton());
    EXPECT_FALSE(vc->player()->isPlayingWithIndex(1000));
}

// ---- A comment sent from an answer's own screen --------------------------------------------

const QString kComment = QStringLiteral("cloudWork/comment");
const QString kMore = QStringLiteral("workManager/moreComment");
const QString kCommentRows = QStringLiteral("SELECT COUNT(*) FROM submission_comments");

class OwnComment : public WorkDetailClassmates {
protected:
    // Four classmates' answers more, older than the demo's, so that the list runs well past the
    // screen; none has a comment yet.
    void handInMore()
    {
        zvtest::handInAnswersTo9001(server(), {
            {QStringLiteral("20004"), QStringLiteral("秋天的雨是一把钥匙，它带着清凉和温柔，轻轻地打开了秋天的大门。")},
            {QStringLiteral("230201"), QStringLiteral("抄写了三遍。")},
            {QStringLiteral("230202"), QStringLiteral("读了两遍，还背了第一段。")},
            {QStringLiteral("230203"), QStringLiteral("完成。")},
        });
    }
    int rowOf(const QString& userId) const
    {
        for (int row = 0; row < vc->commits().size(); ++row)
            if (vc->commits()[row]->userId == userId)
                return row;
        return -1;
    }
    ZVWorkDetailTableViewCell* answerCell(const QString& userId) { return cellAt<ZVWorkDetailTableViewCell>(0, rowOf(userId)); }
    // Drags the list as a finger does until that part of the answer's row (its comment button
    // unless said otherwise) lies in the upper half of the list, with room under it.
    void bringUp(const QString& userId, ui::View* (*part)(ZVWorkDetailTableViewCell*) = [](ZVWorkDetailTableViewCell* c) -> ui::View* {
        return c->cmtButton();
    })
    {
        const bool there = zvtest::dragIntoUpperHalf(
            vc->mainTableView(), [&] { return rowOf(userId); },
            [&]() -> ui::View* {
                ZVWorkDetailTableViewCell* cell = answerCell(userId);
                return cell ? part(cell) : nullptr;
            },
            [&](ui::Point from, ui::Point to) {
                h->drag(from, to, 10);
                h->advance(1);
                h->settle();
            });
        ASSERT_TRUE(there) << "that part of the answer does not come into the upper half of the list";
    }
    // Taps the answer's comment button; its screen, once it has shown the comments.
    ZVHomeWorkDetailViewController* openAnswer(const QString& userId)
    {
        const int loads = server().requestCount(kMore);
        ZVWorkDetailTableViewCell* cell = answerCell(userId);
        if (!cell || !h->tap(cell->cmtButton()))
            return nullptr;
        h->advance(1);
        auto* answer = qobject_cast<ZVHomeWorkDetailViewController*>(nav->topViewController());
        if (!answer || !zvtest::waitUntil([&] { return answeredSince(kMore, loads); }))
            return nullptr;
        h->settle();
        return answer;
    }
    void typeComment(ZVHomeWorkDetailViewController* answer, const QString& text)
    {
        h->typeText(answer->inputView()->replyInputView()->internalTextView(), text);
        h->settle();
    }
    void goBack()
    {
        ASSERT_TRUE(h->tapBack(nav));
        h->advance(1);
        h->settle();
        ASSERT_EQ(nav->topViewController(), vc);
    }
    // The comment rows the answer's row shows, on screen.
    QList<ZVCmtTableViewCell*> shownComments(const QString& userId)
    {
        QList<ZVCmtTableViewCell*> rows;
        ZVWorkDetailTableViewCell* cell = answerCell(userId);
        if (!cell || cell->cmtController()->view()->isHidden())
            return rows;
        ui::TableView* listed = cell->cmtController()->view();
        for (int row = 0; row < listed->numberOfRowsInSection(0); ++row)
            rows.append(dynamic_cast<ZVCmtTableViewCell*>(listed->cellForRowAtIndexPath({row, 0})));
        return rows;
    }
    QStringList commentTexts(const QString& userId)
    {
        QStringList texts;
        for (ZVCmtTableViewCell* row : shownComments(userId))
            texts.append(row ? row->content()->text() : QString());
        return texts;
    }
    QStringList schoolComments(const QString& answerId)
    {
        QStringList texts;
        server().withState([&](dev::DevState& s) {
            for (const dev::DevComment& c : dev::DevHomeworkStore(s).comments(answerId))
                texts.append(c.userId + QLatin1Char(':') + c.content);
        });
        return texts;
    }
};

// Comments sent on two answers in a row: back on the list, each shows at once under its answer,
// as the comments already there show, while the list stays where it was.
TEST_F(OwnComment, ACommentSentShowsUnderItsAnswerOnReturnWhereTheListWas)
{
    open(QStringLiteral("student"));
    handInMore();
    ASSERT_NO_FATAL_FAILURE(showClassmates(7));
    struct Case {
        const char* userId;
        const char16_t* text;
    };
    // An answer nobody had commented on, then one with the demo's two comments.
    const Case cases[] = {{"20004", u"你写得真美，我也喜欢这一段。"}, {"20002", u"朗读得真好听"}};
    QStringList sent;
    // Where a comment row puts its name and text, and how large.
    struct Form {
        double name, content, width;
        int pointSize;
        bool operator==(const Form&) const = default;
    };
    const auto formOf = [](const ZVCmtTableViewCell* row) {
        return Form{row->name()->frame().x(), row->content()->frame().x(), row->frame().width(), row->content()->font().pointSize()};
    };
    QList<Form> forms;
    Form demo{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userId);
        const QString userId = QLatin1String(c.userId), text = QString::fromUtf16(c.text);
        ASSERT_NO_FATAL_FAILURE(bringUp(userId));
        const int row = rowOf(userId);
        const auto commit = vc->commits()[row];
        ui::TableView* table = vc->mainTableView();
        const double offset = table->contentOffset().y;
        ASSERT_GT(offset, 0);
        const double height = table->rectForRowAtIndexPath({row, 0}).height();
        const QStringList before = commentTexts(userId);
        const QStringList school = schoolComments(commit->answerId);
        const int pages = server().requestCount(kExchange);

        ZVHomeWorkDetailViewController* answer = openAnswer(userId);
        ASSERT_NE(answer, nullptr);
        ASSERT_EQ(answer->commit(), commit);
        typeComment(answer, text);
        h->tap(answer->inputView()->replyButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == QStringLiteral("操作成功!") && pendingReplies().isEmpty(); }));
        h->advance(2);
        ASSERT_NO_FATAL_FAILURE(goBack());

        // What reached the school: one comment of the student's on that answer.
        const QJsonObject keys = server().lastRequest(kComment).keys;
        EXPECT_EQ(keys.value("context").toString(), text);
        EXPECT_EQ(keys.value("answerId").toString(), commit->answerId);
        EXPECT_EQ(keys.value("workType").toString(), QStringLiteral("4"));
        EXPECT_EQ(keys.value("userType").toInt(), 2);
        EXPECT_EQ(schoolComments(commit->answerId), school + QStringList{QStringLiteral("20001:") + text});

        // Shown where it was left, without a pull-down: the new comment last under the answer.
        EXPECT_EQ(server().requestCount(kExchange), pages);
        EXPECT_EQ(table->contentOffset().y, offset);
        EXPECT_GT(table->rectForRowAtIndexPath({row, 0}).height(), height);
        EXPECT_EQ(commentTexts(userId), before + QStringList{text});
        const QList<ZVCmtTableViewCell*> rows = shownComments(userId);
        ASSERT_FALSE(rows.isEmpty());
        ZVCmtTableViewCell* mine = rows.last();
        ASSERT_NE(mine, nullptr);
        EXPECT_TRUE(mine->content()->isVisibleOnScreen());
        const ui::Rect in = answerCell(userId)->frameInWindow(), label = mine->content()->frameInWindow();
        EXPECT_TRUE(in.contains(label.origin) && label.maxY() <= in.maxY()) << "the comment lies outside its answer's row";
        EXPECT_TRUE(mine->name()->text().startsWith(QStringLiteral("李小明"))) << mine->name()->text().toStdString();
        EXPECT_FALSE(mine->time()->text().isEmpty());
        forms.append(formOf(mine));
        if (!before.isEmpty()) {
            ASSERT_NE(rows.first(), nullptr);
            demo = formOf(rows.first());
        }
        sent.append(text);
        h->screenshot(QStringLiteral("cloudwork_detail_own_comment_%1").arg(userId));
    }
    // Each in the form of the demo's comments.
    ASSERT_EQ(forms.size(), 2);
    for (const Form& form : std::as_const(forms))
        EXPECT_EQ(form, demo);
    // The first comment stays under its answer.
    const auto first = vc->commits()[rowOf(QStringLiteral("20004"))];
    ASSERT_EQ(first->comments.size(), 1);
    EXPECT_EQ(first->comments.last()->commentContent, sent.first());
}

// Back without sending, or after the school refused the comment or never answered it: the list is
// as it was, and nothing more is asked of the school than whether it holds the unanswered comment.
TEST_F(OwnComment, ACancelledRefusedOrFailedCommentChangesNothingOnReturn)
{
    open(QStringLiteral("student"));
    handInMore();
    ASSERT_NO_FATAL_FAILURE(showClassmates(7));
    enum class Send { Not, Refused, Failed };
    struct Case {
        const char* name;
        Send send;
        QString toast;
    };
    const Case cases[] = {{"cancelled", Send::Not, QString()},
                          {"refused", Send::Refused, QStringLiteral("操作失败!")},
                          {"failed", Send::Failed, ZVError::unansweredChangeText()}};
    const QString userId = QStringLiteral("20002");
    ASSERT_NO_FATAL_FAILURE(bringUp(userId));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = rowOf(userId);
        ui::TableView* table = vc->mainTableView();
        const double offset = table->contentOffset().y;
        const double height = table->rectForRowAtIndexPath({row, 0}).height();
        const QStringList before = commentTexts(userId);
        ASSERT_FALSE(before.isEmpty());
        const qint64 stored = zvtest::rowCount(server(), kCommentRows);
        const int pages = server().requestCount(kExchange);

        ZVHomeWorkDetailViewController* answer = openAnswer(userId);
        ASSERT_NE(answer, nullptr);
        const int loads = server().requestCount(kMore);
        const QString text = QStringLiteral("这条评论没有发出去");
        typeComment(answer, text);
        if (c.send != Send::Not) {
            if (c.send == Send::Refused)
                server().queueAnswer(kComment, {{"state", "0"}, {"message", "不行"}});
            else
                server().queueFault(kComment, dev::Fault::Http500);
            const int tries = server().requestCount(kComment);
            h->tap(answer->inputView()->replyButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kComment, tries) && h->hudText() == c.toast; }));
            h->advance(2);
        }
        ASSERT_NO_FATAL_FAILURE(goBack());
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        h->settle();

        // A comment that got no answer is looked for once among the answer's comments.
        EXPECT_EQ(server().requestCount(kMore), loads + (c.send == Send::Failed ? 1 : 0));
        EXPECT_EQ(server().requestCount(kExchange), pages);
        EXPECT_EQ(zvtest::rowCount(server(), kCommentRows), stored);
        EXPECT_EQ(table->contentOffset().y, offset);
        EXPECT_EQ(table->rectForRowAtIndexPath({row, 0}).height(), height);
        EXPECT_EQ(commentTexts(userId), before);
        EXPECT_FALSE(h->hasText(text));
    }
}

// The user leaves the answer's screen before the school has answered the comment, and starts a
// classmate's recording: when the answer comes, the comment shows under its answer, where the
// list is, and the recording plays on.
TEST_F(OwnComment, ACommentAnsweredAfterTheUserLeftShowsWhenItsAnswerComes)
{
    open(QStringLiteral("student"));
    handInMore();
    ASSERT_NO_FATAL_FAILURE(showClassmates(7));
    const QString userId = QStringLiteral("20002");
    ASSERT_NO_FATAL_FAILURE(bringUp(userId));
    const int row = rowOf(userId);
    const auto commit = vc->commits()[row];
    ASSERT_FALSE(commit->tapeFileUrl.isEmpty());
    const QStringList before = commentTexts(userId);
    ZVHomeWorkDetailViewController* answer = openAnswer(userId);
    ASSERT_NE(answer, nullptr);

    zvtest::UnreliableNetwork network(server());
    network.holdAnswers(kComment);
    const QString text = QStringLiteral("我也要像你一样大声朗读");
    typeComment(answer, text);
    h->tap(answer->inputView()->replyButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }));
    answer = nullptr;
    ASSERT_NO_FATAL_FAILURE(goBack());
    EXPECT_EQ(commentTexts(userId), before);

    // The user scrolls to the recording and plays it meanwhile.
    ASSERT_NO_FATAL_FAILURE(bringUp(userId, [](ZVWorkDetailTableViewCell* c) -> ui::View* { return c->audioView()->playButton(); }));
    ui::TableView* table = vc->mainTableView();
    const double offset = table->contentOffset().y;
    ZVWorkDetailTableViewCell* cell = answerCell(userId);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(h->tap(cell->audioView()->playButton()));
    ASSERT_TRUE(vc->player()->isPlayingWithIndex(row));

    network.releaseAnswers();
    ASSERT_TRUE(zvtest::waitUntil([&] { return commit->comments.size() == before.size() + 1 && pendingReplies().isEmpty(); }));
    h->settle();
    EXPECT_EQ(schoolComments(commit->answerId).last(), QStringLiteral("20001:") + text);
    EXPECT_EQ(commentTexts(userId), before + QStringList{text});
    EXPECT_TRUE(h->hasText(text));
    EXPECT_EQ(table->contentOffset().y, offset);
    EXPECT_TRUE(vc->player()->isPlayingWithIndex(row));
    cell = answerCell(userId);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->audioView()->playButton()->isSelected());
}

// ---- Praise given on an answer's own screen -------------------------------------------------

class AnswerScreenPraise : public OwnComment {
protected:
    // A classmate's answer of the demo: the one praised on its own screen.
    const QString kClassmate = QStringLiteral("20002");

    QString classmatesAnswerId()
    {
        QVariant id;
        server().withState([&](dev::DevState& s) {
            id = dev::Sql::scalar(s, QStringLiteral("SELECT answer_id FROM submissions WHERE work_id = '9001' AND student_id = '%1'").arg(kClassmate));
        });
        return id.toString();
    }
    // At the school, the answer praised by the student or by nobody.
    void praisedAtSchool(bool praised)
    {
        const QString answerId = classmatesAnswerId();
        server().withState([&](dev::DevState& s) {
            dev::Sql::run(s, QStringLiteral("DELETE FROM submission_praise"));
            if (praised)
                dev::DevHomeworkStore(s).setPraise(answerId, QStringLiteral("20001"), true);
        });
    }
    qint64 praisesAtSchool()
    {
        return zvtest::rowCount(server(), QStringLiteral("SELECT COUNT(*) FROM submission_praise WHERE answer_id = '%1'").arg(classmatesAnswerId()));
    }
    // The classmates' tab, and the classmate's answer on its own screen.
    ZVHomeWorkDetailViewController* openClassmatesAnswer()
    {
        open(QStringLiteral("student"));
        showClassmates();
        const int row = rowOf(kClassmate);
        if (HasFatalFailure() || row < 0)
            return nullptr;
        vc->mainTableView()->scrollToRowAtIndexPath({row, 0}, ui::TableViewScrollPosition::Top, false);
        h->settle();
        return openAnswer(kClassmate);
    }
    static QString praiseTitle(qint64 count) { return QStringLiteral("鼓励(%1)").arg(count); }
};

// 鼓励 or 取消鼓励 on a classmate's answer's own screen, the answer lost on its way back (the school
// made the change): the screen reads the answer as the school lists it, as the row of 作业交流
// does, and shows what it holds; so does the row once the student is back.
TEST_F(AnswerScreenPraise, AChangeWhoseAnswerWasLostShowsWhatTheSchoolHoldsOnTheScreenAndTheRow)
{
    struct Case {
        const char* name;
        bool praisedBefore;
        const char* path;
    };
    const Case cases[] = {{"鼓励", false, "cloudWork/Praise"}, {"取消鼓励", true, "cloudWork/UnPraise"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QLatin1String(c.path);
        praisedAtSchool(c.praisedBefore);
        ZVHomeWorkDetailViewController* answer = openClassmatesAnswer();
        ASSERT_NE(answer, nullptr);
        const qint64 before = praisesAtSchool();
        ASSERT_EQ(answer->cell()->upButton()->currentTitle(), praiseTitle(before));

        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(path, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        const int sent = server().requestCount(path);
        ASSERT_TRUE(h->tap(answer->cell()->upButton()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 1 && pendingReplies().isEmpty(); }));
        h->settle();
        const qint64 held = praisesAtSchool();
        EXPECT_EQ(held, c.praisedBefore ? 0 : 1);
        EXPECT_EQ(server().requestCount(path), sent + 1);
        EXPECT_EQ(h->hudText(), QStringLiteral("操作成功!"));
        EXPECT_FALSE(h->hudTexts().contains(ZVError::unansweredChangeText()));
        EXPECT_EQ(answer->cell()->upButton()->currentTitle(), praiseTitle(held));

        h->advance(2);
        ASSERT_NO_FATAL_FAILURE(goBack());
        ZVWorkDetailTableViewCell* row = answerCell(kClassmate);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->upButton()->currentTitle(), praiseTitle(held));
        EXPECT_EQ(server().requestCount(path), sent + 1);
        h.reset();
        server().clearRequests();
    }
}

// A second tap on the answer's screen before the school has answered the first praise: nothing
// more is sent, as on the row, and the screen shows the one praise the school holds.
TEST_F(AnswerScreenPraise, ATapWhileAPraiseIsOnItsWaySendsNothing)
{
    const QString path = QStringLiteral("cloudWork/Praise");
    praisedAtSchool(false);
    ZVHomeWorkDetailViewController* answer = openClassmatesAnswer();
    ASSERT_NE(answer, nullptr);
    const int sent = server().requestCount(path);
    zvtest::UnreliableNetwork network(server());
    network.holdAnswers(path);
    ASSERT_TRUE(h->tap(answer->cell()->upButton()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }));
    ASSERT_NO_FATAL_FAILURE(tapAgainWhileOnItsWay(network, answer->cell()->upButton()));
    EXPECT_EQ(server().requestCount(path), sent + 1);
    EXPECT_EQ(praisesAtSchool(), 1);
    EXPECT_EQ(answer->cell()->upButton()->currentTitle(), praiseTitle(1));
}

} // namespace ZVWorkDetailClassmatesTest
