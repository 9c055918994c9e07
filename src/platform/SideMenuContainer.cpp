/*
 * Shows a content controller across the screen and a menu controller in a side panel that slides
 * over it from the left or the right. The root holds three layers from bottom to top: the content
 * holder, a dimmer that closes the menu on a tap or drives it with a pan, and the clipped panel
 * with a blurred snapshot behind the menu. placeMenu turns a shown fraction from 0 to 1 into the
 * panel's x. showMenu and hideMenu animate that fraction and wrap the menu's appearance
 * transitions; a pan drags it and opens or closes the menu on release. m_visible holds the open or
 * closed state, and m_dragging stops a finishing hide from snapping the panel during a new drag.
 */
#include "SideMenuContainer.h"

#include "ImageView.h"
#include "Screen.h"

#include <QPainter>

namespace ui {

SideMenuContainer::SideMenuContainer(ViewController* contentViewController, ViewController* menuViewController)
{
    m_pan = new PanGestureRecognizer([this](GestureRecognizer* g) { panGestureRecognized(static_cast<PanGestureRecognizer*>(g)); });
    m_content = contentViewController;
    m_menu = menuViewController;
    // The controllers become children here; their views are placed in viewDidLoad.
    if (m_content)
        addChildViewController(m_content);
    if (m_menu)
        addChildViewController(m_menu);
}

SideMenuContainer::~SideMenuContainer() = default;

SideMenuContainer* SideMenuContainer::containerOf(const ViewController* vc)
{
    // Walks up from vc itself and returns the nearest container.
    for (const ViewController* cur = vc; cur; cur = cur->parentViewController())
        if (auto* c = qobject_cast<SideMenuContainer*>(const_cast<ViewController*>(cur)))
            return c;
    return nullptr;
}

double SideMenuContainer::menuWidth() const
{
    const double screen = Screen::mainScreen().size().width;
    // A value up to 1 is a share of the screen width, above 1 it is points: 0.8 on 375 gives 300,
    // and 260 gives 260.
    return m_widthFraction <= 1.0 ? screen * m_widthFraction : m_widthFraction;
}

Size SideMenuContainer::menuViewSize() const
{
    return {menuWidth(), Screen::mainScreen().size().height};
}

void SideMenuContainer::setMenuWidthFraction(double fraction)
{
    m_widthFraction = fraction;
    layoutPanels();
}

void SideMenuContainer::loadView()
{
    auto* root = new View(Screen::mainScreen().bounds());
    root->setBackgroundColor(Qt::white);
    setView(root);
}

void SideMenuContainer::viewDidLoad()
{
    View* root = view();
    m_contentHolder = new View(root->bounds());
    root->addSubview(m_contentHolder);
    m_dimmer = new View(root->bounds());
    m_dimmer->setBackgroundColor(QColor(0, 0, 0, 0));
    m_dimmer->setHidden(true);
    // A tap on the dimmed content closes the menu.
    m_dimmer->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer*) { hideMenuViewController(); }));
    m_dimmer->addGestureRecognizer(new PanGestureRecognizer([this](GestureRecognizer* g) {
        panGestureRecognized(static_cast<PanGestureRecognizer*>(g));
    }));
    root->addSubview(m_dimmer);
    // The panel starts hidden at x 0; layoutPanels then sets its real x through placeMenu.
    m_panel = new View(Rect{0, 0, menuWidth(), root->height()});
    m_panel->setClipsToBounds(true);
    m_panel->setHidden(true);
    // Added before the menu view, so the blur stays behind it.
    m_blurView = new ImageView(m_panel->bounds());
    m_panel->addSubview(m_blurView);
    root->addSubview(m_panel);
    if (m_content)
        m_contentHolder->addSubview(m_content->view());
    if (m_menu)
        m_panel->addSubview(m_menu->view());
    layoutPanels();
}

View* SideMenuContainer::containerView() const
{
    // Null before the view loads, so layout calls made early do nothing and do not load it.
    return isViewLoaded() ? const_cast<SideMenuContainer*>(this)->view() : nullptr;
}

QList<ViewController*> SideMenuContainer::childrenForAppearance() const
{
    QList<ViewController*> list;
    if (m_content && m_content->isViewLoaded())
        list.append(m_content.get());
    // The menu counts for appearance only while it is open.
    if (m_visible && m_menu && m_menu->isViewLoaded())
        list.append(m_menu.get());
    return list;
}

void SideMenuContainer::layoutPanels()
{
    View* root = containerView();
    if (!root)
        return;
    m_contentHolder->setFrame(root->bounds());
    m_dimmer->setFrame(root->bounds());
    if (m_content)
        m_content->view()->setFrame(m_contentHolder->bounds());
    // Keeps the current x; placeMenu sets it next from the open state.
    m_panel->setFrame({m_panel->x(), 0, menuWidth(), root->height()});
    // The menu screen is as large as the screen; the panel shows its left part.
    if (m_menu)
        m_menu->view()->setFrame(root->bounds());
    placeMenu(m_visible ? 1 : 0);
}

void SideMenuContainer::placeMenu(double shown, bool hideClosed)
{
    View* root = containerView();
    if (!root)
        return;
    shown = std::clamp(shown, 0.0, 1.0);
    const double w = menuWidth();
    // Example: width 300 on the left at 0.5 shown gives x -150; on the right with a root width of
    // 375 it gives 225.
    const double x = m_direction == SideMenuDirection::Left ? -w + shown * w : root->width() - shown * w;
    m_panel->setX(x);
    // With hideClosed false, a closed panel keeps its hidden flag, so a sliding-out panel stays
    // drawn; any open amount unhides it.
    if (hideClosed || shown > 0)
        m_panel->setHidden(shown <= 0);
    m_dimmer->setHidden(shown <= 0);
    // The blur shows the part of the content under the panel, so it moves against the panel.
    m_blurView->setFrame({-x, 0, root->width(), root->height()});
}

// A small copy of the content scaled back up: a cheap blur of what lies under the panel.
void SideMenuContainer::makeBlur()
{
    m_blurred = {};
    // When live blur is off or there is no content view, nothing is captured and m_blurred stays
    // empty.
    if (!m_liveBlur || !m_content || !m_content->isViewLoaded())
        return;
    View* content = m_content->view();
    // At least one pixel per side, so the images are never empty.
    const QSize full(std::max(1, int(content->width())), std::max(1, int(content->height())));
    QImage shot(full, QImage::Format_ARGB32_Premultiplied);
    // White shows under any transparent parts of the content.
    shot.fill(Qt::white);
    {
        QPainter p(&shot);
        content->render(&p);
    }
    // Example: 375 by 667 shrinks to 37 by 66, and scaling it back up smears the detail.
    QImage small = shot.scaled(std::max(1, full.width() / 10), std::max(1, full.height() / 10), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    QImage blurred = small.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&blurred);
    const QColor tint = m_blurStyle == SideMenuBlurStyle::Dark ? QColor(0, 0, 0, 150)
        : m_blurStyle == SideMenuBlurStyle::ExtraLight        ? QColor(255, 255, 255, 200)
                                                              : QColor(255, 255, 255, 150);
    p.fillRect(blurred.rect(), tint);
    p.end();
    m_blurred = blurred;
    m_blurView->setImage(Image(m_blurred));
}

void SideMenuContainer::showMenu(bool animated, std::function<void()> completion)
{
    // Loads the view, so the panel exists before it is moved.
    view();
    const bool was = m_visible;
    if (!was) {
        makeBlur();
        // Appearance transitions run only on a change from closed to open, and only while the
        // container is visible.
        if (m_menu && isVisible())
            m_menu->beginAppearanceTransition(true, animated);
    }
    m_visible = true;
    m_panel->raise();
    // A duration of 0 when not animated.
    View::animate(animated ? animationDuration : 0, [this] { placeMenu(1); },
                  [self = QPointer<SideMenuContainer>(this), was, completion](bool) {
                      if (!self)
                          return;
                      if (!was && self->m_menu && self->isVisible())
                          self->m_menu->endAppearanceTransition();
                      if (completion)
                          completion();
                  });
}

void SideMenuContainer::hideMenu(bool animated, std::function<void()> completion)
{
    if (!isViewLoaded())
        return;
    const bool was = m_visible;
    if (was && m_menu && isVisible())
        m_menu->beginAppearanceTransition(false, animated);
    m_visible = false;
    // The panel stays on screen while it slides out; the tap-away layer goes at once.
    View::animate(animated ? animationDuration : 0, [this, animated] { placeMenu(0, !animated); },
                  [self = QPointer<SideMenuContainer>(this), was, completion](bool) {
                      if (!self)
                          return;
                      // The panel is snapped closed only if no reopen or drag began during the
                      // slide.
                      if (!self->m_visible && !self->m_dragging)
                          self->placeMenu(0);
                      if (was && self->m_menu && self->isVisible())
                          self->m_menu->endAppearanceTransition();
                      if (completion)
                          completion();
                  });
}

void SideMenuContainer::presentMenuViewController()
{
    showMenu(true);
}

void SideMenuContainer::hideMenuViewController()
{
    hideMenu(true);
}

void SideMenuContainer::hideMenuViewControllerWithCompletion(std::function<void()> completion)
{
    hideMenu(true, std::move(completion));
}

void SideMenuContainer::panGestureRecognized(PanGestureRecognizer* pan)
{
    if (!isViewLoaded())
        return;
    const double w = menuWidth();
    const double sign = m_direction == SideMenuDirection::Left ? 1 : -1;
    // Fraction of the menu width dragged toward opening. Example: width 300 on the left and a drag
    // of +150 give 0.5; on the right the sign flips, so a drag to the left opens. max guards a
    // zero width.
    const double moved = sign * pan->translationInView(view()).x / std::max(1.0, w);
    switch (pan->state()) {
    case GestureRecognizer::State::Began:
        m_dragging = true;
        // The drag starts from fully open or fully closed.
        m_dragStartShown = m_visible ? 1 : 0;
        if (!m_visible)
            makeBlur();
        m_panel->raise();
        placeMenu(m_dragStartShown + moved);
        break;
    case GestureRecognizer::State::Changed:
        placeMenu(m_dragStartShown + moved);
        break;
    case GestureRecognizer::State::Ended:
    // A cancelled pan is resolved by the same rule as an ended one.
    case GestureRecognizer::State::Cancelled: {
        m_dragging = false;
        const double shown = std::clamp(m_dragStartShown + moved, 0.0, 1.0);
        const double v = sign * pan->velocityInView(view()).x;
        // A flick faster than 500 wins in its direction; otherwise the menu opens if more than
        // half shown. Example: shown 0.3 with velocity 600 opens.
        const bool open = v > 500 ? true : v < -500 ? false : shown > 0.5;
        if (open)
            showMenu(true);
        else
            hideMenu(true);
        break;
    }
    default:
        break;
    }
}

void SideMenuContainer::setContentViewController(ViewController* vc)
{
    // Null or the current controller is ignored, so the content can never be cleared.
    if (!vc || vc == m_content.get())
        return;
    // The old controller is held so it stays alive through its removal and end transition.
    Strong<ViewController> old = m_content;
    const bool onScreen = isViewLoaded() && isVisible();
    // Order: add the child, begin both transitions, swap the views, remove the old child, then end
    // both transitions.
    addChildViewController(vc);
    if (onScreen) {
        if (old)
            old->beginAppearanceTransition(false, false);
        vc->beginAppearanceTransition(true, false);
    }
    m_content = vc;
    if (isViewLoaded()) {
        if (old && old->isViewLoaded())
            old->view()->removeFromSuperview();
        m_contentHolder->addSubview(vc->view());
        vc->view()->setFrame(m_contentHolder->bounds());
    }
    if (old)
        old->removeFromParentViewController();
    if (onScreen) {
        if (old)
            old->endAppearanceTransition();
        vc->endAppearanceTransition();
    }
    if (isViewLoaded()) {
        // Keeps the dimmer and the panel above the content holder.
        m_dimmer->raise();
        m_panel->raise();
    }
}

void SideMenuContainer::setMenuViewController(ViewController* vc)
{
    // The menu, unlike the content, may be set to null.
    if (vc == m_menu.get())
        return;
    Strong<ViewController> old = m_menu;
    if (old) {
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        old->removeFromParentViewController();
    }
    m_menu = vc;
    if (vc) {
        addChildViewController(vc);
        if (isViewLoaded()) {
            m_panel->addSubview(vc->view());
            // Sized to the whole root, as in layoutPanels; the panel shows its left part.
            vc->view()->setFrame(view()->bounds());
        }
    }
}

} // namespace ui
