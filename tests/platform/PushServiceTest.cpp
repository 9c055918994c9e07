// The push stand-in: local notifications fire at their date (or not at all once cancelled),
// the device token is made once per data folder, and what the system does with a push or a
// notification depends on whether the app is in front.
#include "Application.h"
#include "PushService.h"
#include "Scheduler.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using platform::Application;
using platform::LocalNotification;
using platform::PushService;

namespace {

// Records the application state at the moment of each delegate call, so tests can tell whether the
// app was told in front, while coming forward, or in the background.
struct Recorder : platform::PushServiceDelegate {
    QList<Application::State> localStates;
    QList<Application::State> remoteStates;
    QByteArray token;
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& t) override { token = t; }
    void didReceiveLocalNotification(const LocalNotification&) override
    {
        localStates.append(Application::shared().applicationState());
    }
    void didReceiveRemoteNotification(const QVariantMap&, std::function<void(FetchResult)> completion) override
    {
        remoteStates.append(Application::shared().applicationState());
        // Completes at once with NewData, so the service is not left waiting for a fetch result.
        completion(FetchResult::NewData);
    }
};

class PushServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both singletons are reset before the delegate is set, so no notification, token or state
        // carries over from an earlier test.
        PushService::shared().resetForTesting();
        Application::shared().resetForTesting();
        PushService::shared().setDelegate(&recorder);
    }
    // The recorder given as delegate lives only as long as the fixture, and the service is reset
    // when the fixture ends.
    void TearDown() override { PushService::shared().resetForTesting(); }
    // Builds a notification due s seconds after the scheduler's current time, with an optional
    // badge number.
    static LocalNotification inSeconds(double s, int badge = 0)
    {
        LocalNotification n;
        n.fireDate = platform::Scheduler::shared().now() + s;
        n.alertBody = QStringLiteral("作业提醒");
        n.applicationIconBadgeNumber = badge;
        return n;
    }
    Recorder recorder;
};

TEST_F(PushServiceTest, ALocalNotificationFiresAtItsDateOnlyAndCancellingDropsIt)
{
    auto& push = PushService::shared();
    push.scheduleLocalNotification(inSeconds(2.5));
    push.scheduleLocalNotification(inSeconds(10));
    EXPECT_EQ(push.scheduledLocalNotifications().size(), 2);
    // Just before 2.5 seconds nothing has been shown; the last 0.01 seconds brings the first
    // notification due and leaves the 10-second one scheduled.
    zvtest::advance(2.49);
    EXPECT_TRUE(push.presentedNotifications().isEmpty());
    zvtest::advance(0.01);
    ASSERT_EQ(push.presentedNotifications().size(), 1);
    EXPECT_EQ(push.scheduledLocalNotifications().size(), 1);
    // In front, the app is told at once.
    EXPECT_EQ(recorder.localStates, QList<Application::State>{Application::State::Active});
    // Cancelling drops the pending 10-second notification, while the one already presented stays,
    // so after 20 more seconds the count is still 1.
    push.cancelAllLocalNotifications();
    zvtest::advance(20);
    EXPECT_EQ(push.presentedNotifications().size(), 1);
}

TEST_F(PushServiceTest, BehindOtherWindowsANotificationWaitsForTheUserToOpenIt)
{
    auto& push = PushService::shared();
    auto& app = Application::shared();
    // In the background, the notification is only presented and its badge set; the delegate hears
    // nothing until the notification is opened.
    app.setApplicationState(Application::State::Background);
    push.scheduleLocalNotification(inSeconds(1, 3));
    zvtest::advance(1);
    ASSERT_EQ(push.presentedNotifications().size(), 1);
    EXPECT_TRUE(recorder.localStates.isEmpty());
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
    // Opening it: the app hears of it while coming to the front.
    push.openNotification(push.presentedNotifications().first());
    EXPECT_EQ(recorder.localStates, QList<Application::State>{Application::State::Inactive});
    EXPECT_EQ(app.applicationState(), Application::State::Active);

    // A push behind other windows is shown by the system and takes its badge.
    app.setApplicationState(Application::State::Background);
    // A remote push in the background reaches the delegate at once, in the Background state, and
    // the system applies the aps badge and shows its alert.
    push.deliverRemoteNotification({{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("新通知")},
                                                                        {QStringLiteral("badge"), 5}}}});
    EXPECT_EQ(recorder.remoteStates, QList<Application::State>{Application::State::Background});
    EXPECT_EQ(app.applicationIconBadgeNumber(), 5);
    EXPECT_EQ(push.presentedNotifications().last().alertBody, QStringLiteral("新通知"));
}

TEST_F(PushServiceTest, TheDeviceTokenIsMadeOncePerDataFolder)
{
    auto& push = PushService::shared();
    // The three flags together make 7, as registeredTypes reports.
    push.registerForRemoteNotificationTypes(PushService::Badge | PushService::Sound | PushService::Alert);
    // The token arrives through the event loop, not during the register call.
    zvtest::processEvents();
    EXPECT_EQ(recorder.token.size(), 64);
    EXPECT_EQ(push.deviceToken(), recorder.token);
    EXPECT_EQ(push.registeredTypes(), 7u);
    // Fetching starts only with a registered token and a server.
    push.setServerURL(QStringLiteral("http://127.0.0.1:9"));
    EXPECT_FALSE(push.isPolling());
    push.registerDeviceToken(recorder.token);
    EXPECT_TRUE(push.isPolling());
    push.setServerURL(QString());
    EXPECT_FALSE(push.isPolling());

    // After zvtest::resetAppState, the service hands out a different token from the one registered
    // above.
    zvtest::resetAppState();
    EXPECT_NE(push.deviceToken(), recorder.token);
}

TEST_F(PushServiceTest, OnlyWebAddressesAreOpened)
{
    auto& app = Application::shared();
    // Only http and https addresses, in any letter case, are accepted; other schemes, and an http
    // address with no host, are refused.
    for (const char* ok : {"http://www.zarvo.test/a", "HTTPS://www.zarvo.test/b"})
        EXPECT_TRUE(app.openURL(QUrl(QLatin1String(ok)))) << ok;
    for (const char* no : {"file:///etc/passwd", "javascript:alert(1)", "tel://10086", "http://", "ftp://x.test/"})
        EXPECT_FALSE(app.openURL(QUrl(QLatin1String(no)))) << no;
    // Only the two accepted addresses are recorded in openedURLs.
    EXPECT_EQ(app.openedURLs().size(), 2);
}

} // namespace
