/*
 * Declares the switch control, which keeps its state and both tints itself. Each tint setter
 * repaints at once, and the size query always answers 51 × 31, matching what setFrame enforces.
 */
#pragma once
#include "Control.h"

namespace ui {

// An on/off switch, 51 × 31 points. A tap flips it and sends value-changed.
class Switch : public Control {
    Q_OBJECT
public:
    explicit Switch(const Rect& frame = {}, QWidget* parent = nullptr);
    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor& c) { m_onTint = c; update(); }
    QColor thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(const QColor& c) { m_thumbTint = c; update(); }
    void setFrame(const Rect& frame) override;
    Size sizeThatFits(Size) const override { return {51, 31}; }
    void draw(QPainter& painter, const Rect& rect) override;

protected:
    // Only a completed tap flips the switch, and the flip is always followed by a ValueChanged
    // event.
    void touchUpInside() override;

private:
    bool m_on = false;
    QColor m_onTint = QColor(0x4C, 0xD9, 0x64);
    QColor m_thumbTint = QColor(255, 255, 255);
};

} // namespace ui
