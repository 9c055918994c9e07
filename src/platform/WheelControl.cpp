/*
 * Draws side-by-side wheel columns and turns them from taps or vertical drags, leaving the wheel
 * count, row text and the effect of a turn to the subclass through wheelCount, wheelRow and
 * turnWheel. draw rules two lines around the middle band and asks wheelRow for every row within
 * visibleRowsAround of it. A left press stores its point in bounds coordinates, and the release
 * compares its own point with that one. The release then calls turnWheel once with a whole number
 * of rows.
 */
#include "WheelControl.h"

#include "Color.h"
#include "Font.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// A press and release closer than this on both axes counts as a tap, not a drag.
constexpr double kTapSlop = 8;
} // namespace

WheelControl::WheelControl(const Rect& frame, QWidget* parent) : Control(frame, parent) {}

Rect WheelControl::wheelRect(int wheel) const
{
    const Rect b = bounds();
    // The max keeps a zero wheel count from dividing by zero; with width 300 and 3 wheels, wheel 1
    // starts at x+100 and is 100 wide.
    const int n = std::max(1, wheelCount());
    const double w = b.width() / n;
    return {b.x() + wheel * w, b.y(), w, b.height()};
}

Rect WheelControl::selectionRect() const
{
    const Rect b = bounds();
    // The band is centred vertically; with height 216 it starts at y + (216 - 36) / 2 = y + 90.
    return {b.x(), b.y() + (b.height() - rowHeight) / 2, b.width(), rowHeight};
}

int WheelControl::wheelAt(double x) const
{
    for (int c = 0; c < wheelCount(); ++c) {
        const Rect r = wheelRect(c);
        if (x >= r.minX() && x < r.maxX())
            return c;
    }
    // The pressed x lies in no wheel's strip.
    return -1;
}

void WheelControl::draw(QPainter& painter, const Rect&)
{
    const Rect sel = selectionRect();
    painter.setPen(QPen(colorFromHex(QStringLiteral("#c8c7cc")), 0.5));
    painter.drawLine(QPointF(sel.minX(), sel.minY()), QPointF(sel.maxX(), sel.minY()));
    painter.drawLine(QPointF(sel.minX(), sel.maxY()), QPointF(sel.maxX(), sel.maxY()));
    for (int c = 0; c < wheelCount(); ++c) {
        const Rect col = wheelRect(c);
        for (int k = -visibleRowsAround; k <= visibleRowsAround; ++k) {
            QString text;
            bool disabled = false;
            if (!wheelRow(c, k, text, disabled))
                continue;
            // Row k sits k row heights from the band, so k = -2 lies two rows above the middle.
            const Rect row{col.x(), sel.y() + k * rowHeight, col.width(), rowHeight};
            const bool middle = k == 0;
            QColor color = middle ? colors::black() : colorFromHex(QStringLiteral("#999999"));
            if (disabled)
                color = colorFromHex(QStringLiteral("#d9d9d9"));
            painter.setPen(color);
            painter.setFont(Font::systemFont(middle ? 20 : 17));
            painter.drawText(row.toQt(), Qt::AlignCenter, text);
        }
    }
}

void WheelControl::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        // Ignoring the press passes it on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    // Adding boundsOrigin puts the point in the same coordinates as wheelRect and selectionRect.
    m_pressPoint = Point::fromQt(event->position()) + boundsOrigin();
}

// Moves are swallowed without tracking; a wheel turns only on release.
void WheelControl::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void WheelControl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Guards against a release whose press was ignored.
    if (!m_pressed)
        return;
    m_pressed = false;
    const Point end = Point::fromQt(event->position()) + boundsOrigin();
    const int wheel = wheelAt(m_pressPoint.x);
    const double dy = end.y - m_pressPoint.y;
    // A tap 36 below the band's middle gives lround(36/36) = 1 step; a drag with dy = -72 gives 2
    // steps.
    if (std::abs(dy) < kTapSlop && std::abs(end.x - m_pressPoint.x) < kTapSlop) {
        // A tap on a row brings that row to the middle.
        turnWheel(wheel, int(std::lround((end.y - selectionRect().midY()) / rowHeight)));
    } else {
        // Dragging the wheel up brings the later rows to the middle.
        turnWheel(wheel, -int(std::lround(dy / rowHeight)));
    }
}

} // namespace ui
