/*
 * Shows three tappable tiles stacked in a scroll view, one per receiver kind. Each tile pushes a
 * new ZVSendMessageViewController set up with a title and type for its kind. viewDidLoad builds
 * the tiles from a table of caption, icon and member-function pointer, and each tile's handler
 * calls through that pointer into openComposer.
 */
#include "ZVSendCharacterViewController.h"

#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ScrollView.h"
#include "ZVSendMessageViewController.h"
#include "ZVsendObjectView.h"

ZVSendCharacterViewController::ZVSendCharacterViewController() { setTitle(QStringLiteral("发布通知")); }

void ZVSendCharacterViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // The tiles start under the title bar, as the phone's automatic insets place them.
    setEdgesForExtendedLayout(ui::RectEdge::None);
    const ui::Size screen = ui::Screen::mainScreen().size();
    m_scrollView = new ui::ScrollView(ui::Rect(0, 0, screen.width, screen.height));
    m_scrollView->setBackgroundColor(QColor(255, 255, 255));
    // The tiles end at y 474 (32 + 3 × 126 + 2 × 32), so this fixed 667 height covers them on any
    // screen width.
    m_scrollView->setContentSize({screen.width, 667});
    view()->addSubview(m_scrollView);

    struct Tile {
        const char* caption;
        const char* icon;
        void (ZVSendCharacterViewController::*action)();
    };
    const Tile tiles[] = {
        {"发给学生", "notificationCenter_image_student", &ZVSendCharacterViewController::studentClick},
        {"发给家长", "notificationCenter_image_parents", &ZVSendCharacterViewController::parentsClick},
        {"发给同事", "notificationCenter_image_colleague", &ZVSendCharacterViewController::colleagueClick},
    };
    double top = 32;
    for (const Tile& t : tiles) {
        auto* tile = new ZVsendObjectView(ui::Rect(15, top, screen.width - 30, 126));
        tile->imageView()->setImageNamed(QLatin1String(t.icon));
        tile->nameLabel()->setText(QString::fromUtf8(t.caption));
        // The member pointer is captured by value, so each tile calls its own handler.
        tile->addTarget([this, action = t.action] { (this->*action)(); }, ui::ControlEvent::TouchUpInside, this);
        m_scrollView->addSubview(tile);
        m_tiles.append(tile);
        // Tops advance by tile height plus a 32 gap: 32, 190, 348.
        top = tile->frame().maxY() + 32;
    }
}

void ZVSendCharacterViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // The bar is shown again on every appearance, animated as the appearance is.
    if (ui::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

// These titles are the exact strings ZVSendMessageViewController::kindOfTitle and tapClick compare
// against; any other title falls to the colleague kind there. Only the students' composer is
// pushed animated.
void ZVSendCharacterViewController::studentClick() { openComposer(QStringLiteral("通知学生"), QStringLiteral("1"), true); }

void ZVSendCharacterViewController::parentsClick() { openComposer(QStringLiteral("通知家长"), QStringLiteral("2"), false); }

void ZVSendCharacterViewController::colleagueClick() { openComposer(QStringLiteral("通知同事"), QStringLiteral("3"), false); }

void ZVSendCharacterViewController::openComposer(const QString& titleNotification, const QString& type, bool animated)
{
    ui::NavigationController* nav = navigationController();
    // Without a navigation controller, a tile tap does nothing.
    if (!nav)
        return;
    // Each tap makes a new composer, so nothing carries over from an earlier one.
    auto* composer = new ZVSendMessageViewController();
    composer->setTitleNotification(titleNotification);
    composer->setType(type);
    nav->pushViewController(composer, animated);
}
