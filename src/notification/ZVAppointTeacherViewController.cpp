#include "ZVAppointTeacherViewController.h"

#include "AlertController.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "TextView.h"
#include "WebImage.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVReceivedDetailSupport.h"

ZVAppointTeacherViewController::ZVAppointTeacherViewController() : m_notModel(std::make_shared<ZVNotDeliteModel>()) {}
ZVAppointTeacherViewController::~ZVAppointTeacherViewController() = default;

void ZVAppointTeacherViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    postNotDetail();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(QColor(255, 255, 255));

    // What the screen's interface file places: picture, name and time in a row, the text below.
    const double width = view()->bounds().width();
    m_avatarImageView = new ui::ImageView(ui::Rect(20, 20, 50, 50));
    m_avatarImageView->setImageNamed(QStringLiteral("menu_role_header_default"));
    view()->addSubview(m_avatarImageView);
    m_titleLabel = new ui::Label(ui::Rect(80, 22, width - 100, 20));
    view()->addSubview(m_titleLabel);
    m_timeLabel = new ui::Label(ui::Rect(80, 48, width - 100, 16));
    view()->addSubview(m_timeLabel);
    m_detailLabel = new ui::Label(ui::Rect(20, kDetailTop - 5, width - 40, 0));
    view()->addSubview(m_detailLabel);
    m_detailTextView = new ui::TextView(ui::Rect(20, kDetailTop, width - 40, 0));
    m_detailTextView->setEditable(false);
    m_detailTextView->setFont(ui::Font::systemFont(14));
    m_detailTextView->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    view()->addSubview(m_detailTextView);

    m_moreButton = new ui::Button(ui::Rect(0, 0, 23, 5), ui::Button::Type::System);
    m_moreButton->setBackgroundImage(ui::Image::named(QStringLiteral("notificationCenter_image_more")));
    m_moreButton->addTarget([this] { rightClick(); }, ui::ControlEvent::TouchUpInside, this);
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_moreButton));

    m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#5477a7")));
    m_titleLabel->setFont(ui::Font::systemFont(15));
    m_timeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#a5a5a5")));
    m_timeLabel->setFont(ui::Font::systemFont(12));
}

void ZVAppointTeacherViewController::postNotDetail()
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userid"), ZVReceivedDetailSupport::userId()},
                         {QStringLiteral("token"), ZVReceivedDetailSupport::token()},
                         {QStringLiteral("notificationid"), m_notificationid.isNull() ? QStringLiteral("") : m_notificationid}});
    ui::Strong<ZVAppointTeacherViewController> self(this);
    // Any reply is shown as it comes: a refusal has empty fields and so empties the screen.
    ZVNoticationHTTPTool::notDetailWithParam(
        param,
        [self](std::shared_ptr<ZVNotDeliteModel> result) {
            self->m_notModel = std::move(result);
            self->data();
        },
        [](const ZVError&) {});
}

void ZVAppointTeacherViewController::data()
{
    setTitle(m_notModel->title);
    const auto sender = m_notModel->familyInfos.isEmpty() ? nullptr : m_notModel->familyInfos.first();
    m_titleLabel->setText(sender ? sender->userName : QString());
    ui::WebImage::setImageWithURL(m_avatarImageView, sender ? sender->userHead : QString(),
                                  ui::Image::named(QStringLiteral("menu_role_header_default")));
    m_timeLabel->setText(m_notModel->time);

    const double width = view()->bounds().width() - 40;
    m_detailHeight = heightForString(m_notModel->content, 14, float(width));
    m_detailTextView->setFrame(ui::Rect(20, kDetailTop, width, m_detailHeight));
    // The text goes into the box at its final size, so that it shows from its first line.
    m_detailTextView->layoutIfNeeded();
    m_detailTextView->setText(m_notModel->content);
}

float ZVAppointTeacherViewController::heightForString(const QString& text, float fontSize, float width)
{
    return ZVReceivedDetailSupport::heightForString(text, fontSize, width);
}

void ZVAppointTeacherViewController::rightClick()
{
    presentViewController(ZVReceivedDetailSupport::deleteSheet(QString(), [this] { postDeleteNot(); }), true);
}

void ZVAppointTeacherViewController::postDeleteNot()
{
    ZVReceivedDetailSupport::deleteReceived(
        m_inboxId,
        [](std::shared_ptr<ZVDeleteNot> result) {
            if (ZVReceivedDetailSupport::stateIsOne(result->state))
                platform::NotificationCenter::defaultCenter().post(QStringLiteral("begainReceivePost"));
        },
        [](const ZVError&) {});
}
