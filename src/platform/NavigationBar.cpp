/*
 * Draws a navigation stack's bar and lays out the title, a back button and item views for one
 * NavigationItem, rebuilding them when the item changes or a styling setter asks. Bar-wide styling
 * comes from a shared Appearance, applied when a bar is constructed and again through
 * applyAppearanceToAll, which reaches every bar via a static set kept by the constructor and
 * destructor. rebuild makes the views (makeItemView for each BarButtonItem, a chevron button for
 * back), then layoutSubviews places them. A press that misses an item's frame but falls in its
 * enlarged touch area is copied to that item, and the move and release that follow are copied too,
 * unless the pointer moves past a slop first.
 */
#include "NavigationBar.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Control.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "Screen.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// A function-local static, so the set exists before any bar is built; the constructor inserts and
// the destructor removes, so applyAppearanceToAll visits only bars that are still alive.
QSet<NavigationBar*>& liveBars()
{
    static QSet<NavigationBar*> bars;
    return bars;
}

// The platform's own back chevron, drawn in the item tint.
Image chevron(const QColor& color)
{
    // The image is cleared to transparent first so that only the stroke shows; it is a point at
    // the left middle joined to two points on the right, drawn in the given colour with round
    // caps.
    QImage img(26, 42, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(20, 4), QPointF(5, 21), QPointF(20, 38)}));
    p.end();
    return Image(img, 2.0);
}
} // namespace

// A single shared instance. Bars built later pick up its fields in their constructor, while bars
// that already exist see a change only after applyAppearanceToAll.
NavigationBar::Appearance& NavigationBar::appearance()
{
    static Appearance a;
    return a;
}

void NavigationBar::applyAppearanceToAll()
{
    for (NavigationBar* bar : liveBars())
        bar->applyAppearance(appearance());
}

// The bar starts as wide as the main screen and totalHeight tall. The bold 17-point title font is
// set before applyAppearance, so an appearance with hasTitleFont false leaves this font in place.
NavigationBar::NavigationBar(QWidget* parent)
    : View({0, 0, Screen::mainScreen().size().width, totalHeight}, parent)
{
    m_titleFont = Font::boldSystemFont(17);
    liveBars().insert(this);
    applyAppearance(appearance());
}

NavigationBar::~NavigationBar()
{
    liveBars().remove(this);
    // A custom view belongs to its item, which may outlive the bar: it leaves the bar rather
    // than going with it.
    for (const QPointer<View>& custom : std::as_const(m_customViews))
        if (custom && custom->parentWidget() == this)
            custom->removeFromSuperview();
}

// Each field overrides the bar's own value only when it is set: an invalid colour, a null image,
// hasTitleFont false or BarStyle::Default leaves the current value alone. So an appearance can
// never switch a bar back to the Default style. rebuild runs last so that the item views and the
// title label take the new tint and font.
void NavigationBar::applyAppearance(const Appearance& a)
{
    if (a.barTintColor.isValid())
        m_barTint = a.barTintColor;
    if (a.tintColor.isValid())
        m_itemTint = a.tintColor;
    if (a.hasTitleFont)
        m_titleFont = a.titleFont;
    if (a.titleColor.isValid())
        m_titleColor = a.titleColor;
    if (!a.backgroundImage.isNull())
        m_background = a.backgroundImage;
    if (a.barStyle != BarStyle::Default)
        m_barStyle = a.barStyle;
    rebuild();
    update();
}

// Only repaints, because the bar tint is read in draw and no item view is built from it.
void NavigationBar::setBarTintColor(const QColor& c)
{
    m_barTint = c;
    update();
}

// An unset (invalid) item tint falls back to a fixed default colour.
QColor NavigationBar::barItemTintColor() const { return m_itemTint.isValid() ? m_itemTint : QColor(0, 122, 255); }

// Tints are baked into the item views and the chevron when they are made, so the views must be
// rebuilt for the new colour to show.
void NavigationBar::setBarItemTintColor(const QColor& c)
{
    m_itemTint = c;
    rebuild();
}

void NavigationBar::setBarStyle(BarStyle s)
{
    m_barStyle = s;
    rebuild();
    update();
}

void NavigationBar::setTitleTextAttributes(const QFont& font, const QColor& color)
{
    m_titleFont = font;
    m_titleColor = color;
    rebuild();
}

// An explicit title colour wins; otherwise the title is black on the Default style and white on
// both Black styles.
QColor NavigationBar::titleColor() const
{
    if (m_titleColor.isValid())
        return m_titleColor;
    return m_barStyle == BarStyle::Default ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

void NavigationBar::setBackgroundImage(const Image& image)
{
    m_background = image;
    update();
}

NavigationItem* NavigationBar::topItem() const { return m_item; }

// Disconnects the previous item so that its changed signal no longer rebuilds this bar. A null
// item clears the bar to an empty title with no items. back and backTitle are stored for rebuild,
// which decides whether a back button appears.
void NavigationBar::showItem(NavigationItem* item, bool back, const QString& backTitle)
{
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    m_back = back;
    m_backTitle = backTitle;
    if (item)
        connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    rebuild();
}

// A custom view is returned unchanged and recorded in m_customViews, so the destructor can take it
// off the bar. Otherwise a Custom button barHeight tall is made, showing either the item's image
// or its title.
View* NavigationBar::makeItemView(BarButtonItem* item)
{
    if (View* custom = item->customView()) {
        m_customViews.append(custom);
        return custom;
    }
    auto* b = new Button(Button::Type::Custom);
    // A tint set on the item wins over the bar's item tint.
    const QColor tint = item->tintColor().isValid() ? item->tintColor() : barItemTintColor();
    if (!item->image().isNull()) {
        Image img = item->image();
        // Images are tinted unless the item asks for AlwaysOriginal. The button is at least 30
        // points wide, so a narrow icon still gets a usable width.
        if (img.renderingMode() != Image::RenderingMode::AlwaysOriginal)
            img = img.tinted(tint);
        b->setImage(img);
        b->setFrame({0, 0, std::max(img.size().width, 30.0), barHeight});
    } else {
        // The item's own font is used if it has one; otherwise Done style gets bold 17 and other
        // styles get regular 17.
        b->titleLabel()->setFont(item->hasTitleFont() ? item->titleFont()
                                 : item->style() == BarButtonItem::Style::Done ? Font::boldSystemFont(17)
                                                                              : Font::systemFont(17));
        b->setTitle(item->title());
        b->setTitleColor(tint);
        QColor dim = tint;
        dim.setAlphaF(0.3f);
        b->setTitleColor(dim, ControlState::Highlighted);
        // The disabled title colour is a fixed translucent black, whatever the tint.
        b->setTitleColor(QColor(0, 0, 0, 70), ControlState::Disabled);
        const Size s = b->sizeThatFits({});
        b->setFrame({0, 0, s.width, barHeight});
    }
    b->setEnabled(item->isEnabled());
    // The action holds a QPointer to the item, so a tap that comes after the item is destroyed
    // does nothing rather than calling into a freed object.
    QPointer<BarButtonItem> guard(item);
    b->addTarget([guard] {
        if (guard)
            guard->trigger();
    });
    return b;
}

// Searches the pairs recorded by the last rebuild in a linear pass, so an item that rebuild has
// since dropped gives nullptr.
View* NavigationBar::viewForItem(BarButtonItem* item) const
{
    for (const auto& pair : m_itemViews)
        if (pair.second == item)
            return pair.first;
    return nullptr;
}

// Throws away the views of the last build and makes them again from the current item and settings,
// so every setter and the item's changed signal can simply call this.
void NavigationBar::rebuild()
{
    // Item views of our own making go; custom views belong to their items.
    for (const auto& pair : m_itemViews)
        pair.first->removeFromSuperview();
    m_itemViews.clear();
    m_customViews.clear();
    m_leftViews.clear();
    m_rightViews.clear();
    // The back button is removed and forgotten; it is made again further down only if it is still
    // wanted.
    if (m_backButton) {
        m_backButton->removeFromSuperview();
        m_backButton = nullptr;
    }
    // The title view is detached only while it is still a subview of this bar, because it belongs
    // to the item and may now be elsewhere.
    if (m_titleView && m_titleView->superview() == this)
        m_titleView->removeFromSuperview();
    m_titleView = nullptr;
    // The label is created once and reused across rebuilds; only its font, colour, text and
    // visibility change.
    if (!m_titleLabel) {
        m_titleLabel = new Label({}, this);
        m_titleLabel->setTextAlignment(TextAlignment::Center);
        m_titleLabel->setLineBreakMode(LineBreakMode::ByTruncatingTail);
    }
    m_titleLabel->setFont(m_titleFont);
    m_titleLabel->setTextColor(titleColor());
    // With no item the bar shows only an empty title.
    if (!m_item) {
        m_titleLabel->setText({});
        setNeedsLayout();
        return;
    }
    m_titleLabel->setText(m_item->title());
    // A title view takes the place of the label, which is hidden but keeps the item's title text.
    if (View* tv = m_item->titleView()) {
        m_titleView = tv;
        addSubview(tv);
        m_titleLabel->setHidden(true);
    } else {
        m_titleLabel->setHidden(false);
    }
    const auto lefts = m_item->leftBarButtonItems();
    for (BarButtonItem* item : lefts) {
        View* v = makeItemView(item);
        addSubview(v);
        m_leftViews.append(v);
        m_itemViews.append({v, item});
    }
    // A back button appears only when the item has no left items, a back was requested and the
    // item does not hide it. The previous screen's title is used when it has 1 to 6 characters; an
    // empty title, or one of 7 or more characters, is replaced by a fixed default.
    if (lefts.isEmpty() && m_back && !m_item->hidesBackButton()) {
        m_backButton = new Button(Button::Type::Custom);
        const QColor tint = barItemTintColor();
        m_backButton->setImage(chevron(tint));
        QString title = m_backTitle;
        if (title.isEmpty() || title.size() > 6)
            title = QStringLiteral("返回");
        m_backButton->setTitle(title);
        m_backButton->titleLabel()->setFont(Font::systemFont(17));
        m_backButton->setTitleColor(tint);
        QColor dim = tint;
        dim.setAlphaF(0.3f);
        m_backButton->setTitleColor(dim, ControlState::Highlighted);
        // Moves the title 6 points clear of the chevron, and the frame below adds the same 6
        // points so the shifted title is not clipped.
        m_backButton->setTitleEdgeInsets({0, 6, 0, 0});
        const Size s = m_backButton->sizeThatFits({});
        m_backButton->setFrame({0, 0, s.width + 6, barHeight});
        // The lambda reads m_backAction when the button is tapped, so a later setBackAction takes
        // effect without a rebuild.
        m_backButton->addTarget([this] {
            if (m_backAction)
                m_backAction();
        });
        addSubview(m_backButton);
    }
    for (BarButtonItem* item : m_item->rightBarButtonItems()) {
        View* v = makeItemView(item);
        addSubview(v);
        m_rightViews.append(v);
        m_itemViews.append({v, item});
    }
    // Lays out at once, so the new views have their final frames as soon as rebuild returns.
    setNeedsLayout();
    layoutIfNeeded();
}

// Places everything in the barHeight strip below the status bar. The back button and then the left
// items run left to right from an 8-point margin; the right items run right to left from the other
// margin, with 8 points between any two.
void NavigationBar::layoutSubviews()
{
    const double top = Screen::statusBarHeight;
    const double w = width();
    const double margin = 8, spacing = 8;
    double left = margin;
    const auto place = [&](View* v, double x) {
        // A view with no height, or one taller than the bar, gets barHeight; every view is centred
        // vertically in the strip.
        const double h = std::min(v->height() > 0 ? v->height() : barHeight, barHeight);
        v->setFrame({x, top + (barHeight - h) / 2, v->width(), h});
    };
    if (m_backButton) {
        place(m_backButton, left);
        left += m_backButton->width() + spacing;
    }
    for (View* v : m_leftViews) {
        place(v, left);
        left += v->width() + spacing;
    }
    double right = w - margin;
    for (View* v : m_rightViews) {
        right -= v->width();
        place(v, right);
        right -= spacing;
    }
    // The title is centred on the bar, and kept clear of the items.
    const double inset = std::max(left, w - right);
    if (m_titleView) {
        const Size s = m_titleView->size();
        // The title view keeps its own width up to the space between the insets, never below zero,
        // and is centred; its height is capped at barHeight.
        const double tw = std::min(s.width, std::max(0.0, w - 2 * inset));
        m_titleView->setFrame({(w - tw) / 2, top + (barHeight - std::min(s.height, barHeight)) / 2, tw,
                               std::min(s.height, barHeight)});
    }
    if (m_titleLabel) {
        const double tw = std::max(0.0, w - 2 * inset);
        m_titleLabel->setFrame({inset, top, tw, barHeight});
    }
}

// ---- Touches beside an item

namespace {
// How far a point lies outside a rectangle (0 inside it).
double distanceOutside(const Rect& r, Point p)
{
    // On each axis this is how far p lies past the nearer edge, or 0 within the span; the
    // hypotenuse is the distance to the rectangle's nearest point. Example: a rect spanning 0..10
    // on both axes and the point (13,14) give dx=3, dy=4, distance 5.
    const double dx = std::max({r.minX() - p.x, 0.0, p.x - r.maxX()});
    const double dy = std::max({r.minY() - p.y, 0.0, p.y - r.maxY()});
    return std::hypot(dx, dy);
}
} // namespace

// Grows the frame about its centre to at least minimumTouchSide each way, then clips it vertically
// to the bar strip below the status bar. Example: a frame at x 8, 30 wide, has midX 23; the width
// becomes 44, so the area runs from x 1 to 45.
Rect NavigationBar::touchAreaOfItemView(const View* view) const
{
    const Rect f = view->frame();
    const double w = std::max(f.width(), minimumTouchSide);
    const double h = std::max(f.height(), minimumTouchSide);
    const double top = std::max(f.midY() - h / 2, Screen::statusBarHeight);
    const double bottom = std::min(f.midY() + h / 2, Screen::statusBarHeight + barHeight);
    return {f.midX() - w / 2, top, w, std::max(0.0, bottom - top)};
}

View* NavigationBar::itemViewForTouch(Point p) const
{
    // The back button is put first. The strict < below keeps the earlier view on a tie, so the
    // back button wins equal distances.
    QList<View*> items = m_leftViews + m_rightViews;
    if (m_backButton)
        items.prepend(m_backButton);
    View* nearest = nullptr;
    double best = 0;
    for (View* v : std::as_const(items)) {
        // Views no longer on the bar, hidden views and views transparent to the mouse are skipped.
        if (!v || v->parentWidget() != this || v->isHidden() || v->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        if (!touchAreaOfItemView(v).contains(p))
            continue;
        // The distance is measured to the real frame, not the touch area, so a point inside one
        // frame (distance 0) beats a point that is only in a neighbour's enlarged area.
        const double distance = distanceOutside(v->frame(), p);
        if (!nearest || distance < best) {
            nearest = v;
            best = distance;
        }
    }
    return nearest;
}


// A Control takes the touch itself. In a custom view, the visible Control that accepts the mouse
// and whose bounds, mapped into bar coordinates, lie nearest the point is chosen; if there is
// none, the custom view gets the touch.
QWidget* NavigationBar::touchTargetIn(View* item, Point p) const
{
    if (qobject_cast<Control*>(item))
        return item;
    // A custom view: the control in it nearest the touch.
    Control* nearest = nullptr;
    double best = 0;
    for (Control* c : item->findChildren<Control*>()) {
        if (!c->isVisibleTo(item) || c->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const double d = distanceOutside(c->convertRect(c->bounds(), this), p);
        if (!nearest || d < best) {
            nearest = c;
            best = d;
        }
    }
    return nearest ? static_cast<QWidget*>(nearest) : item;
}

bool NavigationBar::pressBesideItem(QMouseEvent* event)
{
    // The target is cleared first, so a press that is declined leaves no stale target for a later
    // move or release. m_forwarding stops a forwarded copy that comes back to the bar from being
    // handled here again.
    m_touchTarget = nullptr;
    if (m_forwarding || event->button() != Qt::LeftButton)
        return false;
    const Point p = Point::fromQt(event->position());
    View* item = itemViewForTouch(p);
    if (!item)
        return false;
    m_touchTarget = touchTargetIn(item, p);
    m_touchStart = p;
    forwardTouch(event);
    // Handled here, whether or not the item took it: the copy has been offered up the chain.
    event->accept();
    return true;
}

// The copy keeps the button, modifiers, device, scene and global positions, and maps only the
// local position into the target's coordinates.
void NavigationBar::forwardTouch(QMouseEvent* event)
{
    QWidget* target = m_touchTarget;
    if (!target)
        return;
    QMouseEvent copy(event->type(), target->mapFrom(this, event->position()), event->scenePosition(), event->globalPosition(),
                     event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    // The same touch, not a new one: recognizers that saw it on the bar do not count it twice.
    copy.setTimestamp(event->timestamp());
    // sendEvent is synchronous, so the flag covers exactly the time the copy is being delivered;
    // any re-entry into the bar's mouse handlers in that time goes to View instead.
    m_forwarding = true;
    QCoreApplication::sendEvent(target, &copy);
    m_forwarding = false;
}

void NavigationBar::mousePressEvent(QMouseEvent* event)
{
    if (!pressBesideItem(event))
        View::mousePressEvent(event);
}

// A double click is handled like a press, so the second press of a quick double tap also reaches
// the item.
void NavigationBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!pressBesideItem(event))
        View::mouseDoubleClickEvent(event);
}

void NavigationBar::mouseMoveEvent(QMouseEvent* event)
{
    // With no forwarded touch, or while a copy is being delivered, the move gets the default
    // handling.
    if (!m_touchTarget || m_forwarding) {
        View::mouseMoveEvent(event);
        return;
    }
    // A touch beside an item that moves on is a drag (a swipe back, say), not a tap on the item.
    const Point p = Point::fromQt(event->position());
    // Moving more than kTouchSlop from the press point (6 right and 9 down is about 10.8) cancels
    // tracking on every Control from the target up to the bar. It also drops the target, so the
    // release is not forwarded either.
    if (std::hypot(p.x - m_touchStart.x, p.y - m_touchStart.y) > kTouchSlop) {
        for (QWidget* w = m_touchTarget; w && w != this; w = w->parentWidget())
            if (auto* control = qobject_cast<Control*>(w))
                control->cancelTracking();
        m_touchTarget = nullptr;
        event->accept();
        return;
    }
    forwardTouch(event);
}

void NavigationBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The release is forwarded once and the target is cleared, which ends the touch.
    if (m_touchTarget && !m_forwarding) {
        forwardTouch(event);
        m_touchTarget = nullptr;
        event->accept();
        return;
    }
    View::mouseReleaseEvent(event);
}

// A background image is stretched over the rect; otherwise the bar tint is used, and if that is
// unset, a light or a dark fixed grey by style. Then comes the bottom edge: a translucent black
// half-point line until setShadowImage is called, and after that the shadow image stretched along
// the bottom at its own height, or nothing when that image is null.
void NavigationBar::draw(QPainter& p, const Rect& rect)
{
    if (!m_background.isNull()) {
        ImageView::drawImage(p, m_background, rect, ContentMode::ScaleToFill);
    } else {
        QColor c = m_barTint.isValid() ? m_barTint
                   : m_barStyle == BarStyle::Default ? QColor(0xF7, 0xF7, 0xF7)
                                                     : QColor(0x1C, 0x1C, 0x1C);
        p.fillRect(rect.toQt(), c);
    }
    if (!m_hasShadowImage)
        p.fillRect(QRectF(rect.x(), rect.maxY() - 0.5, rect.width(), 0.5), QColor(0, 0, 0, 60));
    else if (!m_shadow.isNull())
        ImageView::drawImage(p, m_shadow, {rect.x(), rect.maxY() - m_shadow.size().height, rect.width(), m_shadow.size().height},
                             ContentMode::ScaleToFill);
}

} // namespace ui
