/*
 * Builds the group row of the colleague picker: a mark button and a name label. The controller
 * fills both and wires the button's tap for each row.
 */
#include "ZVSendTeacherTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVNotCheckButton.h"

ZVSendTeacherTableViewCell::ZVSendTeacherTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    m_chooseButton = ZVNotCheckButton::make({15, 10, 25, 25});
    contentView()->addSubview(m_chooseButton);
    // The label starts 7 points after the button's right edge, at x = 15 + 25 + 7 = 47.
    m_nameLabel = new ui::Label(ui::Rect(m_chooseButton->frame().maxX() + 7, 13, 150, 20));
    m_nameLabel->setFont(ui::Font::systemFont(15));
    m_nameLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#383838")));
    contentView()->addSubview(m_nameLabel);
}
