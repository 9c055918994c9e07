/*
 * Shows the address a reset link went to, with a resend button. Resending posts the address to
 * ZVUserHTTPTool::sendMailCodeWithParam, and a state of "1" makes the button count down
 * kCountdownSeconds (30) through ZVCodeCountdown. setMail must be called before the view loads,
 * because the label's text is built from the address only once.
 */
#include "ZVMaiilSenderViewController.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCodeCountdown.h"
#include "ZVCommonFunctions.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVLostChanges.h"
#include "ZVSendMailModel.h"
#include "ZVUserHTTPTool.h"

void ZVMaiilSenderViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double W = ui::Screen::mainScreen().size().width;
    setTitle(QStringLiteral("邮箱重置密码"));
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));

    auto* image = new ui::ImageView(ui::Rect{20, 20, 60, 60});
    image->setImage(ui::Image::named(QStringLiteral("login_image_background_mail")));
    view()->addSubview(image);

    m_emailLabel = new ui::Label({95, 20, W - 115, 40});
    m_emailLabel->setFont(ui::Font::systemFont(14));
    m_emailLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_emailLabel->setNumberOfLines(2);
    m_emailLabel->setText(QStringLiteral("已将重置连接发送您的邮箱%1").arg(m_mail));
    view()->addSubview(m_emailLabel);

    m_warnLabel = new ui::Label({95, m_emailLabel->frame().maxY() + 5, W - 115, 40});
    m_warnLabel->setFont(ui::Font::systemFont(13));
    m_warnLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#798b9a")));
    m_warnLabel->setNumberOfLines(0);
    m_warnLabel->setText(QStringLiteral("请登录邮箱点击链接重置密码,没有收到可再次发送"));
    view()->addSubview(m_warnLabel);

    m_nextSendButton = new ui::Button(ui::Button::Type::Custom);
    m_nextSendButton->setFrame({20, m_warnLabel->frame().maxY() + 30, W - 40, 44});
    m_nextSendButton->setTitle(QStringLiteral("再次发送"));
    m_nextSendButton->setTitleColor(ui::colors::white());
    m_nextSendButton->setCornerRadius(4);
    m_nextSendButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc7c26")));
    m_nextSendButton->addTarget([this] { nextClick(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_nextSendButton);
}

void ZVMaiilSenderViewController::nextClick() { postMail(); }

void ZVMaiilSenderViewController::postMail()
{
    ui::Strong<ZVMaiilSenderViewController> self(this);
    // The base parameters carry the address under "email".
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("email"), m_mail}});
    ZVUserHTTPTool::sendMailCodeWithParam(
        param,
        [self](std::shared_ptr<ZVSendMailModel> result) {
            // A result that ZVLostChanges::isAnswer does not accept gets the same text as a failed
            // request. Of the rest, only state "1" counts as sent, and any other state shows the
            // server's message.
            if (!ZVLostChanges::isAnswer(result.get()))
                ZVHUD::showError(ZVError::unansweredChangeText());
            else if (result->state == u"1")
                self->codeView();
            else
                ZVHUD::showError(result->message);
        },
        [](const ZVError&) { ZVHUD::showError(ZVError::unansweredChangeText()); });
}

void ZVMaiilSenderViewController::codeView()
{
    // Starts ZVCodeCountdown on the resend button for 30 seconds, with "再次发送" as its title and the
    // Pale look.
    ZVCodeCountdown::start(m_nextSendButton, kCountdownSeconds, QStringLiteral("再次发送"), ZVCodeCountdown::Look::Pale,
                           ui::Strong<ui::ViewController>(this));
}
