// Bad input on the learning, challenge, account, user and cloud-teaching set-up paths: each
// required key missing, blank or of a wrong type is refused and writes nothing; the good
// request is then accepted. Well-formed requests beyond the sender's rights are refused too.
#include "DevBadInput.h"
#include "model/DevResourceStore.h"

#include <QJsonArray>

namespace DevBadInputTest {

using zvtest::BadInputPath;

QJsonObject keys(std::initializer_list<std::pair<const char*, QJsonValue>> list)
{
    QJsonObject o;
    for (const auto& [k, v] : list)
        o.insert(QLatin1String(k), v);
    return o;
}

const QStringList kSignedIn{QStringLiteral("userId"), QStringLiteral("token")};

QStringList signedInAnd(std::initializer_list<const char*> more)
{
    QStringList out = kSignedIn;
    for (const char* k : more)
        out.append(QLatin1String(k));
    return out;
}

// The keys of `base` with those of `more` put over them.
QJsonObject merged(QJsonObject base, const QJsonObject& more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

class BadInput : public zvtest::BadInputTest {
protected:
    void runAll(const QList<BadInputPath>& paths)
    {
        for (const BadInputPath& p : paths)
            expectRefusesBadInput(p);
    }
};

TEST_F(BadInput, LearningPaths)
{
    runAll({
        {"appCenter/getUserLearnApp", "parent", {}, kSignedIn},
        {"appCenter/getSpokenEnglishType", "parent", keys({{"ekCode", "E1"}, {"studentId", "20001"}}), kSignedIn},
        {"appCenter/getSpokenEnglishWords", "student", keys({{"ekCode", "E101"}}), signedInAnd({"ekCode"})},
        {"appCenter/addUserSpokenEnglishScore", "student", keys({{"eId", "80001"}, {"score", "85"}}), signedInAnd({"eId", "score"}), {}, true},
        {"appCenter/userMagicWorkInfo", "parent", keys({{"studentId", "20001"}, {"schoolId", "5001"}}), kSignedIn},
        {"appCenter/findUserMagicWorkLogs", "student", keys({{"studentId", "20001"}, {"schoolId", "5001"}}), kSignedIn},
        {"appCenter/userMagicWorkLessonInfo", "student", keys({{"studentId", "20001"}, {"schoolId", "5001"}, {"bookId", "m3201"}}),
         signedInAnd({"bookId"})},
        {"appCenter/getEliteSchoolInfos", "student", keys({{"studentId", "20001"}}), kSignedIn},
        {"appCenter/getAboutEliteSchool", "student", keys({{"eliteId", "3001"}}), signedInAnd({"eliteId"})},
        {"appCenter/getEliteSchoolClassTask", "parent", keys({{"subjectId", "3"}, {"timeline", "0"}, {"type", "2"}, {"eliteId", "3001"}, {"studentId", "20001"}}),
         signedInAnd({"type", "eliteId"})},
        {"appCenter/getEliteSchoolClassTask", "student", keys({{"timeline", "0"}, {"type", "1"}, {"studentId", "20001"}}), signedInAnd({"type"})},
        {"appCenter/findSubjectBySchoolAndClass", "student", keys({{"classId", "302"}}), signedInAnd({"classId"})},
        {"appCenter/getStudentApplyStore", "student", keys({{"studentId", "20001"}}), kSignedIn},
    });
}

TEST_F(BadInput, ChallengePaths)
{
    runAll({
        {"cloudWork/GetMyChallengeRecord", "student", keys({{"workId", "9004"}, {"bankId", ""}, {"type", "1"}}), signedInAnd({"type"})},
        // An empty answer list is a challenge left without answers: a record all the same.
        {"cloudWork/GenerateMagicRecord", "student",
         keys({{"unitId", "703"}, {"workId", "9004"}, {"bankId", "6601"}, {"orderNum", "2"}, {"beginTime", "1472659200000"}, {"endTime", "1472659800000"},
               {"answerInfo", QJsonObject{{"1", QJsonObject{{"isRight", true}}}}}}),
         signedInAnd({"bankId", "beginTime", "endTime", "answerInfo"}), {"answerInfo"}, true},
    });
}

TEST_F(BadInput, AccountAndUserPaths)
{
    runAll({
        {"system/login", "", keys({{"userId", "teacher"}, {"password", "123456"}, {"sourceType", "1"}, {"sourceDesc", ""}}), {"userId", "password"}, {}, true},
        {"member/getUserInfo", "teacher", {}, kSignedIn},
        {"member/GetRoles", "teacher", {}, kSignedIn},
        {"system/changeRole", "teacher", keys({{"currentUserId", "10001"}, {"changeUserId", "30001"}}), {"currentUserId", "token", "changeUserId"}, {}, true},
        {"system/sendFindPasswordMobileCode", "", keys({{"mobile", "13800000002"}}), {"mobile"}},
        // The code just sent recovers the student's password.
        {"system/checkMobileCode", "", keys({{"mobile", "13800000002"}, {"mobileCode", "888888"}, {"newPassword", "654321"}}), {"mobile", "mobileCode"}, {},
         true},
        {"system/sendResetPasswordEmail", "", keys({{"email", "teacher@zarvo.test"}}), {"email"}},
        {"system/sendBindMobileMessage", "teacher", keys({{"mobile", "13900000000"}}), signedInAnd({"mobile"})},
        // The code the line above sent binds the number.
        {"system/userBindMobile", "teacher", keys({{"mobile", "13900000000"}, {"mobileCode", "888888"}}), signedInAnd({"mobile", "mobileCode"}), {}, true},
        {"system/sendBindEmailByEmail", "teacher", keys({{"email", "wang@zarvo.test"}}), signedInAnd({"email"}), {}, true},
        {"member/getRelationAndMobile", "parent", {}, kSignedIn},
        {"member/parentInit", "parent", keys({{"userName", "李大明"}}), signedInAnd({"userName"}), {}, true},
        {"member/updateUserInfo", "teacher", keys({{"signature", "学而不厌"}}), kSignedIn, {}, true},
        {"version/index", "", keys({{"platform", "1"}, {"ver", "0.9.0"}, {"appId", "com.zarvo.client"}}), {"ver"}},
        // Last: the teacher's password changes.
        {"system/resetPasswordByOldPassword", "teacher", keys({{"oldPassword", "123456"}, {"newPassword", "654321"}}),
         signedInAnd({"oldPassword", "newPassword"}), {}, true},
        {"system/logout", "parent", {}, {"token"}, {}, true},
    });
}

TEST_F(BadInput, CloudTeachingSetUpPaths)
{
    const QJsonArray files{QJsonObject{{"fileName", "a.jpg"}, {"fileKey", "k1"}, {"fileSize", "10"}, {"fileExtension", "jpg"}, {"fileType", "6"}}};
    runAll({
        {"member/GetCourses", "teacher", keys({{"isGetAllSubject", "0"}}), kSignedIn},
        {"member/GetMaterialByGradeAndCourse", "teacher", keys({{"subjectId", "1"}}), signedInAnd({"subjectId"})},
        {"member/GetMaterialsByUserid", "teacher", {}, kSignedIn},
        {"member/ModifyMaterialForUser", "teacher", keys({{"bookId", "b3102"}, {"oldBookId", ""}, {"isMain", "0"}}), signedInAnd({"bookId"}), {}, true},
        {"member/DeleteMaterialForUser", "teacher", keys({{"bookId", "b3201"}}), signedInAnd({"bookId"}), {}, true},
        {"member/teacherAddClass", "teacher", keys({{"classId", "401"}}), signedInAnd({"classId"}), {}, true},
        {"member/deleteTeacherClass", "teacher", keys({{"classId", "301"}}), signedInAnd({"classId"}), {}, true},
        {"member/userInitFinished", "newteacher", {}, kSignedIn, {}, true},
        {"cloudteach/GetYunLesson", "teacher", keys({{"bookId", "b3101"}}), kSignedIn},
        {"cloudteach/uploadFileToCloudDisk", "teacher", keys({{"lessonId", "70001"}, {"resources", files}}), signedInAnd({"lessonId", "resources"}), {}, true},
        {"cloudteach/getPublishWorkClass", "teacher", {}, kSignedIn},
        {"cloudteach/GetResources", "teacher", keys({{"lessonId", "70001"}}), signedInAnd({"lessonId"})},
        {"cloudteach/getWork", "teacher", keys({{"lessonId", "70001"}, {"resourceType", "1"}}), signedInAnd({"lessonId", "resourceType"})},
    });
}

// Requests whose keys are all well formed, refused for who sends them or for what they ask;
// the last ones, from those who may send them, are taken.
TEST_F(BadInput, RequestsBeyondTheSendersRightsAreRefusedAndWriteNothing)
{
    // Codes already sent: a password recovery to the student's number, and a binding code the
    // teacher asked for a number nobody holds.
    ASSERT_EQ(post("system/sendFindPasswordMobileCode", keys({{"mobile", "13800000002"}})).value("state").toString(), QStringLiteral("1"));
    ASSERT_TRUE(signIn("teacher"));
    ASSERT_EQ(post("system/sendBindMobileMessage", withSignedInUser(keys({{"mobile", "13900000000"}}))).value("state").toString(), QStringLiteral("1"));
    // A file on the teacher's own cloud disk, which the teacher's colleague does not see.
    QString ownFile;
    qint64 now = 0;
    server().withState([&](dev::DevState& s) {
        ownFile = dev::DevResourceStore(s).addUpload(
            "10001", "70001", keys({{"fileKey", "k1"}, {"fileName", "a.jpg"}, {"fileType", "6"}, {"fileExtension", "jpg"}, {"fileSize", "10"}}));
        now = s.now();
    });
    constexpr qint64 kYear = 365LL * 24 * 3600 * 1000;
    // A teacher of classes 302 and 401 without an account of their own.
    const QJsonObject colleague = signedInAs("10002");

    const QJsonObject publish = keys({{"unitId", "70001"}, {"taskType", "4"}, {"classes", "302"}, {"requireCommitTime", "1"}, {"requireCommitType", "1"},
                                      {"content", "读课文"}});
    const auto notice = [](const char* type, std::initializer_list<std::pair<const char*, const char*>> ranges) {
        QJsonArray receivers;
        for (const auto& [id, receiverType] : ranges)
            receivers.append(keys({{"rangeId", id}, {"rangeType", QLatin1String(receiverType) == QLatin1String("400") ? "400" : "110"},
                                   {"receiverType", receiverType}, {"userList", ""}}));
        return keys({{"content", "明天春游"}, {"type", type}, {"time", "1"}, {"receivers", receivers}});
    };
    const QJsonObject correct = keys({{"workId", "9001"}, {"workType", "4"}, {"content", "很好"}, {"praiseStatus", "1"}});
    const QJsonObject handIn = keys({{"workId", "9001"}, {"workType", "4"}, {"content", "读了三遍"}, {"score", ""}, {"files", QJsonArray()}});
    const QString kBadParameter = QStringLiteral("参数错误");
    const QString kNotTeacher = QStringLiteral("只有老师可以发通知"), kNotTheirClass = QStringLiteral("您不是该班级的任课老师");
    const QString kNotStudent = QStringLiteral("只有学生可以提交作业");
    const QString kNotParent = QStringLiteral("只有家长可以设置信息");

    const QList<zvtest::RightsCase> cases{
        // Another teacher's private file is as unknown as a file that is not there.
        {"cloudteach/PublishTask", "", merged(colleague, merged(publish, keys({{"panfileIds", ownFile}}))), "资源不存在"},
        {"cloudteach/PublishTask", "teacher", merged(publish, keys({{"panfileIds", "d999999"}})), "资源不存在"},
        // A publish time more than ten years ahead is a wrong time.
        {"cloudteach/PublishTask", "teacher", merged(publish, keys({{"publishTime", "9223372036854775807"}})), kBadParameter},
        {"cloudteach/PublishTask", "teacher", merged(publish, keys({{"publishTime", QString::number(now + 11 * kYear)}})), kBadParameter},
        // The recovery code of the student's number does not bind it to the teacher.
        {"system/userBindMobile", "teacher", keys({{"mobile", "13800000002"}, {"mobileCode", "888888"}}), "该手机号已绑定其他账号"},
        // A number no account holds recovers nothing, whatever code it got.
        {"system/checkMobileCode", "", keys({{"mobile", "13900000000"}, {"mobileCode", "888888"}, {"newPassword", "654321"}}), "该手机号未绑定账号"},
        {"system/checkMobileCode", "", keys({{"mobile", "13900000000"}, {"mobileCode", "888888"}}), "该手机号未绑定账号"},
        // Notifications come from teachers, to the classes they teach.
        {"notify/SendNotification", "student", notice("1", {{"302", "100"}}), kNotTeacher},
        {"notify/SendNotification", "parent", notice("2", {{"302", "300"}}), kNotTeacher},
        {"notify/SendNotification", "parent", notice("3", {{"10001", "400"}}), kNotTeacher},
        {"notify/SendNotification", "teacher", notice("1", {{"401", "100"}}), kNotTheirClass},
        {"notify/SendNotification", "teacher", notice("2", {{"302", "300"}, {"401", "300"}}), kNotTheirClass},
        // A quick correction grades "1" to "4", or not at all.
        {"workManager/quicklyCorrect", "teacher", merged(correct, keys({{"score", "9"}})), "评分不正确"},
        {"workManager/quicklyCorrect", "teacher", merged(correct, keys({{"score", "A"}})), "评分不正确"},
        // The answer is the student's own to hand in.
        {"cloudWork/CommitCloudWork", "parent", handIn, kNotStudent},
        {"cloudWork/CommitCloudWork", "parent", merged(handIn, keys({{"studentId", "20001"}})), kNotStudent},
        {"cloudWork/CommitCloudWork", "teacher", handIn, kNotStudent},
        // The first-time set-up of a parent is for parents.
        {"member/parentInit", "teacher", keys({{"userName", "王明"}}), kNotParent},
        {"member/parentInit", "student", keys({{"userName", "李小明"}}), kNotParent},
        // From those who may send them, the same requests are taken.
        {"cloudteach/PublishTask", "teacher", merged(publish, keys({{"panfileIds", ownFile}, {"publishTime", QString::number(now + 9 * kYear)}})), {}},
        {"notify/SendNotification", "", merged(colleague, notice("1", {{"401", "100"}})), {}},
        {"workManager/quicklyCorrect", "teacher", merged(correct, keys({{"score", ""}})), {}},
        {"cloudWork/CommitCloudWork", "student", handIn, {}},
        {"member/parentInit", "parent", keys({{"userName", "李大明"}}), {}},
        {"system/userBindMobile", "teacher", keys({{"mobile", "13900000000"}, {"mobileCode", "888888"}}), {}},
    };
    for (const zvtest::RightsCase& c : cases)
        expectAnswersByRights(c);
}

} // namespace DevBadInputTest
