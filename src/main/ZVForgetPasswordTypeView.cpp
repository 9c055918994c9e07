/*
 * Builds a recovery row from fixed frames: a 40-point icon at the left, a title line and a grey
 * detail line from x 60, and a small arrow placed in proportion to the row's size.
 */
#include "ZVForgetPasswordTypeView.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

ZVForgetPasswordTypeView::ZVForgetPasswordTypeView(const ui::Rect& frame)
    : ui::Control(frame)
{
    const double w = frame.width(), h = frame.height();
    m_imageView = new ui::ImageView(ui::Rect{10, 15, 40, 40});
    addSubview(m_imageView);
    m_titleLabel = new ui::Label({60, 10, w - 45, 30});
    m_titleLabel->setFont(ui::Font::systemFont(15));
    addSubview(m_titleLabel);
    m_detailTextLabel = new ui::Label({60, 30, w - 45, 30});
    m_detailTextLabel->setFont(ui::Font::systemFont(13));
    m_detailTextLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    addSubview(m_detailTextLabel);
    // Scales the arrow from a 375-by-73 layout: in a 375-wide, 73-high row it sits at x 350, y 35.
    m_nextImageView = new ui::ImageView(ui::Rect{w * 350 / 375, h * 35 / 73, 10, 10});
    m_nextImageView->setImage(ui::Image::named(QStringLiteral("login_image_background_back")));
    addSubview(m_nextImageView);
    // The row takes the touch itself so that a tap on a label still counts.
    for (ui::View* v : {static_cast<ui::View*>(m_imageView), static_cast<ui::View*>(m_titleLabel),
                        static_cast<ui::View*>(m_detailTextLabel), static_cast<ui::View*>(m_nextImageView)})
        v->setUserInteractionEnabled(false);
}
