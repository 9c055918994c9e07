/*
 * Runs the password-change screen, whose save button is enabled only while all three secure fields
 * are filled. On save, the new password is checked against its repeat and the 6-30
 * letters-or-digits rule. It is then sent through ZVLostChanges, which first settles any earlier
 * change whose answer was lost. A change that gets no readable answer is handed to settleLost, and
 * passwordAsk learns whether the server holds the new password by asking it to set that password
 * to itself. On success the saved sign-in credentials take the new password, and the screen pops
 * one second later.
 */
#include "ZVResetPasswordViewController.h"

#include "AlertController.h"
#include "Button.h"
#include "Color.h"
#include "NavigationController.h"
#include "Scheduler.h"
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVHUD.h"
#include "ZVLoginCredentials.h"
#include "ZVUserModel.h"
#include "ZVTextField.h"

#include <QRegularExpression>

ZVResetPasswordViewController::~ZVResetPasswordViewController() = default;

bool ZVResetPasswordViewController::isValidPassword(const QString& text)
{
    // anchoredPattern makes the whole text match, so "abc123" passes while "abc12" (five
    // characters) and "abc 123" (a space) fail. Being static, the pattern is compiled once.
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9]{6,30}")));
    return rule.match(text).hasMatch();
}

void ZVResetPasswordViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    setTitle(QStringLiteral("修改登录密码"));
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    // Widths come from the view's width at load time; later resizes do not change them.
    const double W = view()->bounds().width();

    auto makeField = [this, W](double y, const QString& placeholder) {
        auto* field = new ZVTextField({0, y, W, 40});
        field->setBackgroundColor(ui::colors::white());
        field->setSecureTextEntry(true);
        field->setPlaceholder(placeholder);
        // Every edit goes to textChange, so the button state follows the typing.
        field->addTarget([this] { textChange(); }, ui::ControlEvent::EditingChanged, this);
        view()->addSubview(field);
        return field;
    };
    // Fields sit at y 20, 70 and 120, each 40 high, with 10 between them.
    m_textField = makeField(20, QStringLiteral("当前密码"));
    m_textField1 = makeField(70, QStringLiteral("新的密码"));
    m_textField2 = makeField(120, QStringLiteral("再次输入新的密码"));

    m_confirmButton = new ui::Button(ui::Button::Type::Custom);
    // Placed 60 below the third field's top, at y 180.
    m_confirmButton->setFrame({20, m_textField2->frame().y() + 60, W - 40, 40});
    m_confirmButton->setTitle(QStringLiteral("保存"));
    m_confirmButton->setTitleColor(ui::colors::white());
    m_confirmButton->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(ZVColorFromHexString(QStringLiteral("#fc6c26")))));
    // Grey while the three fields are not all filled, as the app's other confirm buttons that
    // cannot go yet: in orange it looked ready to save.
    m_confirmButton->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(ZVColorFromHexString(QStringLiteral("#cccccc")))),
                                        ui::ControlState::Disabled);
    // Starts disabled because all three fields are empty at load.
    m_confirmButton->setEnabled(false);
    m_confirmButton->addTarget([this] { confirm(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_confirmButton);
}

void ZVResetPasswordViewController::textChange()
{
    // Only emptiness is checked here; matching and the rule are left to confirm.
    m_confirmButton->setEnabled(!m_textField->text().isEmpty() && !m_textField1->text().isEmpty() && !m_textField2->text().isEmpty());
}

void ZVResetPasswordViewController::confirm()
{
    // Editing ends first, so the texts are final and the keyboard is gone before any error or
    // alert.
    view()->endEditing(true);
    // The repeat check comes before the rule, so a mismatch is reported even when both texts would
    // fail the rule.
    if (m_textField1->text() != m_textField2->text()) {
        ZVHUD::showError(QStringLiteral("两次密码输入不一致"), view());
        return;
    }
    const QString newPassword = m_textField1->text();
    if (!isValidPassword(newPassword)) {
        auto* alert = ui::AlertController::alertControllerWithTitle({}, QStringLiteral("密码必须为字母或数字，并且长度为6-30"),
                                                                    ui::AlertController::Style::Alert);
        alert->addAction(ui::AlertAction::action(QStringLiteral("确定"), ui::AlertAction::Style::Cancel));
        presentViewController(alert, true);
        return;
    }
    const QString oldPassword = m_textField->text();
    // Each callback below reaches the screen through this self handle rather than a raw this.
    ui::Strong<ZVResetPasswordViewController> self(this);
    const auto unsettled = [self] { ZVHUD::showError(ZVError::unansweredChangeText(), self->view()); };
    // A lost change may have made the password the one then typed: the next try asks the school
    // first. If it holds that password, the same change is not sent again (its old password would
    // now be called wrong), and a new password typed since goes from it.
    ZVLostChanges::sendOnce(
        passwordDraft(), passwordAsk(), [self, oldPassword, newPassword] { self->send(oldPassword, newPassword); },
        [self, newPassword](const QJsonObject& held) {
            // Example: a lost change to "abc123" is held, and the user now types new "xyz789". The
            // change is sent as old "abc123" to new "xyz789", whatever was typed as current. Had
            // the user typed "abc123" again, nothing is sent and it counts as done.
            const QString holds = held.value(QStringLiteral("newPassword")).toString();
            if (holds == newPassword)
                self->changedTo(newPassword);
            else
                self->send(holds, newPassword);
        },
        unsettled);
}

void ZVResetPasswordViewController::send(const QString& oldPassword, const QString& newPassword)
{
    ui::Strong<ZVResetPasswordViewController> self(this);
    // The draft key is taken now, for the user signed in when the request goes out.
    const QString draft = passwordDraft();
    // Hands this change, keyed by its new password, to settleLost with passwordAsk. A held result
    // counts as success; otherwise the unanswered-change error is shown.
    const auto lostAnswer = [self, draft, newPassword] {
        ZVLostChanges::settleLost(
            draft, {{QStringLiteral("newPassword"), newPassword}}, passwordAsk(),
            [self, newPassword](const QJsonObject&) { self->changedTo(newPassword); },
            [self] { ZVHUD::showError(ZVError::unansweredChangeText(), self->view()); });
    };
    ZVBaseHTTPTool::baseRequestURL(
        QStringLiteral("system/resetPasswordByOldPassword"), passwordParam(oldPassword, newPassword),
        [self, newPassword, lostAnswer](std::shared_ptr<ZVBaseHTTPResult> result) {
            // An unreadable result takes the lost path, not the error path, because the server may
            // have applied the change.
            if (!ZVLostChanges::isAnswer(result.get())) {
                lostAnswer();
                return;
            }
            // A readable refusal shows the server's message, or a default when it is empty, and
            // records no lost change.
            if (result->state != u"1") {
                ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("重置失败") : result->message, self->view());
                return;
            }
            self->changedTo(newPassword);
        },
        [lostAnswer](const ZVError&) { lostAnswer(); });
}

void ZVResetPasswordViewController::changedTo(const QString& password)
{
    // The automatic sign-in of the next start must use the new password, or it fails unseen.
    if (!ZVLoginCredentials::userName().isEmpty() && !ZVLoginCredentials::passWord().isEmpty())
        ZVLoginCredentials::save(ZVLoginCredentials::userName(), password);
    ZVHUD::showSuccess(QStringLiteral("密码重置成功"));
    ui::Strong<ZVResetPasswordViewController> self(this);
    // Pops one second later; when the screen is no longer in a navigation controller, nothing
    // happens.
    platform::Scheduler::shared().after(1, [self] {
        if (auto* nav = self->navigationController())
            nav->popViewControllerAnimated(true);
    });
}

ZVBaseHTTPParam ZVResetPasswordViewController::passwordParam(const QString& oldPassword, const QString& newPassword)
{
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    // A signed-out state sends an empty userId rather than skipping the field.
    param.addDictionary({{QStringLiteral("userId"), state.user() ? state.user()->userId : QString()},
                         {QStringLiteral("oldPassword"), oldPassword},
                         {QStringLiteral("newPassword"), newPassword},
                         {QStringLiteral("token"), state.token()}});
    return param;
}

QString ZVResetPasswordViewController::passwordDraft()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    // Keyed by the signed-in user's id, so each account has its own draft.
    return ZVLoginCredentials::passwordChangeDraft(user ? user->userId : QString());
}

ZVLostChanges::Ask ZVResetPasswordViewController::passwordAsk()
{
    return [](const ZVLostChanges::Lost& lost, ZVLostChanges::Told told) {
        // No read tells a password: the school is asked to set it to itself, which it takes
        // only when it holds it.
        const QString password = lost.keys.value(QStringLiteral("newPassword")).toString();
        ZVBaseHTTPTool::baseRequestURL(
            QStringLiteral("system/resetPasswordByOldPassword"), passwordParam(password, password),
            [password, told](std::shared_ptr<ZVBaseHTTPResult> result) {
                if (!ZVLostChanges::isAnswer(result.get()))
                    told(ZVLostChanges::Held::Unknown, {});
                else if (result->state == u"1")
                    told(ZVLostChanges::Held::Yes, {{QStringLiteral("newPassword"), password}});
                else
                    told(ZVLostChanges::Held::No, {});
            },
            [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
    };
}
