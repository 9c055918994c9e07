/*
 * Draws a course header: two captions, a right-aligned progress text, a green pill bar, and six
 * badge counters in a grid. Each counter is tagged so counter can find it later by position, and
 * reloadRecordDataWithArray writes one count into each as "x" followed by the number.
 */
#include "ZVImproveCourseTopView.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ProgressView.h"
#include "UISampleScoreView.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"

namespace {

ui::Label* courseTopLabel(const ui::Rect& frame, const QString& text)
{
    auto* label = new ui::Label(frame);
    label->setFont(ui::Font::systemFont(12));
    label->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    label->setText(text);
    return label;
}

} // namespace

ZVImproveCourseTopView::ZVImproveCourseTopView(const ui::Rect& frame)
    : ui::View(frame)
{
    const double W = frame.width();
    addSubview(courseTopLabel(ui::Rect(18, 16, 100, 20), QStringLiteral("[挑战进度]")));
    m_progressLabel = courseTopLabel(ui::Rect(W - 120, 36, 100, 20), QString());
    m_progressLabel->setTextAlignment(ui::TextAlignment::Right);
    addSubview(m_progressLabel);
    // The bar is drawn eight times as thick as the platform's, as the design asks.
    m_progressView = new ui::ProgressView(ui::Rect(18, 46, W - 118, 8));
    m_progressView->setProgressTintColor(ZVColorFromHexString(QStringLiteral("#19ca21")));
    m_progressView->setTrackTintColor(ZVColorFromHexString(QStringLiteral("#d4d4d4")));
    m_progressView->setBackgroundColor(Qt::yellow);
    // A radius of half the 8-point height, with clipping, makes the bar a pill.
    m_progressView->setCornerRadius(4);
    m_progressView->setClipsToBounds(true);
    addSubview(m_progressView);
    addSubview(courseTopLabel(ui::Rect(18, 70, 200, 20), QStringLiteral("[战绩]")));
    for (int p = 0; p < kCounters; ++p) {
        // Four counters to a row: positions 0–3 fill the first row, 4 and 5 the second, so
        // position 5 lands at x 92, y 142 and shows tier 5.
        auto* counter = new UISampleScoreView(ui::Rect((p % 4) * 72 + 20, (p / 4) * 52 + 90, 70, 50));
        counter->setTag(kCounterTag + p);
        counter->imageView()->setImageNamed(ZVCommonMethod::chagllengeImageNameWithIndex(10 - p));
        addSubview(counter);
    }
}

UISampleScoreView* ZVImproveCourseTopView::counter(int position)
{
    // Null when no subview has that tag or the view found is not a counter.
    return qobject_cast<UISampleScoreView*>(viewWithTag(kCounterTag + position));
}

void ZVImproveCourseTopView::reloadRecordDataWithArray(const QStringList& counts)
{
    for (int p = 0; p < kCounters; ++p)
        if (UISampleScoreView* c = counter(p))
            c->numLabel()->setText(QStringLiteral("x%1").arg(counts.value(p)));
}
