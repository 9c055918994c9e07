/*
 * Drives each operation of ZVNoticationHTTPTool against the test server from the ToolCallTest
 * fixture. A test signs in as a named account, builds the request with signedKeys and envelope,
 * calls an operation through callTool with the answer's record class, and checks the mapped
 * record. The server keeps what earlier calls in the same test did, so sends, read marks,
 * deletions, revokes and invitation answers show up in later lists and details. Some tests queue a
 * canned answer or a fault on server() to reach the refusal, transport-failure and missing-list
 * paths. The last two tests check two record classes directly, without the server.
 */
#include "ToolCallTest.h"
#include "ZVAddFamilyModel.h"
#include "ZVCanelSendModel.h"
#include "ZVClassUnReadAndReadModel.h"
#include "ZVDeleteNot.h"
#include "ZVDeleteSendNot.h"
#include "ZVGetClass.h"
#include "ZVGetGraderModel.h"
#include "ZVGetStudentModel.h"
#include "ZVGetUserByClassModel.h"
#include "ZVNotDeliteModel.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVNoticationListModel.h"
#include "ZVSearchUserModel.h"
#include "ZVSendNotListModel.h"
#include "ZVSendNotModel.h"
#include "ZVSendNotTificationModel.h"
#include "ZVSignReadNotModel.h"

#include <QJsonArray>

// A namespace of its own: the test files of a folder are compiled together.
namespace notification_tool_test {

using namespace zvtest;
using Tool = ZVNoticationHTTPTool;
using Base = ZVBaseHTTPResult;
using Op = ToolOp;

namespace {

// Adds nothing of its own; signIn, callTool, envelope, signedKeys, waitUntil and server come from
// ToolCallTest.
class NotificationToolTest : public ToolCallTest {};

// Builds a one-element receivers array naming a range and the receiver codes, with an empty
// userList.
QJsonArray receivers(const char* rangeId, const char* rangeType, const char* receiverType)
{
    return QJsonArray{QJsonObject{{"rangeId", rangeId}, {"rangeType", rangeType}, {"receiverType", receiverType}, {"userList", ""}}};
}

// One operation case: the account to sign in as, a label for the trace, the operation, the path it
// must post to, the spelling of the user key, and the other keys sent.
struct OpCase {
    const char* account;
    const char* what;
    Op op;
    QString path;
    const char* userKey;
    QJsonObject keys;
};

} // namespace

// Each operation posts to its own path, and the server sees exactly the keys the screens send,
// spelled as they spell them ("userid" here, "userId" there), and accepts them.
TEST_F(NotificationToolTest, EveryOperationPostsItsPathWithExactlyTheCallersKeys)
{
    // One operation can appear with different key sets and spellings, as its different callers
    // send them. The unread drawer and the notification centre both use noticationWithParam.
    // Marking one notification read spells "userId", while marking all read spells "userid".
    const std::vector<OpCase> cases = {
        {"teacher", "unread drawer", Tool::noticationWithParam, "notify/GetReceiveNotification", "userid",
         {{"receiveTime", ""}, {"notificationid", ""}, {"state", "0"}}},
        {"teacher", "notification centre", Tool::noticationWithParam, "notify/GetReceiveNotification", "userid",
         {{"receiveTime", "0"}, {"state", "1"}}},
        {"teacher", "class picker", Tool::getClassWithParam, "member/GetClasses", "userId", {{"isGetAllClass", "0"}}},
        {"teacher", "search by name", Tool::searchUserWithParam, "member/SearchUserByName", "userid", {{"username", "陈"}, {"searchtype", "1"}}},
        {"teacher", "mark one read", Tool::signReadWithParam, "notify/MarkHaveReadMessage", "userId", {{"notificationIds", "9103010001"}}},
        {"teacher", "mark all read", Tool::signReadWithParam, "notify/MarkHaveReadMessage", "userid",
         {{"notificationIds", "9101010001,9103010001"}}},
        {"teacher", "sent list", Tool::SendNotWithParam, "notify/GetSendNotification", "userid", {{"sendTime", "0"}}},
        {"teacher", "sent detail", Tool::notDetailWithParam, "notify/GetNotificationDetail", "userid",
         {{"notificationid", "9001"}, {"contentType", "3"}}},
        {"parent", "invitation detail", Tool::notDetailWithParam, "notify/GetNotificationDetail", "userId",
         {{"notificationId", "9301"}, {"contentType", "1"}}},
        {"teacher", "send", Tool::sendNotificationWithParam, "notify/SendNotification", "userId",
         {{"content", "明天下午大扫除"}, {"type", "1"}, {"time", "1765500000000"}, {"receivers", receivers("302", "110", "100")}}},
        {"teacher", "resend", Tool::sendNotificationWithParam, "notify/SendNotification", "userid",
         {{"content", "家长会改到周六"}, {"type", "2"}, {"time", "1765500000000"}, {"receivers", receivers("302", "110", "300")}}},
        {"teacher", "colleague groups", Tool::getGraderWithParam, "member/GetGroups", "userId",
         {{"duty", ""}, {"groupId", ""}, {"type", "3"}}},
        {"teacher", "students of a class", Tool::getStudentWithParam, "member/GetUsersByClass", "userId", {{"classId", "302"}}},
        {"teacher", "read snapshot", Tool::sendReadWithParam, "notify/GetNotificationSnapshotDetail", "userId", {{"notificationId", "9001"}}},
        {"teacher", "revoke", Tool::canelNotificationWithParam, "notify/CancelSendNotification", "userId", {{"notificationIds", "9001"}}},
        {"teacher", "delete sent", Tool::deleteNotificationWithParam, "notify/DeleteSendNotification", "userId",
         {{"notificationIds", "9002,9003"}}},
        {"teacher", "delete received", Tool::deleteReceiveNotificationWithParam, "notify/DeleteReceiveNotification", "userId",
         {{"notificationIds", "9101010001"}}},
        {"teacher", "group members", Tool::getUserByGroupWithParam, "member/GetUsersByGroup", "userId",
         {{"duty", ""}, {"groupId", "604"}, {"type", "3"}}},
        {"parent", "answer invitation", Tool::addFamilyWithParam, "notify/doFamilyInvite", "userid", {{"eventId", "7001"}, {"type", "1"}}},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Signs in for every case, because the cases use different accounts.
        ASSERT_TRUE(signIn(c.account));
        // Checks the posted path and that the request body holds the user key plus exactly c.keys,
        // nothing more or less.
        expectPostsPathWithExactlyTheseKeys(c.op, c.path, c.userKey, c.keys);
    }
}

// The server holds the client to the spellings: the other spelling of the user key is refused.
TEST_F(NotificationToolTest, TheOtherSpellingOfTheUserKeyIsRefused)
{
    ASSERT_TRUE(signIn("teacher"));
    // The same operations as above, with the user key spelled the other way from what the server
    // accepts for them.
    const std::vector<OpCase> cases = {
        {"teacher", "received list with userId", Tool::noticationWithParam, "notify/GetReceiveNotification", "userId",
         {{"receiveTime", "0"}, {"state", "1"}}},
        {"teacher", "revoke with userid", Tool::canelNotificationWithParam, "notify/CancelSendNotification", "userid",
         {{"notificationIds", "9001"}}},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Read as the base result, because only state and message are checked.
        const auto answer = callTool<Base>(c.op, envelope(signedKeys(c.userKey, c.keys)));
        // A refusal arrives as a normal answer: done and not failed, with state "0".
        ASSERT_TRUE(answer.done && !answer.failed);
        EXPECT_EQ(answer.result->state, u"0");
        EXPECT_EQ(answer.result->message, u"参数错误");
    }
}

// Students are reached as 110/100, parents as 110/300, colleagues as 400/400; the sent detail then
// lists the range, and the receiver finds it in their inbox.
TEST_F(NotificationToolTest, ReceiverCodesReachStudentsParentsAndColleagues)
{
    // rangeName and sendCount are what the sent detail should report for the range;
    // receiverAccount is who must find the notification afterwards.
    struct Case {
        const char* type;
        const char* rangeId;
        const char* rangeType;
        const char* receiverType;
        const char* receiverAccount;
        const char* rangeName;
        const char* sendCount;
    };
    // Type 1 reaches the 11 students of class 302, type 2 their parents, and type 3 the single
    // colleague with id 10001.
    const Case cases[] = {
        {"1", "302", "110", "100", "student", "三年级二班", "11"},
        {"2", "302", "110", "300", "parent", "三年级二班", "11"},
        {"3", "10001", "400", "400", "teacher", "王老师", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Signs in as the teacher again each round, because the round before ended signed in as
        // its receiver.
        ASSERT_TRUE(signIn("teacher"));
        const QString content = QStringLiteral("测试通知 %1").arg(c.type);
        auto sent = callTool<ZVSendNotTificationModel>(
            Tool::sendNotificationWithParam,
            envelope(signedKeys("userId", {{"content", content}, {"type", c.type}, {"time", "1765500000000"},
                                           {"receivers", receivers(c.rangeId, c.rangeType, c.receiverType)}})));
        ASSERT_EQ(sent.result->state, u"1");

        auto list = callTool<ZVSendNotModel>(Tool::SendNotWithParam, envelope(signedKeys("userid", {{"sendTime", "0"}})));
        ASSERT_FALSE(list.result->notifications.isEmpty());
        // Expects the notification just sent to be first in the sent list.
        const auto row = list.result->notifications.first();
        EXPECT_EQ(row->content, content);

        auto detail = callTool<ZVNotDeliteModel>(Tool::notDetailWithParam,
                                                 envelope(signedKeys("userid", {{"notificationid", row->notificationId}, {"contentType", "3"}})));
        ASSERT_EQ(detail.result->receiverList.size(), 1);
        // For a class range (110) the detail reports "110"; otherwise it reports the receiver
        // code, "400" for colleagues.
        EXPECT_EQ(detail.result->receiverList[0]->rangeType, QString::fromLatin1(c.rangeType == QLatin1String("110") ? "110" : c.receiverType));
        EXPECT_EQ(detail.result->receiverList[0]->rangName, QString::fromUtf8(c.rangeName));
        EXPECT_EQ(detail.result->receiverList[0]->sendCount, QLatin1String(c.sendCount));
        EXPECT_EQ(detail.result->receiverList[0]->readCount, u"0");

        // Switches to the receiving account to check that the notification reached its inbox.
        ASSERT_TRUE(signIn(c.receiverAccount));
        auto inbox = callTool<ZVNoticationListModel>(Tool::noticationWithParam,
                                                     envelope(signedKeys("userid", {{"receiveTime", "0"}, {"state", "1"}})));
        ASSERT_FALSE(inbox.result->notifications.isEmpty());
        EXPECT_EQ(inbox.result->notifications.first()->content, content);
    }

    // A kind with codes of another kind is refused.
    ASSERT_TRUE(signIn("teacher"));
    // Type 1 (students) sent with the parent codes 110/300 must be refused.
    auto wrong = callTool<ZVSendNotTificationModel>(
        Tool::sendNotificationWithParam,
        envelope(signedKeys("userId", {{"content", "x"}, {"type", "1"}, {"time", "1"}, {"receivers", receivers("302", "110", "300")}})));
    EXPECT_EQ(wrong.result->state, u"0");
}

TEST_F(NotificationToolTest, DetailListsBecomeTheirRecordClasses)
{
    ASSERT_TRUE(signIn("teacher"));
    auto sentDetail = callTool<ZVNotDeliteModel>(Tool::notDetailWithParam,
                                                 envelope(signedKeys("userid", {{"notificationid", "9001"}, {"contentType", "3"}})));
    ASSERT_EQ(sentDetail.result->receiverList.size(), 1);
    const auto range = sentDetail.result->receiverList[0];
    EXPECT_EQ(range->rangName, u"三年级二班");
    EXPECT_EQ(range->sendCount, u"11");
    EXPECT_EQ(range->readCount, u"4");
    EXPECT_EQ(sentDetail.result->userid, u"10001");

    auto school = callTool<ZVNotDeliteModel>(Tool::notDetailWithParam,
                                             envelope(signedKeys("userid", {{"notificationid", "9101"}, {"contentType", "4"}})));
    ASSERT_EQ(school.result->resources.size(), 1);
    EXPECT_EQ(school.result->resources[0]->fileType, u"6");
    // Resource URLs are expected to point at the test server itself.
    EXPECT_TRUE(school.result->resources[0]->url.startsWith(server().baseURL()));
    EXPECT_EQ(school.result->sendType, u"0");
    // 9101 was not sent by this teacher, so no receiver ranges are listed.
    EXPECT_TRUE(school.result->receiverList.isEmpty());  // not the sender's

    ASSERT_TRUE(signIn("parent"));
    auto invite = callTool<ZVNotDeliteModel>(Tool::notDetailWithParam,
                                             envelope(signedKeys("userId", {{"notificationId", "9301"}, {"contentType", "1"}})));
    // Only the parent's invitation detail carries family members and the invitation's event.
    ASSERT_EQ(invite.result->familyInfos.size(), 3);
    EXPECT_EQ(invite.result->familyInfos[0]->userName, u"李妈妈");
    EXPECT_EQ(invite.result->eventId, u"7001");
    EXPECT_EQ(invite.result->eventStatus, u"3");
}

TEST_F(NotificationToolTest, ARefusalReachesTheSuccessBlockAndATransportFailureTheFailureBlock)
{
    ASSERT_TRUE(signIn("teacher"));
    // The queued refusal applies to the next call to this path only; the state "0" answer still
    // reaches the success block with the server's message.
    server().queueFault("notify/GetReceiveNotification", dev::Fault::Refusal, QStringLiteral("服务器繁忙"));
    auto refused = callTool<ZVNoticationListModel>(Tool::noticationWithParam, envelope(signedKeys("userid", {{"state", "1"}})));
    ASSERT_FALSE(refused.failed);
    EXPECT_EQ(refused.result->state, u"0");
    EXPECT_EQ(refused.result->message, u"服务器繁忙");

    // An HTTP 500 goes to the failure block instead, with the status as the error code.
    server().queueFault("notify/GetReceiveNotification", dev::Fault::Http500);
    auto failed = callTool<ZVNoticationListModel>(Tool::noticationWithParam, envelope(signedKeys("userid", {{"state", "1"}})));
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.error.code, 500);

    // No blocks at all: the request still goes out.
    Tool::signReadWithParam(envelope(signedKeys("userId", {{"notificationIds", "9103010001"}})), nullptr, nullptr);
    EXPECT_TRUE(waitUntil([&] { return server().requestCount("notify/MarkHaveReadMessage") == 1; }));
}

TEST_F(NotificationToolTest, AMissingListLeavesTheListEmpty)
{
    ASSERT_TRUE(signIn("teacher"));
    // An answer with state "1" but no notifications key.
    server().queueAnswer("notify/GetSendNotification", {{"state", "1"}, {"message", ""}});
    auto answer = callTool<ZVSendNotModel>(Tool::SendNotWithParam, envelope(signedKeys("userid", {{"sendTime", "0"}})));
    EXPECT_EQ(answer.result->state, u"1");
    EXPECT_TRUE(answer.result->notifications.isEmpty());
}

TEST_F(NotificationToolTest, SnapshotMapsOntoReadAndUnreadUsers)
{
    ASSERT_TRUE(signIn("teacher"));
    auto answer = callTool<ZVClassUnReadAndReadModel>(Tool::sendReadWithParam, envelope(signedKeys("userId", {{"notificationId", "9003"}})));
    ASSERT_EQ(answer.result->notifyUsers.size(), 3);
    int read = 0;
    for (const auto& u : answer.result->notifyUsers)
        read += u->state == u"1";
    EXPECT_EQ(read, 1);
    EXPECT_EQ(answer.result->notifyUsers[2]->userName, u"周建国");
}

// Marking read takes a notification out of the unread drawer but not out of the centre; deleting
// takes it out of both.
TEST_F(NotificationToolTest, ReadMarksAndDeletionsAreKept)
{
    ASSERT_TRUE(signIn("teacher"));
    // Returns the inBoxIds listed for a state: "0" is the unread drawer, "1" is the notification
    // centre.
    auto ids = [&](const char* state) {
        auto a = callTool<ZVNoticationListModel>(Tool::noticationWithParam,
                                                 envelope(signedKeys("userid", {{"receiveTime", ""}, {"notificationid", ""}, {"state", state}})));
        QStringList out;
        for (const auto& n : a.result->notifications)
            out.append(n->inBoxId);
        return out;
    };
    // Both unread notifications are in the drawer before anything is marked.
    EXPECT_EQ(ids("0"), QStringList({"9101010001", "9103010001"}));
    callTool<ZVSignReadNotModel>(Tool::signReadWithParam, envelope(signedKeys("userId", {{"notificationIds", "9101010001"}})));
    // After marking, 9101010001 leaves the drawer but stays in the centre.
    EXPECT_EQ(ids("0"), QStringList({"9103010001"}));
    EXPECT_TRUE(ids("1").contains("9101010001"));

    // Deleting both received notifications empties the drawer and leaves only 9102010001 in the
    // centre.
    callTool<ZVDeleteNot>(Tool::deleteReceiveNotificationWithParam, envelope(signedKeys("userId", {{"notificationIds", "9101010001,9103010001"}})));
    EXPECT_TRUE(ids("0").isEmpty());
    EXPECT_EQ(ids("1"), QStringList({"9102010001"}));
}

TEST_F(NotificationToolTest, ARevokedNotificationLeavesTheInboxesAndOnlyRecentOnesCanBeRevoked)
{
    ASSERT_TRUE(signIn("teacher"));
    // 9002 is refused, being too old to revoke, while the recent 9001 is accepted.
    auto old = callTool<ZVCanelSendModel>(Tool::canelNotificationWithParam, envelope(signedKeys("userId", {{"notificationIds", "9002"}})));
    EXPECT_EQ(old.result->state, u"0");
    auto recent = callTool<ZVCanelSendModel>(Tool::canelNotificationWithParam, envelope(signedKeys("userId", {{"notificationIds", "9001"}})));
    EXPECT_EQ(recent.result->state, u"1");

    ASSERT_TRUE(signIn("parent"));
    auto inbox = callTool<ZVNoticationListModel>(Tool::noticationWithParam, envelope(signedKeys("userid", {{"receiveTime", "0"}, {"state", "1"}})));
    // The parent who had received 9001 no longer finds it after the revoke.
    for (const auto& n : inbox.result->notifications)
        EXPECT_NE(n->notificationId, u"9001");
}

TEST_F(NotificationToolTest, AFamilyInvitationIsAnsweredOnce)
{
    ASSERT_TRUE(signIn("parent"));
    auto accept = callTool<ZVAddFamilyModel>(Tool::addFamilyWithParam, envelope(signedKeys("userid", {{"eventId", "7001"}, {"type", "1"}})));
    EXPECT_EQ(accept.result->state, u"1");
    auto detail = callTool<ZVNotDeliteModel>(Tool::notDetailWithParam,
                                             envelope(signedKeys("userId", {{"notificationId", "9301"}, {"contentType", "1"}})));
    // Accepting sets the invitation's event status to "1".
    EXPECT_EQ(detail.result->eventStatus, u"1");
    // A second answer is refused, even one with a different type.
    auto again = callTool<ZVAddFamilyModel>(Tool::addFamilyWithParam, envelope(signedKeys("userid", {{"eventId", "7001"}, {"type", "0"}})));
    EXPECT_EQ(again.result->state, u"0");
}

TEST(SendNotListModelTest, AnOutboxEntryBecomesARowWithItsNumberAsId)
{
    // The integer -12 becomes the text id "-12"; contentType is not given and stays null.
    const auto row = ZVSendNotListModel::modelWithOtherModel(-12, QStringLiteral("通知家长"), QStringLiteral("1765500000000"),
                                                             QStringLiteral("周五开家长会"));
    EXPECT_EQ(row->notificationId, u"-12");
    EXPECT_EQ(row->title, u"通知家长");
    EXPECT_EQ(row->time, u"1765500000000");
    EXPECT_EQ(row->content, u"周五开家长会");
    EXPECT_TRUE(row->contentType.isNull());
    EXPECT_FALSE(row->select);
}

TEST(NotificationRecordTest, SelectIsNeverReadFromAnAnswer)
{
    const auto list = ZVModel::objectWithKeyValues<ZVNoticationListModel>(
        QJsonObject{{"state", "1"}, {"notifications", QJsonArray{QJsonObject{{"notificationId", 5}, {"select", true}, {"inBoxId", "77"}}}}});
    ASSERT_EQ(list->notifications.size(), 1);
    EXPECT_EQ(list->notifications[0]->notificationId, u"5");
    EXPECT_EQ(list->notifications[0]->inBoxId, u"77");
    // select is expected to stay false, so it is not filled from the answer.
    EXPECT_FALSE(list->notifications[0]->select);
}

} // namespace notification_tool_test
