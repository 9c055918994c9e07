/*
 * A picker tile: the thumbnail fills the cell, a pick-order badge sits at the top right and a
 * duration strip runs along the bottom. Each setter restyles fully, so a reused cell can be given
 * any asset. The constructor starts the tile unpicked with no duration.
 */
#include "PhotoPickerCell.h"

#include "Color.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"

#include <cmath>

namespace ui {

PhotoPickerCell::PhotoPickerCell(const Rect& frame, QWidget* parent) : CollectionViewCell(frame, parent)
{
    m_thumbnail = new ImageView;
    m_thumbnail->setContentMode(ContentMode::ScaleAspectFill);
    m_thumbnail->setClipsToBounds(true);
    contentView()->addSubview(m_thumbnail);

    m_duration = new Label;
    m_duration->setFont(Font::systemFont(11));
    m_duration->setTextColor(colors::white());
    m_duration->setBackgroundColor(colorFromRGB(0, 0, 0, 0.5));
    m_duration->setTextAlignment(TextAlignment::Right);
    contentView()->addSubview(m_duration);

    m_order = new Label;
    m_order->setFont(Font::systemFont(13));
    m_order->setTextColor(colors::white());
    m_order->setTextAlignment(TextAlignment::Center);
    // A radius of 11 on the 22-point badge makes it a circle.
    m_order->setCornerRadius(11);
    m_order->setClipsToBounds(true);
    m_order->setBorderWidth(1);
    m_order->setBorderColor(colors::white());
    contentView()->addSubview(m_order);
    setPickOrder(0);
    setDuration(-1);
}

void PhotoPickerCell::setPickOrder(int order)
{
    m_order->setText(order > 0 ? QString::number(order) : QString());
    // A picked tile gets a green badge with its number; an unpicked one gets an empty, faintly
    // dark circle.
    m_order->setBackgroundColor(order > 0 ? colorFromRGB(9, 187, 7) : colorFromRGB(0, 0, 0, 0.2));
}

void PhotoPickerCell::setDuration(double seconds)
{
    m_duration->setHidden(seconds < 0);
    // Rounded to whole seconds and padded: 125.6 becomes 126, shown as "2:06 ". The trailing space
    // keeps the right-aligned text off the edge.
    const long whole = seconds < 0 ? 0 : long(std::lround(seconds));
    m_duration->setText(QStringLiteral("%1:%2 ").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0')));
}

void PhotoPickerCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const Rect b = contentView()->bounds();
    m_thumbnail->setFrame({0, 0, b.width(), b.height()});
    // The 22-point badge is inset 4 points from the top and right.
    m_order->setFrame({b.width() - 26, 4, 22, 22});
    m_duration->setFrame({0, b.height() - 18, b.width(), 18});
}

} // namespace ui
