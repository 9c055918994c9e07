/*
 * Draws one tile of the receiver-kind screen. The constructor styles the card and adds an empty
 * icon and a centred caption, and layoutSubviews places them with the caption 14 points under the
 * 60-point icon.
 */
#include "ZVsendObjectView.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Screen.h"
#include "ZVCommonFunctions.h"

ZVsendObjectView::ZVsendObjectView(const ui::Rect& frame) : ui::Control(frame)
{
    setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f8f8f8")));
    setBorderWidth(0.5);
    setBorderColor(ZVColorFromHexString(QStringLiteral("#cccccc")));
    setCornerRadius(4);

    m_imageView = new ui::ImageView();
    addSubview(m_imageView);
    m_nameLabel = new ui::Label();
    m_nameLabel->setFont(ui::Font::systemFont(15));
    m_nameLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#555555")));
    m_nameLabel->setTextAlignment(ui::TextAlignment::Center);
    addSubview(m_nameLabel);
}

void ZVsendObjectView::layoutSubviews()
{
    ui::Control::layoutSubviews();
    // The icon's place follows the screen, not the tile: the tiles are always the screen's width
    // less their margins.
    const double left = ui::Screen::mainScreen().size().width / 2 - 40;
    // On a 375-wide screen left = 147.5, so the icon spans 147.5 to 207.5 across and the caption
    // sits at y = 16 + 60 + 14 = 90.
    m_imageView->setFrame({left, 16, 60, 60});
    m_nameLabel->setFrame({left, m_imageView->frame().maxY() + 14, 60, 20});
}
