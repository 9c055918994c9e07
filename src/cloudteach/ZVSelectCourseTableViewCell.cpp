/*
 * Builds the row used by the subject, textbook and class pickers. It holds a custom button with
 * one image for the normal state and one for the selected state, and a 15-point label. The button
 * ignores touches, so a tap reaches the row's selection handling, and the controller sets the
 * button's selected state. layoutSubviews places both views from the content view's current size
 * each time that size changes.
 */
#include "ZVSelectCourseTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

ZVSelectCourseTableViewCell::ZVSelectCourseTableViewCell(const QString& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    m_selectButton = new ui::Button(ui::Button::Type::Custom);
    m_selectButton->setImage(ui::Image::named(QStringLiteral("accessory_btn_selectLogo")));
    m_selectButton->setImage(ui::Image::named(QStringLiteral("accessory_btn_selected")), ui::ControlState::Selected);
    m_selectButton->setUserInteractionEnabled(false);
    contentView()->addSubview(m_selectButton);
    m_courseLabel = new ui::Label();
    m_courseLabel->setFont(ui::Font::systemFont(15));
    m_courseLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    contentView()->addSubview(m_courseLabel);
}

void ZVSelectCourseTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double w = contentView()->width(), h = contentView()->height();
    // A 34-point square, centred vertically 10 points from the left: in a 52-point row its top is
    // (52 - 34) / 2 = 9.
    m_selectButton->setFrame({10, (h - 34) / 2, 34, 34});
    // The label starts 8 points past the button's right edge (10 + 34 = 44) and keeps a 10-point
    // right margin: in a 375-point row it is 375 - 52 - 10 = 313 wide.
    m_courseLabel->setFrame({52, 0, w - 52 - 10, h});
}
