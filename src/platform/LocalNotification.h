#pragma once
#include <QString>
#include <QVariantMap>

namespace platform {

// A notification the app schedules for itself.
struct LocalNotification {
    double fireDate = 0;          // Scheduler time (seconds) at which it fires
    QString alertBody;
    QString alertAction;
    QString soundName;            // "default": the standard sound; empty: silent
    int applicationIconBadgeNumber = 0;
    QString identifierKey;        // empty: none
    QVariantMap userInfo;
};

} // namespace platform
