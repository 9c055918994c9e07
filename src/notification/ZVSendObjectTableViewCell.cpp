#include "ZVSendObjectTableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

ZVSendObjectTableViewCell::ZVSendObjectTableViewCell(const QString& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Value1, reuseIdentifier)
{
    m_avatarImageView = new ui::ImageView();
    m_avatarImageView->setCornerRadius(5);
    m_avatarImageView->setClipsToBounds(true);
    contentView()->addSubview(m_avatarImageView);
    m_nameLabel = new ui::Label();
    m_nameLabel->setFont(ui::Font::systemFont(15));
    contentView()->addSubview(m_nameLabel);
    m_classLabel = new ui::Label();
    m_classLabel->setFont(ui::Font::systemFont(12));
    m_classLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#a5a5a5")));
    contentView()->addSubview(m_classLabel);
}

void ZVSendObjectTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    m_avatarImageView->setFrame({10, 10, 32, 32});
    // The name is centred on the avatar's middle, so that it reads as the avatar's caption (the
    // class line under it stays empty on the one screen that shows these rows).
    const double nameHeight = 15;
    const double top = m_avatarImageView->frame().midY() - nameHeight / 2;
    m_nameLabel->setFrame({m_avatarImageView->frame().maxX() + 7, top, 80, nameHeight});
    m_classLabel->setFrame({m_nameLabel->frame().x(), m_nameLabel->frame().maxY(), 100, 14});
}
