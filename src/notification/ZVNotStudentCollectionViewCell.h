#pragma once
#include "CollectionViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One receiver in the read/unread grid of a sent notification's range: a picture 61 points high
// over the centred name. No screen shows that grid yet.
class ZVNotStudentCollectionViewCell : public ui::CollectionViewCell {
    Q_OBJECT
public:
    explicit ZVNotStudentCollectionViewCell(const ui::Rect& frame = {0, 0, 61, 83});

    ui::ImageView* imageView() const { return m_imageView; }
    ui::Label* nameLabel() const { return m_nameLabel; }

    void layoutSubviews() override;

private:
    ui::ImageView* m_imageView;
    ui::Label* m_nameLabel;
};
