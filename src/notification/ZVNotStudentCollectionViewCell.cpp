/*
 * Creates the picture and the name label with no frames. layoutSubviews sizes them from the
 * content width at each layout: the picture 61 high at the top and the name 20 high just below it,
 * 81 of the default 83 points.
 */
#include "ZVNotStudentCollectionViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

ZVNotStudentCollectionViewCell::ZVNotStudentCollectionViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame)
{
    m_imageView = new ui::ImageView();
    contentView()->addSubview(m_imageView);
    m_nameLabel = new ui::Label();
    m_nameLabel->setFont(ui::Font::systemFont(14));
    m_nameLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_nameLabel->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(m_nameLabel);
}

void ZVNotStudentCollectionViewCell::layoutSubviews()
{
    // The base layout runs first, so the content bounds read next are current.
    ui::CollectionViewCell::layoutSubviews();
    const double w = contentView()->bounds().width();
    m_imageView->setFrame({0, 0, w, 61});
    m_nameLabel->setFrame({0, m_imageView->frame().maxY(), w, 20});
}
