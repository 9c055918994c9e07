#include "DatePicker.h"

#include "Color.h"
#include "Font.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace ui {

namespace {
const char* const kWeekdays[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
constexpr double kTapSlop = 8;
} // namespace

DatePicker::DatePicker(const Rect& frame, QWidget* parent) : Control(frame, parent)
{
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute()));
    m_date = now;
}

void DatePicker::setDatePickerMode(Mode mode)
{
    m_mode = mode;
    update();
}

void DatePicker::setDate(const QDateTime& date, bool)
{
    if (!date.isValid())
        return;
    m_date = clamped(date);
    update();
}

void DatePicker::setMinimumDate(const QDateTime& date)
{
    m_min = date;
    m_date = clamped(m_date);
    update();
}

void DatePicker::setMaximumDate(const QDateTime& date)
{
    m_max = date;
    m_date = clamped(m_date);
    update();
}

bool DatePicker::outsideLimits(const QDateTime& date) const
{
    return (m_min.isValid() && date < m_min) || (m_max.isValid() && date > m_max);
}

QDateTime DatePicker::clamped(const QDateTime& date) const
{
    if (m_min.isValid() && date < m_min)
        return m_min;
    if (m_max.isValid() && date > m_max)
        return m_max;
    return date;
}

int DatePicker::numberOfColumns() const { return m_mode == Mode::Time ? 2 : 3; }

Rect DatePicker::rectForColumn(int column) const
{
    const Rect b = bounds();
    if (m_mode == Mode::DateAndTime) {
        // The day column takes half the width, hours and minutes a quarter each.
        const double half = b.width() / 2, quarter = b.width() / 4;
        const double x = column == 0 ? 0 : half + (column - 1) * quarter;
        return {b.x() + x, b.y(), column == 0 ? half : quarter, b.height()};
    }
    const int n = numberOfColumns();
    const double w = b.width() / n;
    return {b.x() + column * w, b.y(), w, b.height()};
}

Rect DatePicker::selectionRect() const
{
    const Rect b = bounds();
    return {b.x(), b.y() + (b.height() - rowHeight) / 2, b.width(), rowHeight};
}

int DatePicker::columnAt(double x) const
{
    for (int c = 0; c < numberOfColumns(); ++c) {
        const Rect r = rectForColumn(c);
        if (x >= r.minX() && x < r.maxX())
            return c;
    }
    return -1;
}

QDateTime DatePicker::dateTurned(int column, int steps) const
{
    switch (m_mode) {
    case Mode::Date:
        if (column == 0)
            return m_date.addYears(steps);
        if (column == 1)
            return m_date.addMonths(steps);
        return m_date.addDays(steps);
    case Mode::DateAndTime:
        if (column == 0)
            return m_date.addDays(steps);
        if (column == 1)
            return m_date.addSecs(qint64(steps) * 3600);
        return m_date.addSecs(qint64(steps) * 60);
    case Mode::Time:
        if (column == 0)
            return m_date.addSecs(qint64(steps) * 3600);
        return m_date.addSecs(qint64(steps) * 60);
    }
    return m_date;
}

QString DatePicker::textForColumn(int column, int steps) const
{
    const QDateTime d = dateTurned(column, steps);
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    switch (m_mode) {
    case Mode::Date:
        if (column == 0)
            return QStringLiteral("%1年").arg(d.date().year());
        if (column == 1)
            return QStringLiteral("%1月").arg(d.date().month());
        return QStringLiteral("%1日").arg(d.date().day());
    case Mode::DateAndTime:
        if (column == 0) {
            if (d.date() == QDate::currentDate())
                return QStringLiteral("今天");
            return QStringLiteral("%1月%2日 %3")
                .arg(d.date().month())
                .arg(d.date().day())
                .arg(QString::fromUtf8(kWeekdays[d.date().dayOfWeek() - 1]));
        }
        return column == 1 ? two(d.time().hour()) : two(d.time().minute());
    case Mode::Time:
        return column == 0 ? two(d.time().hour()) : two(d.time().minute());
    }
    return {};
}

void DatePicker::turnColumn(int column, int steps)
{
    if (column < 0 || column >= numberOfColumns() || steps == 0)
        return;
    const QDateTime next = clamped(dateTurned(column, steps));
    if (next == m_date)
        return;
    m_date = next;
    update();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void DatePicker::draw(QPainter& painter, const Rect&)
{
    const Rect sel = selectionRect();
    painter.setPen(QPen(colorFromHex(QStringLiteral("#c8c7cc")), 0.5));
    painter.drawLine(QPointF(sel.minX(), sel.minY()), QPointF(sel.maxX(), sel.minY()));
    painter.drawLine(QPointF(sel.minX(), sel.maxY()), QPointF(sel.maxX(), sel.maxY()));
    for (int c = 0; c < numberOfColumns(); ++c) {
        const Rect col = rectForColumn(c);
        for (int k = -visibleRowsAround; k <= visibleRowsAround; ++k) {
            const Rect row{col.x(), sel.y() + k * rowHeight, col.width(), rowHeight};
            const bool middle = k == 0;
            const bool disabled = !middle && outsideLimits(dateTurned(c, k));
            QColor color = middle ? colors::black() : colorFromHex(QStringLiteral("#999999"));
            if (disabled)
                color = colorFromHex(QStringLiteral("#d9d9d9"));
            painter.setPen(color);
            painter.setFont(Font::systemFont(middle ? 20 : 17));
            painter.drawText(row.toQt(), Qt::AlignCenter, textForColumn(c, k));
        }
    }
}

void DatePicker::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    m_pressPoint = Point::fromQt(event->position()) + boundsOrigin();
}

void DatePicker::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void DatePicker::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_pressed)
        return;
    m_pressed = false;
    const Point end = Point::fromQt(event->position()) + boundsOrigin();
    const int column = columnAt(m_pressPoint.x);
    const double dy = end.y - m_pressPoint.y;
    if (std::abs(dy) < kTapSlop && std::abs(end.x - m_pressPoint.x) < kTapSlop) {
        // A tap on a row brings that row to the middle.
        const int steps = int(std::lround((end.y - selectionRect().midY()) / rowHeight));
        turnColumn(column, steps);
    } else {
        // Dragging the wheel up brings the later rows to the middle.
        turnColumn(column, -int(std::lround(dy / rowHeight)));
    }
}

} // namespace ui
