/*
 * Follows a left-button press through moves and release, keeping the highlight in step with
 * whether the pointer is near the control, and runs the target actions whose event mask matches. A
 * target's context is held as a QPointer: once that object is destroyed, sending skips the target
 * and hasTargets ignores it, but it stays listed until removed. Each setter calls stateChanged
 * only when its value really changes.
 */
#include "Control.h"

#include <QMouseEvent>

namespace ui {

Control::Control(const Rect& frame, QWidget* parent) : View(frame, parent) {}

void Control::addTarget(Action action, ControlEvents events, QObject* context)
{
    if (!action)
        return;
    // The plain action is wrapped to ignore the sender, so both overloads share one list.
    addTarget(SenderAction([a = std::move(action)](Control*) { a(); }), events, context);
}

void Control::addTarget(SenderAction action, ControlEvents events, QObject* context)
{
    if (!action)
        return;
    // hasContext records that a context was given, since the QPointer alone cannot tell a
    // destroyed context from none.
    m_targets.push_back({events, std::move(action), context, context != nullptr});
}

void Control::removeTargets(QObject* context, ControlEvents events)
{
    // Only the given event bits are cleared, and a target left with none is dropped. A null
    // context matches targets added without one and those whose context has died.
    for (auto& t : m_targets)
        if (t.context == context)
            t.events &= ~events;
    std::erase_if(m_targets, [](const Target& t) { return t.events == 0; });
}

bool Control::hasTargets(ControlEvents events) const
{
    for (const auto& t : m_targets)
        if ((t.events & events) && (!t.hasContext || t.context))
            return true;
    return false;
}

void Control::sendActionsForControlEvents(ControlEvents events)
{
    Strong<View> keep(this);   // an action may remove the control from the screen
    // A copy is walked so that an action may add or remove targets during the loop.
    const auto targets = m_targets;
    for (const auto& t : targets) {
        if (!(t.events & events))
            continue;
        if (t.hasContext && !t.context)
            continue;
        t.action(this);
    }
}

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Disabling during a touch ends tracking, which sends TouchCancel.
    if (!enabled)
        cancelTracking();
    stateChanged();
}

void Control::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    stateChanged();
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    stateChanged();
}

ControlStates Control::state() const
{
    ControlStates s = ControlState::Normal;
    if (m_highlighted)
        s |= ControlState::Highlighted;
    if (!m_enabled)
        s |= ControlState::Disabled;
    if (m_selected)
        s |= ControlState::Selected;
    return s;
}

void Control::cancelTracking()
{
    if (!m_tracking)
        return;
    m_tracking = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

bool Control::isInsideForTracking(QPointF pos) const
{
    const double m = 70;
    // For a 100-point-wide control, x from -70 up to but not including 170 still counts as inside.
    return pos.x() >= -m && pos.y() >= -m && pos.x() < QWidget::width() + m && pos.y() < QWidget::height() + m;
}

void Control::mousePressEvent(QMouseEvent* event)
{
    if (!m_enabled || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_tracking = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
}

void Control::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void Control::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    const bool inside = isInsideForTracking(event->position());
    setHighlighted(inside);
    sendActionsForControlEvents(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void Control::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    const bool inside = isInsideForTracking(event->position());
    setHighlighted(false);
    if (inside && m_enabled) {
        Strong<View> keep(this);
        touchUpInside();
        sendActionsForControlEvents(ControlEvent::TouchUpInside);
    } else {
        sendActionsForControlEvents(ControlEvent::TouchUpOutside);
    }
}

} // namespace ui
