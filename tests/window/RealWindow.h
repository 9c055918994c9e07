#pragma once
// The application in a real window on an X server of the test's own (Xvfb, Qt's xcb platform),
// against the in-process local server. After each step the pixels the X server shows are read
// back and compared with what a fresh paint of the whole window draws: whatever a transition
// left behind on screen shows up there, where a grab() of the widgets repaints everything and
// cannot see it.
#include "AppTestSupport.h"
#include "Application.h"
#include "Dispatch.h"
#include "HUDView.h"
#include "ImageLoader.h"
#include "Keyboard.h"
#include "Label.h"
#include "NavigationController.h"
#include "PushService.h"
#include "ReleasePool.h"
#include "ScreenHarness.h"
#include "Scheduler.h"
#include "Screen.h"
#include "SideMenuContainer.h"
#include "SystemSound.h"
#include "TestSupport.h"
#include "TextField.h"
#include "Window.h"
#include "ZVDefaultPageView.h"
#include "ZVHUD.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QNetworkReply>
#include <QScreen>
#include <QTest>
#include <memory>

namespace windowtest {

class RealWindow : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "the real-window tests run on an X server";
        // A blinking caret would differ between two reads of the same picture.
        QApplication::setCursorFlashTime(0);
        ui::Screen::mainScreen().setSize({375, 667});
    }

    void launch()
    {
        AppTest::launch(false);
        QApplication::setActiveWindow(window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window(), 5000));
        settle();
    }
    // The app's window, or one a test made itself.
    ui::Window* window() const { return m_own ? m_own : app->window(); }
    void useWindow(ui::Window* w) { m_own = w; }
    ui::SideMenuContainer* home() const { return qobject_cast<ui::SideMenuContainer*>(root()); }
    ui::NavigationController* contentStack() const
    {
        return home() ? qobject_cast<ui::NavigationController*>(home()->contentViewController()) : nullptr;
    }
    ui::ViewController* shownScreen() const
    {
        ui::NavigationController* nav = contentStack();
        return nav ? nav->topViewController() : nullptr;
    }

    // Lets queued work, layout and painting run; what is painted is sent to the X server.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            zvtest::processEvents();
            platform::Scheduler::shared().runDue();
            if (m_own || (app && app->window()))
                window()->layoutIfNeeded();
        }
        zvtest::processEvents();
        ui::ReleasePool::shared().drain();
    }
    // Moves the virtual clock a frame at a time, painting each frame as the screen would.
    void frames(double seconds)
    {
        constexpr double frame = 1.0 / 60;
        for (double t = 0; t < seconds; t += frame) {
            zvtest::advance(std::min(frame, seconds - t));
            settle();
        }
        settle();
    }
    // Waits for server answers, painting frames meanwhile.
    bool waitUntil(const std::function<bool()>& done, int timeoutMs = zvtest::kAnswerWaitMs)
    {
        const bool ok = zvtest::waitUntil(done, timeoutMs);
        settle();
        return ok;
    }

    void tapAt(ui::Point p)
    {
        settle();
        QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, {}, QPoint(int(p.x), int(p.y)));
        settle();
    }
    void tap(const ui::View* view)
    {
        ASSERT_NE(view, nullptr);
        tapAt(view->frameInWindow().center());
    }
    // A finger put down, moved in steps, and (unless held) lifted.
    void drag(ui::Point from, ui::Point to, int steps, bool release = true)
    {
        QWindow* w = window()->windowHandle();
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(int(from.x), int(from.y)));
        for (int i = 1; i <= steps; ++i) {
            const double f = double(i) / steps;
            QMouseEvent move(QEvent::MouseMove, QPointF(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f),
                             w->mapToGlobal(QPointF(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f)),
                             Qt::NoButton, Qt::LeftButton, {});
            QGuiApplication::sendEvent(w, &move);
            frames(1.0 / 60);
        }
        if (release)
            lift(to);
    }
    void lift(ui::Point at)
    {
        QTest::mouseRelease(window()->windowHandle(), Qt::LeftButton, {}, QPoint(int(at.x), int(at.y)));
        settle();
    }
    void typeInto(ui::TextField* field, const QString& text)
    {
        tap(field);
        frames(platform::Keyboard::animationDuration);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
        settle();
    }

    // No answer of the server or picture still on its way: what the window shows stays put
    // until the test's next step (the clock does not move meanwhile).
    void quiesce()
    {
        const auto busy = [] {
            QList<QNetworkReply*> replies = qApp->findChildren<QNetworkReply*>();
            replies += platform::ImageLoader::shared().findChildren<QNetworkReply*>();
            replies += platform::PushService::shared().findChildren<QNetworkReply*>();
            for (QNetworkReply* r : replies)
                if (!r->isFinished())
                    return true;
            return false;
        };
        for (int quiet = 0; quiet < 3;) {
            platform::dispatch::waitForGlobal();
            settle();
            quiet = busy() ? 0 : quiet + 1;
            if (quiet == 0)
                zvtest::waitUntil([&] { return !busy(); }, 15000);
        }
    }

    // The pixels the X server shows where the window lies, read from the screen rather than from
    // the window: whatever X window shows them (one made anew has another id), or none.
    QImage shown()
    {
        settle();
        return onScreen();
    }
    // The same without letting anything run first.
    QImage onScreen()
    {
        QWidget* w = window();
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        return w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The whole window painted anew from nothing, as a change of its size has it: one pixel
    // wider and back, each step taken in by the X server and painted before the next. Qt then
    // makes its pixels anew and every widget paints into them, whichever it takes as opaque.
    void repaintEverything()
    {
        QWidget* w = window();
        const QSize size = w->size();
        // Asked of the X window itself, as a window manager or a user would: the app's window
        // keeps a fixed size of its own.
        for (const QSize& step : {QSize(size.width() + 1, size.height()), size}) {
            w->windowHandle()->resize(step);
            const bool applied = QTest::qWaitFor([&] {
                zvtest::processEvents();
                return w->windowHandle()->geometry().size() == step && w->size() == step;
            }, 5000);
            ASSERT_TRUE(applied) << "the X server did not take the window's size";
            settle();
        }
    }

    // What the window shows after the step matches a fresh paint of all of it, within the
    // smoothing of an edge (2 levels a channel). Both pictures are kept when they differ.
    void expectFresh(const QString& step)
    {
        SCOPED_TRACE(step.toStdString());
        quiesce();
        const QImage before = shown();
        repaintEverything();
        const QImage after = shown();
        ASSERT_EQ(before.size(), after.size());
        ASSERT_FALSE(before.isNull());
        qint64 differing = 0;
        for (int y = 0; y < before.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
            for (int x = 0; x < before.width(); ++x) {
                if (std::abs(qRed(a[x]) - qRed(b[x])) > 2 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 2
                    || std::abs(qBlue(a[x]) - qBlue(b[x])) > 2)
                    ++differing;
            }
        }
        ++m_steps;
        if (differing == 0)
            return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString dir = zvtest::ScreenHarness::screenshotDir() + QStringLiteral("/window");
        QDir().mkpath(dir);
        const QString stem = dir + QStringLiteral("/%1.%2-%3-%4")
                                       .arg(QLatin1String(info->test_suite_name()), QLatin1String(info->name()))
                                       .arg(m_steps, 2, 10, QLatin1Char('0'))
                                       .arg(QString(step).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_")));
        before.save(stem + QStringLiteral("-shown.png"));
        after.save(stem + QStringLiteral("-fresh.png"));
        ADD_FAILURE() << differing << " pixels on screen differ from a fresh paint; see " << stem.toStdString()
                      << "-shown.png and -fresh.png";
    }

    // The screen's load has just been answered with a failure that says `says`: its page says it
    // under the toast and, once the toast has gone, alone; each time as a fresh paint draws it.
    template <class Screen>
    void expectFailedPage(Screen* screen, const QString& says)
    {
        frames(ui::HUDView::animationDuration + 0.1);
        ZVDefaultPageView* page = screen->failedPage();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisibleOnScreen());
        EXPECT_EQ(page->titleLabel()->text(), says);
        expectFresh(QStringLiteral("failed, with the toast"));
        frames(ZVHUD::maximumToastDuration + ui::HUDView::animationDuration);
        EXPECT_TRUE(ui::HUDView::visibleHUDs(window()).isEmpty());
        EXPECT_TRUE(page->isVisibleOnScreen());
        expectFresh(QStringLiteral("failed"));
    }

private:
    int m_steps = 0;
    ui::Window* m_own = nullptr;
};

// The same with a window of the test's own (the harness's) in place of the app's.
class OwnWindow : public RealWindow {
protected:
    // The window of that size, with the screen at its root; the navigation stack's when `stacked`.
    void openOwnWindow(ui::Size size, ui::ViewController* root, bool stacked = false)
    {
        h = std::make_unique<zvtest::ScreenHarness>(size);
        useWindow(h->window());
        if (stacked)
            nav = h->openInNavigation(root);
        else
            h->open(root);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(h->window(), 5000));
    }
    void TearDown() override
    {
        useWindow(nullptr);
        h.reset();
        RealWindow::TearDown();
    }
    std::unique_ptr<zvtest::ScreenHarness> h;
    ui::NavigationController* nav = nullptr;
};

} // namespace windowtest
