#pragma once
#include "CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// One member of a class in the class picker's member window: the picture with the name under it,
// and a round check in the picture's corner. The item takes the tap, not the check.
class ZVChooseSendNotCollectionViewCell : public ui::CollectionViewCell {
    Q_OBJECT
public:
    explicit ZVChooseSendNotCollectionViewCell(const ui::Rect& frame = {});

    ui::ImageView* imageView() const { return m_imageView; }
    ui::Label* nameLabel() const { return m_nameLabel; }
    ui::Button* chooseButton() const { return m_chooseButton; }

private:
    ui::ImageView* m_imageView;
    ui::Label* m_nameLabel;
    ui::Button* m_chooseButton;
};
