#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

namespace platform {

class ApplicationDelegate;

// The running application as the phone presents it to its delegate: a state (in front,
// opened a moment ago from a notification, or behind other windows), the badge number, the
// life-cycle calls, background running time and opening addresses with the system.
//
// On the desktop the window's focus decides the state: a focused window is active, any other
// is in the background; "inactive" is the short moment in which the user comes back from a
// notification.
class Application : public QObject {
    Q_OBJECT
public:
    enum class State { Active, Inactive, Background };
    enum class StatusBarStyle { Default, LightContent };
    using BackgroundTaskIdentifier = quint64;
    static constexpr BackgroundTaskIdentifier InvalidBackgroundTask = 0;

    static Application& shared();

    // Runs the event loop with the delegate: its launch method runs first, its termination
    // method when the loop ends. Returns the loop's result.
    static int main(ApplicationDelegate* delegate, const QVariantMap& launchOptions = {});

    ApplicationDelegate* delegate() const { return m_delegate; }
    void setDelegate(ApplicationDelegate* delegate) { m_delegate = delegate; }

    State applicationState() const { return m_state; }
    // Moves to the state, telling the delegate what the phone would (resign, background,
    // foreground, become active).
    void setApplicationState(State state);

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number);

    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style) { m_statusBarStyle = style; }

    // Background running time: the expiry handler runs if the time runs out first (never on
    // the desktop, where the app keeps running behind other windows).
    BackgroundTaskIdentifier beginBackgroundTask(std::function<void()> expirationHandler);
    void endBackgroundTask(BackgroundTaskIdentifier identifier);
    int backgroundTaskCount() const { return int(m_backgroundTasks.size()); }

    // Opens an address with the system. Only http and https addresses are opened; anything
    // else is refused (false).
    bool openURL(const QUrl& url);
    static bool canOpenURL(const QUrl& url);
    // Hands a file on this machine to the desktop's default application for its kind (the phone's
    // "open in another app"). False when there is no such file.
    bool openFile(const QString& path);
    // The addresses (and files) handed to the system, oldest first.
    const QList<QUrl>& openedURLs() const { return m_opened; }
    // Tests keep addresses from reaching a real browser.
    void setOpensExternally(bool on) { m_external = on; }

    // Forgets state, badge, tasks and opened addresses (a new process, in tests).
    void resetForTesting();

private:
    Application();
    void qtStateChanged(Qt::ApplicationState state);

    ApplicationDelegate* m_delegate = nullptr;
    State m_state = State::Active;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    int m_badge = 0;
    BackgroundTaskIdentifier m_nextTask = 1;
    QHash<BackgroundTaskIdentifier, std::function<void()>> m_backgroundTasks;
    QList<QUrl> m_opened;
    bool m_external = true;
    bool m_followQt = false;
};

// What the application tells its delegate. Only the launch method must be given.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions) = 0;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillTerminate() {}
};

} // namespace platform
