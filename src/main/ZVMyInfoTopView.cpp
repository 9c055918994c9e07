/*
 * Lays out the header from its frame. A round 60-point avatar sits at the left, with white name
 * and detail labels beside it and an arrow centred vertically near the right edge. The texts and
 * image are filled in by the screen that owns it.
 */
#include "ZVMyInfoTopView.h"

#include "Color.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"

ZVMyInfoTopView::ZVMyInfoTopView(const ui::Rect& frame) : ui::Control(frame)
{
    const double w = frame.width();
    const double h = frame.height();
    m_imageView = new ui::ImageView({20, 20, 60, 60});
    m_imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_imageView->setClipsToBounds(true);
    // The radius is half the 60-point side, so the clipped avatar is a circle.
    m_imageView->setCornerRadius(30);
    addSubview(m_imageView);

    m_textLabel = new ui::Label({95, 25, w - 110, 20});
    m_textLabel->setTextColor(ui::colors::white());
    m_textLabel->setFont(ui::Font::systemFont(20));
    addSubview(m_textLabel);

    m_detailLabel = new ui::Label({95, 60, w - 110, 15});
    m_detailLabel->setTextColor(ui::colors::white());
    m_detailLabel->setFont(ui::Font::systemFont(16));
    addSubview(m_detailLabel);

    auto* arrow = new ui::ImageView({w - 27, (h - 12) / 2, 12, 12});
    arrow->setImage(ui::Image::named(QStringLiteral("myInfo_arrow_white")));
    addSubview(arrow);
}
