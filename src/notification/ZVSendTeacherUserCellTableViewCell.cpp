/*
 * Builds a member row of the colleague picker's panel, placing each view 7 points after the right
 * edge of the one before it: mark, avatar, name, divider, position. The controller fills these
 * views in cellForRowAtIndexPath and handles taps through row selection.
 */
#include "ZVSendTeacherUserCellTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVNotCheckButton.h"

ZVSendTeacherUserCellTableViewCell::ZVSendTeacherUserCellTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    // The same mark as the groups' list beside it: a ring, with a tick when chosen.
    m_chooseButton = ZVNotCheckButton::make({15, 15, 25, 25});
    // The button takes no touches, so a tap on the mark counts as a tap on the row, and
    // didSelectRowAtIndexPath toggles the member.
    m_chooseButton->setUserInteractionEnabled(false);
    contentView()->addSubview(m_chooseButton);
    // The avatar starts at x = 15 + 25 + 7 = 47 and ends at 79, so the name starts at 86 and ends
    // at 136.
    m_avatarImageView = new ui::ImageView(ui::Rect(m_chooseButton->frame().maxX() + 7, 8, 32, 32));
    m_avatarImageView->setCornerRadius(3);
    // Clipping makes the 3-point corner radius round the picture itself, not only the view's
    // frame.
    m_avatarImageView->setClipsToBounds(true);
    contentView()->addSubview(m_avatarImageView);
    m_nameLabel = new ui::Label(ui::Rect(m_avatarImageView->frame().maxX() + 7, 17, 50, 15));
    m_nameLabel->setFont(ui::Font::systemFont(15));
    m_nameLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#5477a7")));
    contentView()->addSubview(m_nameLabel);
    // A half-point divider, 12 high, at x = 136 + 7 = 143, so the position label starts at 143.5 +
    // 7 = 150.5.
    auto* line = new ui::View(ui::Rect(m_nameLabel->frame().maxX() + 7, 19, 0.5, 12));
    line->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#b3bdc5")));
    contentView()->addSubview(line);
    m_positionLabel = new ui::Label(ui::Rect(line->frame().maxX() + 7, 19, 70, 13));
    m_positionLabel->setFont(ui::Font::systemFont(13));
    m_positionLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#798b9a")));
    contentView()->addSubview(m_positionLabel);
}
