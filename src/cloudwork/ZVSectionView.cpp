/*
 * Builds a grey section head: a white hint panel holding a centred picture and caption, with a
 * fixed homework-type label below it. layoutSubviews places all of them from the view's current
 * size.
 */
#include "ZVSectionView.h"

#include "Color.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

ZVSectionView* ZVSectionView::createInstance() { return new ZVSectionView(); }

ZVSectionView::ZVSectionView()
{
    setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    m_tipView = new ui::View();
    m_tipView->setBackgroundColor(ui::colors::white());
    addSubview(m_tipView);
    m_tipImage = new ui::ImageView();
    m_tipView->addSubview(m_tipImage);
    m_tipLabel = new ui::Label();
    m_tipLabel->setFont(ui::Font::systemFont(15));
    m_tipLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_tipLabel->setTextAlignment(ui::TextAlignment::Center);
    m_tipView->addSubview(m_tipLabel);
    m_workTypeLabel = new ui::Label();
    m_workTypeLabel->setFont(ui::Font::systemFont(14));
    m_workTypeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#6E7177")));
    m_workTypeLabel->setText(QStringLiteral("【老师布置的作业】"));
    addSubview(m_workTypeLabel);
}

void ZVSectionView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const double W = width();
    // The type line keeps the bottom 52 points; the hint fills what lies above it.
    const double tipHeight = std::max(0.0, height() - 52);
    m_tipView->setFrame(ui::Rect(0, 0, W, tipHeight));
    // Picture and caption form a 130-point block centred in the panel. For example, height 252
    // gives tipHeight 200, the picture at y 35 and the caption at y 130.
    m_tipImage->setFrame(ui::Rect((W - 80) / 2, (tipHeight - 130) / 2, 80, 80));
    m_tipLabel->setFrame(ui::Rect(0, (tipHeight - 130) / 2 + 95, W, 30));
    // The label starts 10 points below the panel and is inset 15 points on each side.
    m_workTypeLabel->setFrame(ui::Rect(15, height() - 42, W - 30, 32));
}
