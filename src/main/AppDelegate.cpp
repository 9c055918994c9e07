#include "AppDelegate.h"

#include "AlertController.h"
#include "AlertManager.h"
#include "Dispatch.h"
#include "ImageView.h"
#include "Screen.h"
#include "Scheduler.h"
#include "SideMenuContainer.h"
#include "SystemSound.h"
#include "UserDefaults.h"
#include "Window.h"
#include "ZVAnalyticsManager.h"
#include "ZVAppRoot.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonVariable.h"
#include "ZVConfig.h"
#include "ZVCoreData.h"
#include "ZVHUD.h"
#include "ZVHome.h"
#include "ZVLeftMenuViewController.h"
#include "ZVLoginCredentials.h"
#include "ZVLoginViewController.h"
#include "ZVNavigationController.h"
#include "ZVParentsInitViewController.h"
#include "ZVPendingViewController.h"
#include "ZVPlaceholderViewController.h"
#include "ZVPushNotication.h"
#include "ZVRoleListViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVUserHTTPTool.h"
#include "ZVWarnViewController.h"
#include "ZVWorkFormat.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QUrl>

namespace {
AppDelegate*& current()
{
    static AppDelegate* d = nullptr;
    return d;
}

const QString kSetting = QStringLiteral("setting");
const QString kUpdate = QStringLiteral("update");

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

    // 1. The local database need not be ready for the first screen.
    platform::dispatch::global([] {
        ZVCoreData::instance().setupEnvModel(QStringLiteral("Zarvo"), QStringLiteral("Zarvo.xcdatamodeld"));
    });

    // 2. Pushes.
    auto& push = platform::PushService::shared();
    push.setDelegate(this);
    push.registerForRemoteNotificationTypes(platform::PushService::Badge | platform::PushService::Sound |
                                            platform::PushService::Alert);
    push.setupWithOption(launchOptions);
    push.setServerURL(pushServerURL());

    // 3. Settings.
    auto& defaults = platform::UserDefaults::standard();
    if (!defaults.contains(kSetting)) {
        defaults.setObject(defaultSettings(), kSetting);
        defaults.synchronize();
    }

    // 4.–5. The window.
    m_window = new ui::Window(ui::Screen::mainScreen().bounds());
    app.setStatusBarStyle(platform::Application::StatusBarStyle::LightContent);

    // 6.–8. Sign-in screen, or the automatic sign-in behind the launch image.
    const QString firstStart = QLatin1String(ZVLoginCredentials::kFirstStart);
    if (!defaults.boolForKey(firstStart)) {
        defaults.setObject(true, firstStart);
        defaults.synchronize();
        startupWithoutSignIn();
    } else if (defaults.stringForKey(QLatin1String(ZVLoginCredentials::kAutoLogin)) == u"0") {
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
    checkVersion();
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

void AppDelegate::post()
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userId"), ZVLoginCredentials::userName()},
                         {QStringLiteral("password"), ZVLoginCredentials::passWord()},
                         {QStringLiteral("sourceType"), QStringLiteral("1")},
                         {QStringLiteral("sourceDesc"), QString()}});
    QPointer<AppDelegate> self(this);
    ZVUserHTTPTool::userLoginWithParam(
        param,
        [self](std::shared_ptr<ZVLoginResult> result) {
            if (!self)
                return;
            if (result->state != u"1") {
                self->setRootViewControllerWithType(ZVRootTypeLogin);
                self->removeLaunchView();
                self->checkVersion();
                return;
            }
            auto& state = ZVCommonVariable::sharedZVCommonVariable();
            state.setToken(result->token);
            self->m_userModel = result->user;
            state.setIsHaveValidChild(result->user && ZVWorkFormat::integerValue(result->user->isHaveValidChild) != 0);
            self->getUserInfo();
        },
        [self](const ZVError&) {
            if (!self)
                return;
            self->setRootViewControllerWithType(ZVRootTypeLogin);
            self->removeLaunchView();
            self->checkVersion();
        });
}

void AppDelegate::getUserInfo()
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userId"), m_userModel ? m_userModel->userId : QString()},
                         {QStringLiteral("token"), ZVCommonVariable::sharedZVCommonVariable().token()}});
    QPointer<AppDelegate> self(this);
    auto refused = [self] {
        if (!self)
            return;
        self->removeLaunchView();
        self->setRootViewControllerWithType(ZVRootTypeLogin);
        self->checkVersion();
    };
    ZVUserHTTPTool::userInfoWithParam(
        param,
        [self, refused](std::shared_ptr<ZVLoginResult> result) {
            if (!self)
                return;
            if (result->state != u"1") {
                refused();
                return;
            }
            const int type = ZVLoginViewController::applyUserInfo(*result, self->m_userModel);
            self->removeLaunchView();
            if (type >= 0)
                self->setRootViewControllerWithType(type);
            self->ensureRoot();
            self->checkVersion();
        },
        [refused](const ZVError&) { refused(); });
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

void AppDelegate::lowerBadge()
{
    auto& app = platform::Application::shared();
    if (app.applicationIconBadgeNumber() > 0)
        app.setApplicationIconBadgeNumber(app.applicationIconBadgeNumber() - 1);
}

ui::ViewController* AppDelegate::frontScreen() const
{
    ui::ViewController* vc = m_window ? m_window->rootViewController() : nullptr;
    while (vc && vc->presentedViewController())
        vc = vc->presentedViewController();
    return vc;
}

void AppDelegate::showLocalBackgroundAlert()
{
    ui::ViewController* on = frontScreen();
    if (!on)
        return;
    auto* alert = ui::AlertController::alertControllerWithTitle(QStringLiteral("local background"), QString(),
                                                                ui::AlertController::Style::Alert);
    alert->addAction(ui::AlertAction::action(QStringLiteral("取消"), ui::AlertAction::Style::Cancel));
    on->presentViewController(alert, true);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& payload, std::function<void(FetchResult)> completion)
{
    platform::PushService::shared().handleRemoteNotification(payload);
    if (completion)
        completion(FetchResult::NewData);
    if (payload.isEmpty())
        return;
    const auto record = ZVPushNotication::modelFromDictionary(payload);
    auto& app = platform::Application::shared();
    switch (app.applicationState()) {
    case platform::Application::State::Inactive:
        lowerBadge();
        return;
    case platform::Application::State::Background:
        showLocalBackgroundAlert();
        return;
    case platform::Application::State::Active:
        break;
    }
    // A push for another account (one signed in earlier on this device) is not shown.
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    if (!user || record->userId != user->userId)
        return;
    const QVariantMap setting = platform::UserDefaults::standard().dictionaryForKey(kSetting);
    if (!setting.value(QStringLiteral("notice")).toBool())
        return;
    const bool sound = setting.value(QStringLiteral("sound")).toBool();
    const bool shock = setting.value(QStringLiteral("shock")).toBool();
    platform::LocalNotification n;
    n.fireDate = platform::Scheduler::shared().now() + kLocalNotificationDelay;
    n.alertBody = record->aps ? record->aps->alert : QString();
    n.alertAction = n.alertBody;
    n.applicationIconBadgeNumber = 1;
    n.userInfo = record->userInfo();
    n.soundName = QStringLiteral("default");
    platform::PushService::shared().scheduleLocalNotification(n);
    platform::dispatch::after(kAlertDelay, [sound, shock] {
        if (shock)
            platform::SystemSound::playSystemSound(kVibrate);
        if (sound)
            platform::SystemSound::playSystemSound(kPushSound);
    });
}

void AppDelegate::didReceiveLocalNotification(const platform::LocalNotification&)
{
    switch (platform::Application::shared().applicationState()) {
    case platform::Application::State::Inactive:
        lowerBadge();
        break;
    case platform::Application::State::Background:
        showLocalBackgroundAlert();
        break;
    case platform::Application::State::Active:
        break;
    }
}

// --- version check ---

void AppDelegate::checkVersionCompletion(std::function<void(std::shared_ptr<ZVAppCheckResult>)> completion,
                                         std::function<void()> failure)
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("platform"), QStringLiteral("1")},
                         {QStringLiteral("ver"), QCoreApplication::applicationVersion()},
                         {QStringLiteral("appId"), QLatin1String(kAppId)}});
    ZVUserHTTPTool::appCheckWithParam(
        param,
        [completion](std::shared_ptr<ZVAppCheckResult> result) {
            if (result && completion)
                completion(result);
        },
        [failure](const ZVError&) {
            if (failure)
                failure();
        });
}

bool AppDelegate::openFromVersionAnswer(const QString& address)
{
    // The answer comes from the network: only web addresses go to the system.
    const QUrl url(address);
    if (!platform::Application::canOpenURL(url))
        return false;
    return platform::Application::shared().openURL(url);
}

void AppDelegate::blockScreen()
{
    if (!m_window || m_blockingView)
        return;
    auto* cover = new ui::View(ui::Screen::mainScreen().bounds());
    cover->setBackgroundColor(QColor(0, 0, 0, 0));
    m_window->addSubview(cover);
    m_blockingView = cover;
}

void AppDelegate::checkVersion()
{
    const QVariantMap stored = platform::UserDefaults::standard().dictionaryForKey(kUpdate);
    const bool hadStored = platform::UserDefaults::standard().contains(kUpdate);
    QPointer<AppDelegate> self(this);
    checkVersionCompletion([self, stored, hadStored](std::shared_ptr<ZVAppCheckResult> result) {
        if (!self)
            return;
        const auto info = result->updatail;
        if (!info)
            return;
        QVariantMap update = stored;
        auto& defaults = platform::UserDefaults::standard();
        if (info->upgrade == u"1") {
            self->m_alertManager = std::make_unique<AlertManager>();
            if (info->force == u"1") {
                const QString guide = info->guideUrl;
                self->m_alertManager->showWithTitle(
                    QStringLiteral("升级提示"),
                    QStringLiteral("亲爱的用户，由于您使用的云教学平台版本太低，将不能继续使用，请你升级至最新的云教学平台版本。"),
                    QStringLiteral("立即升级"), QStringLiteral("取消"), self->frontScreen(),
                    [self, guide] {
                        if (!self)
                            return;
                        self->openFromVersionAnswer(guide);
                        self->m_alertManager.reset();
                        self->blockScreen();
                    },
                    [self] {
                        if (!self)
                            return;
                        self->m_alertManager.reset();
                        self->blockScreen();
                    });
                return;
            }
            if (hadStored) {
                const qint64 n = update.value(QStringLiteral("count")).toLongLong();
                if (update.value(QStringLiteral("ver")).toString() == info->ver) {
                    if (n > 2) {
                        self->m_alertManager.reset();
                        return;
                    }
                    update.insert(QStringLiteral("count"), n + 1);
                } else {
                    update.insert(QStringLiteral("count"), 1);
                    update.insert(QStringLiteral("ver"), info->ver);
                }
            } else {
                update.insert(QStringLiteral("ver"), info->ver);
                update.insert(QStringLiteral("count"), 1);
            }
            defaults.setObject(update, kUpdate);
            defaults.synchronize();
            const QString upgradeUrl = info->upgradeUrl;
            self->m_alertManager->showWithTitle(
                QStringLiteral("%1更新").arg(info->ver), info->upExplain, QStringLiteral("立即升级"),
                QStringLiteral("忽略"), self->frontScreen(),
                [self, upgradeUrl] {
                    if (!self)
                        return;
                    self->openFromVersionAnswer(upgradeUrl);
                    self->m_alertManager.reset();
                },
                [self] {
                    if (self)
                        self->m_alertManager.reset();
                });
            return;
        }
        if (!info->ver.isEmpty() && update.value(QStringLiteral("ver")).toString() != info->ver) {
            update.insert(QStringLiteral("count"), 1);
            update.insert(QStringLiteral("ver"), info->ver);
            defaults.setObject(update, kUpdate);
            defaults.synchronize();
        }
    });
}
