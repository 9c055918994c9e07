#pragma once
#include "PushService.h"

#include <QVariantMap>
#include <functional>

namespace ui {
class ViewController;
}

// What the application does with a push or a local notification once the push client has seen
// it, by the application's state: opened from the notification centre it lowers the badge, in
// the background it shows an alert, in the front it turns a push for the signed-in account into
// a local notification with the sound and vibration the user's settings ask for.
class ZVPushHandler {
public:
    static constexpr unsigned kVibrate = 4095;
    static constexpr unsigned kPushSound = 1007;
    static constexpr double kLocalNotificationDelay = 2.5;
    static constexpr double kAlertDelay = 2.0;

    // frontScreen: the screen an alert goes on (nullptr when there is none).
    explicit ZVPushHandler(std::function<ui::ViewController*()> frontScreen);

    void didReceiveRemoteNotification(const QVariantMap& payload,
                                      std::function<void(platform::PushServiceDelegate::FetchResult)> completion);
    void didReceiveLocalNotification(const platform::LocalNotification& notification);

private:
    void lowerBadge();
    void showLocalBackgroundAlert();
    // Opened from the notification centre (the badge goes down) or in the background (an alert):
    // true when that is all there is to do.
    bool handledOutsideTheFront();

    std::function<ui::ViewController*()> m_frontScreen;
};
