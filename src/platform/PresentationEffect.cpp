#include "PresentationEffect.h"

#include <QPainter>
#include <cmath>

namespace ui {

void PresentationEffect::setPresentation(double opacity, double dx, double dy, double sx, double sy)
{
    const bool movedBefore = isMoved();
    const bool sameMotion = dx == m_dx && dy == m_dy && sx == m_sx && sy == m_sy;
    if (sameMotion && opacity == m_opacity)
        return;
    m_opacity = opacity;
    m_dx = dx;
    m_dy = dy;
    m_sx = sx;
    m_sy = sy;
    if (!sameMotion || movedBefore)
        updateBoundingRect();   // repaints where the view was painted and where it is now
    else
        update();
}

QRectF PresentationEffect::boundingRectFor(const QRectF& rect) const
{
    return QRectF(m_dx + rect.x() * m_sx, m_dy + rect.y() * m_sy, rect.width() * m_sx, rect.height() * m_sy);
}

void PresentationEffect::draw(QPainter* painter)
{
    if (m_opacity <= 0.001)
        return;
    const bool moved = isMoved();
    if (!moved && m_opacity >= 0.999) {
        drawSource(painter);
        return;
    }
    // In device pixels, as the platform's opacity effect does, so that a still, translucent
    // view looks exactly as it always did.
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    const QTransform world = painter->worldTransform();
    painter->save();
    painter->setOpacity(m_opacity);
    if (moved) {
        // The widget's top-left corner in device pixels, and device pixels per point.
        const QPointF t = world.map(QPointF(0, 0));
        const double k = world.m11() != 0 ? std::abs(world.m11()) : 1.0;
        const bool scaled = m_sx != 1 || m_sy != 1;
        // A pure move lands on whole pixels so that text stays sharp while it slides.
        double mx = k * m_dx, my = k * m_dy;
        if (!scaled) {
            mx = std::round(mx);
            my = std::round(my);
        }
        QTransform m;
        m.translate(t.x() + mx, t.y() + my);
        m.scale(m_sx, m_sy);
        m.translate(-t.x(), -t.y());
        painter->setWorldTransform(m);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    } else {
        painter->setWorldTransform(QTransform());
    }
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace ui
