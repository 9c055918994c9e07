#pragma once
#include "Geometry.h"
#include "RefCounted.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>


namespace ui {

class GestureRecognizer;
class PresentationEffect;
class ViewController;
class Window;

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// The platform view. It keeps its own frame in points (doubles) and maps it to the Qt widget;
// subviews are child widgets in front-to-back order. Light on purpose: tables create many.
//
// Ownership: a view belongs to its superview. A view that leaves its superview and is held by
// no Strong<View> is deleted at the next turn of the main loop; a held view survives, also
// the death of its superview.
class View : public QWidget, public RefCounted {
    Q_OBJECT
public:
    explicit View(const Rect& frame = {}, QWidget* parent = nullptr);
    ~View() override;

    // Geometry
    Rect frame() const { return m_frame; }
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return {m_boundsOrigin, m_frame.size}; }
    void setBounds(const Rect& bounds);
    Point center() const { return m_frame.center(); }
    void setCenter(Point center);
    // Frame accessors by coordinate; each setter replaces the whole frame in one assignment.
    double x() const { return m_frame.x(); }
    double y() const { return m_frame.y(); }
    double width() const { return m_frame.width(); }
    double height() const { return m_frame.height(); }
    Size size() const { return m_frame.size; }
    Point origin() const { return m_frame.origin; }
    double centerX() const { return m_frame.midX(); }
    double centerY() const { return m_frame.midY(); }
    void setX(double x) { setFrame({x, m_frame.y(), m_frame.width(), m_frame.height()}); }
    void setY(double y) { setFrame({m_frame.x(), y, m_frame.width(), m_frame.height()}); }
    void setWidth(double w) { setFrame({m_frame.x(), m_frame.y(), w, m_frame.height()}); }
    void setHeight(double h) { setFrame({m_frame.x(), m_frame.y(), m_frame.width(), h}); }
    void setSize(Size s) { setFrame({m_frame.origin, s}); }
    void setOrigin(Point p) { setFrame({p, m_frame.size}); }
    void setCenterX(double cx) { setCenter({cx, centerY()}); }
    void setCenterY(double cy) { setCenter({centerX(), cy}); }

    // Converts between this view's bounds coordinates and another view's (nullptr: the window).
    Point convertPoint(Point p, const View* to) const;
    Rect convertRect(const Rect& r, const View* to) const;
    Point convertPointFrom(Point p, const View* from) const;
    Rect convertRectFrom(const Rect& r, const View* from) const;
    // The frame in the coordinates of the window the view is in.
    Rect frameInWindow() const { return convertRect(bounds(), nullptr); }

    // Hierarchy
    View* superview() const;
    QList<View*> subviews() const;   // back to front
    void addSubview(View* view);
    void insertSubview(View* view, int index);
    void insertSubviewBelow(View* view, View* sibling);
    void insertSubviewAbove(View* view, View* sibling);
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    void removeFromSuperview();
    bool isDescendantOfView(const View* view) const;
    View* viewWithTag(int tag);
    Window* window() const;
    // The controller whose root view this is, if any.
    ViewController* viewController() const { return m_controller; }

    // Appearance
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    // Visible on screen: neither it nor an ancestor hidden or fully transparent, and in a window.
    bool isVisibleOnScreen() const;
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isUserInteractionEnabled() const { return m_interaction; }
    void setUserInteractionEnabled(bool enabled);
    QColor tintColor() const;   // inherited from the superview when not set
    void setTintColor(const QColor& color);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

    // Layer
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    bool clipsToBounds() const { return m_clips; }
    void setClipsToBounds(bool clips);
    void setMasksToBounds(bool clips) { setClipsToBounds(clips); }

    // Layout and drawing
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    void setNeedsDisplay() { update(); }
    // Custom drawing in bounds coordinates, after the background and before the border.
    virtual void draw(QPainter& painter, const Rect& rect);

    // Editing: makes any text input in this view's subtree give up the keyboard.
    bool endEditing(bool force = true);

    // Gestures
    void addGestureRecognizer(GestureRecognizer* recognizer);
    void removeGestureRecognizer(GestureRecognizer* recognizer);
    QList<GestureRecognizer*> gestureRecognizers() const;

    // Animations: the changes made by `animations` to frame (bounds size, centre), alpha and
    // background colour apply to the model at once, so getters return the end state; what is
    // painted moves there from what was painted, over the duration after the delay, with an
    // ease-in-out curve. `completion` runs once, after delay + duration on the Scheduler.
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, const std::function<void()>& animations,
                        std::function<void(bool)> completion = {});

    // What is painted now: the model values unless an animation is moving them.
    Rect presentationFrame() const;
    double presentationAlpha() const;

    // Hit testing as the platform does it: hidden, transparent (alpha ≤ 0.01) and
    // non-interactive views and their subtrees take no touches. Point in bounds coordinates.
    virtual View* hitTest(Point p);
    virtual bool pointInside(Point p) const;

    // Touches that no gesture recognizer and no control took travel up to the superview and,
    // for a controller's root view, to its controller.
    virtual bool touchesBegan(Point p);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void lastReleased() override;
    virtual void didMoveToSuperview() {}
    // The tint this view inherits or holds has changed; views that draw with it redraw.
    virtual void tintColorDidChange() {}
    virtual void didMoveToWindow() {}
    // Geometry applied to a child widget that is not a View (inner editors of text inputs).
    Point boundsOrigin() const { return m_boundsOrigin; }
    // Moves the bounds origin as setBounds does (the size stays). A move by whole pixels keeps
    // what is already painted: Qt shifts those pixels and the subviews, and paints only what comes
    // into view. For views whose drawing all moves with their content, as a scroll view's does.
    void scrollBoundsOrigin(Point origin);
    void applyGeometry();
    void updateVisibility();

private:
    void passTapsAtItsSurface();
    friend class ViewController;
    friend class ViewAnimator;
    friend class Window;
    void presentationChanged();
    void childrenBoundsOriginChanged();
    void notifyTintChanged();
    void runLayout();
    void updateMask();
    void updateOpaque();
    void notifyMovedToWindow();

    Rect m_frame;
    Point m_boundsOrigin;
    QColor m_background = QColor(0, 0, 0, 0);
    QColor m_borderColor = QColor(0, 0, 0);
    QColor m_tint;
    double m_alpha = 1.0;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    int m_tag = 0;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    bool m_hidden = false;
    bool m_interaction = true;
    bool m_clips = false;
    bool m_needsLayout = true;
    bool m_layoutPosted = false;
    bool m_isWindow = false;
    bool m_animating = false;   // the animator has tracks for this view
    bool m_scrollsContent = false;   // its bounds origin has moved its content by scrolling
    ViewController* m_controller = nullptr;
    PresentationEffect* m_effect = nullptr;
    std::unique_ptr<QList<Strong<GestureRecognizer>>> m_gestures;
};

} // namespace ui
