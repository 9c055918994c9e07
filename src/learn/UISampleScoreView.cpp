/*
 * Lays out the badge counter: the image at the top left, and a 10-point grey count label in the
 * frame's rightmost 20 points, starting at "x0".
 */
#include "UISampleScoreView.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

UISampleScoreView::UISampleScoreView(const ui::Rect& frame)
    : ui::View(frame)
{
    m_imageView = new ui::ImageView(ui::Rect(2, 4, 50, 47));
    m_numLabel = new ui::Label(ui::Rect(frame.width() - 20, 4, 20, 20));
    m_numLabel->setFont(ui::Font::systemFont(10));
    m_numLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_numLabel->setText(QStringLiteral("x0"));
    addSubview(m_imageView);
    addSubview(m_numLabel);
}
