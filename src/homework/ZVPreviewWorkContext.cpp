/*
 * Shows a homework's completion as a count label, a grey track with a green fill, and a per-cent
 * label. setCounts sets both texts directly and passes the fraction to setProgressFloat, which
 * asks for a layout only when the fraction changes. layoutSubviews then sizes the fill as that
 * fraction of the track's width.
 */
#include "ZVPreviewWorkContext.h"

#include "Color.h"
#include "Font.h"
#include "Label.h"
#include "UIViewZV.h"
#include "ZVCommonFunctions.h"

ZVPreviewWorkContext::ZVPreviewWorkContext(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    setBackgroundColor(ui::colors::white());
    setBorderWidth(0.8);
    setBorderColor(ZVColorFromHexString(QStringLiteral("#dedede")));

    m_finishLabel = new ui::Label();
    m_finishLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#555555")));
    m_finishLabel->setFont(ui::Font::systemFont(14));
    addSubview(m_finishLabel);

    m_bigProgressView = new ui::View();
    m_bigProgressView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#e5e5e5")));
    m_bigProgressView->setCornerRadius(5);
    // Clipping keeps the fill inside the track's rounded ends.
    m_bigProgressView->setClipsToBounds(true);
    addSubview(m_bigProgressView);

    m_smallProgressView = new ui::View();
    m_smallProgressView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#66c361")));
    m_smallProgressView->setCornerRadius(5);
    m_bigProgressView->addSubview(m_smallProgressView);

    m_progressLabel = new ui::Label();
    m_progressLabel->setTextAlignment(ui::TextAlignment::Right);
    m_progressLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#555555")));
    m_progressLabel->setFont(ui::Font::systemFont(12));
    m_progressLabel->setText(QStringLiteral("0%"));
    addSubview(m_progressLabel);
}

void ZVPreviewWorkContext::setProgressFloat(float progress)
{
    // Exact comparison: setting the same value again skips the layout.
    if (progress == m_progressFloat)
        return;
    m_progressFloat = progress;
    setNeedsLayout();
}

void ZVPreviewWorkContext::setCounts(qint64 done, qint64 total)
{
    m_finishLabel->setText(QStringLiteral("已完成(%1/%2)").arg(done).arg(total));
    // A zero done count or a zero total both give 0%, which also keeps the division away from a
    // zero total.
    if (done != 0 && total != 0) {
        setProgressFloat(float(double(done) / double(total)));
        // Whole per cent, cut off (1 of 3 reads 33%), counted in whole numbers so that a share
        // such as 29 of 100 does not lose a point to the float's rounding.
        m_progressLabel->setText(QStringLiteral("%1%").arg(done * 100 / total));
    } else {
        setProgressFloat(0);
        m_progressLabel->setText(QStringLiteral("0%"));
    }
}

void ZVPreviewWorkContext::layoutSubviews()
{
    const double W = bounds().width();
    m_finishLabel->setFrame({15, 19, 150, 15});
    m_bigProgressView->setFrame({15, m_finishLabel->frame().maxY() + 16, std::max(0.0, W - 85), 19});
    // For example, at a width of 375 the track is 290 wide, so a progress of 0.5 gives a 145-wide
    // fill.
    m_smallProgressView->setFrame({0, 0, m_bigProgressView->width() * double(m_progressFloat), m_bigProgressView->height()});
    // Right-aligned in 40 across from W−58, the text ends 18 from the right edge; 10 above the
    // track's centre roughly centres its 19-high frame on the track.
    m_progressLabel->setFrame({W - 58, m_bigProgressView->center().y - 10, 40, 19});
}
