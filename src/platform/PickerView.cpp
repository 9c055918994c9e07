#include "PickerView.h"

#include "Color.h"
#include "Font.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace ui {

namespace {
constexpr double kTapSlop = 8;
} // namespace

PickerView::PickerView(const Rect& frame, QWidget* parent) : Control(frame, parent) {}

void PickerView::reloadAllComponents()
{
    const int n = m_dataSource ? std::max(0, m_dataSource->numberOfComponentsInPickerView(this)) : 0;
    m_rows = QList<int>(n, 0);
    m_selected.resize(n, 0);
    for (int c = 0; c < n; ++c)
        reloadComponent(c);
    update();
}

void PickerView::reloadComponent(int component)
{
    if (component < 0 || component >= m_rows.size())
        return;
    const int rows = m_dataSource ? std::max(0, m_dataSource->numberOfRowsInComponent(this, component)) : 0;
    m_rows[component] = rows;
    m_selected[component] = rows == 0 ? -1 : std::clamp(m_selected[component], 0, rows - 1);
    update();
}

void PickerView::selectRow(int row, int component, bool)
{
    if (component < 0 || component >= m_rows.size() || m_rows[component] == 0)
        return;
    m_selected[component] = std::clamp(row, 0, m_rows[component] - 1);
    update();
}

Rect PickerView::rectForComponent(int component) const
{
    const Rect b = bounds();
    const int n = std::max(1, numberOfComponents());
    const double w = b.width() / n;
    return {b.x() + component * w, b.y(), w, b.height()};
}

Rect PickerView::selectionRect() const
{
    const Rect b = bounds();
    return {b.x(), b.y() + (b.height() - rowHeight) / 2, b.width(), rowHeight};
}

int PickerView::componentAt(double x) const
{
    for (int c = 0; c < numberOfComponents(); ++c) {
        const Rect r = rectForComponent(c);
        if (x >= r.minX() && x < r.maxX())
            return c;
    }
    return -1;
}

void PickerView::turnComponent(int component, int steps)
{
    if (component < 0 || component >= m_rows.size() || m_rows[component] == 0 || steps == 0)
        return;
    const int next = std::clamp(m_selected[component] + steps, 0, m_rows[component] - 1);
    if (next == m_selected[component])
        return;
    m_selected[component] = next;
    update();
    if (m_delegate)
        m_delegate->didSelectRow(this, next, component);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void PickerView::draw(QPainter& painter, const Rect&)
{
    const Rect sel = selectionRect();
    painter.setPen(QPen(colorFromHex(QStringLiteral("#c8c7cc")), 0.5));
    painter.drawLine(QPointF(sel.minX(), sel.minY()), QPointF(sel.maxX(), sel.minY()));
    painter.drawLine(QPointF(sel.minX(), sel.maxY()), QPointF(sel.maxX(), sel.maxY()));
    if (!m_delegate)
        return;
    for (int c = 0; c < numberOfComponents(); ++c) {
        const Rect col = rectForComponent(c);
        for (int k = -visibleRowsAround; k <= visibleRowsAround; ++k) {
            const int row = m_selected[c] + k;
            if (m_selected[c] < 0 || row < 0 || row >= m_rows[c])
                continue;
            const Rect r{col.x(), sel.y() + k * rowHeight, col.width(), rowHeight};
            painter.setPen(k == 0 ? colors::black() : colorFromHex(QStringLiteral("#999999")));
            painter.setFont(Font::systemFont(k == 0 ? 20 : 17));
            painter.drawText(r.toQt(), Qt::AlignCenter, m_delegate->titleForRow(this, row, c));
        }
    }
}

void PickerView::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    m_pressPoint = Point::fromQt(event->position()) + boundsOrigin();
}

void PickerView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void PickerView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_pressed)
        return;
    m_pressed = false;
    const Point end = Point::fromQt(event->position()) + boundsOrigin();
    const int component = componentAt(m_pressPoint.x);
    const double dy = end.y - m_pressPoint.y;
    if (std::abs(dy) < kTapSlop && std::abs(end.x - m_pressPoint.x) < kTapSlop)
        turnComponent(component, int(std::lround((end.y - selectionRect().midY()) / rowHeight)));
    else
        turnComponent(component, -int(std::lround(dy / rowHeight)));
}

} // namespace ui
