/*
 * An application-wide event filter that turns left-button mouse events into touches for gesture
 * recognizers. A press collects the enabled recognizers of the pressed widget and of its ancestors
 * into m_active, innermost first, and starts each one; the moves and the release go to that same
 * list. Once one recognizer has begun, the others are cancelled. A begun recognizer that cancels
 * touches in view also stops the tracking of every Control above the pressed widget. The filter
 * never consumes an event, so the widgets still receive every mouse event.
 */
#include "GestureDispatcher.h"

#include "Control.h"
#include "GestureRecognizer.h"
#include "Scheduler.h"
#include "TextView.h"
#include "View.h"

#include <QApplication>
#include <QMouseEvent>

namespace ui {

void GestureDispatcher::install()
{
    // The static pointer makes install idempotent. Only the first call made while a QApplication
    // exists creates and installs the filter, and the filter is never deleted.
    static GestureDispatcher* dispatcher = nullptr;
    if (dispatcher || !qApp)
        return;
    dispatcher = new GestureDispatcher();
    qApp->installEventFilter(dispatcher);
}

void GestureDispatcher::begin(QWidget* target, QMouseEvent* e)
{
    // A new press cancels whatever the previous touch left active, for example when its release
    // never arrived.
    for (auto& g : m_active)
        if (g)
            g->touchCancelled();
    m_active.clear();
    m_target = target;
    const Point p = Point::fromQt(e->scenePosition());
    const double now = platform::Scheduler::shared().now();
    // Once a Control, TextView or widget with the zvTextInput property is met on the way up, this
    // stays true for every ancestor above it.
    bool insideControl = false;
    for (QWidget* w = target; w; w = w->parentWidget()) {
        // Text inputs keep their taps too: a tap into a field or text view places the caret.
        if (qobject_cast<Control*>(w) || qobject_cast<TextView*>(w) || w->property("zvTextInput").toBool())
            insideControl = true;
        auto* v = qobject_cast<View*>(w);
        if (!v)
            continue;
        for (GestureRecognizer* g : v->gestureRecognizers()) {
            if (!g->isEnabled())
                continue;
            // Tap recognizers on views above a control or text input are skipped. Those attached
            // to the Control or TextView itself are kept.
            if (g->isTap() && insideControl && !qobject_cast<Control*>(w) && !qobject_cast<TextView*>(w))
                continue;
            if (g->delegate() && !g->delegate()->gestureRecognizerShouldReceiveTouch(g, p))
                continue;
            m_active.append(g);
        }
    }
    // The recognizers start only after the whole chain is collected, and all of them get the same
    // point and time.
    for (auto& g : m_active)
        if (g)
            g->touchBegan(p, now);
}

bool GestureDispatcher::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    auto* e = static_cast<QMouseEvent*>(event);
    // For a press or release, button() is the button that changed. For a move it is NoButton, so
    // buttons() shows whether the left button is held.
    if (e->button() != Qt::LeftButton && !(e->buttons() & Qt::LeftButton))
        return false;
    // A touch no view took travels up to the superviews as copies; count it once.
    const Point p = Point::fromQt(e->scenePosition());
    if (int(type) == m_lastType && e->timestamp() == m_lastStamp && p == m_lastPoint)
        return false;
    m_lastType = int(type);
    m_lastStamp = e->timestamp();
    m_lastPoint = p;
    const double now = platform::Scheduler::shared().now();
    // Once one recognizer owns the touch the others give up, as recognizers do not run
    // together on the phone.
    const auto settleOwner = [this] {
        for (auto& g : m_active) {
            if (g && g->hasBegun()) {
                for (auto& other : m_active)
                    if (other && other != g)
                        other->touchCancelled();
                // The first begun recognizer in m_active order wins, so an inner view's recognizer
                // is preferred over an outer one's.
                m_active = {g};
                return;
            }
        }
    };

    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        begin(w, e);
        return false;
    }
    if (type == QEvent::MouseMove) {
        // Ownership is settled on both sides of the moves. Before, so a recognizer that began on
        // an earlier move keeps the touch alone. After, so one that begins on this move cancels
        // the rest.
        settleOwner();
        bool took = false;
        for (auto& g : m_active) {
            if (!g)
                continue;
            g->touchMoved(p, now);
            took = took || (g->hasBegun() && g->cancelsTouchesInView());
        }
        settleOwner();
        if (took) {
            for (QWidget* cur = m_target; cur; cur = cur->parentWidget())
                if (auto* c = qobject_cast<Control*>(cur))
                    c->cancelTracking();
        }
        return false;
    }
    // Release
    settleOwner();
    // The list is copied and cleared before touchEnded runs, so an action that changes m_active
    // cannot disturb this loop.
    const auto active = m_active;
    m_active.clear();
    for (auto& g : active)
        if (g)
            g->touchEnded(p, now);
    return false;
}

} // namespace ui
