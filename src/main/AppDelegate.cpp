#include "AppDelegate.h"

#include "Dispatch.h"
#include "ImageView.h"
#include "Screen.h"
#include "SideMenuContainer.h"
#include "UserDefaults.h"
#include "Window.h"
#include "ZVAnalyticsManager.h"
#include "ZVAppRoot.h"
#include "ZVCommonVariable.h"
#include "ZVConfig.h"
#include "ZVCoreData.h"
#include "ZVFirstFrameWatch.h"
#include "ZVHUD.h"
#include "ZVHome.h"
#include "ZVLeftMenuViewController.h"
#include "ZVLoginCredentials.h"
#include "ZVLoginViewController.h"
#include "ZVNavigationController.h"
#include "ZVParentsInitViewController.h"
#include "ZVPendingViewController.h"
#include "ZVPlaceholderViewController.h"
#include "ZVPushHandler.h"
#include "ZVRoleListViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVSignIn.h"
#include "ZVVersionChecker.h"
#include "ZVWarnViewController.h"

#include <QJsonArray>
#include <utility>

namespace {
AppDelegate*& current()
{
    static AppDelegate* d = nullptr;
    return d;
}

const QString kSetting = QStringLiteral("setting");

bool isShellDuty(const QString& duty) { return duty == u"TEACHER" || duty == u"STUDENT" || duty == u"PARENT"; }

// Where pushes are fetched from: the push service's own address when one is configured,
// otherwise the open-API server (the local server serves both).
QString pushServerURL()
{
    const QString env = qEnvironmentVariable("ZARVO_PUSH_URL");
    return env.isEmpty() ? ZVConfig::openApiURL() : env;
}
} // namespace

AppDelegate::AppDelegate()
    : m_pushHandler(std::make_unique<ZVPushHandler>([this] { return frontScreen(); })),
      m_versionChecker(std::make_unique<ZVVersionChecker>([this] { return m_window.get(); }, [this] { return frontScreen(); }))
{
    current() = this;
    ZVAppRoot::setHandler([this](int type) { setRootViewControllerWithType(type); });
    // Pushes follow the account now signed in, not the one switched away from.
    ZVRoleListViewController::setAccountSwitchedHandler([] {
        if (const auto user = ZVCommonVariable::sharedZVCommonVariable().user())
            platform::PushService::shared().setAlias(user->userId);
    });
}

AppDelegate::~AppDelegate()
{
    if (current() == this) {
        current() = nullptr;
        ZVAppRoot::setHandler({});
        ZVRoleListViewController::setAccountSwitchedHandler({});
    }
    if (platform::PushService::shared().delegate() == this)
        platform::PushService::shared().setDelegate(nullptr);
    if (platform::Application::shared().delegate() == this)
        platform::Application::shared().setDelegate(nullptr);
    // A window is never let go of by counting: the application object that made it ends it.
    if (ui::Window* w = m_window.get()) {
        w->setRootViewController(nullptr);
        w->hide();
        m_window.reset();
        delete w;
    }
}

AppDelegate* AppDelegate::sharedDelegate() { return current(); }

QVariantMap AppDelegate::defaultSettings()
{
    return {{QStringLiteral("notice"), true},
            {QStringLiteral("sound"), true},
            {QStringLiteral("shock"), false},
            {QStringLiteral("upload"), true},
            {QStringLiteral("download"), true}};
}

QString AppDelegate::launchImageName(double width, double height)
{
    if (width == 320)
        return height == 568 ? QStringLiteral("LaunchImage-700-568h") : QStringLiteral("LaunchImage-700");
    if (width == 375)
        return QStringLiteral("LaunchImage-800-667h");
    if (width == 414)
        return QStringLiteral("LaunchImage-800-Portrait-736h");
    return QStringLiteral("LaunchImage-700");
}

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions)
{
    auto& app = platform::Application::shared();
    if (!app.delegate())
        app.setDelegate(this);

    // 1. The local database need not be ready for the first screen, nor compete with it: it is
    // opened in the background once the first frame is on screen (see afterFirstFrame).
    afterFirstFrame([] {
        platform::dispatch::global([] {
            ZVCoreData::instance().setupEnvModel(QStringLiteral("Zarvo"), QStringLiteral("Zarvo.xcdatamodeld"));
        });
    });

    // 2. Pushes.
    auto& push = platform::PushService::shared();
    push.setDelegate(this);
    push.registerForRemoteNotificationTypes(platform::PushService::Badge | platform::PushService::Sound |
                                            platform::PushService::Alert);
    push.setupWithOption(launchOptions);
    push.setServerURL(pushServerURL());

    // 3. Settings, and the mark of the first start, written together: one synchronous write.
    auto& defaults = platform::UserDefaults::standard();
    const QString firstStartKey = QLatin1String(ZVLoginCredentials::kFirstStart);
    const bool firstStart = !defaults.boolForKey(firstStartKey);
    bool changed = false;
    if (!defaults.contains(kSetting)) {
        defaults.setObject(defaultSettings(), kSetting);
        changed = true;
    }
    if (firstStart) {
        defaults.setObject(true, firstStartKey);
        changed = true;
    }
    if (changed)
        defaults.synchronize();

    // 4.–5. The window.
    m_window = new ui::Window(ui::Screen::mainScreen().bounds());
    app.setStatusBarStyle(platform::Application::StatusBarStyle::LightContent);

    // 6.–8. Sign-in screen, or the automatic sign-in behind the launch image.
    if (firstStart || defaults.stringForKey(QLatin1String(ZVLoginCredentials::kAutoLogin)) == u"0") {
        startupWithoutSignIn();
    } else {
        post();
        const ui::Rect bounds = m_window->bounds();
        m_launchView = new ui::ImageView(bounds);
        m_launchView->setTag(kLaunchViewTag);
        m_launchView->setBackgroundColor(QColor(255, 255, 255));
        m_launchView->setImage(ui::Image::named(launchImageName(bounds.width(), bounds.height())));
        m_window->addSubview(m_launchView);
    }

    // 9.–10.
    m_window->makeKeyAndVisible();
    ZVAnalyticsManager::installAnalytics();
    return true;
}

void AppDelegate::startupWithoutSignIn()
{
    setRootViewControllerWithType(ZVRootTypeLogin);
    // Its request, cipher and network thread are no part of the sign-in screen's first frame.
    afterFirstFrame([this] { checkVersion(); });
}

void AppDelegate::afterFirstFrame(std::function<void()> job)
{
    if (m_firstFrameShown) {
        job();
        return;
    }
    m_afterFirstFrame.push_back(std::move(job));
    if (m_firstFrameWatch)
        return;
    // Any paint of a widget of the window is part of its first frame, which is on screen once
    // that repaint has returned to the main loop. A window that is never painted (never shown)
    // runs the jobs after a while all the same.
    m_firstFrameWatch = new ZVFirstFrameWatch([this] { return static_cast<QWidget*>(m_window.get()); },
                                              [this] { runAfterFirstFrame(); }, this);
}

void AppDelegate::runAfterFirstFrame()
{
    m_firstFrameShown = true;
    if (m_firstFrameWatch)
        m_firstFrameWatch->deleteLater();
    m_firstFrameWatch = nullptr;
    const auto jobs = std::exchange(m_afterFirstFrame, {});
    for (const auto& job : jobs)
        job();
}

void AppDelegate::removeLaunchView()
{
    if (m_launchView)
        m_launchView->removeFromSuperview();
    m_launchView = nullptr;
}

void AppDelegate::ensureRoot()
{
    // A start-up that chose no root (a user who left school and is no parent, or a status the
    // app does not know) would leave an empty window: the sign-in screen is shown instead.
    if (m_window && !m_window->rootViewController())
        setRootViewControllerWithType(ZVRootTypeLogin);
}

ZVSignIn::Handlers AppDelegate::signInHandlers()
{
    QPointer<AppDelegate> self(this);
    ZVSignIn::Handlers handlers;
    handlers.loggedIn = [self](const std::shared_ptr<ZVUserModel>& record) {
        if (self)
            self->m_userModel = record;
    };
    handlers.succeeded = [self](int rootType) {
        if (!self)
            return;
        self->removeLaunchView();
        if (rootType >= 0)
            self->setRootViewControllerWithType(rootType);
        self->ensureRoot();
        self->checkVersion();
    };
    // The automatic sign-in fails without a word: the sign-in screen is enough.
    handlers.failed = [self](const ZVSignIn::Failure&) {
        if (!self)
            return;
        self->removeLaunchView();
        self->setRootViewControllerWithType(ZVRootTypeLogin);
        self->checkVersion();
    };
    return handlers;
}

void AppDelegate::post()
{
    ZVSignIn::signIn(ZVLoginCredentials::userName(), ZVLoginCredentials::passWord(),
                     ZVSignIn::Credentials::LeaveAsTheyAre, signInHandlers());
}

void AppDelegate::getUserInfo()
{
    ZVSignIn::userInfo(m_userModel, ZVCommonVariable::sharedZVCommonVariable().token(), ZVSignIn::Entry::SignIn,
                       signInHandlers());
}

void AppDelegate::setRoot(ui::ViewController* vc)
{
    if (m_window)
        m_window->setRootViewController(vc);
}

void AppDelegate::makeHome(bool whiteMenu) { setRoot(ZVHome::make(whiteMenu).root); }

void AppDelegate::setRootViewControllerWithType(int type)
{
    if (type < 0)
        return;
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    const QString duty = user ? user->dutyId : QString();
    switch (std::min(type, int(ZVRootTypeLeftSchool))) {
    case ZVRootTypeLogin:
        setRoot(new ZVNavigationController(new ZVLoginViewController()));
        break;
    case ZVRootTypeHome:
        if (isShellDuty(duty))
            makeHome(true);
        else
            setRoot(new ZVNavigationController(new ZVWarnViewController()));
        break;
    case ZVRootTypeInit:
        if (duty == u"TEACHER") {
            const QString name = QStringLiteral("ZVSiftCourseAndTextbookViewController");
            ui::ViewController* screen = ZVScreenRegistry::create(name);
            if (!screen)
                screen = new ZVPendingViewController(name, {});
            screen->setProperty("isInitCourseAndTextbook", true);
            setRoot(new ZVNavigationController(screen));
        } else if (duty == u"PARENT") {
            setRoot(new ZVNavigationController(new ZVParentsInitViewController()));
        } else if (duty == u"STUDENT") {
            makeHome(false);
        } else {
            setRoot(new ZVNavigationController(new ZVWarnViewController()));
        }
        break;
    default:
        if (duty == u"PARENT")
            makeHome(true);
        else
            ZVHUD::showError(QStringLiteral("很抱歉,你已经离校"));
        break;
    }
}

// --- life cycle ---

void AppDelegate::applicationDidEnterBackground()
{
    auto& app = platform::Application::shared();
    m_backgroundTask = app.beginBackgroundTask([this] {
        platform::Application::shared().endBackgroundTask(m_backgroundTask);
        m_backgroundTask = platform::Application::InvalidBackgroundTask;
    });
}

void AppDelegate::applicationWillEnterForeground()
{
    platform::Application::shared().setApplicationIconBadgeNumber(0);
    platform::PushService::shared().cancelAllLocalNotifications();
}

void AppDelegate::applicationWillTerminate()
{
    // Nothing of the database may be half-written when the process ends.
    platform::dispatch::waitForGlobal();
}

// --- pushes ---

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken)
{
    platform::PushService::shared().registerDeviceToken(deviceToken);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& payload)
{
    platform::PushService::shared().handleRemoteNotification(payload);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& payload, std::function<void(FetchResult)> completion)
{
    m_pushHandler->didReceiveRemoteNotification(payload, std::move(completion));
}

void AppDelegate::didReceiveLocalNotification(const platform::LocalNotification& notification)
{
    m_pushHandler->didReceiveLocalNotification(notification);
}

ui::ViewController* AppDelegate::frontScreen() const
{
    ui::ViewController* vc = m_window ? m_window->rootViewController() : nullptr;
    while (vc && vc->presentedViewController())
        vc = vc->presentedViewController();
    return vc;
}

// --- version check ---

AlertManager* AppDelegate::alertManager() const { return m_versionChecker->alertManager(); }

ui::View* AppDelegate::blockingView() const { return m_versionChecker->blockingView(); }

void AppDelegate::checkVersion() { m_versionChecker->checkVersion(); }

void AppDelegate::checkVersionCompletion(std::function<void(std::shared_ptr<ZVAppCheckResult>)> completion,
                                         std::function<void()> failure)
{
    ZVVersionChecker::checkVersionCompletion(std::move(completion), std::move(failure));
}
