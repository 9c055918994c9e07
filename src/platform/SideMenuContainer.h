#pragma once
#include "GestureRecognizer.h"
#include "ViewController.h"

#include <QImage>

namespace ui {

class ImageView;

enum class SideMenuDirection { Left = 0, Right = 1 };
enum class SideMenuBlurStyle { Light = 0, ExtraLight = 1, Dark = 2 };

// A content screen with a menu that slides in over it from the side: the menu panel is a
// fraction of the screen wide and the full height, and its background is a blurred image of
// the content under it. Tapping beside the open menu closes it; a pan gesture handed to the
// container (navigation stacks attach panGestureRecognizer() to their views) drags it.
class SideMenuContainer : public ViewController {
    Q_OBJECT
public:
    SideMenuContainer(ViewController* contentViewController, ViewController* menuViewController);
    ~SideMenuContainer() override;

    // The container that holds a screen (it, or one of its parents), or nullptr.
    static SideMenuContainer* containerOf(const ViewController* vc);

    ViewController* contentViewController() const { return m_content; }
    void setContentViewController(ViewController* vc);
    ViewController* menuViewController() const { return m_menu; }
    void setMenuViewController(ViewController* vc);

    SideMenuDirection direction() const { return m_direction; }
    void setDirection(SideMenuDirection d) { m_direction = d; layoutPanels(); }
    bool liveBlur() const { return m_liveBlur; }
    void setLiveBlur(bool on) { m_liveBlur = on; }
    SideMenuBlurStyle liveBlurBackgroundStyle() const { return m_blurStyle; }
    void setLiveBlurBackgroundStyle(SideMenuBlurStyle s) { m_blurStyle = s; }
    // The panel's width as a fraction of the screen's (0.85), or in points when set so.
    double menuWidthFraction() const { return m_widthFraction; }
    void setMenuWidthFraction(double fraction);
    double menuWidth() const;
    // The panel's size: menuWidth() wide and the screen's height.
    Size menuViewSize() const;
    void setMenuViewSize(Size size) { setMenuWidthFraction(size.width); }
    static constexpr double animationDuration = 0.35;

    bool isMenuVisible() const { return m_visible; }
    void presentMenuViewController();
    void hideMenuViewController();
    void hideMenuViewControllerWithCompletion(std::function<void()> completion);
    // The pan gesture others attach to their views; it drags the menu.
    PanGestureRecognizer* panGestureRecognizer() const { return m_pan; }
    void panGestureRecognized(PanGestureRecognizer* pan);
    // The blurred picture behind the menu panel (empty without live blur).
    QImage blurredBackground() const { return m_blurred; }

    void loadView() override;
    void viewDidLoad() override;

protected:
    QList<ViewController*> childrenForAppearance() const override;

private:
    void showMenu(bool animated, std::function<void()> completion = {});
    void hideMenu(bool animated, std::function<void()> completion = {});
    void layoutPanels();
    // 0 hidden … 1 fully out; a closed panel is hidden unless it is still sliding out.
    void placeMenu(double shown, bool hideClosed = true);
    void makeBlur();
    View* containerView() const;

    Strong<ViewController> m_content;
    Strong<ViewController> m_menu;
    Strong<PanGestureRecognizer> m_pan;
    View* m_contentHolder = nullptr;
    View* m_panel = nullptr;
    ImageView* m_blurView = nullptr;
    View* m_dimmer = nullptr;
    QImage m_blurred;
    SideMenuDirection m_direction = SideMenuDirection::Left;
    SideMenuBlurStyle m_blurStyle = SideMenuBlurStyle::Light;
    double m_widthFraction = 0.85;
    double m_dragStartShown = 0;
    bool m_liveBlur = true;
    bool m_visible = false;
    bool m_dragging = false;
};

} // namespace ui
