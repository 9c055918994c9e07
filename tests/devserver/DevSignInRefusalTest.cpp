// Every signed-in path of the local server refuses a stranger with the answer the real server
// gives for that path: most say the parameters are wrong when the user key is missing, the account
// paths say the sign-in has expired, and a few areas add refusals of their own.
#include "TestSupport.h"

#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPResult.h"
#include "ZVBaseHTTPTool.h"

#include <QJsonDocument>

namespace {

const QString kExpired = QStringLiteral("登录已失效,请重新登录");
const QString kBadParameter = QStringLiteral("参数错误");

class DevSignInRefusal : public zvtest::ServerTest {
protected:
    QString tokenFor(const QString& userId)
    {
        QString token;
        server().withState([&](dev::DevState& s) { token = s.issueToken(userId); });
        return token;
    }

    // Posts exactly these keys and gives back the answer (state "1" for a success).
    ZVBaseHTTPResult post(const QString& path, const QJsonObject& keys)
    {
        ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
        param.addDictionary(keys);
        ZVBaseHTTPResult result;
        bool done = false;
        ZVBaseHTTPTool::baseRequestURL(
            path, param, [&](std::shared_ptr<ZVBaseHTTPResult> r) { result = *r; done = true; },
            [&](const ZVError&) { done = true; });
        EXPECT_TRUE(zvtest::waitUntil([&] { return done; }));
        return result;
    }
};

} // namespace

TEST_F(DevSignInRefusal, EachPathAnswersAStrangerAsBefore)
{
    const QString teacher = tokenFor(QStringLiteral("10001"));
    const QString student = tokenFor(QStringLiteral("20001"));
    const auto with = [](std::initializer_list<std::pair<const char*, QString>> list) {
        QJsonObject o;
        for (const auto& [k, v] : list)
            o.insert(QLatin1String(k), v);
        return o;
    };
    const struct {
        const char* path;
        QJsonObject keys;
        QString expected;  // null: the path accepts the request
    } cases[] = {
        // The user key of the path, spelt its own way, must name the token's user.
        {"notify/GetReceiveNotification", with({{"token", teacher}}), kBadParameter},
        {"notify/GetReceiveNotification", with({{"userid", "10001"}, {"token", "forged"}}), kExpired},
        {"notify/GetReceiveNotification", with({{"userid", "20001"}, {"token", teacher}}), kExpired},
        {"notify/GetReceiveNotification", with({{"userid", "10001"}, {"token", teacher}}), {}},
        {"notify/MarkHaveReadMessage", with({{"userid", "10001"}, {"token", teacher}}), QStringLiteral("请选择通知")},
        {"appCenter/getUserLearnApp", with({{"token", student}}), kBadParameter},
        {"appCenter/getSpokenEnglishType", with({{"userId", "20001"}, {"studentId", "20002"}, {"token", student}}),
         QStringLiteral("无权查看该学生的学习应用")},
        {"member/GetCourses", with({{"token", teacher}}), kBadParameter},
        {"member/GetCourses", with({{"userId", "20001"}, {"token", student}}), QStringLiteral("仅教师可以使用云教学")},
        // The account paths take a missing user key as an expired sign-in.
        {"member/GetRoles", with({{"token", teacher}}), kExpired},
        {"member/getUserInfo", with({{"token", teacher}}), kExpired},
        {"system/changeRole", with({{"userId", "10001"}, {"changeUserId", "10001"}, {"token", teacher}}), kExpired},
        {"member/getUserInfo", with({{"userId", "10001"}, {"token", teacher}}), {}},
        // Homework goes by the token alone, except the challenge records.
        {"workManager/getMyWorks", with({{"timeline", "0"}, {"token", teacher}}), {}},
        {"workManager/getMyWorks", with({{"timeline", "0"}, {"token", "forged"}}), kExpired},
        {"workManager/delWork", with({{"workId", "9001"}, {"token", student}}), QStringLiteral("只有老师可以查看")},
        {"cloudWork/GetMyChallengeRecord", with({{"type", "1"}, {"token", student}}), kExpired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SCOPED_TRACE(QJsonDocument(c.keys).toJson(QJsonDocument::Compact).toStdString());
        const ZVBaseHTTPResult answer = post(QString::fromLatin1(c.path), c.keys);
        if (c.expected.isNull()) {
            EXPECT_TRUE(answer.isSuccess()) << answer.message.toStdString();
        } else {
            EXPECT_EQ(answer.state, u"0");
            EXPECT_EQ(answer.message, c.expected);
        }
    }
}
