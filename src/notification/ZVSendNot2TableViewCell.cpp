/*
 * The edit-mode received row, with the selection button added before the avatar.
 */
#include "ZVSendNot2TableViewCell.h"

ZVSendNot2TableViewCell::ZVSendNot2TableViewCell()
    : ZVSendNot1TableViewCell(QLatin1String(kReuseIdentifier)), m_sureButton(addSelectionButton())
{
}
