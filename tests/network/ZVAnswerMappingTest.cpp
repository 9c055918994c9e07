// Answers of the account and homework operations map onto their result classes whatever shape
// the server gives: lists may be missing, empty, of the wrong kind, and texts may come as numbers.
#include "ZVAppCheckResult.h"
#include "ZVChallengeRecordModel.h"
#include "ZVCheckAllWork.h"
#include "ZVChildHttpResult.h"
#include "ZVCloudWork.h"
#include "ZVFinishWork.h"
#include "ZVGetClass.h"
#include "ZVLoginResult.h"
#include "ZVMAgicRecordModel.h"
#include "ZVMoreCommetResult.h"
#include "ZVMyInfoClassSubjectResult.h"
#include "ZVQuickCheckWorkModel.h"
#include "ZVRoleListModel.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkExchangeResult.h"
#include "ZVWorkItems.h"
#include "ZVWorkListResult.h"
#include "ZVWorkResult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

// QJsonDocument::fromJson gives a null document for text it cannot parse, and object() on that is
// empty. A typo in a literal here would therefore map an empty answer instead of failing loudly.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

// For one list of one result class: how many records a given value of the list's key gives.
struct ListCase {
    // The result class name and the JSON key, used only in the trace.
    const char* name;
    const char* key;
    // Maps an answer object to the result class and returns how many records its list got.
    std::function<qsizetype(const QJsonObject&)> count;
};

// Binds a result class R, its element type E and a pointer to the list member. The returned count
// maps the object with objectWithKeyValues<R>, expects no null element, and returns the list's
// size.
template <class R, class E>
ListCase listCase(const char* name, const char* key, QList<std::shared_ptr<E>> R::*list)
{
    return {name, key, [list](const QJsonObject& o) {
                auto r = ZVModel::objectWithKeyValues<R>(o);
                for (const auto& e : (*r).*list)
                    EXPECT_TRUE(e != nullptr);
                return ((*r).*list).size();
            }};
}

// Every listed result class gets the same six shapes for its list key. A missing key, an empty
// array, null, a text and a number must each give 0 records. A mixed array must keep only its
// objects.
TEST(AnswerMapping, ListsMissingEmptyOrOfTheWrongKindMapWithoutACrash)
{
    const ListCase cases[] = {
        listCase("ZVWorkResult", "works", &ZVWorkResult::works),
        listCase("ZVWorkListResult", "taskItems", &ZVWorkListResult::taskItems),
        listCase("ZVGetClass", "grades", &ZVGetClass::grades),
        listCase("ZVRoleListModel", "users", &ZVRoleListModel::users),
        listCase("ZVMyInfoClassSubjectResult", "classes", &ZVMyInfoClassSubjectResult::classes),
        listCase("ZVMyInfoClassSubjectResult", "subjects", &ZVMyInfoClassSubjectResult::subjects),
        listCase("ZVFinishWork", "commitUsers", &ZVFinishWork::commitUsers),
        listCase("ZVFinishWork", "unCommitUsers", &ZVFinishWork::unCommitUsers),
        listCase("ZVWorkItems", "workItems", &ZVWorkItems::workItems),
        listCase("ZVMoreCommetResult", "moreCommentList", &ZVMoreCommetResult::moreCommentList),
        listCase("ZVWorkExchangeResult", "theirWorks", &ZVWorkExchangeResult::theirWorks),
        listCase("ZVCloudWork", "works", &ZVCloudWork::works),
        listCase("ZVChildHttpResult", "childs", &ZVChildHttpResult::childs),
        listCase("ZVChallengeRecordModel", "records", &ZVChallengeRecordModel::records),
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "." + c.key);
        const QString key = QLatin1String(c.key);
        EXPECT_EQ(c.count(json(R"({"state": "1"})")), 0);
        // Here state is the number 1, not the text "1", to check that a numeric state does not
        // disturb the list.
        EXPECT_EQ(c.count(QJsonObject{{QStringLiteral("state"), 1}, {key, QJsonArray()}}), 0);
        EXPECT_EQ(c.count(QJsonObject{{key, QJsonValue::Null}}), 0);
        EXPECT_EQ(c.count(QJsonObject{{key, QStringLiteral("none")}}), 0);
        EXPECT_EQ(c.count(QJsonObject{{key, 3}}), 0);
        // Four elements, of which the two objects count, the empty one included. The number 5 and
        // the text "x" are dropped, so the expected size is 2.
        EXPECT_EQ(c.count(QJsonObject{{key, QJsonArray{QJsonObject(), 5, QStringLiteral("x"), QJsonObject{{QStringLiteral("a"), 1}}}}}), 2)
            << "elements that are not objects are skipped";
    }
}

TEST(AnswerMapping, NumbersWhereTextsAreExpectedBecomeDecimalTexts)
{
    // Every number in this answer sits where a text is expected. Each must come back as its
    // decimal text, for example 9001 as "9001" and 12.5 as "12.5".
    auto works = ZVModel::objectWithKeyValues<ZVWorkResult>(json(R"({"state": 1, "message": 0, "works": [
        {"taskId": 9001, "taskType": 4, "studentCount": 40, "finishedCount": 0, "publishTime": 1472659200000,
         "endTime": 1472745600000, "expireStatus": 0, "correctStatus": 2, "classes": [{"classId": 3002, "userCount": 40}],
         "resources": [{"fileType": 6, "fileSize": 183204, "totalTime": 12.5}]}]})"));
    EXPECT_TRUE(works->isSuccess());
    // message 0 becomes "0", which is not an empty text.
    EXPECT_EQ(works->message, u"0");
    ASSERT_EQ(works->works.size(), 1);
    auto w = works->works.first();
    EXPECT_EQ(w->taskId(), u"9001");
    EXPECT_EQ(w->taskType(), u"4");
    EXPECT_EQ(w->studentCount(), u"40");
    EXPECT_EQ(w->finishedCount(), u"0");
    EXPECT_EQ(w->publishTime, u"1472659200000");
    // endTime is milliseconds. formatEndTime turns it into the label followed by a year-month-day
    // date.
    EXPECT_EQ(w->formatEndTime(), u"最晚提交时间:2016-09-02");
    EXPECT_EQ(w->expireStatus(), u"0");
    EXPECT_EQ(w->correctStatus, u"2");
    EXPECT_EQ(w->classes.first()->classId, u"3002");
    EXPECT_EQ(w->resources.first()->fileSize, u"183204");
    EXPECT_EQ(w->resources.first()->totalTime, u"12.5");

    auto finish = ZVModel::objectWithKeyValues<ZVFinishWork>(json(R"({"state": "1",
        "dashboard": {"workId": 9001, "workCorrectStudentNum": "3", "workStudentNum": 40, "workSubStudentPect": 7.5},
        "commitUsers": [{"answerId": 5001, "praiseCount": 2, "score": 1, "subTime": 1472689870000,
                         "comments": [{"commentTime": 1472659200000, "commentContent": 123}],
                         "synClassScores": [{"gameId": 1, "maxScore": 98}]}]})"));
    ASSERT_TRUE(finish->dashboard);
    EXPECT_EQ(finish->dashboard->workId, u"9001");
    // These dashboard fields are integers. "3" as text becomes 3, 7.5 is cut to 7, and a missing
    // workSubStudentNum stays 0.
    EXPECT_EQ(finish->dashboard->workCorrectStudentNum, 3);
    EXPECT_EQ(finish->dashboard->workStudentNum, 40);
    EXPECT_EQ(finish->dashboard->workSubStudentPect, 7);
    EXPECT_EQ(finish->dashboard->workSubStudentNum, 0);
    auto answer = finish->commitUsers.first();
    EXPECT_EQ(answer->answerId, u"5001");
    EXPECT_EQ(answer->score, u"1");
    EXPECT_EQ(answer->formatSubTime(), u"2016-09-01 08:31");
    EXPECT_EQ(answer->comments.first()->commentContent, u"123");
    EXPECT_EQ(answer->synClassScores.first()->maxScore, u"98");
    // The praise count is kept as text. Lowering it turns "2" into "1".
    answer->increasePraiseCount(false);
    EXPECT_EQ(answer->praiseCount, u"1");
}

// Absent keys must stay null texts, not empty ones. A caller can then tell "not sent" from "sent
// empty" with isNull.
TEST(AnswerMapping, UserAnswersLeaveWhatIsMissingUnset)
{
    auto info = ZVModel::objectWithKeyValues<ZVLoginResult>(json(R"({"state": "1", "user": {"userId": 10001,
        "userName": "王老师", "dutyId": "TEACHER", "status": 1, "isHaveValidChild": 0}})"));
    ASSERT_TRUE(info->user);
    EXPECT_EQ(info->user->userId, u"10001");
    EXPECT_EQ(info->user->status, u"1");
    EXPECT_EQ(info->user->isHaveValidChild, u"0");
    // positionName, relativeId and relativeName are absent from this answer, so they stay null.
    EXPECT_TRUE(info->user->positionName.isNull());
    EXPECT_TRUE(info->user->relativeId.isNull());
    EXPECT_TRUE(info->user->relativeName.isNull());
    EXPECT_TRUE(info->token.isNull());

    auto roles = ZVModel::objectWithKeyValues<ZVRoleListModel>(json(R"({"state": "1", "users": [
        {"userId": "10001", "dutyId": "TEACHER", "check": true}, {"userId": "30001", "dutyId": "PARENT", "mobile": 13800000003}]})"));
    ASSERT_EQ(roles->users.size(), 2);
    // The answer's "check": true is not taken over. Both records report false, even the one
    // carrying the flag.
    for (const auto& r : roles->users)
        EXPECT_FALSE(r->isCheck()) << "no answer marks the signed-in account";
    // The mobile number 13800000003 maps to its decimal text.
    EXPECT_EQ(roles->users[1]->mobile, u"13800000003");

    auto none = ZVModel::objectWithKeyValues<ZVAppCheckResult>(json(R"({"state": "1"})"));
    // Without an updatail object the pointer stays empty. A caller must test it before reading ver
    // or force.
    EXPECT_FALSE(none->updatail);
    auto update = ZVModel::objectWithKeyValues<ZVAppCheckResult>(json(R"({"state": "1", "updatail": {"ver": "1.2.0", "force": 1, "upgrade": "1"}})"));
    ASSERT_TRUE(update->updatail);
    EXPECT_EQ(update->updatail->force, u"1");
    EXPECT_EQ(update->updatail->ver, u"1.2.0");
}

TEST(AnswerMapping, HomeworkDetailPartsMayBeMissing)
{
    auto bare = ZVModel::objectWithKeyValues<ZVWorkDetailModel>(json(R"({"state": "1", "pubInfo": {"taskType": "4"}})"));
    ASSERT_TRUE(bare->pubInfo);
    EXPECT_FALSE(bare->finishInfo);
    EXPECT_FALSE(bare->correctInfo);
    // isExpire is absent here, so it stays null rather than taking a value.
    EXPECT_TRUE(bare->pubInfo->isExpire.isNull()) << "the screen keeps its own default when the answer has none";
    EXPECT_TRUE(bare->pubInfo->workItems.isEmpty());

    auto done = ZVModel::objectWithKeyValues<ZVWorkDetailModel>(json(R"({"state": "1",
        "pubInfo": {"isExpire": 0, "finishStatus": 1},
        "finishInfo": {"finishContent": "答案", "score": 8, "files": [{"fileType": "5", "url": "a.mp3"}]},
        "correctInfo": {"context": "很好", "score": 1, "praiseStatus": 1}})"));
    EXPECT_EQ(done->pubInfo->isExpire, u"0");
    ASSERT_TRUE(done->finishInfo);
    EXPECT_EQ(done->finishInfo->score, u"8");
    EXPECT_EQ(done->finishInfo->files.size(), 1);
    // files is filled from the answer, while photoOrVideoFiles and audioStr are not. They stay
    // empty and null even when an audio file is present.
    EXPECT_TRUE(done->finishInfo->photoOrVideoFiles.isEmpty());
    EXPECT_TRUE(done->finishInfo->audioStr.isNull());
    EXPECT_EQ(done->correctInfo->praiseStatus, u"1");

    // A default-built ZVFinishInfo accepts appends to photoOrVideoFiles straight away.
    ZVFinishInfo fresh;
    fresh.photoOrVideoFiles.append(std::make_shared<ZVResourceModel>());
    EXPECT_EQ(fresh.photoOrVideoFiles.size(), 1);

    auto noChildren = ZVModel::objectWithKeyValues<ZVChildHttpResult>(json(R"({"state": "1", "childs": []})"));
    EXPECT_TRUE(noChildren->childs.isEmpty());

    auto record = ZVModel::objectWithKeyValues<ZVMAgicRecordModel>(json(R"({"state": "1", "recordInfo": {"challengeId": 7704, "score": 9}})"));
    ASSERT_TRUE(record->recordInfo);
    EXPECT_EQ(record->recordInfo->challengeId, u"7704");
    // An answer with state "0" and no recordInfo leaves the pointer empty.
    EXPECT_FALSE(ZVModel::objectWithKeyValues<ZVMAgicRecordModel>(json(R"({"state": "0"})"))->recordInfo);
}

TEST(AnswerMapping, CorrectionAnswersCarryOnlyStateAndMessage)
{
    // The same answer is given to both correction classes. Its works list and the unknown "extra"
    // key must not appear in what they keep.
    const QJsonObject answer = json(R"({"state": "1", "message": "批改成功", "works": [{}], "extra": 1})");
    auto quick = ZVModel::objectWithKeyValues<ZVQuickCheckWorkModel>(answer);
    auto all = ZVModel::objectWithKeyValues<ZVCheckAllWork>(answer);
    const QJsonObject expected{{QStringLiteral("state"), QStringLiteral("1")}, {QStringLiteral("message"), QStringLiteral("批改成功")}};
    // keyValues yields exactly state and message, with no other key.
    EXPECT_EQ(quick->keyValues(), expected);
    EXPECT_EQ(all->keyValues(), expected);
}

// Counts and selection flags are never read from the answer. gradeCount 3 stays 0, classCount
// stays 0, and both flags stay false although the answer sets them to true.
TEST(AnswerMapping, PickerFlagsAreNeverFilledByAnAnswer)
{
    auto classes = ZVModel::objectWithKeyValues<ZVGetClass>(json(R"({"gradeCount": 3, "grades": [
        {"gradeName": "三年级", "classCount": 2, "gradeSelect": true, "classes": [{"classId": "1", "select": true}]}]})"));
    EXPECT_EQ(classes->gradeCount, 0);
    ASSERT_EQ(classes->grades.size(), 1);
    EXPECT_EQ(classes->grades[0]->classCount, 0);
    EXPECT_FALSE(classes->grades[0]->gradeSelect);
    EXPECT_FALSE(classes->grades[0]->classes[0]->isSelect());
}

} // namespace
