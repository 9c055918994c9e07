// The program entry: the application object takes over once the Qt application exists.
#include "AppDelegate.h"
#include "Application.h"
#include "Dispatch.h"
#include "FirstFrameProbe.h"
#include "Image.h"
#include "NavigationController.h"
#include "Scheduler.h"
#include "SideMenuContainer.h"
#include "WebSchemes.h"
#include "Window.h"
#include "ZVCloudTeachScreens.h"
#include "ZVCloudWorkScreens.h"
#include "ZVCloudWorkWebViewController.h"
#include "ZVHomeworkScreens.h"
#include "ZVImageAssets.h"
#include "ZVLearnScreens.h"
#include "ZVLoginViewController.h"
#include "ZVModules.h"
#include "ZVNotificationScreens.h"
#include "ZVScreenRegistry.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QUrl>
#include <unistd.h>

namespace {
// ZARVO_SNAPSHOT=<file.png> saves a picture of the window ZARVO_SNAPSHOT_AFTER seconds (3 by
// default) after start-up, for checking a run without a screen in front of it.
void scheduleSnapshot()
{
    const QString path = qEnvironmentVariable("ZARVO_SNAPSHOT");
    if (path.isEmpty())
        return;
    bool ok = false;
    double after = qEnvironmentVariable("ZARVO_SNAPSHOT_AFTER").toDouble(&ok);
    if (!ok)
        after = 3;
    QTimer::singleShot(int(after * 1000), [path] {
        if (ui::Window* w = ui::Window::keyWindow())
            w->grab().save(path);
    });
}

// ZARVO_FIRST_FRAME=signin ends the process once the sign-in screen has been painted, =home once
// the signed-in home has (after the automatic sign-in): the start-up benchmark times both.
void probeFirstFrame(const AppDelegate& delegate)
{
    const QString wanted = qEnvironmentVariable("ZARVO_FIRST_FRAME");
    if (wanted.isEmpty())
        return;
    const bool home = wanted == u"home";
    new FirstFrameProbe([&delegate, home] {
        ui::Window* w = delegate.window();
        ui::ViewController* root = w ? w->rootViewController() : nullptr;
        if (!root || delegate.view())
            return false;
        if (home)
            return qobject_cast<ui::SideMenuContainer*>(root) != nullptr;
        auto* stack = qobject_cast<ui::NavigationController*>(root);
        return stack && qobject_cast<ZVLoginViewController*>(stack->topViewController());
    }, qApp);
}
// ZARVO_OPEN_DOCUMENT=<address> opens that file in the document view over the first screen, as a
// tap on an attachment does: a document looked at, or a test of the real program, without the
// screens that lead to it.
void openDocument(const AppDelegate& delegate)
{
    const QString address = qEnvironmentVariable("ZARVO_OPEN_DOCUMENT");
    if (address.isEmpty())
        return;
    auto* wait = new QTimer(qApp);
    QObject::connect(wait, &QTimer::timeout, wait, [wait, address, &delegate] {
        ui::Window* w = delegate.window();
        ui::ViewController* root = w ? w->rootViewController() : nullptr;
        if (auto* home = qobject_cast<ui::SideMenuContainer*>(root))
            root = home->contentViewController();
        auto* stack = qobject_cast<ui::NavigationController*>(root);
        if (!stack || delegate.view())
            return;
        wait->deleteLater();
        ui::ViewController* page = ZVScreenRegistry::create(QStringLiteral("ZVCloudWorkWebViewController"));
        page->setProperty("urlStr", address);
        page->setProperty("fileName", QUrl(address).fileName());
        stack->pushViewController(page, false);
    });
    wait->start(50);
}
// What converters killed with an earlier run left (copies of documents, many megabytes of
// temporary files) goes soon after the start rather than when the next office document is opened,
// which may be never: beside the app, once its first screen has had its time, and never what
// another window's converter on the same data folder holds.
void removeConverterLeftovers()
{
    const auto remove = [] { ZVCloudWorkWebViewController::converter().removeLeftovers(); };
    platform::dispatch::after(2, [remove] { platform::dispatch::global(remove); });
}
} // namespace

int main(int argc, char** argv)
{
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    platform::registerWebSchemes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarvo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zarvo"));
    QApplication::setOrganizationName(QStringLiteral("Zarvo"));
    QApplication::setApplicationVersion(QStringLiteral(ZARVO_VERSION));
    ZVImageAssets::install();   // before anything looks an image up
    ZVModules::install();
    // The logo of the sign-in screen doubles as the window's and the tray's icon.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ui::Image::named(QStringLiteral("login_image_background_backImage")).qimage())));
    scheduleSnapshot();
    // Before the first screen: a menu row, a drawer row or a push may name any of them.
    registerHomeworkScreens();
    registerCloudTeachScreens();
    registerCloudWorkScreens();
    registerNotificationScreens();
    registerLearnScreens();
    AppDelegate delegate;
    probeFirstFrame(delegate);
    openDocument(delegate);
    removeConverterLeftovers();
    return platform::Application::main(&delegate);
}
