/*
 * Shows a small centred status overlay. A white spinner and a title label share the view's centre,
 * and setLoadType chooses which of them shows or hides the whole view.
 */
#include "ZVEliteClassLoadView.h"

#include "ActivityIndicatorView.h"
#include "Color.h"
#include "Font.h"
#include "Label.h"

ZVEliteClassLoadView::ZVEliteClassLoadView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    m_activityView = new ui::ActivityIndicatorView(ui::ActivityIndicatorView::Style::White);
    addSubview(m_activityView);
    m_titleLabel = new ui::Label();
    m_titleLabel->setFont(ui::Font::systemFont(14));
    m_titleLabel->setTextColor(ui::colors::white());
    m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
    addSubview(m_titleLabel);
    // Laid out at once, so both parts are centred for the starting frame.
    layoutSubviews();
    setLoadType(0);
}

void ZVEliteClassLoadView::layoutSubviews()
{
    const ui::Rect b = bounds();
    // On a 320 by 40 view, the spinner sits at (150, 10) and the 100-wide title at (110, 10).
    m_activityView->setFrame(ui::Rect((b.width() - 20) / 2, (b.height() - 20) / 2, 20, 20));
    m_titleLabel->setFrame(ui::Rect((b.width() - 100) / 2, (b.height() - 20) / 2, 100, 20));
}

void ZVEliteClassLoadView::setLoadType(unsigned loadType)
{
    m_loadType = loadType;
    // The view is shown first so that cases 1 and 2 are visible; case 0 hides it again.
    setHidden(false);
    switch (loadType) {
    case 0:
        setHidden(true);
        break;
    case 1:
        m_activityView->setHidden(false);
        m_activityView->startAnimating();
        m_titleLabel->setHidden(true);
        break;
    case 2:
        m_activityView->stopAnimating();
        m_activityView->setHidden(true);
        m_titleLabel->setHidden(false);
        break;
    default:
        break;
    }
}
