// The sign-in service against the local server: what each failure is reported with and what
// it leaves behind, what reaches the server, and what a sign-in and a role switch each change
// in the signed-in state.
#include "Keychain.h"
#include "PushService.h"
#include "TestSupport.h"
#include "UserDefaults.h"
#include "ZVAppRoot.h"
#include "ZVCommonVariable.h"
#include "ZVModel.h"
#include "ZVSignIn.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace {

// Everything the service reported, in order.
struct Outcome {
    // The names of the handlers in the order they were called: "loggedIn", "succeeded" or
    // "failed". Tests compare the whole list, so an extra or missing call fails them.
    QStringList events;
    std::shared_ptr<ZVUserModel> record;
    // -2 means succeeded was never called. rootTypeForStatus itself can return -1, so -1 could not
    // mark that case.
    int rootType = -2;
    // Set only by the failed handler; it stays empty after a success.
    std::optional<ZVSignIn::Failure> failure;
};

// PushService is reset before and after each test. This keeps an alias set by one sign-in from
// showing in the next test's alias checks.
class ZVSignInTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        platform::PushService::shared().resetForTesting();
    }
    void TearDown() override
    {
        platform::PushService::shared().resetForTesting();
        ServerTest::TearDown();
    }

    // Runs one sign-in (or switch) until it has succeeded or failed.
    Outcome run(const std::function<void(const ZVSignIn::Handlers&)>& start)
    {
        // Both values are held by shared_ptr and captured by value. The handlers therefore keep
        // them alive however long the service holds its copies.
        auto out = std::make_shared<Outcome>();
        auto done = std::make_shared<bool>(false);
        ZVSignIn::Handlers handlers;
        handlers.loggedIn = [out](const std::shared_ptr<ZVUserModel>& record) {
            out->events << QStringLiteral("loggedIn");
            out->record = record;
        };
        handlers.succeeded = [out, done](int rootType) {
            out->events << QStringLiteral("succeeded");
            out->rootType = rootType;
            *done = true;
        };
        handlers.failed = [out, done](const ZVSignIn::Failure& failure) {
            out->events << QStringLiteral("failed");
            out->failure = failure;
            *done = true;
        };
        // The service may answer asynchronously. waitUntil spins until succeeded or failed sets
        // done, and processEvents then runs events still queued, before the copy of the outcome is
        // returned.
        start(handlers);
        EXPECT_TRUE(zvtest::waitUntil([&] { return *done; }));
        zvtest::processEvents();
        return *out;
    }
    // Always uses the password "123456" with Credentials::Keep. That is why the tests expect the
    // user name, autoLogin and the kept password to be written.
    Outcome signInByHand(const QString& account = QStringLiteral("teacher"))
    {
        return run([&](const ZVSignIn::Handlers& h) {
            ZVSignIn::signIn(account, QStringLiteral("123456"), ZVSignIn::Credentials::Keep, h);
        });
    }
    // A token the server gives another account, as "system/changeRole" would.
    QString tokenFor(const QString& userId)
    {
        // Issues the token from the local server's own state. The server therefore accepts it for
        // userId in member/getUserInfo, just as a token from a real role change would be accepted.
        QString token;
        server().withState([&](dev::DevState& s) { token = s.issueToken(userId); });
        return token;
    }
    // Builds the user record through the same key-value mapping as a server answer, with only
    // userId and relativeName filled. Everything else in it stays unset.
    static std::shared_ptr<ZVUserModel> record(const QString& userId, const QString& relativeName = {})
    {
        return ZVModel::objectWithKeyValues<ZVUserModel>(
            QJsonObject{{QStringLiteral("userId"), userId}, {QStringLiteral("relativeName"), relativeName}});
    }
    // QJsonObject::keys returns the keys sorted. That is why the expected key lists in these tests
    // are alphabetical rather than in sending order.
    static QStringList keysOf(const dev::DevRequest& request) { return request.keys.keys(); }
};

enum class Way { ByHand, RoleSwitch };

// One failure scenario. arrange queues a fault or an answer on the server before the run. step and
// text are what the reported failure must carry.
struct FailureCase {
    const char* name;
    Way way;
    std::function<void(dev::DevServer&)> arrange;
    ZVSignIn::Step step;
    const char* text;
};

TEST_F(ZVSignInTest, EachFailureIsReportedWithItsTextAndLeavesTheStateItShould)
{
    using S = ZVSignIn::Step;
    const QString login = QStringLiteral("system/login");
    const QString info = QStringLiteral("member/getUserInfo");
    const FailureCase cases[] = {
        // A refused sign-in never shows the answer's message.
        {"login refused with a message", Way::ByHand,
         [&](dev::DevServer& s) { s.queueFault(login, dev::Fault::Refusal, QStringLiteral("用户名或密码错误")); }, S::Login, "登录失败"},
        {"login refused without a message", Way::ByHand,
         [&](dev::DevServer& s) { s.queueAnswer(login, {{"state", "0"}, {"message", ""}}); }, S::Login, "登录失败"},
        {"login answered with another state", Way::ByHand,
         [&](dev::DevServer& s) { s.queueAnswer(login, {{"state", "2"}, {"message", "稍后再试"}}); }, S::Login, "登录失败"},
        {"login unreachable", Way::ByHand, [&](dev::DevServer& s) { s.queueFault(login, dev::Fault::Http500); }, S::Login, "网络异常"},
        {"login connection dropped", Way::ByHand, [&](dev::DevServer& s) { s.queueFault(login, dev::Fault::Drop); }, S::Login, "网络异常"},
        {"user info refused with a message", Way::ByHand,
         [&](dev::DevServer& s) { s.queueFault(info, dev::Fault::Refusal, QStringLiteral("登录已失效,请重新登录")); }, S::UserInfo,
         "登录已失效,请重新登录"},
        {"user info refused without a message", Way::ByHand,
         [&](dev::DevServer& s) { s.queueAnswer(info, {{"state", "0"}, {"message", ""}}); }, S::UserInfo, "加载失败"},
        {"user info unreachable", Way::ByHand, [&](dev::DevServer& s) { s.queueFault(info, dev::Fault::Http500); }, S::UserInfo,
         "获取个人信息失败"},
        {"user info not JSON", Way::ByHand, [&](dev::DevServer& s) { s.queueFault(info, dev::Fault::NotJSON); }, S::UserInfo,
         "获取个人信息失败"},
        {"switch: user info refused with a message", Way::RoleSwitch,
         [&](dev::DevServer& s) { s.queueFault(info, dev::Fault::Refusal, QStringLiteral("无此用户")); }, S::UserInfo, "无此用户"},
        {"switch: user info refused without a message", Way::RoleSwitch,
         [&](dev::DevServer& s) { s.queueAnswer(info, {{"state", "0"}}); }, S::UserInfo, "加载失败"},
        {"switch: user info accepted without a user", Way::RoleSwitch,
         [&](dev::DevServer& s) { s.queueAnswer(info, {{"state", "1"}}); }, S::UserInfo, "加载失败"},
        {"switch: user info dropped", Way::RoleSwitch, [&](dev::DevServer& s) { s.queueFault(info, dev::Fault::Drop); },
         S::UserInfo, "获取个人信息失败"},
    };
    // Every case resets the app state and PushService, so no token, user or alias from the
    // previous case leaks into this one.
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::resetAppState();
        platform::PushService::shared().resetForTesting();
        auto& state = ZVCommonVariable::sharedZVCommonVariable();
        Outcome out;
        // By hand, a failure at Step::Login reports only "failed" and keeps nothing. A failure at
        // Step::UserInfo comes after loggedIn. For example, "user info unreachable" gives
        // {"loggedIn", "failed"}, a non-empty token, userName "teacher" and autoLogin "1", while
        // the user stays null.
        if (c.way == Way::ByHand) {
            c.arrange(server());
            out = signInByHand();
            // The token and the credentials are kept as soon as "system/login" has accepted.
            const bool accepted = c.step == S::UserInfo;
            EXPECT_EQ(out.events, (accepted ? QStringList{"loggedIn", "failed"} : QStringList{"failed"}));
            EXPECT_EQ(!state.token().isEmpty(), accepted);
            EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QStringLiteral("userName")),
                      accepted ? QStringLiteral("teacher") : QString());
            EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QStringLiteral("autoLogin")),
                      accepted ? QStringLiteral("1") : QString());
            EXPECT_EQ(state.user(), nullptr);
        } else {
            // The teacher signs in before arrange queues the fault. Otherwise the sign-in's own
            // member/getUserInfo would use up the queued fault meant for the switch.
            ASSERT_TRUE(signIn(QStringLiteral("teacher")));
            const QString teacherToken = state.token();
            c.arrange(server());
            const QString parentToken = tokenFor(QStringLiteral("30001"));
            out = run([&](const ZVSignIn::Handlers& h) {
                ZVSignIn::userInfo(record(QStringLiteral("30001")), parentToken, ZVSignIn::Entry::RoleSwitch, h);
            });
            // A switch calls userInfo directly, so it never reports loggedIn, only the failure.
            EXPECT_EQ(out.events, QStringList{"failed"});
            // The new token is held only by the switch until the information has come.
            EXPECT_EQ(state.token(), teacherToken);
            ASSERT_NE(state.user(), nullptr);
            EXPECT_EQ(state.user()->userId, QStringLiteral("10001"));
        }
        ASSERT_TRUE(out.failure.has_value());
        EXPECT_EQ(out.failure->step, c.step);
        EXPECT_EQ(out.failure->text, QString::fromUtf8(c.text));
        // Whichever step fails, no push alias is set.
        EXPECT_EQ(platform::PushService::shared().alias(), QString());
    }
}

TEST_F(ZVSignInTest, ASignInByHandSendsOnlyItsKeysAndKeepsEverythingInOrder)
{
    // What an earlier account left in the signed-in state stays out of the sign-in.
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    // Plants an earlier token and user. The checks below then show that the info request carries
    // the new token and that both values are replaced.
    state.setToken(QStringLiteral("earlier-token"));
    state.setUser(record(QStringLiteral("20001")));

    const Outcome out = signInByHand();
    EXPECT_EQ(out.events, (QStringList{"loggedIn", "succeeded"}));
    EXPECT_EQ(out.rootType, int(ZVRootTypeHome));
    ASSERT_NE(out.record, nullptr);
    EXPECT_EQ(out.record->userId, QStringLiteral("10001"));

    const dev::DevRequest login = server().lastRequest(QStringLiteral("system/login"));
    // Sorted keys, so this is the exact set sent to system/login. Any extra key, such as a
    // leftover token, fails the check.
    EXPECT_EQ(keysOf(login), (QStringList{"password", "sourceDesc", "sourceType", "userId"}));
    EXPECT_EQ(login.keys.value(QStringLiteral("userId")).toString(), QStringLiteral("teacher"));
    const dev::DevRequest info = server().lastRequest(QStringLiteral("member/getUserInfo"));
    EXPECT_EQ(keysOf(info), (QStringList{"token", "userId"}));
    EXPECT_EQ(info.keys.value(QStringLiteral("userId")).toString(), QStringLiteral("10001"));
    EXPECT_EQ(info.keys.value(QStringLiteral("token")).toString(), state.token());
    EXPECT_NE(state.token(), QStringLiteral("earlier-token"));
    // The new token is also kept in the Keychain under kTokenKey, and it must equal the token held
    // in memory.
    EXPECT_EQ(platform::Keychain::shared().secretForKey(QLatin1String(ZVCommonVariable::kTokenKey)), state.token());

    ASSERT_NE(state.user(), nullptr);
    EXPECT_EQ(state.user()->userId, QStringLiteral("10001"));
    // positionName comes from the sign-in record passed to loggedIn, not from the later user-info
    // answer.
    EXPECT_EQ(state.user()->positionName, QStringLiteral("语文老师")) << "from the sign-in record";
    EXPECT_EQ(platform::PushService::shared().alias(), QStringLiteral("10001"));
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QStringLiteral("userName")), QStringLiteral("teacher"));
    // Credentials::Keep stores the typed password under "passWord" in the Keychain, beside
    // userName in UserDefaults.
    EXPECT_EQ(platform::Keychain::shared().secretForKey(QStringLiteral("passWord")), QStringLiteral("123456"));
}

TEST_F(ZVSignInTest, TheAutomaticSignInLeavesTheKeptCredentialsAsTheyAre)
{
    // With LeaveAsTheyAre the sign-in still succeeds and sets the user, here "20001" for
    // "student". It writes neither userName nor autoLogin nor the Keychain password.
    const Outcome out = run([](const ZVSignIn::Handlers& h) {
        ZVSignIn::signIn(QStringLiteral("student"), QStringLiteral("123456"), ZVSignIn::Credentials::LeaveAsTheyAre, h);
    });
    EXPECT_EQ(out.events, (QStringList{"loggedIn", "succeeded"}));
    EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().user()->userId, QStringLiteral("20001"));
    auto& defaults = platform::UserDefaults::standard();
    EXPECT_FALSE(defaults.contains(QStringLiteral("userName")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("autoLogin")));
    EXPECT_EQ(platform::Keychain::shared().secretForKey(QStringLiteral("passWord")), QString());
}

// The same accepted answer for a parent without a valid child, taken by a sign-in and by a
// role switch.
TEST_F(ZVSignInTest, ASignInMarksAParentWithoutChildAsLeftAndARoleSwitchChangesOnlyUserAndToken)
{
    // Same answer, two entries. A sign-in ends with status "0" and alias "30001". A role switch
    // keeps status "1" and sets no alias.
    const struct {
        ZVSignIn::Entry entry;
        const char* status;   // the signed-in user's status afterwards
        const char* alias;
    } cases[] = {
        {ZVSignIn::Entry::SignIn, "0", "30001"},
        {ZVSignIn::Entry::RoleSwitch, "1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry == ZVSignIn::Entry::SignIn ? "sign-in" : "role switch");
        zvtest::resetAppState();
        platform::PushService::shared().resetForTesting();
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        auto& state = ZVCommonVariable::sharedZVCommonVariable();
        // Cleared before the run. Both entries must leave it false, and the sign-in marks the
        // parent from it.
        state.setIsHaveValidChild(false);
        const QString parentToken = tokenFor(QStringLiteral("30001"));
        const Outcome out = run([&](const ZVSignIn::Handlers& h) {
            ZVSignIn::userInfo(record(QStringLiteral("30001"), QStringLiteral("李小明")), parentToken, c.entry, h);
        });
        // userInfo is called directly with a record, so only "succeeded" is reported, never
        // "loggedIn".
        EXPECT_EQ(out.events, QStringList{"succeeded"});
        // The status is read before the parent is marked.
        EXPECT_EQ(out.rootType, int(ZVRootTypeHome));
        const dev::DevRequest info = server().lastRequest(QStringLiteral("member/getUserInfo"));
        EXPECT_EQ(keysOf(info), (QStringList{"token", "userId"}));
        EXPECT_EQ(info.keys.value(QStringLiteral("userId")).toString(), QStringLiteral("30001"));
        EXPECT_EQ(info.keys.value(QStringLiteral("token")).toString(), parentToken);
        ASSERT_NE(state.user(), nullptr);
        EXPECT_EQ(state.user()->userId, QStringLiteral("30001"));
        EXPECT_EQ(state.user()->relativeName, QStringLiteral("李小明")) << "from the given record";
        EXPECT_EQ(state.user()->status, QLatin1String(c.status));
        EXPECT_EQ(platform::PushService::shared().alias(), QLatin1String(c.alias));
        EXPECT_FALSE(state.isHaveValidChild());
        // Only the switch is checked for having moved the parent's token into the shared state.
        if (c.entry == ZVSignIn::Entry::RoleSwitch) {
            EXPECT_EQ(state.token(), parentToken);
        }
    }
}

TEST_F(ZVSignInTest, TheRootTypeFollowsTheStatusAsANumber)
{
    // The status is read as a number: "2" gives Init and "1" gives Home. "0", an empty text and
    // the non-number "x" all give LeftSchool. Any other number, such as "7" or "-1", gives -1.
    const QList<QPair<QString, int>> cases{{QStringLiteral("2"), ZVRootTypeInit},      {QStringLiteral("1"), ZVRootTypeHome},
                                           {QStringLiteral("0"), ZVRootTypeLeftSchool}, {QString(), ZVRootTypeLeftSchool},
                                           {QStringLiteral("x"), ZVRootTypeLeftSchool}, {QStringLiteral("7"), -1},
                                           {QStringLiteral("-1"), -1}};
    for (const auto& [status, type] : cases)
        EXPECT_EQ(ZVSignIn::rootTypeForStatus(status), type) << status.toStdString();
}

} // namespace
