#pragma once
#include "GestureRecognizer.h"
#include "ViewController.h"

namespace ui {

class NavigationBar;
class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewController(NavigationController*, ViewController*, bool /*animated*/) {}
    virtual void navigationControllerDidShowViewController(NavigationController*, ViewController*, bool /*animated*/) {}
};

// A stack of screens under a navigation bar. Push and pop run the appearance methods in the
// platform's order: the new screen's view loads, the leaving screen hears will-disappear, the
// coming one will-appear; after the transition (0.35 s when animated, at once otherwise) the
// leaving one hears did-disappear and the coming one did-appear, then the delegate did-show.
// An animated push slides the new screen in from the right over the old one; a pop slides the
// top screen out to the right, uncovering the one below. The frames are final at once.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root = nullptr);
    ~NavigationController() override;

    virtual void pushViewController(ViewController* vc, bool animated);
    virtual ViewController* popViewControllerAnimated(bool animated);
    virtual QList<ViewController*> popToRootViewControllerAnimated(bool animated);
    QList<ViewController*> popToViewController(ViewController* vc, bool animated);
    void setViewControllers(const QList<ViewController*>& vcs, bool animated);
    QList<ViewController*> viewControllers() const { return childViewControllers(); }
    ViewController* topViewController() const;
    ViewController* visibleViewController() const;
    bool isTransitioning() const { return bool(m_finish); }
    // Runs a transition under way to its end now.
    void finishTransition();

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    NavigationControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(NavigationControllerDelegate* d) { m_delegate = d; }
    // The swipe from the left edge that goes back on pushed screens; enabled by default.
    GestureRecognizer* interactivePopGestureRecognizer();

    void loadView() override;
    void viewDidLayoutSubviews() override;
    // The frame a screen's view takes in the stack's view.
    Rect contentFrameFor(ViewController* vc) const;

protected:
    QList<ViewController*> childrenForAppearance() const override;

private:
    void showBarFor(ViewController* vc);
    void transition(ViewController* from, ViewController* to, bool animated, const QList<Strong<ViewController>>& leaving,
                    bool pushed);
    void startTransition(double delay, std::function<void()> finish);

    NavigationBar* m_bar = nullptr;
    bool m_barHidden = false;
    NavigationControllerDelegate* m_delegate = nullptr;
    Strong<GestureRecognizer> m_popGesture;
    std::function<void()> m_finish;
    quint64 m_finishTask = 0;
};

} // namespace ui
