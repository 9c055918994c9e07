// The whole way a newcomer goes: a fresh data folder, the sign-in screen, the demo teacher's
// account, the teacher's first menu screen; a push from the server; the next start signs in
// by itself.
#include "AppTestSupport.h"
#include "DevPush.h"
#include "NotificationBanner.h"
#include "Sandbox.h"
#include "ZVCommonVariable.h"
#include "ZVLeftMenuViewController.h"
#include "ZVRoleListViewController.h"
#include "ZVLoginViewController.h"
#include "ZVMySettingViewController.h"
#include "ZVScreenRegistry.h"
#include "TableView.h"
#include "Keychain.h"
#include "ZVTextField.h"
#include "ZVBaseHTTPParam.h"
#include "ZVHttpTool.h"
#include "model/DevHomeworkStore.h"
#include "model/DevSchoolStore.h"

#include <QDir>
#include <QFile>

namespace {

using apptest::AppTest;

class AppEndToEndTest : public AppTest {
protected:
    // 设置 → 退出账号, tapped as the user does, until the sign-in screen is shown.
    void signOutFromSettings()
    {
        auto* home = qobject_cast<ui::SideMenuContainer*>(root());
        ASSERT_NE(home, nullptr);
        auto* nav = qobject_cast<ui::NavigationController*>(home->contentViewController());
        ASSERT_NE(nav, nullptr);
        auto* settings = qobject_cast<ZVMySettingViewController*>(ZVScreenRegistry::create(QStringLiteral("ZVMySettingViewController")));
        ASSERT_NE(settings, nullptr);
        nav->pushViewController(settings, false);
        settle();
        settings->tableView()->scrollToRowAtIndexPath({0, 3}, ui::TableViewScrollPosition::Top, false);
        settle();
        ui::Button* signOut = nullptr;
        for (ui::Button* b : settings->view()->findChildren<ui::Button*>())
            if (b->isVisible() && b->currentTitle() == u"退出账号")
                signOut = b;
        ASSERT_NE(signOut, nullptr);
        tap(signOut);
        ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ZVLoginViewController*>(firstScreen()) != nullptr; }));
        settle();
    }
    // A push with a banner text for the user, through the server, as the school sends one.
    void sendPush(const QString& userId, const QString& alert)
    {
        dev::DevPush::queuePush(server(), userId,
                                {{QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), alert}}},
                                 {QStringLiteral("userId"), userId},
                                 {QStringLiteral("notificationId"), QStringLiteral("77")},
                                 {QStringLiteral("notificationType"), QStringLiteral("3")}});
    }
    // One fetch of the push service sent after now, answered and taken in. A fetch still on its
    // way is let finish first: the next one is only sent once it has.
    void fetchPushes()
    {
        const auto& push = platform::PushService::shared();
        ASSERT_TRUE(zvtest::waitUntil([&] { return !push.isFetching(); }));
        const int before = server().requestCount(QStringLiteral("push/poll"));
        advance(platform::PushService::pollInterval);
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(QStringLiteral("push/poll")) > before && !push.isFetching(); }));
        advance(2.5);
    }
    QStringList bannerTexts() const
    {
        QStringList out;
        for (const auto* b : ui::NotificationBanner::bannersInWindow(app->window()))
            out.append(b->body());
        return out;
    }
};

TEST_F(AppEndToEndTest, ANewcomerSignsInAsTheDemoTeacherAndLandsOnTheFirstMenuScreen)
{
    ASSERT_TRUE(QDir(platform::Sandbox::home()).entryList(QDir::Files).isEmpty());
    launch();
    auto* login = qobject_cast<ZVLoginViewController*>(firstScreen());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->NameTextField()->text().isEmpty());

    login->NameTextField()->setText(QStringLiteral("teacher"));
    login->PasswordTextField()->setText(QStringLiteral("123456"));
    tap(login->loginButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ui::SideMenuContainer*>(root()) != nullptr; }));
    settle();
    EXPECT_EQ(className(firstScreen()), QStringLiteral("ZVCloudTeachViewController"));
    EXPECT_EQ(firstScreen()->title(), QStringLiteral("云教学"));
    auto* menu = qobject_cast<ZVLeftMenuViewController*>(qobject_cast<ui::SideMenuContainer*>(root())->menuViewController());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->dataArray().size(), 2);
    EXPECT_EQ(menu->dataArray().at(0).at(1)->title, QStringLiteral("作业管理"));
    EXPECT_TRUE(firstScreen()->isAppeared());

    // A push for the teacher, sent through the server, reaches the running app.
    auto& push = platform::PushService::shared();
    EXPECT_EQ(push.alias(), QStringLiteral("10001"));
    dev::DevPush::queuePush(server(), QStringLiteral("10001"),
                            {{QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), QStringLiteral("三年级二班有新作业提交")}}},
                             {QStringLiteral("userId"), QStringLiteral("10001")},
                             {QStringLiteral("notificationId"), QStringLiteral("77")},
                             {QStringLiteral("notificationType"), QStringLiteral("3")}});
    advance(platform::PushService::pollInterval);
    ASSERT_TRUE(zvtest::waitUntil([&] { return push.handledRemoteNotifications().size() == 1; }));
    advance(2.5);
    const auto banners = ui::NotificationBanner::bannersInWindow(app->window());
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.first()->body(), QStringLiteral("三年级二班有新作业提交"));
    advance(ui::NotificationBanner::showDuration + 1);

    // The next start signs in by itself and lands on the same screen.
    ZVCommonVariable::sharedZVCommonVariable().resetForTesting();
    launch(false);
    ASSERT_NE(app->view(), nullptr);
    ASSERT_TRUE(waitForRoot());
    EXPECT_EQ(className(firstScreen()), QStringLiteral("ZVCloudTeachViewController"));
}

} // namespace

namespace {

TEST_F(AppEndToEndTest, ThePushAliasFollowsARoleSwitch)
{
    keepCredentials(QStringLiteral("teacher"));
    launch();
    ASSERT_TRUE(waitForRoot());
    auto& push = platform::PushService::shared();
    EXPECT_EQ(push.alias(), QStringLiteral("10001"));

    auto* menu = qobject_cast<ZVLeftMenuViewController*>(qobject_cast<ui::SideMenuContainer*>(root())->menuViewController());
    ASSERT_NE(menu, nullptr);
    ZVRoleListViewController* roles = menu->roleListVC();
    roles->view();
    roles->addData();
    ASSERT_TRUE(zvtest::waitUntil([&] { return roles->dataArray().size() == 2; }));
    int parentRow = -1;
    for (int i = 0; i < roles->dataArray().size(); ++i)
        if (roles->dataArray().at(i)->userId == u"30001")
            parentRow = i;
    ASSERT_GE(parentRow, 0);
    roles->didSelectRowAtIndexPath(roles->tableView(), ui::IndexPath::forRow(parentRow, 0));
    ASSERT_TRUE(zvtest::waitUntil([&] { return push.alias() == u"30001"; }));
    EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().user()->userId, QStringLiteral("30001"));

    // The server now reaches the parent account on this device, and no longer the teacher's.
    ASSERT_TRUE(zvtest::waitUntil([&] { return push.isPolling(); }));
    advance(platform::PushService::pollInterval);
    ASSERT_TRUE(zvtest::waitUntil([&] {
        return dev::DevPush::aliasOfDevice(server(), QString::fromLatin1(push.deviceToken())) == u"30001";
    }));
}

// A teacher reminds the class from the completion detail: the student signed in on this device
// hears of it through the local push service, as a banner.
TEST_F(AppEndToEndTest, ATeachersReminderReachesTheStudentsAppAsABanner)
{
    keepCredentials(QStringLiteral("student"));
    launch();
    ASSERT_TRUE(waitForRoot());
    auto& push = platform::PushService::shared();
    const QString studentId = ZVCommonVariable::sharedZVCommonVariable().user()->userId;
    EXPECT_EQ(push.alias(), studentId);
    ASSERT_TRUE(zvtest::waitUntil([&] { return push.isPolling(); }));

    // An open homework of the student's class that the student has not handed in, and a
    // sign-in of the teacher who published it.
    dev::DevHomework work;
    QString classId, teacherToken, teacherName;
    server().withState([&](dev::DevState& s) {
        classId = dev::DevSchoolStore(s).classOf(studentId);
        const auto open = dev::DevHomeworkStore(s).studentPage(classId, studentId, 1, 0, s.now());
        if (open.isEmpty())
            return;
        work = open.first();
        teacherToken = s.issueToken(work.publisherId);
        teacherName = dev::DevSchoolStore(s).person(work.publisherId).name;
    });
    ASSERT_TRUE(work.exists());

    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("workId"), work.workId},
                         {QStringLiteral("workType"), work.workType},
                         {QStringLiteral("classId"), classId},
                         {QStringLiteral("className"), QString()},
                         {QStringLiteral("userId"), work.publisherId},
                         {QStringLiteral("token"), teacherToken}});
    QJsonObject answer;
    bool done = false;
    ZVHttpTool::postWithURL(
        QStringLiteral("workManager/warnSub"), param.fields(),
        [&](const QJsonValue& json) {
            answer = json.toObject();
            done = true;
        },
        [&](const ZVError&) { done = true; });
    ASSERT_TRUE(zvtest::waitUntil([&] { return done; }));
    ASSERT_EQ(answer.value(QStringLiteral("state")).toString(), QStringLiteral("1")) << answer.value(QStringLiteral("message")).toString().toStdString();

    advance(platform::PushService::pollInterval);
    ASSERT_TRUE(zvtest::waitUntil([&] { return push.handledRemoteNotifications().size() == 1; }));
    EXPECT_EQ(push.handledRemoteNotifications().first().value(QStringLiteral("userId")).toString(), studentId);
    advance(2.5);
    const auto banners = ui::NotificationBanner::bannersInWindow(app->window());
    ASSERT_EQ(banners.size(), 1);
    EXPECT_TRUE(banners.first()->body().startsWith(teacherName + QStringLiteral("提醒你按时提交作业："))) << banners.first()->body().toStdString();
    EXPECT_TRUE(banners.first()->body().endsWith(work.unitName)) << banners.first()->body().toStdString();
    advance(ui::NotificationBanner::showDuration + 1);
}

// On a phone a family shares, 退出账号 leaves nobody a tap away from the account: the password
// and the token are forgotten, in the secrets file too, and the next start asks for them again,
// with the account's name filled in.
TEST_F(AppEndToEndTest, SigningOutForgetsThePasswordAndTheTokenAndTheNextStartAsksForThem)
{
    keepCredentials(QStringLiteral("student"));
    launch();
    ASSERT_TRUE(waitForRoot());
    const QString token = ZVCommonVariable::sharedZVCommonVariable().token();
    ASSERT_FALSE(token.isEmpty());
    const QString secrets = platform::Keychain::shared().filePath();
    const auto secretsFile = [&] {
        QFile f(secrets);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ASSERT_TRUE(secretsFile().contains(token.toUtf8()));

    signOutFromSettings();
    EXPECT_EQ(server().requestCount(QStringLiteral("system/logout")), 1);

    // Gone from memory, from the keychain and from the file it keeps; the name stays.
    EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().token(), QString());
    EXPECT_EQ(platform::Keychain::shared().secretForKey(QStringLiteral("passWord")), QString());
    EXPECT_EQ(platform::Keychain::shared().secretForKey(QLatin1String(ZVCommonVariable::kTokenKey)), QString());
    EXPECT_FALSE(secretsFile().contains(token.toUtf8()));
    EXPECT_FALSE(secretsFile().contains("123456"));
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QStringLiteral("userName")), QStringLiteral("student"));
    auto* shown = qobject_cast<ZVLoginViewController*>(firstScreen());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->NameTextField()->text(), QStringLiteral("student"));
    EXPECT_EQ(shown->PasswordTextField()->text(), QString());

    // The next start: the sign-in screen with the name only, and nothing sent to sign in.
    const int signIns = server().requestCount(QStringLiteral("system/login"));
    ZVCommonVariable::sharedZVCommonVariable().resetForTesting();
    launch();
    ASSERT_TRUE(waitForRoot());
    auto* login = qobject_cast<ZVLoginViewController*>(firstScreen());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->NameTextField()->text(), QStringLiteral("student"));
    EXPECT_EQ(login->PasswordTextField()->text(), QString());
    // A sign-in is posted the moment it is made and stays pending until its answer is handled,
    // so one sent here is either still on its way (seen by the app) or already counted.
    EXPECT_TRUE(pendingReplies().filter(QStringLiteral("system/login")).isEmpty()) << pendingReplies().join(u' ').toStdString();
    EXPECT_EQ(server().requestCount(QStringLiteral("system/login")), signIns);
    EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().token(), QString());
}

// On a phone a family shares, the signed-out child's pushes stop at once: the push client holds
// no alias, its fetch names none, and the server hands the device nothing addressed to the
// child; the account signed in next gets its own.
TEST_F(AppEndToEndTest, AfterSigningOutThePushesOfTheAccountStopAndTheNextAccountsArrive)
{
    keepCredentials(QStringLiteral("student"));
    launch();
    ASSERT_TRUE(waitForRoot());
    auto& push = platform::PushService::shared();
    const QString device = QString::fromLatin1(push.deviceToken());
    ASSERT_EQ(push.alias(), QStringLiteral("20001"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return push.isPolling(); }));
    fetchPushes();
    ASSERT_EQ(dev::DevPush::aliasOfDevice(server(), device), QStringLiteral("20001"));

    signOutFromSettings();
    EXPECT_EQ(push.alias(), QString());
    sendPush(QStringLiteral("20001"), QStringLiteral("李小明：你有一条新作业评论"));
    fetchPushes();
    EXPECT_EQ(dev::DevPush::aliasOfDevice(server(), device), QString()) << "the server knows the device took the alias off";
    EXPECT_EQ(dev::DevPush::pendingForAlias(server(), QStringLiteral("20001")), 1) << "handed to the signed-out device";
    EXPECT_TRUE(push.handledRemoteNotifications().isEmpty());
    EXPECT_TRUE(bannerTexts().isEmpty()) << bannerTexts().join(u' ').toStdString();
    // Even one that reaches the app after all (a fetch on its way at the sign-out) shows nothing.
    app->didReceiveRemoteNotification({{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("李小明：你有一条新作业评论")}}},
                                       {QStringLiteral("userId"), QStringLiteral("20001")}},
                                      [](platform::PushServiceDelegate::FetchResult) {});
    advance(2.5);
    EXPECT_TRUE(push.presentedNotifications().isEmpty());

    // The parent signs in on the same phone and gets the parent's push, and only that.
    auto* login = qobject_cast<ZVLoginViewController*>(firstScreen());
    ASSERT_NE(login, nullptr);
    login->NameTextField()->setText(QStringLiteral("parent"));
    login->PasswordTextField()->setText(QStringLiteral("123456"));
    tap(login->loginButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ui::SideMenuContainer*>(root()) != nullptr; }));
    settle();
    EXPECT_EQ(push.alias(), QStringLiteral("30001"));
    sendPush(QStringLiteral("30001"), QStringLiteral("李爸爸：你有一条新通知"));
    fetchPushes();
    EXPECT_EQ(dev::DevPush::aliasOfDevice(server(), device), QStringLiteral("30001"));
    EXPECT_EQ(bannerTexts(), QStringList{QStringLiteral("李爸爸：你有一条新通知")});
    EXPECT_EQ(dev::DevPush::pendingForAlias(server(), QStringLiteral("20001")), 1);
    advance(ui::NotificationBanner::showDuration + 1);
}

} // namespace
