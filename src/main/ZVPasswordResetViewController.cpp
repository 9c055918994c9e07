#include "ZVPasswordResetViewController.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "HUDView.h"
#include "Label.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCodePhoneCodeModel.h"
#include "ZVCommonFunctions.h"
#include "ZVHUD.h"
#include "ZVLoginResult.h"
#include "ZVLoginViewController.h"
#include "ZVNavigationController.h"
#include "ZVSignInNotice.h"
#include "ZVTextField.h"
#include "ZVUserHTTPTool.h"
#include "ZVUserModel.h"
#include "ZVWorkFormat.h"

void ZVPasswordResetViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double W = ui::Screen::mainScreen().size().width;
    setTitle(QStringLiteral("手机重置密码"));
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));

    auto makeLabel = [this, W](double y, const QString& text, const QString& colour) {
        auto* label = new ui::Label({15, y, W - 30, 20});
        label->setFont(ui::Font::systemFont(13));
        label->setText(text);
        label->setTextColor(ZVColorFromHexString(colour));
        view()->addSubview(label);
        return label;
    };
    m_label1 = makeLabel(10, QStringLiteral("请设置新的登录密码"), QStringLiteral("#999999"));

    auto makeField = [this, W](double y, const QString& placeholder) {
        auto* field = new ZVTextField({0, y, W, 44});
        field->setBackgroundColor(ui::colors::white());
        field->setPlaceholder(placeholder);
        field->setSecureTextEntry(true);
        field->setDelegate(this);
        view()->addSubview(field);
        return field;
    };
    m_passwordTextField = makeField(m_label1->frame().maxY() + 10, QStringLiteral("请输入新密码"));
    m_secPassWordTextField = makeField(m_passwordTextField->frame().maxY() + 10, QStringLiteral("请再次输入新密码"));

    m_sureButton = new ui::Button(ui::Button::Type::Custom);
    m_sureButton->setFrame({20, m_secPassWordTextField->frame().maxY() + 30, W - 40, 44});
    m_sureButton->setTitle(QStringLiteral("确定"));
    m_sureButton->setTitleColor(ui::colors::white());
    m_sureButton->setCornerRadius(4);
    m_sureButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
    m_sureButton->addTarget([this] { sureClick(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_sureButton);

    m_label2 = makeLabel(m_sureButton->frame().maxY() + 20, QStringLiteral("密码由6-30位字母或数字组成"), QStringLiteral("#288fef"));
    m_label3 = makeLabel(m_label2->frame().maxY() + 5, QStringLiteral("修改成功后请用新密码登录"), QStringLiteral("#288fef"));
}

bool ZVPasswordResetViewController::textFieldShouldReturn(ui::TextField* field)
{
    if (field == m_passwordTextField)
        m_secPassWordTextField->becomeFirstResponder();
    else if (field == m_secPassWordTextField)
        sureClick();
    return true;
}

void ZVPasswordResetViewController::sureClick()
{
    view()->endEditing(true);
    if (m_passwordTextField->text() != m_secPassWordTextField->text()) {
        ui::HUDView* hud = ui::HUDView::showHUDAddedTo(view(), true);
        hud->setMode(ui::HUDView::Mode::Text);
        hud->setLabelText(QStringLiteral("两次密码输入不一致"));
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(true, 1);
        return;
    }
    post();
}

ZVLostChanges::Ask ZVPasswordResetViewController::recoveredAsk()
{
    return [](const ZVLostChanges::Lost& lost, ZVLostChanges::Told told) {
        // No read tells a password: a sign-in with the number and the new password, whose
        // session ends at once, tells whether the school holds it.
        ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
        param.addDictionary({{QStringLiteral("userId"), lost.keys.value(QStringLiteral("mobile")).toString()},
                             {QStringLiteral("password"), lost.keys.value(QStringLiteral("newPassword")).toString()},
                             {QStringLiteral("sourceType"), QStringLiteral("1")},
                             {QStringLiteral("sourceDesc"), QString()}});
        ZVUserHTTPTool::userLoginWithParam(
            param,
            [told](std::shared_ptr<ZVLoginResult> result) {
                if (!ZVLostChanges::isAnswer(result.get())) {
                    told(ZVLostChanges::Held::Unknown, {});
                    return;
                }
                if (ZVWorkFormat::integerValue(result->state) != 1) {
                    told(ZVLostChanges::Held::No, {});
                    return;
                }
                ZVBaseHTTPParam out = ZVBaseHTTPParam::param();
                out.addDictionary({{QStringLiteral("userId"), result->user ? result->user->userId : QString()},
                                   {QStringLiteral("token"), result->token}});
                ZVUserHTTPTool::userLogoutWithParam(out, [](std::shared_ptr<ZVBaseHTTPResult>) {}, [](const ZVError&) {});
                told(ZVLostChanges::Held::Yes, {});
            },
            [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
    };
}

void ZVPasswordResetViewController::post()
{
    ui::Strong<ZVPasswordResetViewController> self(this);
    const QJsonObject keys{{QStringLiteral("mobile"), m_mobile},
                           {QStringLiteral("mobileCode"), m_mobileCode},
                           {QStringLiteral("newPassword"), m_passwordTextField->text()}};
    const QString draft = QStringLiteral("recovery/") + m_mobile;
    const auto changed = [self, draft](const QString& message) {
        ZVSignInNotice::drop(draft);
        // The sign-in comes in a navigation stack of its own, as at the root, so that its
        // 忘记密码? opens the recovery again; and the message on which password is set goes on
        // after it, over it, where the user now is.
        auto* signIn = new ZVNavigationController(new ZVLoginViewController());
        self->presentViewController(signIn, true);
        ZVHUD::showSuccess(message.isEmpty() ? QStringLiteral("修改成功") : message, signIn->view());
    };
    // The code is good for one change: a change whose answer was lost is settled by whether the
    // school takes the new password, not by sending the used code again.
    // Until it is known, the sign-in screen tells which password to try, first the new one: the
    // user may leave for it before trying again, and another person may sign in meanwhile, which
    // lets the recovery's password and code go.
    const auto unsettled = [self, draft, mobile = m_mobile] {
        ZVSignInNotice::keep(draft, ZVSignInNotice::recoveryText(mobile));
        ZVHUD::showError(ZVError::unansweredChangeText(), self->view());
    };
    const auto lostAnswer = [draft, keys, changed, unsettled] {
        ZVLostChanges::settleLost(draft, keys, recoveredAsk(), [changed](const QJsonObject&) { changed(QString()); }, unsettled);
    };
    const auto send = [keys, changed, lostAnswer] {
        ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
        param.addDictionary(keys);
        ZVUserHTTPTool::codePhoneCodeWithParam(
            param,
            [changed, lostAnswer](std::shared_ptr<ZVCodePhoneCodeModel> result) {
                if (!ZVLostChanges::isAnswer(result.get()))
                    lostAnswer();
                else if (ZVWorkFormat::integerValue(result->state) == 1)
                    changed(result->message);
                else
                    ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("修改失败") : result->message);
            },
            [lostAnswer](const ZVError&) { lostAnswer(); });
    };
    // The school may hold the new password of the lost send rather than the one typed since: the
    // user is told which, to sign in with it.
    const auto lost = ZVLostChanges::lostOf(draft);
    const bool typedAgain = !lost || lost->keys.value(QStringLiteral("newPassword")).toString() == m_passwordTextField->text();
    ZVLostChanges::sendOnce(
        draft, recoveredAsk(), send,
        [changed, typedAgain](const QJsonObject&) { changed(typedAgain ? QString() : QStringLiteral("密码已修改为上次提交的新密码")); },
        unsettled);
}
