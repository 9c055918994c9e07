// Pushes: repeated as a local notification in the front as the settings allow, shown as an
// alert behind other windows, lowering the badge when they open the app; and pushes the local
// server delivers to the running app.
#include "AppTestSupport.h"
#include "DevPush.h"
#include "NotificationBanner.h"
#include "ZVCommonVariable.h"
#include "ZVModel.h"

namespace {

using apptest::AppTest;

// Each test starts signed in without a network sign-in. The autoLogin value "0" keeps launch()
// from signing in, and firstStart set to true keeps it from being treated as a first start. The
// user is then set by hand with userId 10001 and dutyId TEACHER. The push alias is that same id,
// which is why payload() defaults to 10001.
class AppPushTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        platform::UserDefaults::standard().setObject(QStringLiteral("0"), QStringLiteral("autoLogin"));
        platform::UserDefaults::standard().setObject(true, QStringLiteral("firstStart"));
        launch();
        auto user = ZVModel::objectWithKeyValues<ZVUserModel>(QJsonObject{{QStringLiteral("userId"), QStringLiteral("10001")},
                                                                           {QStringLiteral("dutyId"), QStringLiteral("TEACHER")}});
        ZVCommonVariable::sharedZVCommonVariable().setUser(user);
        platform::PushService::shared().setAlias(user->userId);
    }
    // The push has the standard aps part with alert, badge and sound, plus app keys at the top
    // level. workId is nested under work; presented notifications carry it flattened into
    // userInfo.
    static QVariantMap payload(const QString& userId = QStringLiteral("10001"))
    {
        return {{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("你有一条新通知")},
                                                   {QStringLiteral("badge"), 1},
                                                   {QStringLiteral("sound"), QStringLiteral("default")}}},
                {QStringLiteral("notificationId"), QStringLiteral("n1")},
                {QStringLiteral("notificationType"), QStringLiteral("3")},
                {QStringLiteral("userId"), userId},
                {QStringLiteral("work"), QVariantMap{{QStringLiteral("workId"), QStringLiteral("w9")}}}};
    }
    static void setSettings(bool notice, bool sound, bool shock)
    {
        platform::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("notice"), notice},
                                                                 {QStringLiteral("sound"), sound},
                                                                 {QStringLiteral("shock"), shock}},
                                                     QStringLiteral("setting"));
    }
    void receive(const QVariantMap& p)
    {
        bool completed = false;
        // The handler must run before didReceiveRemoteNotification returns, because completed is
        // checked right after the call. Only the NewData result counts as completed.
        app->didReceiveRemoteNotification(p, [&](platform::PushServiceDelegate::FetchResult r) {
            completed = r == platform::PushServiceDelegate::FetchResult::NewData;
        });
        EXPECT_TRUE(completed);
    }
    auto presented() const { return platform::PushService::shared().presentedNotifications(); }
};

TEST_F(AppPushTest, InTheFrontThePushIsRepeatedAsTheSettingsAllow)
{
    struct Case {
        bool notice, sound, shock;
        QList<unsigned> sounds;
    };
    // The rows show that 1007 plays when sound is on and 4095 when shock is on, in that order when
    // both are on. Nothing plays when notice is off, whatever the other two switches say.
    const QList<Case> cases{
        {false, true, true, {}},
        {true, false, true, {4095}},
        {true, true, false, {1007}},
        {true, true, true, {4095, 1007}},
        {true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "notice " << c.notice << " sound " << c.sound << " shock " << c.shock);
        platform::SystemSound::resetForTesting();
        // Presented notifications pile up across the loop, so each case compares against the count
        // taken before it.
        const qsizetype shownBefore = presented().size();
        setSettings(c.notice, c.sound, c.shock);
        receive(payload());
        // Sounds play exactly 2 s after receipt: nothing at 1.99 s, all of them at 2.00 s. The
        // notification follows at 2.5 s: nothing at 2.49 s, one at 2.50 s.
        advance(1.99);
        EXPECT_TRUE(platform::SystemSound::played().isEmpty());
        advance(0.01);
        EXPECT_EQ(platform::SystemSound::played(), c.sounds);
        advance(0.49);
        EXPECT_EQ(presented().size(), shownBefore);
        advance(0.01);
        EXPECT_EQ(presented().size(), shownBefore + (c.notice ? 1 : 0));
        if (c.notice) {
            const platform::LocalNotification n = presented().last();
            EXPECT_EQ(n.alertBody, QStringLiteral("你有一条新通知"));
            // The alert action repeats the alert text.
            EXPECT_EQ(n.alertAction, QStringLiteral("你有一条新通知"));
            EXPECT_EQ(n.applicationIconBadgeNumber, 1);
            EXPECT_EQ(n.soundName, QStringLiteral("default"));
            // userInfo keeps the app keys, with workId lifted out of work, and drops aps.
            EXPECT_EQ(n.userInfo, (QVariantMap{{QStringLiteral("notificationId"), QStringLiteral("n1")},
                                              {QStringLiteral("notificationType"), QStringLiteral("3")},
                                              {QStringLiteral("userId"), QStringLiteral("10001")},
                                              {QStringLiteral("workId"), QStringLiteral("w9")}}));
            // Shown as a banner on the window.
            const auto banners = ui::NotificationBanner::bannersInWindow(app->window());
            ASSERT_FALSE(banners.isEmpty());
            EXPECT_EQ(banners.last()->body(), QStringLiteral("你有一条新通知"));
        }
        // Each case ends after the banner's show time has passed, so the next case starts with its
        // own timings.
        advance(ui::NotificationBanner::showDuration + 1);
    }
    // Every receipt counts as handled, including the case where notice is off and nothing is
    // shown.
    EXPECT_EQ(platform::PushService::shared().handledRemoteNotifications().size(), cases.size());
}

TEST_F(AppPushTest, APushForAnotherAccountIsNotShown)
{
    setSettings(true, true, true);
    // The push is addressed to 20001 while the alias is 10001. Even with every switch on, nothing
    // plays or is shown, even after 3 s.
    receive(payload(QStringLiteral("20001")));
    advance(3);
    EXPECT_TRUE(presented().isEmpty());
    EXPECT_TRUE(platform::SystemSound::played().isEmpty());
}

TEST_F(AppPushTest, OpeningTheAppFromAPushLowersTheBadge)
{
    auto& application = platform::Application::shared();
    // A receipt while Inactive lowers the badge by one without going below zero: 3 becomes 2, and
    // 0 stays 0. Opening the local notification lowers it once more, again with a floor of zero: 2
    // becomes 1, and 0 stays 0.
    for (const auto& [before, after] : QList<QPair<int, int>>{{3, 2}, {0, 0}}) {
        application.setApplicationIconBadgeNumber(before);
        application.setApplicationState(platform::Application::State::Inactive);
        receive(payload());
        EXPECT_EQ(application.applicationIconBadgeNumber(), after);
        app->didReceiveLocalNotification({});
        EXPECT_EQ(application.applicationIconBadgeNumber(), std::max(0, after - 1));
        application.setApplicationState(platform::Application::State::Active);
    }
    // Receipts in the Inactive state never schedule the front-of-app notification.
    advance(3);
    EXPECT_TRUE(presented().isEmpty());
}

TEST_F(AppPushTest, BehindOtherWindowsAPushBringsTheBackgroundAlert)
{
    // In the Background state, a receipt raises an alert with the title "local background", an
    // empty message and one action.
    platform::Application::shared().setApplicationState(platform::Application::State::Background);
    receive(payload());
    ui::AlertController* alert = visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("local background"));
    EXPECT_EQ(alert->message(), QString());
    ASSERT_EQ(alert->actions().size(), 1);
    EXPECT_EQ(alert->actions().first().title, QStringLiteral("取消"));
    // The app is brought back to Active before the action is tapped.
    platform::Application::shared().setApplicationState(platform::Application::State::Active);
    EXPECT_TRUE(tapAlertAction(QStringLiteral("取消")));
    advance(1);
    EXPECT_EQ(visibleAlert(), nullptr);
}

TEST_F(AppPushTest, APushWithoutPayloadOnlyCompletesTheFetch)
{
    setSettings(true, true, true);
    // An empty payload still completes the fetch with NewData, because receive() checks that, but
    // it neither shows nor plays anything.
    receive({});
    advance(3);
    EXPECT_TRUE(presented().isEmpty());
    EXPECT_TRUE(platform::SystemSound::played().isEmpty());
}

TEST_F(AppPushTest, TheLocalServerDeliversAPushForTheSignedInUser)
{
    auto& push = platform::PushService::shared();
    // Polling starts on its own after launch. Polling registers the device token with the local
    // server, and that token is 64 characters long.
    ASSERT_TRUE(zvtest::waitUntil([&] { return push.isPolling(); }));
    EXPECT_EQ(push.registeredDeviceToken(), push.deviceToken());
    EXPECT_EQ(push.registeredDeviceToken().size(), 64);
    push.setAlias(QStringLiteral("10001"));
    // Only notice is on, so only the notification is checked.
    setSettings(true, false, false);

    QJsonObject p = QJsonObject::fromVariantMap(payload());
    // Two pushes are queued, one per alias. One poll interval delivers just the push for this
    // device's alias, 10001; the push for 20001 stays pending on the server.
    dev::DevPush::queuePush(server(), QStringLiteral("10001"), p);
    dev::DevPush::queuePush(server(), QStringLiteral("20001"), p);
    advance(platform::PushService::pollInterval);
    ASSERT_TRUE(zvtest::waitUntil([&] { return push.handledRemoteNotifications().size() == 1; }));
    EXPECT_EQ(dev::DevPush::aliasOfDevice(server(), QString::fromLatin1(push.deviceToken())), QStringLiteral("10001"));
    EXPECT_EQ(dev::DevPush::pendingForAlias(server(), QStringLiteral("20001")), 1);
    // 2.5 s covers the delay before the notification is presented, as the first test measures it.
    advance(2.5);
    ASSERT_EQ(presented().size(), 1);
    EXPECT_EQ(presented().first().alertBody, QStringLiteral("你有一条新通知"));
}

} // namespace
