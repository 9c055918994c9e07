#pragma once
#include "RefreshLogic.h"
#include "View.h"

#include <QPointer>
#include <functional>

namespace ui {

class Label;
class ActivityIndicatorView;
class ScrollView;

// Common ground of the pull-to-refresh header and the load-more footer: a strip the scroll
// view holds above or below its content, a refreshing callback and a state. The callback runs
// on the main queue right after the control starts refreshing, never inside the call that
// started it; the screen calls endRefreshing when its answer has arrived.
class RefreshComponent : public View {
    Q_OBJECT
public:
    using Block = std::function<void()>;
    explicit RefreshComponent(double height);

    void setRefreshingBlock(Block block) { m_block = std::move(block); }
    virtual RefreshState state() const = 0;
    bool isRefreshing() const { return state() == RefreshState::Refreshing || state() == RefreshState::WillRefresh; }
    virtual void beginRefreshing() = 0;
    virtual void endRefreshing() = 0;
    ScrollView* scrollView() const { return m_scrollView; }

    Label* stateLabel() const { return m_stateLabel; }
    ActivityIndicatorView* activityIndicator() const { return m_spinner; }

    // Called by the scroll view.
    void attach(ScrollView* scrollView);
    virtual void scrollViewContentOffsetDidChange() {}
    virtual void scrollViewContentSizeDidChange() {}
    virtual void scrollViewPanBegan() {}
    virtual void scrollViewPanEnded() {}
    virtual void scrollViewDidShow() {}

    void layoutSubviews() override;

protected:
    void executeRefreshingCallback();
    // The spinner's place in the component's bounds.
    Rect spinnerFrame() const;
    virtual void attached() {}
    virtual void stateChanged();
    virtual QString textForState(RefreshState state) const = 0;

private:
    QPointer<ScrollView> m_scrollView;
    Label* m_stateLabel = nullptr;
    ActivityIndicatorView* m_spinner = nullptr;
    Block m_block;
};

} // namespace ui
