#pragma once
#include "ZVReceiveNotTableViewCell.h"

namespace ui {
class Button;
}

// A sent notification in edit mode: the sent row with the circular selection button
// `chooseButton` at the left.
class ZVReceiveNot2TableViewCell : public ZVReceiveNotTableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ZVReceiveNot2TableViewCell";

    ZVReceiveNot2TableViewCell();

    ui::Button* chooseButton() const { return m_chooseButton; }

protected:
    double labelsLeft() const override { return 15 + 30 + 15; }

private:
    ui::Button* m_chooseButton;
};
