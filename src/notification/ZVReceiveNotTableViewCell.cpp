/*
 * Lays out a sent-notification row whose failure mark starts hidden. The same layout runs on every
 * layout pass and whenever "frame1" is posted, and the title is narrowed only while the mark
 * shows.
 */
#include "ZVReceiveNotTableViewCell.h"

#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "NotificationCenter.h"
#include "ZVCommonFunctions.h"

ZVReceiveNotTableViewCell::ZVReceiveNotTableViewCell() : ZVReceiveNotTableViewCell(QLatin1String(kReuseIdentifier)) {}

ZVReceiveNotTableViewCell::ZVReceiveNotTableViewCell(const QString& reuseIdentifier)
    : ZVNotListTableViewCell(reuseIdentifier)
{
    m_typeView = new ui::View();
    m_typeView->setHidden(true);
    contentView()->addSubview(m_typeView);

    // The mark view is 150 wide: the label fills its right 56 points, and the icon sits in the 15
    // points just left of it.
    m_failureLabel = new ui::Label(ui::Rect(150 - 56, 5, 56, 15));
    m_failureLabel->setText(QStringLiteral("发送失败"));
    m_failureLabel->setFont(ui::Font::systemFont(13));
    m_failureLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#ff3b30")));
    m_failureLabel->setTextAlignment(ui::TextAlignment::Right);
    m_typeView->addSubview(m_failureLabel);

    m_failureImageView = new ui::ImageView(ui::Rect(150 - 56 - 15, 5, 15, 15));
    m_failureImageView->setImage(ui::Image::named(QStringLiteral("notificationCenter_image_senFailure")));
    m_typeView->addSubview(m_failureImageView);

    platform::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("frame1"),
                                                              [this](const platform::Notification&) { firstFrame(); });
}

void ZVReceiveNotTableViewCell::firstFrame()
{
    // Where the failure mark shows, the title stops short of its icon and text (the mark's
    // right 71 points, 16 in from the row's edge).
    const double markInset = 16 + 56 + 15 + 8;
    // Hidden state is read at layout time, so showing or hiding the mark changes the title's right
    // inset only after the row is laid out again.
    layoutLabels(labelsLeft(), 30, 20, 5, 5, 0, m_typeView->isHidden() ? kTextRightInset : markInset);
    // Pins the mark 16 points from the row's right edge, so in a 375-wide row it starts at x 209.
    m_typeView->setFrame({contentView()->bounds().width() - 16 - 150, 20, 150, 30});
}

void ZVReceiveNotTableViewCell::layoutSubviews()
{
    ZVNotListTableViewCell::layoutSubviews();
    firstFrame();
}
