/*
 * Keeps one QDateTime and shows it as wheel columns whose units depend on the mode: year, month
 * and day for Date, hour and minute for Time, and day, hour and minute for DateAndTime. Each row
 * is the date moved a whole number of steps in its column's unit, so no list of rows is stored.
 * Every stored date passes through clamped. Only turnColumn, which turnWheel calls, sends
 * value-changed.
 */
#include "DatePicker.h"


namespace ui {

namespace {
const char* const kWeekdays[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
} // namespace

DatePicker::DatePicker(const Rect& frame, QWidget* parent) : WheelControl(frame, parent)
{
    QDateTime now = QDateTime::currentDateTime();
    // Seconds and milliseconds are dropped, so 14:05:37 starts as 14:05:00.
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
    // A new limit pulls the current date within it but sends nothing.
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
    // The minimum is tested first, so with crossed limits a date below the minimum comes back as
    // the minimum.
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
        // At a width of 320, column 0 spans 0–160, column 1 spans 160–240 and column 2 spans
        // 240–320.
        const double x = column == 0 ? 0 : half + (column - 1) * quarter;
        return {b.x() + x, b.y(), column == 0 ? half : quarter, b.height()};
    }
    const int n = numberOfColumns();
    const double w = b.width() / n;
    return {b.x() + column * w, b.y(), w, b.height()};
}

QDateTime DatePicker::dateTurned(int column, int steps) const
{
    switch (m_mode) {
    case Mode::Date:
        // Qt keeps the day valid, so 31 January turned one month on becomes the last day of
        // February.
        if (column == 0)
            return m_date.addYears(steps);
        if (column == 1)
            return m_date.addMonths(steps);
        return m_date.addDays(steps);
    case Mode::DateAndTime:
        if (column == 0)
            return m_date.addDays(steps);
        // Added as seconds, so a turn past midnight moves the day too: 23:30 turned one hour on
        // gives 00:30 on the next day.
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
    // A turn past a limit settles on the limit. If the date is already there, nothing is updated
    // or sent.
    const QDateTime next = clamped(dateTurned(column, steps));
    if (next == m_date)
        return;
    m_date = next;
    update();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

bool DatePicker::wheelRow(int wheel, int steps, QString& text, bool& disabled) const
{
    text = textForColumn(wheel, steps);
    // The middle row is never greyed, since the stored date is always within the limits.
    disabled = steps != 0 && outsideLimits(dateTurned(wheel, steps));
    return true;
}

} // namespace ui
