#pragma once
// The application object started as the program starts it, against the in-process server,
// with a few ways of looking at and touching its window.
#include "AlertController.h"
#include "AppDelegate.h"
#include "Application.h"
#include "Button.h"
#include "Dispatch.h"
#include "HUDView.h"
#include "Keychain.h"
#include "NavigationController.h"
#include "PushService.h"
#include "ReleasePool.h"
#include "Scheduler.h"
#include "Screen.h"
#include "SideMenuContainer.h"
#include "SystemSound.h"
#include "TestSupport.h"
#include "UserDefaults.h"
#include "Window.h"
#include "ZVPendingViewController.h"
#include "ZVPlaceholderViewController.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace apptest {

class AppTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ui::Screen::mainScreen().setSize({320, 568});
        platform::PushService::shared().resetForTesting();
        platform::Application::shared().resetForTesting();
        platform::SystemSound::resetForTesting();
    }
    void TearDown() override
    {
        app.reset();
        platform::PushService::shared().resetForTesting();
        platform::dispatch::waitForGlobal();
        settle();
        ServerTest::TearDown();
    }

    // A later start: "firstStart" is set, and the credentials of a sign-in by hand are kept.
    static void keepCredentials(const QString& account, const QString& password = QStringLiteral("123456"))
    {
        auto& defaults = platform::UserDefaults::standard();
        defaults.setObject(true, QStringLiteral("firstStart"));
        defaults.setObject(account, QStringLiteral("userName"));
        defaults.setObject(QStringLiteral("1"), QStringLiteral("autoLogin"));
        defaults.synchronize();
        platform::Keychain::shared().setSecret(password, QStringLiteral("passWord"));
    }

    // settleAfter false returns straight after start-up, before any answer of the server can
    // have been taken in, so that what start-up itself put on screen can be checked.
    void launch(bool settleAfter = true)
    {
        app.reset();
        app = std::make_unique<AppDelegate>();
        app->didFinishLaunchingWithOptions({});
        if (!settleAfter)
            return;
        QApplication::setActiveWindow(app->window());
        (void)QTest::qWaitForWindowExposed(app->window(), 1000);
        settle();
    }
    // Until the start-up has chosen its root (or shown the sign-in screen).
    bool waitForRoot()
    {
        return zvtest::waitUntil([&] { return app->window()->rootViewController() && !app->view(); });
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            zvtest::processEvents();
            platform::Scheduler::shared().runDue();
            if (app && app->window())
                app->window()->layoutIfNeeded();
        }
        ui::ReleasePool::shared().drain();
    }
    void advance(double seconds)
    {
        zvtest::advance(seconds);
        settle();
    }

    ui::ViewController* root() const { return app->window()->rootViewController(); }
    // The screen at the bottom of the root's stack (of the content stack, for the home).
    ui::ViewController* firstScreen() const
    {
        ui::ViewController* vc = root();
        if (auto* home = qobject_cast<ui::SideMenuContainer*>(vc))
            vc = home->contentViewController();
        auto* nav = qobject_cast<ui::NavigationController*>(vc);
        return nav && !nav->viewControllers().isEmpty() ? nav->viewControllers().first() : nullptr;
    }
    // The class a screen stands for (a placeholder stands for the screen it waits for).
    static QString className(ui::ViewController* vc)
    {
        if (!vc)
            return QStringLiteral("-");
        if (auto* p = qobject_cast<ZVPlaceholderViewController*>(vc))
            return p->className();
        if (auto* p = qobject_cast<ZVPendingViewController*>(vc))
            return p->className();
        return QString::fromLatin1(vc->metaObject()->className());
    }

    ui::AlertController* visibleAlert() const
    {
        ui::AlertController* found = nullptr;
        for (ui::ViewController* vc = root(); vc; vc = vc->presentedViewController())
            if (auto* a = qobject_cast<ui::AlertController*>(vc))
                found = a;
        return found;
    }
    QString hudText() const
    {
        QString text;
        for (ui::Window* w : ui::Window::windows())
            for (ui::HUDView* hud : ui::HUDView::visibleHUDs(w))
                text = hud->labelText();
        return text;
    }
    // A real click at the view's centre in the application's window.
    void tap(const ui::View* view)
    {
        settle();
        const ui::Point p = view->frameInWindow().center();
        QTest::mouseClick(app->window()->windowHandle(), Qt::LeftButton, {}, QPoint(int(p.x), int(p.y)));
        settle();
    }
    bool tapAlertAction(const QString& title)
    {
        ui::AlertController* alert = visibleAlert();
        ui::Button* b = alert ? alert->buttonForAction(title) : nullptr;
        if (!b)
            return false;
        tap(b);
        return true;
    }

    std::unique_ptr<AppDelegate> app;
};

} // namespace apptest
