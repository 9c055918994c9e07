/*
 * Keeps every live window in a registry and tracks which one is key. The list and key pointer are
 * function-local statics holding QPointer, so deleted windows read as null and are skipped.
 * setRootViewController swaps the root view under the window's bounds. It sends appearance
 * callbacks only while the window is shown, and makeKeyAndVisible sends them on the first show.
 */
#include "Window.h"

#include "Screen.h"
#include "ViewController.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>

namespace ui {

namespace {
QList<QPointer<Window>>& allWindows()
{
    static QList<QPointer<Window>> list;
    return list;
}
QPointer<Window>& key()
{
    static QPointer<Window> w;
    return w;
}
} // namespace

Window::Window(const Rect& frame) : View()
{
    m_isWindow = true;
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setAttribute(Qt::WA_NoSystemBackground, false);
    setBackgroundColor(QColor(255, 255, 255));
    // An empty frame means the main screen's bounds.
    View::setFrame(frame.isEmpty() ? Screen::mainScreen().bounds() : frame);
    // Pins the widget to its frame so it cannot be resized.
    setFixedSize(QWidget::size());
    allWindows().append(this);
}

Window::~Window()
{
    allWindows().removeAll(this);
    if (m_root && m_root->isViewLoaded())
        m_root->view()->removeFromSuperview();
}

void Window::setFrame(const Rect& frame)
{
    // The fixed-size limits are lifted first so View::setFrame is not clamped to the old size,
    // then pinned again.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    View::setFrame(frame);
    setFixedSize(QWidget::size());
    if (m_root && m_root->isViewLoaded())
        m_root->view()->setFrame(bounds());
}

void Window::resizeEvent(QResizeEvent* event) { View::resizeEvent(event); }

void Window::closeEvent(QCloseEvent* event) { event->accept(); }

void Window::setRootViewController(ViewController* vc)
{
    if (vc == m_root)
        return;
    // The strong copy keeps the old root alive through its disappearance callbacks after m_root
    // changes.
    Strong<ViewController> old = m_root;
    const bool shown = QWidget::isVisible();
    if (old) {
        // Screens presented over the old root leave with it.
        if (old->presentedViewController())
            old->dismissViewControllerAnimated(false);
        if (shown)
            old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        if (shown)
            old->endAppearanceTransition();
    }
    m_root = vc;
    if (vc) {
        View* v = vc->view();
        v->setFrame(bounds());
        // Index 0 puts the root's view beneath any other subviews of the window.
        insertSubview(v, 0);
        v->layoutIfNeeded();
        if (shown) {
            vc->beginAppearanceTransition(true, false);
            vc->endAppearanceTransition();
        }
    }
}

void Window::makeKeyAndVisible()
{
    key() = this;
    const bool wasShown = QWidget::isVisible();
    show();
    activateWindow();
    // Only the first show sends the appearance, as setRootViewController sends none while hidden.
    if (!wasShown && m_root) {
        m_root->view()->layoutIfNeeded();
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
}

QList<Window*> Window::windows()
{
    QList<Window*> list;
    for (const auto& w : allWindows())
        if (w)
            list.append(w);
    return list;
}

Window* Window::keyWindow()
{
    // With no key window set, or once it is deleted, the front-most live window serves.
    if (key())
        return key();
    const auto list = windows();
    return list.isEmpty() ? nullptr : list.last();
}

void Window::mousePressEvent(QMouseEvent* event) { event->accept(); }

} // namespace ui
