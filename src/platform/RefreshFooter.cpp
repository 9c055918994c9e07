/*
 * Load-more footer that hands the scroll view's events to RefreshFooterLogic together with a
 * snapshot of the list's geometry. Each start reported by the logic becomes a redraw followed by
 * the deferred callback. While shown, the footer reserves its own height as the bottom control
 * inset. endRefreshingWithRows decides from page sizes where the list ends.
 */
#include "RefreshFooter.h"

#include "GestureRecognizer.h"
#include "ScrollView.h"

namespace ui {

RefreshFooter::RefreshFooter(Block block)
    : RefreshComponent(kHeight)
{
    setRefreshingBlock(std::move(block));
    // Starts a load only from Idle; while refreshing, or after no more data, a tap does nothing.
    addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer*) {
        if (m_logic.state() == RefreshState::Idle)
            beginRefreshing();
    }));
    stateChanged();
}

QString RefreshFooter::textForState(RefreshState state) const
{
    switch (state) {
    case RefreshState::Refreshing: return QStringLiteral("正在加载更多的数据...");
    case RefreshState::NoMoreData: return QStringLiteral("已经全部加载完毕");
    default:
        // With a scroll view attached, an idle footer under a list no taller than its view shows
        // no text. Before attach, the footer shows the offer.
        return scrollView() && !m_logic.offersMore(geometry()) ? QString() : QStringLiteral("点击或上拉加载更多");
    }
}

// Rows that come or go decide whether the idle footer offers more.
void RefreshFooter::scrollViewContentSizeDidChange() { stateChanged(); }

void RefreshFooter::attached()
{
    updateInset();
    stateChanged();
}

// The footer takes its height below the content, so that the list can be scrolled to show it.
void RefreshFooter::updateInset()
{
    ScrollView* sv = scrollView();
    if (!sv)
        return;
    // Keeps the top inset beyond the list's own one (the header's share) as it is, so this call
    // changes only the bottom.
    const double top = sv->adjustedContentInset().top - sv->ownContentInset().top;
    sv->setControlInsets(top, isHidden() ? 0 : kHeight);
}

void RefreshFooter::setHidden(bool hidden)
{
    View::setHidden(hidden);
    updateInset();
}

RefreshFooterLogic::Geometry RefreshFooter::geometry() const
{
    ScrollView* sv = scrollView();
    // Dereferences the scroll view without checking it; each caller tests scrollView() first.
    return {sv->contentOffset().y, sv->height(), sv->contentSize().height, sv->ownContentInset().top,
            sv->ownContentInset().bottom};
}

void RefreshFooter::scrollViewContentOffsetDidChange()
{
    if (!scrollView() || isHidden())
        return;
    if (m_logic.scrolled(geometry()))
        started();
}

void RefreshFooter::scrollViewPanBegan()
{
    m_logic.dragBegan();
}

void RefreshFooter::scrollViewPanEnded()
{
    if (!scrollView() || isHidden())
        return;
    if (m_logic.released(geometry()))
        started();
}

void RefreshFooter::beginRefreshing()
{
    if (m_logic.begin())
        started();
}

void RefreshFooter::started()
{
    stateChanged();
    executeRefreshingCallback();
}

void RefreshFooter::endRefreshing()
{
    if (m_logic.state() != RefreshState::Refreshing)
        return;
    m_logic.end();
    stateChanged();
}

void RefreshFooter::endRefreshingWithNoMoreData()
{
    m_logic.endWithNoMoreData();
    stateChanged();
}

void RefreshFooter::resetNoMoreData()
{
    m_logic.resetNoMoreData();
    stateChanged();
}

void RefreshFooter::endRefreshingWithRows(qsizetype rows, bool firstPage)
{
    if (firstPage) {
        m_fullPage = 0;
        m_logic.resetNoMoreData();
    }
    // Example: a first page of 20 rows sets m_fullPage to 20. A next page of 20 keeps loading,
    // while a page of 7 (less than 20) or of 0 ends in no more data.
    if (rows == 0 || rows < m_fullPage) {
        endRefreshingWithNoMoreData();
        return;
    }
    m_fullPage = rows;
    m_logic.end();
    stateChanged();
}

} // namespace ui
