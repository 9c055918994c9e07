#pragma once
#include "View.h"

namespace ui {
class Label;
class ProgressView;
} // namespace ui

// The completion-progress panel of the earlier completion layout: how many have handed in,
// a bar and the share, with sample figures until someone fills it.
class ZVFinishDetailView : public ui::View {
    Q_OBJECT
public:
    explicit ZVFinishDetailView(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ui::Label* countLabel() const { return m_countLabel; }
    ui::ProgressView* progressView() const { return m_progressView; }
    ui::Label* percentLabel() const { return m_percentLabel; }

    void layoutSubviews() override;

private:
    ui::Label* m_countLabel = nullptr;
    ui::ProgressView* m_progressView = nullptr;
    ui::Label* m_percentLabel = nullptr;
};
