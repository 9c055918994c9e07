#pragma once
#include "TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// A colleague in the colleague picker's member panel: the mark (the whole row takes the tap),
// the avatar, the name and, after a thin line, the position.
class ZVSendTeacherUserCellTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ZVSendTeacherUserCellTableViewCell";

    ZVSendTeacherUserCellTableViewCell();

    ui::Button* chooseButton() const { return m_chooseButton; }
    ui::ImageView* avatarImageView() const { return m_avatarImageView; }
    ui::Label* nameLabel() const { return m_nameLabel; }
    ui::Label* positionLabel() const { return m_positionLabel; }

private:
    ui::Button* m_chooseButton;
    ui::ImageView* m_avatarImageView;
    ui::Label* m_nameLabel;
    ui::Label* m_positionLabel;
};
