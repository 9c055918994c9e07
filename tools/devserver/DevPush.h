#pragma once
#include <QJsonObject>
#include <QString>

#include "handlers/push/DevPushTable.h"

namespace dev {

class DevServer;

// The push side of the local server: it keeps pushes for an alias (the user id the app sets
// after sign-in and clears at sign-out) or for one device until the app fetches them with
// "push/poll". A fetch gets the pushes of the alias it names, so a device that took the alias
// off gets none of them.
// Over HTTP: POST "push/send" with a JSON body {"alias" or "deviceToken", "payload"}. What it
// keeps is capped (DevPushTable); a token or alias longer than DevPushTable::kNameBytes, and a
// payload larger than kPayloadLimit, are refused.
class DevPush {
public:
    // The largest payload a phone's push service carries (its JSON, in bytes).
    static constexpr int kPayloadLimit = 4096;

    static void queuePush(DevServer& server, const QString& alias, const QJsonObject& payload);
    // A push as the app reads it, for the user it is addressed to: the text shown, with a badge
    // and the default sound, and what it is about ("notificationId" and "notificationType" for
    // a notification, "work" for a homework). Queued for the receiver's alias, which the app
    // sets to the user id after sign-in.
    static void sendTo(DevServer& server, const QString& userId, const QString& alert, QJsonObject about);
    static void queuePushForDevice(DevServer& server, const QString& deviceToken, const QJsonObject& payload);
    // The alias the device named in its last fetch (null when it never fetched).
    static QString aliasOfDevice(DevServer& server, const QString& deviceToken);
    // Pushes waiting for the alias.
    static int pendingForAlias(DevServer& server, const QString& alias);
    // How much the server keeps for pushes (devices, queues, bytes) and what it has cost.
    static DevPushTable::Usage usage(DevServer& server);
};

} // namespace dev
