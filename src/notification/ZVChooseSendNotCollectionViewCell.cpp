/*
 * Builds a member item 60 points wide: the 60-point square picture, the name centred under it, and
 * a 20-point check over the picture's top right corner.
 */
#include "ZVChooseSendNotCollectionViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVNotCheckButton.h"

ZVChooseSendNotCollectionViewCell::ZVChooseSendNotCollectionViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame)
{
    m_imageView = new ui::ImageView(ui::Rect(0, 0, 60, 60));
    contentView()->addSubview(m_imageView);
    // y is the picture's bottom plus 10, which is 70.
    m_nameLabel = new ui::Label(ui::Rect(0, m_imageView->frame().maxY() + 10, 60, 20));
    m_nameLabel->setFont(ui::Font::systemFont(14));
    m_nameLabel->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(m_nameLabel);
    // x 40 plus a width of 20 ends at 60, the picture's right edge.
    m_chooseButton = ZVNotCheckButton::make(ui::Rect(40, 0, 20, 20));
    m_chooseButton->setUserInteractionEnabled(false);
    contentView()->addSubview(m_chooseButton);
}
