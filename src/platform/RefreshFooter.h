#pragma once
#include "RefreshComponent.h"

namespace ui {

// The automatic load-more footer, right under the content. It loads when the list is scrolled
// to its end (or, for a list shorter than its view, pushed up and let go, or tapped), once,
// until endRefreshing; after endRefreshingWithNoMoreData it loads nothing until reset. It offers
// more ("点击或上拉加载更多") only under a list longer than its view.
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
    // A page of the list has come back with `rows` rows: a first page (the list loaded anew) or
    // the footer's own next page. The server decides how many rows a page holds; a next page
    // with fewer rows than the fullest page this list has had, or a page with none, is the end:
    // the no-more-data state, in which the footer asks nothing until a first page resets it.
    void endRefreshingWithRows(qsizetype rows, bool firstPage = false);

    void setHidden(bool hidden);

    void scrollViewContentOffsetDidChange() override;
    void scrollViewContentSizeDidChange() override;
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
    qsizetype m_fullPage = 0;
};

} // namespace ui
