/*
 * Lays out one search-result row left to right, each view's x taken from the right edge of the one
 * before it: a tick button, a 32-point avatar, the name, a one-point separator and the position.
 * The controller fills these views through the header's accessors.
 */
#include "ZVSearchResultTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVNotCheckButton.h"

ZVSearchResultTableViewCell::ZVSearchResultTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    m_sureButton = ZVNotCheckButton::make({15, 14.5, 20, 20});
    // Taps on the tick fall through to the row, so a tick changes only through the controller's
    // didSelectRowAtIndexPath.
    m_sureButton->setUserInteractionEnabled(false);
    contentView()->addSubview(m_sureButton);
    m_avatarImageView = new ui::ImageView(ui::Rect(m_sureButton->frame().maxX() + 5, 8.5, 32, 32));
    contentView()->addSubview(m_avatarImageView);
    // The name label is a fixed 50 points wide and starts at x 77 (avatar at 40, plus 32, plus 5);
    // the separator follows at 127.
    m_nameLabel = new ui::Label(ui::Rect(m_avatarImageView->frame().maxX() + 5, 14.5, 50, 20));
    m_nameLabel->setFont(ui::Font::systemFont(15));
    m_nameLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#5477a7")));
    contentView()->addSubview(m_nameLabel);
    m_lineView = new ui::View(ui::Rect(m_nameLabel->frame().maxX(), 18, 1, 13));
    m_lineView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#b3bdc5")));
    contentView()->addSubview(m_lineView);
    m_positionLabel = new ui::Label(ui::Rect(m_lineView->frame().maxX() + 5, 17, 100, 15));
    m_positionLabel->setFont(ui::Font::systemFont(13));
    m_positionLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#798b9a")));
    contentView()->addSubview(m_positionLabel);
}
