#include "ZVClubApplyViewController.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "TextView.h"
#include "ZVClubNotificationViewController.h"
#include "ZVCommonFunctions.h"
#include "ZVReceivedDetailSupport.h"

void ZVClubApplyViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (ui::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void ZVClubApplyViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(QColor(255, 255, 255));

    // What the screen's interface file places and fills in.
    const double width = view()->bounds().width();
    m_avatarImageView = new ui::ImageView(ui::Rect(20, 20, 50, 50));
    m_avatarImageView->setImageNamed(QStringLiteral("notificationCenter_image_clubAvatar"));
    view()->addSubview(m_avatarImageView);
    m_clubNameLabel = new ui::Label(ui::Rect(80, 22, width - 100, 20));
    m_clubNameLabel->setText(QStringLiteral("文学社"));
    m_clubNameLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#5477a7")));
    m_clubNameLabel->setFont(ui::Font::systemFont(15));
    view()->addSubview(m_clubNameLabel);
    m_timeLabel = new ui::Label(ui::Rect(80, 48, width - 100, 16));
    m_timeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#a5a5a5")));
    m_timeLabel->setFont(ui::Font::systemFont(12));
    view()->addSubview(m_timeLabel);
    m_detailTextView = new ui::TextView(ui::Rect(20, kDetailTop, width - 40, 0));
    m_detailTextView->setEditable(false);
    view()->addSubview(m_detailTextView);
    m_lookButton = new ui::Button(ui::Rect(20, kDetailTop + 20, width - 40, 40), ui::Button::Type::System);
    m_lookButton->setTitle(QStringLiteral("查看"));
    m_lookButton->setTitleColor(QColor(255, 255, 255));
    m_lookButton->setCornerRadius(5);
    view()->addSubview(m_lookButton);

    const QString detail = QStringLiteral("布置给你一项新的作业");
    m_detailHeight = heightForString(detail, 15, float(width - 40));
    m_detailTextView->setFrame(ui::Rect(20, kDetailTop, width - 40, m_detailHeight));
    // The text goes into the box at its final size, so that it shows from its first line.
    m_detailTextView->layoutIfNeeded();
    m_detailTextView->setText(detail);
    m_detailTextView->setFont(ui::Font::systemFont(17));
    m_lookButton->setY(m_detailTextView->frame().maxY() + 20);
    m_lookButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#03a9f4")));
    m_lookButton->addTarget([this] { lookClick(); }, ui::ControlEvent::TouchUpInside, this);
}

void ZVClubApplyViewController::lookClick()
{
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(new ZVClubNotificationViewController(), true);
}

float ZVClubApplyViewController::heightForString(const QString& text, float fontSize, float width)
{
    return ZVReceivedDetailSupport::heightForString(text, fontSize, width);
}
