/*
 * Builds the picker row's one label. Each layout pass then recentres its 150 by 15 frame in the
 * middle of the content view.
 */
#include "ZVChooseAreaTableViewCell.h"

#include "Font.h"
#include "Label.h"

ZVChooseAreaTableViewCell::ZVChooseAreaTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    m_nameLabel = new ui::Label(ui::Rect(0, 0, 150, 15));
    m_nameLabel->setTextAlignment(ui::TextAlignment::Center);
    m_nameLabel->setFont(ui::Font::systemFont(14));
    contentView()->addSubview(m_nameLabel);
}

void ZVChooseAreaTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const ui::Rect box = contentView()->bounds();
    // The offsets are half the label's size: a 320 by 44 row gives x 85 and y 14.5.
    m_nameLabel->setFrame(ui::Rect(box.midX() - 75, box.midY() - 7.5, 150, 15));
}
