/*
 * Builds the settings row by handing a newly made switch to the cell as its accessory view.
 */
#include "ZVMySettingSwitchCell.h"

#include "Switch.h"

ZVMySettingSwitchCell::ZVMySettingSwitchCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    m_switchView = new ui::Switch();
    setAccessoryView(m_switchView);
}
