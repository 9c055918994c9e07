/*
 * Draws and toggles a switch that always keeps a 51 × 31 size, whatever frame it is given. A tap
 * inverts the state and notifies listeners. Painting derives the track and thumb from the current
 * state and the two tint colors.
 */
#include "Switch.h"

#include <QPainter>

namespace ui {

Switch::Switch(const Rect& frame, QWidget* parent) : Control({frame.origin, {51, 31}}, parent) {}

void Switch::setFrame(const Rect& frame)
{
    // The switch keeps its own size, as on the phone.
    Control::setFrame({frame.origin, {51, 31}});
}

void Switch::setOn(bool on, bool)
{
    // The animated flag is ignored: the state changes at once, and update() schedules a repaint in
    // the new position.
    m_on = on;
    update();
}

void Switch::touchUpInside()
{
    setOn(!m_on, true);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Switch::draw(QPainter& p, const Rect& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The half-point inset keeps the stroked outline inside the widget. A 51 × 31 rect becomes 50
    // × 30, so a radius of 15 gives fully round ends.
    const QRectF r = rect.toQt().adjusted(0.5, 0.5, -0.5, -0.5);
    const double rad = r.height() / 2;
    p.setPen(m_on ? Qt::NoPen : QPen(QColor(0xE5, 0xE5, 0xEA), 1.5));
    p.setBrush(m_on ? m_onTint : QColor(255, 255, 255));
    p.drawRoundedRect(r, rad, rad);
    // The thumb is 3 points smaller than the track, 27 for a 30-high track. It sits 1.5 points
    // from the left edge when off, or from the right edge when on.
    const double d = r.height() - 3;
    const double x = m_on ? r.right() - d - 1.5 : r.left() + 1.5;
    p.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    p.setBrush(m_thumbTint);
    p.drawEllipse(QRectF(x, r.top() + 1.5, d, d));
    if (!isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 120));
        p.drawRoundedRect(r, rad, rad);
    }
    p.restore();
}

} // namespace ui
