/*
 * A white panel with a count label, a progress bar and a percentage label. The constructor creates
 * them with fixed sample text and progress, and layoutSubviews places them against the panel's
 * current width.
 */
#include "ZVFinishDetailView.h"

#include "Color.h"
#include "Font.h"
#include "Label.h"
#include "ProgressView.h"
#include "ZVCommonFunctions.h"

ZVFinishDetailView::ZVFinishDetailView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    setBackgroundColor(ui::colors::white());
    m_countLabel = new ui::Label();
    m_countLabel->setFont(ui::Font::systemFont(15));
    m_countLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_countLabel->setText(QStringLiteral("已完成(30/45)"));
    addSubview(m_countLabel);

    m_progressView = new ui::ProgressView();
    m_progressView->setProgressTintColor(ZVColorFromHexString(QStringLiteral("#ff8a4c")));
    m_progressView->setTrackTintColor(ZVColorFromHexString(QStringLiteral("#ececec")));
    // 30 / 45 ≈ 0.667, and the "66%" text is that share cut down to a whole number rather than
    // rounded.
    m_progressView->setProgress(30.0 / 45.0);
    addSubview(m_progressView);

    m_percentLabel = new ui::Label();
    m_percentLabel->setFont(ui::Font::systemFont(13));
    m_percentLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#ff8a4c")));
    m_percentLabel->setTextAlignment(ui::TextAlignment::Right);
    m_percentLabel->setText(QStringLiteral("66%"));
    addSubview(m_percentLabel);
}

void ZVFinishDetailView::layoutSubviews()
{
    const double w = bounds().width();
    m_countLabel->setFrame({20, 15, w - 40, 20});
    // The bar ends at 20 + (w − 90) = w − 70, which leaves room for the 45-wide percent label at w
    // − 65. max keeps a narrow panel from giving the bar a negative width.
    m_progressView->setFrame({20, 50, std::max(0.0, w - 90), 8});
    m_percentLabel->setFrame({w - 65, 43, 45, 20});
}
