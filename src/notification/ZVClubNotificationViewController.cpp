/*
 * Shows the club invitation screen with its own header in place of the title bar. viewWillAppear
 * hides the bar and turns off the swipe-back gesture, which leaves the header's back button as the
 * way back. viewDidLoad calls placeOutlets before it styles anything, because every styling step
 * uses outlets that placeOutlets creates. The club's picture, name and introduction are fixed
 * text, and the two answer buttons are placed from the bottom of the main screen.
 */
#include "ZVClubNotificationViewController.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ZVNotPageHeaderView.h"
#include "ZVCommonFunctions.h"

namespace {

// This gives the two answer buttons their shared shape and white title, and each caller sets the
// background colour.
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
        // The bar is hidden without animation so the header takes its place at once.
        nav->setNavigationBarHidden(true, false);
        nav->interactivePopGestureRecognizer()->setEnabled(false);
    }
}

void ZVClubNotificationViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(QColor(255, 255, 255));
    placeOutlets();

    m_headerAvatarImageView->setImageNamed(QStringLiteral("notificationCenter_image_clubAvatar"));
    // A radius of 40 is half of the 80-point picture, so clipping makes it a circle.
    m_headerAvatarImageView->setCornerRadius(40);
    m_headerAvatarImageView->setClipsToBounds(true);
    m_clubNamelabel->setTextColor(ZVColorFromHexString(QStringLiteral("#5477a7")));
    m_clubTimeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#a5a5a5")));
    m_detailLabel->setText(QStringLiteral("这里是社团的介绍。这里是社团的介绍。这里是社团的介绍。这里是社团的介绍。"
                                          "这里是社团的介绍。这里是社团的介绍。这里是社团的介绍。这里是社团的介绍。"));
    m_detailLabel->setFont(ui::Font::systemFont(14));
    // At most three lines of the introduction show in the 60-point-high label.
    m_detailLabel->setNumberOfLines(3);
    m_addClubButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#06bc04")));
    m_refuseButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#ea4f4f")));
}

// What the screen's interface file places: the header, the club's picture, name and time, its
// introduction and the two answer buttons.
void ZVClubNotificationViewController::placeOutlets()
{
    const double width = view()->bounds().width();
    // Without the title bar, the header's back button is the way back; its "more" does nothing.
    m_headerImageView = new ZVNotPageHeaderView(width, QStringLiteral("社团邀请"), [this] { backClick(); }, [this] { moreClick(); });
    view()->addSubview(m_headerImageView);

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
    // The buttons are placed from the main screen's height, not the view's. On a 667-point screen
    // the join button's top is at 557 and the refuse button's at 607, which leaves 10 points
    // between them.
    const double bottom = ui::Screen::mainScreen().size().height;
    m_addClubButton = clubAnswerButton(ui::Rect(20, bottom - 110, width - 40, 40), QStringLiteral("马上加入"));
    view()->addSubview(m_addClubButton);
    m_refuseButton = clubAnswerButton(ui::Rect(20, bottom - 60, width - 40, 40), QStringLiteral("拒绝邀请"));
    view()->addSubview(m_refuseButton);
}

// These accessors return null until viewDidLoad has built the header.
ui::Button* ZVClubNotificationViewController::backButton() const { return m_headerImageView ? m_headerImageView->backButton() : nullptr; }
ui::Button* ZVClubNotificationViewController::moreButton() const { return m_headerImageView ? m_headerImageView->moreButton() : nullptr; }
ui::Label* ZVClubNotificationViewController::headerTitleLabel() const
{
    return m_headerImageView ? m_headerImageView->titleLabel() : nullptr;
}

void ZVClubNotificationViewController::backClick()
{
    // It pops this screen, and the notice screen under it, when that is the one shown, brings the
    // bar back in its viewWillAppear.
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}
