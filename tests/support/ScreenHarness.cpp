/*
 * Drives one window of the app's UI toolkit for screen tests: the constructor sizes the main
 * screen and hides the keyboard, open() roots a view controller in the window, and gestures and
 * typing go in as Qt mouse and key events on the window. settle() is the step shared by nearly
 * every action, run before and after it: three rounds of Qt events, due scheduled work and layout,
 * then a drain of the release pool, so a test reads the window only once an action's effects have
 * landed. Lookups walk the shown view tree back to front, and the destructor detaches the root
 * controller before the window is deleted.
 */
#include "ScreenHarness.h"

#include "AlertController.h"
#include "Button.h"
#include "HUDView.h"
#include "Keyboard.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "ReleasePool.h"
#include "Scheduler.h"
#include "Screen.h"
#include "TestSupport.h"
#include "TextField.h"
#include "TextView.h"
#include "Window.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextCursor>

#ifndef ZARVO_SCREENSHOT_DEFAULT_DIR
// The screenshot folder used when ZARVO_SCREENSHOT_DIR is unset; a build can define another.
#define ZARVO_SCREENSHOT_DEFAULT_DIR "screenshots"
#endif

namespace zvtest {

namespace {
// Floors each coordinate, so (10.7, 3.2) lands on pixel (10, 3) and -0.5 becomes -1.
QPoint toQt(ui::Point p) { return QPoint(int(std::floor(p.x)), int(std::floor(p.y))); }

// One key press and release per character, the character as the events' text: the test
// library's key clicks take ASCII only, and Chinese is what users type. Printable ASCII keeps
// its key code, a line break is Return.
void sendText(QWidget* editor, const QString& text)
{
    for (const QChar ch : text) {
        int key = 0;
        // A character that is neither a line break nor printable ASCII keeps key code 0 and
        // reaches the editor only as the event's text.
        if (ch == u'\n')
            key = Qt::Key_Return;
        else if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f)
            key = ch.toUpper().unicode();   // Qt's key codes for these are their upper-case ASCII
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &release);
    }
}

// Views in painting order (back to front), only those on screen.
void collect(ui::View* v, QList<ui::View*>& out)
{
    // A hidden or nearly transparent view is dropped together with everything it holds, as the
    // user cannot see any of it.
    if (!v || v->isHidden() || v->alpha() <= 0.01)
        return;
    out.append(v);
    for (ui::View* sub : v->subviews())
        collect(sub, out);
}
} // namespace

ScreenHarness::ScreenHarness(ui::Size screen)
{
    // The screen is sized before the window is built with the same rect.
    ui::Screen::mainScreen().setSize(screen);
    platform::Keyboard::shared().hide();
    // As on the desktop: a test that simulates an on-screen keyboard sets its height itself.
    platform::Keyboard::shared().setHeight(0);
    m_window = new ui::Window(ui::Rect({0, 0}, screen));
    m_keep = m_window;
}

ScreenHarness::~ScreenHarness()
{
    // The root controller is detached and the window hidden before m_keep is reset and the window
    // deleted; the pool is drained last, so objects released during teardown go too.
    m_window->setRootViewController(nullptr);
    m_window->hide();
    m_keep.reset();
    delete m_window;
    ui::ReleasePool::shared().drain();
}

void ScreenHarness::open(ui::ViewController* vc)
{
    m_window->setRootViewController(vc);
    m_window->makeKeyAndVisible();
    QApplication::setActiveWindow(m_window);
    (void)QTest::qWaitForWindowExposed(m_window, 1000);
    settle();
}

ui::NavigationController* ScreenHarness::openInNavigation(ui::ViewController* vc)
{
    auto* nav = new ui::NavigationController(vc);
    open(nav);
    return nav;
}

void ScreenHarness::settle()
{
    // Three rounds let work that one round queues, such as a scheduled call posting events or a
    // layout scheduling more, run in the next.
    for (int i = 0; i < 3; ++i) {
        processEvents();
        platform::Scheduler::shared().runDue();
        m_window->layoutIfNeeded();
    }
    ui::ReleasePool::shared().drain();
}

void ScreenHarness::advance(double seconds)
{
    // Moves the tests' clock, then settles so whatever fell due by then has run before the caller
    // looks.
    zvtest::advance(seconds);
    settle();
}

bool ScreenHarness::tapAt(ui::Point p)
{
    settle();
    // A point outside the window is refused without sending anything; the right and bottom edges
    // count as outside.
    if (p.x < 0 || p.y < 0 || p.x >= m_window->width() || p.y >= m_window->height())
        return false;
    QPoint q = toQt(p);
    if (q.isNull())
        q = QPoint(0, 1);   // QTest reads (0, 0) as "the centre"
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, q);
    settle();
    return true;
}

bool ScreenHarness::tap(const ui::View* view)
{
    if (!view)
        return false;
    const ui::Rect r = view->frameInWindow();
    return tapAt(r.center());
}

void ScreenHarness::longPress(const ui::View* view, double seconds)
{
    settle();
    const QPoint q = toQt(view->frameInWindow().center());
    // The button stays down while the test clock advances, so the press lasts `seconds` of test
    // time, not real time.
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, q);
    advance(seconds);
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, q);
    settle();
}

void ScreenHarness::drag(ui::Point from, ui::Point to, int steps)
{
    settle();
    QWindow* w = m_window->windowHandle();
    QTest::mousePress(w, Qt::LeftButton, {}, toQt(from));
    // Moves in `steps` even steps ending exactly on `to`, 16 ms apart; 12 steps from y 20 to 170
    // move 12.5 points each.
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        QTest::mouseMove(w, toQt({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}), 16);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, toQt(to));
    settle();
}

bool ScreenHarness::tapBarItem(ui::BarButtonItem* item)
{
    const QList<ui::NavigationBar*> bars = m_window->findChildren<ui::NavigationBar*>();
    for (ui::NavigationBar* bar : bars) {
        // Only a bar on screen is asked for the item's view, and the first bar that has one takes
        // the tap.
        if (!bar->isVisibleOnScreen())
            continue;
        if (ui::View* v = bar->viewForItem(item))
            return tap(v);
    }
    return false;
}

bool ScreenHarness::tapBack(ui::NavigationController* nav)
{
    ui::Button* back = nav->navigationBar()->backButton();
    if (back && back->isVisibleOnScreen())
        return tap(back);
    // A left item standing in for the back button.
    const auto lefts = nav->navigationBar()->leftItemViews();
    // With no back button on screen, the first left item view is tapped; false when there is none.
    return !lefts.isEmpty() && tap(lefts.first());
}

void ScreenHarness::typeText(ui::TextField* field, const QString& text)
{
    // Tapping only when the field is not first responder keeps a second call from tapping again.
    if (!field->isFirstResponder())
        tap(field);
    sendText(field->editor(), text);
    settle();
}

void ScreenHarness::typeText(ui::TextView* view, const QString& text)
{
    if (!view->isFirstResponder())
        tap(view);
    sendText(view->editor(), text);
    settle();
}

void ScreenHarness::pressReturn(ui::TextField* field)
{
    // Return and Backspace are plain keys, so the test library's key clicks serve here.
    QTest::keyClick(field->editor(), Qt::Key_Return);
    settle();
}

void ScreenHarness::pressBackspace(ui::TextField* field, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
    settle();
}

QList<ui::View*> ScreenHarness::findViewsWithText(const QString& text) const
{
    QList<ui::View*> all, found;
    collect(m_window, all);
    for (ui::View* v : all) {
        if (auto* b = qobject_cast<ui::Button*>(v)) {
            if (b->currentTitle() == text)
                found.append(b);
        } else if (auto* l = qobject_cast<ui::Label*>(v)) {
            // A label inside a button is skipped, so a button's title is found once, as the button
            // itself.
            if (l->text() == text && !qobject_cast<ui::Button*>(l->superview()))
                found.append(l);
        } else if (auto* f = qobject_cast<ui::TextField*>(v)) {
            if (f->text() == text)
                found.append(f);
        } else if (auto* t = qobject_cast<ui::TextView*>(v)) {
            if (t->text() == text)
                found.append(t);
        }
    }
    return found;
}

ui::View* ScreenHarness::findViewWithText(const QString& text) const
{
    const auto list = findViewsWithText(text);
    // The last match is the frontmost, since collect lists views back to front.
    return list.isEmpty() ? nullptr : list.last();
}

QStringList ScreenHarness::visibleTexts() const
{
    QList<ui::View*> all;
    collect(m_window, all);
    QStringList texts;
    for (ui::View* v : all) {
        // Each view gives at most one text, and empty texts are left out.
        if (auto* l = qobject_cast<ui::Label*>(v); l && !l->text().isEmpty())
            texts.append(l->text());
        else if (auto* f = qobject_cast<ui::TextField*>(v); f && !f->text().isEmpty())
            texts.append(f->text());
        else if (auto* t = qobject_cast<ui::TextView*>(v); t && !t->text().isEmpty())
            texts.append(t->text());
    }
    return texts;
}

QStringList ScreenHarness::hudTexts() const
{
    QStringList texts;
    // Every window is searched, not only the harness's own, so a HUD shown over another window
    // counts.
    for (ui::Window* w : ui::Window::windows())
        for (ui::HUDView* hud : ui::HUDView::visibleHUDs(w))
            texts.append(hud->labelText());
    return texts;
}

QString ScreenHarness::hudText() const
{
    const auto texts = hudTexts();
    return texts.isEmpty() ? QString() : texts.last();
}

ui::AlertController* ScreenHarness::visibleAlert() const
{
    ui::ViewController* vc = m_window->rootViewController();
    ui::AlertController* found = nullptr;
    // Follows the chain of presented controllers from the root; the last alert met is the topmost
    // one.
    while (vc) {
        if (auto* a = qobject_cast<ui::AlertController*>(vc))
            found = a;
        vc = vc->presentedViewController();
    }
    return found;
}

bool ScreenHarness::tapAlertAction(const QString& title)
{
    ui::AlertController* alert = visibleAlert();
    if (!alert)
        return false;
    ui::Button* b = alert->buttonForAction(title);
    return b && tap(b);
}

QImage ScreenHarness::shownImage()
{
    settle();
    // Grabs what the screen shows of the window, whereas screenshot() has the window render
    // itself.
    return m_window->windowHandle()->screen()->grabWindow(m_window->winId()).toImage();
}

QString ScreenHarness::screenshotDir()
{
    QString dir = qEnvironmentVariable("ZARVO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(ZARVO_SCREENSHOT_DEFAULT_DIR);
    // The folder is made on each call; one that already exists is left as it is.
    QDir().mkpath(dir);
    return dir;
}

QString ScreenHarness::screenshot(const QString& name)
{
    settle();
    QString file = name;
    // ".png" is added unless the name already ends with it.
    if (!file.endsWith(u".png"))
        file += QStringLiteral(".png");
    const QString path = screenshotDir() + u'/' + file;
    m_window->grab().save(path, "PNG");
    return path;
}

double textStartInWindow(const ui::TextView* view)
{
    QPlainTextEdit* editor = view->editor();
    // A cursor at the document's start gives the caret of the first character; its top-left,
    // mapped from the viewport into the editor's top-level window, is where the text begins
    // horizontally.
    const QRect caret = editor->cursorRect(QTextCursor(editor->document()));
    return editor->viewport()->mapTo(editor->window(), caret.topLeft()).x();
}

} // namespace zvtest
