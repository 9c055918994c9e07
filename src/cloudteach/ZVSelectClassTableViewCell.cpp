/*
 * Builds the class row's three subviews once in the constructor and places them on every layout
 * pass from the content view's current size. The divider is found again by its tag rather than
 * kept in a field, and the check mark's two images come from the shared factory that the pickers
 * also use for their header and bar buttons.
 */
#include "ZVSelectClassTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

ZVSelectClassTableViewCell::ZVSelectClassTableViewCell(const QString& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    m_classNameLabel = new ui::Label();
    m_classNameLabel->setFont(ui::Font::systemFont(15));
    m_classNameLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    contentView()->addSubview(m_classNameLabel);
    // The mark shows the choice; the row takes the tap.
    m_selectButton = checkMarkButton();
    m_selectButton->setUserInteractionEnabled(false);
    contentView()->addSubview(m_selectButton);
    auto* rule = new ui::View();
    rule->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#eeeeee")));
    // layoutSubviews finds the divider again through this tag.
    rule->setTag(1);
    contentView()->addSubview(rule);
}

// The frame may be left empty when a layout pass sets it later. The normal image is the empty
// ring, and the Selected state swaps in the ticked one.
ui::Button* ZVSelectClassTableViewCell::checkMarkButton(const ui::Rect& frame)
{
    auto* button = new ui::Button(frame);
    button->setImage(ui::Image::named(QStringLiteral("accessory_btn_selectLogo")));
    button->setImage(ui::Image::named(QStringLiteral("accessory_btn_selected")), ui::ControlState::Selected);
    return button;
}

void ZVSelectClassTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double w = contentView()->width(), h = contentView()->height();
    // The label leaves 30 points on the left and 50 on the right for the mark; on a 375-point row
    // it is 295 wide.
    m_classNameLabel->setFrame({30, 0, w - 30 - 50, h});
    // The 24-point mark ends 15 points from the right edge (w - 39 + 24) and is centred
    // vertically: on a 52-point row, y is 14.
    m_selectButton->setFrame({w - 39, (h - 24) / 2, 24, 24});
    // A half-point line along the bottom edge, starting 15 points in from the left.
    contentView()->viewWithTag(1)->setFrame({15, h - 0.5, w - 15, 0.5});
}
