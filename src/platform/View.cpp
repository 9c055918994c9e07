#include "View.h"

#include "GestureRecognizer.h"
#include "PresentationEffect.h"
#include "ReleasePool.h"
#include "Scheduler.h"
#include "ViewAnimator.h"
#include "ViewController.h"
#include "Window.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
View* asView(QObject* o) { return qobject_cast<View*>(o); }

template <class Visit>
void forEachBelow(View* root, const Visit& visit)
{
    for (View* v : root->subviews()) {
        visit(v);
        forEachBelow(v, visit);
    }
}

// When a widget is repainted, Qt leaves out what its opaque descendants cover: it takes their
// pixels in the backing store as still right. A view painted away from its own widget (a
// presentation that slides) has drawn over such pixels, where no widget of its own lies, and
// they are painted again only when those widgets themselves are told to. `r` is in `root`'s
// coordinates; `except` (the sliding view) is passed over with all that lies inside it.
void repaintOpaqueBeneath(QWidget* root, const QRect& r, const QWidget* except)
{
    for (QObject* o : root->children()) {
        if (!o->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(o);
        if (w == except || w->isWindow() || !w->isVisible())
            continue;
        const QRect inChild = r.translated(-w->pos()) & w->rect();
        if (inChild.isEmpty())
            continue;
        if (w->testAttribute(Qt::WA_OpaquePaintEvent) || w->autoFillBackground())
            w->update(inChild);
        repaintOpaqueBeneath(w, inChild, except);
    }
}
// Where a moved presentation was painted, in the parent's coordinates, with a pixel around it
// for the smoothing of a stretched one.
QRect presentedInParent(const QWidget* w, const QGraphicsEffect* effect)
{
    return effect->boundingRectFor(QRectF(w->rect())).translated(w->pos()).toAlignedRect().adjusted(-1, -1, 1, 1);
}
} // namespace

View::View(const Rect& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    setAttribute(Qt::WA_NoSystemBackground);
    applyGeometry();
    if (parent)
        updateVisibility();
}

View::~View()
{
    if (m_animating)
        ViewAnimator::shared().forget(this);
    if (m_controller)
        m_controller->viewWillBeDestroyed(this);
    if (m_gestures) {
        for (auto& g : *m_gestures)
            g->setView(nullptr);
    }
    // Subviews held elsewhere outlive their superview, as on the phone.
    for (QObject* child : children()) {
        if (View* v = asView(child); v && v->retainCount() > 0 && !v->m_isWindow)
            v->setParent(nullptr);
    }
}

void View::lastReleased()
{
    if (m_isWindow || parentWidget())
        return;
    ReleasePool::shared().add(this, [this] { return retainCount() == 0 && !parentWidget() && !m_isWindow; });
}

// ---- geometry

namespace {
// A side thinner than a point that rounding would take down to nothing.
bool roundsAway(double origin, double length)
{
    return length > 0 && std::lround(origin) == std::lround(origin + length);
}

// Where the view's frame lies in its widget: the whole widget, except along a side that
// applyGeometry() widened to the point it lies in.
QRectF paintedRect(const View* v)
{
    QRectF r(0, 0, v->QWidget::width(), v->QWidget::height());
    const Rect f = v->frame();
    const Point o = v->superview() ? v->superview()->bounds().origin : Point{};
    const double x = f.x() - o.x, y = f.y() - o.y;
    if (roundsAway(x, f.width()))
        r.setRect(x - v->QWidget::x(), r.y(), f.width(), r.height());
    if (roundsAway(y, f.height()))
        r.setRect(r.x(), y - v->QWidget::y(), r.width(), f.height());
    return r;
}
} // namespace

void View::applyGeometry()
{
    double ox = 0, oy = 0;
    if (View* sv = superview()) {
        ox = sv->m_boundsOrigin.x;
        oy = sv->m_boundsOrigin.y;
    }
    if (m_isWindow) {
        ox = m_frame.x();
        oy = m_frame.y();
    }
    const double x = m_frame.x() - ox, y = m_frame.y() - oy;
    int left = int(std::lround(x)), top = int(std::lround(y));
    int right = int(std::lround(x + std::max(0.0, m_frame.width())));
    int bottom = int(std::lround(y + std::max(0.0, m_frame.height())));
    // A view thinner than a point (a hairline at a half point) would round away to nothing; it
    // keeps the point it lies in instead and paints only its own part of it (paintEvent).
    if (roundsAway(x, m_frame.width())) {
        left = int(std::floor(x));
        right = left + 1;
    }
    if (roundsAway(y, m_frame.height())) {
        top = int(std::floor(y));
        bottom = top + 1;
    }
    if (m_isWindow) {
        resize(right - left, bottom - top);
        return;
    }
    setGeometry(left, top, right - left, bottom - top);
    updateOpaque();
}

void View::setFrame(const Rect& frame)
{
    const bool resized = frame.size != m_frame.size;
    const Rect old = m_frame;
    m_frame = frame;
    applyGeometry();
    if (m_animating || ViewAnimator::inAnimationBlock())
        ViewAnimator::shared().frameChanged(this, old);
    if (resized) {
        updateMask();
        setNeedsLayout();
    }
}

void View::setBounds(const Rect& b)
{
    const Point c = center();
    const bool moved = b.origin != m_boundsOrigin;
    m_boundsOrigin = b.origin;
    if (b.size != m_frame.size)
        setFrame({c.x - b.width() / 2, c.y - b.height() / 2, b.width(), b.height()});
    if (moved)
        childrenBoundsOriginChanged();
}

void View::scrollBoundsOrigin(Point origin)
{
    const double dx = m_boundsOrigin.x - origin.x, dy = m_boundsOrigin.y - origin.y;
    if (dx == 0 && dy == 0)
        return;
    m_boundsOrigin = origin;
    if (!m_scrollsContent) {
        m_scrollsContent = true;
        forEachBelow(this, [](View* v) { v->updateOpaque(); });
    }
    // A border stays where it is while the content moves: painted anew, as a move by a part of a
    // pixel is. Qt itself paints the whole view again when it is not opaque.
    const bool wholePixels = dx == std::trunc(dx) && dy == std::trunc(dy) && std::abs(dx) < 1e9 && std::abs(dy) < 1e9;
    const bool border = m_borderWidth > 0 && m_borderColor.alpha() > 0;
    if (!wholePixels || border) {
        childrenBoundsOriginChanged();
        return;
    }
    QWidget::scroll(int(dx), int(dy));
    // Qt moved the subviews by the same pixels (unless the view is not shown). Each one is put
    // where its own frame says: the same place, but at the odd rounding of a part of a point,
    // which only a frame or a bounds origin off whole points can have.
    const auto whole = [](double v) { return v == std::trunc(v); };
    const bool moved = isVisible() && whole(origin.x) && whole(origin.y);
    for (QObject* child : children()) {
        View* v = asView(child);
        if (!v)
            continue;
        const Rect& f = v->m_frame;
        if (!moved || !whole(f.x()) || !whole(f.y()) || !whole(f.width()) || !whole(f.height()))
            v->applyGeometry();
    }
}

void View::childrenBoundsOriginChanged()
{
    for (QObject* child : children())
        if (View* v = asView(child))
            v->applyGeometry();
    update();
}

void View::setCenter(Point c)
{
    setFrame({c.x - m_frame.width() / 2, c.y - m_frame.height() / 2, m_frame.width(), m_frame.height()});
}

// Offset of this view's bounds origin in window coordinates.
static Point windowOffset(const View* v)
{
    Point p;
    const View* cur = v;
    while (cur) {
        View* sv = cur->superview();
        if (!sv)
            break;
        p = p + cur->frame().origin - sv->bounds().origin;
        cur = sv;
    }
    return p - v->bounds().origin;
}

Point View::convertPoint(Point p, const View* to) const
{
    const Point inWindow = p + windowOffset(this);
    return to ? inWindow - windowOffset(to) : inWindow;
}

Rect View::convertRect(const Rect& r, const View* to) const { return {convertPoint(r.origin, to), r.size}; }

Point View::convertPointFrom(Point p, const View* from) const
{
    const Point inWindow = from ? p + windowOffset(from) : p;
    return inWindow - windowOffset(this);
}

Rect View::convertRectFrom(const Rect& r, const View* from) const { return {convertPointFrom(r.origin, from), r.size}; }

// ---- hierarchy

View* View::superview() const { return m_isWindow ? nullptr : asView(parent()); }

QList<View*> View::subviews() const
{
    QList<View*> list;
    for (QObject* child : children())
        if (View* v = asView(child); v && !v->isWindow())
            list.append(v);
    return list;
}

void View::addSubview(View* view)
{
    if (!view || view == this)
        return;
    if (view->parent() == this) {
        view->raise();
        return;
    }
    Strong<View> keep(view);   // survives the hop between superviews
    const bool hadWindow = view->window() != nullptr;
    view->setParent(this);
    view->applyGeometry();
    forEachBelow(view, [](View* v) { v->updateOpaque(); });
    view->updateVisibility();
    view->setNeedsLayout();
    view->didMoveToSuperview();
    if (hadWindow || window())
        view->notifyMovedToWindow();
}

void View::insertSubview(View* view, int index)
{
    addSubview(view);
    const auto subs = subviews();
    if (index >= 0 && index < subs.size() - 1 && subs[index] != view)
        view->stackUnder(subs[index]);
}

void View::insertSubviewBelow(View* view, View* sibling)
{
    addSubview(view);
    if (sibling && sibling->parent() == this && sibling != view)
        view->stackUnder(sibling);
}

void View::insertSubviewAbove(View* view, View* sibling)
{
    addSubview(view);
    if (!sibling || sibling->parent() != this || sibling == view)
        return;
    const auto subs = subviews();
    const qsizetype i = subs.indexOf(sibling);
    for (qsizetype j = i + 1; j < subs.size(); ++j) {
        if (subs[j] != view) {
            view->stackUnder(subs[j]);
            return;
        }
    }
    view->raise();
}

void View::bringSubviewToFront(View* view)
{
    if (view && view->parent() == this)
        view->raise();
}

void View::sendSubviewToBack(View* view)
{
    if (view && view->parent() == this)
        view->lower();
}

void View::removeFromSuperview()
{
    if (!parentWidget() || m_isWindow)
        return;
    if (QWidget* f = QApplication::focusWidget(); f && (f == this || isAncestorOf(f)))
        f->clearFocus();
    const bool hadWindow = window() != nullptr;
    // Taken away in the middle of a move (a popped screen whose slide ends together with the
    // pop): hiding repaints the widget's own place only, while its last frame was painted where
    // the presentation was.
    if (m_effect && m_effect->isMoved() && isVisible()) {
        QWidget* parent = parentWidget();
        const QRect stale = presentedInParent(this, m_effect);
        parent->update(stale);
        repaintOpaqueBeneath(parent, stale, this);
    }
    hide();
    setParent(nullptr);
    if (hadWindow)
        notifyMovedToWindow();
    didMoveToSuperview();
    if (retainCount() == 0)
        lastReleased();
}

void View::notifyMovedToWindow()
{
    didMoveToWindow();
    for (View* v : subviews())
        v->notifyMovedToWindow();
}

bool View::isDescendantOfView(const View* view) const
{
    for (const View* cur = this; cur; cur = cur->superview())
        if (cur == view)
            return true;
    return false;
}

View* View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return this;
    for (View* v : subviews())
        if (View* found = v->viewWithTag(tag))
            return found;
    return nullptr;
}

Window* View::window() const
{
    const View* cur = this;
    while (cur && !cur->m_isWindow)
        cur = cur->superview();
    return cur ? static_cast<Window*>(const_cast<View*>(cur)) : nullptr;
}

// ---- appearance

void View::setBackgroundColor(const QColor& color)
{
    const bool animating = m_animating && ViewAnimator::inAnimationBlock();
    if (color == m_background && !animating)
        return;
    const QColor old = m_background;
    m_background = color;
    if (m_animating || ViewAnimator::inAnimationBlock())
        ViewAnimator::shared().backgroundChanged(this, old);
    updateOpaque();
    update();
}

void View::setAlpha(double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha && !(m_animating && ViewAnimator::inAnimationBlock()))
        return;
    const double old = m_alpha;
    m_alpha = alpha;
    if (m_animating || ViewAnimator::inAnimationBlock())
        ViewAnimator::shared().alphaChanged(this, old);
    updateVisibility();
}

void View::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    updateVisibility();
}

Rect View::presentationFrame() const
{
    return m_animating ? ViewAnimator::shared().presentedFrame(this) : m_frame;
}

double View::presentationAlpha() const
{
    return m_animating ? ViewAnimator::shared().presentedAlpha(this) : m_alpha;
}

void View::presentationChanged()
{
    updateVisibility();
    update();
}

void View::updateVisibility()
{
    // The model decides what takes touches and focus; the presentation what is painted, so a
    // view fading out stays on screen until its fade ends but lets touches through.
    const bool modelVisible = !m_hidden && m_alpha > 0.01;
    double shownAlpha = m_alpha;
    double dx = 0, dy = 0, sx = 1, sy = 1;
    if (m_animating) {
        const ViewAnimator& animator = ViewAnimator::shared();
        shownAlpha = animator.presentedAlpha(this);
        if (animator.isMoving(this) && !m_isWindow) {
            const Rect shown = animator.presentedFrame(this);
            double ox = 0, oy = 0;
            if (View* sv = superview()) {
                ox = sv->m_boundsOrigin.x;
                oy = sv->m_boundsOrigin.y;
            }
            const QRect g = geometry();
            dx = shown.x() - ox - g.x();
            dy = shown.y() - oy - g.y();
            sx = g.width() > 0 ? shown.width() / g.width() : 1;
            sy = g.height() > 0 ? shown.height() / g.height() : 1;
        }
    }
    const bool visible = !m_hidden && (m_alpha > 0.01 || shownAlpha > 0.01);
    const bool moved = dx != 0 || dy != 0 || sx != 1 || sy != 1;
    const bool hadEffect = m_effect != nullptr;
    const auto paintedInParent = [this] { return presentedInParent(this, m_effect); };
    QRect stale;
    if (m_effect && m_effect->isMoved())
        stale = paintedInParent();
    if (visible && (shownAlpha < 0.999 || moved)) {
        if (!m_effect) {
            m_effect = new PresentationEffect(this);
            setGraphicsEffect(m_effect);
        }
        m_effect->setPresentation(shownAlpha, dx, dy, sx, sy);
        if (m_effect->isMoved())
            stale |= paintedInParent();
    } else if (m_effect) {
        // Qt repaints only the widget's own rectangle when its effect goes, clipped to what is
        // on screen. A moved presentation last painted elsewhere: a panel that slid out ends
        // beside its frame, with its last step's edge still on screen. That place is
        // repainted too.
        if (QWidget* parent = parentWidget(); parent && !stale.isEmpty())
            parent->update(stale);
        setGraphicsEffect(nullptr);   // deletes the effect
        m_effect = nullptr;
    }
    if (QWidget* parent = parentWidget(); parent && !stale.isEmpty())
        repaintOpaqueBeneath(parent, stale, this);
    updateOpaque();
    // The views below turn opaque or not with the effect, and are painted whole: Qt keeps what
    // it took them to cover from before, and a view added in the first frames of a slide, when
    // only its edge was on screen, was left unpainted there once the slide ended.
    if (hadEffect != (m_effect != nullptr))
        forEachBelow(this, [](View* v) {
            v->updateOpaque();
            v->update();
        });
    const bool passThrough = !m_interaction || (visible && !modelVisible);
    if (testAttribute(Qt::WA_TransparentForMouseEvents) != passThrough)
        setAttribute(Qt::WA_TransparentForMouseEvents, passThrough);
    passTapsAtItsSurface();
    if (!parentWidget() && !m_isWindow)
        return;   // never shown as a window of its own
    if (!modelVisible) {
        if (QWidget* f = QApplication::focusWidget(); f && (f == this || isAncestorOf(f)))
            f->clearFocus();
    }
    QWidget::setVisible(visible);
}

bool View::isVisibleOnScreen() const
{
    for (const View* cur = this; cur; cur = cur->superview()) {
        if (cur->m_hidden || cur->m_alpha <= 0.01)
            return false;
        if (cur->m_isWindow)
            return QWidget::isVisible();
    }
    return false;
}

void View::setUserInteractionEnabled(bool enabled)
{
    m_interaction = enabled;
    updateVisibility();
}

QColor View::tintColor() const
{
    for (const View* cur = this; cur; cur = cur->superview())
        if (cur->m_tint.isValid())
            return cur->m_tint;
    return QColor(0, 122, 255);
}

void View::setTintColor(const QColor& color)
{
    m_tint = color;
    notifyTintChanged();
}

void View::notifyTintChanged()
{
    tintColorDidChange();
    update();
    for (View* v : subviews())
        if (!v->m_tint.isValid())  // a view with its own tint keeps it
            v->notifyTintChanged();
}

void View::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

// ---- layer

void View::setCornerRadius(double radius)
{
    m_cornerRadius = std::max(0.0, radius);
    updateMask();
    updateOpaque();
    update();
}

void View::setBorderWidth(double width)
{
    m_borderWidth = std::max(0.0, width);
    update();
}

void View::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void View::setClipsToBounds(bool clips)
{
    m_clips = clips;
    updateMask();
    update();
}

namespace {
// The pixels a rectangle with round corners touches. A region made from the curve's polygon
// leaves out the edge pixels whose corner point lies outside it, which are those of the left and
// upper sides only: a ring drawn along the edge lost its outer pixels there, a gap at ten
// o'clock. One corner is drawn smooth and read back; the others are its mirror images.
QRegion roundedRegion(int w, int h, double radius)
{
    const double r = std::min({radius, w / 2.0, h / 2.0});
    const int side = int(std::ceil(r));
    QRegion region(0, 0, w, h);
    if (side <= 0)
        return region;
    QImage corner(side, side, QImage::Format_Alpha8);
    corner.fill(0);
    {
        QPainter p(&corner);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, w, h), r, r);
        p.fillPath(path, Qt::black);
    }
    for (int y = 0; y < side; ++y) {
        const uchar* row = corner.constScanLine(y);
        int outside = 0;
        while (outside < side && row[outside] == 0)
            ++outside;
        if (outside == 0)
            continue;
        for (const int ry : {y, h - 1 - y}) {
            region -= QRegion(0, ry, outside, 1);
            region -= QRegion(w - outside, ry, outside, 1);
        }
    }
    return region;
}
} // namespace

void View::updateMask()
{
    // Subviews are always clipped to the rectangle by Qt; the curved corners need a mask.
    if (m_clips && m_cornerRadius > 0 && !m_isWindow) {
        setMask(roundedRegion(QWidget::width(), QWidget::height(), m_cornerRadius));
    } else if (!mask().isEmpty()) {
        clearMask();
    }
}

void View::updateOpaque()
{
    // A view that covers its whole rectangle with an opaque colour tells Qt so: nothing behind it
    // is painted, and its pixels can be moved rather than painted again (scrolling). Not while
    // anything makes it show through: a fade or move (the effect), an animated colour, round
    // corners, or a hairline that paints only a part of its pixel.
    bool opaque = !m_isWindow && m_background.alpha() == 255 && m_cornerRadius <= 0 && !m_effect && !m_animating
        && paintedRect(this) == QRectF(rect());
    // Qt takes the opaque subviews of a view that shows through as covering what lies behind
    // their own place, which then is never painted: under a fading or moving view none is.
    // Nor inside the content of a scroll view: Qt works out again, at every step of a scroll, the
    // region its opaque descendants cover, which costs more than the little background it saves.
    for (const View* cur = superview(); opaque && cur; cur = cur->superview())
        if (cur->m_effect || cur->m_scrollsContent)
            opaque = false;
    if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

// ---- layout and drawing

void View::setNeedsLayout()
{
    m_needsLayout = true;
    if (!m_layoutPosted) {
        m_layoutPosted = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
}

void View::runLayout()
{
    m_needsLayout = false;
    Strong<View> keep(this);
    if (m_controller)
        m_controller->viewWillLayoutSubviews();
    layoutSubviews();
    if (m_controller)
        m_controller->viewDidLayoutSubviews();
}

void View::layoutIfNeeded()
{
    if (m_needsLayout)
        runLayout();
    for (View* v : subviews())
        v->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const { return m_frame.size; }

void View::sizeToFit()
{
    const Size s = sizeThatFits(m_frame.size);
    setFrame({m_frame.origin, s});
}

void View::draw(QPainter&, const Rect&) {}

// A view that is a surface of its own gets its taps from the window system, not through its
// window: one that lets taps through lets them through there too.
void View::passTapsAtItsSurface()
{
    QWindow* own = isWindow() ? nullptr : windowHandle();
    const bool through = testAttribute(Qt::WA_TransparentForMouseEvents);
    if (own && own->flags().testFlag(Qt::WindowTransparentForInput) != through)
        own->setFlag(Qt::WindowTransparentForInput, through);
}

bool View::event(QEvent* e)
{
    if (e->type() == QEvent::WinIdChange)
        passTapsAtItsSurface();
    if (e->type() == QEvent::LayoutRequest) {
        m_layoutPosted = false;
        if (m_needsLayout)
            runLayout();
    }
    return QWidget::event(e);
}

void View::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = m_isWindow ? QRectF(0, 0, QWidget::width(), QWidget::height()) : paintedRect(this);
    QPainterPath shape;
    if (m_cornerRadius > 0)
        shape.addRoundedRect(r, m_cornerRadius, m_cornerRadius);
    const QColor background = m_animating ? ViewAnimator::shared().presentedBackground(this) : m_background;
    if (background.alpha() > 0) {
        // A rectangle on whole pixels is filled as such (the same pixels, without a path).
        if (m_cornerRadius > 0)
            p.fillPath(shape, background);
        else if (r == QRectF(r.toRect()))
            p.fillRect(r.toRect(), background);
        else {
            QPainterPath rectangle;
            rectangle.addRect(r);
            p.fillPath(rectangle, background);
        }
    }
    if (m_clips && m_cornerRadius > 0) {
        // Not through a smooth clip path: Qt's raster engine draws the first column of a paint
        // region that starts inside such a path's curve at full strength. A column that a
        // sliding screen uncovers alone came out solid where a paint of the whole view has the
        // smooth edge. A filled path is smooth in any region: the drawing is made aside and
        // filled into the shape.
        const double dpr = devicePixelRatioF();
        QImage layer((QSizeF(QWidget::width(), QWidget::height()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setRenderHints(p.renderHints());
            lp.scale(dpr, dpr);
            lp.translate(-m_boundsOrigin.x, -m_boundsOrigin.y);
            draw(lp, bounds());
        }
        QBrush content(layer);
        content.setTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
        p.fillPath(shape, content);
    } else {
        p.save();
        p.translate(-m_boundsOrigin.x, -m_boundsOrigin.y);
        draw(p, bounds());
        p.restore();
    }
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        // The border lies inside the bounds, as a layer's does.
        const double h = m_borderWidth / 2;
        QPainterPath border;
        const QRectF br = r.adjusted(h, h, -h, -h);
        if (m_cornerRadius > 0)
            border.addRoundedRect(br, std::max(0.0, m_cornerRadius - h), std::max(0.0, m_cornerRadius - h));
        else
            border.addRect(br);
        p.setPen(QPen(m_borderColor, m_borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(border);
    }
}

// ---- touches

bool View::pointInside(Point p) const { return bounds().contains(p); }

View* View::hitTest(Point p)
{
    if (m_hidden || m_alpha <= 0.01 || !m_interaction || !pointInside(p))
        return nullptr;
    const auto subs = subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        View* v = *it;
        const Point inChild = {p.x - v->frame().x() + v->bounds().origin.x, p.y - v->frame().y() + v->bounds().origin.y};
        if (View* hit = v->hitTest(inChild))
            return hit;
    }
    return this;
}

bool View::touchesBegan(Point p)
{
    if (m_controller)
        return m_controller->touchesBegan(p);
    return false;
}

void View::mousePressEvent(QMouseEvent* event)
{
    const Point p{event->position().x() + m_boundsOrigin.x, event->position().y() + m_boundsOrigin.y};
    if (touchesBegan(p))
        event->accept();
    else
        event->ignore();
}

bool View::endEditing(bool)
{
    QWidget* f = QApplication::focusWidget();
    if (f && (f == this || isAncestorOf(f))) {
        f->clearFocus();
        return true;
    }
    return false;
}

// ---- gestures

void View::addGestureRecognizer(GestureRecognizer* recognizer)
{
    if (!recognizer)
        return;
    if (recognizer->view() == this)
        return;
    if (View* old = recognizer->view())
        old->removeGestureRecognizer(recognizer);
    if (!m_gestures)
        m_gestures = std::make_unique<QList<Strong<GestureRecognizer>>>();
    m_gestures->append(Strong<GestureRecognizer>(recognizer));
    recognizer->setView(this);
}

void View::removeGestureRecognizer(GestureRecognizer* recognizer)
{
    if (!m_gestures || !recognizer)
        return;
    for (qsizetype i = 0; i < m_gestures->size(); ++i) {
        if ((*m_gestures)[i].get() == recognizer) {
            Strong<GestureRecognizer> keep = (*m_gestures)[i];
            m_gestures->removeAt(i);
            recognizer->setView(nullptr);
            return;
        }
    }
}

QList<GestureRecognizer*> View::gestureRecognizers() const
{
    QList<GestureRecognizer*> list;
    if (m_gestures)
        for (const auto& g : *m_gestures)
            list.append(g.get());
    return list;
}

// ---- animations

void View::animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion)
{
    animate(duration, 0, animations, std::move(completion));
}

void View::animate(double duration, double delay, const std::function<void()>& animations,
                   std::function<void(bool)> completion)
{
    ViewAnimator& animator = ViewAnimator::shared();
    const quint64 group = animator.begin(duration, delay);
    if (animations)
        animations();
    animator.end();
    if (!completion)
        return;
    platform::Scheduler::shared().after(std::max(0.0, duration) + std::max(0.0, delay),
                                        [group, completion = std::move(completion)] {
                                            // The end state is painted before the completion sees it.
                                            ViewAnimator::shared().finishGroup(group);
                                            completion(true);
                                        });
}

} // namespace ui
