#pragma once
#include "TableViewCell.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// A class row of the class picker: the round check button (the whole row takes the tap) and the
// class name.
class ZVChooseParentsTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "reuse";

    ZVChooseParentsTableViewCell();

    ui::Button* chooseButton() const { return m_chooseButton; }
    ui::Label* classLabel() const { return m_classLabel; }

private:
    ui::Button* m_chooseButton;
    ui::Label* m_classLabel;
};
