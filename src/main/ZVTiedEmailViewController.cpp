#include "ZVTiedEmailViewController.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"
#include "ZVAccountInfoViewController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "ZVCodeCountdown.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVKeptAccountFields.h"
#include "ZVLostChanges.h"
#include "ZVUserModel.h"

#include <QDateTime>

void ZVTiedEmailViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // The first mail goes out before anything is laid out; the countdown finds its button below.
    const double W = view()->bounds().width();
    m_againButton = new ui::Button(ui::Button::Type::Custom);
    buttonClick(nullptr);

    view()->setBackgroundColor(ui::colors::white());
    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto* image = new ui::ImageView(ui::Rect{20, 20, 87, 75});
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    image->setImage(ui::Image::named(QStringLiteral("login_image_background_mail")));
    view()->addSubview(image);
    auto makeLabel = [this, W](double y, double h, const QString& text) {
        auto* label = new ui::Label({120, y, W - 120, h});
        label->setFont(ui::Font::systemFont(14));
        label->setTextColor(ZVColorFromHexString(QStringLiteral("#666666")));
        label->setNumberOfLines(0);
        label->setText(text);
        view()->addSubview(label);
        return label;
    };
    auto* sent = makeLabel(20, 20, QStringLiteral("邮件已发送到您的邮箱"));
    auto* address = makeLabel(sent->frame().y() + 22, 20, m_email);
    makeLabel(address->frame().y() + 24, 40, QStringLiteral("请登录你的邮箱查收并通过邮箱验证"));

    m_againButton->setFrame({20, image->frame().maxY() + 30, W - 40, 40});
    m_againButton->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(ZVColorFromHexString(QStringLiteral("#fc6c26")))));
    m_againButton->setTitleColor(ui::colors::white());
    m_againButton->addTarget([this] { buttonClick(m_againButton); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_againButton);
}

void ZVTiedEmailViewController::buttonClick(ui::Button* sender)
{
    codeView();
    if (sender)
        sender->setEnabled(false);
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    const QString userId = state.user() ? state.user()->userId : QString();
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userId"), userId}, {QStringLiteral("email"), m_email}, {QStringLiteral("token"), state.token()}});
    ui::Strong<ZVTiedEmailViewController> self(this);
    const bool first = sender == nullptr;
    const QString email = m_email;
    const QString emailKey = QStringLiteral("email");
    const QString draft = ZVAccountInfoViewController::draftOf(emailKey);
    // A resend answered while the rest still runs is disabled again by its next tick.
    const auto answered = [self, first] {
        if (!first)
            self->againButton()->setEnabled(true);
    };
    const auto sent = [self, first, userId, email, draft, answered] {
        ZVLostChanges::forget(draft);
        if (first) {
            auto& defaults = platform::UserDefaults::standard();
            QVariantMap record = defaults.dictionaryForKey(QLatin1String(kBindingRecordKey));
            record.insert(userId, QVariantMap{{QStringLiteral("email"), email}, {QStringLiteral("lastDate"), QDateTime::currentDateTime()}});
            defaults.setObject(record, QLatin1String(kBindingRecordKey));
        }
        // The school holds the address as waiting for its confirmation: 账户安全 shows it so at
        // once, though the user left this screen before the answer came.
        const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
        if (user && user->userId == userId) {
            user->email = email;
            user->emailStatus = QStringLiteral("3");
            platform::NotificationCenter::defaultCenter().post(QStringLiteral("ZVUserHeadChange"));
        }
        ZVHUD::showSuccess(QStringLiteral("发送邮件成功"), self->view());
        answered();
    };
    // A mail whose answer was lost is kept under the account's e-mail, and the user's record is
    // read at once: the school holding the address as sent, the mail went; otherwise trying again
    // is safe, and 账户安全 asks the school again until it can show what the school holds.
    const auto lostAnswer = [self, email, emailKey, draft, sent, answered] {
        ZVLostChanges::settleLost(draft, {{emailKey, email}}, ZVAccountInfoViewController::askHolds(emailKey),
                                  [sent](const QJsonObject&) { sent(); },
                                  [self, answered] {
                                      ZVHUD::showError(ZVError::unansweredChangeText(), self->view());
                                      ZVKeptAccountFields::leftUnsettled();
                                      answered();
                                  });
    };
    ZVBaseHTTPTool::baseRequestURL(
        QStringLiteral("system/sendBindEmailByEmail"), param,
        [self, sent, lostAnswer, answered](std::shared_ptr<ZVBaseHTTPResult> result) {
            // A gateway's own answer says nothing of whether the mail went out.
            if (!ZVLostChanges::isAnswer(result.get())) {
                lostAnswer();
                return;
            }
            if (result->state == u"1") {
                sent();
                return;
            }
            ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("请求失败") : result->message, self->view());
            answered();
        },
        [lostAnswer](const ZVError&) { lostAnswer(); });
}

void ZVTiedEmailViewController::codeView()
{
    ZVCodeCountdown::start(m_againButton, kCountdownSeconds, QStringLiteral("再次发送"), ZVCodeCountdown::Look::Disabled,
                           ui::Strong<ui::ViewController>(this));
}
