/*
 * Reacts to received notifications according to the application's state. A remote push is first
 * passed to the push service, and its fetch completion is told NewData. When the app is inactive
 * the badge goes down by one, and in the background an alert goes on the screen the frontScreen
 * callback gives. When the app is active, a push for the signed-in account that also matches the
 * push alias becomes a local notification. Sound and vibration follow later, as the stored
 * settings ask. A local notification only takes the inactive and background paths.
 */
#include "ZVPushHandler.h"

#include "AlertController.h"
#include "Application.h"
#include "Dispatch.h"
#include "Scheduler.h"
#include "SystemSound.h"
#include "UserDefaults.h"
#include "ViewController.h"
#include "ZVCommonVariable.h"
#include "ZVPushNotication.h"

ZVPushHandler::ZVPushHandler(std::function<ui::ViewController*()> frontScreen) : m_frontScreen(std::move(frontScreen)) {}

void ZVPushHandler::lowerBadge()
{
    auto& app = platform::Application::shared();
    // Never goes below zero: at 0 the badge is left as it is.
    if (app.applicationIconBadgeNumber() > 0)
        app.setApplicationIconBadgeNumber(app.applicationIconBadgeNumber() - 1);
}

void ZVPushHandler::showLocalBackgroundAlert()
{
    // An empty callback or a null screen drops the alert without a trace.
    ui::ViewController* on = m_frontScreen ? m_frontScreen() : nullptr;
    if (!on)
        return;
    auto* alert = ui::AlertController::alertControllerWithTitle(QStringLiteral("local background"), QString(),
                                                                ui::AlertController::Style::Alert);
    alert->addAction(ui::AlertAction::action(QStringLiteral("取消"), ui::AlertAction::Style::Cancel));
    on->presentViewController(alert, true);
}

bool ZVPushHandler::handledOutsideTheFront()
{
    switch (platform::Application::shared().applicationState()) {
    case platform::Application::State::Inactive:
        lowerBadge();
        return true;
    case platform::Application::State::Background:
        showLocalBackgroundAlert();
        return true;
    case platform::Application::State::Active:
        break;
    }
    return false;
}

void ZVPushHandler::didReceiveRemoteNotification(const QVariantMap& payload,
                                                 std::function<void(platform::PushServiceDelegate::FetchResult)> completion)
{
    platform::PushService::shared().handleRemoteNotification(payload);
    // The completion is called before any filtering, so the push service hears NewData even for
    // empty or ignored payloads.
    if (completion)
        completion(platform::PushServiceDelegate::FetchResult::NewData);
    // An empty payload stops here, before the state is read, so it neither lowers the badge nor
    // shows an alert.
    if (payload.isEmpty() || handledOutsideTheFront())
        return;
    const auto record = ZVPushNotication::modelFromDictionary(payload);
    // A push for another account (one signed in earlier on this device) is not shown, nor one
    // that comes after its account signed out (a fetch that was on its way): the alias is the
    // account this device still takes pushes for.
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    if (!user || record->userId != user->userId || record->userId != platform::PushService::shared().alias())
        return;
    const QVariantMap setting = platform::UserDefaults::standard().dictionaryForKey(QStringLiteral("setting"));
    // A missing "setting" dictionary reads as an empty map, whose "notice" is false, so nothing is
    // scheduled.
    if (!setting.value(QStringLiteral("notice")).toBool())
        return;
    const bool sound = setting.value(QStringLiteral("sound")).toBool();
    const bool shock = setting.value(QStringLiteral("shock")).toBool();
    platform::LocalNotification n;
    // Fires kLocalNotificationDelay (2.5) seconds after the scheduler's current time.
    n.fireDate = platform::Scheduler::shared().now() + kLocalNotificationDelay;
    // A record without aps gives an empty body, and so an empty action too.
    n.alertBody = record->aps ? record->aps->alert : QString();
    n.alertAction = n.alertBody;
    n.applicationIconBadgeNumber = 1;
    n.userInfo = record->userInfo();
    n.soundName = QStringLiteral("default");
    platform::PushService::shared().scheduleLocalNotification(n);
    // Plays 2 seconds later, apart from the notification itself; each effect plays only when its
    // own setting is true.
    platform::dispatch::after(kAlertDelay, [sound, shock] {
        if (shock)
            platform::SystemSound::playSystemSound(kVibrate);
        if (sound)
            platform::SystemSound::playSystemSound(kPushSound);
    });
}

// The result is ignored: in the front a local notification does nothing.
void ZVPushHandler::didReceiveLocalNotification(const platform::LocalNotification&) { handledOutsideTheFront(); }
