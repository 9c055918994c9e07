#pragma once
#include "ViewController.h"
#include "changeViewController.h"

class ZVNotificationViewController;

// Base of every screen a side-menu row opens: the menu and notification buttons of the title
// bar, and the right-hand drawer of unread notifications, which it slides in and out and whose
// choices it pushes onto its own stack. Subclasses run its viewDidLoad, viewWillAppear and
// viewDidAppear first.
class ZVContentViewController : public ui::ViewController, public changeViewController {
    Q_OBJECT
public:
    ZVContentViewController();
    ~ZVContentViewController() override;

    ZVNotificationViewController* noVC() const { return m_noVC; }
    ui::View* smallerView() const { return m_smallerView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Opens the drawer; a tap on the dimmed strip beside it closes it.
    void didClickRightAction();
    void tapClick();
    // The drawer's foot buttons, heard by every content screen alive.
    void rightViewHidden();
    void AlreadyrightViewHidden();
    // Opens what a pending push names.
    void pushNotication();
    // The menu button's target is the navigation container.
    void showMenu() {}

    void receiveNotViewController(const QString& notificationId, const QString& contentType,
                                  const QString& inboxId) override;
    void jumpClassTeacher(const QString& notificationId, const QString& contentType, const QString& inboxId) override;
    void jumpHomework(const QString& notificationId, const QString& contentType, const QString& inboxId) override;
    void jumpWorkWarn(const QString& notificationId, const QString& contentType, const QString& inboxId) override;
    void jumpNomalNot(const QString& notificationId, const QString& contentType, const QString& inboxId) override;

    // Drawer geometry on the main screen (W × H): closed outside the right edge, open at x 60.
    static ui::Rect drawerClosedFrame();
    static ui::Rect drawerOpenFrame();
    static ui::Rect layerClosedFrame();
    static ui::Rect layerOpenFrame();
    static constexpr double kSlideDuration = 0.5;

private:
    ui::View* containerView();
    void removeDrawer();
    void pushScreen(const QString& className, const QString& notificationId, const QString& contentType,
                    const QString& inboxId);

    ui::Strong<ZVNotificationViewController> m_noVC;
    ui::Strong<ui::View> m_smallerView;
};
