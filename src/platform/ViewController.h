#pragma once
#include "Geometry.h"
#include "RefCounted.h"
#include "View.h"

#include <QList>
#include <QObject>
#include <functional>

namespace ui {

class NavigationController;
class NavigationItem;

namespace RectEdge {
enum : unsigned { None = 0, Top = 1, Left = 2, Bottom = 4, Right = 8, All = 15 };
}

enum class ModalPresentationStyle { FullScreen, OverFullScreen };

// A screen. Its view is made on first use (loadView, then viewDidLoad); the appearance
// methods run in the platform's order as containers show and hide it.
//
// Ownership: containers (navigation stacks, windows, presenting screens, parents of child
// screens) hold their screens; one that no container or Strong<> holds any more is deleted at
// the next turn of the main loop.
class ViewController : public QObject, public RefCounted {
    Q_OBJECT
public:
    ViewController();
    ~ViewController() override;

    View* view();
    bool isViewLoaded() const { return m_view; }
    void setView(View* view);
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // A touch that no view inside took; true when handled.
    virtual bool touchesBegan(Point) { return false; }

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    NavigationItem* navigationItem();
    NavigationController* navigationController() const;
    ViewController* parentViewController() const { return m_parent; }
    QList<ViewController*> childViewControllers() const;
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController*) {}
    virtual void didMoveToParentViewController(ViewController*) {}

    unsigned edgesForExtendedLayout() const { return m_edges; }
    void setEdgesForExtendedLayout(unsigned edges) { m_edges = edges; }
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool on) { m_hidesBottomBar = on; }

    // Modal screens. A screen that already presents one hands the new one to it.
    void presentViewController(ViewController* vc, bool animated, std::function<void()> completion = {});
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }
    ModalPresentationStyle modalPresentationStyle() const { return m_modalStyle; }
    void setModalPresentationStyle(ModalPresentationStyle s) { m_modalStyle = s; }
    static constexpr double transitionDuration = 0.35;

    // Appearance as the platform drives it (containers call these on their children).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isAppeared() const { return m_appearance == Appearance::Appeared; }
    // True between viewWillAppear and viewDidDisappear.
    bool isVisible() const { return m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing; }

protected:
    // Children whose appearance follows this screen's (a container: the one it shows).
    virtual QList<ViewController*> childrenForAppearance() const;
    virtual void viewWillBeDestroyed(View*) {}
    void lastReleased() override;

private:
    friend class View;
    friend class Window;
    friend class NavigationController;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    // The container whose view the modal screen covers (the outermost parent).
    ViewController* rootAncestor();
    void viewDidLayout();

    QString m_title;
    Strong<View> m_view;
    NavigationItem* m_navigationItem = nullptr;
    ViewController* m_parent = nullptr;
    QList<Strong<ViewController>> m_children;
    Strong<ViewController> m_presented;
    ViewController* m_presenting = nullptr;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_appearanceAnimated = false;
    unsigned m_edges = RectEdge::All;
    bool m_hidesBottomBar = false;
    bool m_loading = false;
    ModalPresentationStyle m_modalStyle = ModalPresentationStyle::FullScreen;
};

} // namespace ui
