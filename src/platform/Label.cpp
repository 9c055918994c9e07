/*
 * Holds the label's text and style and hands measuring, line splitting and painting to TextLayout.
 * Setters that can change line breaks drop the cached layout through textChanged. Colour,
 * alignment, shadow and enabled changes only repaint and reuse the cached layout.
 */
#include "Label.h"

#include "Font.h"

#include <QPainter>

namespace ui {

Label::Label(const Rect& frame, QWidget* parent) : View(frame, parent)
{
    m_style.font = Font::systemFont(17);
    m_style.color = QColor(0, 0, 0);
    setUserInteractionEnabled(false);
}

Label::~Label() = default;

void Label::textChanged()
{
    m_laidOut.reset();
    update();
}

void Label::setText(const QString& text)
{
    // Setting the same plain text again does nothing, but plain text always replaces attributed
    // text, even with equal characters.
    if (!m_attributed && m_text.string() == text)
        return;
    m_text = AttributedString(text);
    m_attributed = false;
    textChanged();
}

void Label::setAttributedText(const AttributedString& text)
{
    m_text = text;
    m_attributed = true;
    textChanged();
}

void Label::setFont(const QFont& font)
{
    m_style.font = font;
    textChanged();
}

void Label::setTextColor(const QColor& color)
{
    m_style.color = color;
    update();
}

void Label::setTextAlignment(TextAlignment a)
{
    m_style.alignment = a;
    update();
}

void Label::setNumberOfLines(int n)
{
    m_style.numberOfLines = std::max(0, n);
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_style.lineBreak = mode;
    textChanged();
}

void Label::setShadowColor(const QColor& color)
{
    m_shadowColor = color;
    update();
}

void Label::setShadowOffset(Point offset)
{
    m_shadowOffset = offset;
    update();
}

void Label::setEnabled(bool enabled)
{
    m_enabled = enabled;
    update();
}

Size Label::sizeThatFits(Size size) const
{
    double maxW = 0;
    // A one-line label is measured without wrapping (width 0). Otherwise a positive preferred max
    // width wins over the offered width.
    if (m_style.numberOfLines != 1)
        maxW = m_preferredMaxWidth > 0 ? m_preferredMaxWidth : size.width;
    return TextLayout::measure(m_text, m_style, maxW);
}

QString Label::shownText() const
{
    return TextLayout::shownLines(m_text, m_style, bounds().width()).join(u'\n');
}

void Label::draw(QPainter& painter, const Rect& rect)
{
    TextLayout::Style style = m_style;
    // A disabled label draws in translucent black without changing the stored style.
    if (!m_enabled)
        style.color = QColor(0, 0, 0, 90);
    // The cache is re-created at the first paint after textChanged has reset it.
    if (!m_laidOut)
        m_laidOut = std::make_unique<TextLayout::Cache>();
    TextLayout::draw(painter, m_text, style, rect, m_shadowColor, m_shadowOffset, m_laidOut.get());
}

} // namespace ui
