/*
 * The constructor places the avatar, name and time at fixed points and an empty text box of zero
 * height at kTextTop. setText measures the text and grows both the box and this view to fit. It
 * returns the measured height so that the caller can place what comes below.
 */
#include "ZVNotTextDetailView.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "TextView.h"
#include "ZVCommonFunctions.h"
#include "ZVReceivedDetailSupport.h"

ZVNotTextDetailView::ZVNotTextDetailView(double width) : ui::View(ui::Rect(0, 0, width, kTextTop))
{
    m_avatarImageView = new ui::ImageView(ui::Rect(20, 20, 50, 50));
    m_avatarImageView->setImageNamed(QStringLiteral("menu_role_header_default"));
    addSubview(m_avatarImageView);
    m_nameLabel = new ui::Label(ui::Rect(80, 22, width - 100, 20));
    m_nameLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#5477a7")));
    m_nameLabel->setFont(ui::Font::systemFont(15));
    addSubview(m_nameLabel);
    m_timeLabel = new ui::Label(ui::Rect(80, 48, width - 100, 16));
    m_timeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#a5a5a5")));
    m_timeLabel->setFont(ui::Font::systemFont(12));
    addSubview(m_timeLabel);
    m_textView = new ui::TextView(ui::Rect(20, kTextTop, width - 40, 0));
    m_textView->setEditable(false);
    addSubview(m_textView);
}

double ZVNotTextDetailView::setText(const QString& text, double measureSize)
{
    // Keeps a margin of 20 on each side, matching the box's x of 20.
    const double width = this->width() - 40;
    const double height = ZVReceivedDetailSupport::heightForString(text, float(measureSize), float(width));
    m_textView->setFrame(ui::Rect(20, kTextTop, width, height));
    // Example: a text measured at 120 gives a box 120 high and a view of 85 + 120 = 205.
    setHeight(kTextTop + height);
    // The text goes into the box at its final size, so that it shows from its first line.
    m_textView->layoutIfNeeded();
    m_textView->setText(text);
    return height;
}
