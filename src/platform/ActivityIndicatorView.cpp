/*
 * Draws a twelve-spoke busy indicator and turns it by scheduling one Scheduler task every twelfth
 * of a second while animating. The pending task's id is kept so that stopping or destruction can
 * cancel it. The callback also checks the animating flag, so a tick that still runs after stopping
 * does nothing.
 */
#include "ActivityIndicatorView.h"

#include "Scheduler.h"

#include <QPainter>
#include <cmath>

namespace ui {

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget* parent) : View({}, parent), m_style(style)
{
    setStyle(style);
    setUserInteractionEnabled(false);
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView()
{
    if (m_task)
        platform::Scheduler::shared().cancel(m_task);
}

void ActivityIndicatorView::setStyle(Style style)
{
    m_style = style;
    m_color = style == Style::Gray ? QColor(0x99, 0x99, 0x99) : QColor(255, 255, 255);
    setSize(sizeThatFits({}));
    update();
}

Size ActivityIndicatorView::sizeThatFits(Size) const
{
    return m_style == Style::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::setHidesWhenStopped(bool on)
{
    m_hidesWhenStopped = on;
    if (!m_animating)
        setHidden(on);
}

void ActivityIndicatorView::startAnimating()
{
    if (m_animating)
        return;
    m_animating = true;
    setHidden(false);
    tick();
}

void ActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    if (m_task)
        platform::Scheduler::shared().cancel(m_task);
    m_task = 0;
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicatorView::tick()
{
    // Each tick schedules the next one, so at most one task is pending at a time. The lambda
    // captures this, which is why the destructor cancels the pending task.
    m_task = platform::Scheduler::shared().after(1.0 / 12, [this] {
        m_task = 0;
        if (!m_animating)
            return;
        m_step = (m_step + 1) % 12;
        if (isVisibleOnScreen())
            update();
        tick();
    });
}

void ActivityIndicatorView::draw(QPainter& p, const Rect& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double r = std::min(rect.width(), rect.height()) / 2;
    p.translate(rect.midX(), rect.midY());
    // Spokes are a fifth of the radius thick, but at least 2 points. At the 20-point size the
    // radius is 10, giving a width of 2.
    const double w = std::max(2.0, r / 5);
    for (int i = 0; i < 12; ++i) {
        QColor c = m_color;
        // A spoke's age counts back from the current step. At step 3, spoke 3 has age 0 and full
        // alpha, spoke 2 has age 1 and alpha 0.93, and spoke 4 has age 11 and alpha 0.23.
        const int age = (m_step - i + 12) % 12;
        c.setAlphaF(float(1.0 - age * 0.07));
        p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -r * 0.5), QPointF(0, -r + w / 2));
        p.rotate(30);
    }
    p.restore();
}

} // namespace ui
