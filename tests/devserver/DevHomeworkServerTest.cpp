// The local server's homework and account answers as later screens see them: demo lists for
// the teacher, the student and the parent, and changes (praise, comments, hand-ins,
// corrections, deletions, role switches, recovered passwords) that stay for the next request.
#include "TestSupport.h"
#include "model/DevUploadStore.h"
#include "ZVAppCheckResult.h"
#include "ZVChallengeRecordModel.h"
#include "ZVChildHttpResult.h"
#include "ZVCloudWork.h"
#include "ZVCodePhoneCodeModel.h"
#include "ZVLoginResult.h"
#include "ZVMAgicRecordModel.h"
#include "ZVMyInfoClassSubjectResult.h"
#include "ZVParentInit.h"
#include "ZVPhoneFindPassword.h"
#include "ZVQuickCheckWorkModel.h"
#include "ZVRoleListModel.h"
#include "ZVSendMailModel.h"
#include "ZVUserInfoChangeResult.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkExchangeResult.h"
#include "ZVWorkItems.h"

#include "ZVCloudHomeworkTool.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVCloudWorkHTTPTool.h"
#include "ZVCommituser.h"
#include "ZVCommonVariable.h"
#include "ZVFinishWork.h"
#include "ZVImproveScoreTool.h"
#include "ZVMoreCommetResult.h"
#include "ZVMyInfoHTTPTool.h"
#include "ZVSubmitWorkModel.h"
#include "ZVUserHTTPTool.h"
#include "ZVWork.h"
#include "ZVWorkManageHTTPTool.h"
#include "ZVWorkOne.h"
#include "ZVWorkResult.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

// Each HTTP tool method the tests call fits this pointer type. It takes the parameters, a success
// callback that receives the mapped result of type R, and a failure callback that receives the
// error.
template <class R>
using Op = void (*)(const ZVBaseHTTPParam&, ZVBaseHTTPTool::Success<R>, ZVBaseHTTPTool::Failure);

// Sends the keys with the signed-in user's id and token and waits for the mapped answer.
template <class R>
std::shared_ptr<R> send(Op<R> op, const QJsonObject& keys, bool exact = false)
{
    // With exact set, the request starts from param() and the keys are added unchanged. Tests use
    // this when they pass userId and token themselves. Otherwise paramWithDict builds the
    // parameters from the keys.
    ZVBaseHTTPParam param = exact ? ZVBaseHTTPParam::param() : ZVBaseHTTPParam::paramWithDict(keys);
    if (exact)
        param.addDictionary(keys);
    // Both callbacks write into locals of this frame. That is why the call waits for done before
    // returning.
    std::shared_ptr<R> result;
    bool done = false;
    // The failure callback only sets done and leaves result null. The fallback below then supplies
    // the object.
    op(param, [&](std::shared_ptr<R> r) { result = std::move(r); done = true; }, [&](const ZVError&) { done = true; });
    // This is EXPECT rather than ASSERT, so a request that never answers is reported but the test
    // goes on and reads the fallback object.
    EXPECT_TRUE(zvtest::waitUntil([&] { return done; }));
    // On failure or timeout a default-constructed R is returned, so every caller can read fields
    // or call isSuccess without a null check.
    if (!result)
        result = std::make_shared<R>();
    return result;
}

// QJsonObject::insert replaces an existing key, so a repeated key keeps its last value. For
// example, {{"a", 1}, {"a", 2}} yields a = 2.
QJsonObject keys(std::initializer_list<std::pair<const char*, QJsonValue>> list)
{
    QJsonObject o;
    for (const auto& [k, v] : list)
        o.insert(QLatin1String(k), v);
    return o;
}

// Keeps the server's order, so the EXPECT_EQ checks on these lists compare order as well as
// membership.
QStringList taskIds(const QList<std::shared_ptr<ZVWork>>& works)
{
    QStringList ids;
    for (const auto& w : works)
        ids.append(w->taskId());
    return ids;
}

// Linear search that returns the first answer with the given answerId, or nullptr when none
// matches.
std::shared_ptr<ZVCommituser> answerById(const QList<std::shared_ptr<ZVCommituser>>& list, const QString& id)
{
    for (const auto& a : list)
        if (a->answerId == id)
            return a;
    return nullptr;
}

// The fixture comes from zvtest::ServerTest, which supplies signIn and server(). The two helpers
// below fix the ids of the teacher 10001 and the student 20001.
class DevHomeworkServer : public zvtest::ServerTest {
protected:
    // Asks for teacher 10001's hand-in view of one work in one class. The class name is left empty
    // and workType is "4". The result splits the class into commitUsers and unCommitUsers.
    std::shared_ptr<ZVFinishWork> finishStatus(const char* workId, const char* classId)
    {
        return send(&ZVWorkManageHTTPTool::workFinishDetailWithParam,
                    keys({{"userId", "10001"}, {"className", ""}, {"classId", classId}, {"workType", "4"}, {"workId", workId}}));
    }
    // Detail keys shared by the detail and exchange requests: work type 4, published by 10001,
    // seen as student 20001.
    QJsonObject detailKeys(const char* workId) { return keys({{"workId", workId}, {"workType", "4"}, {"pubUserId", "10001"}, {"studentId", "20001"}}); }
};

// Each case pairs a list request with the exact taskId order it must return.
TEST_F(DevHomeworkServer, TeacherListsByTabFilterAndPage)
{
    // The lists below are teacher 10001's, so every case depends on this sign-in.
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // The workStatus value picks the tab. classId or subjectId narrows the status 3 list, and the
    // expected ids show which works each filter keeps.
    const struct {
        QJsonObject request;
        QStringList expected;
    } cases[] = {
        // Open homework, newest first.
        // The teaching tasks of the cloud-teaching home (t50xx) are homework too.
        {keys({{"workStatus", 1}, {"timeline", "0"}}), {"5003", "9001", "9007", "9002", "9008", "9003", "9004"}},
        {keys({{"workStatus", 2}, {"timeline", "0"}}), {"5003", "9002"}},
        {keys({{"workStatus", 3}, {"timeline", "0"}}), {"9001", "9007", "5002", "9008", "9003", "5001", "9004", "9005", "9006"}},
        {keys({{"workStatus", 3}, {"timeline", "0"}, {"classId", "301"}}), {"9001", "9007", "5002", "9004"}},
        {keys({{"workStatus", 3}, {"timeline", "0"}, {"subjectId", "3"}}), {"5002", "9008", "9003"}},
    };
    // The timeline "0" in each case asks for the first page.
    for (const auto& c : cases) {
        auto result = send(&ZVWorkManageHTTPTool::workListWithParam, c.request);
        ASSERT_TRUE(result->isSuccess());
        // The request is printed as JSON on a mismatch, so a failure names the case that broke.
        EXPECT_EQ(taskIds(result->works), c.expected) << QJsonDocument(c.request).toJson().constData();
    }

    // The first entry of the status 3 page is 9001. The fields checked next are that work's card.
    auto first = send(&ZVWorkManageHTTPTool::workListWithParam, keys({{"workStatus", 3}, {"timeline", "0"}}));
    auto w = first->works.first();
    EXPECT_EQ(w->taskType(), u"4");
    EXPECT_EQ(w->courseName(), u"语文");
    EXPECT_EQ(w->lessonName(), u"第二单元 秋天的雨");
    EXPECT_EQ(w->studentCount(), u"17");
    EXPECT_EQ(w->finishedCount(), u"3");
    // 9001 is published to two classes, so its card carries both class names in this order.
    EXPECT_EQ(w->classNames(), (QStringList{QStringLiteral("三年级一班"), QStringLiteral("三年级二班")}));
    // 9001 reads "1" here while the last entry, 9006, reads "0". The overdue test shows "0" is
    // what an undone work reads once its deadline has passed.
    EXPECT_EQ(w->expireStatus(), u"1");
    EXPECT_TRUE(w->hasAudio());
    EXPECT_EQ(w->resources.first()->fileType, u"6");
    EXPECT_EQ(first->works.last()->expireStatus(), u"0");

    // The next page starts after the given time.
    auto next = send(&ZVWorkManageHTTPTool::workListWithParam, keys({{"workStatus", 3}, {"timeline", first->works[2]->publishTime}}));
    EXPECT_EQ(taskIds(next->works), (QStringList{"9008", "9003", "5001", "9004", "9005", "9006"}));
}

// The praise, score and comments sent here are all checked through later finishStatus and exchange
// requests.
TEST_F(DevHomeworkServer, PraiseScoreAndCommentsStayForLaterRequests)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // Class 302 is read here; its roster reappears as "302 三年级二班 11 1" in the class-list test.
    auto before = finishStatus("9001", "302");
    ASSERT_TRUE(before->isSuccess());
    auto answer = answerById(before->commitUsers, QStringLiteral("5002"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->praiseCount, u"0");
    EXPECT_EQ(answer->praiseStatus, u"0");
    EXPECT_EQ(answer->studentName(), u"王小刚");
    // The counts add up: 2 handed in plus 9 not handed in gives workStudentNum 11, and
    // workSubStudentNum equals the 2 hand-ins.
    EXPECT_EQ(before->commitUsers.size(), 2);
    EXPECT_EQ(before->unCommitUsers.size(), 9);
    EXPECT_EQ(before->dashboard->workStudentNum, 11);
    EXPECT_EQ(before->dashboard->workSubStudentNum, 2);

    EXPECT_TRUE(send(&ZVWorkManageHTTPTool::encourageWithParam, keys({{"workType", "4"}, {"answerId", "5002"}}))->isSuccess());
    // A score of 2 is accepted and a score of 9 is refused. Only the accepted score shows up later
    // as "2".
    EXPECT_TRUE(send(&ZVWorkManageHTTPTool::makeScoreWithParam, keys({{"answerId", "5002"}, {"score", "2"}}))->isSuccess());
    EXPECT_FALSE(send(&ZVWorkManageHTTPTool::makeScoreWithParam, keys({{"answerId", "5002"}, {"score", "9"}}))->isSuccess());
    EXPECT_TRUE(send(&ZVCloudWorkHTTPTool::makeCloudCommentWithParam, keys({{"userType", 1}, {"answerId", "5002"}, {"workType", "4"}, {"context", "再工整一些"}}))->isSuccess());
    // A comment made only of spaces is refused, which is why exactly one comment is found
    // afterwards.
    EXPECT_FALSE(send(&ZVCloudWorkHTTPTool::makeCloudCommentWithParam, keys({{"userType", 1}, {"answerId", "5002"}, {"workType", "4"}, {"context", "  "}}))->isSuccess());

    // Reading the finish status again shows that the praise, score and comment outlived their
    // requests.
    auto after = answerById(finishStatus("9001", "302")->commitUsers, QStringLiteral("5002"));
    EXPECT_EQ(after->praiseCount, u"1");
    EXPECT_EQ(after->praiseStatus, u"1");
    EXPECT_EQ(after->score, u"2");
    ASSERT_EQ(after->comments.size(), 1);
    EXPECT_EQ(after->comments[0]->commentContent, u"再工整一些");
    // The comment carries the name of the signed-in teacher, not a name sent in the request.
    EXPECT_EQ(after->comments[0]->userName, u"王老师");

    // The more-comments list holds the same single comment, so the refused blank one reached
    // neither list.
    auto more = send(&ZVWorkManageHTTPTool::moreCommentWithParam, keys({{"workType", "4"}, {"answerId", "5002"}}));
    ASSERT_EQ(more->moreCommentList.size(), 1);

    // Un-praising must follow the check above. It brings the count back from 1 to 0 and shows the
    // change is undone by request, not by reload.
    EXPECT_TRUE(send(&ZVWorkManageHTTPTool::unencourageWithParam, keys({{"workType", "4"}, {"answerId", "5002"}}))->isSuccess());
    EXPECT_EQ(answerById(finishStatus("9001", "302")->commitUsers, QStringLiteral("5002"))->praiseCount, u"0");

    // A classmate sees the teacher's praise and comment in the exchange tab.
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    // The student praises answer 5001 with userType 1. This is the praise whose status is read
    // back in the exchange tab.
    EXPECT_TRUE(send(&ZVCloudWorkHTTPTool::encourageWithParam, keys({{"answerId", "5001"}, {"workType", "4"}, {"userType", 1}}))->isSuccess());
    // Classmates' answers are shown once the student has handed in.
    EXPECT_TRUE(send(&ZVCloudHomeworkTool::studentCommitWorkWithParam, keys({{"workId", "9001"}, {"workType", "4"}, {"content", "读了三遍"}, {"files", QJsonArray()}}))->isSuccess());
    // Exchange uses the detail keys plus a timeline of "0" for its first page.
    QJsonObject exchange = detailKeys("9001");
    exchange.insert(QStringLiteral("timeline"), QStringLiteral("0"));
    auto theirs = send(&ZVCloudWorkHTTPTool::workExchangeWithParam, exchange);
    ASSERT_TRUE(theirs->isSuccess());
    ASSERT_EQ(theirs->theirWorks.size(), 3) << "the own answer, then only classmates of the same class";
    // The first entry is the signed-in student's own answer, matched through the shared user
    // state, not a fixed id.
    EXPECT_EQ(theirs->theirWorks.first()->userId, ZVCommonVariable::sharedZVCommonVariable().user()->userId);
    auto praised = answerById(theirs->theirWorks, QStringLiteral("5001"));
    praised->parseFiles();
    // After the student's own praise above, answer 5001 reads a count of 3 and a praise status of
    // "1" for this viewer.
    EXPECT_EQ(praised->praiseCount, u"3");
    EXPECT_EQ(praised->praiseStatus, u"1");
    EXPECT_EQ(praised->studentName(), u"张小红");
    EXPECT_EQ(praised->files.size(), 1);
    EXPECT_TRUE(praised->tapeFileUrl.endsWith(u"k5001b.mp3"));
}

TEST_F(DevHomeworkServer, StudentHandsInAndTheListsFollow)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    // The student's open list is keyed by studentId 20001. Each entry wraps a work card reached
    // through work().
    auto pending = send(&ZVCloudHomeworkTool::getCloudWorksWithParam, keys({{"workStatus", "1"}, {"timeline", "0"}, {"studentId", "20001"}}));
    ASSERT_TRUE(pending->isSuccess());
    QStringList ids;
    for (const auto& one : pending->works)
        ids.append(one->work()->taskId());
    // The order matches the teacher's open list with 9007 left out. 5003, a cloud-teaching task,
    // appears here too.
    EXPECT_EQ(ids, (QStringList{"5003", "9001", "9002", "9008", "9003", "9004"}));
    auto card = pending->works.first()->work();
    EXPECT_EQ(card->userName, u"王老师");
    // The card's content comes from the entry's context text.
    EXPECT_EQ(card->content(), pending->works.first()->context);
    EXPECT_EQ(card->finishStatus, u"0");

    auto detail = send(&ZVCloudWorkHTTPTool::getWorkDetailWithParam, detailKeys("9001"));
    ASSERT_TRUE(detail->isSuccess());
    // There is no finishInfo before any hand-in. It appears only after the commit below.
    EXPECT_FALSE(detail->finishInfo);
    EXPECT_EQ(detail->pubInfo->isExpire, u"1");
    // 9001 is still open here (isExpire "1") and has two items.
    EXPECT_EQ(detail->pubInfo->workItems.size(), 2);

    // fileKey "up1" names the upload. The detail below turns it into an /uploads/up1 address.
    const QJsonArray files{QJsonObject{{QStringLiteral("fileName"), QStringLiteral("a.jpg")}, {QStringLiteral("fileKey"), QStringLiteral("up1")},
                                       {QStringLiteral("fileSize"), QStringLiteral("2048")}, {QStringLiteral("fileExtension"), QStringLiteral("jpg")},
                                       {QStringLiteral("fileType"), QStringLiteral("6")}}};
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    // This hand-in goes out exact, with the signed-in user's id and token taken from the shared
    // state and empty score and challengeId.
    auto commit = send(&ZVCloudHomeworkTool::studentCommitWorkWithParam,
                       keys({{"workId", "9001"}, {"workType", "4"}, {"userId", state.user()->userId}, {"content", "我最喜欢第一段。"},
                             {"score", ""}, {"files", files}, {"challengeId", ""}, {"token", state.token()}}),
                       true);
    // The server's message is printed if the hand-in is refused.
    EXPECT_TRUE(commit->isSuccess()) << commit->message.toStdString();

    auto handedIn = send(&ZVCloudWorkHTTPTool::getWorkDetailWithParam, detailKeys("9001"));
    ASSERT_TRUE(handedIn->finishInfo);
    EXPECT_EQ(handedIn->finishInfo->finishContent, u"我最喜欢第一段。");
    ASSERT_EQ(handedIn->finishInfo->files.size(), 1);
    // A handed-in file is fetched from where the upload keeps it.
    EXPECT_TRUE(handedIn->finishInfo->files[0]->url.endsWith(u"/uploads/up1"));
    // For this file the small address is the same as the full one.
    EXPECT_EQ(handedIn->finishInfo->files[0]->smallUrl, handedIn->finishInfo->files[0]->url);
    // pubInfo's finishStatus moves from "0" to "1" once the answer is stored.
    EXPECT_EQ(handedIn->pubInfo->finishStatus, u"1");
    EXPECT_FALSE(handedIn->correctInfo);
    // 9001 must drop out of the open list now that it is handed in. Each remaining entry is
    // checked against it.
    auto stillPending = send(&ZVCloudHomeworkTool::getCloudWorksWithParam, keys({{"workStatus", "1"}, {"timeline", "0"}, {"studentId", "20001"}}));
    for (const auto& one : stillPending->works)
        EXPECT_NE(one->workId, u"9001");

    // A homework past its deadline takes no answer; an empty answer is refused.
    EXPECT_FALSE(send(&ZVCloudHomeworkTool::studentCommitWorkWithParam, keys({{"workId", "9005"}, {"workType", "5"}, {"content", "看完了"}, {"files", QJsonArray()}}))->isSuccess());
    // Content of one space and no files counts as an empty answer, so the request is refused.
    EXPECT_FALSE(send(&ZVCloudHomeworkTool::studentCommitWorkWithParam, keys({{"workId", "9002"}, {"workType", "1"}, {"content", " "}, {"files", QJsonArray()}}))->isSuccess());

    // The teacher sees the answer and corrects it quickly.
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // Student 20001 must now appear among the hand-ins.
    auto status = finishStatus("9001", "302");
    bool found = false;
    for (const auto& a : status->commitUsers)
        found = found || a->userId == u"20001";
    EXPECT_TRUE(found);
    // 8 of class 302's 11 students are still missing, one fewer than the 9 seen before any
    // hand-in.
    EXPECT_EQ(status->unCommitUsers.size(), 8);
    // A quick check names the work rather than an answerId. The content, praise status and score
    // become the correctInfo the student reads next.
    EXPECT_TRUE(send(&ZVWorkManageHTTPTool::quickCheckWorkWithParam, keys({{"workId", "9001"}, {"workType", "4"}, {"content", "很好"}, {"praiseStatus", "1"}, {"score", "1"}}))->isSuccess());
    // The correction is read back from the student's side.
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    auto corrected = send(&ZVCloudWorkHTTPTool::getWorkDetailWithParam, detailKeys("9001"));
    ASSERT_TRUE(corrected->correctInfo);
    EXPECT_EQ(corrected->correctInfo->context, u"很好");
    EXPECT_EQ(corrected->correctInfo->score, u"1");
    EXPECT_EQ(corrected->correctInfo->praiseStatus, u"1");

    // No second hand-in wipes the correction: once corrected, the answer is the one corrected.
    auto again = send(
        &ZVCloudHomeworkTool::studentCommitWorkWithParam,
        keys({{"workId", "9001"}, {"workType", "4"}, {"content", "我改了答案。"}, {"score", ""}, {"files", QJsonArray()}}));
    // The refusal carries the fixed message checked next, which is what the client shows.
    EXPECT_FALSE(again->isSuccess());
    EXPECT_EQ(again->message, QStringLiteral("老师已批改这份作业，不能再次提交"));
    // Both the correction and the first answer's text survive the refused attempt.
    auto kept = send(&ZVCloudWorkHTTPTool::getWorkDetailWithParam, detailKeys("9001"));
    ASSERT_TRUE(kept->correctInfo);
    EXPECT_EQ(kept->correctInfo->context, u"很好");
    EXPECT_EQ(kept->finishInfo->finishContent, u"我最喜欢第一段。");
}

// Past the deadline, the student's list closes a homework left undone; one handed in on time
// stays open, for the student and the parent alike.
TEST_F(DevHomeworkServer, AHomeworkHandedInIsNeverOverdue)
{
    // Maps the student's status 3 list by workId. If an id appeared twice, the later entry would
    // win.
    const auto list = [] {
        const auto works = send(&ZVCloudHomeworkTool::getCloudWorksWithParam, keys({{"workStatus", "3"}, {"timeline", "0"}, {"studentId", "20001"}}));
        QMap<QString, std::shared_ptr<ZVWorkOne>> byId;
        for (const auto& one : works->works)
            byId.insert(one->workId, one);
        return byId;
    };
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    const auto before = list();
    // Both works must be present before the clock moves, or the deadline lookup below would read
    // missing entries.
    ASSERT_TRUE(before.contains("9001") && before.contains("9004"));
    for (const char* id : {"9001", "9004"}) {
        // Both start undone and open, so any difference afterwards comes only from the hand-in and
        // the clock.
        EXPECT_EQ(before[id]->finishStatus, u"0") << id;
        EXPECT_EQ(before[id]->expireStatus, u"1") << id;
    }
    // Only 9001 is handed in; 9004 stays undone.
    ASSERT_TRUE(send(&ZVCloudHomeworkTool::studentCommitWorkWithParam, keys({{"workId", "9001"}, {"workType", "4"}, {"content", "读了三遍"}, {"files", QJsonArray()}}))
                    ->isSuccess());
    // The later of the two deadlines is used, so moving past it puts both works past their
    // deadline.
    const qint64 lastDeadline = std::max(before["9001"]->requireCommitTime.toLongLong(), before["9004"]->requireCommitTime.toLongLong());
    qint64 now = 0;
    // The server keeps its own clock, so "now" is read from its state rather than from the system
    // time.
    server().withState([&](dev::DevState& s) { now = s.now(); });
    // The clock moves forward by the gap to the last deadline plus 1000. For example, with now at
    // 100 and the deadline at 500 the clock advances 1400, ending 1000 past the deadline.
    server().advanceClock(lastDeadline - now + 1000);

    // The same two answers are checked from the student and the parent accounts.
    for (const char* account : {"student", "parent"}) {
        ASSERT_TRUE(signIn(QLatin1String(account)));
        const auto after = list();
        ASSERT_TRUE(after.contains("9001") && after.contains("9004")) << account;
        EXPECT_EQ(after["9001"]->finishStatus, u"1") << account;
        EXPECT_EQ(after["9001"]->expireStatus, u"1") << account;
        // The undone 9004 turns to "0" while the handed-in 9001 stays "1".
        EXPECT_EQ(after["9004"]->finishStatus, u"0") << account;
        EXPECT_EQ(after["9004"]->expireStatus, u"0") << account;
    }
}

TEST_F(DevHomeworkServer, ParentSeesOnlyTheirChildsHomework)
{
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    // Parent 30001 has two children: 20001 first, then 240106.
    auto children = send(&ZVCloudWorkHTTPTool::childrenWithParam, keys({{"parentId", "30001"}}));
    ASSERT_EQ(children->childs.size(), 2);
    EXPECT_EQ(children->childs[1]->studentId, u"240106");
    EXPECT_EQ(children->childs[0]->studentId, u"20001");
    EXPECT_EQ(children->childs[0]->studentName, u"李小明");
    EXPECT_EQ(children->childs[0]->className, u"三年级二班");
    // Asking for another parent's children is refused.
    EXPECT_FALSE(send(&ZVCloudWorkHTTPTool::childrenWithParam, keys({{"parentId", "30002"}}))->isSuccess());

    // The status 2 list for child 20001 holds two entries, both of workType "1".
    auto works = send(&ZVCloudHomeworkTool::getCloudWorksWithParam, keys({{"workStatus", "2"}, {"timeline", "0"}, {"studentId", "20001"}}));
    ASSERT_TRUE(works->isSuccess());
    ASSERT_EQ(works->works.size(), 2);
    EXPECT_EQ(works->works[0]->workType, u"1");
    EXPECT_EQ(works->works[1]->workType, u"1");
    // A studentId that is not one of this parent's children is refused.
    EXPECT_FALSE(send(&ZVCloudHomeworkTool::getCloudWorksWithParam, keys({{"workStatus", "1"}, {"studentId", "20011"}}))->isSuccess());
}

TEST_F(DevHomeworkServer, RequestsWithoutAValidTokenAreRefused)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // A forged token in the keys gets state "0" and the sign-in-expired message.
    auto list = send(&ZVWorkManageHTTPTool::workListWithParam, keys({{"workStatus", 1}, {"timeline", "0"}, {"token", "forged"}}));
    EXPECT_EQ(list->state, u"0");
    EXPECT_EQ(list->message, u"登录已失效,请重新登录");
    // Praising with a forged token is refused too.
    EXPECT_FALSE(send(&ZVCloudWorkHTTPTool::encourageWithParam, keys({{"answerId", "5001"}, {"workType", "4"}, {"userType", 1}, {"token", "forged"}}))->isSuccess());

    // A student may not delete or review the teacher's homework.
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    // As the student, deleting the teacher's work, reading its finish status and scoring an answer
    // are all refused.
    EXPECT_FALSE(send(&ZVWorkManageHTTPTool::deleteWorkWithParam, keys({{"workId", "9001"}, {"workType", "4"}, {"userId", "10001"}}))->isSuccess());
    EXPECT_FALSE(finishStatus("9001", "302")->isSuccess());
    EXPECT_FALSE(send(&ZVWorkManageHTTPTool::makeScoreWithParam, keys({{"answerId", "5002"}, {"score", "1"}}))->isSuccess());
}

TEST_F(DevHomeworkServer, DeletedHomeworkLeavesEveryList)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // Deleting needs the workType that matches the work, here "3" for 9008.
    EXPECT_TRUE(send(&ZVWorkManageHTTPTool::deleteWorkWithParam, keys({{"workId", "9008"}, {"workType", "3"}, {"userId", "10001"}}))->isSuccess());
    EXPECT_FALSE(taskIds(send(&ZVWorkManageHTTPTool::workListWithParam, keys({{"workStatus", 1}, {"timeline", "0"}}))->works).contains("9008"));
    // A second delete of the same work is refused because the work is gone.
    EXPECT_FALSE(send(&ZVWorkManageHTTPTool::deleteWorkWithParam, keys({{"workId", "9008"}, {"workType", "3"}, {"userId", "10001"}}))->isSuccess());
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    // The student's list is asked for without a studentId and still must not contain 9008.
    const auto studentList = send(&ZVCloudHomeworkTool::getCloudWorksWithParam, keys({{"workStatus", "3"}, {"timeline", "0"}}));
    ASSERT_TRUE(studentList->isSuccess());
    for (const auto& one : studentList->works)
        EXPECT_NE(one->workId, u"9008");
}

TEST_F(DevHomeworkServer, ItemsAndTeacherClassesAnswerInTheirRecords)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // The item request for 9002 returns the items together with the work's card and its publishing
    // user.
    auto items = send(&ZVWorkManageHTTPTool::getWorkItemWithParam, keys({{"workId", "9002"}, {"workType", "1"}}));
    ASSERT_TRUE(items->isSuccess());
    EXPECT_EQ(items->workItems.size(), 2);
    EXPECT_EQ(items->work()->content(), u"读一读三首古诗，圈出不认识的字，查字典注音。");
    EXPECT_EQ(items->user->userName, u"王老师");

    // Classes and subjects come back in one record with an empty request. The second class, 302,
    // is the one the teacher manages.
    auto mine = send(&ZVMyInfoHTTPTool::getMySubjectClassesAndWithParam, QJsonObject());
    EXPECT_EQ(mine->classes.size(), 2);
    EXPECT_EQ(mine->subjects.size(), 3);
    EXPECT_EQ(mine->classes[1]->isManager, u"1");
}

TEST_F(DevHomeworkServer, ChallengeRecordsOfAStudent)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    // The current time in milliseconds is used as both begin and end time, and it is later matched
    // in the record list.
    const QString now = QString::number(QDateTime::currentMSecsSinceEpoch());
    QJsonObject answers;
    // Eight of the bank's ten questions right.
    for (int i = 1; i <= 10; ++i)
        answers.insert(QString::number(i), QJsonObject{{QStringLiteral("isRight"), i != 3 && i != 7}});
    // The challenge is sent exact with the user id and token. The answer is scored as 8 right of
    // 10.
    auto record = send(&ZVImproveScoreTool::getRecordWithParam,
                       keys({{"userId", state.user()->userId}, {"unitId", "703"}, {"workId", "9004"}, {"bankId", "6601"}, {"orderNum", "1"},
                             {"beginTime", now}, {"endTime", now}, {"answerInfo", answers}, {"token", state.token()}}),
                       true);
    ASSERT_TRUE(record->recordInfo);
    EXPECT_EQ(record->recordInfo->rightQuenum, u"8");
    EXPECT_EQ(record->recordInfo->totalQuenum, u"10");
    EXPECT_EQ(record->recordInfo->score, u"8");
    EXPECT_EQ(record->recordInfo->scorecontext, u"一本水平");
    // The server gives the new record an id.
    EXPECT_FALSE(record->recordInfo->challengeId.isEmpty());

    // Records by work 9004 with type "1": two come back, and the first one is the challenge just
    // sent.
    auto records = send(&ZVImproveScoreTool::challengeRecordWithParam,
                        keys({{"workId", "9004"}, {"bankId", ""}, {"type", "1"}, {"userId", state.user()->userId}, {"token", state.token()}}), true);
    ASSERT_EQ(records->records.size(), 2);
    EXPECT_EQ(records->records[0]->endTime, now);
    // Records by bank 6602 with type "2" leave workId empty and return one record.
    auto byBank = send(&ZVImproveScoreTool::challengeRecordWithParam,
                       keys({{"workId", ""}, {"bankId", "6602"}, {"type", "2"}, {"userId", state.user()->userId}, {"token", state.token()}}), true);
    ASSERT_EQ(byBank->records.size(), 1);
    EXPECT_EQ(byBank->records[0]->scorecontext, u"重点水平");
}

TEST_F(DevHomeworkServer, RolesSwitchBetweenLinkedAccountsOnly)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    // Teacher 10001 has two roles. The second is a parent role that is not the current one.
    auto roles = send(&ZVUserHTTPTool::userRoleWithParam, keys({{"userId", "10001"}, {"token", state.token()}}), true);
    ASSERT_EQ(roles->users.size(), 2);
    EXPECT_EQ(roles->users[1]->dutyId, u"PARENT");
    EXPECT_FALSE(roles->users[1]->isCheck());

    // Switching to 20001 is refused because it is not linked. Switching to 30001, the parent role
    // listed above, succeeds.
    auto refused = send(&ZVUserHTTPTool::changeRoleWithParam, keys({{"currentUserId", "10001"}, {"token", state.token()}, {"changeUserId", "20001"}}), true);
    EXPECT_FALSE(refused->isSuccess());
    auto changed = send(&ZVUserHTTPTool::changeRoleWithParam, keys({{"currentUserId", "10001"}, {"token", state.token()}, {"changeUserId", "30001"}}), true);
    ASSERT_TRUE(changed->isSuccess());
    ASSERT_TRUE(changed->user);
    EXPECT_EQ(changed->user->userId, u"30001");
    // The switch issues a new token, and the parent request below must use it.
    EXPECT_FALSE(changed->token.isEmpty());

    auto relation = send(&ZVUserHTTPTool::parentInitWithParam, keys({{"userId", "30001"}, {"token", changed->token}}), true);
    EXPECT_EQ(relation->relationName, u"父亲");
    EXPECT_EQ(relation->mobile, u"13800000003");

    // A teacher of the school signed in without an account of their own has no roles to list.
    QString colleagueToken;
    // The token is issued straight from server state because this teacher has no account to sign
    // in with.
    server().withState([&](dev::DevState& s) { colleagueToken = s.issueToken(QStringLiteral("10002")); });
    auto none = send(&ZVUserHTTPTool::userRoleWithParam, keys({{"userId", "10002"}, {"token", colleagueToken}}), true);
    EXPECT_TRUE(none->isSuccess()) << none->message.toStdString();
    EXPECT_TRUE(none->users.isEmpty());
}

TEST_F(DevHomeworkServer, PasswordRecoveryAndOwnInformation)
{
    // Recovery by phone accepts only a known number. 13800000002 is the student's, as the sign-ins
    // below show.
    EXPECT_FALSE(send(&ZVUserHTTPTool::findPasswordPhoneWithParam, keys({{"mobile", "13900000000"}}), true)->isSuccess());
    EXPECT_TRUE(send(&ZVUserHTTPTool::findPasswordPhoneWithParam, keys({{"mobile", "13800000002"}}), true)->isSuccess());
    // The code 000000 is refused and 888888 is accepted. Without newPassword the request only
    // checks the code.
    EXPECT_FALSE(send(&ZVUserHTTPTool::codePhoneCodeWithParam, keys({{"mobile", "13800000002"}, {"mobileCode", "000000"}}), true)->isSuccess());
    EXPECT_TRUE(send(&ZVUserHTTPTool::codePhoneCodeWithParam, keys({{"mobile", "13800000002"}, {"mobileCode", "888888"}}), true)->isSuccess());
    // Adding newPassword to a valid code changes the password.
    EXPECT_TRUE(send(&ZVUserHTTPTool::codePhoneCodeWithParam, keys({{"mobile", "13800000002"}, {"mobileCode", "888888"}, {"newPassword", "abc123"}}), true)->isSuccess());
    // The default sign-in fails now, while the new password works.
    EXPECT_FALSE(signIn(QStringLiteral("student")));
    ASSERT_TRUE(signIn(QStringLiteral("student"), QStringLiteral("abc123")));
    EXPECT_TRUE(send(&ZVUserHTTPTool::sendMailCodeWithParam, keys({{"email", "teacher@zarvo.test"}}), true)->isSuccess());
    // A mail code is sent only to a known address.
    EXPECT_FALSE(send(&ZVUserHTTPTool::sendMailCodeWithParam, keys({{"email", "nobody@zarvo.test"}}), true)->isSuccess());

    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    // The user id and token of the signed-in student are the base of every change below.
    const QJsonObject me{{QStringLiteral("userId"), state.user()->userId}, {QStringLiteral("token"), state.token()}};
    QJsonObject change = me;
    change.insert(QStringLiteral("signature"), QStringLiteral("天天向上"));
    EXPECT_TRUE(send(&ZVMyInfoHTTPTool::updateUserInfoWithParam, change, true)->isSuccess());
    // The avatar is saved by the key the avatar server gave it, and read back as its address.
    QString avatarKey;
    server().withState([&](dev::DevState& s) {
        // The store returns the key under which the upload is kept.
        avatarKey = dev::DevUploadStore(s).store(QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("jpg"), "avatar");
    });
    const QString avatarAddress = server().baseURL() + QStringLiteral("/uploads/") + avatarKey;
    change = me;
    change.insert(QStringLiteral("userHead"), avatarKey);
    // The update answers with the full address, not the key that was sent.
    EXPECT_EQ(send(&ZVMyInfoHTTPTool::updateUserInfoWithParam, change, true)->userHead, avatarAddress);
    // Reading the user back shows that the signature and the avatar were both kept.
    auto info = send(&ZVUserHTTPTool::userInfoWithParam, me, true);
    ASSERT_TRUE(info->user);
    EXPECT_EQ(info->user->signature, u"天天向上");
    EXPECT_EQ(info->user->userHead, avatarAddress);

    const struct {
        const char* ver;
        const char* upgrade;
    } versions[] = {{"0.9.5", "1"}, {"1.0.0", "0"}, {"1.0.1", "0"}};
    for (const auto& v : versions) {
        auto check = send(&ZVUserHTTPTool::appCheckWithParam, keys({{"platform", "1"}, {"ver", v.ver}, {"appId", "com.zarvo.client"}}), true);
        // Every answer must carry update details, even when no upgrade is needed.
        ASSERT_TRUE(check->updatail) << v.ver;
        EXPECT_EQ(check->updatail->upgrade, QString::fromLatin1(v.upgrade)) << v.ver;
    }
}

// The teaching-management list follows the class set-up: each step adds or removes a class
// and the list then reads "id name students manager" per class, in that order.
TEST_F(DevHomeworkServer, TeacherClassListFollowsTheClassSetUp)
{
    // One step of the class set-up, applied in order. Later steps see the classes earlier steps
    // added or removed.
    struct Step {
        const char* account;
        const char* add;    // class added in the set-up first ("" for none)
        const char* remove; // class removed first ("" for none)
        QStringList expected;
        // Number of subjects the account must have after the step.
        int subjects;
    };
    // The set-up carries over: 401 added in one step is still listed after 301 is removed in the
    // next.
    const Step steps[] = {
        {"student", "", "", {}, 0},
        {"newteacher", "", "", {}, 0},
        {"teacher", "", "", {"301 三年级一班 6 0", "302 三年级二班 11 1"}, 3},
        {"teacher", "401", "", {"301 三年级一班 6 0", "302 三年级二班 11 1", "401 四年级一班 6 0"}, 3},
        {"teacher", "", "301", {"302 三年级二班 11 1", "401 四年级一班 6 0"}, 3},
        {"teacher", "", "302", {"302 三年级二班 11 1", "401 四年级一班 6 0"}, 3}, // a managed class stays
        {"newteacher", "402", "", {"402 四年级二班 4 0"}, 0},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(signIn(QLatin1String(step.account)));
        // An empty string means no change. The results of add and remove are not checked; the list
        // read afterwards is.
        if (*step.add)
            send(&ZVCloudTeachRequestHTTPTool::addTeacherClassWithParam, keys({{"classId", step.add}}));
        if (*step.remove)
            send(&ZVCloudTeachRequestHTTPTool::deleteTeacherClassWithParam, keys({{"classId", step.remove}}));
        auto mine = send(&ZVMyInfoHTTPTool::getMySubjectClassesAndWithParam, QJsonObject());
        ASSERT_TRUE(mine->isSuccess()) << step.account;
        QStringList got;
        for (const auto& c : mine->classes)
            got.append(QStringList{c->classId, c->className, c->userCount, c->isManager}.join(QLatin1Char(' ')));
        // A mismatch is reported with the account and the class added or removed.
        EXPECT_EQ(got, step.expected) << step.account << step.add << step.remove;
        EXPECT_EQ(mine->subjects.size(), step.subjects) << step.account;
    }
}

} // namespace
