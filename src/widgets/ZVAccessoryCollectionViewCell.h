#pragma once
#include "CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
} // namespace ui

// A picked photo in a composer's attachment strip: the picture fills the cell and a delete
// button sits on its top edge, towards the right. Users set the picture and add their own
// action to the button.
class ZVAccessoryCollectionViewCell : public ui::CollectionViewCell {
    Q_OBJECT
public:
    explicit ZVAccessoryCollectionViewCell(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ui::ImageView* imageView() const { return m_imageView; }
    ui::Button* closeButton() const { return m_closeButton; }

    void layoutSubviews() override;

private:
    ui::ImageView* m_imageView = nullptr;
    ui::Button* m_closeButton = nullptr;
};
