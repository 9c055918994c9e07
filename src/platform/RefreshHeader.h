#pragma once
#include "RefreshComponent.h"

#include <QDateTime>

namespace ui {

class ImageView;

// The pull-down refresh header. Pulled down by its own height (44 points) or more and let go,
// it refreshes; while refreshing the list stays pulled down so that its spinner shows. While it
// is pulled an arrow shows which way to go: down, and up once letting go would refresh, so the
// pull is never a blank gap, also where a screen hides the texts.
class RefreshHeader : public RefreshComponent {
    Q_OBJECT
public:
    static constexpr double kHeight = 44;
    explicit RefreshHeader(Block block = {});
    static RefreshHeader* headerWithRefreshingBlock(Block block) { return new RefreshHeader(std::move(block)); }

    RefreshState state() const override { return m_logic.state(); }
    void beginRefreshing() override;
    void endRefreshing() override;

    Label* lastUpdatedTimeLabel() const { return m_timeLabel; }
    ImageView* arrowView() const { return m_arrow; }
    QDateTime lastUpdatedTime() const { return m_lastUpdated; }

    void scrollViewContentOffsetDidChange() override;
    void scrollViewPanEnded() override;
    void scrollViewDidShow() override;
    void layoutSubviews() override;

protected:
    QString textForState(RefreshState state) const override;
    void stateChanged() override;

private:
    void startRefreshing();
    RefreshHeaderLogic m_logic{kHeight};
    Label* m_timeLabel = nullptr;
    ImageView* m_arrow = nullptr;
    QDateTime m_lastUpdated;
};

} // namespace ui
