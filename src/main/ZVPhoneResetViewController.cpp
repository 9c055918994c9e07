/*
 * Takes a phone number and an SMS code, then either checks the code to recover a password (code
 * type 0) and hands number and code to the password screen, or binds the number to the signed-in
 * account (types 1 and 2). codeClick checks the number and postPhone asks for a code, starting the
 * button's countdown only when the server reports state 1. nextClick checks that both fields are
 * filled, and postCheck sends them. For a binding, a send whose answer is lost is handled through
 * ZVLostChanges: sendOnce and settleLost get the draft key, the keys, an ask built on the account
 * screen's askHolds, and the send, while heldMobile carries a number found held so that a later
 * refusal can name it. m_codeType is read in viewDidLoad, so setCodeType has to come before the
 * view loads.
 */
#include "ZVPhoneResetViewController.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Label.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "ZVAccountInfoViewController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "ZVCodeCountdown.h"
#include "ZVCodePhoneCodeModel.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVKeptAccountFields.h"
#include "ZVLostChanges.h"
#include "ZVPasswordResetViewController.h"
#include "ZVPhoneFindPassword.h"
#include "ZVTextField.h"
#include "ZVUserHTTPTool.h"
#include "ZVUserModel.h"

// Shown at the end of the second help line written by addHelpLines.
const QString ZVPhoneResetViewController::kUserGroup = QStringLiteral("512806347");

namespace {
// Height of each input row and of the next button; the code button is this minus 8 and sits 4
// below the code field's top, so it is centred in that row.
constexpr double kPhoneRow = 44;

// Wraps the keys in the base parameter object, and every request on this screen is built through
// it.
ZVBaseHTTPParam phoneResetParam(const QJsonObject& keys)
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary(keys);
    return param;
}

// userId and token of the signed-in user, beside the given keys.
QJsonObject phoneResetSignedInKeys(QJsonObject keys)
{
    // With no signed-in user the userId goes out as an empty string, and the token is read from
    // shared state either way. Because keys is taken by value, the caller's object stays as it
    // was.
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    keys.insert(QStringLiteral("userId"), state.user() ? state.user()->userId : QString());
    keys.insert(QStringLiteral("token"), state.token());
    return keys;
}
} // namespace

bool ZVPhoneResetViewController::isPhoneNumber(const QString& text)
{
    // Only the length and the first character are checked: "12345678901" fails and "1abcdefghij"
    // passes.
    return text.size() == 11 && text.startsWith(u'1');
}

void ZVPhoneResetViewController::addHelpLines(ui::View* view, double bottomY)
{
    const double W = ui::Screen::mainScreen().size().width;
    auto line = [view, W](double y, const QString& text, const QString& colour) {
        auto* label = new ui::Label({20, y, W - 20, 15});
        label->setFont(ui::Font::systemFont(13));
        label->setText(text);
        label->setTextColor(ZVColorFromHexString(colour));
        view->addSubview(label);
    };
    // The lines are placed bottom-up from bottomY. The second item sits at bottomY, the first 20
    // above it, and the heading 42.5 above it (bottomY - 20 + 7.5 - 30). With bottomY 567 the tops
    // are 567, 547 and 524.5, so the heading has a 7.5 gap under it where the items have 5.
    line(bottomY, QStringLiteral("2、加入Zarvoapp交流群:") + kUserGroup, QStringLiteral("#288fef"));
    line(bottomY - 20, QStringLiteral("1、联系所在班级班主任"), QStringLiteral("#288fef"));
    line(bottomY - 20 + 7.5 - 30, QStringLiteral("无法通过以上方式找回密码？请尝试以下方式："), QStringLiteral("#999999"));
}

void ZVPhoneResetViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double W = ui::Screen::mainScreen().size().width;
    const double H = ui::Screen::mainScreen().size().height;
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));

    m_label = new ui::Label({15, 10, W - 30, 30});
    m_label->setFont(ui::Font::systemFont(14));
    m_label->setText(QStringLiteral("请输入账号绑定的手机号码,获取短信验证码"));
    m_label->setTextColor(ZVColorFromHexString(QStringLiteral("#798b9a")));
    view()->addSubview(m_label);

    // Without the tip the fields move up to where it stood.
    const double top = m_codeType == 0 ? m_label->frame().maxY() + 10 : 10;
    // Both fields use the number pad and take this screen as delegate. The code field is 120
    // narrower to leave room for the code button, which sits at W - 110, is 100 wide, and stays 10
    // from the right edge.
    auto makeField = [this](const ui::Rect& frame, const QString& placeholder) {
        auto* field = new ZVTextField(frame);
        field->setBackgroundColor(ui::colors::white());
        field->setPlaceholder(placeholder);
        field->setDelegate(this);
        field->setKeyboardType(ui::KeyboardType::NumberPad);
        view()->addSubview(field);
        return field;
    };
    m_phoneTextField = makeField({0, top, W, kPhoneRow}, QStringLiteral("请输入手机号"));
    m_codeTextField = makeField({0, top + kPhoneRow + 10, W - 120, kPhoneRow}, QStringLiteral("请输入验证码"));

    m_codeButton = new ui::Button(ui::Button::Type::Custom);
    m_codeButton->setFrame({W - 110, m_codeTextField->frame().y() + 4, 100, kPhoneRow - 8});
    m_codeButton->setTitle(QStringLiteral("获取验证码"));
    m_codeButton->setTitleColor(ui::colors::white());
    m_codeButton->titleLabel()->setFont(ui::Font::systemFont(14));
    m_codeButton->setCornerRadius(4);
    m_codeButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
    m_codeButton->addTarget([this] { codeClick(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_codeButton);

    m_nextButton = new ui::Button(ui::Button::Type::Custom);
    m_nextButton->setFrame({20, m_codeTextField->frame().maxY() + 30, W - 40, kPhoneRow});
    m_nextButton->setTitle(QStringLiteral("下一步"));
    m_nextButton->setTitleColor(ui::colors::white());
    m_nextButton->setCornerRadius(4);
    // The normal and highlighted backgrounds are solid-colour images, and the pressed state uses
    // the paler colour.
    m_nextButton->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(ZVColorFromHexString(QStringLiteral("#fc7c26")))));
    m_nextButton->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(ZVColorFromHexString(QStringLiteral("#fbba8e")))),
                                     ui::ControlState::Highlighted);
    m_nextButton->addTarget([this] { nextClick(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_nextButton);

    // Every type gets the same layout first. Types 1 and 2 then hide the tip, take their own title
    // and relabel the button, and otherwise behave alike. Type 0 instead gets the help lines,
    // ending 100 above the bottom of the screen.
    if (m_codeType != 0) {
        m_label->setHidden(true);
        setTitle(m_codeType == 1 ? QStringLiteral("绑定手机") : QStringLiteral("修改手机"));
        m_nextButton->setTitle(QStringLiteral("提交"));
    } else {
        setTitle(QStringLiteral("手机重置密码"));
        addHelpLines(view(), H - 100);
    }
}

bool ZVPhoneResetViewController::touchesBegan(ui::Point)
{
    // Any touch on the view takes the keyboard away from both fields.
    m_phoneTextField->resignFirstResponder();
    m_codeTextField->resignFirstResponder();
    return true;
}

void ZVPhoneResetViewController::codeClick()
{
    view()->endEditing(true);
    const QString number = m_phoneTextField->text();
    // An empty number and a malformed number get different messages, and nothing is sent for
    // either one.
    if (number.isEmpty()) {
        ZVHUD::showError(QStringLiteral("请输入手机号"));
        return;
    }
    if (!isPhoneNumber(number)) {
        ZVHUD::showError(QStringLiteral("请输入正确的手机号码"));
        return;
    }
    postPhone(number);
}

void ZVPhoneResetViewController::postPhone(const QString& number)
{
    // The callbacks reach the screen through self, taken here, to start the countdown and to place
    // their messages.
    ui::Strong<ZVPhoneResetViewController> self(this);
    // Type 0 asks for a recovery code with the number alone. Types 1 and 2 use the bind-message
    // endpoint, adding the signed-in userId and token.
    if (m_codeType == 0) {
        ZVUserHTTPTool::findPasswordPhoneWithParam(
            phoneResetParam({{QStringLiteral("mobile"), number}}),
            [self](std::shared_ptr<ZVPhoneFindPassword> result) {
                // A gateway's own answer says nothing of whether the code went out.
                if (!ZVLostChanges::isAnswer(result.get())) {
                    // A gateway answer and a transport error both give the unanswered-change text,
                    // since the code may or may not have gone out. The countdown is not started,
                    // so the button can be tapped again at once.
                    ZVHUD::showError(ZVError::unansweredChangeText());
                    return;
                }
                // Only state "1" counts as sent. Type 0 shows its messages with no view given,
                // while types 1 and 2 show theirs on this screen's view.
                if (result->state == u"1") {
                    ZVHUD::showSuccess(QStringLiteral("获取已发送"));
                    self->codeTime();
                } else {
                    ZVHUD::showError(QStringLiteral("获取验证码失败"));
                }
            },
            [](const ZVError&) { ZVHUD::showError(ZVError::unansweredChangeText()); });
        return;
    }
    ZVBaseHTTPTool::baseRequestURL(
        QStringLiteral("/system/sendBindMobileMessage"),
        phoneResetParam(phoneResetSignedInKeys({{QStringLiteral("mobile"), number}})),
        [self](std::shared_ptr<ZVBaseHTTPResult> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                ZVHUD::showError(ZVError::unansweredChangeText(), self->view());
                return;
            }
            if (result->state == u"1") {
                ZVHUD::showSuccess(QStringLiteral("发送成功"), self->view());
                self->codeTime();
            } else {
                // The server's message is shown when it has one, otherwise a generic one.
                ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("请求异常") : result->message, self->view());
            }
        },
        [self](const ZVError&) { ZVHUD::showError(ZVError::unansweredChangeText(), self->view()); });
}

void ZVPhoneResetViewController::codeTime()
{
    // The countdown runs on the code button for kCountdownSeconds (59) and gets the button's usual
    // title and this screen. It is reached only after a send reported state 1.
    ZVCodeCountdown::start(m_codeButton, kCountdownSeconds, QStringLiteral("获取验证码"), ZVCodeCountdown::Look::Pale,
                           ui::Strong<ui::ViewController>(this));
}

void ZVPhoneResetViewController::nextClick()
{
    // Unlike codeClick, this does not check the number's form, only that both fields hold text.
    if (m_phoneTextField->text().isEmpty()) {
        ZVHUD::showError(QStringLiteral("请输入手机号"));
        return;
    }
    if (m_codeTextField->text().isEmpty()) {
        ZVHUD::showError(QStringLiteral("请输入手机验证码"));
        return;
    }
    postCheck();
}

void ZVPhoneResetViewController::postCheck()
{
    ui::Strong<ZVPhoneResetViewController> self(this);
    const QString mobile = m_phoneTextField->text();
    const QString code = m_codeTextField->text();
    // The number and code as typed. The same object goes to the check, to the binding and to the
    // lost-change record.
    const QJsonObject keys{{QStringLiteral("mobile"), mobile}, {QStringLiteral("mobileCode"), code}};
    // Type 0 only checks the code. On state 1, the number and code are passed to the password
    // screen, which sends them with the new password.
    if (m_codeType == 0) {
        ZVUserHTTPTool::codePhoneCodeWithParam(
            phoneResetParam(keys),
            [self, mobile, code](std::shared_ptr<ZVCodePhoneCodeModel> result) {
                // A gateway's own answer says nothing of the code. The check changes nothing at
                // the school, so whatever the phone keeps, trying again is safe.
                if (!ZVLostChanges::isAnswer(result.get())) {
                    ZVHUD::showError(ZVError::unansweredCheckText());
                    return;
                }
                if (result->state != u"1") {
                    ZVHUD::showError(result->message);
                    return;
                }
                auto* next = new ZVPasswordResetViewController();
                next->setMobile(mobile);
                next->setMobileCode(code);
                // Without a navigation controller the new screen is deleted, because nothing would
                // take it.
                if (auto* nav = self->navigationController())
                    nav->pushViewController(next, true);
                else
                    delete next;
            },
            [](const ZVError&) { ZVHUD::showError(ZVError::unansweredCheckText()); });
        return;
    }
    // Updates the shared user's mobile in place, posts the head-change notification, shows
    // success, and pops the screen if it is still in a stack.
    const auto bound = [self, mobile] {
        if (auto user = ZVCommonVariable::sharedZVCommonVariable().user())
            user->mobile = mobile;
        // 账户安全 shows it at once, though this screen went before the answer came.
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("ZVUserHeadChange"));
        ZVHUD::showSuccess(QStringLiteral("绑定手机成功"), self->view());
        if (auto* nav = self->navigationController())
            nav->popViewControllerAnimated(true);
    };
    // The code is used once the school has bound the number: a lost answer is settled by the
    // user's record, not by sending the code again (which the school would call wrong).
    const auto unsettled = [self] {
        // Shows the unanswered-change text and reports to ZVKeptAccountFields that a change was
        // left unsettled.
        ZVHUD::showError(ZVError::unansweredChangeText(), self->view());
        ZVKeptAccountFields::leftUnsettled();
    };
    const QString mobileKey = QStringLiteral("mobile");
    // The draft key is the one the account screen derives for its "mobile" field, so a lost
    // binding started here is tracked under that same key.
    const QString draft = ZVAccountInfoViewController::draftOf(mobileKey);
    // The number the school was found to hold from a lost binding, when the user has typed
    // another one since: a refusal of that one must not leave the user thinking nothing is bound.
    auto heldMobile = std::make_shared<QString>();
    // The user's record read takes the signed-in user's place, so that 账户安全 shows the number
    // the school holds.
    const auto ask = [heldMobile, mobileKey](const ZVLostChanges::Lost& lost, ZVLostChanges::Told told) {
        // Wraps the account screen's askHolds for "mobile". When the record holds the lost number,
        // that number is kept in heldMobile, which is shared by pointer with send, before the
        // answer is passed on unchanged.
        ZVAccountInfoViewController::askHolds(mobileKey)(lost, [heldMobile, lost, mobileKey, told](ZVLostChanges::Held held, const QJsonObject& record) {
            if (held == ZVLostChanges::Held::Yes)
                *heldMobile = lost.keys.value(mobileKey).toString();
            told(held, record);
        });
    };
    // Settles a lost send through ask: a held number leads to bound, and unsettled is the other
    // outcome.
    const auto lostAnswer = [draft, keys, ask, bound, unsettled] {
        ZVLostChanges::settleLost(draft, keys, ask, [bound](const QJsonObject&) { bound(); }, unsettled);
    };
    const auto send = [self, keys, mobile, heldMobile, bound, lostAnswer] {
        ZVBaseHTTPTool::baseRequestURL(
            QStringLiteral("system/userBindMobile"), phoneResetParam(phoneResetSignedInKeys(keys)),
            [self, mobile, heldMobile, bound, lostAnswer](std::shared_ptr<ZVBaseHTTPResult> result) {
                // A gateway answer or a transport error goes to lostAnswer, since the binding may
                // have reached the school.
                if (!ZVLostChanges::isAnswer(result.get())) {
                    lostAnswer();
                    return;
                }
                if (result->state != u"1") {
                    const QString why = result->message.isEmpty() ? QStringLiteral("请求异常") : result->message;
                    // The refusal names a number only when one was found held and it differs from
                    // the typed one. For example, if a lost 13800000000 was found held and
                    // 13900000000 is then refused, the label under the button and the message both
                    // show 138****0000.
                    if (!heldMobile->isEmpty() && *heldMobile != mobile) {
                        self->showBound(*heldMobile);
                        ZVHUD::showError(boundText(*heldMobile) + QStringLiteral("，") + why, self->view());
                    } else {
                        ZVHUD::showError(why, self->view());
                    }
                    return;
                }
                bound();
            },
            [lostAnswer](const ZVError&) { lostAnswer(); });
    };
    // A binding sets the account's number: after a lost one, the same number is not sent again
    // when the school holds it (another code for it changes nothing), and a number typed since
    // is sent with its own code.
    ZVLostChanges::sendOnce(draft, keys, ZVLostChanges::IfChanged::Send, {QStringLiteral("mobileCode")}, ask, send,
                            [bound](const QJsonObject&) { bound(); }, {}, unsettled);
}

QString ZVPhoneResetViewController::maskedMobile(const QString& mobile)
{
    // Eleven characters keep the first three and the last four around four stars, so "13812345678"
    // becomes "138****5678"; a number of any other length is returned whole.
    return mobile.size() == 11 ? mobile.left(3) + QStringLiteral("****") + mobile.mid(7) : mobile;
}

QString ZVPhoneResetViewController::boundText(const QString& mobile)
{
    return QStringLiteral("手机号已绑定为") + maskedMobile(mobile);
}

void ZVPhoneResetViewController::showBound(const QString& mobile)
{
    // The label is made on first use, 15 below the next button, and is reused after that, so later
    // calls only change its text.
    if (!m_boundLabel) {
        const double W = ui::Screen::mainScreen().size().width;
        m_boundLabel = new ui::Label({20, m_nextButton->frame().maxY() + 15, W - 40, 20});
        m_boundLabel->setFont(ui::Font::systemFont(14));
        m_boundLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#798b9a")));
        view()->addSubview(m_boundLabel);
    }
    m_boundLabel->setText(boundText(mobile));
}
