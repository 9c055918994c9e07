/*
 * Builds one side-menu row cell with a selection dot, an icon and a title, all fixed in place in
 * the constructor. The cell is reused under kReuseIdentifier, and setCheck toggles the dot.
 */
#include "ZVLeftMenuTableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"

ZVLeftMenuTableViewCell::ZVLeftMenuTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    // Positions follow the cell's first size (320 × 44), not the taller row.
    const double initialWidth = frame().width();
    m_dianView = new ui::ImageView(ui::Rect(10, 17.5, 9, 9));
    m_dianView->setImage(ui::Image::named(QStringLiteral("menu_left_index_icon")));
    m_dianView->setHidden(true);
    contentView()->addSubview(m_dianView);

    m_photoView = new ui::ImageView(ui::Rect(25, 9.5, 25, 25));
    m_photoView->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(m_photoView);

    // With the 320-wide first frame, the title runs from x 60 to 310, clear of the disclosure
    // indicator.
    m_titleLabel = new ui::Label(ui::Rect(60, 9.5, initialWidth - 70, 25));
    m_titleLabel->setFont(ui::Font::systemFont(16));
    contentView()->addSubview(m_titleLabel);

    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

void ZVLeftMenuTableViewCell::setCheck(bool check)
{
    m_check = check;
    // The flag and the dot change together, so check() always matches what the row shows.
    m_dianView->setHidden(!check);
}
