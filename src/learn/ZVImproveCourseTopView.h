#pragma once
#include "View.h"

#include <QStringList>

namespace ui {
class Label;
class ProgressView;
}
class UISampleScoreView;

// The header of a course: the progress through its lessons and, for the badge tiers 10 down to
// 5, how many challenges reached each.
class ZVImproveCourseTopView : public ui::View {
    Q_OBJECT
public:
    static constexpr int kCounterTag = 20;
    static constexpr int kCounters = 6;

    explicit ZVImproveCourseTopView(const ui::Rect& frame);
    ui::ProgressView* progressView() const { return m_progressView; }
    ui::Label* progressLabel() const { return m_progressLabel; }
    UISampleScoreView* counter(int position);
    // Six counts, position p for tier 10 − p.
    void reloadRecordDataWithArray(const QStringList& counts);

private:
    ui::ProgressView* m_progressView = nullptr;
    ui::Label* m_progressLabel = nullptr;
};
