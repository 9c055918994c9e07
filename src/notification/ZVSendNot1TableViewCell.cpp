/*
 * Builds the received-notification row with the sender's avatar at the left, loads the sender's
 * picture by address, and lays the base row's labels out to the right of it, using gaps that a
 * subclass can override.
 */
#include "ZVSendNot1TableViewCell.h"

#include "Image.h"
#include "ImageView.h"
#include "WebImage.h"

ZVSendNot1TableViewCell::ZVSendNot1TableViewCell() : ZVSendNot1TableViewCell(QLatin1String(kReuseIdentifier)) {}

ZVSendNot1TableViewCell::ZVSendNot1TableViewCell(const QString& reuseIdentifier)
    : ZVNotListTableViewCell(reuseIdentifier)
{
    // The avatar starts at 15 for now. A virtual call made in a constructor does not reach a
    // subclass's avatarLeft, so layoutSubviews sets the real position.
    m_avatarImageView = new ui::ImageView(ui::Rect(15, 20, 30, 30));
    m_avatarImageView->setImage(ui::Image::named(QStringLiteral("menu_role_header_default")));
    contentView()->addSubview(m_avatarImageView);
}

void ZVSendNot1TableViewCell::setAvatarURL(const QString& url)
{
    ui::WebImage::setImageWithURL(m_avatarImageView, url, ui::Image::named(QStringLiteral("menu_role_header_default")));
}

void ZVSendNot1TableViewCell::layoutSubviews()
{
    ZVNotListTableViewCell::layoutSubviews();
    m_avatarImageView->setFrame({avatarLeft(), 20, 30, 30});
    const double left = m_avatarImageView->frame().maxX() + titleGap();
    // The last argument is the text's offset from where the title starts: textGap − titleGap,
    // which is 15 − 11 = 4 here.
    layoutLabels(left, 15, 10, 9, 20, textGap() - titleGap());
}
