#pragma once
#include <QGraphicsEffect>

namespace ui {

// Paints a view where its presentation is rather than where its model frame put the widget:
// moved and stretched by the difference between the two, and at the presented opacity. The
// widget itself stays at the model frame, so Qt delivers touches where the model says, as
// the phone hit-tests the model layer and not the one being animated.
class PresentationEffect : public QGraphicsEffect {
public:
    explicit PresentationEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

    // Offset in the widget's coordinates, scale about the widget's top-left corner.
    void setPresentation(double opacity, double dx, double dy, double sx, double sy);
    double opacity() const { return m_opacity; }
    bool isMoved() const { return m_dx != 0 || m_dy != 0 || m_sx != 1 || m_sy != 1; }

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    double m_opacity = 1;
    double m_dx = 0, m_dy = 0, m_sx = 1, m_sy = 1;
};

} // namespace ui
