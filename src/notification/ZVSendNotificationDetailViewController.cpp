/*
 * Shows one notification the teacher sent, in one of two forms: a notice the server holds
 * (m_sendFailureOrSuccess true), loaded by postNotDetail, or an outbox entry read locally by
 * search. Both forms share one layout: two tabs over a paging scroll view whose first page is the
 * content and whose second is the receivers table. The bar's "more" button opens a sheet whose
 * choices follow m_sheet: delete or resend for the outbox, revoke inside the window, delete after
 * it. m_busy lets only one action run at a time. Each action reports its outcome to the centre
 * through centreCaller, on the HUD, and by posting "begainSendPost", and it does so even if the
 * screen is gone by then.
 */
#include "ZVSendNotificationDetailViewController.h"

#include "AlertController.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "Scheduler.h"
#include "Screen.h"
#include "ScrollView.h"
#include "TextView.h"
#include "WebImage.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCanelSendModel.h"
#include "ZVClassUnReadAndReadModel.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVDeleteSendNot.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVNotDeliteModel.h"
#include "ZVNotStudentCollectionViewCell.h"
#include "ZVNotificaOutbox.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVReceiveNotViewController.h"
#include "ZVSendMessageViewController.h"
#include "ZVSendNotTificationModel.h"
#include "ZVSendObjectTableViewCell.h"
#include "ZVSentNotices.h"

namespace {

// Gives an empty string when no user is signed in, so the requests then go out with an empty user
// id.
QString detailUserId()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user ? user->userId : QString();
}

// The token comes from the same shared variable as the user.
QString detailToken() { return ZVCommonVariable::sharedZVCommonVariable().token(); }

// Registers the member card's cell and dequeues it again in cellForItemAtIndexPath; the
// static_cast there relies on both using this identifier.
constexpr const char* kDetailStudentCell = "ZVNotStudentCollectionViewCell";

// The sheet's title, used only while the sheet is Sheet::Revoke; the other sheets have no title.
const QString kRevokeTitle = QStringLiteral("提示\n若撤销通知,所有收到通知的用户都会同步删除,确定吗?");

// Makes a tab button with an orange underline 2 high along its bottom edge, handed back through
// underline so that selectTab can show or hide it. The underline is always 80 wide, which matches
// the 80-wide frames both callers pass.
ui::Button* detailTab(const ui::Rect& frame, const QString& title, ui::View** underline)
{
    auto* button = new ui::Button(frame);
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    *underline = new ui::View(ui::Rect(0, frame.height() - 2, 80, 2));
    (*underline)->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
    button->addSubview(*underline);
    return button;
}

} // namespace

// The name written under every cell of the member card, whichever cell it is.
const QString ZVSendNotificationDetailViewController::kClassStudentName = QStringLiteral("学生");

ZVSendNotificationDetailViewController::ZVSendNotificationDetailViewController() = default;

// When the delegate is also a QObject, that object is kept beside it and the flag records it, so
// centreCaller can test the object before calling. A delegate that is not a QObject is always
// called.
void ZVSendNotificationDetailViewController::setDelegate(changeValueDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject;
}

// Maps the server's range code to the heading shown above the receivers. Example: "300" gives
// "家长". An unknown or empty code matches no row of the table and gives an empty heading.
QString ZVSendNotificationDetailViewController::rangeTypeText(const QString& code)
{
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("100"), QStringLiteral("学生")},     {QStringLiteral("110"), QStringLiteral("班级")},
        {QStringLiteral("120"), QStringLiteral("年级")},     {QStringLiteral("130"), QStringLiteral("学校")},
        {QStringLiteral("140"), QStringLiteral("行政区划")}, {QStringLiteral("200"), QStringLiteral("学校管理员")},
        {QStringLiteral("300"), QStringLiteral("家长")},     {QStringLiteral("400"), QStringLiteral("教师")},
        {QStringLiteral("310"), QStringLiteral("科目")},     {QStringLiteral("500"), QStringLiteral("职员")},
        {QStringLiteral("410"), QStringLiteral("部门")},     {QStringLiteral("420"), QStringLiteral("单位")},
        {QStringLiteral("600"), QStringLiteral("单位管理员")},
    };
    for (const auto& row : table)
        if (row.first == code)
            return row.second;
    return {};
}

// The order of steps matters. search runs before buildPage, so the outbox rows are in place when
// the table first asks for them; m_tableView is still null then, so search skips its reload.
// postNotDetail runs after buildPage because it lays its busy message and failure page over the
// built views.
void ZVSendNotificationDetailViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    // Only outbox rows are read locally; server rows wait for postNotDetail.
    if (!m_sendFailureOrSuccess)
        search();
    buildPage();
    if (m_sendFailureOrSuccess) {
        // Asked once the pages are laid out: its busy message, or the page of a failure, lies over them.
        postNotDetail();
        return;
    }
    if (m_resultArr.isEmpty()) {
        // The entry left the outbox since the list was shown (another screen sent or deleted it).
        m_resendButton->setHidden(true);
        ZVHUD::showError(QStringLiteral("该通知已不存在"));
        return;
    }
    // Only the first entry under this id is used, here and in every later outbox action.
    const auto entry = m_resultArr.first();
    setTitle(entry->title());
    m_timeLabel->setText(ZVReceiveNotViewController::stringWithDate(entry->time()));
    m_mainBobyDetailTextView->setText(entry->detail());
    // Set only once the entry has been found; the early return above leaves m_sheet untouched.
    m_sheet = Sheet::Outbox;
    if (ZVNotificaOutbox::lostSendOf(m_notficId))
        askAboutLostSend();
}

// The label stays "未确认" until the settle answer arrives. No turns it to the red "发布失败". Yes tells
// the centre, reloads the sent list and leaves the screen. Any other answer leaves "未确认" showing.
void ZVSendNotificationDetailViewController::askAboutLostSend()
{
    // Its last send got no answer: not failed until the school's sent list has been asked.
    m_statusLabel->setText(QStringLiteral("未确认"));
    m_statusLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
    // Held as a QPointer, so an answer that arrives after the screen was destroyed does nothing.
    QPointer<ZVSendNotificationDetailViewController> self(this);
    ZVNotificaOutbox::settle(m_notficId, [self](ZVLostChanges::Held found, const QJsonObject&) {
        // A resend under way tells how it ended itself.
        if (!self || self->m_busy)
            return;
        if (found == ZVLostChanges::Held::No) {
            self->m_statusLabel->setText(QStringLiteral("发布失败"));
            self->m_statusLabel->setTextColor(QColor(255, 0, 0));
            return;
        }
        // Example: an Unknown answer returns here, and the label keeps "未确认".
        if (found != ZVLostChanges::Held::Yes)
            return;
        // Sent after all: the entry has left the outbox, and the sent list shows the school's notice.
        ZVHUD::showSuccess(QStringLiteral("该通知已发出"));
        // centreTeller reports the outbox id with changeValue, so the centre drops the entry from
        // its list.
        self->centreTeller()();
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("begainSendPost"));
        if (ui::NavigationController* nav = self->navigationController())
            nav->popViewControllerAnimated(true);
    });
}

// Marks the content tab each time the screen appears. Only the tab colours and underlines change;
// the pager's offset stays where it was.
void ZVSendNotificationDetailViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    selectTab(true);
}

// The tab strip is 41 high. Below it the pager holds two pages, each a screen wide: the content at
// x 0 and the receivers table at x w. A content size of twice the width lets paging stop on each
// page.
void ZVSendNotificationDetailViewController::buildPage()
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    const double w = screen.width;
    // Each page is as tall as the screen less 104, and the table takes the same height.
    const double pageHeight = screen.height - 104;
    view()->setBackgroundColor(QColor(255, 255, 255));
    // The base view for everything on the screen; the HUD messages and the failed-load page are
    // laid on it too.
    m_view1 = new ui::View(view()->bounds());
    // A failed load's page takes this colour, over the empty fields laid before the detail came.
    m_view1->setBackgroundColor(QColor(255, 255, 255));
    view()->addSubview(m_view1);

    auto* strip = new ui::View(ui::Rect(0, 0, w, 41));
    strip->setBorderWidth(0.5);
    strip->setBorderColor(ZVColorFromHexString(QStringLiteral("#666666")));
    m_view1->addSubview(strip);
    // The content tab sits 50 from the left edge and the receivers tab 50 from the right, both 80
    // wide to match their underlines.
    m_detailButton = detailTab({50, 0, 80, 40}, QStringLiteral("通知内容"), &m_lineDetailView);
    m_detailButton->addTarget([this] { detailClick(); }, ui::ControlEvent::TouchUpInside, this);
    strip->addSubview(m_detailButton);
    m_objectButton = detailTab({w - 50 - 80, 0, 80, 40}, QStringLiteral("发布对象"), &m_lineObjectView);
    m_objectButton->addTarget([this] { objectClick(); }, ui::ControlEvent::TouchUpInside, this);
    strip->addSubview(m_objectButton);
    // Called here so the content tab is marked as soon as the tabs exist; the call in
    // viewWillAppear returns early when the tabs are not there.
    selectTab(true);

    // The bar button whose tap opens the action sheet in rightClick.
    m_moreButton = new ui::Button(ui::Rect(0, 0, 23, 5));
    m_moreButton->setImage(ui::Image::named(QStringLiteral("notificationCenter_image_more")));
    m_moreButton->addTarget([this] { rightClick(); }, ui::ControlEvent::TouchUpInside, this);
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_moreButton));

    m_scrollerView = new ui::ScrollView(ui::Rect(0, 41, w, pageHeight));
    // The table also scrolls with this class as its delegate; the tag lets
    // scrollViewDidEndDecelerating react only to the pager.
    m_scrollerView->setTag(kPagerTag);
    m_scrollerView->setPagingEnabled(true);
    m_scrollerView->setBounces(true);
    m_scrollerView->setShowsHorizontalScrollIndicator(false);
    m_scrollerView->setContentSize({2 * w, pageHeight});
    // The cast picks the TableViewDelegate base as the scroll view's delegate, which is how the
    // pager's end-of-scroll calls reach this class.
    m_scrollerView->setDelegate(static_cast<ui::TableViewDelegate*>(this));
    m_view1->addSubview(m_scrollerView);

    // The content page.
    const bool sent = m_sendFailureOrSuccess;
    auto* icon = new ui::ImageView(ui::Rect(20, 20, 25, 25));
    // A server row starts as published and an outbox row as failed. askAboutLostSend may later
    // rewrite the outbox text.
    icon->setImageNamed(sent ? QStringLiteral("notificationCenter_image_sendSuccess") : QStringLiteral("notificationCenter_image_senFailure"));
    m_scrollerView->addSubview(icon);
    m_statusLabel = new ui::Label(ui::Rect(icon->frame().maxX() + 7, 25, 70, 15));
    m_statusLabel->setFont(ui::Font::systemFont(14));
    m_statusLabel->setText(sent ? QStringLiteral("成功发布") : QStringLiteral("发布失败"));
    m_statusLabel->setTextColor(sent ? ZVColorFromHexString(QStringLiteral("#09ac30")) : QColor(255, 0, 0));
    m_scrollerView->addSubview(m_statusLabel);
    m_timeLabel = new ui::Label(ui::Rect(m_statusLabel->frame().maxX() + 7, 25, 120, 15));
    m_timeLabel->setFont(ui::Font::systemFont(13));
    m_timeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#666666")));
    m_scrollerView->addSubview(m_timeLabel);
    // Pinned 20 from the right edge. It is hidden for server rows; viewDidLoad also hides it when
    // the outbox entry is gone.
    m_resendButton = new ui::Button(ui::Rect(w - 20 - 60, 17.5, 60, 30));
    m_resendButton->setTitle(QStringLiteral("重发"));
    m_resendButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_resendButton->titleLabel()->setFont(ui::Font::systemFont(14));
    m_resendButton->setBorderWidth(0.5);
    m_resendButton->setBorderColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_resendButton->setCornerRadius(3);
    m_resendButton->setHidden(sent);
    m_resendButton->addTarget([this] { postSendNot(); }, ui::ControlEvent::TouchUpInside, this);
    m_scrollerView->addSubview(m_resendButton);

    // The body heading block starts 30 below the time label's bottom edge.
    m_mainBobyView = new ui::View(ui::Rect(0, m_timeLabel->frame().maxY() + 30, w, 30));
    auto* bodyIcon = new ui::ImageView(ui::Rect(20, 0, 16, 16));
    bodyIcon->setImageNamed(QStringLiteral("notificationCenter_image_mainbody"));
    m_mainBobyView->addSubview(bodyIcon);
    auto* heading = new ui::Label(ui::Rect(bodyIcon->frame().maxX() + 6, 0, 60, 16));
    heading->setFont(ui::Font::systemFont(14));
    heading->setTextColor(ZVColorFromHexString(QStringLiteral("#666666")));
    heading->setText(QStringLiteral("正文"));
    m_mainBobyView->addSubview(heading);
    m_mainBobyLineView = new ui::View(ui::Rect(20, 24, w - 40, 0.5));
    m_mainBobyLineView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#666666")));
    m_mainBobyView->addSubview(m_mainBobyLineView);
    m_scrollerView->addSubview(m_mainBobyView);
    // Worked through: the time label ends at y 40, so the heading block starts at 70, and the text
    // starts at 70 + 24.5 + 15 = 109.5. Its height is 120 for server rows and 100 for outbox rows;
    // drawView sets 120 again.
    m_mainBobyDetailTextView = new ui::TextView(
        ui::Rect(20, m_mainBobyView->frame().y() + m_mainBobyLineView->frame().maxY() + 15, w - 40, sent ? 120 : 100));
    m_mainBobyDetailTextView->setEditable(false);
    m_mainBobyDetailTextView->setFont(ui::Font::systemFont(14));
    m_mainBobyDetailTextView->setTextColor(ZVColorFromHexString(QStringLiteral("#666666")));
    m_scrollerView->addSubview(m_mainBobyDetailTextView);

    // The receivers page.
    m_tableView = new ui::TableView(ui::Rect(w, 0, w, pageHeight));
    // The empty footer view keeps the table from drawing separators below its last row.
    m_tableView->setRowHeight(52);
    m_tableView->setTableFooterView(new ui::View());
    // "reuse2" and "reuse4" both make avatar cells. "reuse" (Value1) is for server rows without a
    // head image, and "reuse3" (Default) is for outbox names. cellForRowAtIndexPath chooses among
    // them.
    for (const char* id : {"reuse2", "reuse4"})
        m_tableView->registerCell(QLatin1String(id), [](const QString& reuse) { return new ZVSendObjectTableViewCell(reuse); });
    m_tableView->registerCell(QStringLiteral("reuse"), [](const QString& reuse) {
        return new ui::TableViewCell(ui::TableViewCellStyle::Value1, reuse);
    });
    m_tableView->registerCell(QStringLiteral("reuse3"), [](const QString& reuse) {
        return new ui::TableViewCell(ui::TableViewCellStyle::Default, reuse);
    });
    // The data source and delegate are set only after all four cells are registered, since a table
    // that asks for rows must be able to dequeue every identifier.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_scrollerView->addSubview(m_tableView);
}

// The chosen tab gets the orange title and its underline; the other gets grey and no underline.
// Before buildPage there are no tabs, and the call does nothing.
void ZVSendNotificationDetailViewController::selectTab(bool content)
{
    if (!m_detailButton)
        return;
    const QColor on = ZVColorFromHexString(QStringLiteral("#fc6c26"));
    const QColor off = ZVColorFromHexString(QStringLiteral("#666666"));
    m_detailButton->setTitleColor(content ? on : off);
    m_objectButton->setTitleColor(content ? off : on);
    m_lineDetailView->setHidden(!content);
    m_lineObjectView->setHidden(content);
}

// retryIfFailed comes first, so tapping either tab also asks again for a detail that failed to
// load; then the pager scrolls back to page 0.
void ZVSendNotificationDetailViewController::detailClick()
{
    m_load.retryIfFailed();
    selectTab(true);
    m_scrollerView->setContentOffset({0, 0}, true);
}

// An offset of the pager's width brings the second page, the receivers, into view.
void ZVSendNotificationDetailViewController::objectClick()
{
    m_load.retryIfFailed();
    selectTab(false);
    m_scrollerView->setContentOffset({m_scrollerView->width(), 0}, true);
}

// Once a swipe has settled, an offset of 0 marks the content tab and any other offset marks the
// receivers tab.
void ZVSendNotificationDetailViewController::scrollViewDidEndDecelerating(ui::ScrollView* scrollView)
{
    if (scrollView->tag() == kPagerTag)
        selectTab(scrollView->contentOffset().x == 0);
}

// ---- Loading

void ZVSendNotificationDetailViewController::postNotDetail()
{
    // The detail request sends four keys: userid, token, notificationid and contentType.
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userid"), detailUserId()},
                         {QStringLiteral("token"), detailToken()},
                         {QStringLiteral("notificationid"), m_notificationid},
                         {QStringLiteral("contentType"), m_contentType}});
    // Under the tabs: both pages are this one answer's. A refused detail is not shown as if it had
    // loaded, but its sheet is built all the same: a notification the server no longer describes
    // can still be deleted.
    m_load.setUp(m_view1, m_view1, m_scrollerView->frame().y());
    // The first handler runs for a loaded detail and the second for the refused one described
    // above. Both end by choosing the sheet from the notice's time.
    m_load.request(this, &ZVNoticationHTTPTool::notDetailWithParam, param,
                   {[this](std::shared_ptr<ZVNotDeliteModel> result) {
                        m_detailModel = result;
                        // The receivers are appended to the table's rows. The header's range is
                        // taken from the first receiver and is used for the whole section.
                        m_codeDataArr.append(result->receiverList);
                        if (!m_codeDataArr.isEmpty())
                            m_rangeType = m_codeDataArr.first()->rangeType;
                        drawView();
                        // The rows arrive after the table was first drawn empty, so they have to
                        // be reloaded.
                        m_tableView->reloadData();
                    },
                    [this](std::shared_ptr<ZVNotDeliteModel> result) { buildSentSheet(result->time); }});
}

void ZVSendNotificationDetailViewController::drawView()
{
    // Fills the content page from the loaded detail. The body is set back to 120 high, and the
    // sheet is then chosen from the send time.
    setTitle(m_detailModel->title);
    m_timeLabel->setText(ZVReceiveNotViewController::stringWithDate(m_detailModel->time));
    m_mainBobyDetailTextView->setText(m_detailModel->content);
    ui::Rect f = m_mainBobyDetailTextView->frame();
    m_mainBobyDetailTextView->setFrame({f.x(), f.y(), f.width(), 120});

    buildSentSheet(m_detailModel->time);
}

void ZVSendNotificationDetailViewController::buildSentSheet(const QString& sentMilliseconds)
{
    // A missing time reads as 0: long past, so the sheet offers deleting.
    m_sentAt = sentMilliseconds.toLongLong() / 1000.0;
    m_wallAtDetail = ZVCommonMethod::nowSeconds();
    // The wall time and the scheduler's clock are read together, so elapsedSeconds can advance by
    // the scheduler's clock from this point, whatever the wall clock does later.
    m_clockAtDetail = platform::Scheduler::shared().now();
    // Only an elapsed time strictly above kRevokeWindow gives Delete; a time equal to it still
    // gives Revoke.
    m_sheet = elapsedSeconds() > kRevokeWindow ? Sheet::Delete : Sheet::Revoke;
}

double ZVSendNotificationDetailViewController::elapsedSeconds() const
{
    // Example: sent at 1000 s, wall time 4000 s when the detail came, and 60 s of scheduler time
    // since then: 4000 + 60 − 1000 = 3060 seconds.
    return m_wallAtDetail + (platform::Scheduler::shared().now() - m_clockAtDetail) - m_sentAt;
}

void ZVSendNotificationDetailViewController::search()
{
    // With no entry, the arrays keep what they held, and viewDidLoad then treats the entry as
    // gone.
    m_resultArr = ZVNotificaOutbox::entriesWithID(m_notficId);
    if (m_resultArr.isEmpty())
        return;
    const auto entry = m_resultArr.first();
    m_sendObjectArr = entry->sendObjectArray();
    // The section header uses "receiverType" from the first send object, and empty text when there
    // is none.
    m_rangeType = m_sendObjectArr.isEmpty() ? QString() : m_sendObjectArr.first().toObject().value(QStringLiteral("receiverType")).toString();
    m_classNameArr.clear();
    for (const QJsonValue& name : entry->sendClassNameArray())
        m_classNameArr.append(name.toString());
    // There is no table yet when this is called from viewDidLoad; the reload covers calls made
    // after buildPage.
    if (m_tableView)
        m_tableView->reloadData();
}

// ---- Actions

void ZVSendNotificationDetailViewController::rightClick()
{
    // No sheet opens while none has been chosen or while an action is running.
    if (m_sheet == Sheet::None || m_busy)
        return;
    using Style = ui::AlertAction::Style;
    auto* sheet = new ui::AlertController(m_sheet == Sheet::Revoke ? kRevokeTitle : QString(), QString(),
                                          ui::AlertController::Style::ActionSheet);
    QPointer<ZVSendNotificationDetailViewController> self(this);
    // Each action holds a QPointer, so a choice made after the screen is gone does nothing. The
    // action's own title is handed on, and chooseSheetChoice dispatches on it.
    auto choose = [self](const QString& title) {
        return [self, title] {
            if (self)
                self->chooseSheetChoice(title);
        };
    };
    // "确定" confirms a revoke; Delete and Outbox sheets show "删除" instead.
    const QString destructive = m_sheet == Sheet::Revoke ? QStringLiteral("确定") : QStringLiteral("删除");
    sheet->addAction(ui::AlertAction::action(destructive, Style::Destructive, choose(destructive)));
    // Only the outbox sheet offers "再次发送".
    if (m_sheet == Sheet::Outbox)
        sheet->addAction(ui::AlertAction::action(QStringLiteral("再次发送"), Style::Default, choose(QStringLiteral("再次发送"))));
    // Cancel has no handler; it only dismisses the sheet.
    sheet->addAction(ui::AlertAction::action(QStringLiteral("取消"), Style::Cancel));
    presentViewController(sheet, true);
}

void ZVSendNotificationDetailViewController::chooseSheetChoice(const QString& title)
{
    // Checked again because an action may have started while the sheet was open.
    if (m_busy)
        return;
    switch (m_sheet) {
    case Sheet::Outbox:
        if (title == u"删除")
            deleteOutboxEntry();
        else if (title == u"再次发送")
            postSendNot();
        return;
    case Sheet::Revoke:
        // The sheet was built inside the two hours; the limit is checked again now.
        if (elapsedSeconds() < kRevokeWindow)
            postCanelNot();
        else
            ZVHUD::showError(QStringLiteral("超过两个小时的通知无法撤回"));
        return;
    case Sheet::Delete:
        postDeleteNot();
        return;
    case Sheet::None:
        return;
    }
}

ZVSendNotificationDetailViewController::CentreCall ZVSendNotificationDetailViewController::centreCaller() const
{
    // The lambda copies the delegate, its object and the flag, so the callbacks can reach the
    // centre after this screen is gone. tell runs only when there is a delegate and, for a QObject
    // delegate, only while its object still tests true.
    return [delegate = m_delegate, object = m_delegateObject, isObject = m_delegateIsObject](const std::function<void(changeValueDelegate&)>& tell) {
        if (delegate && (!isObject || object))
            tell(*delegate);
    };
}

std::function<void()> ZVSendNotificationDetailViewController::centreTeller() const
{
    // The outbox id is taken now, so the message stays correct even if the screen is destroyed
    // before it is sent.
    return [call = centreCaller(), notficId = m_notficId] { call([&](changeValueDelegate& centre) { centre.changeValue(notficId); }); };
}

void ZVSendNotificationDetailViewController::deleteOutboxEntry()
{
    if (m_busy)
        return;
    // Stays set until the outbox answers, and the callback clears it only if the screen is still
    // there.
    m_busy = true;
    // An entry whose send may have reached the school is asked about first (the outbox does):
    // how it ends reaches the centre and the window whatever became of this screen.
    if (ZVNotificaOutbox::lostSendOf(m_notficId))
        ZVHUD::showMessage(QStringLiteral("正在删除..."), m_view1);
    QPointer<ZVSendNotificationDetailViewController> self(this);
    // tell is built now, while the delegate fields can still be read; the callback may run after
    // the screen is gone.
    ZVNotificaOutbox::deleteEntry(m_notficId, [self, tell = centreTeller()](ZVLostChanges::Held found, const QJsonObject&) {
        if (self) {
            self->m_busy = false;
            ZVHUD::hideHUDForView(self->m_view1);
        }
        // Unknown means the delete did not happen: the centre is not told and the screen stays.
        if (found == ZVLostChanges::Held::Unknown) {
            ZVHUD::showError(ZVNotificaOutbox::kNotDeletedText);
            return;
        }
        if (found == ZVLostChanges::Held::Yes) {
            // A notice the school holds: the sent list shows it, where it can be revoked.
            ZVHUD::showSuccess(ZVNotificaOutbox::kHeldNotDeletedText);
            platform::NotificationCenter::defaultCenter().post(QStringLiteral("begainSendPost"));
        }
        // Reached for both No and Yes, so the centre refreshes its list either way.
        tell();
        if (self)
            if (ui::NavigationController* nav = self->navigationController())
                nav->popViewControllerAnimated(true);
    });
}

// Revoke and delete share one flow; only the request and the texts differ.
void ZVSendNotificationDetailViewController::postCanelNot() { postServerAction(true); }

void ZVSendNotificationDetailViewController::postDeleteNot() { postServerAction(false); }

void ZVSendNotificationDetailViewController::postServerAction(bool revoke)
{
    if (m_busy)
        return;
    m_busy = true;
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    // The request sends userId, token and notificationIds, which here holds the one id.
    param.addDictionary({{QStringLiteral("userId"), detailUserId()},
                         {QStringLiteral("token"), detailToken()},
                         {QStringLiteral("notificationIds"), m_notificationid}});
    const QString done = revoke ? QStringLiteral("撤销成功") : QStringLiteral("删除成功");
    const QString refused = revoke ? QStringLiteral("撤销失败") : QStringLiteral("删除失败");
    QPointer<ZVSendNotificationDetailViewController> self(this);
    // The centre, holding a revoke or delete of this notice that it could not settle, hears how
    // this one ended instead.
    auto known = [call = centreCaller(), id = m_notificationid] { call([&](changeValueDelegate& centre) { centre.removalKnown(id); }); };
    // Told on the window, and the sent list reloaded, whatever became of this screen.
    auto succeeded = [self, call = centreCaller(), id = m_notificationid](const QString& told) {
        if (self)
            self->m_busy = false;
        // The centre is told removed before the window message, and the screen is then left if it
        // still exists.
        call([&](changeValueDelegate& centre) { centre.removed(id); });
        ZVHUD::showSuccess(told);
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("begainSendPost"));
        if (!self)
            return;
        if (ui::NavigationController* nav = self->navigationController())
            nav->popViewControllerAnimated(true);
    };
    // With the answer lost, the school's sent list tells: a notice revoked or deleted has left it.
    // Both are the same whenever made, so a notice still there is safely tried again. The list not
    // to be had either, the centre asks it again by itself, so that the teacher learns which.
    auto settle = [self, succeeded, known, done, call = centreCaller(), id = m_notificationid, sentAt = qRound64(m_sentAt * 1000)] {
        // Marks that this screen lost an answer. If the teacher tries again and the server now
        // refuses because the first call got through, answered settles that refusal instead of
        // reporting it.
        if (self)
            self->m_actionLost = true;
        // sentAt is the send time in whole milliseconds: 1234.567 s becomes 1234567.
        ZVSentNotices::find(id, sentAt, [self, succeeded, known, done, call, id, sentAt](ZVLostChanges::Held found, const QJsonObject&) {
            if (found == ZVLostChanges::Held::No) {
                succeeded(done);
                return;
            }
            if (self)
                self->m_busy = false;
            // Unknown hands the question to the centre with the id, the time and the success text.
            // Yes means the notice is still there, and the centre is told that this removal is
            // known.
            if (found == ZVLostChanges::Held::Unknown)
                call([&](changeValueDelegate& centre) { centre.removalNotKnown(id, sentAt, done); });
            else
                known();
            ZVHUD::showError(ZVError::unansweredChangeText());
        });
    };
    // Revoke and delete read state as a number ("01" succeeds), unlike the resend.
    auto answered = [self, done, refused, succeeded, settle](const ZVBaseHTTPResult& result) {
        // A reply that is not an answer is treated the same as a lost one.
        if (!ZVLostChanges::isAnswer(&result)) {
            settle();
            return;
        }
        // Example: "01" and "1" both give 1 and succeed; "0", empty text or text that is not a
        // number gives 0 and counts as a refusal.
        if (result.state.toInt() != 1) {
            // After a lost answer the refusal may only say that it was made then.
            if (self && self->m_actionLost) {
                settle();
                return;
            }
            if (self)
                self->m_busy = false;
            // The server's message is shown when there is one; otherwise the default refusal text
            // for the action.
            ZVHUD::showError(result.message.isEmpty() ? refused : result.message);
            return;
        }
        succeeded(result.message.isEmpty() ? done : result.message);
    };
    // A transport error can hide a change the server did make, so it is settled rather than
    // reported as a failure.
    auto failed = [settle](const ZVError&) { settle(); };
    if (revoke)
        ZVNoticationHTTPTool::canelNotificationWithParam(
            param, [answered](std::shared_ptr<ZVCanelSendModel> r) { answered(*r); }, failed);
    else
        ZVNoticationHTTPTool::deleteNotificationWithParam(
            param, [answered](std::shared_ptr<ZVDeleteSendNot> r) { answered(*r); }, failed);
}

void ZVSendNotificationDetailViewController::postSendNot()
{
    // Needs the outbox entry that search found; without it nothing is sent.
    if (m_busy || m_resultArr.isEmpty())
        return;
    m_busy = true;
    ZVHUD::showMessage(QStringLiteral("正在发送..."), m_view1);
    // How it ends updates the outbox, the centre and the sent list whatever became of this screen.
    QPointer<ZVSendNotificationDetailViewController> self(this);
    const QString notficId = m_notficId;
    // Clears the busy flag and the HUD only while the screen still exists.
    auto done = [self] {
        if (!self)
            return;
        self->m_busy = false;
        ZVHUD::hideHUDForView(self->m_view1);
    };
    // Records the send as taken, leaves the screen, tells the centre, and reloads the sent list.
    auto sent = [self, done, notficId, tell = centreTeller()](const QString& told) {
        done();
        ZVHUD::showSuccess(told);
        ZVNotificaOutbox::sendTaken(notficId);
        if (self)
            if (ui::NavigationController* nav = self->navigationController())
                nav->popViewControllerAnimated(true);
        tell();
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("begainSendPost"));
    };
    auto notSent = [done](const QString& told) {
        done();
        ZVHUD::showError(told);
    };
    // A send of the entry whose answer never came may have reached the receivers: the school's
    // sent list is asked first, and a notice it holds is not sent again.
    const auto entry = m_resultArr.first();
    // The notice is built from the type read from the title, the body and the send objects, for
    // sendOnce to compare with the school's sent list.
    const QJsonObject notice = ZVNotificaOutbox::notice(ZVSendMessageViewController::kindOfTitle(entry->title()).type, entry->detail(),
                                                        entry->sendObjectArray());
    // sendOnce calls resendEntry to send, reports the held text when the notice is already there,
    // and reports the unanswered text when it cannot tell.
    ZVNotificaOutbox::sendOnce(
        notficId, notice, [self, notficId, sent, notSent] { resendEntry(self, notficId, sent, notSent); },
        [sent](const QJsonObject& record, bool) { sent(ZVNotificaOutbox::heldText(record)); },
        [notSent] { notSent(ZVError::unansweredChangeText()); });
}

void ZVSendNotificationDetailViewController::resendEntry(QPointer<ZVSendNotificationDetailViewController> self, const QString& notficId,
                                                         std::function<void(const QString&)> sent,
                                                         std::function<void(const QString&)> notSent)
{
    // The entry is read again because it may have been sent or deleted while sendOnce waited.
    const auto entries = ZVNotificaOutbox::entriesWithID(notficId);
    if (entries.isEmpty()) {
        notSent(QStringLiteral("该通知已不存在"));
        return;
    }
    const auto entry = entries.first();
    // The type comes from the title by the same rule postSendNot used.
    const QString type = ZVSendMessageViewController::kindOfTitle(entry->title()).type;
    // Within the school's window, the send whose answer never came goes again as it went.
    const ZVNotificaOutbox::Send send = ZVNotificaOutbox::nextSend(
        *entry, ZVNotificaOutbox::newSend(QStringLiteral("userid"), detailUserId(), detailToken(), entry->detail(), type,
                                          QString::number(ZVCommonMethod::secondTimeWithDate(ZVCommonMethod::nowSeconds())),
                                          entry->sendObjectArray()));
    if (self)
        self->m_timeInt = send.keys.value(QStringLiteral("time")).toString().toLongLong();
    auto unanswered = [notficId, send, sent, notSent] {
        // sendEnded records the unanswered send and returns the text to show if it turns out not
        // to have arrived.
        const QString told = ZVNotificaOutbox::sendEnded(notficId, send, ZVNotificaOutbox::Ending::Unanswered);
        // Neither sent nor failed until the school's sent list has been asked.
        ZVNotificaOutbox::settleLost(notficId, send, [told, sent, notSent](ZVLostChanges::Held found, const QJsonObject&) {
            // Only Yes counts as sent; No and Unknown both show the text recorded above.
            if (found == ZVLostChanges::Held::Yes)
                sent(QStringLiteral("发送成功"));
            else
                notSent(told);
        });
    };
    ZVNoticationHTTPTool::sendNotificationWithParam(
        send.param,
        [notficId, send, sent, notSent, unanswered](std::shared_ptr<ZVSendNotTificationModel> result) {
            // Taken, Refused and Unanswered are each handled; a refusal is recorded in the outbox
            // before its text is shown.
            switch (ZVNotificaOutbox::endingOf(result.get())) {
            case ZVNotificaOutbox::Ending::Taken:
                sent(QStringLiteral("发送成功"));
                break;
            case ZVNotificaOutbox::Ending::Refused:
                notSent(ZVNotificaOutbox::sendEnded(notficId, send, ZVNotificaOutbox::Ending::Refused));
                break;
            case ZVNotificaOutbox::Ending::Unanswered:
                unanswered();
                break;
            }
        },
        [unanswered](const ZVError&) { unanswered(); });
}

void ZVSendNotificationDetailViewController::postRead()
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    // Sends the notice id under "rangId". Both handlers ignore what comes back.
    param.addDictionary({{QStringLiteral("userId"), detailUserId()},
                         {QStringLiteral("token"), detailToken()},
                         {QStringLiteral("rangId"), m_notificationid}});
    ZVNoticationHTTPTool::sendReadWithParam(param, [](std::shared_ptr<ZVClassUnReadAndReadModel>) {}, [](const ZVError&) {});
}

// ---- The card of receivers

void ZVSendNotificationDetailViewController::drawClassStudent()
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    // The card is inset 15 from each side, starts 120 from the top and is 160 shorter than the
    // screen. It lies over the table and the bar, and closeClick takes it away. When show gives no
    // card, nothing more is built.
    ui::View* card = m_classStudentPopup.show(navigationController(), m_tableView, ui::Rect(15, 120, screen.width - 30, screen.height - 160),
                                              30, [this] { closeClick(); });
    if (!card)
        return;
    // Cells are 61 by 83, rows are 33 apart, and the insets are 24 at top and bottom and 19 at the
    // sides.
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = {61, 83};
    layout.minimumLineSpacing = 33;
    layout.minimumInteritemSpacing = 2.7;
    layout.sectionInset = {24, 19, 24, 19};
    // The grid fills the card, with this class as its data source and delegate.
    m_classStudentPopup.addGrid(ui::Rect(0, 0, card->frame().width(), card->frame().height()), layout, QLatin1String(kDetailStudentCell),
                                [](const ui::Rect& frame) -> ui::CollectionViewCell* { return new ZVNotStudentCollectionViewCell(frame); },
                                this, this);
}

// Takes the card away and nothing else.
void ZVSendNotificationDetailViewController::closeClick() { m_classStudentPopup.close(); }

// The count is fixed, and every cell shows the same image and kClassStudentName.
int ZVSendNotificationDetailViewController::numberOfItemsInSection(ui::CollectionView*, int) { return kClassStudentCount; }

ui::CollectionViewCell* ZVSendNotificationDetailViewController::cellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                                      const ui::IndexPath& indexPath)
{
    // The cast holds because addGrid registered ZVNotStudentCollectionViewCell under this
    // identifier.
    auto* cell = static_cast<ZVNotStudentCollectionViewCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(QLatin1String(kDetailStudentCell), indexPath));
    cell->imageView()->setImage(ui::Image::named(QStringLiteral("notificationCenter_image_mainbody")));
    cell->nameLabel()->setText(kClassStudentName);
    return cell;
}

// ---- Receivers

int ZVSendNotificationDetailViewController::numberOfRowsInSection(ui::TableView*, int)
{
    // Server rows list the receivers from the detail; outbox rows list the class names search
    // read.
    return int(m_sendFailureOrSuccess ? m_codeDataArr.size() : m_classNameArr.size());
}

QString ZVSendNotificationDetailViewController::titleForHeaderInSection(ui::TableView*, int)
{
    // Every section gets the same heading, and it is empty while the code is unknown.
    return rangeTypeText(m_rangeType);
}

ui::TableViewCell* ZVSendNotificationDetailViewController::cellForRowAtIndexPath(ui::TableView* tableView,
                                                                                  const ui::IndexPath& indexPath)
{
    // The default avatar is shown for outbox colleagues and while a web avatar loads.
    const QString avatar = QStringLiteral("menu_role_header_default");
    if (m_sendFailureOrSuccess) {
        // value() gives null for a row out of range, and that row is drawn as an empty Value1
        // cell.
        const auto row = m_codeDataArr.value(indexPath.row);
        // A receiver with a head image gets the avatar cell, marked "已读" when its state is "1".
        // Other receivers get the Value1 cell with their read and sent counts.
        if (row && !row->headUrl.isEmpty()) {
            auto* cell = static_cast<ZVSendObjectTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("reuse2")));
            ui::WebImage::setImageWithURL(cell->avatarImageView(), row->headUrl, ui::Image::named(avatar));
            cell->nameLabel()->setText(row->rangName);
            cell->detailTextLabel()->setText(row->state == u"1" ? QStringLiteral("已读") : QString());
            return cell;
        }
        ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("reuse"));
        cell->textLabel()->setText(row ? row->rangName : QString());
        cell->detailTextLabel()->setText(row ? QStringLiteral("已读%1/%2").arg(row->readCount, row->sendCount) : QString());
        return cell;
    }
    const QString name = m_classNameArr.value(indexPath.row);
    // For the "通知同事" title, each name gets an avatar cell with the default image; other titles use
    // plain cells.
    if (m_notTitle == u"通知同事") {
        auto* cell = static_cast<ZVSendObjectTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("reuse4")));
        cell->avatarImageView()->setImageNamed(avatar);
        cell->nameLabel()->setText(name);
        return cell;
    }
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("reuse3"));
    cell->textLabel()->setText(name);
    return cell;
}

void ZVSendNotificationDetailViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // A tap only clears the selection; it opens nothing.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
