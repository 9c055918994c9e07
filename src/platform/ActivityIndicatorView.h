#pragma once
#include "View.h"

namespace ui {

// The spinning busy indicator: 20 points (37 for the large style), twelve spokes turning
// while animating; hidden when stopped unless told otherwise.
class ActivityIndicatorView : public View {
    Q_OBJECT
public:
    enum class Style { WhiteLarge, White, Gray };
    explicit ActivityIndicatorView(Style style = Style::White, QWidget* parent = nullptr);
    ~ActivityIndicatorView() override;
    Style style() const { return m_style; }
    void setStyle(Style style);
    QColor color() const { return m_color; }
    void setColor(const QColor& c) { m_color = c; update(); }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool on);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    Size sizeThatFits(Size) const override;
    void draw(QPainter& painter, const Rect& rect) override;

private:
    void tick();
    Style m_style;
    QColor m_color;
    int m_step = 0;
    quint64 m_task = 0;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
};

} // namespace ui
