#pragma once
#include "Application.h"
#include "PushService.h"
#include "ImageView.h"
#include "RefCounted.h"
#include "Window.h"
#include "ZVAppCheckResult.h"
#include "ZVSignIn.h"
#include "ZVUserModel.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class AlertManager;
class ZVFirstFrameWatch;
class ZVPushHandler;
class ZVVersionChecker;

namespace ui {
class ImageView;
class View;
class ViewController;
class Window;
struct Size;
} // namespace ui

// The application object: start-up (local database in the background, push registration,
// default settings, the window, then the sign-in screen or the automatic sign-in behind the
// launch image), the choice of the window's root by the user's duty and status, and the
// life-cycle handlers. Pushes go to a ZVPushHandler and the version check to a ZVVersionChecker.
class AppDelegate : public QObject, public platform::ApplicationDelegate, public platform::PushServiceDelegate {
    Q_OBJECT
public:
    static constexpr int kLaunchViewTag = 23;

    AppDelegate();
    ~AppDelegate() override;
    // The application object of the running process (nullptr before it is made).
    static AppDelegate* sharedDelegate();

    ui::Window* window() const { return m_window.get(); }
    std::shared_ptr<ZVUserModel> userModel() const { return m_userModel; }
    ui::ImageView* view() const { return m_launchView; }
    // The alert of the version check while it is shown.
    AlertManager* alertManager() const;
    // The cover a required update puts over every screen (nullptr until then).
    ui::View* blockingView() const;

    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions) override;
    void setRootViewControllerWithType(int type);
    // The automatic sign-in with the kept credentials, then the user information.
    void post();
    // The user information of the kept sign-in record again.
    void getUserInfo();

    void applicationWillResignActive() override {}
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidBecomeActive() override {}
    void applicationWillTerminate() override;

    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) override;
    // A push handed over without a fetch: only the push client's handling.
    void didReceiveRemoteNotification(const QVariantMap& payload);
    void didReceiveRemoteNotification(const QVariantMap& payload,
                                      std::function<void(FetchResult)> completion) override;
    void didReceiveLocalNotification(const platform::LocalNotification& notification) override;

    void checkVersion();
    // The version answer goes to the block; a transport failure goes to the failure block,
    // so that a caller with a busy message can end it.
    void checkVersionCompletion(std::function<void(std::shared_ptr<ZVAppCheckResult>)> completion,
                                std::function<void()> failure = {});

    // The launch image for a window of that size.
    static QString launchImageName(double width, double height);
    static QVariantMap defaultSettings();

private:
    void startupWithoutSignIn();
    // Runs job once the window's first frame is on screen (at once when it already is): start-up
    // work the first screen does not show.
    void afterFirstFrame(std::function<void()> job);
    void runAfterFirstFrame();
    // Where a sign-in at start-up ends: the root, the launch image gone, the version check.
    ZVSignIn::Handlers signInHandlers();
    void removeLaunchView();
    void ensureRoot();
    void makeHome(bool whiteMenu);
    void setRoot(ui::ViewController* vc);
    // Where an alert goes: the screen presented last over the root.
    ui::ViewController* frontScreen() const;

    ui::Strong<ui::Window> m_window;
    std::shared_ptr<ZVUserModel> m_userModel;
    QPointer<ui::ImageView> m_launchView;
    std::unique_ptr<ZVPushHandler> m_pushHandler;
    std::unique_ptr<ZVVersionChecker> m_versionChecker;
    std::vector<std::function<void()>> m_afterFirstFrame;
    QPointer<ZVFirstFrameWatch> m_firstFrameWatch;
    bool m_firstFrameShown = false;
    platform::Application::BackgroundTaskIdentifier m_backgroundTask = platform::Application::InvalidBackgroundTask;
};
