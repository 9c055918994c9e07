/*
 * Draws a track across the whole rect and, over it, a bar whose width is the progress fraction; a
 * frame without height becomes 2 points high.
 */
#include "ProgressView.h"

#include <QPainter>

namespace ui {

ProgressView::ProgressView(const Rect& frame, QWidget* parent)
    : View(frame.height() > 0 ? frame : Rect{frame.origin, {frame.width(), 2}}, parent)
{
}

void ProgressView::setProgress(double progress, bool)
{
    // Example: 1.4 draws a full bar and -0.2 an empty one.
    m_progress = std::clamp(progress, 0.0, 1.0);
    update();
}

void ProgressView::draw(QPainter& p, const Rect& rect)
{
    p.fillRect(rect.toQt(), m_trackTint);
    // An invalid (unset) progress tint falls back to the view's tintColor.
    const QColor tint = m_progressTint.isValid() ? m_progressTint : tintColor();
    p.fillRect(QRectF(rect.x(), rect.y(), rect.width() * m_progress, rect.height()), tint);
}

} // namespace ui
