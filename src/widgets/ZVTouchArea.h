#pragma once
#include "Control.h"

#include <QPointer>

// A finger reaches a small control within about 44 × 44 points around it, whatever its drawing.
// `extend` lays a touch area that draws nothing over the control, in the control's superview and
// just above it: a touch on the area is a touch on the control (its highlight and its actions).
// The area follows the control's place, size and visibility; things laid above the control keep
// their own touches.
class ZVTouchArea : public ui::Control {
    Q_OBJECT
public:
    static constexpr double kMinimumSide = 44;

    // The area of the control (made the first time, found after); nullptr for a control without a
    // superview.
    static ZVTouchArea* extend(ui::Control* control, double side = kMinimumSide);
    static ZVTouchArea* of(const ui::Control* control);

    ui::Control* control() const { return m_control; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZVTouchArea(ui::Control* control, double side);
    void follow();
    // Whether a touch here may act on the control now.
    bool reaches() const;

    QPointer<ui::Control> m_control;
    // The same control, only ever compared: Qt still sends it events from ~QWidget, when it is no
    // Control any more and m_control may not be read as one.
    const QObject* m_watched;
    double m_side;
};
