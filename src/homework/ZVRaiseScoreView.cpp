/*
 * Builds the badge as an aspect-fit icon beside a grey 14-point label, and places both on every
 * layout pass.
 */
#include "ZVRaiseScoreView.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

ZVRaiseScoreView* ZVRaiseScoreView::createInstance() { return new ZVRaiseScoreView(); }

ZVRaiseScoreView::ZVRaiseScoreView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    m_icon = new ui::ImageView();
    m_icon->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(m_icon);
    m_scoreContext = new ui::Label();
    m_scoreContext->setFont(ui::Font::systemFont(14));
    m_scoreContext->setTextColor(ZVColorFromHexString(QStringLiteral("#555555")));
    addSubview(m_scoreContext);
}

void ZVRaiseScoreView::layoutSubviews()
{
    const ui::Rect b = bounds();
    // The icon is at most 44 square and centred vertically; the label takes the rest less 10 on
    // each side, e.g. 300×60 gives icon {10, 8, 44, 44} and label x 64, width 226.
    const double side = std::min(44.0, b.height());
    m_icon->setFrame({10, (b.height() - side) / 2, side, side});
    m_scoreContext->setFrame({m_icon->frame().maxX() + 10, 0, std::max(0.0, b.width() - side - 30), b.height()});
}
