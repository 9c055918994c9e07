/*
 * This screen works in two modes, set by m_tied. With m_tied set, it shows the user's bound
 * address read-only under a red "更换邮箱" button, which pushes a new instance of this screen with
 * that title. Without it, the screen takes an address and pushes ZVTiedEmailViewController with
 * it. viewDidLoad builds the fixed layout once, and viewWillAppear applies the mode again each
 * time the screen appears, reading the current user.
 */
#include "ZVEmailModifyViewController.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "TextField.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVHUD.h"
#include "ZVTiedEmailViewController.h"

void ZVEmailModifyViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    // All widths come from the view's bounds at load time.
    const double W = view()->bounds().width();

    // This is a white band 50 high at y 20, with 1-point lines along its top and bottom rows (y 0
    // and y 49 inside it).
    auto* band = new ui::View({0, 20, W, 50});
    band->setBackgroundColor(ui::colors::white());
    view()->addSubview(band);
    for (double y : {0.0, 49.0}) {
        auto* line = new ui::View({0, y, W, 1});
        line->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#dee4eb")));
        band->addSubview(line);
    }
    auto* icon = new ui::ImageView(ui::Rect{15, 15, 20, 20});
    icon->setImage(ui::Image::named(QStringLiteral("myInfo_account_email_icon")));
    band->addSubview(icon);
    m_textField = new ui::TextField({50, 15, W - 50, 20});
    m_textField->setKeyboardType(ui::KeyboardType::EmailAddress);
    m_textField->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_textField->setPlaceholder(QStringLiteral("输入邮箱"));
    band->addSubview(m_textField);

    // The label sits just under the band, which ends at y 70; it is shown only for an address that
    // waits for verification.
    m_verifyLabel = new ui::Label({15, 72, 100, 20});
    m_verifyLabel->setText(QStringLiteral("邮箱未验证"));
    m_verifyLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#ea4f4f")));
    m_verifyLabel->setFont(ui::Font::systemFont(14));
    m_verifyLabel->setHidden(true);
    view()->addSubview(m_verifyLabel);

    m_comfirmButton = new ui::Button(ui::Button::Type::Custom);
    // The band's maxY is 70, so the button sits at y 104, 40 high, with margins of 20 on each
    // side.
    m_comfirmButton->setFrame({20, band->frame().maxY() + 34, W - 40, 40});
    m_comfirmButton->setTitleColor(ui::colors::white());
    m_comfirmButton->addTarget([this] { buttonClick(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_comfirmButton);
}

void ZVEmailModifyViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // This runs on every appearance, so a return from the next screen shows the user's current
    // address.
    loadViewEnable();
}

void ZVEmailModifyViewController::loadViewEnable()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    // These are flat, one-colour images used as the button's background.
    const auto plain = [](const char* hex) {
        return ui::Image(ZVCommonMethod::getPurityImageWithColor(ZVColorFromHexString(QLatin1String(hex))));
    };
    if (m_tied) {
        m_textField->setEnabled(false);
        m_textField->setText(user ? user->email : QString());
        m_comfirmButton->setTitle(QStringLiteral("更换邮箱"));
        m_comfirmButton->setBackgroundImage(plain("#ea4f4f"));
        return;
    }
    m_textField->setEnabled(true);
    m_comfirmButton->setTitle(QStringLiteral("下一步"));
    m_comfirmButton->setBackgroundImage(plain("#fc6c26"));
    // Status "3" means waiting for confirmation: the pending address is filled in and the
    // unverified label shown. Any other status leaves the field as it was.
    if (user && user->emailStatus == u"3") {
        m_textField->setText(user->email);
        m_verifyLabel->setHidden(false);
    }
}

void ZVEmailModifyViewController::buttonClick()
{
    auto* nav = navigationController();
    if (m_tied) {
        auto* change = new ZVEmailModifyViewController();
        change->setTitle(QStringLiteral("更换邮箱"));
        if (nav)
            nav->pushViewController(change, true);
        else
            delete change;
        return;
    }
    // Only an empty field is refused here.
    if (m_textField->text().isEmpty()) {
        ZVHUD::showError(QStringLiteral("请输入邮箱"), view());
        return;
    }
    auto* tied = new ZVTiedEmailViewController();
    tied->setEmail(m_textField->text());
    // The next screen keeps this screen's title.
    tied->setTitle(title());
    if (nav)
        nav->pushViewController(tied, true);
    else
        delete tied;
}
