#pragma once
#include "CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
} // namespace ui

// A picked photo in a composer's attachment strip: a delete button sits on the picture's top
// edge, towards the right, half above it. Users set the picture and add their own action to the
// button.
//
// Views are cut to their superview's rectangle, so the cell holds the room the button takes
// beyond the picture: the picture fills the cell but for a band of kCloseRoomTop along its top
// and kCloseRoomRight along its right. Users size their items with sizeForPicture and place them
// that much higher.
class ZVAccessoryCollectionViewCell : public ui::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr double kCloseRoomTop = 15;
    static constexpr double kCloseRoomRight = 5;

    explicit ZVAccessoryCollectionViewCell(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    // The item size for a picture of that size, with the button's room.
    static ui::Size sizeForPicture(ui::Size picture);

    ui::ImageView* imageView() const { return m_imageView; }
    ui::Button* closeButton() const { return m_closeButton; }

    void layoutSubviews() override;

private:
    ui::ImageView* m_imageView = nullptr;
    ui::Button* m_closeButton = nullptr;
};
