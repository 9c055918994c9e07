/*
 * Builds the sign-in screen, checks what was typed and hands the account and password to ZVSignIn,
 * whose handlers report back here. The layout is a stack of the logo, the field box and the two
 * buttons, each placed from the one above it. showCodeRow grows the box to a third row after the
 * kCodeRowFrom-th failed login, and keyboardShow rebuilds the same stack upward from the keyboard.
 * The notice label fills the gap between the logo and the box, so each move ends in layoutNotice.
 */
#include "ZVLoginViewController.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Keyboard.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "ZVAppRoot.h"
#include "ZVCheckCodeLabel.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVHUD.h"
#include "ZVLoginCredentials.h"
#include "ZVLostChanges.h"
#include "ZVPendingViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVSignIn.h"
#include "ZVSignInNotice.h"
#include "ZVTextField.h"

namespace {
// Row height of every field and button. With the logo at 90 and 78 high, the box starts at 168 +
// 77 = 245.
constexpr double kRow = 44;
constexpr double kLogoY = 90;
constexpr double kLogoWidth = 92;
constexpr double kLogoHeight = 78;
constexpr double kBoxGap = 77;

double screenWidth() { return ui::Screen::mainScreen().size().width; }
double screenHeight() { return ui::Screen::mainScreen().size().height; }
} // namespace

ZVLoginViewController::ZVLoginViewController() = default;

// The observers added in viewDidLoad and the self-rescheduling task both capture this, so both are
// dropped here with the screen. m_letGo holds the id of the latest scheduled run only.
ZVLoginViewController::~ZVLoginViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    platform::Scheduler::shared().cancel(m_letGo);
}

// Two rows (88) for account and password, or three (132) once the picture code row is shown.
double ZVLoginViewController::boxHeight() const { return m_codeRowShown ? 3 * kRow : 2 * kRow; }

void ZVLoginViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double W = screenWidth();
    const double H = screenHeight();
    view()->setBackgroundColor(ui::colors::white());

    // The background fills the screen and takes touches, since the logo, box and buttons are all
    // added to it.
    m_imageView = new ui::ImageView({0, 0, W, H});
    m_imageView->setBackgroundColor(ui::colors::yellow());
    m_imageView->setImage(ui::Image::named(QStringLiteral("login_image_background")));
    m_imageView->setUserInteractionEnabled(true);
    view()->addSubview(m_imageView);

    m_logo = new ui::ImageView(ui::Rect{W / 2 - kLogoWidth / 2, kLogoY, kLogoWidth, kLogoHeight});
    m_logo->setImage(ui::Image::named(QStringLiteral("login_image_background_backImage")));
    m_imageView->addSubview(m_logo);

    // Laid out for two rows, from 245 to 333 at rest. showCodeRow and the keyboard handlers set it
    // again through boxHeight.
    m_allView = new ui::View({20, m_logo->frame().maxY() + kBoxGap, W - 40, 2 * kRow});
    m_allView->setCornerRadius(4);
    m_allView->setClipsToBounds(true);
    m_imageView->addSubview(m_allView);

    // Each field starts box-wide and one row high at the top, and the caller moves it to its row.
    // The screen is each field's delegate, so Return closes the keyboard.
    auto makeField = [this, W](const QString& placeholder) {
        auto* field = new ZVTextField();
        field->setBackgroundColor(ui::colors::white());
        field->setBorderStyle(ui::TextBorderStyle::None);
        field->setPlaceholder(placeholder);
        field->setDelegate(this);
        field->setFrame({0, 0, W - 40, kRow});
        return field;
    };
    m_nameField = makeField(QStringLiteral("Zarvo号/手机号/邮箱地址"));
    m_allView->addSubview(m_nameField);
    m_passwordField = makeField(QStringLiteral("请输入密码"));
    m_passwordField->setFrame({0, kRow, W - 40, kRow});
    m_passwordField->setSecureTextEntry(true);
    m_allView->addSubview(m_passwordField);

    // The hairline sits at y 44, on the border between the account row and the password row.
    m_lineNameView = new ui::View({0, kRow, W - 40, 0.5});
    m_lineNameView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#dbdbdb")));
    m_allView->addSubview(m_lineNameView);

    // The code field is added now but stays hidden and untouchable until showCodeRow moves it to
    // the third row.
    m_codeField = makeField(QStringLiteral("验证码"));
    m_codeField->setUserInteractionEnabled(false);
    m_codeField->setHidden(true);
    m_allView->addSubview(m_codeField);

    // The picture code (its labels, fonts and random drawing) is made with its row, from the
    // third failure on: the first screen does not show it.

    m_lineCodeView = new ui::View();
    m_lineCodeView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#dbdbdb")));
    m_lineCodeView->setHidden(true);
    m_allView->addSubview(m_lineCodeView);

    m_loginButton = new ui::Button(ui::Button::Type::Custom);
    // The button sits ten below the box: 343 at rest, or 387 with the code row.
    m_loginButton->setFrame({20, m_allView->frame().maxY() + 10, W - 40, kRow});
    m_loginButton->setBackgroundColor(ZVColorFromHexStringWithAlpha(QStringLiteral("#ffffff"), 0.1));
    m_loginButton->setCornerRadius(4);
    m_loginButton->setTitle(QStringLiteral("立即登录"));
    m_loginButton->setTitleColor(ui::colors::white());
    m_loginButton->addTarget([this] { userLogin(); }, ui::ControlEvent::TouchUpInside, this);
    m_imageView->addSubview(m_loginButton);

    m_fogetButton = new ui::Button(ui::Button::Type::System);
    m_fogetButton->setFrame({W - 100, m_loginButton->frame().maxY() + 22, 80, 20});
    m_fogetButton->setTitle(QStringLiteral("忘记密码?"));
    m_fogetButton->setTitleColor(ui::colors::white());
    m_fogetButton->setTintColor(ui::colors::white());
    m_fogetButton->addTarget([this] { forgrtClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_imageView->addSubview(m_fogetButton);

    // Its frame and font come from layoutNotice, which showNotice calls at once.
    m_noticeLabel = new ui::Label();
    m_noticeLabel->setTextColor(ui::colors::white());
    m_noticeLabel->setNumberOfLines(0);
    m_noticeLabel->setTextAlignment(ui::TextAlignment::Center);
    m_imageView->addSubview(m_noticeLabel);
    showNotice();

    // The notice follows ZVSignInNotice while the screen is up, and the keyboard notices move the
    // form using the keyboard's final height.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, ZVSignInNotice::kChangedNotification, [this](const platform::Notification&) { showNotice(); });
    center.addObserver(this, platform::Keyboard::WillShowNotification, [this](const platform::Notification& n) {
        keyboardShow(platform::Keyboard::frameEnd(n).height());
    });
    center.addObserver(this, platform::Keyboard::WillHideNotification,
                       [this](const platform::Notification&) { keyboardHidden(); });

    // Prefilled from what a past sign-in kept. Either field is empty when nothing was kept.
    m_nameField->setText(ZVLoginCredentials::userName());
    m_passwordField->setText(ZVLoginCredentials::passWord());
    // The first run happens now, and each run schedules the next.
    letGoOutOfDate();
}

// Calls ZVLostChanges::forgetSignedOut for out-of-date requests, then schedules itself again after
// kLetGoEverySeconds (60). It repeats until the destructor cancels the latest id.
void ZVLoginViewController::letGoOutOfDate()
{
    ZVLostChanges::forgetSignedOut(ZVUnansweredRequests::Which::OutOfDate);
    m_letGo = platform::Scheduler::shared().after(kLetGoEverySeconds, [this] { letGoOutOfDate(); });
}

// An empty text hides the label. Either way the room is laid out again, because the text decides
// the font.
void ZVLoginViewController::showNotice()
{
    m_noticeLabel->setText(ZVSignInNotice::text());
    m_noticeLabel->setHidden(m_noticeLabel->text().isEmpty());
    layoutNotice();
}

void ZVLoginViewController::layoutNotice()
{
    constexpr double kMargin = 4;
    // The room runs from 4 below the logo to 4 above the box: 172 to 241 at rest, 69 high. When
    // the keyboard moves those two, the room moves with them.
    const ui::Rect room{20, m_logo->frame().maxY() + kMargin, screenWidth() - 40,
                        m_allView->frame().y() - m_logo->frame().maxY() - 2 * kMargin};
    // Starts at 13 and shrinks one point at a time while the wrapped text is taller than the room.
    // It stops at 9 even if the text still does not fit.
    double size = 13;
    m_noticeLabel->setFont(ui::Font::systemFont(size));
    while (size > 9 && m_noticeLabel->sizeThatFits({room.width(), 0}).height > room.height())
        m_noticeLabel->setFont(ui::Font::systemFont(--size));
    m_noticeLabel->setFrame(room);
}

void ZVLoginViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // The screen draws its own background up to the top, so the bar is hidden.
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
}

// A tap outside the fields closes the keyboard of the account or password field.
bool ZVLoginViewController::touchesBegan(ui::Point)
{
    m_nameField->resignFirstResponder();
    m_passwordField->resignFirstResponder();
    return true;
}

bool ZVLoginViewController::textFieldShouldReturn(ui::TextField* field)
{
    field->resignFirstResponder();
    return true;
}

void ZVLoginViewController::userLogin()
{
    // Editing ends first so the keyboard goes down before any toast or busy message. The label
    // lookup finds nothing before the code row exists.
    view()->endEditing(true);
    // The check below still uses the code shown now; the picture changes afterwards.
    if (auto* label = qobject_cast<ZVCheckCodeLabel*>(view()->viewWithTag(kCodeLabelTag)))
        label->setNeedsDisplay();
    // An empty field stops here with a toast and does not count as a failure.
    if (m_nameField->text().isEmpty() || m_passwordField->text().isEmpty()) {
        ZVHUD::showError(QStringLiteral("请输入用户名或密码"));
        return;
    }
    // From the third counted failure on, the typed code must match the label's code, ignoring
    // case. If there is no label yet, the attempt is refused too.
    if (m_loginCount >= kCodeRowFrom && (!m_codeLabel || m_codeLabel->code().toLower() != m_codeField->text().toLower())) {
        ZVHUD::showError(QStringLiteral("请输入正确验证码"));
        return;
    }
    post();
}

ZVSignIn::Handlers ZVLoginViewController::signInHandlers()
{
    // Each handler reaches the screen through self, and each one ends the busy message started by
    // post.
    ui::Strong<ZVLoginViewController> self(this);
    ZVSignIn::Handlers handlers;
    // The record kept here is what getUserInfo asks about again.
    handlers.loggedIn = [self](const std::shared_ptr<ZVUserModel>& record) {
        ZVHUD::hideHUDForView(self->view());
        self->m_userModel = record;
    };
    // A negative root type leaves this screen in place.
    handlers.succeeded = [self](int rootType) {
        ZVHUD::hideHUDForView(self->view());
        // The new root takes this screen away with the old one.
        if (rootType >= 0)
            ZVAppRoot::setRootViewControllerWithType(rootType);
    };
    handlers.failed = [self](const ZVSignIn::Failure& failure) {
        // Only a failed "system/login" counts towards the picture code.
        if (failure.step == ZVSignIn::Step::Login)
            ++self->m_loginCount;
        ZVHUD::hideHUDForView(self->view());
        ZVHUD::showError(failure.text, self->view());
        // Example: the first and second failures only toast. The third raises the count to 3 and
        // shows the code row, and later failures leave it shown.
        if (failure.step == ZVSignIn::Step::Login && self->m_loginCount >= kCodeRowFrom)
            self->showCodeRow();
    };
    return handlers;
}

void ZVLoginViewController::post()
{
    // The busy message stays until one of the handlers hides it.
    ZVHUD::showMessage(QStringLiteral("正在登录中..."), view());
    // Keep is the credentials choice passed to ZVSignIn along with the typed account and password.
    ZVSignIn::signIn(m_nameField->text(), m_passwordField->text(), ZVSignIn::Credentials::Keep, signInHandlers());
}

void ZVLoginViewController::getUserInfo()
{
    // Uses the record kept by the loggedIn handler and the shared token. m_userModel is null until
    // loggedIn has run.
    ZVSignIn::userInfo(m_userModel, ZVCommonVariable::sharedZVCommonVariable().token(), ZVSignIn::Entry::SignIn,
                       signInHandlers());
}

void ZVLoginViewController::forgrtClick()
{
    // The forgotten-password screen is reached by class name. When none is registered under it, a
    // ZVPendingViewController for that name is pushed instead.
    const QString name = QStringLiteral("ZVForgetPasswordViewController");
    ui::ViewController* screen = ZVScreenRegistry::create(name);
    if (!screen)
        screen = new ZVPendingViewController(name, {});
    // Without a navigation controller nothing would show the screen, so it is deleted.
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
    else
        delete screen;
}

// Does the same as tapping the forgot-password button.
void ZVLoginViewController::forgetPassword() { forgrtClick(); }

void ZVLoginViewController::showCodeRow()
{
    const double W = screenWidth();
    // The flag is set before the frames so that boxHeight gives 132: the box runs 245 to 377, the
    // button sits at 387 and the link at 453.
    m_codeRowShown = true;
    m_allView->setFrame({20, m_logo->frame().maxY() + kBoxGap, W - 40, boxHeight()});
    m_codeField->setFrame({0, 2 * kRow, W - 40, kRow});
    m_loginButton->setFrame({20, m_allView->frame().maxY() + 10, W - 40, kRow});
    m_fogetButton->setFrame({W - 100, m_loginButton->frame().maxY() + 22, 80, 20});
    m_lineCodeView->setFrame({0, 2 * kRow, W - 40, 0.5});
    m_lineCodeView->setHidden(false);
    // The label is made only once. Its tag lets userLogin redraw it, and at x W - 140 with width
    // 100 its right edge meets the field's edge at W - 40.
    if (!m_codeLabel) {
        m_codeLabel = new ZVCheckCodeLabel({W - 140, 4, 100, 42});
        m_codeLabel->setTag(kCodeLabelTag);
        m_codeLabel->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#ff823e")));
        m_codeField->addSubview(m_codeLabel);
    }
    m_codeField->setHidden(false);
    m_codeField->setUserInteractionEnabled(true);
}

// Example with H 667: a 216-high keyboard leaves 411 ≥ 409 for the link, so nothing moves. A
// 260-high keyboard puts the link at 367, the button at 311, the box at 213 and the logo at 58.
void ZVLoginViewController::keyboardShow(double K)
{
    const double W = screenWidth();
    const double H = screenHeight();
    // A keyboard that leaves the form clear (none at all where typing is on a hardware
    // keyboard) moves nothing: a form that jumped would take the next click elsewhere.
    layoutResting();
    if (H - K - 40 >= m_fogetButton->frame().y())
        return;
    // The stack is rebuilt upward from 40 above the keyboard top. The gaps stay as at rest, except
    // 12 instead of 22 between the button and the link.
    m_fogetButton->setFrame({W - 100, H - K - 40, 80, 20});
    m_loginButton->setFrame({20, m_fogetButton->frame().y() - 56, W - 40, kRow});
    m_allView->setFrame({20, m_loginButton->frame().y() - 10 - boxHeight(), W - 40, boxHeight()});
    m_logo->setFrame({W / 2 - kLogoWidth / 2, m_allView->frame().y() - kLogoHeight - kBoxGap, kLogoWidth, kLogoHeight});
    layoutNotice();
}

// The form's positions with no keyboard. keyboardShow applies them before its check, so each check
// starts from rest.
void ZVLoginViewController::layoutResting()
{
    const double W = screenWidth();
    m_logo->setFrame({W / 2 - kLogoWidth / 2, kLogoY, kLogoWidth, kLogoHeight});
    m_allView->setFrame({20, m_logo->frame().maxY() + kBoxGap, W - 40, boxHeight()});
    m_loginButton->setFrame({20, m_allView->frame().maxY() + 10, W - 40, kRow});
    m_fogetButton->setFrame({W - 100, m_loginButton->frame().maxY() + 22, 80, 20});
    layoutNotice();
}

void ZVLoginViewController::keyboardHidden()
{
    // Slides the form back to rest over 0.3 seconds.
    ui::View::animate(0.3, [this] { layoutResting(); });
}
