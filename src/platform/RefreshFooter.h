#pragma once
#include "RefreshComponent.h"

namespace ui {

// The automatic load-more footer, right under the content. It loads when the list is scrolled
// to its end (or, for a list shorter than its view, pushed up and let go, or tapped), once,
// until endRefreshing; after endRefreshingWithNoMoreData it loads nothing until reset.
class RefreshFooter : public RefreshComponent {
    Q_OBJECT
public:
    static constexpr double kHeight = 44;
    explicit RefreshFooter(Block block = {});
    static RefreshFooter* footerWithRefreshingBlock(Block block) { return new RefreshFooter(std::move(block)); }

    RefreshState state() const override { return m_logic.state(); }
    void beginRefreshing() override;
    void endRefreshing() override;
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    void setHidden(bool hidden);

    void scrollViewContentOffsetDidChange() override;
    void scrollViewPanBegan() override;
    void scrollViewPanEnded() override;

protected:
    QString textForState(RefreshState state) const override;
    void attached() override;

private:
    RefreshFooterLogic::Geometry geometry() const;
    void started();
    void updateInset();
    RefreshFooterLogic m_logic{kHeight};
};

} // namespace ui
