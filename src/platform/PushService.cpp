/*
 * Stands in for the phone's push system and the push library in one shared object. Local
 * notifications are scheduled on the Scheduler and tracked in m_scheduled by task id; fire removes
 * one, presents it and tells the delegate or sets the badge. Remote pushes are fetched by a timer
 * once both a server and a registered token exist, and each is handed to
 * deliverRemoteNotification. present records every notification and shows it as a banner, and as a
 * tray message while the app is not active. Opening one goes through comeToFront, which delivers
 * while the app is Inactive before making it Active.
 */
#include "PushService.h"

#include "Application.h"
#include "Dispatch.h"
#include "NotificationBanner.h"
#include "Sandbox.h"
#include "Scheduler.h"
#include "Window.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QSystemTrayIcon>

#include <utility>

namespace platform {

namespace {
QString tokenPath() { return Sandbox::home() + QStringLiteral("/push-device-token"); }

// Headless platforms have no desktop to show a tray message on.
bool onScreen()
{
    const QString p = QGuiApplication::platformName();
    return p != u"offscreen" && p != u"minimal";
}

// Banners carry the application's name as the phone shows the app's (the display name falls
// back to the application name).
QString appName() { return QGuiApplication::applicationDisplayName(); }
} // namespace

PushService& PushService::shared()
{
    // Created on first call and never deleted.
    static PushService* instance = new PushService();
    return *instance;
}

PushService::PushService() = default;
PushService::~PushService() = default;

QByteArray PushService::deviceToken() const
{
    QFile f(tokenPath());
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray t = f.readAll().trimmed();
        // A stored token is reused only if it is exactly 64 characters long, which is the length
        // of the hex form made below.
        if (t.size() == 64)
            return t;
    }
    // 32 random bytes become 64 hex characters.
    QByteArray raw(32, Qt::Uninitialized);
    for (char& c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    const QByteArray token = raw.toHex();
    // If the write fails, the token is still returned, but the next call makes a different one.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(token);
    return token;
}

void PushService::registerForRemoteNotificationTypes(unsigned types, const QStringList& categories)
{
    m_types = types;
    m_categories = categories;
    const QByteArray token = deviceToken();
    // The token reaches the delegate later on the main queue, not during this call; m_delegate is
    // read at that time.
    dispatch::main([this, token] {
        if (m_delegate)
            m_delegate->didRegisterForRemoteNotificationsWithDeviceToken(token);
    });
}

void PushService::setupWithOption(const QVariantMap& launchOptions)
{
    m_setUp = true;
    m_launchOptions = launchOptions;
}

void PushService::registerDeviceToken(const QByteArray& token)
{
    m_registeredToken = token;
    startPollingIfReady();
}

void PushService::handleRemoteNotification(const QVariantMap& payload) { m_handled.append(payload); }

void PushService::setAlias(const QString& alias) { m_alias = alias; }

void PushService::scheduleLocalNotification(const LocalNotification& notification)
{
    // A fireDate already past gives delay 0: for example, a fireDate 5 seconds ago fires as soon
    // as the scheduler runs.
    const double delay = std::max(0.0, notification.fireDate - Scheduler::shared().now());
    // The callback needs its own task id, known only once after() returns, so the id travels
    // through a shared cell that is filled in afterwards.
    auto task = std::make_shared<quint64>(0);
    *task = Scheduler::shared().after(delay, [this, task] { fire(*task); });
    m_scheduled.append({*task, notification});
}

QList<LocalNotification> PushService::scheduledLocalNotifications() const
{
    QList<LocalNotification> out;
    for (const auto& s : m_scheduled)
        out.append(s.notification);
    return out;
}

void PushService::cancelAllLocalNotifications()
{
    // Each pending task is cancelled before the records go, so none of them fires later.
    for (const auto& s : m_scheduled)
        Scheduler::shared().cancel(s.task);
    m_scheduled.clear();
}

void PushService::fire(quint64 task)
{
    LocalNotification n;
    bool found = false;
    // The entry is taken out, so a fired notification is no longer listed as scheduled.
    for (int i = 0; i < m_scheduled.size(); ++i) {
        if (m_scheduled.at(i).task == task) {
            n = m_scheduled.takeAt(i).notification;
            found = true;
            break;
        }
    }
    // A task that is no longer listed was cancelled, and it does nothing.
    if (!found)
        return;
    auto& app = Application::shared();
    // Shown in every application state; the callback runs only if the user opens it.
    present(n, [this, n] { openNotification(n); });
    // When active, the delegate hears of it at once; otherwise only a positive badge number is
    // applied.
    if (app.applicationState() == Application::State::Active) {
        if (m_delegate)
            m_delegate->didReceiveLocalNotification(n);
    } else if (n.applicationIconBadgeNumber > 0) {
        app.setApplicationIconBadgeNumber(n.applicationIconBadgeNumber);
    }
}

void PushService::present(const LocalNotification& n, std::function<void()> open)
{
    m_presented.append(n);
    // Recorded even without a body, but nothing is shown.
    if (n.alertBody.isEmpty())
        return;
    const bool active = Application::shared().applicationState() == Application::State::Active;
    ui::NotificationBanner::showInWindow(ui::Window::keyWindow(), appName(), n.alertBody,
                                         open);
    if (!active && onScreen() && QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!m_tray) {
            m_tray = new QSystemTrayIcon(this);
            m_tray->setIcon(QGuiApplication::windowIcon());
            // The click consumes the stored callback, so a second click on the same message does
            // nothing.
            connect(m_tray, &QSystemTrayIcon::messageClicked, this, [this] {
                if (auto open = std::exchange(m_trayOpen, {}))
                    open();
            });
        }
        // A newer tray message replaces the callback of the previous one.
        m_trayOpen = open;
        m_tray->show();
        m_tray->showMessage(appName(), n.alertBody);
    }
}

void PushService::openNotification(const LocalNotification& notification)
{
    comeToFront([this, notification] {
        if (m_delegate)
            m_delegate->didReceiveLocalNotification(notification);
    });
}

void PushService::comeToFront(const std::function<void()>& deliver)
{
    auto& app = Application::shared();
    const bool wasActive = app.applicationState() == Application::State::Active;
    // The app passes through Inactive, so the delegate sees the state it would when opened from a
    // notification, and it becomes Active only after the window is raised.
    if (!wasActive)
        app.setApplicationState(Application::State::Inactive);
    deliver();
    if (!wasActive) {
        if (auto* w = ui::Window::keyWindow()) {
            w->raise();
            w->activateWindow();
        }
        app.setApplicationState(Application::State::Active);
    }
}

void PushService::setServerURL(const QString& base)
{
    m_server = base;
    while (m_server.endsWith(u'/'))
        m_server.chop(1);
    if (m_server.isEmpty())
        stopPolling();
    else
        startPollingIfReady();
}

bool PushService::isPolling() const { return m_pollTimer != nullptr; }

void PushService::startPollingIfReady()
{
    // Called from both registerDeviceToken and setServerURL, so polling starts once the second of
    // the two arrives, whichever comes first.
    if (m_pollTimer || m_server.isEmpty() || m_registeredToken.isEmpty())
        return;
    m_pollTimer = new Timer(pollInterval, true, [this] { pollNow(); }, this);
}

void PushService::stopPolling()
{
    if (m_pollTimer) {
        // The pointer is cleared so that isPolling turns false and a later start can make a new
        // timer.
        m_pollTimer->invalidate();
        m_pollTimer->deleteLater();
        m_pollTimer = nullptr;
    }
}

QNetworkAccessManager* PushService::network()
{
    // Made on the first fetch and owned by this object.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

void PushService::pollNow()
{
    // At most one fetch runs at a time; ticks during one are skipped.
    if (m_pollInFlight || m_server.isEmpty() || m_registeredToken.isEmpty())
        return;
    QNetworkRequest request(QUrl(m_server + QStringLiteral("/push/poll")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // A fetch that takes more than 10 seconds ends with an error.
    request.setTransferTimeout(10000);
    // An empty alias sends "alias=" with no value.
    const QByteArray form = "deviceToken=" + QUrl::toPercentEncoding(QString::fromLatin1(m_registeredToken)) +
                            "&alias=" + QUrl::toPercentEncoding(m_alias);
    m_pollInFlight = true;
    QNetworkReply* reply = network()->post(request, form);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // The flag is cleared before the error check, so a failed fetch does not block the next
        // ones; its pushes are simply not delivered.
        m_pollInFlight = false;
        if (reply->error() != QNetworkReply::NoError)
            return;
        // A body that is not a JSON object, or has no "pushes" array, yields an empty list;
        // entries that are not objects are skipped.
        const QJsonArray pushes = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("pushes")).toArray();
        for (const QJsonValue& p : pushes)
            if (p.isObject())
                deliverRemoteNotification(p.toObject().toVariantMap());
    });
}

void PushService::deliverRemoteNotification(const QVariantMap& payload)
{
    auto& app = Application::shared();
    // When not active, a notification is built from the payload's "aps" map, and the badge changes
    // only if "badge" is present.
    if (app.applicationState() != Application::State::Active) {
        // Behind other windows the system shows the push itself and takes its badge.
        const QVariantMap aps = payload.value(QStringLiteral("aps")).toMap();
        LocalNotification shown;
        shown.alertBody = aps.value(QStringLiteral("alert")).toString();
        shown.soundName = aps.value(QStringLiteral("sound")).toString();
        shown.userInfo = payload;
        if (aps.contains(QStringLiteral("badge")))
            app.setApplicationIconBadgeNumber(aps.value(QStringLiteral("badge")).toInt());
        // Opening the shown push brings the app forward and delivers the payload to the delegate
        // again.
        present(shown, [this, payload] {
            comeToFront([this, payload] {
                if (m_delegate)
                    m_delegate->didReceiveRemoteNotification(payload, [](PushServiceDelegate::FetchResult) {});
            });
        });
    }
    // The delegate hears of the push in every state, with a completion that ignores its result.
    if (m_delegate)
        m_delegate->didReceiveRemoteNotification(payload, [](PushServiceDelegate::FetchResult) {});
}

void PushService::resetForTesting()
{
    // Pending tasks and the timer are stopped first, so nothing fires into the cleared state.
    cancelAllLocalNotifications();
    stopPolling();
    m_delegate = nullptr;
    m_types = None;
    m_categories.clear();
    m_setUp = false;
    m_launchOptions.clear();
    m_registeredToken.clear();
    m_alias.clear();
    m_handled.clear();
    m_presented.clear();
    m_server.clear();
    m_pollInFlight = false;
}

} // namespace platform
