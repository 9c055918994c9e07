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
#include "ZVTextField.h"

#include <QRegularExpression>

ZVResetPasswordViewController::~ZVResetPasswordViewController() = default;

bool ZVResetPasswordViewController::isValidPassword(const QString& text)
{
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9]{6,30}")));
    return rule.match(text).hasMatch();
}

void ZVResetPasswordViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    setTitle(QStringLiteral("修改登录密码"));
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    const double W = view()->bounds().width();

    auto makeField = [this, W](double y, const QString& placeholder) {
        auto* field = new ZVTextField({0, y, W, 40});
        field->setBackgroundColor(ui::colors::white());
        field->setSecureTextEntry(true);
        field->setPlaceholder(placeholder);
        field->addTarget([this] { textChange(); }, ui::ControlEvent::EditingChanged, this);
        view()->addSubview(field);
        return field;
    };
    m_textField = makeField(20, QStringLiteral("当前密码"));
    m_textField1 = makeField(70, QStringLiteral("新的密码"));
    m_textField2 = makeField(120, QStringLiteral("再次输入新的密码"));

    m_confirmButton = new ui::Button(ui::Button::Type::Custom);
    m_confirmButton->setFrame({20, m_textField2->frame().y() + 60, W - 40, 40});
    m_confirmButton->setTitle(QStringLiteral("保存"));
    m_confirmButton->setTitleColor(ui::colors::white());
    m_confirmButton->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(ZVColorFromHexString(QStringLiteral("#fc6c26")))));
    // Grey while the three fields are not all filled, as the app's other confirm buttons that
    // cannot go yet: in orange it looked ready to save.
    m_confirmButton->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(ZVColorFromHexString(QStringLiteral("#cccccc")))),
                                        ui::ControlState::Disabled);
    m_confirmButton->setEnabled(false);
    m_confirmButton->addTarget([this] { confirm(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_confirmButton);
}

void ZVResetPasswordViewController::textChange()
{
    m_confirmButton->setEnabled(!m_textField->text().isEmpty() && !m_textField1->text().isEmpty() && !m_textField2->text().isEmpty());
}

void ZVResetPasswordViewController::confirm()
{
    view()->endEditing(true);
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
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userId"), state.user() ? state.user()->userId : QString()},
                         {QStringLiteral("oldPassword"), m_textField->text()},
                         {QStringLiteral("newPassword"), newPassword},
                         {QStringLiteral("token"), state.token()}});
    ui::Strong<ZVResetPasswordViewController> self(this);
    ZVBaseHTTPTool::baseRequestURL(
        QStringLiteral("system/resetPasswordByOldPassword"), param,
        [self, newPassword](std::shared_ptr<ZVBaseHTTPResult> result) {
            if (result->state != u"1") {
                ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("重置失败") : result->message, self->view());
                return;
            }
            // The automatic sign-in of the next start must use the new password, or it fails unseen.
            if (!ZVLoginCredentials::userName().isEmpty() && !ZVLoginCredentials::passWord().isEmpty())
                ZVLoginCredentials::save(ZVLoginCredentials::userName(), newPassword);
            ZVHUD::showSuccess(QStringLiteral("密码重置成功"));
            platform::Scheduler::shared().after(1, [self] {
                if (auto* nav = self->navigationController())
                    nav->popViewControllerAnimated(true);
            });
        },
        [self](const ZVError&) { ZVHUD::showError(ZVError::unansweredChangeText(), self->view()); });
}
