/*
 * Builds the row's three labels once, with fonts and colours but no frames; the row's type that
 * calls layoutLabels gives them their places from its own left edge and gaps. setTexts fills them
 * each time a row is handed out, and addSelectionButton adds the edit-mode ring. Layout goes top
 * down: the time is placed from the title's new frame and the text from the time's, so that order
 * must hold.
 */
#include "ZVNotListTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

#include <algorithm>

ZVNotListTableViewCell::ZVNotListTableViewCell(const QString& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    // No frame yet: until layoutLabels runs, the labels are not placed.
    m_titleLabel = new ui::Label();
    m_titleLabel->setFont(ui::Font::systemFont(15));
    m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#3b516c")));
    contentView()->addSubview(m_titleLabel);

    m_timeLabel = new ui::Label();
    m_timeLabel->setFont(ui::Font::systemFont(12));
    m_timeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#a5a5a5")));
    contentView()->addSubview(m_timeLabel);

    m_detailsLabel = new ui::Label();
    m_detailsLabel->setFont(ui::Font::systemFont(13));
    m_detailsLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#787878")));
    // Two lines at most; a longer text is cut.
    m_detailsLabel->setNumberOfLines(2);
    contentView()->addSubview(m_detailsLabel);
}

void ZVNotListTableViewCell::setTexts(const QString& title, const QString& time, const QString& text)
{
    m_titleLabel->setText(title);
    m_timeLabel->setText(time);
    m_detailsLabel->setText(text);
}

ui::Button* ZVNotListTableViewCell::addSelectionButton()
{
    // Each call makes and adds a new button at the fixed spot, so a row asks for it once.
    auto* button = new ui::Button(ui::Rect(15, 20, 30, 30), ui::Button::Type::System);
    button->setBorderWidth(1);
    button->setBorderColor(ZVColorFromHexString(QStringLiteral("#cccccc")));
    button->setCornerRadius(15);
    // Clipping with a radius of 15, half the side of 30, makes the button and its tick picture
    // round.
    button->setClipsToBounds(true);
    button->setBackgroundImage(ui::Image::named(QStringLiteral("notificationCenter_image_sure")), ui::ControlState::Selected);
    contentView()->addSubview(button);
    return button;
}

void ZVNotListTableViewCell::layoutLabels(double left, double titleHeight, double timeHeight, double timeGap,
                                          double textGap, double textIndent, double titleRightInset)
{
    // Read at each layout, so the widths follow the row's current size.
    const ui::Rect b = contentView()->bounds();
    // A fixed 100 points cut most titles after four or five characters with the row empty
    // beside them; the title takes the row's width and is cut with "…" only at its end.
    m_titleLabel->setFrame({left, 20, std::max(0.0, b.width() - titleRightInset - left), titleHeight});
    m_timeLabel->setFrame({left, m_titleLabel->frame().maxY() + timeGap, 150, timeHeight});
    const double textLeft = left + textIndent;
    const double textTop = m_timeLabel->frame().maxY() + textGap;
    // Example: a row 375 × 130, left 55, no indent, title 20 high at y 20, time gap 5 and 15 high,
    // text gap 10. The time ends at 60, the text starts at 70 and is 375 − 9 − 55 = 311 wide and
    // 130 − 20 − 70 = 40 high. The max with 0 keeps a narrow or short row from giving a negative
    // size.
    m_detailsLabel->setFrame({textLeft, textTop, std::max(0.0, b.width() - kTextRightInset - textLeft),
                              std::max(0.0, b.height() - 20 - textTop)});
}
