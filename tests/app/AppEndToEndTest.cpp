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
#include "ZVTextField.h"
#include "ZVBaseHTTPParam.h"
#include "ZVHttpTool.h"
#include "model/DevHomeworkStore.h"
#include "model/DevSchoolStore.h"

#include <QDir>

namespace {

using apptest::AppTest;

class AppEndToEndTest : public AppTest {};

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

} // namespace
