/*
 * Declares a progress bar holding a fraction and two colours, where each setter repaints.
 */
#pragma once
#include "View.h"

namespace ui {

// A bar that shows progress from 0 to 1 over a track, 2 points high by default.
class ProgressView : public View {
    Q_OBJECT
public:
    explicit ProgressView(const Rect& frame = {}, QWidget* parent = nullptr);
    double progress() const { return m_progress; }
    void setProgress(double progress, bool animated = false);
    QColor progressTintColor() const { return m_progressTint; }
    void setProgressTintColor(const QColor& c) { m_progressTint = c; update(); }
    QColor trackTintColor() const { return m_trackTint; }
    void setTrackTintColor(const QColor& c) { m_trackTint = c; update(); }
    // Keeps whatever width is offered and always asks for 2 points of height.
    Size sizeThatFits(Size size) const override { return {size.width, 2}; }
    void draw(QPainter& painter, const Rect& rect) override;

private:
    double m_progress = 0;
    // Invalid until set, and while invalid the bar is drawn in the view's tintColor.
    QColor m_progressTint;
    // A light grey track by default.
    QColor m_trackTint = QColor(0xB8, 0xB8, 0xB8);
};

} // namespace ui
