/*
 * Implements a button whose titles, colors, images and backgrounds are kept per control state and
 * resolved by lookup(). Every setter and every state change calls refresh(), which makes the title
 * label and image view on demand, fills and dims them for the current state, and asks for layout
 * and repaint. Layout places the image and then the title as one block inside the content insets,
 * and draw() paints only the background.
 */
#include "Button.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"

#include <QPainter>

namespace ui {

Button::Button(Type type, QWidget* parent) : Button(Rect{}, type, parent) {}

Button::Button(const Rect& frame, Type type, QWidget* parent) : Control(frame, parent), m_type(type) {}

// Example: for state Highlighted|Selected with entries only for Selected and Normal, the exact key
// misses, Disabled is skipped and Selected is found. An empty map returns the fallback.
template <class T>
T Button::lookup(const QMap<ControlStates, T>& map, ControlStates state, const T& fallback)
{
    // The exact state first, then disabled, selected and highlighted alone, then normal.
    if (auto it = map.find(state); it != map.end())
        return *it;
    for (ControlStates single : {ControlStates(ControlState::Disabled), ControlStates(ControlState::Selected),
                                 ControlStates(ControlState::Highlighted)}) {
        if (!(state & single))
            continue;
        if (auto it = map.find(single); it != map.end())
            return *it;
    }
    if (auto it = map.find(ControlState::Normal); it != map.end())
        return *it;
    return fallback;
}

void Button::setTitle(const QString& title, ControlStates state)
{
    // A null title deletes the entry, so the state falls back through lookup. An empty but
    // non-null title is stored and hides the label.
    if (title.isNull())
        m_titles.remove(state);
    else
        m_titles[state] = title;
    refresh();
}

QString Button::titleForState(ControlStates state) const
{
    // An attributed title with text wins over the plain title for the same state.
    if (!m_attributed.isEmpty()) {
        const AttributedString a = lookup(m_attributed, state, AttributedString());
        if (!a.string().isEmpty())
            return a.string();
    }
    return lookup(m_titles, state, QString());
}

void Button::setTitleColor(const QColor& color, ControlStates state)
{
    m_titleColors[state] = color;
    refresh();
}

QColor Button::titleColorForState(ControlStates state) const
{
    // System buttons default to the tint and others to white, and a disabled System button
    // defaults to translucent black; a color set for the state still wins.
    QColor fallback = m_type == Type::System ? tintColor() : QColor(255, 255, 255);
    if (m_type == Type::System && (state & ControlState::Disabled))
        fallback = QColor(0, 0, 0, 90);
    return lookup(m_titleColors, state, fallback);
}

void Button::setTitleShadowColor(const QColor& color, ControlStates state)
{
    m_shadowColors[state] = color;
    refresh();
}

void Button::setImage(const Image& image, ControlStates state)
{
    if (image.isNull())
        m_images.remove(state);
    else
        m_images[state] = image;
    refresh();
}

Image Button::imageForState(ControlStates state) const { return lookup(m_images, state, Image()); }

void Button::setBackgroundImage(const Image& image, ControlStates state)
{
    if (image.isNull())
        m_backgrounds.remove(state);
    else
        m_backgrounds[state] = image;
    refresh();
}

Image Button::backgroundImageForState(ControlStates state) const { return lookup(m_backgrounds, state, Image()); }

void Button::setAttributedTitle(const AttributedString& title, ControlStates state)
{
    m_attributed[state] = title;
    refresh();
}

Label* Button::titleLabel()
{
    if (!m_titleLabel) {
        // m_titleLabel is set before refresh(), so refresh's own call to titleLabel() returns it
        // instead of recursing.
        m_titleLabel = new Label({}, this);
        m_titleLabel->setFont(Font::systemFont(15));
        m_titleLabel->setLineBreakMode(LineBreakMode::ByTruncatingMiddle);
        m_titleLabel->setTextAlignment(TextAlignment::Center);
        m_titleLabel->setHidden(true);
        refresh();
    }
    return m_titleLabel;
}

ImageView* Button::imageView()
{
    if (!m_imageView) {
        m_imageView = new ImageView(Rect{}, this);
        m_imageView->setContentMode(ContentMode::Center);
        m_imageView->setHidden(true);
        if (m_titleLabel)
            m_imageView->stackUnder(m_titleLabel);
        refresh();
    }
    return m_imageView;
}

void Button::stateChanged() { refresh(); }

void Button::refresh()
{
    const ControlStates s = state();
    const QString title = titleForState(s);
    // The label is only touched if there is a title or it already exists, so a button without
    // titles never makes one; an existing label is kept and hidden when its title becomes empty.
    if (!title.isEmpty() || m_titleLabel) {
        Label* l = titleLabel();
        const AttributedString attr = lookup(m_attributed, s, AttributedString());
        if (!attr.string().isEmpty())
            l->setAttributedText(attr);
        else
            l->setText(title);
        QColor c = titleColorForState(s);
        // Example: a System title color with alpha 1.0 shows at 0.2 while highlighted.
        if (m_type == Type::System && isHighlighted())
            c.setAlphaF(c.alphaF() * 0.2f);
        l->setTextColor(c);
        l->setShadowColor(lookup(m_shadowColors, s, QColor()));
        l->setHidden(title.isEmpty());
    }
    const Image img = imageForState(s);
    if (!img.isNull() || m_imageView) {
        ImageView* iv = imageView();
        iv->setImage(img);
        iv->setHidden(img.isNull());
        double alpha = 1.0;
        // Disabled is checked last and wins, so a highlighted, disabled button with both
        // adjustments shows its image at 0.4. A state that has its own image is not dimmed.
        if (isHighlighted() && m_adjustHighlighted && !m_images.contains(ControlState::Highlighted))
            alpha = m_type == Type::System ? 0.2 : 0.6;
        if (!isEnabled() && m_adjustDisabled && !m_images.contains(ControlState::Disabled))
            alpha = 0.4;
        iv->setAlpha(alpha);
    }
    setNeedsLayout();
    update();
}

Size Button::titleSize() const
{
    if (!m_titleLabel || m_titleLabel->text().isEmpty())
        return {};
    return m_titleLabel->sizeThatFits({0, 0});
}

Size Button::sizeThatFits(Size) const
{
    const Size img = imageForState(state()).size();
    const Size title = titleSize();
    // Example: a 20x20 image, a 60x18 title and insets of 5 on each side give 90 by 30. This grows
    // to the background image's size if that is larger.
    double w = img.width + title.width + m_contentInsets.left + m_contentInsets.right;
    double h = std::max(img.height, title.height) + m_contentInsets.top + m_contentInsets.bottom;
    const Size bg = backgroundImageForState(state()).size();
    w = std::max(w, bg.width);
    h = std::max(h, bg.height);
    return {w, h};
}

void Button::layoutSubviews()
{
    const Rect content = bounds().inset(m_contentInsets);
    const Size img = (m_imageView && !m_imageView->isHidden()) ? m_imageView->image().size() : Size{};
    Size title = titleSize();
    // The title is clipped to the content width the image leaves, never below zero.
    title.width = std::min(title.width, std::max(0.0, content.width() - img.width));
    const double total = img.width + title.width;
    const Rect imgArea = content.inset(m_imageInsets);
    const Rect titleArea = content.inset(m_titleInsets);
    // Image and title are aligned as one block of width total, and the title starts img.width
    // after the block's start. Fill falls to the centered default here.
    const auto startX = [&](const Rect& area) {
        switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Left: return area.x();
        case ContentHorizontalAlignment::Right: return area.maxX() - total;
        default: return area.midX() - total / 2;
        }
    };
    const auto posY = [&](const Rect& area, double h) {
        switch (contentVerticalAlignment()) {
        case ContentVerticalAlignment::Top: return area.y();
        case ContentVerticalAlignment::Bottom: return area.maxY() - h;
        default: return area.midY() - h / 2;
        }
    };
    if (m_imageView) {
        // Vertical fill stretches the image view to the image area's height; other alignments keep
        // the image's own height.
        const double h = contentVerticalAlignment() == ContentVerticalAlignment::Fill ? imgArea.height() : img.height;
        m_imageView->setFrame({startX(imgArea), posY(imgArea, h), img.width, h});
    }
    if (m_titleLabel) {
        double x = startX(titleArea) + img.width;
        double w = title.width;
        // Horizontal fill gives the title all of its area to the right of the image width.
        if (contentHorizontalAlignment() == ContentHorizontalAlignment::Fill) {
            x = titleArea.x() + img.width;
            w = titleArea.width() - img.width;
        }
        m_titleLabel->setFrame({x, posY(titleArea, title.height), w, title.height});
    }
}

void Button::draw(QPainter& painter, const Rect& rect)
{
    const Image bg = currentBackgroundImage();
    if (bg.isNull())
        return;
    painter.save();
    if (isHighlighted() && m_adjustHighlighted && !m_backgrounds.contains(ControlState::Highlighted))
        painter.setOpacity(0.6);
    ImageView::drawImage(painter, bg, rect, ContentMode::ScaleToFill);
    painter.restore();
}

} // namespace ui
