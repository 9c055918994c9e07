#include "ZVParentsInitViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Label.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "ZVAppRoot.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVHUD.h"
#include "ZVLoginResult.h"
#include "ZVParentInit.h"
#include "ZVSetParentInitModel.h"
#include "ZVTextField.h"
#include "ZVUserHTTPTool.h"
#include "ZVUserModel.h"
#include "ZVWorkFormat.h"

namespace {
const QString kLight = QStringLiteral("light");
const QString kGray = QStringLiteral("gray");
const QString kGrayTitle = QStringLiteral("#ffba99");
} // namespace

ZVParentsInitViewController::ZVParentsInitViewController() = default;

ZVParentsInitViewController::~ZVParentsInitViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void ZVParentsInitViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double W = ui::Screen::mainScreen().size().width;
    setTitle(QStringLiteral("信息设置"));
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));

    m_rightButton = new ui::Button(ui::Button::Type::System);
    m_rightButton->setFrame({0, 0, 30, 30});
    m_rightButton->setTitle(QStringLiteral("保存"));
    m_rightButton->titleLabel()->setFont(ui::Font::systemFont(15));
    m_rightButton->setTitleColor(ZVColorFromHexString(kGrayTitle));
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_rightButton));

    m_nameTextField = new ZVTextField({0, 14, W, 40});
    m_nameTextField->setBackgroundColor(ui::colors::white());
    m_nameTextField->setPlaceholder(QStringLiteral("请填写您的真实姓名"));
    m_nameTextField->setDelegate(this);
    m_nameTextField->addTarget([this] { textChange(); }, ui::ControlEvent::EditingChanged, this);
    view()->addSubview(m_nameTextField);

    m_parentTextField = new ZVTextField({0, m_nameTextField->frame().maxY() + 10, W, 40});
    m_parentTextField->setBackgroundColor(ui::colors::white());
    m_parentTextField->setUserInteractionEnabled(false);
    view()->addSubview(m_parentTextField);

    m_phoneTextField = new ZVTextField({0, m_parentTextField->frame().maxY() + 10, W, 40});
    m_phoneTextField->setBackgroundColor(ui::colors::white());
    m_phoneTextField->setUserInteractionEnabled(false);
    view()->addSubview(m_phoneTextField);

    m_hint = new ui::Label({10, m_phoneTextField->frame().maxY() + 10, 190, 20});
    m_hint->setText(QStringLiteral("出于对学生的保护,填写您的真实资料"));
    // Small enough for the whole sentence to fit its 190 points.
    m_hint->setFont(ui::Font::systemFont(11));
    m_hint->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    view()->addSubview(m_hint);

    // Over the two empty fields and the hint under them; the name above stays to be typed.
    m_load.setUp(view(), view(), m_parentTextField->frame().minY());
    requestRelationAndMobile();

    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kLight, [this](const platform::Notification&) { light(); });
    center.addObserver(this, kGray, [this](const platform::Notification&) { gray(); });
}

void ZVParentsInitViewController::textChange()
{
    platform::NotificationCenter::defaultCenter().post(m_nameTextField->text().isEmpty() ? kGray : kLight);
}

void ZVParentsInitViewController::light()
{
    m_rightButton->setTitleColor(ui::colors::white());
    // Once the name has held a character the button saves, even after it is emptied again.
    if (!m_saves) {
        m_saves = true;
        m_rightButton->addTarget([this] { save(); }, ui::ControlEvent::TouchUpInside, this);
    }
}

void ZVParentsInitViewController::gray() { m_rightButton->setTitleColor(ZVColorFromHexString(kGrayTitle)); }

void ZVParentsInitViewController::requestRelationAndMobile()
{
    m_load.request(this, &ZVUserHTTPTool::parentInitWithParam, ZVBaseHTTPParam::paramWithDict({}),
                   {.shown =
                        [this](std::shared_ptr<ZVParentInit> result) {
                            m_parentTextField->setText(result->relationName);
                            m_phoneTextField->setText(result->mobile);
                        },
                    .refusal = QStringLiteral("网络错误"),
                    .network = QStringLiteral("网络错误")});
}

ZVLostChanges::Ask ZVParentsInitViewController::savedAsk()
{
    return [](const ZVLostChanges::Lost& lost, ZVLostChanges::Told told) {
        const QString name = lost.keys.value(QStringLiteral("userName")).toString().trimmed();
        ZVUserHTTPTool::userInfoWithParam(
            ZVBaseHTTPParam::paramWithDict({}),
            [name, told](std::shared_ptr<ZVLoginResult> result) {
                if (ZVWorkFormat::integerValue(result->state) != 1 || !result->user) {
                    told(ZVLostChanges::Held::Unknown, {});
                    return;
                }
                // The set-up is made when the parent goes straight to the home under that name.
                const bool made = ZVWorkFormat::integerValue(result->user->status) == 1 && result->user->userName == name;
                told(made ? ZVLostChanges::Held::Yes : ZVLostChanges::Held::No, {{QStringLiteral("userName"), result->user->userName}});
            },
            [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
    };
}

QString ZVParentsInitViewController::draft()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return QStringLiteral("setup/%1/parent-init").arg(user ? user->userId : QString());
}

void ZVParentsInitViewController::save()
{
    // The screen is kept until the answer: the home replaces it then.
    ui::Strong<ZVParentsInitViewController> self(this);
    const QString name = m_nameTextField->text();
    const QString draftName = draft();
    // The home shows the parent under the name the school now holds: the one saved, as the
    // school keeps it (trimmed).
    const auto saved = [](const QString& message, const QString& savedName) {
        ZVHUD::showSuccess(message.isEmpty() ? QStringLiteral("提交成功") : message);
        if (auto user = ZVCommonVariable::sharedZVCommonVariable().user()) {
            user->status = QStringLiteral("1");
            user->userName = savedName.trimmed();
        }
        ZVAppRoot::setRootViewControllerWithType(ZVRootTypeHome);
    };
    // Not known: the name typed stays, and the next 保存 asks the school first.
    const auto unsettled = [self] { ZVHUD::showError(ZVError::unansweredChangeText()); };
    const QJsonObject keys{{QStringLiteral("userName"), name}};
    const auto lostAnswer = [self, draftName, keys, name, saved, unsettled] {
        ZVLostChanges::settleLost(draftName, keys, savedAsk(), [saved, name](const QJsonObject&) { saved(QString(), name); }, unsettled);
    };
    const auto send = [self, keys, name, saved, lostAnswer] {
        ZVUserHTTPTool::SetParentsInfoWithParam(
            ZVBaseHTTPParam::paramWithDict(keys),
            [self, name, saved, lostAnswer](std::shared_ptr<ZVSetParentInitModel> result) {
                if (!ZVLostChanges::isAnswer(result.get()))
                    lostAnswer();
                else if (ZVWorkFormat::integerValue(result->state) == 1)
                    saved(result->message, name);
                else
                    ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("提交失败") : result->message);
            },
            [self, lostAnswer](const ZVError&) { lostAnswer(); });
    };
    // The name is set, not added: after a lost save, the same name is not sent again when the
    // school holds it, and a name typed since is sent, since the set-up takes the last one.
    ZVLostChanges::sendOnce(draftName, keys, ZVLostChanges::IfChanged::Send, {}, savedAsk(), send,
                            [self, saved, name](const QJsonObject&) { saved(QString(), name); }, {}, unsettled);
}
