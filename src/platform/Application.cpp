/*
 * Keeps the app's lifecycle state as a single shared object. main attaches the delegate, follows
 * Qt's application state, calls the launch callback, runs the event loop and reports termination
 * once the loop returns. State changes become the delegate's resign, background, foreground and
 * active callbacks, in order. It also keeps a badge number, background task handlers, and the URLs
 * and files it was asked to open, which reach the desktop only when m_external is set.
 */
#include "Application.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>

namespace platform {

Application& Application::shared()
{
    static Application* instance = new Application();
    return *instance;
}

Application::Application() = default;

int Application::main(ApplicationDelegate* delegate, const QVariantMap& launchOptions)
{
    Application& app = shared();
    app.m_delegate = delegate;
    app.m_followQt = true;
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, &app,
                         [&app](Qt::ApplicationState s) { app.qtStateChanged(s); });
    }
    if (delegate)
        delegate->didFinishLaunchingWithOptions(launchOptions);
    const int rc = QCoreApplication::exec();
    if (app.m_delegate)
        app.m_delegate->applicationWillTerminate();
    return rc;
}

void Application::qtStateChanged(Qt::ApplicationState s)
{
    if (!m_followQt)
        return;
    setApplicationState(s == Qt::ApplicationActive ? State::Active : State::Background);
}

// The state changes even with no delegate. Callbacks run in leaving-then-entering order: Active to
// Background calls willResignActive then didEnterBackground, and Background to Active calls
// willEnterForeground then didBecomeActive.
void Application::setApplicationState(State state)
{
    if (state == m_state)
        return;
    const State old = m_state;
    m_state = state;
    if (!m_delegate)
        return;
    if (old == State::Active)
        m_delegate->applicationWillResignActive();
    if (state == State::Background)
        m_delegate->applicationDidEnterBackground();
    if (old == State::Background)
        m_delegate->applicationWillEnterForeground();
    if (state == State::Active)
        m_delegate->applicationDidBecomeActive();
}

void Application::setApplicationIconBadgeNumber(int number) { m_badge = number < 0 ? 0 : number; }

Application::BackgroundTaskIdentifier Application::beginBackgroundTask(std::function<void()> expirationHandler)
{
    // Ids come from a counter that only increases. Each expiration handler is stored under its id,
    // and ending the task drops it.
    const BackgroundTaskIdentifier id = m_nextTask++;
    m_backgroundTasks.insert(id, std::move(expirationHandler));
    return id;
}

void Application::endBackgroundTask(BackgroundTaskIdentifier identifier) { m_backgroundTasks.remove(identifier); }

bool Application::canOpenURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // Only http and https URLs with a host pass here. Local files go through openFile instead.
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

bool Application::openURL(const QUrl& url)
{
    if (!canOpenURL(url))
        return false;
    m_opened.append(url);
    if (m_external)
        QDesktopServices::openUrl(url);
    return true;
}

bool Application::openFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    m_opened.append(url);
    if (m_external)
        QDesktopServices::openUrl(url);
    return true;
}

// The delegate and the Qt-following flag are left as they were.
void Application::resetForTesting()
{
    m_state = State::Active;
    m_badge = 0;
    m_backgroundTasks.clear();
    m_opened.clear();
    m_external = false;
    m_statusBarStyle = StatusBarStyle::Default;
}

} // namespace platform
