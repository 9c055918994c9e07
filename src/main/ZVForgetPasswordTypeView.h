#pragma once
#include "Control.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One row of the recovery choice: icon, title, a line of detail and the arrow; a tap anywhere
// on the row fires its touch-up-inside action.
class ZVForgetPasswordTypeView : public ui::Control {
    Q_OBJECT
public:
    explicit ZVForgetPasswordTypeView(const ui::Rect& frame);

    ui::ImageView* imageView() const { return m_imageView; }
    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Label* detailTextLabel() const { return m_detailTextLabel; }
    ui::ImageView* nextImageView() const { return m_nextImageView; }

private:
    ui::ImageView* m_imageView = nullptr;
    ui::Label* m_titleLabel = nullptr;
    ui::Label* m_detailTextLabel = nullptr;
    ui::ImageView* m_nextImageView = nullptr;
};
