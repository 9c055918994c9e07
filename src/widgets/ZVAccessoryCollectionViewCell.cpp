#include "ZVAccessoryCollectionViewCell.h"

#include "Button.h"
#include "Image.h"
#include "ImageView.h"

ZVAccessoryCollectionViewCell::ZVAccessoryCollectionViewCell(const ui::Rect& frame, QWidget* parent)
    : ui::CollectionViewCell(frame, parent)
{
    m_imageView = new ui::ImageView();
    m_imageView->setUserInteractionEnabled(true);
    contentView()->addSubview(m_imageView);

    m_closeButton = new ui::Button(ui::Button::Type::System);
    m_closeButton->setBackgroundImage(ui::Image::named(QStringLiteral("send Blackboard_btn_delete")));
    m_imageView->addSubview(m_closeButton);
}

void ZVAccessoryCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    m_imageView->setFrame(contentView()->bounds());
    // Centred on the picture's top edge, 70 in from its left.
    m_closeButton->setFrame({55, -15, 30, 30});
}
