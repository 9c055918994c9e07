#pragma once
#include "CollectionViewCell.h"

#include <functional>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// A square of the accessory picker's grid: the picture, a band with the name along its foot,
// the video mark, and a corner button that is the choice mark of a cloud item or the delete
// button of a local file. The picker fills it; a tap on the corner button runs onSelectButton.
class ZVAccessoryTwoCollectionViewCell : public ui::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "AccessoryTwoCollectionViewCell";
    explicit ZVAccessoryTwoCollectionViewCell(const ui::Rect& frame = {});

    ui::View* bgView() const { return m_bgView; }
    ui::ImageView* imageView() const { return m_imageView; }
    ui::Button* selectButton() const { return m_selectButton; }
    ui::Label* fileNameLabel() const { return m_fileNameLabel; }
    ui::ImageView* videoImageView() const { return m_videoImageView; }
    // Set by whoever fills the cell; cleared when it is reused.
    std::function<void()> onSelectButton;

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    ui::View* m_bgView = nullptr;
    ui::ImageView* m_imageView = nullptr;
    ui::Button* m_selectButton = nullptr;
    ui::Label* m_fileNameLabel = nullptr;
    ui::ImageView* m_videoImageView = nullptr;
};
