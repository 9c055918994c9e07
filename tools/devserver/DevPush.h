#pragma once
#include <QJsonObject>
#include <QString>

namespace dev {

class DevServer;

// The push side of the local server: it keeps pushes for an alias (the user id the app sets
// after sign-in) or for one device until the app fetches them with "push/poll".
// Over HTTP: POST "push/send" with a JSON body {"alias" or "deviceToken", "payload"}.
class DevPush {
public:
    static void queuePush(DevServer& server, const QString& alias, const QJsonObject& payload);
    static void queuePushForDevice(DevServer& server, const QString& deviceToken, const QJsonObject& payload);
    // The alias the device named in its last fetch (null when it never fetched).
    static QString aliasOfDevice(DevServer& server, const QString& deviceToken);
    // Pushes waiting for the alias.
    static int pendingForAlias(DevServer& server, const QString& alias);
};

} // namespace dev
