#pragma once
#include "ZVSendNot1TableViewCell.h"

namespace ui {
class Button;
}

// A received notification in edit mode: the received row with the circular selection button
// `sureButton` in front of the avatar.
class ZVSendNot2TableViewCell : public ZVSendNot1TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ZVSendNot2TableViewCell";

    ZVSendNot2TableViewCell();

    ui::Button* sureButton() const { return m_sureButton; }

protected:
    double avatarLeft() const override { return 15 + 30 + 11; }
    double titleGap() const override { return 8; }
    double textGap() const override { return 8; }

private:
    ui::Button* m_sureButton;
};
