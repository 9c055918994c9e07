/*
 * Detail screen for one received school notification. viewDidLoad creates the white container
 * m_view1, starts the detail request and puts the delete button in the title bar. A reply with
 * state 1 is stored in m_notModel, and data() lays out the sender rows, then the attachment strip,
 * then the body below it. Tapping a thumbnail lays the full-size picture over the container. The
 * delete button confirms through a sheet, then hands the inbox id and the notice's time to
 * ZVReceivedDetailSupport. tapClick and postDelete both allow for m_notModel still being empty.
 */
#include "ZVSchoolNotificationViewController.h"

#include "AlertController.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "ScrollView.h"
#include "TextView.h"
#include "WebImage.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVNotDeliteModel.h"
#include "ZVNotDeliteResourceModel.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVReceivedDetailSupport.h"
#include "ZVWorkFormat.h"

namespace {

// A line of 1 point along the top of an area, its icon and its heading, as both areas have them.
void addSchoolAreaHeading(ui::View* area, double width, const QString& icon, const QString& heading, double headingWidth)
{
    auto* line = new ui::View(ui::Rect(20, 0, width - 40, 1));
    line->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#666666")));
    area->addSubview(line);
    auto* image = new ui::ImageView(ui::Rect(20, 10, 20, 20));
    image->setImageNamed(icon);
    area->addSubview(image);
    // The icon spans x 20 to 40, so the heading starts 7 points after it.
    auto* label = new ui::Label(ui::Rect(47, 10, headingWidth, 20));
    label->setText(heading);
    label->setTextColor(ZVColorFromHexString(QStringLiteral("#666666")));
    area->addSubview(label);
}

} // namespace

ZVSchoolNotificationViewController::ZVSchoolNotificationViewController() = default;
ZVSchoolNotificationViewController::~ZVSchoolNotificationViewController() = default;

void ZVSchoolNotificationViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // The container takes the view's bounds as they are at load time, and every later part is
    // added to it.
    m_view1 = new ui::View(view()->bounds());
    m_view1->setBackgroundColor(QColor(255, 255, 255));
    view()->addSubview(m_view1);

    // The request goes out before the title bar button exists; postDelete works with or without a
    // loaded model.
    postNotDetail();

    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(QColor(255, 255, 255));

    m_deleteButton = new ui::Button(ui::Rect(0, 0, 20, 23), ui::Button::Type::System);
    m_deleteButton->setBackgroundImage(ui::Image::named(QStringLiteral("notificationCenter_image_delete-1")));
    m_deleteButton->addTarget([this] { rightClick(); }, ui::ControlEvent::TouchUpInside, this);
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_deleteButton));
}

void ZVSchoolNotificationViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    view()->setBackgroundColor(QColor(255, 255, 255));
}

void ZVSchoolNotificationViewController::postNotDetail()
{
    // A null id is turned into the empty string so the request and later uses see a non-null
    // value.
    if (m_notificationid.isNull())
        m_notificationid = QStringLiteral("");
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userid"), ZVReceivedDetailSupport::userId()},
                         {QStringLiteral("token"), ZVReceivedDetailSupport::token()},
                         {QStringLiteral("notificationid"), m_notificationid},
                         {QStringLiteral("contentType"), m_contentType.isNull() ? QStringLiteral("") : m_contentType}});
    // The screen shows the notice once, when it has come; until then no empty fields pass for it.
    // A refusal says "加载失败" whatever the school's message.
    m_load.setUp(m_view1, m_view1, 0);
    m_load.request(this, &ZVNoticationHTTPTool::notDetailWithParam, param,
                   {.shown =
                        [this](std::shared_ptr<ZVNotDeliteModel> result) {
                            // The model is stored before data() runs, because data() reads it.
                            m_notModel = std::move(result);
                            data();
                        },
                    .refusal = QStringLiteral("加载失败"),
                    .ownRefusal = true,
                    .network = QStringLiteral("加载失败...")});
}

void ZVSchoolNotificationViewController::data()
{
    // data() runs only from the shown callback, after m_notModel is set.
    const ZVNotDeliteModel& model = *m_notModel;
    const double width = view()->bounds().width();
    setTitle(model.title);

    m_avatar = new ui::ImageView(ui::Rect(20, 20, 50, 50));
    ui::WebImage::setImageWithURL(m_avatar, model.userIcon, ui::Image::named(QStringLiteral("menu_role_header_default")));
    m_view1->addSubview(m_avatar);

    // The name gets 90 points (x 80 to 170), the divider sits at 179 and the position starts at
    // 190.
    m_nameLabel = new ui::Label(ui::Rect(80, 20, 90, 16));
    m_nameLabel->setText(model.userName);
    m_nameLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#5477a7")));
    m_view1->addSubview(m_nameLabel);

    m_lineView = new ui::View(ui::Rect(179, 20, 1, 18));
    m_lineView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#d9d9d9")));
    m_view1->addSubview(m_lineView);

    m_positionLabel = new ui::Label(ui::Rect(190, 20, 140, 18));
    m_positionLabel->setText(model.userPosition);
    m_positionLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#787878")));
    m_positionLabel->setFont(ui::Font::systemFont(16));
    m_view1->addSubview(m_positionLabel);

    m_timeLabel = new ui::Label(ui::Rect(80, 41, 140, 20));
    // The time is parsed as whole seconds; an empty or non-numeric time gives 0.
    m_timeLabel->setText(ZVCommonMethod::stringWithDate(ZVCommonMethod::dateWithSecondTime(model.time.toLongLong())));
    m_timeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#a5a5a5")));
    m_timeLabel->setFont(ui::Font::systemFont(16));
    m_view1->addSubview(m_timeLabel);

    // A school's administrator account writes in the school's name: no position beside it.
    const bool byAdministrator = model.userName.endsWith(QStringLiteral("管理员"));
    // Only the divider is hidden; the position label stays in place with whatever text the model
    // gives it.
    m_lineView->setHidden(ZVWorkFormat::integerValue(model.sendType) == 0 || byAdministrator);

    // The attachment area is laid out first, because the body's top depends on whether that area
    // is hidden.
    layoutAttachments(width);
    const bool withAttachments = !m_attachmentsView->isHidden();
    // With attachments the body starts at 95 + 160 = 255. Without them it starts at the time
    // label's bottom (41 + 20 = 61) plus 20, which is 81.
    layoutBody(withAttachments ? kAttachmentsTop + kAreaHeight : m_timeLabel->frame().maxY() + 20, width);
}

void ZVSchoolNotificationViewController::layoutAttachments(double width)
{
    const auto& resources = m_notModel->resources;
    // The area is always created and only hidden when there are no resources, so its pointer is
    // set after every layout.
    m_attachmentsView = new ui::View(ui::Rect(0, kAttachmentsTop, width, kAreaHeight));
    m_attachmentsView->setHidden(resources.isEmpty());
    m_view1->addSubview(m_attachmentsView);
    addSchoolAreaHeading(m_attachmentsView, width, QStringLiteral("notificationCenter_image_ accessory"),
                         QStringLiteral("附件(%1)").arg(resources.size()), 100);
    // This relies on the heading label being the last subview that addSchoolAreaHeading adds; if
    // the helper's order changes, the cast gives nullptr.
    m_attachmentsLabel = qobject_cast<ui::Label*>(m_attachmentsView->subviews().last());

    m_attachmentsScroll = new ui::ScrollView(ui::Rect(15, 40, width - 15, 87));
    m_attachmentsScroll->setShowsHorizontalScrollIndicator(false);
    // Each thumbnail is 81 points wide and placed at a 91-point step, leaving 10-point gaps: 3
    // pictures give a content width of 273.
    m_attachmentsScroll->setContentSize({kThumbStep * resources.size(), 87});
    m_attachmentsView->addSubview(m_attachmentsScroll);
    // The list is cleared first so it holds only the thumbnails of this layout.
    m_thumbnails.clear();
    for (int i = 0; i < resources.size(); ++i) {
        auto* thumb = new ui::ImageView(ui::Rect(kThumbStep * i, 0, 81, 87));
        ui::WebImage::setImageWithURL(thumb, resources.at(i)->smallUrl);
        thumb->setTag(i);
        thumb->setUserInteractionEnabled(true);
        // The index is captured by value, and tapClick checks its range again against the current
        // model.
        thumb->addGestureRecognizer(new ui::TapGestureRecognizer([this, i](ui::GestureRecognizer*) { tapClick(i); }));
        m_attachmentsScroll->addSubview(thumb);
        m_thumbnails.append(thumb);
    }
}

void ZVSchoolNotificationViewController::layoutBody(double top, double width)
{
    m_bodyView = new ui::View(ui::Rect(0, top, width, kAreaHeight));
    m_view1->addSubview(m_bodyView);
    addSchoolAreaHeading(m_bodyView, width, QStringLiteral("notificationCenter_image_mainbody"), QStringLiteral("正文"), 50);

    // The text view is inset 26 points on each side, so it is 52 points narrower than the screen.
    m_contentTextView = new ui::TextView(ui::Rect(26, 45, width - 52, 200));
    m_contentTextView->setText(m_notModel->content);
    m_contentTextView->setTextColor(ZVColorFromHexString(QStringLiteral("#787878")));
    m_contentTextView->setFont(ui::Font::systemFont(14));
    m_contentTextView->setEditable(false);
    m_bodyView->addSubview(m_contentTextView);
}

void ZVSchoolNotificationViewController::tapClick(int index)
{
    // A tap before the model arrives, or with an index outside the resources, does nothing.
    if (!m_notModel || index < 0 || index >= m_notModel->resources.size())
        return;
    const ui::Size screen = ui::Screen::mainScreen().size();
    auto* full = new ui::ImageView(ui::Rect(0, 0, screen.width, screen.height - 64));
    // The whole picture at its own shape, on black where it leaves the frame.
    full->setContentMode(ui::ContentMode::ScaleAspectFit);
    full->setBackgroundColor(Qt::black);
    ui::WebImage::setImageWithURL(full, m_notModel->resources.at(index)->url);
    full->setUserInteractionEnabled(true);
    // The tap handler holds a QPointer, so it does nothing if the picture view is already
    // destroyed; otherwise the tap removes the overlay.
    QPointer<ui::ImageView> shown(full);
    full->addGestureRecognizer(new ui::TapGestureRecognizer([shown](ui::GestureRecognizer*) {
        if (shown)
            shown->removeFromSuperview();
    }));
    m_view1->addSubview(full);
    // Only the latest overlay is remembered; each tap adds a new one, and earlier ones stay until
    // they are tapped.
    m_avaImageView = full;
}

void ZVSchoolNotificationViewController::rightClick()
{
    // postDelete runs only from the sheet's destructive action; cancelling does nothing.
    presentViewController(ZVReceivedDetailSupport::deleteSheet(QStringLiteral("确定删除吗?"), [this] { postDelete(); }), true);
}

void ZVSchoolNotificationViewController::postDelete()
{
    // A null inbox id is sent as the empty string.
    if (m_inboxId.isNull())
        m_inboxId = QStringLiteral("");
    // Before the model loads, the time is empty, and the lost-delete check then reads it as 0.
    ZVReceivedDetailSupport::deleteCopyAndLeave(this, m_inboxId, m_notModel ? m_notModel->time : QString());
}
