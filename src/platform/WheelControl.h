#pragma once
#include "Control.h"

namespace ui {

// What the wheel pickers (dates, lists) share: columns side by side with the chosen row in the
// middle band, turned by a flick (a vertical drag) or by a tap on a row above or below the middle.
// The subclass says how many wheels there are, what each row reads and what a turn does.
class WheelControl : public Control {
    Q_OBJECT
public:
    static constexpr double rowHeight = 36;
    static constexpr int visibleRowsAround = 2;

    // The middle row's rectangle in bounds coordinates (the chosen values).
    Rect selectionRect() const;

    void draw(QPainter& painter, const Rect& rect) override;

protected:
    explicit WheelControl(const Rect& frame = {}, QWidget* parent = nullptr);

    virtual int wheelCount() const = 0;
    // The wheel's strip in bounds coordinates; equal widths unless a subclass says otherwise.
    virtual Rect wheelRect(int wheel) const;
    // Turns a wheel as the user does.
    virtual void turnWheel(int wheel, int steps) = 0;
    // The row `steps` away from the middle: false when there is none to draw there; `disabled`
    // greys out a row the wheel could not settle on.
    virtual bool wheelRow(int wheel, int steps, QString& text, bool& disabled) const = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int wheelAt(double x) const;

    Point m_pressPoint;
    bool m_pressed = false;
};

} // namespace ui
