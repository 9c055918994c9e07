/*
 * Builds a resource tile: a picture filling the cell, a delete button in its top-right corner, and
 * a dark bar along the bottom with a video icon and a duration. setTime fills and shows the bar,
 * setStaticImage hides the delete button, and layoutSubviews places every view from the content
 * view's size.
 */
#include "ZVResourceFileCollectionViewCell.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVFileModel.h"

ZVResourceFileCollectionViewCell::ZVResourceFileCollectionViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame)
{
    m_imageView = new ui::ImageView();
    m_imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(m_imageView);
    m_deleteButton = new ui::Button(ui::Button::Type::Custom);
    m_deleteButton->setTag(kDeleteTag);
    m_deleteButton->setBackgroundImage(ui::Image::named(QStringLiteral("send Blackboard_btn_delete")));
    contentView()->addSubview(m_deleteButton);
    m_bottomView = new ui::View();
    m_bottomView->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.8));
    m_videoIcon = new ui::ImageView(ui::Image::named(QStringLiteral("video_v_default_icon")));
    m_videoIcon->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_bottomView->addSubview(m_videoIcon);
    m_timeLabel = new ui::Label();
    m_timeLabel->setTextColor(ui::colors::white());
    m_timeLabel->setFont(ui::Font::systemFont(10));
    m_timeLabel->setTextAlignment(ui::TextAlignment::Right);
    m_timeLabel->setText(QStringLiteral("0:10"));
    m_bottomView->addSubview(m_timeLabel);
    contentView()->addSubview(m_bottomView);
}

void ZVResourceFileCollectionViewCell::setTime(const QString& seconds)
{
    m_time = seconds;
    // The text becomes whole seconds, shown as minutes and zero-padded seconds: 125 shows "2:05".
    const qint64 total = ZVFileModel::wholeSeconds(seconds);
    m_timeLabel->setText(QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0')));
    m_bottomView->setHidden(false);
}

void ZVResourceFileCollectionViewCell::setStaticImage(bool on)
{
    m_staticImage = on;
    // Turning it off does not show the delete button again.
    if (on)
        m_deleteButton->setHidden(true);
}

void ZVResourceFileCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const double w = contentView()->width(), h = contentView()->height();
    m_imageView->setFrame({0, 0, w, h});
    // A 20-point square, 10 points in from the top and right edges: a width of 100 puts it at x
    // 70.
    m_deleteButton->setFrame({w - 10 - 20, 10, 20, 20});
    m_bottomView->setFrame({0, h - 17, w, 17});
    m_videoIcon->setFrame({6, 4, 14, 8});
    m_timeLabel->setFrame({30, 0, w - 30 - 4, 17});
}
