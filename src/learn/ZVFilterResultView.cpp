/*
 * Builds a rounded white bar with a caption on the left, a right-aligned value and an arrow at the
 * right end. Every frame is worked out once in the constructor from the given frame's width.
 */
#include "ZVFilterResultView.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

ZVFilterResultView::ZVFilterResultView(const ui::Rect& frame, QWidget* parent) : ui::Control(frame, parent)
{
    const double width = frame.width();
    // Inset 10 on each side and 15 from the top. With the 50-point height its owners give it, the
    // 35-point bar reaches the bottom edge.
    m_boxView = new ui::View(ui::Rect(10, 15, width - 20, 35));
    m_boxView->setBackgroundColor(QColor(255, 255, 255));
    m_boxView->setBorderWidth(0.5);
    m_boxView->setBorderColor(ZVColorFromHexString(QStringLiteral("#dbdde0")));
    m_boxView->setCornerRadius(6);
    // A touch anywhere on the bar, the texts and the arrow included, is the control's own.
    m_boxView->setUserInteractionEnabled(false);
    addSubview(m_boxView);

    const double boxWidth = m_boxView->width();
    const double boxHeight = m_boxView->height();
    m_titleLabel = new ui::Label(ui::Rect(16, 0, 100, boxHeight));
    m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#808080")));
    m_titleLabel->setFont(ui::Font::systemFont(14));
    m_boxView->addSubview(m_titleLabel);

    // The value ends 20 points before the box's right edge, leaving room for the arrow at boxWidth
    // - 12.
    m_textLabel = new ui::Label(ui::Rect(boxWidth - 120, 0, 100, boxHeight));
    m_textLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_textLabel->setFont(ui::Font::systemFont(14));
    m_textLabel->setTextAlignment(ui::TextAlignment::Right);
    m_boxView->addSubview(m_textLabel);

    // A top of 11 centres the 13-point arrow in the 35-point box, since 11 + 6.5 = 17.5.
    m_arrowView = new ui::ImageView(ui::Rect(boxWidth - 12, 11, 6.5, 13));
    m_arrowView->setImage(ui::Image::named(QStringLiteral("login_image_background_back")));
    m_arrowView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_boxView->addSubview(m_arrowView);
}
