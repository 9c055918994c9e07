/*
 * Builds the class row: a 25-point check button at x 36 with touches turned off, followed by a
 * 150-point class label.
 */
#include "ZVChooseParentsTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVNotCheckButton.h"

ZVChooseParentsTableViewCell::ZVChooseParentsTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    m_chooseButton = ZVNotCheckButton::make({36, 15, 25, 25});
    m_chooseButton->setUserInteractionEnabled(false);
    contentView()->addSubview(m_chooseButton);
    // The label starts 7 points after the button's right edge, so 36 + 25 + 7 gives x 68. At y 18
    // with height 20, it lines up roughly with the button.
    m_classLabel = new ui::Label(ui::Rect(m_chooseButton->frame().maxX() + 7, 18, 150, 20));
    m_classLabel->setFont(ui::Font::systemFont(14));
    m_classLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#383838")));
    contentView()->addSubview(m_classLabel);
}
