/*
 * Lays a transparent sibling control over a small control so touches within a minimum square
 * around it act on it. The control's dynamic property leads to its area, so each control gets at
 * most one. An event filter keeps the area's frame and visibility in step, and the area deletes
 * itself when the control is destroyed.
 */
#include "ZVTouchArea.h"

#include <QEvent>

#include <algorithm>

namespace {
// Dynamic property on the control that holds its area, read by `of` and set once in the
// constructor.
const char kAreaProperty[] = "zvTouchArea";
} // namespace

ZVTouchArea* ZVTouchArea::of(const ui::Control* control)
{
    return control ? qobject_cast<ZVTouchArea*>(control->property(kAreaProperty).value<QObject*>()) : nullptr;
}

ZVTouchArea* ZVTouchArea::extend(ui::Control* control, double side)
{
    // The area is inserted as a sibling, so a control without a superview gets none.
    if (!control || !control->superview())
        return nullptr;
    if (ZVTouchArea* area = of(control))
        return area;
    return new ZVTouchArea(control, side);
}

ZVTouchArea::ZVTouchArea(ui::Control* control, double side) : m_control(control), m_watched(control), m_side(side)
{
    setBackgroundColor(Qt::transparent);
    control->setProperty(kAreaProperty, QVariant::fromValue<QObject*>(this));
    control->superview()->insertSubviewAbove(this, control);
    control->installEventFilter(this);
    // The area goes when the control does; `m_control` reads null in the meantime.
    connect(control, &QObject::destroyed, this, &QObject::deleteLater);
    // The touch is the control's: it lights up while pressed and its actions run on release.
    addTarget([this] {
        if (reaches())
            m_control->setHighlighted(true);
    }, ui::ControlEvent::TouchDown);
    addTarget([this] {
        if (m_control)
            m_control->setHighlighted(false);
    }, ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchCancel);
    addTarget([this] {
        if (!m_control)
            return;
        m_control->setHighlighted(false);
        if (reaches())
            m_control->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }, ui::ControlEvent::TouchUpInside);
    follow();
}

bool ZVTouchArea::reaches() const
{
    return m_control && m_control->isEnabled() && !m_control->isHidden() && m_control->isUserInteractionEnabled();
}

void ZVTouchArea::follow()
{
    if (!m_control)
        return;
    const ui::Rect f = m_control->frame();
    // A 20 × 30 control with side 44 gets a 44 × 44 area on the same centre; a 60 × 30 one gets 60
    // × 44.
    const double w = std::max(f.width(), m_side), h = std::max(f.height(), m_side);
    setFrame({f.midX() - w / 2, f.midY() - h / 2, w, h});
    // A hidden control, or one with an empty frame, leaves its area hidden, so it takes no
    // touches.
    setHidden(m_control->isHidden() || f.isEmpty());
}

bool ZVTouchArea::eventFilter(QObject* watched, QEvent* event)
{
    // While the control is being destroyed its events still come here; it is then a bare QWidget.
    if (watched == m_watched && qobject_cast<ui::Control*>(watched)) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            follow();
            break;
        default:
            break;
        }
    }
    // The filter only watches; events always go on to the base class.
    return ui::Control::eventFilter(watched, event);
}
