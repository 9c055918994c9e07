// The administrator notice and its sign-out, the left-school screen, the header of the side
// menu, and the two-button alert.
#include "AlertController.h"
#include "AlertManager.h"
#include "BarButtonItem.h"
#include "Label.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TestSupport.h"
#include "ZVAppRoot.h"
#include "ZVCommonVariable.h"
#include "ZVLoginCredentials.h"
#include "Keychain.h"
#include "PushService.h"
#include "UserDefaults.h"
#include "ZVNotificationViewController.h"
#include "ZVOutSchoolViewController.h"
#include "ZVWarnViewController.h"

#include <gtest/gtest.h>

namespace {

// The fixture gets server() and signIn from zvtest::ServerTest. It replaces root switching with a
// recorder, so tests see which root the app asked for without the window changing.
class NoticeScreens : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        // Each requested root type is appended to roots. The lambda captures this, which is why
        // TearDown clears the handler before the fixture goes away.
        ZVAppRoot::setHandler([this](int type) { roots << type; });
    }
    void TearDown() override
    {
        ZVAppRoot::setHandler({});
        zvtest::ServerTest::TearDown();
    }
    zvtest::ScreenHarness h{{320, 568}};
    QList<int> roots;
};

TEST_F(NoticeScreens, AdministratorNoticeSignsOutOnlyWhenTheServerAgrees)
{
    // Token, saved password and push alias are set up so that failing cases can check that nothing
    // is forgotten.
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const QString token = ZVCommonVariable::sharedZVCommonVariable().token();
    ZVLoginCredentials::save(QStringLiteral("teacher"), QStringLiteral("123456"));
    platform::PushService::shared().setAlias(QStringLiteral("10001"));
    // The three failing cases leave the user signed in and so can run in turn. "accepted" really
    // signs out and must stay last, because the checks after the loop read its request and its
    // effects.
    const struct {
        const char* name;
        std::function<void(dev::DevServer&)> arrange;
        const char* toast;
    } cases[] = {
        {"refused", [](dev::DevServer& s) { s.queueAnswer("system/logout", {{"state", "0"}, {"message", "x"}}); }, "退出失败"},
        // A gateway's own JSON, no answer of the school's: not told as the school's refusal.
        {"a gateway's JSON", [](dev::DevServer& s) { s.queueAnswer("system/logout", {{"message", "Bad Gateway"}}); }, "网络异常，可放心重试"},
        {"unreachable", [](dev::DevServer& s) { s.queueFault("system/logout", dev::Fault::Http500); }, "网络异常，可放心重试"},
        {"accepted", [](dev::DevServer&) {}, ""},
    };
    auto* notice = new ZVWarnViewController();
    h.open(new ZVNavigationController(notice));
    EXPECT_EQ(notice->title(), QStringLiteral("Zarvo云教学"));
    EXPECT_EQ(notice->label()->text(), QStringLiteral("后期版本就能支持管理员的登录啦,\n敬请期待!"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(server());
        // Counting before the tap lets the wait below look for exactly one more logout request.
        const int sent = server().requestCount("system/logout");
        ASSERT_TRUE(h.tapBarItem(notice->navigationItem()->rightBarButtonItem()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount("system/logout") == sent + 1; }));
        // A non-empty toast marks a case where sign-out must fail; the empty string marks the
        // accepted case.
        if (*c.toast) {
            ASSERT_TRUE(zvtest::waitUntil([&] { return h.hudText() == QString::fromUtf8(c.toast); }));
            EXPECT_TRUE(roots.isEmpty());
            // Still signed in: nothing is forgotten.
            EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().token(), token);
            EXPECT_EQ(ZVLoginCredentials::passWord(), QStringLiteral("123456"));
            EXPECT_EQ(platform::PushService::shared().alias(), QStringLiteral("10001"));
            h.advance(1);
        } else {
            ASSERT_TRUE(zvtest::waitUntil([&] { return !roots.isEmpty(); }));
            EXPECT_EQ(roots, QList<int>{ZVRootTypeLogin});
        }
    }
    // This is the last case's request, so these checks describe the accepted sign-out.
    // QJsonObject::keys() comes back sorted, hence the order token, userId.
    const QJsonObject logout = server().lastRequest("system/logout").keys;
    EXPECT_EQ(logout.keys(), (QStringList{"token", "userId"}));
    EXPECT_EQ(logout.value("userId").toString(), QStringLiteral("10001"));
    EXPECT_EQ(logout.value("token").toString(), token);
    // Signed out as from the settings: the next start asks for the password, the name stays.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QLatin1String(ZVLoginCredentials::kAutoLogin)), QStringLiteral("0"));
    EXPECT_EQ(ZVLoginCredentials::userName(), QStringLiteral("teacher"));
    EXPECT_EQ(ZVLoginCredentials::passWord(), QString());
    EXPECT_EQ(platform::Keychain::shared().secretForKey(QLatin1String(ZVCommonVariable::kTokenKey)), QString());
    EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().token(), QString());
    EXPECT_EQ(platform::PushService::shared().alias(), QString());
}

TEST_F(NoticeScreens, LeftSchoolScreenHasTheContentButtonsAndAnEmptyBody)
{
    shelltest::signInLocally(QStringLiteral("PARENT"), QStringLiteral("0"));
    // Answers a notifications request, if the screen makes one while opening, with an empty list.
    server().queueAnswer("notify/GetReceiveNotification", {{"state", "1"}, {"notifications", QJsonArray{}}});
    ui::ViewController* screen = ZVScreenRegistry::create(QStringLiteral("ZVOutSchoolViewController"));
    // The screen is created by its registered name; qobject_cast yields null on a type mismatch,
    // and the ASSERT stops the test before that null is used.
    auto* outSchool = qobject_cast<ZVOutSchoolViewController*>(screen);
    ASSERT_NE(outSchool, nullptr);
    h.open(new ZVNavigationController(outSchool));
    EXPECT_EQ(outSchool->title(), QStringLiteral("用户离校"));
    EXPECT_NE(outSchool->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_NE(outSchool->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_NE(outSchool->noVC(), nullptr);
    EXPECT_TRUE(outSchool->view()->subviews().isEmpty());
}

TEST_F(NoticeScreens, MenuHeaderShowsNameWithPositionAndFollowsANewAvatar)
{
    shelltest::signInLocally(QStringLiteral("TEACHER"), QStringLiteral("1"), QStringLiteral("王老师"), QStringLiteral("语文老师"));
    auto home = shelltest::openHome(h);
    // Tag 2 under the profile view is read as the name label. static_cast does no type check.
    auto* name = static_cast<ui::Label*>(home.menu->profileView()->viewWithTag(2));
    EXPECT_EQ(name->text(), QStringLiteral("王老师 - 语文老师"));
    // With a position present, the name is shown as attributed text.
    EXPECT_TRUE(name->hasAttributedText());

    // Without position the name stands alone.
    ZVCommonVariable::sharedZVCommonVariable().user()->positionName = QString();
    // Posting ZVUserHeadChange makes the header read the user again, so clearing positionName is
    // enough to drop the " - position" part.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("ZVUserHeadChange"));
    EXPECT_EQ(name->text(), QStringLiteral("王老师"));
    EXPECT_EQ(name->textColor(), QColor(255, 255, 255));
}

TEST_F(NoticeScreens, TwoButtonAlertListsCancelFirstAndRunsTheBlockOfTheTappedButton)
{
    auto* screen = new ui::ViewController();
    h.open(screen);
    QStringList ran;
    AlertManager manager;
    // Arguments in order: title, message, sure title, cancel title, presenting screen, sure block,
    // negate block.
    manager.showWithTitle(QStringLiteral("发现新版本"), QStringLiteral("是否更新?"), QStringLiteral("更新"),
                          QStringLiteral("取消"), screen, [&] { ran << "sure"; }, [&] { ran << "negate"; });
    h.advance(1);
    ui::AlertController* alert = h.visibleAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->actions().size(), 2);
    // The cancel action is listed first even though its title was passed second.
    EXPECT_EQ(alert->actions().at(0).title, QStringLiteral("取消"));
    EXPECT_EQ(alert->actions().at(1).title, QStringLiteral("更新"));
    ASSERT_TRUE(h.tapAlertAction(QStringLiteral("更新")));
    h.advance(1);
    EXPECT_EQ(ran, QStringList{"sure"});

    // A missing block only closes the alert.
    manager.showWithTitle(QStringLiteral("提示"), QString(), QStringLiteral("好"), QStringLiteral("取消"), screen, {}, {});
    h.advance(1);
    ASSERT_TRUE(h.tapAlertAction(QStringLiteral("取消")));
    h.advance(1);
    EXPECT_EQ(h.visibleAlert(), nullptr);
    EXPECT_EQ(ran, QStringList{"sure"});
}

} // namespace
