#pragma once
#include "GestureRecognizer.h"
#include "ScrollViewDelegate.h"
#include "View.h"

namespace ui {

class RefreshHeader;
class RefreshFooter;

// A view whose bounds origin is the content offset. The offset is a double and may leave the
// content while the finger drags past an edge (negative above the top: the pull of the
// refresh header); on release the list bounces back, or comes to rest on a page when paging.
// The list follows the finger one to one, also past the edges.
class ScrollView : public View, private GestureRecognizerDelegate {
    Q_OBJECT
public:
    explicit ScrollView(const Rect& frame = {}, QWidget* parent = nullptr);
    ~ScrollView() override;

    Point contentOffset() const { return boundsOrigin(); }
    void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    EdgeInsets contentInset() const { return m_inset; }
    void setContentInset(const EdgeInsets& inset);

    ScrollViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    bool bounces() const { return m_bounces; }
    void setBounces(bool on) { m_bounces = on; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool on) { m_alwaysBounceHorizontal = on; }
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool on) { m_paging = on; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool on);
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool on) { m_showsVertical = on; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool on) { m_showsHorizontal = on; }
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool on) { m_scrollsToTop = on; }

    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    PanGestureRecognizer* panGestureRecognizer() const { return m_pan; }

    // The offsets the list rests between (insets included).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    void scrollRectToVisible(const Rect& rect, bool animated);

    // Pull-to-refresh and load-more controls; the scroll view holds them as subviews.
    RefreshHeader* refreshHeader() const { return m_header; }
    void setRefreshHeader(RefreshHeader* header);
    RefreshFooter* refreshFooter() const { return m_footer; }
    void setRefreshFooter(RefreshFooter* footer);

    // A drag as the pan gesture makes it (tests may call these directly): the list follows
    // translation from where the drag began; velocity in points per second.
    void beginDragging();
    void dragTo(Point translation);
    void endDragging(Point velocity = {});

    // Insets added by the refresh controls while they show their spinners.
    void setControlInsets(double top, double bottom);
    // The list's own inset, without the controls' additions.
    EdgeInsets ownContentInset() const { return m_inset; }
    EdgeInsets adjustedContentInset() const
    {
        return {m_inset.top + m_controlTop, m_inset.left, m_inset.bottom + m_controlBottom, m_inset.right};
    }

    void layoutSubviews() override;
    void setFrame(const Rect& frame) override;

protected:
    // The view's size changed (lists lay their rows out again).
    virtual void sizeDidChange() {}
    // Runs after every offset change, before the delegate hears of it.
    virtual void contentOffsetDidChange() {}
    virtual void contentSizeDidChange() {}
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A drag across the direction the list cannot scroll is left to the views around it.
    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;
    void applyOffset(Point offset);
    Point clamped(Point p) const;
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;
    void settle(Point velocity);
    void flashIndicators();
    void placeIndicators();
    void placeControls();
    void handlePan(GestureRecognizer* g);

    Size m_contentSize;
    EdgeInsets m_inset;
    double m_controlTop = 0;
    double m_controlBottom = 0;
    ScrollViewDelegate* m_delegate = nullptr;
    PanGestureRecognizer* m_pan = nullptr;
    RefreshHeader* m_header = nullptr;
    RefreshFooter* m_footer = nullptr;
    Point m_dragStart;
    quint64 m_settleTask = 0;
    quint64 m_indicatorTask = 0;
    View* m_verticalIndicator = nullptr;
    View* m_horizontalIndicator = nullptr;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_paging = false;
    bool m_scrollEnabled = true;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_scrollsToTop = true;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
};

} // namespace ui
