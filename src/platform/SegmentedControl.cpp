/*
 * Shows a row of segments, each a custom Button kept in m_segments in index order and added as a
 * subview. Taps reach segmentTapped, which selects the segment and sends ValueChanged; code that
 * sets the selection sends nothing. refresh recolours every segment from the tint and the
 * selection and runs after each change to either. layoutSubviews splits the width equally, and
 * draw paints the outline and separators at the same positions.
 */
#include "SegmentedControl.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"

#include <QPainter>

namespace ui {

namespace {
constexpr double kOutlineRadius = 4;
}

SegmentedControl::SegmentedControl(const QStringList& items, QWidget* parent)
    : Control(Rect(0, 0, 0, 29), parent), m_font(Font::systemFont(13))
{
    for (const QString& title : items)
        insertSegmentWithTitle(title, numberOfSegments());
}

QString SegmentedControl::titleForSegmentAtIndex(int index) const
{
    const Button* segment = segmentButton(index);
    return segment ? segment->titleForState(ControlState::Normal) : QString();
}

void SegmentedControl::insertSegmentWithTitle(const QString& title, int index)
{
    auto* segment = new Button(Button::Type::Custom);
    segment->setTitle(title);
    segment->titleLabel()->setFont(m_font);
    segment->addTarget([this](Control* sender) { segmentTapped(static_cast<Button*>(sender)); },
                       ControlEvent::TouchUpInside, this);
    addSubview(segment);
    // Clamped: inserting at 5 into two segments appends at index 2.
    index = qBound(0, index, numberOfSegments());
    m_segments.insert(index, segment);
    // The selection follows its button: selected 1 and an insert at 0 give 2. With no selection,
    // -1 never shifts, as the index is at least 0.
    if (m_selected >= index)
        ++m_selected;
    refresh();
    setNeedsLayout();
}

void SegmentedControl::removeAllSegments()
{
    for (Button* segment : std::as_const(m_segments))
        segment->removeFromSuperview();
    m_segments.clear();
    m_selected = kNoSegment;
    update();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // Any index outside the segments, including negative ones, selects none.
    m_selected = (index >= 0 && index < numberOfSegments()) ? index : kNoSegment;
    refresh();
}

void SegmentedControl::setSelectedTitleColor(const QColor& color)
{
    m_selectedTitleColor = color;
    refresh();
}

void SegmentedControl::setTitleFont(const QFont& font)
{
    m_font = font;
    for (Button* segment : std::as_const(m_segments))
        segment->titleLabel()->setFont(font);
}

Button* SegmentedControl::segmentButton(int index) const
{
    return (index >= 0 && index < numberOfSegments()) ? m_segments.at(index) : nullptr;
}

void SegmentedControl::segmentTapped(Button* segment)
{
    const int index = int(m_segments.indexOf(segment));
    // Taps on the selected segment, or while the control is disabled, send nothing.
    if (index < 0 || index == m_selected || !isEnabled())
        return;
    setSelectedSegmentIndex(index);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void SegmentedControl::refresh()
{
    const QColor tint = tintColor();
    for (int i = 0; i < numberOfSegments(); ++i) {
        Button* segment = m_segments.at(i);
        const bool selected = i == m_selected;
        segment->setBackgroundColor(selected ? tint : QColor(Qt::transparent));
        segment->setTitleColor(selected ? m_selectedTitleColor : tint);
    }
    update();
}

void SegmentedControl::layoutSubviews()
{
    Control::layoutSubviews();
    const int n = numberOfSegments();
    if (n == 0)
        return;
    // Example: width 300 and three segments give 100 each, at x 0, 100 and 200.
    const double w = width() / n;
    for (int i = 0; i < n; ++i)
        m_segments.at(i)->setFrame({i * w, 0, w, height()});
    // Clipping together with the corner radius rounds the fills of the end segments.
    setClipsToBounds(true);
    setCornerRadius(kOutlineRadius);
}

void SegmentedControl::draw(QPainter& p, const Rect& rect)
{
    Control::draw(p, rect);
    const int n = numberOfSegments();
    if (n == 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(tintColor(), 1));
    p.setBrush(Qt::NoBrush);
    // Moved in half a point so that the 1-point line lies wholly inside the bounds.
    const QRectF r = QRectF(0, 0, width(), height()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, kOutlineRadius, kOutlineRadius);
    const double w = width() / n;
    for (int i = 1; i < n; ++i)
        p.drawLine(QPointF(i * w, 0), QPointF(i * w, height()));
    p.restore();
}

} // namespace ui
