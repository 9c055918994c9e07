/*
 * Places a 60-point photo at the left with two stacked labels beside it. The labels keep their
 * fixed texts until the owner sets them.
 */
#include "ZVMyInfoViewCell.h"

#include "ImageView.h"
#include "Label.h"

ZVMyInfoViewCell::ZVMyInfoViewCell(const QString& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    m_photoView = new ui::ImageView();
    m_photoView->setFrame({10, 10, 60, 60});
    contentView()->addSubview(m_photoView);
    m_nameLabel = new ui::Label();
    m_nameLabel->setText(QStringLiteral("名称"));
    contentView()->addSubview(m_nameLabel);
    m_detailLabel = new ui::Label();
    m_detailLabel->setText(QStringLiteral("详情"));
    contentView()->addSubview(m_detailLabel);
}

void ZVMyInfoViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    // The labels begin at 80 and end 10 from the right. For content narrower than 90 the width is
    // held at zero.
    const double width = std::max(0.0, contentView()->width() - 90);
    m_nameLabel->setFrame({80, 10, width, 20});
    m_detailLabel->setFrame({80, 38, width, 20});
}
