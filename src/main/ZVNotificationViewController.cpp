/*
 * Drives the drawer of unread notifications. It reads the list page by page through the
 * notification HTTP tool, marks one row or every listed row read, and routes a tapped row to the
 * delegate by its content type. loadPage serves both the first page and the next one, which is
 * keyed by the last row's time; m_load's sequence numbers set aside answers to first pages that a
 * later try has overtaken. When a mark's answer is lost, markLost records the rows and quietly
 * rereads the first page. settleLostMark hands that page to the ZVLostDeletion, which may read
 * older pages through readPage. lostMarkJudged then either retries later through askAgain or drops
 * the mark.
 */
#include "ZVNotificationViewController.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "NotificationCenter.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVLostChanges.h"
#include "ZVNoticationListModel.h"
#include "ZVNotificationTableViewCell.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVSignReadNotModel.h"

#include <algorithm>
#include <utility>

namespace {
// The drawer's requests name the user "userid" (lower case) where the mark of one notification
// says "userId", so they put in the signed-in keys themselves: an envelope that adds the
// signed-in "userId" would send both.
QString signedInUserId()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    // With no signed-in user the id is an empty string, and the requests still go out with it.
    return user ? user->userId : QString();
}

QString signedInToken() { return ZVCommonVariable::sharedZVCommonVariable().token(); }

// The unread list's page of rows older than `receiveTime` (empty: the first page).
ZVBaseHTTPParam listParam(const QString& receiveTime)
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    // A null time is turned into a non-null empty string, so the first page and later pages fill
    // the same keys. `state` is "0" for every list read, readPage's included.
    param.addDictionary({{QStringLiteral("userid"), signedInUserId()},
                         {QStringLiteral("receiveTime"), receiveTime.isNull() ? QString(QLatin1String("")) : receiveTime},
                         {QStringLiteral("notificationid"), QStringLiteral("")},
                         {QStringLiteral("token"), signedInToken()},
                         {QStringLiteral("state"), QStringLiteral("0")}});
    return param;
}

// A page of the unread list as a lost mark reads it: a row marked read is on none.
ZVLostDeletion::Page unreadPage(const QList<std::shared_ptr<ZVNoticationModel>>& rows)
{
    // Rows are keyed by inBoxId, the same id markLost records for a lost mark, so a marked row is
    // found or missed on the page by that id.
    return ZVLostDeletion::pageOf(rows, &ZVNoticationModel::inBoxId);
}

// How much narrower than the drawer's view the list is, by screen width.
double listWidthCut(double screenWidth)
{
    // Only these exact widths are matched. For example, a 414-point screen falls through to 21.
    if (screenWidth == 320)
        return 115;
    if (screenWidth == 375)
        return 60;
    return 21;
}
} // namespace

ZVNotificationViewController::ZVNotificationViewController() = default;

ZVNotificationViewController::~ZVNotificationViewController() = default;

void ZVNotificationViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    ui::View* v = view();
    v->setBackgroundColor(QColor(255, 255, 255));
    const double width = v->width();
    const ui::Size screen = ui::Screen::mainScreen().size();

    m_topBar = new ui::View(ui::Rect(0, 0, width, 44));
    v->addSubview(m_topBar);
    m_nofLabel = new ui::Label(ui::Rect(16, 7, 100, 30));
    m_nofLabel->setText(QStringLiteral("未读通知"));
    m_topBar->addSubview(m_nofLabel);
    m_allSignButton = new ui::Button(ui::Button::Type::System);
    m_allSignButton->setTintColor(ZVColorFromHexString(QStringLiteral("#03a9f4")));
    m_allSignButton->setTitle(QStringLiteral("全部标记已读"));
    m_allSignButton->titleLabel()->setFont(ui::Font::systemFont(13));
    m_allSignButton->addTarget([this] { allSignClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_topBar->addSubview(m_allSignButton);
    auto* line = new ui::View();
    // The tag lets viewDidLayoutSubviews find the divider again without keeping a member for it.
    line->setTag(1);
    line->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#cccccc")));
    m_topBar->addSubview(line);

    // On a 375 by 667 screen the list is 60 points narrower than the view and 667 - 119 = 548
    // points tall, starting under the 44-point top bar.
    m_tableView = new ui::TableView(ui::Rect(0, 44, width - listWidthCut(screen.width), screen.height - 119),
                                    ui::TableViewStyle::Plain);
    m_tableView->setBackgroundColor(QColor(240, 240, 240));
    m_tableView->setTableFooterView(new ui::View());
    // Each new cell's button is wired once, here. The row it marks is read from the tag that
    // cellForRowAtIndexPath sets at every reuse, so a reused cell marks its current row.
    m_tableView->registerCell(QLatin1String(ZVNotificationTableViewCell::kReuseIdentifier), [this](const QString&) {
        auto* cell = new ZVNotificationTableViewCell();
        cell->alreadyButton()->addTarget([this](ui::Control* b) { alreadybuttonClick(b); },
                                         ui::ControlEvent::TouchUpInside, this);
        return cell;
    });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    v->addSubview(m_tableView);

    m_alreadyNotButton = new ui::Button(ui::Button::Type::System);
    m_alreadyNotButton->setTintColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_alreadyNotButton->setTitle(QStringLiteral("已读通知"));
    m_alreadyNotButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#eeeeee")));
    m_alreadyNotButton->setCornerRadius(6);
    m_alreadyNotButton->addTarget([this] { alreadyClick(); }, ui::ControlEvent::TouchUpInside, this);
    v->addSubview(m_alreadyNotButton);

    m_sendNotButton = new ui::Button(ui::Button::Type::System);
    m_sendNotButton->setTintColor(QColor(255, 255, 255));
    // The icon sits beside the title, at the height of the title.
    const ui::Image sender = ui::Image::named(QStringLiteral("notificationCenter_image_sender"));
    const double iconSide = 18;
    // The scale is the picture's pixel height over 18, so it draws 18 points tall. For example, a
    // 54-pixel-high picture gets scale 3.
    m_sendNotButton->setImage(ui::Image(sender.qimage(), sender.qimage().height() / iconSide)
                                  .withRenderingMode(ui::Image::RenderingMode::AlwaysOriginal));
    m_sendNotButton->setTitle(QStringLiteral("发通知"));
    m_sendNotButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#2393f2")));
    m_sendNotButton->setCornerRadius(6);
    m_sendNotButton->addTarget([this] { sendClick(); }, ui::ControlEvent::TouchUpInside, this);
    v->addSubview(m_sendNotButton);

    m_label = new ui::Label();
    m_label->setText(QStringLiteral("暂无通知"));
    m_label->setTextColor(ZVColorFromHexString(QStringLiteral("#bfbfbf")));
    m_label->setFont(ui::Font::systemFont(15));
    m_label->setTextAlignment(ui::TextAlignment::Center);
    v->addSubview(m_label);

    // The pull-down control starts at once; off screen it waits until the drawer is first shown.
    m_tableView->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock([this] { postUrl(); }));
    m_tableView->setRefreshFooter(ui::RefreshFooter::footerWithRefreshingBlock([this] { postFootUrl(); }));
    // An empty list offers no more to load: its "暂无通知" stands alone.
    m_tableView->refreshFooter()->setHidden(true);
    // Starting the header runs postUrl, so the first page is asked for as soon as the view loads.
    m_tableView->refreshHeader()->beginRefreshing();

    const int role = ZVCommonMethod::currentRole();
    if (role == 2 || role == 3)
        m_sendNotButton->setHidden(true);
    // The subviews were made without frames, so they are placed now rather than waiting for the
    // first layout pass.
    viewDidLayoutSubviews();
}

void ZVNotificationViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // The flag is cleared as it is read, so each time it is set gives exactly one retry on the
    // next appearance.
    if (std::exchange(m_askWhenShown, false))
        askAgain();
}

void ZVNotificationViewController::viewDidLayoutSubviews()
{
    // Layout can come before viewDidLoad has made the subviews; until then there is nothing to
    // place.
    if (!m_topBar)
        return;
    const ui::Rect b = view()->bounds();
    m_topBar->setFrame({0, 0, b.width(), 44});
    m_allSignButton->setFrame({b.width() - 18 - 100, 7, 100, 30});
    if (ui::View* line = m_topBar->viewWithTag(1))
        line->setFrame({0, 43.5, b.width(), 0.5});
    m_alreadyNotButton->setFrame({16, b.height() - 16 - 35, 100, 35});
    m_sendNotButton->setFrame({b.width() - 16 - 100, b.height() - 16 - 35, 100, 35});
    // The empty text is a 150 by 20 box centred in the view.
    m_label->setFrame({b.width() / 2 - 75, b.height() / 2 - 10, 150, 20});
}

void ZVNotificationViewController::loadPage(bool first, bool quiet)
{
    // A new try: the header's spinner says so in place of the page of the last failure. Only the
    // latest first page changes the list: the drawer asks by itself too, beside the user's tries.
    const quint64 seq = first ? m_load.start() : m_load.latest();
    ui::Strong<ZVNotificationViewController> self(this);
    // A next page asks for rows older than the last row's time. postFootUrl only calls this with
    // rows listed, since last() needs one.
    ZVNoticationHTTPTool::noticationWithParam(
        listParam(first ? QString() : m_dataArray.last()->time),
        [self, first, quiet, seq](std::shared_ptr<ZVNoticationListModel> result) {
            auto* me = self.get();
            ui::TableView* table = me->m_tableView;
            // For an overtaken answer a next page still stops the footer's spinner, which nothing
            // else would end. The header is left to the try that overtook it.
            if (!me->m_load.answered(seq)) {
                if (!first)
                    table->refreshFooter()->endRefreshing();
                return;
            }
            if (result->state == u"1") {
                // m_fullPage keeps the largest page size seen. settleLostMark passes it on so that
                // a shorter page can be taken as the list's end.
                me->m_fullPage = std::max(me->m_fullPage, result->notifications.size());
                if (first) {
                    me->m_dataArray = result->notifications;
                    // A first page replaces the rows and rebuilds the ids from nothing. "全部标记已读"
                    // then marks exactly the rows received since the last first page.
                    me->m_notIDArr.clear();
                } else {
                    me->m_dataArray.append(result->notifications);
                }
                for (const auto& n : result->notifications)
                    me->m_notIDArr.append(n->inBoxId);
                if (first) {
                    // After this, firstPageFailed keeps the rows on screen instead of showing the
                    // failed page.
                    me->m_load.shown();
                    table->refreshHeader()->endRefreshing();
                    me->m_label->setHidden(!me->m_dataArray.isEmpty());
                    table->refreshFooter()->setHidden(me->m_dataArray.isEmpty());
                }
                table->refreshFooter()->endRefreshingWithRows(result->notifications.size(), first);
                table->reloadData();
                if (first) {
                    // Only a first page judges the lost marks. Rows appended by a next page are
                    // not checked.
                    const ZVLostDeletion::Page page = unreadPage(result->notifications);
                    me->settleLostMark(&page);
                }
            } else {
                const QString why = ZVContentLoad::refusal(result->message);
                if (!quiet)
                    ZVHUD::showError(why);
                if (first) {
                    table->refreshHeader()->endRefreshing();
                    me->firstPageFailed(why);
                    // A refused first page counts as not had, so the lost mark is judged Unknown
                    // rather than read from rows.
                    me->settleLostMark(nullptr);
                } else {
                    table->refreshFooter()->endRefreshing();
                }
            }
        },
        [self, first, seq](const ZVError&) {
            auto* me = self.get();
            if (!me->m_load.answered(seq)) {
                if (!first)
                    me->m_tableView->refreshFooter()->endRefreshing();
                return;
            }
            if (first) {
                me->m_tableView->refreshHeader()->endRefreshing();
                // A network failure shows no HUD whether quiet or not. For a first page its reason
                // appears only in the failed page.
                me->firstPageFailed(QStringLiteral("网络异常"));
                me->settleLostMark(nullptr);
            } else {
                me->m_tableView->refreshFooter()->endRefreshing();
            }
        });
}

void ZVNotificationViewController::firstPageFailed(const QString& reason)
{
    // The rows, or the empty text, of the last answer stay: "暂无通知" over rows would say that
    // the notifications shown are not there.
    if (m_load.hasShown())
        return;
    m_label->setHidden(true);
    // In the list, so that its pull-down reaches the page too.
    m_load.failed(reason, m_tableView, 0);
}

void ZVNotificationViewController::postUrl() { loadPage(true); }

void ZVNotificationViewController::postFootUrl()
{
    // An empty list hides the footer and ends its spinner at once, without sending any request.
    m_tableView->refreshFooter()->setHidden(m_dataArray.isEmpty());
    if (m_dataArray.isEmpty()) {
        m_tableView->refreshFooter()->endRefreshing();
        return;
    }
    loadPage(false);
}

void ZVNotificationViewController::markRead(const QString& userKey, const QStringList& ids, bool tells)
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{userKey, signedInUserId()},
                         {QStringLiteral("token"), signedInToken()},
                         {QStringLiteral("notificationIds"), ids.join(u',')}});
    ui::Strong<ZVNotificationViewController> self(this);
    ZVNoticationHTTPTool::signReadWithParam(
        param,
        [self, ids, tells](std::shared_ptr<ZVSignReadNotModel> result) {
            // A gateway's JSON without a state tells nothing of what the school did.
            if (!ZVLostChanges::isAnswer(result.get())) {
                self->markLost(ids, tells);
                return;
            }
            // A refused mark changes nothing on screen and shows no message.
            if (result->state != u"1")
                return;
            // The ids are emptied before the reload; the first page's answer then rebuilds them
            // from the rows still unread.
            self->m_notIDArr.clear();
            self->postUrl();
        },
        [self, ids, tells](const ZVError&) { self->markLost(ids, tells); });
    // The list is redrawn as the mark is sent, before any answer comes.
    m_tableView->reloadData();
}

void ZVNotificationViewController::markLost(const QStringList& ids, bool tells)
{
    // Nothing marked: nothing the list could be wrong about.
    if (ids.join(QString()).isEmpty())
        return;
    if (!m_lostMark)
        m_lostMark.emplace();
    ZVLostDeletion& rows = m_lostMark->rows;
    for (const QString& id : ids) {
        // Empty and already recorded ids are skipped, so a mark lost twice adds its row once.
        if (id.isEmpty() || rows.ids.contains(id))
            continue;
        const auto row = std::find_if(m_dataArray.cbegin(), m_dataArray.cend(), [&](const auto& r) { return r->inBoxId == id; });
        rows.ids << id;
        // The row's time locates it in the list for the judgement. A row no longer listed gets 0.
        rows.times << (row == m_dataArray.cend() ? 0 : (*row)->time.toLongLong());
    }
    // A mark asked for since the user was told is told of again.
    if (tells) {
        m_lostMark->tells = true;
        m_lostMark->toldRetry = false;
    }
    // The list's first page, read again where it stands, shows and tells what the school holds.
    loadPage(true, true);
}

void ZVNotificationViewController::settleLostMark(const ZVLostDeletion::Page* page)
{
    if (!m_lostMark)
        return;
    // The largest page size seen so far is kept, even if this lost mark was recorded before it
    // grew.
    m_lostMark->rows.fullPage = std::max(m_lostMark->rows.fullPage, m_fullPage);
    // Each settle gets a new number, and lostMarkJudged drops any verdict whose number is not the
    // latest. For example, settle 1 still reading older pages when a new first page starts settle
    // 2 has its verdict, numbered 1, ignored.
    const quint64 judgement = m_lostMark->judgement = ++m_marksJudged;
    ui::Strong<ZVNotificationViewController> self(this);
    const auto read = [self](qint64 before, std::function<void(const ZVLostDeletion::Page*)> got) {
        self->readPage(before, std::move(got));
    };
    m_lostMark->rows.settle(page, read, [self, judgement](ZVLostChanges::Held held) { self->lostMarkJudged(judgement, held); });
}

void ZVNotificationViewController::lostMarkJudged(quint64 judgement, ZVLostChanges::Held held)
{
    if (!m_lostMark || m_lostMark->judgement != judgement)
        return;
    // Marking again is the same however often, so a retry is safe whatever the phone keeps.
    if (held == ZVLostChanges::Held::Unknown) {
        // The retry message is shown once per told mark. A new told mark resets toldRetry in
        // markLost.
        if (m_lostMark->tells && !std::exchange(m_lostMark->toldRetry, true))
            ZVHUD::showError(ZVError::unansweredCheckText());
        m_askAgain.schedule([this] { askAgain(); }, [this] { m_askWhenShown = true; });
        return;
    }
    // The mark is taken out before any message, so a later verdict for it finds no mark and stops.
    const LostMark mark = *std::exchange(m_lostMark, std::nullopt);
    // Still unread at the school: the mark never reached it. Read, the rows have gone from the
    // list, which says it all.
    if (held == ZVLostChanges::Held::Yes && mark.tells && !mark.toldRetry)
        ZVHUD::showError(ZVError::unansweredCheckText());
}

void ZVNotificationViewController::readPage(qint64 before, std::function<void(const ZVLostDeletion::Page*)> got)
{
    ZVNoticationHTTPTool::noticationWithParam(
        listParam(QString::number(before)),
        [got](std::shared_ptr<ZVNoticationListModel> result) {
            const ZVLostDeletion::Page page = unreadPage(result->notifications);
            // A refused page is passed on as null, the same as a failed read. The page pointer is
            // valid only during the call to got.
            got(result->state == u"1" ? &page : nullptr);
        },
        [got](const ZVError&) { got(nullptr); });
}

void ZVNotificationViewController::askAgain()
{
    // A first page on its way judges the marks as it comes.
    if (!m_lostMark || m_load.isAwaited())
        return;
    // A retry is quiet: a refusal does not interrupt the user.
    loadPage(true, true);
}

void ZVNotificationViewController::alreadybuttonClick(ui::Control* button)
{
    const int row = button->tag();
    // The tag may name a row from before the list was replaced, so it is checked against the
    // current rows.
    if (row < 0 || row >= m_dataArray.size())
        return;
    // A single mark sends the user under "userId", while "全部标记已读" sends it under "userid".
    markRead(QStringLiteral("userId"), {m_dataArray.at(row)->inBoxId}, true);
}

void ZVNotificationViewController::sign(const QString& inBoxId) { markRead(QStringLiteral("userId"), {inBoxId}, false); }

// Marks the ids collected from every first and next page received since the last first page.
void ZVNotificationViewController::allSignClick() { markRead(QStringLiteral("userid"), m_notIDArr, true); }

void ZVNotificationViewController::alreadyClick()
{
    // Posts only the name; whoever observes it decides what the drawer's owner does.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("AlreadyRightHidden"));
}

void ZVNotificationViewController::sendClick()
{
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("rightHidden"));
}

int ZVNotificationViewController::numberOfRowsInSection(ui::TableView*, int) { return int(m_dataArray.size()); }

ui::TableViewCell* ZVNotificationViewController::cellForRowAtIndexPath(ui::TableView* tableView,
                                                                      const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVNotificationTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVNotificationTableViewCell::kReuseIdentifier)));
    // value() gives a null model past the end, which setModel turns into an empty row.
    cell->setModel(m_dataArray.value(indexPath.row));
    // The button's tag carries the row for alreadybuttonClick.
    cell->alreadyButton()->setTag(indexPath.row);
    return cell;
}

double ZVNotificationViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&)
{
    return ZVNotificationTableViewCell::kRowHeight;
}

void ZVNotificationViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_dataArray.size())
        return;
    const auto row = m_dataArray.at(indexPath.row);
    const QString type = row->contentType;
    // Keep the row's texts: the delegate may take the drawer off screen and reload nothing.
    const QString id = row->notificationId;
    const QString box = row->inBoxId;
    ui::Strong<ZVNotificationViewController> self(this);
    // Content types 1 to 4 go to three delegate methods. Any other type neither routes nor marks
    // the row.
    if (type == u"1") {
        if (m_delegate)
            m_delegate->receiveNotViewController(id, type, box);
    } else if (type == u"2") {
        if (m_delegate)
            m_delegate->jumpClassTeacher(id, type, box);
    } else if (type == u"3" || type == u"4") {
        if (m_delegate)
            m_delegate->jumpNomalNot(id, type, box);
    } else {
        return;
    }
    // A routed row is marked read even with no delegate set, and a lost answer is retried without
    // telling the user.
    sign(box);
}
