// Each operation of the account and homework tools posts to its path, and the local server
// decrypts exactly the keys the callers put in, with texts as texts and numbers as numbers.
#include "TestSupport.h"
#include "ZVChallengeRecordModel.h"
#include "ZVCheckAllWork.h"
#include "ZVChildHttpResult.h"
#include "ZVCloudWork.h"
#include "ZVFinishWork.h"
#include "ZVMAgicRecordModel.h"
#include "ZVMoreCommetResult.h"
#include "ZVMyInfoClassSubjectResult.h"
#include "ZVQuickCheckWorkModel.h"
#include "ZVSubmitWorkModel.h"
#include "ZVUserInfoChangeResult.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkExchangeResult.h"
#include "ZVWorkItems.h"
#include "ZVWorkResult.h"

#include "ZVAppCheckResult.h"
#include "ZVCloudHomeworkTool.h"
#include "ZVCloudWorkHTTPTool.h"
#include "ZVCodePhoneCodeModel.h"
#include "ZVCommonVariable.h"
#include "ZVImproveScoreTool.h"
#include "ZVLoginResult.h"
#include "ZVMyInfoHTTPTool.h"
#include "ZVParentInit.h"
#include "ZVPhoneFindPassword.h"
#include "ZVRoleListModel.h"
#include "ZVSendMailModel.h"
#include "ZVSetParentInitModel.h"
#include "ZVUserHTTPTool.h"
#include "ZVWorkManageHTTPTool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>

// A namespace of its own: the test files of a folder are compiled together.
namespace tool_request_test {

namespace {

using Call = std::function<void(const ZVBaseHTTPParam&, std::function<void(bool)>)>;

// How the caller wraps its keys: exactly them, or merged over the signed-in user's id and token.
enum class Envelope { Exact, WithSignedInUser };

// One operation under test: the path it must post to, how its keys are wrapped, the keys
// themselves and the tool function bound to run it.
struct ToolCase {
    const char* path;
    Envelope envelope;
    // These keys are also the expected decrypted body: as given for Exact, and for
    // WithSignedInUser with the signed-in user's id and token added where missing.
    QJsonObject keys;
    Call call;
};

// Success and failure blocks of one call that report whether the answer arrived mapped.
template <class R>
Call call(void (*op)(const ZVBaseHTTPParam&, ZVBaseHTTPTool::Success<R>, ZVBaseHTTPTool::Failure))
{
    // Adapts a tool's static function to Call. Both blocks end in done, so the wait in run
    // finishes on failure as well as on success.
    return [op](const ZVBaseHTTPParam& p, std::function<void(bool)> done) {
        // Mapped only when a non-null result arrives whose state is the text "1", the value every
        // queued answer carries; a null result or a failure reports false.
        op(p, [done](std::shared_ptr<R> r) { done(r && r->state == u"1"); }, [done](const ZVError&) { done(false); });
    };
}

// A text that is not a JSON object yields an empty object, so a mistyped case would expect an
// empty body rather than abort.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

// Runs each case against the local server and compares what it received with what the case
// expects.
class ToolRequestTest : public zvtest::ServerTest {
protected:
    // The cases run in order on one signed-in session, each with its own queued answer and its own
    // expectation.
    void run(const std::vector<ToolCase>& cases)
    {
        // Signing in first fills the shared state that the next lines read; without it,
        // dereferencing user() would fail, so the assertion stops the test instead.
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        auto& state = ZVCommonVariable::sharedZVCommonVariable();
        // Read once, before any case runs; the WithSignedInUser expectations are built from these
        // two values.
        const QJsonObject signedIn{{QStringLiteral("userId"), state.user()->userId}, {QStringLiteral("token"), state.token()}};
        for (const ToolCase& c : cases) {
            // Labels every failure below with the path of the case that produced it.
            SCOPED_TRACE(c.path);
            const QString path = QString::fromLatin1(c.path);
            // Queued before the call, so the answer is waiting when the request arrives; its state
            // "1" is what call() tests for mapping.
            server().queueAnswer(path, {{QStringLiteral("state"), QStringLiteral("1")}});
            ZVBaseHTTPParam param;
            QJsonObject expected = c.keys;
            if (c.envelope == Envelope::Exact) {
                // Exact: an empty param with the case's keys added, so the body should hold those
                // keys and nothing else.
                param = ZVBaseHTTPParam::param();
                param.addDictionary(c.keys);
            } else {
                // WithSignedInUser: the expectation takes userId and token from the session only
                // for names the case leaves out. In workManager/getWorkItems the case gives both
                // itself, so its own "10001" and "t1" are expected unchanged.
                param = ZVBaseHTTPParam::paramWithDict(c.keys);
                for (auto it = signedIn.begin(); it != signedIn.end(); ++it)
                    if (!expected.contains(it.key()))
                        expected.insert(it.key(), it.value());
            }
            // Counting before the call lets a path be used by several cases, such as
            // system/checkMobileCode twice, while each case still proves exactly one new request.
            const int before = server().requestCount(path);
            bool done = false, mapped = false;
            // The callback writes these locals by reference; the wait below keeps them alive until
            // it has run.
            c.call(param, [&](bool ok) {
                done = true;
                mapped = ok;
            });
            // If no answer comes in time the case is abandoned, since the request checks below
            // would only report noise.
            ASSERT_TRUE(zvtest::waitUntil([&] { return done; }));
            EXPECT_TRUE(mapped);
            // Exactly one more request on this path: a retry or a duplicate post fails here.
            ASSERT_EQ(server().requestCount(path), before + 1);
            const dev::DevRequest request = server().lastRequest(path);
            // The raw path must be the case path with a single leading slash.
            EXPECT_EQ(request.rawPath, u'/' + path);
            // The server's log keeps passwords only as digests of what was sent.
            EXPECT_EQ(request.keys, server().withoutSecrets(expected)) << request.policyJson.constData();
        }
    }
};

// Account operations. Both system/checkMobileCode cases post to the same path, one with
// newPassword and one without, so the optional key must pass through unchanged when present.
TEST_F(ToolRequestTest, UserTool)
{
    // Every case here is Exact, so the bodies carry only the listed keys, with no userId or token
    // added from the session.
    run({
        {"system/login", Envelope::Exact, json(R"({"userId": "teacher", "password": "123456", "sourceType": "1", "sourceDesc": ""})"), call(&ZVUserHTTPTool::userLoginWithParam)},
        {"system/logout", Envelope::Exact, json(R"({"userId": "10001", "token": "t1"})"), call(&ZVUserHTTPTool::userLogoutWithParam)},
        {"member/getUserInfo", Envelope::Exact, json(R"({"userId": "10001", "token": "t1"})"), call(&ZVUserHTTPTool::userInfoWithParam)},
        {"member/GetRoles", Envelope::Exact, json(R"({"userId": "10001", "token": "t1"})"), call(&ZVUserHTTPTool::userRoleWithParam)},
        {"system/changeRole", Envelope::Exact, json(R"({"currentUserId": "10001", "token": "t1", "changeUserId": "30001"})"), call(&ZVUserHTTPTool::changeRoleWithParam)},
        {"system/sendFindPasswordMobileCode", Envelope::Exact, json(R"({"mobile": "13800000001"})"), call(&ZVUserHTTPTool::findPasswordPhoneWithParam)},
        {"system/checkMobileCode", Envelope::Exact, json(R"({"mobile": "13800000001", "mobileCode": "888888"})"), call(&ZVUserHTTPTool::codePhoneCodeWithParam)},
        {"system/checkMobileCode", Envelope::Exact, json(R"({"mobile": "13800000001", "mobileCode": "888888", "newPassword": "654321"})"), call(&ZVUserHTTPTool::codePhoneCodeWithParam)},
        {"system/sendResetPasswordEmail", Envelope::Exact, json(R"({"email": "teacher@zarvo.test"})"), call(&ZVUserHTTPTool::sendMailCodeWithParam)},
        {"member/getRelationAndMobile", Envelope::Exact, json(R"({"userId": "30001", "token": "t1"})"), call(&ZVUserHTTPTool::parentInitWithParam)},
        {"member/parentInit", Envelope::Exact, json(R"({"userId": "30001", "token": "t1", "userName": "李爸爸"})"), call(&ZVUserHTTPTool::SetParentsInfoWithParam)},
        {"version/index", Envelope::Exact, json(R"({"platform": "1", "ver": "1.0.0", "appId": "com.zarvo.client"})"), call(&ZVUserHTTPTool::appCheckWithParam)},
    });
}

TEST_F(ToolRequestTest, MyInfoTool)
{
    // The second case has no keys of its own, so the body must consist of exactly the signed-in
    // user's userId and token.
    run({
        {"member/findTeacherClassAndSubject", Envelope::Exact, json(R"({"userId": "10001", "token": "t1"})"), call(&ZVMyInfoHTTPTool::getMySubjectClassesAndWithParam)},
        {"member/findTeacherClassAndSubject", Envelope::WithSignedInUser, QJsonObject(), call(&ZVMyInfoHTTPTool::getMySubjectClassesAndWithParam)},
        {"member/updateUserInfo", Envelope::Exact, json(R"({"userId": "10001", "token": "t1", "signature": "学而不厌"})"), call(&ZVMyInfoHTTPTool::updateUserInfoWithParam)},
        {"member/updateUserInfo", Envelope::Exact, json(R"({"userId": "10001", "token": "t1", "sex": "2"})"), call(&ZVMyInfoHTTPTool::updateUserInfoWithParam)},
    });
}

TEST_F(ToolRequestTest, WorkManageTool)
{
    // Every case of this tool takes the session's userId and token under its own keys.
    const auto W = Envelope::WithSignedInUser;
    // workStatus 1 and 3 and userType 2 are JSON numbers in the expected bodies, so a tool that
    // sent them as text would fail the comparison; the other values are texts and must stay texts.
    run({
        {"workManager/getMyWorks", W, json(R"({"workStatus": 1, "timeline": "0"})"), call(&ZVWorkManageHTTPTool::workListWithParam)},
        {"workManager/getMyWorks", W, json(R"({"workStatus": 3, "subjectId": "11", "classId": "3002", "timeline": "1472659200000"})"), call(&ZVWorkManageHTTPTool::workListWithParam)},
        {"workManager/getWorkFinishStatus", W, json(R"({"userId": "10001", "className": "三年级二班", "classId": "3002", "workType": "4", "workId": "9001"})"), call(&ZVWorkManageHTTPTool::workFinishDetailWithParam)},
        {"workManager/score", W, json(R"({"answerId": "5002", "score": "1"})"), call(&ZVWorkManageHTTPTool::makeScoreWithParam)},
        {"workManager/warnSub", W, json(R"({"userId": "10001", "className": "三年级二班", "classId": "3002", "workType": "4", "workId": "9001"})"), call(&ZVWorkManageHTTPTool::remindWorkWithParam)},
        {"workManager/praise", W, json(R"({"workType": "4", "answerId": "5002"})"), call(&ZVWorkManageHTTPTool::encourageWithParam)},
        {"workManager/praise", W, json(R"({"workType": "4", "answerId": "5002", "userType": 2})"), call(&ZVWorkManageHTTPTool::encourageWithParam)},
        {"workManager/unPraise", W, json(R"({"workType": "4", "answerId": "5002"})"), call(&ZVWorkManageHTTPTool::unencourageWithParam)},
        {"workManager/quicklyCorrect", W, json(R"({"workId": "9001", "workType": "4", "content": "写得很认真", "praiseStatus": "1", "score": "1"})"), call(&ZVWorkManageHTTPTool::quickCheckWorkWithParam)},
        {"workManager/quicklyAllCorrect", W, json(R"({"content": "全部已阅", "praiseStatus": "0", "subjectId": "11", "classId": "3002"})"), call(&ZVWorkManageHTTPTool::checkAllWorkWithParam)},
        {"workManager/delWork", W, json(R"({"workId": "9001", "workType": "4", "userId": "10001"})"), call(&ZVWorkManageHTTPTool::deleteWorkWithParam)},
        {"workManager/moreComment", W, json(R"({"workType": "4", "answerId": "5001"})"), call(&ZVWorkManageHTTPTool::moreCommentWithParam)},
        {"workManager/getWorkItems", W, json(R"({"workId": "9002", "workType": "1", "token": "t1", "userId": "10001"})"), call(&ZVWorkManageHTTPTool::getWorkItemWithParam)},
        {"workManager/comment", W, json(R"({"answerId": "5001", "workType": "4", "context": "好"})"), call(&ZVWorkManageHTTPTool::makeCommentWithParam)},
    });
}

TEST_F(ToolRequestTest, CloudHomeworkTool)
{
    // The first commit carries userId and token itself; the second leaves them out and gets them
    // from the session. Both include a files array of objects that must arrive intact, and empty
    // texts such as score must arrive as empty texts.
    run({
        {"cloudWork/GetCloudWorks", Envelope::WithSignedInUser, json(R"({"workStatus": "1", "timeline": "0", "studentId": "20001"})"), call(&ZVCloudHomeworkTool::getCloudWorksWithParam)},
        {"cloudWork/GetCloudWorks", Envelope::WithSignedInUser, json(R"({"workStatus": "3"})"), call(&ZVCloudHomeworkTool::getCloudWorksWithParam)},
        {"cloudWork/CommitCloudWork", Envelope::Exact,
         json(R"({"workId": "9001", "workType": "4", "userId": "20001", "content": "我的答案", "score": "",
                  "files": [{"fileName": "a.jpg", "fileKey": "k1", "fileSize": "1024", "fileExtension": "jpg", "fileType": "6"}],
                  "challengeId": "", "token": "t1"})"),
         call(&ZVCloudHomeworkTool::studentCommitWorkWithParam)},
        {"cloudWork/CommitCloudWork", Envelope::WithSignedInUser,
         json(R"({"workId": "9003", "workType": "7", "content": "", "score": "86",
                  "files": [{"fileName": "14726592000000123", "fileKey": "k2", "fileSize": "80211", "fileExtension": "mp3", "fileType": "5"}]})"),
         call(&ZVCloudHomeworkTool::studentCommitWorkWithParam)},
    });
}

TEST_F(ToolRequestTest, CloudWorkTool)
{
    const auto W = Envelope::WithSignedInUser;
    // The two cloudWork/comment cases differ only by userType, a number, so the key must be sent
    // when given and left out when not.
    run({
        {"cloudWork/GetCloudWorkDetail", W, json(R"({"workId": "9001", "workType": "4", "pubUserId": "10001", "studentId": "20001"})"), call(&ZVCloudWorkHTTPTool::getWorkDetailWithParam)},
        {"cloudWork/GetWorkCommunation", W, json(R"({"workId": "9001", "workType": "4", "pubUserId": "10001", "studentId": "20001", "timeline": "0"})"), call(&ZVCloudWorkHTTPTool::workExchangeWithParam)},
        {"cloudWork/Praise", W, json(R"({"answerId": "5001", "workType": "4", "userType": 1})"), call(&ZVCloudWorkHTTPTool::encourageWithParam)},
        {"cloudWork/UnPraise", W, json(R"({"answerId": "5001", "workType": "4", "userType": 1})"), call(&ZVCloudWorkHTTPTool::unencourageWithParam)},
        {"cloudWork/comment", W, json(R"({"userType": 2, "answerId": "5001", "workType": "4", "context": "你的字真好看"})"), call(&ZVCloudWorkHTTPTool::makeCloudCommentWithParam)},
        {"cloudWork/comment", W, json(R"({"answerId": "5001", "workType": "4", "context": "家长看过了"})"), call(&ZVCloudWorkHTTPTool::makeCloudCommentWithParam)},
        {"member/getChildByParentId", W, json(R"({"parentId": "30001"})"), call(&ZVCloudWorkHTTPTool::childrenWithParam)},
    });
}

TEST_F(ToolRequestTest, ImproveScoreTool)
{
    // GenerateMagicRecord nests an object holding a boolean under answerInfo; the body is compared
    // as a whole, so nested values and their types count too.
    run({
        {"cloudWork/GetMyChallengeRecord", Envelope::Exact, json(R"({"workId": "9004", "bankId": "", "type": "1", "userId": "20001", "token": "t1"})"), call(&ZVImproveScoreTool::challengeRecordWithParam)},
        {"cloudWork/GenerateMagicRecord", Envelope::Exact,
         json(R"({"userId": "20001", "unitId": "703", "workId": "9004", "bankId": "6601", "orderNum": "2",
                  "beginTime": "1472659200000", "endTime": "1472659800000", "answerInfo": {"1": {"isRight": true}}, "token": "t1"})"),
         call(&ZVImproveScoreTool::getRecordWithParam)},
    });
}

} // namespace

} // namespace tool_request_test
