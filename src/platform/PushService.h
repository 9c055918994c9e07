#pragma once
#include "LocalNotification.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QSystemTrayIcon;

namespace platform {

class Timer;

// What the push system tells the application.
class PushServiceDelegate {
public:
    enum class FetchResult { NewData, NoData, Failed };
    virtual ~PushServiceDelegate() = default;
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(const QString& /*error*/) {}
    // A push arrived (in any application state); completion must be called.
    virtual void didReceiveRemoteNotification(const QVariantMap& /*payload*/,
                                              std::function<void(FetchResult)> completion)
    {
        completion(FetchResult::NoData);
    }
    // A local notification fired while the app was in front, or the user opened the app from one.
    virtual void didReceiveLocalNotification(const LocalNotification& /*notification*/) {}
};

// Stand-in for the phone's push system and the push service's client library: registration
// for badge, sound and alert, the device token, the alias the service addresses a device by,
// local notifications (shown as an in-app banner, and as a tray message where the desktop
// has a tray), and remote pushes, which the local server holds for a device or an alias until
// the app fetches them ("push/poll", every pollInterval seconds once the device is
// registered and a server is set).
class PushService : public QObject {
    Q_OBJECT
public:
    enum Type : unsigned { None = 0, Badge = 1, Sound = 2, Alert = 4 };
    static constexpr double pollInterval = 2.0;

    static PushService& shared();

    void setDelegate(PushServiceDelegate* delegate) { m_delegate = delegate; }
    PushServiceDelegate* delegate() const { return m_delegate; }

    // --- the system side ---
    // Asks for the kinds of pushes; the device token then reaches the delegate (on the main
    // queue). The token is made once per data folder and kept.
    void registerForRemoteNotificationTypes(unsigned types, const QStringList& categories = {});
    unsigned registeredTypes() const { return m_types; }
    QStringList registeredCategories() const { return m_categories; }
    QByteArray deviceToken() const;

    // --- the client library ---
    void setupWithOption(const QVariantMap& launchOptions);
    bool isSetUp() const { return m_setUp; }
    QVariantMap launchOptions() const { return m_launchOptions; }
    // The token the app hands over after registration; remote pushes flow from then on.
    void registerDeviceToken(const QByteArray& token);
    QByteArray registeredDeviceToken() const { return m_registeredToken; }
    // The library's own bookkeeping of a delivered push.
    void handleRemoteNotification(const QVariantMap& payload);
    QList<QVariantMap> handledRemoteNotifications() const { return m_handled; }
    // The name the service addresses this device by (the user id); sent with every fetch. An
    // empty one takes the device off the name it had: the next fetch names none.
    void setAlias(const QString& alias);
    QString alias() const { return m_alias; }

    // --- local notifications ---
    void scheduleLocalNotification(const LocalNotification& notification);
    QList<LocalNotification> scheduledLocalNotifications() const;
    void cancelAllLocalNotifications();
    // Every notification shown to the user (banner or tray), oldest first.
    QList<LocalNotification> presentedNotifications() const { return m_presented; }
    // The user opens the app from a shown notification.
    void openNotification(const LocalNotification& notification);

    // --- remote pushes from the server ---
    // The server's base address ("http://host:port"); empty stops fetching.
    void setServerURL(const QString& base);
    QString serverURL() const { return m_server; }
    // Fetches what the server holds now (the timer does this every pollInterval).
    void pollNow();
    bool isPolling() const;
    // A fetch is on its way; once this is false again, what it brought has been delivered.
    bool isFetching() const { return m_pollInFlight; }
    // Hands a push to the app as the system does on arrival (tests, and the fetch).
    void deliverRemoteNotification(const QVariantMap& payload);

    // Forgets everything but the device token file (a new process, in tests).
    void resetForTesting();

private:
    PushService();
    ~PushService() override;
    struct Scheduled {
        quint64 task;
        LocalNotification notification;
    };
    void fire(quint64 task);
    void present(const LocalNotification& n, std::function<void()> open);
    // Brings the app to the front from a shown notification, delivering it while inactive.
    void comeToFront(const std::function<void()>& deliver);
    void startPollingIfReady();
    void stopPolling();
    QNetworkAccessManager* network();

    QPointer<QObject> m_guard;
    PushServiceDelegate* m_delegate = nullptr;
    unsigned m_types = None;
    QStringList m_categories;
    bool m_setUp = false;
    QVariantMap m_launchOptions;
    QByteArray m_registeredToken;
    QString m_alias;
    QList<QVariantMap> m_handled;
    QList<Scheduled> m_scheduled;
    QList<LocalNotification> m_presented;
    QString m_server;
    Timer* m_pollTimer = nullptr;
    bool m_pollInFlight = false;
    QNetworkAccessManager* m_network = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    std::function<void()> m_trayOpen;
};

} // namespace platform
