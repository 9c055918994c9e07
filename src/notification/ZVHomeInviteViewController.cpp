#include "ZVHomeInviteViewController.h"

#include "AlertController.h"
#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ScrollView.h"
#include "WebImage.h"
#include "ZVAddFamilyModel.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVHUD.h"
#include "ZVLostChanges.h"
#include "ZVNotDeliteModel.h"
#include "ZVNotPageHeaderView.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVReceivedDetailSupport.h"
#include "ZVWorkFormat.h"

namespace {

ui::Label* inviteLabel(const ui::Rect& frame, const QString& text, const QString& colour, double size)
{
    auto* label = new ui::Label(frame);
    label->setText(text);
    label->setTextColor(ZVColorFromHexString(colour));
    label->setFont(ui::Font::systemFont(size));
    return label;
}

ui::Button* inviteButton(const ui::Rect& frame, const QString& title, const QString& colour)
{
    auto* button = new ui::Button(frame, ui::Button::Type::System);
    button->setBackgroundColor(ZVColorFromHexString(colour));
    button->setTitle(title);
    button->setTitleColor(QColor(255, 255, 255));
    button->setCornerRadius(5);
    return button;
}

// The title the join button shows instead of its action for an invitation no longer open, or
// a null text while it is open ("3" and every value not listed).
QString settledInviteTitle(const QString& eventStatus)
{
    switch (ZVWorkFormat::integerValue(eventStatus)) {
    case 1:
        return QStringLiteral("已加入");
    case 2:
        return QStringLiteral("已拒绝");
    case 0:
        return QStringLiteral("已解除关系");
    default:
        return {};
    }
}

} // namespace

ZVHomeInviteViewController::ZVHomeInviteViewController() : m_notModel(std::make_shared<ZVNotDeliteModel>()) { }
ZVHomeInviteViewController::~ZVHomeInviteViewController() = default;

void ZVHomeInviteViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    // The header is the page's title bar, its back button the way out: it shows from the start,
    // whatever becomes of the load.
    const ui::Size screen = ui::Screen::mainScreen().size();
    m_scrollView = new ui::ScrollView(ui::Rect(0, 0, screen.width, screen.height));
    view()->addSubview(m_scrollView);
    drawHeader(screen.width);
    postNotDetail();
}

void ZVHomeInviteViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // The page draws its own header; the screens under it show the bar again when they appear.
    if (ui::NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(true, false);
        nav->interactivePopGestureRecognizer()->setEnabled(false);
    }
    view()->setBackgroundColor(QColor(255, 255, 255));
}

void ZVHomeInviteViewController::postNotDetail()
{
    if (m_notificationid.isNull())
        m_notificationid = QStringLiteral("");
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userId"), ZVReceivedDetailSupport::userId()},
                         {QStringLiteral("token"), ZVReceivedDetailSupport::token()},
                         {QStringLiteral("notificationId"), m_notificationid},
                         {QStringLiteral("contentType"), m_contentType.isNull() ? QStringLiteral("") : m_contentType}});
    // Without the invitation nothing is offered to answer: the page under the header says why.
    m_load.setUp(view(), view(), ZVNotPageHeaderView::kHeight);
    m_load.request(this, &ZVNoticationHTTPTool::notDetailWithParam, param,
                   {.shown =
                        [this](std::shared_ptr<ZVNotDeliteModel> result) {
                            m_eventId = result->eventId;
                            m_notModel = std::move(result);
                            drawView();
                        },
                    .network = QStringLiteral("网络错误")});
}

void ZVHomeInviteViewController::drawView()
{
    const double width = ui::Screen::mainScreen().size().width;
    m_scrollView->setContentSize({width, 667});
    drawInviter();

    const auto inviter = m_notModel->familyInfos.isEmpty() ? nullptr : m_notModel->familyInfos.first();
    m_nameLabel
        = inviteLabel(ui::Rect(105, 174, 100, 20), inviter ? inviter->userName : QString(), QStringLiteral("#5477a7"), 14);
    m_scrollView->addSubview(m_nameLabel);
    const QString time = ZVCommonMethod::stringWithDate(ZVCommonMethod::dateWithSecondTime(m_notModel->time.toLongLong()));
    m_timeLabel = inviteLabel(ui::Rect(105, 194, 150, 20), time, QStringLiteral("#a5a5a5"), 13);
    m_scrollView->addSubview(m_timeLabel);

    auto* line = new ui::View(ui::Rect(15, m_inviterImageView->frame().maxY() + 15, width - 30, 1));
    line->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#d9d9d9")));
    m_scrollView->addSubview(line);
    m_contentLabel = inviteLabel(ui::Rect(15, line->frame().maxY() + 15, width - 30, 20), m_notModel->content,
                                 QStringLiteral("#333333"), 14);
    m_contentLabel->setNumberOfLines(1);
    m_scrollView->addSubview(m_contentLabel);
    m_membersLabel = inviteLabel(ui::Rect(15, m_contentLabel->frame().maxY() + 15, width - 30, 15), QStringLiteral("家庭成员"),
                                 QStringLiteral("#666666"), 14);
    m_scrollView->addSubview(m_membersLabel);

    drawMembers(m_membersLabel->frame().maxY() + 15, width);
    drawButtons(width);
}

void ZVHomeInviteViewController::drawHeader(double width)
{
    m_headerImageView = new ZVNotPageHeaderView(
        width, QStringLiteral("家庭邀请"), [this] { backClick(); }, [this] { moreClick(); });
    m_scrollView->addSubview(m_headerImageView);
}

void ZVHomeInviteViewController::drawInviter()
{
    // The picture reaches below the header, so it sits on the page over the header.
    const auto inviter = m_notModel->familyInfos.isEmpty() ? nullptr : m_notModel->familyInfos.first();
    m_inviterImageView = new ui::ImageView(ui::Rect(15, 130, 80, 80));
    ui::WebImage::setImageWithURL(m_inviterImageView, inviter ? inviter->userHead : QString(),
                                  ui::Image::named(QStringLiteral("menu_role_header_default")));
    m_scrollView->addSubview(m_inviterImageView);
}

ui::Label* ZVHomeInviteViewController::headerTitleLabel() const
{
    return m_headerImageView ? m_headerImageView->titleLabel() : nullptr;
}
ui::Button* ZVHomeInviteViewController::backButton() const
{
    return m_headerImageView ? m_headerImageView->backButton() : nullptr;
}
ui::Button* ZVHomeInviteViewController::moreButton() const
{
    return m_headerImageView ? m_headerImageView->moreButton() : nullptr;
}

void ZVHomeInviteViewController::drawMembers(double top, double width)
{
    const double side = (width - 90) / 5;
    const auto& people = m_notModel->familyInfos;
    m_memberTiles.clear();
    for (int k = 0; k + 1 < people.size() && k < kMaxMemberTiles; ++k) {
        const auto& member = people.at(k + 1);
        const int row = k / 5, column = k % 5;
        auto* tile = new ui::View(ui::Rect(15 + column * (side + 15), top + row * 115, side, 85));
        auto* picture = new ui::ImageView(ui::Rect(0, 0, side, side));
        picture->setCornerRadius(5);
        picture->setClipsToBounds(true);
        ui::WebImage::setImageWithURL(picture, member->userHead, ui::Image::named(QStringLiteral("menu_role_header_default")));
        tile->addSubview(picture);
        auto* name = inviteLabel(ui::Rect(0, side + 10, side, 15), member->userName, QStringLiteral("#333333"), 14);
        name->setTextAlignment(ui::TextAlignment::Center);
        tile->addSubview(name);
        m_scrollView->addSubview(tile);
        m_memberTiles.append(tile);
    }
}

void ZVHomeInviteViewController::drawButtons(double width)
{
    m_addButton = inviteButton(ui::Rect(20, 540, width - 40, 40), QStringLiteral("马上加入"), QStringLiteral("#06bc04"));
    m_scrollView->addSubview(m_addButton);
    m_refuseButton = inviteButton(ui::Rect(20, m_addButton->frame().maxY() + 10, width - 40, 40), QStringLiteral("拒绝邀请"),
                                  QStringLiteral("#ea4f4f"));
    m_scrollView->addSubview(m_refuseButton);

    const QString settled = settledInviteTitle(m_notModel->eventStatus);
    if (!settled.isNull()) {
        showSettled(settled);
        return;
    }
    m_addButton->addTarget([this] { addClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_refuseButton->addTarget([this] { refuseClick(); }, ui::ControlEvent::TouchUpInside, this);
}

void ZVHomeInviteViewController::backClick()
{
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ZVHomeInviteViewController::moreClick()
{
    presentViewController(ZVReceivedDetailSupport::deleteSheet(QStringLiteral("确定删除吗?"), [this] { postDelete(); }), true);
}

void ZVHomeInviteViewController::addClick() { postAddFamily(QStringLiteral("1")); }

void ZVHomeInviteViewController::refuseClick() { postAddFamily(QStringLiteral("0")); }

void ZVHomeInviteViewController::postAddFamily(const QString& type)
{
    // One answer at a time: a second tap before the reply would send the same answer again.
    if (m_answering)
        return;
    m_answering = true;
    // After a lost answer the school may hold it: the invitation is read first, and only one
    // still open is answered again.
    if (m_answerLost) {
        readAnswer(type, true);
        return;
    }
    sendAnswer(type);
}

void ZVHomeInviteViewController::sendAnswer(const QString& type)
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userid"), ZVReceivedDetailSupport::userId()},
                         {QStringLiteral("token"), ZVReceivedDetailSupport::token()},
                         {QStringLiteral("eventId"), m_eventId.isNull() ? QStringLiteral("") : m_eventId},
                         {QStringLiteral("type"), type}});
    ui::Strong<ZVHomeInviteViewController> self(this);
    ZVNoticationHTTPTool::addFamilyWithParam(
        param,
        [self, type](std::shared_ptr<ZVAddFamilyModel> result) {
            // After a lost answer a refusal may only say that the invitation was answered then.
            if (!ZVLostChanges::isAnswer(result.get()) || (self->m_answerLost && !ZVReceivedDetailSupport::stateIsOne(result->state))) {
                self->settleAnswer(type);
                return;
            }
            if (!ZVReceivedDetailSupport::stateIsOne(result->state)) {
                self->m_answering = false;
                ZVHUD::showError(QStringLiteral("操作失败"));
                return;
            }
            self->answerMade(type);
        },
        [self, type](const ZVError&) { self->settleAnswer(type); });
}

void ZVHomeInviteViewController::answerMade(const QString& type)
{
    ZVHUD::showSuccess(ZVWorkFormat::integerValue(type) == 1 ? QStringLiteral("加入成功") : QStringLiteral("拒绝成功"));
    ZVReceivedDetailSupport::leave(this);
}

void ZVHomeInviteViewController::settleAnswer(const QString& type)
{
    m_answerLost = true;
    readAnswer(type, false);
}

void ZVHomeInviteViewController::readAnswer(const QString& type, bool beforeSending)
{
    // The invitation, read again, says whether the school took an answer, and which.
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userId"), ZVReceivedDetailSupport::userId()},
                         {QStringLiteral("token"), ZVReceivedDetailSupport::token()},
                         {QStringLiteral("notificationId"), m_notificationid},
                         {QStringLiteral("contentType"), m_contentType.isNull() ? QStringLiteral("") : m_contentType}});
    ui::Strong<ZVHomeInviteViewController> self(this);
    ZVNoticationHTTPTool::notDetailWithParam(
        param,
        [self, type, beforeSending](std::shared_ptr<ZVNotDeliteModel> result) {
            const bool read = ZVLostChanges::isAnswer(result.get()) && ZVReceivedDetailSupport::stateIsOne(result->state);
            const QString settled = settledInviteTitle(result->eventStatus);
            if (read && settled.isNull() && beforeSending) {
                // Still open: the lost answer was not taken, and this one goes.
                self->sendAnswer(type);
                return;
            }
            self->m_answering = false;
            if (!read || settled.isNull()) {
                // Still open, or not to be read: no answer was taken, and trying again is safe.
                ZVHUD::showError(ZVError::unansweredChangeText());
                return;
            }
            const int status = ZVWorkFormat::integerValue(result->eventStatus);
            const bool joining = ZVWorkFormat::integerValue(type) == 1;
            if (status == (joining ? 1 : 2)) {
                self->answerMade(type);
                return;
            }
            // Taken otherwise: shown as the school holds it. The earlier answer of the other kind
            // that was lost is the school's, told as done; this one was not sent.
            self->m_notModel->eventStatus = result->eventStatus;
            self->showSettled(settled);
            if (beforeSending && (status == 1 || status == 2))
                ZVHUD::showSuccess(status == 1 ? QStringLiteral("已加入成功，这次的拒绝未发送")
                                               : QStringLiteral("已拒绝成功，这次的加入未发送"));
            else if (status == 0)
                // The relation ended: nothing is left to answer, and trying again cannot change
                // it. Told as the invitation's end, not as a failure; the answer tapped now was not
                // sent, and one sent before the read was not taken.
                ZVHUD::showSuccess(QStringLiteral("已解除关系，这次的") + (joining ? QStringLiteral("加入") : QStringLiteral("拒绝"))
                                   + (beforeSending ? QStringLiteral("未发送") : QStringLiteral("未生效")));
            else
                ZVHUD::showError(QStringLiteral("该邀请已处理：") + settled);
        },
        [self](const ZVError&) {
            self->m_answering = false;
            ZVHUD::showError(ZVError::unansweredChangeText());
        });
}

void ZVHomeInviteViewController::showSettled(const QString& settled)
{
    m_addButton->removeAllTargets();
    m_refuseButton->removeAllTargets();
    m_addButton->setBackgroundColor(QColor(128, 128, 128));
    m_addButton->setTitle(settled);
    m_refuseButton->setHidden(true);
}

void ZVHomeInviteViewController::postDelete()
{
    if (m_notModel->notificationId.isNull())
        m_notModel->notificationId = QStringLiteral("");
    ZVReceivedDetailSupport::deleteCopyAndLeave(this, m_notModel->notificationId, m_notModel->time);
}
