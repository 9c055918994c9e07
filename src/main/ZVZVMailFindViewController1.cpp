/*
 * Collects an address and a picture code and checks both locally. It then asks the server to send
 * the reset mail, and on success pushes the next screen with that address. nextClick finds the
 * code label again by its tag and redraws it after every attempt, so each code is good for one
 * try.
 */
#include "ZVZVMailFindViewController1.h"

#include "Button.h"
#include "Color.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCheckCodeLabel.h"
#include "ZVCommonFunctions.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVLostChanges.h"
#include "ZVMaiilSenderViewController.h"
#include "ZVPhoneResetViewController.h"
#include "ZVSendMailModel.h"
#include "ZVTextField.h"
#include "ZVUserHTTPTool.h"

#include <QRegularExpression>

bool ZVZVMailFindViewController1::validateEmail(const QString& text)
{
    static const QRegularExpression rule(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return rule.match(text).hasMatch();
}

void ZVZVMailFindViewController1::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double W = ui::Screen::mainScreen().size().width;
    const double H = ui::Screen::mainScreen().size().height;
    setTitle(QStringLiteral("邮箱重置密码"));
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));

    m_mailTextField = new ZVTextField({0, 14, W, 40});
    m_mailTextField->setBackgroundColor(ui::colors::white());
    m_mailTextField->setPlaceholder(QStringLiteral("请输入邮箱地址"));
    m_mailTextField->setKeyboardType(ui::KeyboardType::EmailAddress);
    view()->addSubview(m_mailTextField);

    // The layout stacks from the top. The mail field ends at 54, so the code row starts at 69. The
    // code field is W - 100 wide and the label starts 5 points after it with width 95, ending at
    // W; on a 375-wide screen that is 0 to 275, then 280 to 375.
    const double codeY = m_mailTextField->frame().maxY() + 15;
    m_codeTextField = new ZVTextField({0, codeY, W - 100, 40});
    m_codeTextField->setBackgroundColor(ui::colors::white());
    m_codeTextField->setPlaceholder(QStringLiteral("验证码"));
    view()->addSubview(m_codeTextField);

    m_codeLabel = new ZVCheckCodeLabel({m_codeTextField->frame().maxX() + 5, codeY, 95, 40});
    m_codeLabel->setBackgroundColor(ui::colors::orange());
    m_codeLabel->setTag(kCodeLabelTag);
    view()->addSubview(m_codeLabel);

    auto* next = new ui::Button(ui::Button::Type::System);
    // The button sits 26 points under the code row, at y 135, with a 20-point inset on each side.
    next->setFrame({20, m_codeTextField->frame().maxY() + 26, W - 40, 40});
    next->setTitle(QStringLiteral("下一步"));
    next->setTitleColor(ui::colors::white());
    next->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc7c26")));
    next->addTarget([this] { nextClick(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(next);
    m_nextButton = next;

    ZVPhoneResetViewController::addHelpLines(view(), H - 110);
}

void ZVZVMailFindViewController1::nextClick()
{
    auto* label = qobject_cast<ZVCheckCodeLabel*>(view()->viewWithTag(kCodeLabelTag));
    const QString mail = m_mailTextField->text();
    const QString typed = m_codeTextField->text();
    // Empty fields are reported first. The code comparison ignores case, so a typed "ab3k" matches
    // a drawn "AB3K".
    if (mail.isEmpty() || typed.isEmpty())
        ZVHUD::showError(QStringLiteral("请先输入邮箱或验证码"));
    else if (!label || typed.toLower() != label->code().toLower() || !validateEmail(mail))
        ZVHUD::showError(QStringLiteral("请输入正确的邮箱或验证码"));
    else
        postMail();
    // Every try, good or not, needs the next picture's code.
    if (label)
        label->drawRect();
}

void ZVZVMailFindViewController1::postMail()
{
    // The strong reference keeps the screen alive for the callback, which needs its navigation
    // controller.
    ui::Strong<ZVZVMailFindViewController1> self(this);
    const QString mail = m_mailTextField->text();
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("email"), mail}});
    ZVUserHTTPTool::sendMailCodeWithParam(
        param,
        [self, mail](std::shared_ptr<ZVSendMailModel> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                ZVHUD::showError(ZVError::unansweredChangeText());
                return;
            }
            if (result->state != u"1") {
                ZVHUD::showError(result->message);
                return;
            }
            auto* sent = new ZVMaiilSenderViewController();
            sent->setMail(mail);
            // Without a navigation controller the new screen has no owner and is deleted.
            if (auto* nav = self->navigationController())
                nav->pushViewController(sent, true);
            else
                delete sent;
        },
        [](const ZVError&) { ZVHUD::showError(ZVError::unansweredChangeText()); });
}
