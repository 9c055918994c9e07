#pragma once
#include "Control.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One tile of the receiver-kind screen: the icon with the caption under it on a light grey card.
class ZVsendObjectView : public ui::Control {
    Q_OBJECT
public:
    explicit ZVsendObjectView(const ui::Rect& frame);

    ui::ImageView* imageView() const { return m_imageView; }
    ui::Label* nameLabel() const { return m_nameLabel; }

    void layoutSubviews() override;

private:
    ui::ImageView* m_imageView;
    ui::Label* m_nameLabel;
};
