#include "HUDView.h"

#include "ActivityIndicatorView.h"
#include "Font.h"
#include "Label.h"
#include "Scheduler.h"
#include "ViewAnimator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {
constexpr double kMargin = 20;
constexpr double kPadding = 4;
} // namespace

HUDView::HUDView(View* view) : View(view ? view->bounds() : Rect{})
{
    m_indicator = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge, this);
    m_indicator->setHidesWhenStopped(true);
    m_label = new Label({}, this);
    m_label->setFont(Font::boldSystemFont(16));
    m_label->setTextColor(QColor(255, 255, 255));
    m_label->setTextAlignment(TextAlignment::Center);
    m_label->setNumberOfLines(0);
    m_details = new Label({}, this);
    m_details->setFont(Font::boldSystemFont(12));
    m_details->setTextColor(QColor(255, 255, 255));
    m_details->setTextAlignment(TextAlignment::Center);
    m_details->setNumberOfLines(0);
    setAlpha(0);
    updateIndicator();
}

HUDView::~HUDView()
{
    auto& s = platform::Scheduler::shared();
    if (m_hideTask)
        s.cancel(m_hideTask);
    if (m_doneTask)
        s.cancel(m_doneTask);
}

HUDView* HUDView::showHUDAddedTo(View* view, bool animated)
{
    auto* hud = new HUDView(view);
    if (view)
        view->addSubview(hud);
    hud->show(animated);
    return hud;
}

HUDView* HUDView::HUDForView(View* view)
{
    if (!view)
        return nullptr;
    const auto subs = view->subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto* hud = qobject_cast<HUDView*>(*it); hud && hud->m_showing)
            return hud;
    return nullptr;
}

QList<HUDView*> HUDView::allHUDsForView(View* view)
{
    QList<HUDView*> list;
    if (!view)
        return list;
    for (View* v : view->subviews())
        if (auto* hud = qobject_cast<HUDView*>(v); hud && hud->m_showing)
            list.append(hud);
    return list;
}

QList<HUDView*> HUDView::visibleHUDs(View* root)
{
    QList<HUDView*> list;
    if (!root)
        return list;
    for (HUDView* hud : root->findChildren<HUDView*>())
        if (hud->m_showing && hud->isVisibleOnScreen())
            list.append(hud);
    return list;
}

bool HUDView::hideHUDForView(View* view, bool animated)
{
    HUDView* hud = HUDForView(view);
    if (!hud)
        return false;
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

void HUDView::setMode(Mode mode)
{
    m_mode = mode;
    updateIndicator();
    setNeedsLayout();
}

void HUDView::setLabelText(const QString& text)
{
    m_labelText = text;
    m_label->setText(text);
    setNeedsLayout();
    layoutIfNeeded();
}

void HUDView::setDetailsLabelText(const QString& text)
{
    m_detailsText = text;
    m_details->setText(text);
    setNeedsLayout();
    layoutIfNeeded();
}

void HUDView::setCustomView(View* view)
{
    if (m_customView && m_customView->superview() == this)
        m_customView->removeFromSuperview();
    m_customView = view;
    if (view)
        addSubview(view);
    updateIndicator();
    setNeedsLayout();
}

void HUDView::setDimBackground(bool on)
{
    m_dim = on;
    update();
}

void HUDView::updateIndicator()
{
    if (m_mode == Mode::Indeterminate && m_showing)
        m_indicator->startAnimating();
    else
        m_indicator->stopAnimating();
    if (m_customView)
        m_customView->setHidden(m_mode != Mode::CustomView);
    setNeedsLayout();
}

// A HUD that is a surface of its own comes and goes at once. Qt paints a widget that fades
// through a graphics effect into its window's pixels, not into the widget's own surface: the
// text was drawn at the window's corner while the surface showed an empty box. The window
// system cannot blend such a surface with the picture under it anyway.
bool HUDView::fades(bool animated) const { return animated && !testAttribute(Qt::WA_NativeWindow); }

void HUDView::show(bool animated)
{
    animated = fades(animated);
    auto& s = platform::Scheduler::shared();
    if (m_doneTask)
        s.cancel(m_doneTask);
    m_doneTask = 0;
    m_showing = true;
    updateIndicator();
    layoutIfNeeded();
    if (animated)
        View::animate(animationDuration, [this] { setAlpha(1); });
    else
        setAlpha(1);
}

void HUDView::hide(bool animated)
{
    animated = fades(animated);
    auto& s = platform::Scheduler::shared();
    if (m_hideTask)
        s.cancel(m_hideTask);
    m_hideTask = 0;
    if (!m_showing)
        return;
    m_showing = false;
    if (animated)
        View::animate(animationDuration, [this] { setAlpha(0); });
    else
        setAlpha(0);
    if (animated) {
        m_doneTask = s.after(animationDuration, [this] {
            m_doneTask = 0;
            done();
        });
    } else {
        done();
    }
}

void HUDView::hide(bool animated, double afterDelay)
{
    auto& s = platform::Scheduler::shared();
    if (m_hideTask)
        s.cancel(m_hideTask);
    m_hideTask = s.after(afterDelay, [this, animated] {
        m_hideTask = 0;
        hide(animated);
    });
}

void HUDView::done()
{
    Strong<View> keep(this);
    m_indicator->stopAnimating();
    if (m_removeOnHide)
        removeFromSuperview();
    if (auto c = std::move(m_completion)) {
        m_completion = nullptr;
        c();
    }
}

void HUDView::layoutSubviews()
{
    const Rect b = bounds();
    const double maxW = b.width() - 4 * kMargin;
    Size top;
    View* topView = nullptr;
    if (m_mode == Mode::Indeterminate) {
        topView = m_indicator;
        top = m_indicator->sizeThatFits({});
    } else if (m_mode == Mode::CustomView && m_customView) {
        topView = m_customView;
        top = m_customView->size();
    }
    const Size label = m_labelText.isEmpty() ? Size{} : m_label->sizeThatFits({maxW, 0});
    const Size details = m_detailsText.isEmpty() ? Size{} : m_details->sizeThatFits({maxW, 0});
    double w = std::max({top.width, label.width, details.width});
    double h = top.height;
    if (label.height > 0)
        h += (h > 0 ? kPadding : 0) + label.height;
    if (details.height > 0)
        h += (h > 0 ? kPadding : 0) + details.height;
    w = std::min(w + 2 * kMargin, b.width());
    h += 2 * kMargin;
    // A box at least as tall as wide looks like the platform's square HUD.
    if (m_mode != Mode::Text)
        w = std::max(w, h);
    m_box = {b.midX() - w / 2, b.midY() - h / 2, w, h};
    double y = m_box.y() + kMargin;
    if (topView) {
        topView->setFrame({b.midX() - top.width / 2, y, top.width, top.height});
        y += top.height + kPadding;
    }
    m_label->setHidden(label.height <= 0);
    m_label->setFrame({m_box.x() + kMargin, y, m_box.width() - 2 * kMargin, label.height});
    if (label.height > 0)
        y += label.height + kPadding;
    m_details->setHidden(details.height <= 0);
    m_details->setFrame({m_box.x() + kMargin, y, m_box.width() - 2 * kMargin, details.height});
    // Asked once the one who shows the HUD has said all of it (whether it dims above all).
    if (testAttribute(Qt::WA_NativeWindow))
        riseOverNativeSurfaces();
    else if (!m_riseAsked) {
        m_riseAsked = true;
        QMetaObject::invokeMethod(this, [this] {
            m_riseAsked = false;
            riseOverNativeSurfaces();
        }, Qt::QueuedConnection);
    }
    update();
}

// A surface of its own inside the window (a playing video's) is drawn over whatever the window
// paints there, the HUD included. Over one, the HUD becomes a surface of its own too, made
// after it and so above it, cut to its box so that the picture around the box still shows. A
// dimming HUD stays painted with the window: cut, it would dim nothing; whole, it would blank
// the picture.
void HUDView::riseOverNativeSurfaces()
{
    if (m_dim || !parentWidget())
        return;
    if (!testAttribute(Qt::WA_NativeWindow)) {
        const QWindow* top = QWidget::window()->windowHandle();
        if (!top)
            return;
        const QRect box = m_box.toQt().toAlignedRect().translated(mapTo(QWidget::window(), QPoint(0, 0)));
        const auto surfaces = top->findChildren<QWindow*>();
        const bool covered = std::any_of(surfaces.begin(), surfaces.end(), [&](const QWindow* w) {
            if (!w->isVisible())
                return false;
            const QRect shown(top->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->size());
            return shown.intersects(box);
        });
        if (!covered)
            return;
        // Qt would make every sibling a surface too: the screens beside the HUD, made after
        // the picture's surface and as large as the window, would then cover the picture.
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        // Whole from its first frame on its surface: a fade begun before is ended where it goes.
        ViewAnimator::shared().stop(this);
        setAttribute(Qt::WA_NativeWindow);
    }
    QPainterPath path;
    path.addRoundedRect(m_box.toQt(), 10, 10);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void HUDView::riseOverNewSurface(QWidget* window)
{
    if (!window)
        return;
    for (HUDView* hud : window->findChildren<HUDView*>())
        if (hud->isVisible())
            hud->riseOverNativeSurfaces();
}

void HUDView::draw(QPainter& p, const Rect& rect)
{
    if (m_dim)
        p.fillRect(rect.toQt(), QColor(0, 0, 0, 90));
    QPainterPath path;
    path.addRoundedRect(m_box.toQt(), 10, 10);
    p.fillPath(path, QColor(0, 0, 0, 204));
}

void HUDView::mousePressEvent(QMouseEvent* event) { event->accept(); }

} // namespace ui
