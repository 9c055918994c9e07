#pragma once
#include "View.h"

namespace ui {
class Label;
} // namespace ui

// The progress panel of a homework's completion detail: "已完成(done/total)", a grey bar with
// a green part for the share handed in, and the share in whole per cent.
class ZVPreviewWorkContext : public ui::View {
    Q_OBJECT
public:
    explicit ZVPreviewWorkContext(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ui::Label* finishLabel() const { return m_finishLabel; }
    ui::Label* progressLabel() const { return m_progressLabel; }
    ui::View* smallProgressView() const { return m_smallProgressView; }
    ui::View* bigProgressView() const { return m_bigProgressView; }
    float progressFloat() const { return m_progressFloat; }
    void setProgressFloat(float progress);

    // Fills both texts and the bar from the two counts.
    void setCounts(qint64 done, qint64 total);

    void layoutSubviews() override;

private:
    ui::Label* m_finishLabel = nullptr;
    ui::Label* m_progressLabel = nullptr;
    ui::View* m_smallProgressView = nullptr;
    ui::View* m_bigProgressView = nullptr;
    float m_progressFloat = 0;
};
