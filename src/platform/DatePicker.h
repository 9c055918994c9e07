#pragma once
#include "WheelControl.h"

#include <QDateTime>

namespace ui {

// A wheel date picker: columns of values turned by a flick (a vertical drag) or by a tap on a
// row above or below the middle one. The middle row of every column is the chosen date. It
// never settles outside its minimum and maximum: a turn past them comes back to the limit,
// as the phone's wheels bounce back. A change made by the user sends value-changed.
class DatePicker : public WheelControl {
    Q_OBJECT
public:
    enum class Mode { Time, Date, DateAndTime };
    explicit DatePicker(const Rect& frame = {}, QWidget* parent = nullptr);

    Mode datePickerMode() const { return m_mode; }
    void setDatePickerMode(Mode mode);
    QDateTime date() const { return m_date; }
    // Moves the wheels to the date (kept within the limits); sends nothing.
    void setDate(const QDateTime& date, bool animated = false);
    // An invalid date means no limit.
    QDateTime minimumDate() const { return m_min; }
    void setMinimumDate(const QDateTime& date);
    QDateTime maximumDate() const { return m_max; }
    void setMaximumDate(const QDateTime& date);

    int numberOfColumns() const;
    // The column's strip in bounds coordinates.
    Rect rectForColumn(int column) const;
    // The date a column shows `steps` rows below its middle row (negative: above), before the limits.
    QDateTime dateTurned(int column, int steps) const;
    // The text of a column's row `steps` away from the middle.
    QString textForColumn(int column, int steps) const;
    // Turns a column as the user does, then sends value-changed when the date moved.
    void turnColumn(int column, int steps);

protected:
    int wheelCount() const override { return numberOfColumns(); }
    Rect wheelRect(int wheel) const override { return rectForColumn(wheel); }
    void turnWheel(int wheel, int steps) override { turnColumn(wheel, steps); }
    bool wheelRow(int wheel, int steps, QString& text, bool& disabled) const override;

private:
    QDateTime clamped(const QDateTime& date) const;
    bool outsideLimits(const QDateTime& date) const;

    Mode m_mode = Mode::DateAndTime;
    QDateTime m_date;
    QDateTime m_min;
    QDateTime m_max;
};

} // namespace ui
