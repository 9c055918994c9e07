/*
 * Reuses the sent row under its own reuse identifier, adding a selection button.
 */
#include "ZVReceiveNot2TableViewCell.h"

ZVReceiveNot2TableViewCell::ZVReceiveNot2TableViewCell()
    : ZVReceiveNotTableViewCell(QLatin1String(kReuseIdentifier)), m_chooseButton(addSelectionButton())
{
}
