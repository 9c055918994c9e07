#include "ZVHomeWorkViewController.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "TextView.h"
#include "WebImage.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVReceivedDetailSupport.h"

ZVHomeWorkViewController::ZVHomeWorkViewController() = default;
ZVHomeWorkViewController::~ZVHomeWorkViewController() = default;

void ZVHomeWorkViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(QColor(255, 255, 255));

    // What the screen's interface file places: picture, name | position and time, the text,
    // then the look button.
    const double width = view()->bounds().width();
    m_avatarImageView = new ui::ImageView(ui::Rect(20, 20, 50, 50));
    m_avatarImageView->setImageNamed(QStringLiteral("menu_role_header_default"));
    view()->addSubview(m_avatarImageView);
    m_nameLabel = new ui::Label(ui::Rect(80, 22, 90, 18));
    m_nameLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#5477a7")));
    m_nameLabel->setFont(ui::Font::systemFont(15));
    view()->addSubview(m_nameLabel);
    m_positionLabel = new ui::Label(ui::Rect(180, 22, width - 200, 18));
    m_positionLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#787878")));
    m_positionLabel->setFont(ui::Font::systemFont(15));
    view()->addSubview(m_positionLabel);
    m_timeLabel = new ui::Label(ui::Rect(80, 48, width - 100, 16));
    m_timeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#a5a5a5")));
    m_timeLabel->setFont(ui::Font::systemFont(12));
    view()->addSubview(m_timeLabel);
    m_detailTextView = new ui::TextView(ui::Rect(20, kDetailTop, width - 40, 0));
    m_detailTextView->setEditable(false);
    m_detailTextView->setFont(ui::Font::systemFont(15));
    view()->addSubview(m_detailTextView);
    m_lookButton = new ui::Button(ui::Rect(20, kDetailTop + 20, width - 40, 40), ui::Button::Type::System);
    m_lookButton->setTitle(QStringLiteral("查看作业"));
    m_lookButton->setTitleColor(QColor(255, 255, 255));
    m_lookButton->setCornerRadius(5);
    view()->addSubview(m_lookButton);

    m_lookButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#03a9f4")));
}

void ZVHomeWorkViewController::postNotDetail()
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userid"), ZVReceivedDetailSupport::userId()},
                         {QStringLiteral("token"), ZVReceivedDetailSupport::token()},
                         {QStringLiteral("notificationid"), m_notificationid.isNull() ? QStringLiteral("") : m_notificationid}});
    ui::Strong<ZVHomeWorkViewController> self(this);
    ZVNoticationHTTPTool::notDetailWithParam(
        param,
        [self](std::shared_ptr<ZVNotDeliteModel> result) {
            self->m_notModel = std::move(result);
            self->dateDraw();
        },
        [](const ZVError&) {});
}

void ZVHomeWorkViewController::dateDraw()
{
    if (!isViewLoaded())
        return;
    const double width = view()->bounds().width() - 40;
    m_detailTextViewHeight = heightForString(m_notModel->content, 15, float(width));
    m_detailTextView->setFrame(ui::Rect(20, kDetailTop, width, m_detailTextViewHeight));
    // The text goes into the box at its final size, so that it shows from its first line.
    m_detailTextView->layoutIfNeeded();
    m_detailTextView->setText(m_notModel->content);
    m_lookButton->setY(m_detailTextView->frame().maxY() + 20);
    ui::WebImage::setImageWithURL(m_avatarImageView, m_notModel->userIcon, ui::Image::named(QStringLiteral("menu_role_header_default")));
    m_nameLabel->setText(m_notModel->userName);
    m_positionLabel->setText(m_notModel->userPosition);
    m_timeLabel->setText(plainDateText(m_notModel->time));
}

float ZVHomeWorkViewController::heightForString(const QString& text, float fontSize, float width)
{
    return ZVReceivedDetailSupport::heightForString(text, fontSize, width);
}

QString ZVHomeWorkViewController::plainDateText(const QString& milliseconds)
{
    return ZVCommonMethod::dateWithSecondTime(milliseconds.toLongLong()).toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
}
