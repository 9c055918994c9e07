/*
 * Builds one challenge-record row. The constructor makes the clock icon, time label, right-aligned
 * label, badge image and a star container, and adds them all to the content view. layoutSubviews
 * places the first four at fixed offsets, and setTemp rebuilds five stars inside the container.
 * All positions are measured from the main screen's width, not the cell's.
 */
#include "ZVChallengeRecorgTableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Screen.h"
#include "ZVCommonFunctions.h"

ZVChallengeRecorgTableViewCell::ZVChallengeRecorgTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    m_timeImageView = new ui::ImageView();
    m_timeImageView->setImageNamed(QStringLiteral("childHomework_image_time"));
    m_timeLabel = new ui::Label();
    m_timeLabel->setFont(ui::Font::systemFont(14));
    m_timeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#383838")));
    m_collegeLabel = new ui::Label();
    m_collegeLabel->setTextAlignment(ui::TextAlignment::Right);
    m_collegeImageView = new ui::ImageView();
    m_starImageView = new ui::View();
    // The star container ignores touches, leaving them to the row.
    m_starImageView->setUserInteractionEnabled(false);
    for (ui::View* v : {static_cast<ui::View*>(m_timeImageView), static_cast<ui::View*>(m_timeLabel), static_cast<ui::View*>(m_collegeLabel),
                        static_cast<ui::View*>(m_collegeImageView), m_starImageView})
        contentView()->addSubview(v);
}

void ZVChallengeRecorgTableViewCell::setTemp(qint64 temp)
{
    // An unchanged count does nothing, so the stars are rebuilt only when the value differs.
    if (temp == m_temp)
        return;
    m_temp = temp;
    const double W = ui::Screen::mainScreen().size().width;
    // The old stars are removed before five new ones are added.
    for (ui::View* old : m_starImageView->subviews())
        old->removeFromSuperview();
    m_starImageView->setFrame(ui::Rect(0, 0, W, 73));
    for (int i = 0; i < 5; ++i) {
        // Counted from the left, the first `temp` stars are full.
        auto* star = new ui::ImageView(ui::Rect(W - 30 - 18 * (4 - i), 48, 15, 15));
        // For example, temp 3 fills stars 0 to 2 and greys 3 and 4. A value of 0 or less greys all
        // five, and 5 or more fills all five.
        star->setImageNamed(i < temp ? QStringLiteral("childHomework_image_star") : QStringLiteral("childHomework_image_grayStar"));
        m_starImageView->addSubview(star);
    }
}

void ZVChallengeRecorgTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double W = ui::Screen::mainScreen().size().width;
    m_timeImageView->setFrame(ui::Rect(29, 26, 25, 25));
    m_timeLabel->setFrame(ui::Rect(64, 32, 150, 15));
    m_collegeLabel->setFrame(ui::Rect(W - 115, 22, 100, 20));
    m_collegeImageView->setFrame(ui::Rect(W - 75, 10, 50, 50));
}
