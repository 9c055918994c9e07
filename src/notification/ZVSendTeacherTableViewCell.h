#pragma once
#include "TableViewCell.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// A group row of the colleague picker: the group's round mark button (a tap on it marks or
// unmarks the whole group) and the group's name; a tap elsewhere on the row opens its members.
class ZVSendTeacherTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ZVSendTeacherTableViewCell";

    ZVSendTeacherTableViewCell();

    ui::Button* chooseButton() const { return m_chooseButton; }
    ui::Label* nameLabel() const { return m_nameLabel; }

private:
    ui::Button* m_chooseButton;
    ui::Label* m_nameLabel;
};
