#pragma once
#include "Image.h"
#include "View.h"

#include <QFont>
#include <QPointer>

namespace ui {

class Button;
class Label;
class NavigationItem;
class BarButtonItem;

// The bar at the top of a navigation stack: 20 points of status bar and 44 of bar. It shows
// the top screen's title (or title view) and items, and a back button on pushed screens
// whose item has no left item of its own.
//
// As on the phone, a finger reaches an item within about 44 × 44 points around it whatever its
// drawing: a touch on the bar beside an item goes to that item (the nearest, where two such
// areas meet), and the item's view keeps its own frame.
class NavigationBar : public View {
    Q_OBJECT
public:
    enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };
    static constexpr double barHeight = 44;
    static constexpr double totalHeight = 64;
    // The least width and height of the area in which a touch reaches an item.
    static constexpr double minimumTouchSide = 44;

    // Settings given to every navigation bar, present and future (the platform's appearance).
    struct Appearance {
        QColor barTintColor;
        QColor tintColor;
        QFont titleFont;
        QColor titleColor;
        Image backgroundImage;
        BarStyle barStyle = BarStyle::Default;
        bool hasTitleFont = false;
    };
    static Appearance& appearance();
    // Applies the shared appearance to every bar that exists now.
    static void applyAppearanceToAll();

    explicit NavigationBar(QWidget* parent = nullptr);
    ~NavigationBar() override;

    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& c);
    QColor barItemTintColor() const;
    void setBarItemTintColor(const QColor& c);
    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle s);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool on) { m_translucent = on; }
    // Title text attributes: font and colour.
    void setTitleTextAttributes(const QFont& font, const QColor& color);
    QFont titleFont() const { return m_titleFont; }
    QColor titleColor() const;
    Image backgroundImage() const { return m_background; }
    void setBackgroundImage(const Image& image);
    Image shadowImage() const { return m_shadow; }
    void setShadowImage(const Image& image) { m_shadow = image; m_hasShadowImage = true; update(); }

    // Shows an item; back: show the back button, with that title.
    void showItem(NavigationItem* item, bool back, const QString& backTitle);
    NavigationItem* topItem() const;
    // The views on the bar now (tests tap them).
    Button* backButton() const { return m_backButton; }
    Label* titleLabel() const { return m_titleLabel; }
    QList<View*> leftItemViews() const { return m_leftViews; }
    QList<View*> rightItemViews() const { return m_rightViews; }
    // The view that shows an item (nullptr when not on the bar).
    View* viewForItem(BarButtonItem* item) const;
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }
    // Where a touch reaches that item view, in the bar's coordinates: its frame grown about its
    // centre to minimumTouchSide each way, within the 44 points of bar.
    Rect touchAreaOfItemView(const View* view) const;

    void layoutSubviews() override;
    void draw(QPainter& painter, const Rect& rect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The item view whose touch area holds the point (the nearest when several do).
    View* itemViewForTouch(Point p) const;
    // The item view, or the control in a custom one nearest the point, that takes the touch.
    QWidget* touchTargetIn(View* item, Point p) const;
    bool pressBesideItem(QMouseEvent* event);
    // Hands the touch to the view that took its press, in that view's coordinates.
    void forwardTouch(QMouseEvent* event);
    void rebuild();
    View* makeItemView(BarButtonItem* item);
    void applyAppearance(const Appearance& a);

    QColor m_barTint;
    QColor m_itemTint;
    QFont m_titleFont;
    QColor m_titleColor;
    Image m_background;
    Image m_shadow;
    bool m_hasShadowImage = false;
    BarStyle m_barStyle = BarStyle::Default;
    bool m_translucent = true;
    QPointer<NavigationItem> m_item;
    bool m_back = false;
    QString m_backTitle;
    Button* m_backButton = nullptr;
    Label* m_titleLabel = nullptr;
    View* m_titleView = nullptr;
    QList<View*> m_leftViews;
    QList<View*> m_rightViews;
    QList<QPair<View*, BarButtonItem*>> m_itemViews;
    // The items' own views on the bar now.
    QList<QPointer<View>> m_customViews;
    std::function<void()> m_backAction;
    // The view a touch beside an item was handed to, until the touch ends.
    QPointer<QWidget> m_touchTarget;
    Point m_touchStart;
    bool m_forwarding = false;
    // How far such a touch may move and still be a tap on the item.
    static constexpr double kTouchSlop = 10;
};

} // namespace ui
