/*
 * Builds a member tile: a round 50-point picture over two centred lines, a dark name and a grey
 * placeholder title. The frames are recomputed from the tile's width on every layout pass, and one
 * helper gives both labels their font, colour and centring.
 */
#include "ZVFamilyInfoView.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

namespace {
ui::Label* familyTileLabel(double fontSize, const QString& color)
{
    auto* label = new ui::Label();
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(ZVColorFromHexString(color));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}
} // namespace

ZVFamilyInfoView::ZVFamilyInfoView(const ui::Rect& frame) : ui::View(frame)
{
    m_imageView = new ui::ImageView(ui::Image::named(QStringLiteral("menu_role_header_default")));
    m_imageView->setCornerRadius(25);
    m_imageView->setClipsToBounds(true);
    addSubview(m_imageView);
    m_titleLabel = familyTileLabel(14, QStringLiteral("#333333"));
    addSubview(m_titleLabel);
    m_detailLabel = familyTileLabel(12, QStringLiteral("#999999"));
    m_detailLabel->setText(QStringLiteral("称谓"));
    addSubview(m_detailLabel);
    // Runs layout once here, so the frames are set even before the first layout pass.
    layoutSubviews();
}

void ZVFamilyInfoView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const double w = width();
    // Centres the picture: in an 80-wide tile its x is (80 - 50) / 2 = 15. Both labels span the
    // full width below it, at y 62 and 80.
    m_imageView->setFrame({(w - 50) / 2, 8, 50, 50});
    m_titleLabel->setFrame({0, 62, w, 18});
    m_detailLabel->setFrame({0, 80, w, 16});
}
