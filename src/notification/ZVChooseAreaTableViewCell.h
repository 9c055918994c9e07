#pragma once
#include "TableViewCell.h"

namespace ui {
class Label;
}

// A row of the school and area picker: the group's name, centred in a box of 150 by 15 points
// in the middle of the row.
class ZVChooseAreaTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "reuse";

    ZVChooseAreaTableViewCell();

    ui::Label* nameLabel() const { return m_nameLabel; }
    void layoutSubviews() override;

private:
    ui::Label* m_nameLabel;
};
