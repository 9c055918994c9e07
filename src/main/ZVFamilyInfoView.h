#pragma once
#include "View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A member's tile in a family: photo, name and what the member is called in the family.
class ZVFamilyInfoView : public ui::View {
    Q_OBJECT
public:
    explicit ZVFamilyInfoView(const ui::Rect& frame = {});

    ui::ImageView* imageView() const { return m_imageView; }
    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Label* detailLabel() const { return m_detailLabel; }

    void layoutSubviews() override;

private:
    ui::ImageView* m_imageView = nullptr;
    ui::Label* m_titleLabel = nullptr;
    ui::Label* m_detailLabel = nullptr;
};
