#pragma once
#include "GestureRecognizer.h"
#include "NavigationController.h"

// The navigation container of every stack the shell makes: the orange bar theme, one back
// button for every pushed screen, and the side-menu pan gesture on root screens only, so that
// a swipe opens the menu on a root screen and goes back on a pushed one.
class ZVNavigationController : public ui::NavigationController,
                               public ui::NavigationControllerDelegate,
                               public ui::GestureRecognizerDelegate {
    Q_OBJECT
public:
    // The root, when given, is pushed as every screen is (it gets the pan gesture).
    explicit ZVNavigationController(ui::ViewController* root = nullptr);
    ~ZVNavigationController() override;

    // The bar look shared by every navigation bar; runs once, when the first container is made.
    static void setupNavigationTheme();
    static void setupItemTheme() {}

    ui::PanGestureRecognizer* panGesture();
    bool isPanGestureAttached() const;

    void viewDidLoad() override;
    void pushViewController(ui::ViewController* vc, bool animated) override;
    ui::ViewController* popViewControllerAnimated(bool animated) override;
    QList<ui::ViewController*> popToRootViewControllerAnimated(bool animated) override;
    void popBack();

    // Opens the side menu of the container that holds this stack.
    void showMenu();
    void panGestureRecognized(ui::PanGestureRecognizer* gesture);
    void leftMenuShowChang();
    void leftMenuHideChang();
    // 1 detaches the pan gesture; any other value attaches it.
    void navigationLeftShowType(unsigned type);

    void navigationControllerDidShowViewController(ui::NavigationController* nav, ui::ViewController* vc,
                                                   bool animated) override;

    static constexpr const char* kShowChange = "ZVNavigationLeftMenuShowChange";
    static constexpr const char* kHideChange = "ZVNavigationLeftMenuHideChange";

private:
    void attachPan();
    void detachPan();
    void endEditingHere();

    ui::Strong<ui::PanGestureRecognizer> m_panGesture;
};
