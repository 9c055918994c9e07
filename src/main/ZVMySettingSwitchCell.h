#pragma once
#include "TableViewCell.h"

namespace ui {
class Switch;
} // namespace ui

// A settings row with a switch on its right.
class ZVMySettingSwitchCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit ZVMySettingSwitchCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default, const QString& reuseIdentifier = {});
    ui::Switch* switchView() const { return m_switchView; }

private:
    ui::Switch* m_switchView = nullptr;
};
