#pragma once

namespace ui {

enum class RefreshState {
    Idle,         // nothing going on
    Pulling,      // pulled far enough: letting go refreshes
    Refreshing,   // the callback ran; waiting for endRefreshing
    WillRefresh,  // asked to refresh while off screen: starts when first shown
    NoMoreData,   // load-more footer only: the list has ended
};

// The pull-down refresh header's decisions, apart from its drawing. Offsets are the scroll
// view's vertical content offset; `restingOffset` is the offset with the list at its top
// (minus the top inset). Every method returns true when the refresh callback must run now.
class RefreshHeaderLogic {
public:
    explicit RefreshHeaderLogic(double triggerDistance) : m_trigger(triggerDistance) {}
    RefreshState state() const { return m_state; }
    double triggerDistance() const { return m_trigger; }

    // Every scroll step. While dragging, a pull of the trigger distance or more arms the
    // refresh; pushing back under it disarms it again.
    void scrolled(double offsetY, double restingOffset, bool dragging);
    // The finger let go.
    bool released();
    // Asked by the screen. Off screen the refresh waits until the control is first shown.
    bool begin(bool onScreen);
    bool shown();
    void end();

private:
    RefreshState m_state = RefreshState::Idle;
    double m_trigger;
};

// The automatic load-more footer's decisions. It fires once when the list is scrolled to its
// end (the footer fully in view), and not again until it is ended and the list has moved away
// from the end or been dragged anew.
class RefreshFooterLogic {
public:
    explicit RefreshFooterLogic(double footerHeight) : m_height(footerHeight) {}
    RefreshState state() const { return m_state; }

    struct Geometry {
        double offsetY = 0;        // content offset
        double viewportHeight = 0; // the scroll view's height
        double contentHeight = 0;
        double insetTop = 0;       // the list's own insets, without the controls' additions
        double insetBottom = 0;
    };
    bool scrolled(const Geometry& g);
    bool dragBegan();
    // The finger let go; a list shorter than its view loads more when pushed up and released.
    bool released(const Geometry& g);
    // Whether the idle footer offers more: only under a list longer than its view. A shorter one
    // shows its end, and may well be all there is: the footer says nothing until a page tells
    // (pushed up or tapped, it still loads).
    bool offersMore(const Geometry& g) const;
    bool begin();
    void end();
    void endWithNoMoreData();
    void resetNoMoreData();

private:
    bool atEnd(const Geometry& g) const;
    RefreshState m_state = RefreshState::Idle;
    double m_height;
    bool m_armed = true;
};

} // namespace ui
