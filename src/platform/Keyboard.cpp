/*
 * Drives the keyboard singleton from application focus. A widget whose zvTextInput property is
 * true brings it up; anything else takes it down. show and hide post the will-change-frame and
 * will notifications at once, and the did notification after animationDuration through one
 * Scheduler task. That task's id is kept so that a quick reversal cancels the stale did
 * notification.
 */
#include "Keyboard.h"

#include "Scheduler.h"
#include "Screen.h"

#include <QApplication>
#include <QWidget>

namespace platform {

Keyboard& Keyboard::shared()
{
    static Keyboard* keyboard = new Keyboard();
    return *keyboard;
}

Keyboard::Keyboard()
{
    // Without an application object no focus is tracked; show and hide still work when called
    // directly.
    if (qApp)
        connect(qApp, &QApplication::focusChanged, this, &Keyboard::focusChanged);
}

ui::Rect Keyboard::shownFrame() const
{
    const ui::Size s = ui::Screen::mainScreen().size();
    // With the default height of 0, the shown frame is a zero-height strip at the bottom edge.
    // With 216 on an 812-high screen, it starts at y 596.
    return {0, s.height - m_height, s.width, m_height};
}

ui::Rect Keyboard::hiddenFrame() const
{
    const ui::Size s = ui::Screen::mainScreen().size();
    return {0, s.height, s.width, m_height};
}

void Keyboard::focusChanged(QWidget*, QWidget* now)
{
    // A null new focus counts as no text input and hides the keyboard.
    const bool textInput = now && now->property("zvTextInput").toBool();
    if (textInput)
        show();
    else
        hide();
}

void Keyboard::post(const QString& name, const ui::Rect& begin, const ui::Rect& end)
{
    QVariantMap info;
    info.insert(FrameEndUserInfoKey, end.toQt());
    info.insert(FrameBeginUserInfoKey, begin.toQt());
    info.insert(AnimationDurationUserInfoKey, animationDuration);
    info.insert(AnimationCurveUserInfoKey, animationCurve);
    NotificationCenter::defaultCenter().post(name, nullptr, info);
}

void Keyboard::show()
{
    if (m_visible)
        return;
    m_visible = true;
    if (m_didTask)
        Scheduler::shared().cancel(m_didTask);
    post(WillChangeFrameNotification, hiddenFrame(), shownFrame());
    post(WillShowNotification, hiddenFrame(), shownFrame());
    m_didTask = Scheduler::shared().after(animationDuration, [this] {
        m_didTask = 0;
        post(DidShowNotification, hiddenFrame(), shownFrame());
    });
}

void Keyboard::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    if (m_didTask)
        Scheduler::shared().cancel(m_didTask);
    post(WillChangeFrameNotification, shownFrame(), hiddenFrame());
    post(WillHideNotification, shownFrame(), hiddenFrame());
    m_didTask = Scheduler::shared().after(animationDuration, [this] {
        m_didTask = 0;
        post(DidHideNotification, shownFrame(), hiddenFrame());
    });
}

ui::Rect Keyboard::frameEnd(const Notification& n)
{
    return ui::Rect::fromQt(n.userInfo.value(FrameEndUserInfoKey).toRectF());
}

double Keyboard::duration(const Notification& n) { return n.userInfo.value(AnimationDurationUserInfoKey).toDouble(); }

} // namespace platform
