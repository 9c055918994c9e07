/*
 * Shows a homework-reminder notification as a text detail page, with the sender's position beside
 * the name and a look button under the text. viewDidLoad builds the empty layout. postNotDetail
 * loads the detail through the shared support code and hands the model to dateDraw, which fills
 * the page and moves the button. The page must exist before dateDraw can draw anything.
 */
#include "ZVHomeWorkViewController.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "TextView.h"
#include "WebImage.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVNotTextDetailView.h"
#include "ZVReceivedDetailSupport.h"

ZVHomeWorkViewController::ZVHomeWorkViewController() = default;
ZVHomeWorkViewController::~ZVHomeWorkViewController() = default;

void ZVHomeWorkViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(QColor(255, 255, 255));

    // The notice layout, with the position after the name and the look button below the text.
    const double width = view()->bounds().width();
    m_page = new ZVNotTextDetailView(width);
    // The name is kept to 90 points wide. The position label starts at x 180 on the name's row and
    // ends 20 points from the right edge.
    m_page->nameLabel()->setWidth(90);
    m_page->textView()->setFont(ui::Font::systemFont(15));
    view()->addSubview(m_page);
    m_positionLabel = new ui::Label(ui::Rect(180, 22, width - 200, 20));
    m_positionLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#787878")));
    m_positionLabel->setFont(ui::Font::systemFont(15));
    m_page->addSubview(m_positionLabel);
    // Placed 20 points below the page as first laid out; dateDraw moves it once the text has set
    // the page's height.
    m_lookButton = new ui::Button(ui::Rect(20, m_page->frame().maxY() + 20, width - 40, 40), ui::Button::Type::System);
    m_lookButton->setTitle(QStringLiteral("查看作业"));
    m_lookButton->setTitleColor(QColor(255, 255, 255));
    m_lookButton->setCornerRadius(5);
    view()->addSubview(m_lookButton);

    m_lookButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#03a9f4")));
}

void ZVHomeWorkViewController::postNotDetail()
{
    // The load is the screen's own: no answer reaches a screen that has gone.
    ZVReceivedDetailSupport::loadPlainDetail(this, m_load, view(), m_notificationid,
                                             [this](std::shared_ptr<ZVNotDeliteModel> result) {
                                                 m_notModel = std::move(result);
                                                 dateDraw();
                                             });
}

void ZVHomeWorkViewController::dateDraw()
{
    // Before viewDidLoad there is no page to fill, so a reply that arrives earlier is dropped
    // without being drawn.
    if (!m_page)
        return;
    // The returned text height is kept for detailTextViewHeight. The button is moved only after
    // this call because the page's bottom follows the text.
    m_detailTextViewHeight = m_page->setText(m_notModel->content, 15);
    m_lookButton->setY(m_page->frame().maxY() + 20);
    ui::WebImage::setImageWithURL(m_page->avatarImageView(), m_notModel->userIcon,
                                  ui::Image::named(QStringLiteral("menu_role_header_default")));
    m_page->nameLabel()->setText(m_notModel->userName);
    m_positionLabel->setText(m_notModel->userPosition);
    m_page->timeLabel()->setText(plainDateText(m_notModel->time));
}

float ZVHomeWorkViewController::heightForString(const QString& text, float fontSize, float width)
{
    return ZVReceivedDetailSupport::heightForString(text, fontSize, width);
}

QString ZVHomeWorkViewController::plainDateText(const QString& milliseconds)
{
    // A text that is not a number reads as 0. The time is turned to UTC, and the offset is written
    // as a fixed "+0000".
    return ZVCommonMethod::dateWithSecondTime(milliseconds.toLongLong()).toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
}
