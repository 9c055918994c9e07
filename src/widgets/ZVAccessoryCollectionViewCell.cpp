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
    // Over the picture, beside it rather than in it: a view is cut to its superview's rectangle,
    // and the button reaches beyond the picture.
    contentView()->addSubview(m_closeButton);
}

ui::Size ZVAccessoryCollectionViewCell::sizeForPicture(ui::Size picture)
{
    return {picture.width + kCloseRoomRight, picture.height + kCloseRoomTop};
}

void ZVAccessoryCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    m_imageView->setFrame({0, kCloseRoomTop, std::max(0.0, b.width() - kCloseRoomRight), std::max(0.0, b.height() - kCloseRoomTop)});
    // Centred on the picture's top edge, 70 in from its left.
    m_closeButton->setFrame({55, kCloseRoomTop - 15, 30, 30});
}
