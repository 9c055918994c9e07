#pragma once
#include "CollectionViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One member of a class in the class picker's member window: the picture with the name under it.
// No screen shows that window yet.
class ZVChooseSendNotCollectionViewCell : public ui::CollectionViewCell {
    Q_OBJECT
public:
    explicit ZVChooseSendNotCollectionViewCell(const ui::Rect& frame = {});

    ui::ImageView* imageView() const { return m_imageView; }
    ui::Label* nameLabel() const { return m_nameLabel; }

private:
    ui::ImageView* m_imageView;
    ui::Label* m_nameLabel;
};
