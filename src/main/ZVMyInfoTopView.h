#pragma once
#include "Control.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The orange header of the my-info screen: avatar, name with position, relation, and an arrow
// that says the whole header opens the account.
class ZVMyInfoTopView : public ui::Control {
    Q_OBJECT
public:
    explicit ZVMyInfoTopView(const ui::Rect& frame);

    ui::ImageView* imageView() const { return m_imageView; }
    ui::Label* textLabel() const { return m_textLabel; }
    ui::Label* detailLabel() const { return m_detailLabel; }

private:
    ui::ImageView* m_imageView = nullptr;
    ui::Label* m_textLabel = nullptr;
    ui::Label* m_detailLabel = nullptr;
};
