/*
 * Builds the picker row's icon, title, check mark and bottom rule once in the constructor.
 * layoutSubviews places them from the content view's current size, so the row fits any width and
 * height.
 */
#include "ZVAccessoryOneTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVSelectClassTableViewCell.h"

ZVAccessoryOneTableViewCell::ZVAccessoryOneTableViewCell(const QString& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    m_typeImageView = new ui::ImageView();
    m_typeImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(m_typeImageView);
    m_titleLabel = new ui::Label();
    m_titleLabel->setFont(ui::Font::systemFont(15));
    m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    contentView()->addSubview(m_titleLabel);
    // The mark shows the choice; the row takes the tap.
    m_selectedButton = ZVSelectClassTableViewCell::checkMarkButton();
    m_selectedButton->setUserInteractionEnabled(false);
    contentView()->addSubview(m_selectedButton);
    auto* rule = new ui::View();
    rule->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#eeeeee")));
    // layoutSubviews finds the rule again through viewWithTag(1), so no other subview of the
    // content view may take tag 1.
    rule->setTag(1);
    contentView()->addSubview(rule);
}

void ZVAccessoryOneTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double w = contentView()->width(), h = contentView()->height();
    // The 24-point icon is centred vertically: at kHeight 49 it sits at y = (49 - 24) / 2 = 12.5.
    m_typeImageView->setFrame({15, (h - 24) / 2, 24, 24});
    m_selectedButton->setFrame({w - 44, (h - 34) / 2, 34, 34});
    // The title runs from x 50 and stops 50 short of the right edge, where the mark sits; at width
    // 375 it is 275 wide.
    m_titleLabel->setFrame({50, 0, w - 50 - 50, h});
    // A 0.5-point hairline along the foot, starting at x 15 to line up with the icon.
    contentView()->viewWithTag(1)->setFrame({15, h - 0.5, w - 15, 0.5});
}
