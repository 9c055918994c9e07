/*
 * Runs the appointment notice screen. viewDidLoad builds the page and the more button, then starts
 * the detail load through ZVReceivedDetailSupport. The load's reply replaces the model, and data()
 * fills the page from it. The more button presents a delete sheet, and the delete's reply decides
 * what the centre is told about this inbox copy.
 */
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
#include "ZVCommonFunctions.h"
#include "ZVNotTextDetailView.h"
#include "ZVLostChanges.h"
#include "ZVReceivedDetailSupport.h"

// It starts with an empty record, so notModel() and data() never dereference a null pointer before
// the reply arrives.
ZVAppointTeacherViewController::ZVAppointTeacherViewController() : m_notModel(std::make_shared<ZVNotDeliteModel>()) {}
ZVAppointTeacherViewController::~ZVAppointTeacherViewController() = default;

void ZVAppointTeacherViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(QColor(255, 255, 255));
    // The page is sized to the view's width at load time.
    m_page = new ZVNotTextDetailView(view()->bounds().width());
    m_page->textView()->setFont(ui::Font::systemFont(14));
    m_page->textView()->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    view()->addSubview(m_page);

    m_moreButton = new ui::Button(ui::Rect(0, 0, 23, 5), ui::Button::Type::System);
    m_moreButton->setBackgroundImage(ui::Image::named(QStringLiteral("notificationCenter_image_more")));
    m_moreButton->addTarget([this] { rightClick(); }, ui::ControlEvent::TouchUpInside, this);
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_moreButton));
    // Asked once the page is laid out: its busy message, or the page of a failure, lies over it.
    postNotDetail();
}

void ZVAppointTeacherViewController::postNotDetail()
{
    // The load is the screen's own: no answer reaches a screen that has gone.
    ZVReceivedDetailSupport::loadPlainDetail(this, m_load, view(), m_notificationid,
                                             [this](std::shared_ptr<ZVNotDeliteModel> result) {
                                                 m_notModel = std::move(result);
                                                 data();
                                             });
}

void ZVAppointTeacherViewController::data()
{
    // data() can only fill a page that viewDidLoad has already built.
    if (!m_page)
        return;
    setTitle(m_notModel->title);
    // The first familyInfos entry is shown as the sender. With no entry, the name is cleared and
    // the default picture is shown.
    const auto sender = m_notModel->familyInfos.isEmpty() ? nullptr : m_notModel->familyInfos.first();
    m_page->nameLabel()->setText(sender ? sender->userName : QString());
    ui::WebImage::setImageWithURL(m_page->avatarImageView(), sender ? sender->userHead : QString(),
                                  ui::Image::named(QStringLiteral("menu_role_header_default")));
    m_page->timeLabel()->setText(m_notModel->time);
    // setText returns the laid-out height of the content at 14 points, which is kept for
    // detailHeight().
    m_detailHeight = m_page->setText(m_notModel->content, 14);
}

float ZVAppointTeacherViewController::heightForString(const QString& text, float fontSize, float width)
{
    return ZVReceivedDetailSupport::heightForString(text, fontSize, width);
}

void ZVAppointTeacherViewController::rightClick()
{
    // The sheet gets no title, and its action runs postDeleteNot.
    presentViewController(ZVReceivedDetailSupport::deleteSheet(QString(), [this] { postDeleteNot(); }), true);
}

void ZVAppointTeacherViewController::postDeleteNot()
{
    // It stays on its screen either way: a delete with no answer is left to the centre, which
    // still lists the notice, to find out.
    const QString id = m_inboxId;
    // The callbacks capture only the copied id and not this, so they never touch the screen after
    // it has closed.
    ZVReceivedDetailSupport::deleteReceived(
        id,
        [id](std::shared_ptr<ZVDeleteNot> result) {
            // A reply that is not an answer, like a failure, reports the outcome as unknown. An
            // answer whose state is one marks the copy deleted, and any other state changes
            // nothing.
            if (!ZVLostChanges::isAnswer(result.get()))
                ZVReceivedDetailSupport::deleteNotKnown(id);
            else if (ZVReceivedDetailSupport::stateIsOne(result->state))
                ZVReceivedDetailSupport::copyDeleted(id);
        },
        [id](const ZVError&) { ZVReceivedDetailSupport::deleteNotKnown(id); });
}
