/*
 * Shows a fixed club notice with a look button under it, and the look button pushes the club
 * invitation screen. That screen hides the navigation bar in its own viewWillAppear, so this
 * screen shows the bar again each time it appears, including on the way back. The page is sized to
 * the view's width at load time. Nothing is requested from the server.
 */
#include "ZVClubApplyViewController.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "TextView.h"
#include "ZVClubNotificationViewController.h"
#include "ZVCommonFunctions.h"
#include "ZVNotTextDetailView.h"
#include "ZVReceivedDetailSupport.h"

void ZVClubApplyViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // The bar is shown without animation, so it is already in place when the screen appears.
    if (ui::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void ZVClubApplyViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(QColor(255, 255, 255));

    // The notice layout with the club's picture and name; the text is measured at 15 points and
    // shown at 17.
    const double width = view()->bounds().width();
    m_page = new ZVNotTextDetailView(width);
    m_page->avatarImageView()->setImageNamed(QStringLiteral("notificationCenter_image_clubAvatar"));
    m_page->nameLabel()->setText(QStringLiteral("文学社"));
    view()->addSubview(m_page);
    // The text is fixed placeholder content, and the returned height is kept for detailHeight().
    m_detailHeight = m_page->setText(QStringLiteral("布置给你一项新的作业"), 15);
    m_page->textView()->setFont(ui::Font::systemFont(17));

    // The button sits 20 points below the page's bottom edge with 20 points of margin on each
    // side, so a 375-point view gives a 335-point-wide button.
    m_lookButton = new ui::Button(ui::Rect(20, m_page->frame().maxY() + 20, width - 40, 40), ui::Button::Type::System);
    m_lookButton->setTitle(QStringLiteral("查看"));
    m_lookButton->setTitleColor(QColor(255, 255, 255));
    m_lookButton->setCornerRadius(5);
    m_lookButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#03a9f4")));
    m_lookButton->addTarget([this] { lookClick(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_lookButton);
}

void ZVClubApplyViewController::lookClick()
{
    // Without a navigation controller the tap does nothing.
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(new ZVClubNotificationViewController(), true);
}

float ZVClubApplyViewController::heightForString(const QString& text, float fontSize, float width)
{
    // It uses the shared measuring helper, so heights match the other notice screens.
    return ZVReceivedDetailSupport::heightForString(text, fontSize, width);
}
