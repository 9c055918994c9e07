/*
 * Gives each content screen its styled title bar, its menu and notification buttons, and a
 * notification drawer that slides in from beyond the right edge with a dimmed, tappable strip
 * beside it. The drawer controller and the strip are made once in viewDidLoad and held strongly.
 * Opening adds them to the navigation container's view; closing only slides them back out, and
 * removeDrawer detaches them before any push. Drawer choices, the two foot-button notifications
 * and a pending push all end in pushScreen, which builds the named screen and pushes it onto this
 * screen's stack. Appearance transitions are begun and ended by hand around each slide.
 */
#include "ZVContentViewController.h"

#include "BarButtonItem.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "Image.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "ZVCommonVariable.h"
#include "ZVNavigationController.h"
#include "ZVNotificationViewController.h"
#include "ZVPendingViewController.h"
#include "ZVScreenRegistry.h"

namespace {
// These are the names of the notifications the drawer's foot buttons post; every content screen
// whose view has loaded observes both of them.
const QString kRightHidden = QStringLiteral("rightHidden");
const QString kAlreadyRightHidden = QStringLiteral("AlreadyRightHidden");

ui::Size screenSize() { return ui::Screen::mainScreen().size(); }
} // namespace

ZVContentViewController::ZVContentViewController() = default;

ZVContentViewController::~ZVContentViewController()
{
    // From here on, neither foot-button notification can call into this screen.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // A closed drawer waits in the container's view; it must not outlive its screen there.
    removeDrawer();
    // The drawer is held strongly and also by animation completions, so it may outlive this
    // screen; its back-reference is cut here.
    if (m_noVC)
        m_noVC->setDelegate(nullptr);
}

// On a 375 × 667 screen the closed drawer sits at x 435, y 20, 315 wide and 647 high, wholly past
// the right edge.
ui::Rect ZVContentViewController::drawerClosedFrame()
{
    const auto s = screenSize();
    return {s.width + 60, 20, s.width - 60, s.height - 20};
}

// The open drawer has the same size at x 60, so on a screen 375 wide its right edge meets the
// screen edge (60 + 315 = 375).
ui::Rect ZVContentViewController::drawerOpenFrame()
{
    const auto s = screenSize();
    return {60, 20, s.width - 60, s.height - 20};
}

// The strip covers the 60 points the open drawer leaves bare; when closed it waits just past the
// right edge, at x 375.
ui::Rect ZVContentViewController::layerClosedFrame()
{
    const auto s = screenSize();
    return {s.width, 20, 60, s.height - 20};
}

// When open, the strip spans x 0 to 60 from y 20, and its height is the full screen height.
ui::Rect ZVContentViewController::layerOpenFrame()
{
    const auto s = screenSize();
    return {0, 20, 60, s.height};
}

void ZVContentViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kRightHidden, [this](const platform::Notification&) { rightViewHidden(); });
    center.addObserver(this, kAlreadyRightHidden, [this](const platform::Notification&) { AlreadyrightViewHidden(); });

    // This styling applies only when the screen is already in a navigation controller at load
    // time.
    if (ui::NavigationController* nav = navigationController()) {
        ui::NavigationBar* bar = nav->navigationBar();
        bar->setBackgroundImage(ui::Image::named(QStringLiteral("cloudTeach_img_navBar")));
        bar->setTitleTextAttributes(ui::Font::systemFont(19), QColor(255, 255, 255));
    }

    const auto original = ui::Image::RenderingMode::AlwaysOriginal;
    navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(
        ui::Image::named(QStringLiteral("cloudTeach_button_menu")).withRenderingMode(original),
        ui::BarButtonItem::Style::Plain, [this] {
            // The menu opens only when the container is a ZVNavigationController; under any other
            // container the tap does nothing.
            if (auto* nav = qobject_cast<ZVNavigationController*>(navigationController()))
                nav->showMenu();
        }));
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(
        ui::Image::named(QStringLiteral("cloudTeach_butotn_massageNotice")).withRenderingMode(original),
        ui::BarButtonItem::Style::Plain, [this] { didClickRightAction(); }));

    // One drawer is made per screen, and every open and close reuses it.
    m_noVC = new ZVNotificationViewController();
    m_noVC->setDelegate(this);
    // Asking for the view loads the drawer, which then fetches its list.
    m_noVC->view()->setFrame(drawerClosedFrame());

    // The strip starts hidden and is added to a view only when the drawer opens.
    m_smallerView = new ui::View(layerClosedFrame());
    m_smallerView->setBackgroundColor(QColor(128, 128, 128));
    m_smallerView->setAlpha(0.5);
    m_smallerView->setHidden(true);
    m_smallerView->addGestureRecognizer(new ui::TapGestureRecognizer([this](ui::GestureRecognizer*) { tapClick(); }));
}

void ZVContentViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // Every appearance shows the bar again, without animation.
    if (ui::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void ZVContentViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // A recorded push is acted on as soon as a content screen appears; pushNotication then clears
    // it, so a single screen handles it.
    if (ZVCommonVariable::sharedZVCommonVariable().notication())
        pushNotication();
}

ui::View* ZVContentViewController::containerView()
{
    ui::NavigationController* nav = navigationController();
    // With a navigation stack, the drawer lies over the whole navigation view, title bar included;
    // otherwise it lies over this screen's own view.
    return nav ? nav->view() : view();
}

void ZVContentViewController::didClickRightAction()
{
    // This is posted as the drawer opens; tapClick posts kShowChange as it closes.
    platform::NotificationCenter::defaultCenter().post(QLatin1String(ZVNavigationController::kHideChange));
    ui::View* drawer = m_noVC->view();
    // Resetting the drawer to its closed frame makes each slide start from beyond the right edge.
    drawer->setFrame(drawerClosedFrame());
    // Strong copies keep the strip and the drawer alive for the completion block even if this
    // screen goes away during the slide.
    ui::Strong<ui::View> layer = m_smallerView;
    ui::Strong<ZVNotificationViewController> noVC = m_noVC;
    ui::View* container = containerView();
    // The drawer is this screen's to show: it learns, as any screen does, when it comes into view
    // and leaves it, and asks again then what it could not learn while away.
    noVC->beginAppearanceTransition(true, true);
    ui::View::animate(
        kSlideDuration,
        [&] {
            drawer->setFrame(drawerOpenFrame());
            container->addSubview(drawer);
            container->bringSubviewToFront(drawer);
            container->addSubview(layer);
            container->bringSubviewToFront(layer);
            layer->setHidden(false);
        },
        [layer, noVC](bool) {
            // The strip's frame is set only after the slide, so it appears at x 0 without
            // travelling; during the slide it is shown at its closed frame.
            layer->setFrame(layerOpenFrame());
            noVC->endAppearanceTransition();
        });
}

void ZVContentViewController::tapClick()
{
    platform::NotificationCenter::defaultCenter().post(QLatin1String(ZVNavigationController::kShowChange));
    ui::View* drawer = m_noVC->view();
    ui::View* layer = m_smallerView;
    // The drawer controller is held, so its closing transition can still end after the slide.
    ui::Strong<ZVNotificationViewController> noVC = m_noVC;
    noVC->beginAppearanceTransition(false, true);
    ui::View::animate(
        kSlideDuration,
        [&] {
            // Closing leaves both views in the container, off-screen and hidden; only removeDrawer
            // takes them out.
            drawer->setFrame(drawerClosedFrame());
            layer->setHidden(true);
            layer->setFrame(layerClosedFrame());
        },
        [noVC](bool) { noVC->endAppearanceTransition(); });
}

void ZVContentViewController::removeDrawer()
{
    // A visible drawer is first told that it disappears, without animation, so its appearance
    // state matches its removal.
    if (m_noVC && m_noVC->isVisible()) {
        m_noVC->beginAppearanceTransition(false, false);
        m_noVC->endAppearanceTransition();
    }
    // Checking isViewLoaded avoids loading the drawer's view only to remove it.
    if (m_noVC && m_noVC->isViewLoaded())
        m_noVC->view()->removeFromSuperview();
    if (m_smallerView)
        m_smallerView->removeFromSuperview();
}

void ZVContentViewController::rightViewHidden()
{
    removeDrawer();
    // The foot-button screens get no notification id, type or inbox id.
    pushScreen(QStringLiteral("ZVSendCharacterViewController"), {}, {}, {});
}

void ZVContentViewController::AlreadyrightViewHidden()
{
    removeDrawer();
    pushScreen(QStringLiteral("ZVReceiveNotViewController"), {}, {}, {});
}

void ZVContentViewController::pushScreen(const QString& className, const QString& notificationId,
                                         const QString& contentType, const QString& inboxId)
{
    ZVScreenArgs args;
    args.notificationId = notificationId;
    args.contentType = contentType;
    args.inboxId = inboxId;
    ui::ViewController* vc = ZVScreenRegistry::create(className, args);
    // A class name the registry doesn't know still pushes a placeholder screen, built from the
    // same name and arguments.
    if (!vc)
        vc = new ZVPendingViewController(className, args);
    // Without a navigation stack the new screen is deleted, and nothing opens.
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(vc, true);
    else
        delete vc;
}

void ZVContentViewController::receiveNotViewController(const QString& notificationId, const QString& contentType,
                                                       const QString& inboxId)
{
    removeDrawer();
    pushScreen(QStringLiteral("ZVHomeInviteViewController"), notificationId, contentType, inboxId);
}

void ZVContentViewController::jumpClassTeacher(const QString& notificationId, const QString& contentType,
                                               const QString& inboxId)
{
    removeDrawer();
    pushScreen(QStringLiteral("ZVAppointTeacherViewController"), notificationId, contentType, inboxId);
}

// Homework notifications open the same school-notification screen as ordinary ones; jumpWorkWarn
// is the one that opens ZVHomeWorkViewController.
void ZVContentViewController::jumpHomework(const QString& notificationId, const QString& contentType,
                                           const QString& inboxId)
{
    removeDrawer();
    pushScreen(QStringLiteral("ZVSchoolNotificationViewController"), notificationId, contentType, inboxId);
}

void ZVContentViewController::jumpWorkWarn(const QString& notificationId, const QString& contentType,
                                           const QString& inboxId)
{
    removeDrawer();
    pushScreen(QStringLiteral("ZVHomeWorkViewController"), notificationId, contentType, inboxId);
}

void ZVContentViewController::jumpNomalNot(const QString& notificationId, const QString& contentType,
                                           const QString& inboxId)
{
    removeDrawer();
    pushScreen(QStringLiteral("ZVSchoolNotificationViewController"), notificationId, contentType, inboxId);
}

void ZVContentViewController::pushNotication()
{
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    const auto record = state.notication();
    const auto user = state.user();
    // Only a push meant for the signed-in user opens anything. One for another user, or a push
    // that comes while no user is signed in, is dropped.
    if (record && user && record->userId == user->userId) {
        // A push names the notification, not this user's copy of it: the detail screen finds
        // the copy itself, so no inbox id goes along.
        const QString id = record->notificationId;
        const QString type = record->notificationType;
        // Type "1" opens the invitation screen, "2" the class-teacher screen, and "3" or "4" the
        // school notification. Any other value opens nothing, and that includes a non-number, for
        // which toInt gives 0.
        switch (type.toInt()) {
        case 1:
            receiveNotViewController(id, type, QString());
            break;
        case 2:
            jumpClassTeacher(id, type, QString());
            break;
        case 3:
        case 4:
            jumpNomalNot(id, type, QString());
            break;
        default:
            break;
        }
    }
    // The push is cleared in every case, so it is handled at most once and a mismatched one is
    // thrown away.
    state.setNotication(nullptr);
}
