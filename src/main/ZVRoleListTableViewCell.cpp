/*
 * Builds a role row from a default avatar, a name label, a grey detail label and a hidden green
 * check, and fills them from a role model. The avatar loads from the model's URL, with the default
 * image as fallback. The name gets the position appended only when there is one, and the check
 * follows isCheck. layoutSubviews pins the check to the right edge and gives both labels the width
 * left of it.
 */
#include "ZVRoleListTableViewCell.h"

#include "AttributedString.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVShellImage.h"

ZVRoleListTableViewCell::ZVRoleListTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    // A 48-point avatar at y 21 leaves 21 below it in the 90-high rows of the role list.
    m_photoView = new ui::ImageView(ui::Rect(15, 21, 48, 48));
    m_photoView->setCornerRadius(4);
    m_photoView->setClipsToBounds(true);
    m_photoView->setImage(ui::Image::named(QStringLiteral("menu_role_header_default")));
    contentView()->addSubview(m_photoView);

    m_nameLabel = new ui::Label();
    contentView()->addSubview(m_nameLabel);

    m_detailLabel = new ui::Label();
    m_detailLabel->setFont(ui::Font::systemFont(13));
    m_detailLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    contentView()->addSubview(m_detailLabel);

    m_checkView = new ui::ImageView();
    m_checkView->setImage(ui::Image::named(QStringLiteral("zarvo_check_green")));
    m_checkView->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Hidden until setRoleModel shows it for the checked role.
    m_checkView->setHidden(true);
    contentView()->addSubview(m_checkView);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void ZVRoleListTableViewCell::setRoleModel(const std::shared_ptr<ZVRoleModel>& model)
{
    m_roleModel = model;
    // A null model only replaces the stored model; the views keep what the previous role showed.
    if (!model)
        return;
    ZVShellImage::setImageWithURL(m_photoView, model->userHead, QStringLiteral("menu_role_header_default"));

    ui::AttributedString text;
    text.append(model->userName, ui::Font::systemFont(16), ZVColorFromHexString(QStringLiteral("#3D6193")));
    // A bar with nothing after it reads as a cut text: a role without a position shows its name.
    if (!model->positionName.isEmpty())
        text.append(QStringLiteral(" | ") + model->positionName, ui::Font::systemFont(14), ZVColorFromHexString(QStringLiteral("#666666")));
    m_nameLabel->setAttributedText(text);

    m_detailLabel->setText(model->relativeName);
    // Reused cells need this both ways: a row that was checked must hide the mark again.
    m_checkView->setHidden(!model->isCheck());
}

void ZVRoleListTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    const double left = 75;
    m_checkView->setFrame({b.width() - 15 - 22, (b.height() - 22) / 2, 22, 22});
    // Example: a 320-wide content view puts the check at x 283, so both labels are 200 wide (283 -
    // 8 - 75). The max clamps very narrow cells to 0.
    const double textWidth = std::max(0.0, m_checkView->frame().x() - 8 - left);
    m_nameLabel->setFrame({left, 22, textWidth, 22});
    m_detailLabel->setFrame({left, 50, textWidth, 18});
}
