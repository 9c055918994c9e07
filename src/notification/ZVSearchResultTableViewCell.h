#pragma once
#include "TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// A colleague found by the name search: tick, avatar, name, a thin separator and the position.
class ZVSearchResultTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "reuse";

    ZVSearchResultTableViewCell();

    ui::Button* sureButton() const { return m_sureButton; }
    ui::ImageView* avatarImageView() const { return m_avatarImageView; }
    ui::Label* nameLabel() const { return m_nameLabel; }
    ui::View* lineView() const { return m_lineView; }
    ui::Label* positionLabel() const { return m_positionLabel; }

private:
    ui::Button* m_sureButton;
    ui::ImageView* m_avatarImageView;
    ui::Label* m_nameLabel;
    ui::View* m_lineView;
    ui::Label* m_positionLabel;
};
