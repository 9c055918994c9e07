#include "ZVClubNotificationViewController.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ZVCommonFunctions.h"

namespace {

ui::Button* clubAnswerButton(const ui::Rect& frame, const QString& title)
{
    auto* button = new ui::Button(frame, ui::Button::Type::System);
    button->setTitle(title);
    button->setTitleColor(QColor(255, 255, 255));
    button->setCornerRadius(5);
    return button;
}

} // namespace

void ZVClubNotificationViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (ui::NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(true, false);
        nav->interactivePopGestureRecognizer()->setEnabled(false);
    }
}

void ZVClubNotificationViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(QColor(255, 255, 255));
    placeOutlets();

    m_headerTitleLabel = new ui::Label(ui::Rect(m_headerImageView->width() / 2 - 50, 20, 100, 30));
    m_headerTitleLabel->setText(QStringLiteral("社团邀请"));
    m_headerTitleLabel->setTextColor(QColor(255, 255, 255));
    m_headerTitleLabel->setTextAlignment(ui::TextAlignment::Center);
    m_headerImageView->addSubview(m_headerTitleLabel);

    m_headerAvatarImageView->setImageNamed(QStringLiteral("notificationCenter_image_clubAvatar"));
    m_headerAvatarImageView->setCornerRadius(40);
    m_headerAvatarImageView->setClipsToBounds(true);
    m_clubNamelabel->setTextColor(ZVColorFromHexString(QStringLiteral("#5477a7")));
    m_clubTimeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#a5a5a5")));
    m_detailLabel->setText(QStringLiteral("这里是社团的介绍。这里是社团的介绍。这里是社团的介绍。这里是社团的介绍。"
                                          "这里是社团的介绍。这里是社团的介绍。这里是社团的介绍。这里是社团的介绍。"));
    m_detailLabel->setFont(ui::Font::systemFont(14));
    m_detailLabel->setNumberOfLines(3);
    m_addClubButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#06bc04")));
    m_refuseButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#ea4f4f")));
}

// What the screen's interface file places: the header with its back and more buttons, the
// club's picture, name and time, its introduction and the two answer buttons.
void ZVClubNotificationViewController::placeOutlets()
{
    const double width = view()->bounds().width();
    m_headerImageView = new ui::ImageView(ui::Rect(0, 0, width, kHeaderHeight));
    m_headerImageView->setImageNamed(QStringLiteral("notificationCenter_image_family"));
    m_headerImageView->setUserInteractionEnabled(true);
    view()->addSubview(m_headerImageView);
    // Without the title bar, this button is the way back.
    m_backButton = new ui::Button(ui::Rect(15, 25, 20, 20));
    m_backButton->setBackgroundImage(ui::Image::named(QStringLiteral("navigationbar_back")));
    m_backButton->addTarget([this] { backClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_headerImageView->addSubview(m_backButton);
    m_moreButton = new ui::Button(ui::Rect(width - 45, 30, 25, 5));
    m_moreButton->setBackgroundImage(ui::Image::named(QStringLiteral("notificationCenter_image_more")));
    m_moreButton->addTarget([this] { moreClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_headerImageView->addSubview(m_moreButton);

    m_headerAvatarImageView = new ui::ImageView(ui::Rect(15, 130, 80, 80));
    view()->addSubview(m_headerAvatarImageView);
    m_clubNamelabel = new ui::Label(ui::Rect(105, 174, width - 120, 20));
    m_clubNamelabel->setText(QStringLiteral("文学社"));
    m_clubNamelabel->setFont(ui::Font::systemFont(14));
    view()->addSubview(m_clubNamelabel);
    m_clubTimeLabel = new ui::Label(ui::Rect(105, 194, width - 120, 20));
    m_clubTimeLabel->setFont(ui::Font::systemFont(13));
    view()->addSubview(m_clubTimeLabel);
    m_clubLabel = new ui::Label(ui::Rect(15, 235, width - 30, 15));
    m_clubLabel->setText(QStringLiteral("社团介绍"));
    m_clubLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#666666")));
    m_clubLabel->setFont(ui::Font::systemFont(14));
    view()->addSubview(m_clubLabel);
    m_detailLabel = new ui::Label(ui::Rect(15, 260, width - 30, 60));
    view()->addSubview(m_detailLabel);
    const double bottom = ui::Screen::mainScreen().size().height;
    m_addClubButton = clubAnswerButton(ui::Rect(20, bottom - 110, width - 40, 40), QStringLiteral("马上加入"));
    view()->addSubview(m_addClubButton);
    m_refuseButton = clubAnswerButton(ui::Rect(20, bottom - 60, width - 40, 40), QStringLiteral("拒绝邀请"));
    view()->addSubview(m_refuseButton);
}

void ZVClubNotificationViewController::backClick()
{
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}
