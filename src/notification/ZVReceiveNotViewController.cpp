#include "ZVReceiveNotViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "HUDView.h"
#include "Window.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "Screen.h"
#include "SegmentedControl.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVContentLoad.h"
#include "ZVDeleteNot.h"
#include "ZVDeleteSendNot.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVNoticationListModel.h"
#include "ZVNoticationModel.h"
#include "ZVNotificaOutbox.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVPendingViewController.h"
#include "ZVReceiveNot2TableViewCell.h"
#include "ZVReceiveNotTableViewCell.h"
#include "ZVReceivedDetailSupport.h"
#include "ZVReloadPageView.h"
#include "ZVSendNot1TableViewCell.h"
#include "ZVSendNot2TableViewCell.h"
#include "ZVSendNotificationDetailInput.h"
#include "ZVSendNotListModel.h"
#include "ZVSendNotModel.h"

#include <QPointer>
#include <algorithm>

namespace {

QString centreUserId()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user ? user->userId : QString();
}

QString centreToken() { return ZVCommonVariable::sharedZVCommonVariable().token(); }

bool isStudentOrParent()
{
    const int role = ZVCommonMethod::currentRole();
    return role == 2 || role == 3;
}

// The detail screen of a received notification by its content type; empty for a type that opens
// nothing.
QString receivedDetailClass(const QString& contentType)
{
    if (contentType == u"1")
        return QStringLiteral("ZVHomeInviteViewController");
    if (contentType == u"2")
        return QStringLiteral("ZVAppointTeacherViewController");
    if (contentType == u"3" || contentType == u"4")
        return QStringLiteral("ZVSchoolNotificationViewController");
    return {};
}

void showDeleteCount(ui::Button* button, qint64 count)
{
    if (count > 0) {
        button->setAlpha(1.0);
        button->setTitle(QStringLiteral("删除(%1)").arg(count));
    } else {
        button->setAlpha(0.3);
        button->setTitle(QStringLiteral("删除"));
    }
}

// A page has come back (or failed): the pull-down control for a first page, the load-more one
// for a next page.
void stopRefreshing(ui::TableView* table, bool first)
{
    if (first)
        table->refreshHeader()->endRefreshing();
    else
        table->refreshFooter()->endRefreshing();
}

// A first page replaces the rows, a next page follows them.
template <class Row>
void takePage(QList<std::shared_ptr<Row>>& rows, const QList<std::shared_ptr<Row>>& page, bool first)
{
    if (first)
        rows = page;
    else
        rows.append(page);
}

// Which sent rows a selection's ids name, by the decimal text of the id.
template <class Row>
bool containsRowId(const QList<std::shared_ptr<Row>>& rows, const QString& id)
{
    for (const auto& row : rows)
        if (row->notificationId == id)
            return true;
    return false;
}

// The ids chosen of a list's rows, and their times, in the list's order.
template <class Row>
std::pair<QStringList, QList<qint64>> chosenRows(const QList<std::shared_ptr<Row>>& rows, const QStringList& chosen, QString Row::*id)
{
    std::pair<QStringList, QList<qint64>> out;
    for (const auto& row : rows) {
        if (chosen.contains((*row).*id)) {
            out.first << (*row).*id;
            out.second << row->time.toLongLong();
        }
    }
    return out;
}
// A page of a list as a lost deletion reads it: received rows by inbox id, sent ones by id.
ZVLostDeletion::Page receivedPage(const QList<std::shared_ptr<ZVNoticationModel>>& rows)
{
    return ZVLostDeletion::pageOf(rows, &ZVNoticationModel::inBoxId);
}
ZVLostDeletion::Page sentPage(const QList<std::shared_ptr<ZVSendNotListModel>>& rows)
{
    return ZVLostDeletion::pageOf(rows, &ZVSendNotListModel::notificationId);
}

} // namespace

ZVReceiveNotViewController::ZVReceiveNotViewController() = default;

ZVReceiveNotViewController::~ZVReceiveNotViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Each load takes its page out of its list as it goes, which the list, keeping its footer by a
    // plain pointer, would not notice; a list that outlives the centre (in a transition) gets its
    // own end back first.
    for (ui::TableView* table : {m_receiveTableView, m_sendTableView})
        if (table)
            dismissFailedPage(table);
}

void ZVReceiveNotViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // The lists start under the title bar, as tall as the screen less the bar.
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(QColor(255, 255, 255));
    const ui::Size screen = ui::Screen::mainScreen().size();

    search();

    m_seg = new ui::SegmentedControl({QStringLiteral("收到的通知"), QStringLiteral("发出的通知")});
    m_seg->setFrame({0, 0, 164, 30});
    m_seg->setTintColor(QColor(255, 255, 255));
    m_seg->setSelectedTitleColor(ZVColorFromHexString(QStringLiteral("#FC6C26")));
    m_seg->addTarget([this] { segClick(); }, ui::ControlEvent::ValueChanged, this);
    navigationItem()->setTitleView(m_seg.get());
    if (ui::NavigationController* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);

    // The arrow at its own shape, where the other screens draw theirs: as a background it was
    // stretched to the button's 25 × 20.
    auto* back = new ui::Button(ui::Rect(0, 0, 25, 20));
    back->setImage(ui::Image::named(QStringLiteral("navigationbar_back")));
    back->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    back->addTarget([this] { leftClick(); }, ui::ControlEvent::TouchUpInside, this);
    navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(back));
    m_editButton = new ui::Button(ui::Rect(0, 0, 30, 30), ui::Button::Type::Custom);
    m_editButton->setTitle(QStringLiteral("编辑"));
    m_editButton->setTitleColor(QColor(255, 255, 255));
    m_editButton->titleLabel()->setFont(ui::Font::systemFont(15));
    m_editButton->addTarget([this] { editClick(); }, ui::ControlEvent::TouchUpInside, this);
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_editButton));

    m_scrollerView = new ui::ScrollView(ui::Rect(0, 0, screen.width, screen.height - 64));
    m_scrollerView->setContentSize({screen.width * 2, screen.height - 64});
    m_scrollerView->setPagingEnabled(true);
    m_scrollerView->setBounces(false);
    m_scrollerView->setScrollEnabled(false);
    m_scrollerView->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(m_scrollerView);
    m_receiveTableView = makeTable(kReceiveTableTag, 0);
    m_sendTableView = makeTable(kSendTableTag, screen.width);

    makeBottomBars();

    const int first = m_index == 1 ? 1 : 0;
    m_seg->setSelectedSegmentIndex(first);
    m_scrollerView->setContentOffset({first * screen.width, 0});

    m_receiveTableView->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock([this] { postReceiveNot(); }));
    m_receiveTableView->setRefreshFooter(ui::RefreshFooter::footerWithRefreshingBlock([this] { loadUpdate(); }));
    m_sendTableView->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock([this] { postSendNot(); }));
    m_sendTableView->setRefreshFooter(ui::RefreshFooter::footerWithRefreshingBlock([this] { sendLoadUpdate(); }));

    if (isStudentOrParent()) {
        m_seg->setHidden(true);
        m_seg->removeAllSegments();
        m_sendTableView->setHidden(true);
        // Their one list is the received one, whatever page the opener asked for.
        m_scrollerView->setContentOffset({0, 0});
        m_roleTitleLabel = new ui::Label(ui::Rect(0, 0, 164, 30));
        m_roleTitleLabel->setText(QStringLiteral("收到通知"));
        m_roleTitleLabel->setTextColor(QColor(255, 255, 255));
        m_roleTitleLabel->setFont(ui::Font::systemFont(19));
        m_roleTitleLabel->setTextAlignment(ui::TextAlignment::Center);
        navigationItem()->setTitleView(m_roleTitleLabel);
    } else {
        // A tap on a tab, the one on show or another, tries its list again when it failed: the
        // control itself tells only of a change of tab, which it makes before these run.
        for (int tab = 0; tab < m_seg->numberOfSegments(); ++tab)
            m_seg->segmentButton(tab)->addTarget([this] { loadOf(shownList()).retryIfFailed(); }, ui::ControlEvent::TouchUpInside,
                                                 this);
    }
    postReceiveNot();
    postSendNot();

    auto& center = platform::NotificationCenter::defaultCenter();
    // Another screen asks for a list again after a change it has told the user of: the read only
    // refreshes the list, and its failure must not cover those words (the list keeps its rows, or
    // its page says why where none shows).
    center.addObserver(this, QStringLiteral("begainSendPost"), [this](const platform::Notification&) {
        m_sendAskedQuietly = true;
        postSendNot();
    });
    center.addObserver(this, QStringLiteral("begainReceivePost"), [this](const platform::Notification&) {
        m_receiveAskedQuietly = true;
        postReceiveNot();
    });
    center.addObserver(this, ZVNotificaOutbox::changedNotification(), [this](const platform::Notification&) { search(); });
    center.addObserver(this, ZVReceivedDetailSupport::copyDeletedNotification(), [this](const platform::Notification& note) {
        receivedCopyDeleted(note.userInfo.value(QStringLiteral("id")).toString());
    });
    center.addObserver(this, ZVReceivedDetailSupport::deleteNotKnownNotification(), [this](const platform::Notification& note) {
        receivedDeleteNotKnown(note.userInfo.value(QStringLiteral("id")).toString());
    });
}

void ZVReceiveNotViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (ui::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void ZVReceiveNotViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    if (std::exchange(m_askAgainWhenShown, false))
        askAgain();
}

ui::TableView* ZVReceiveNotViewController::makeTable(int tag, double x)
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    auto* table = new ui::TableView(ui::Rect(x, 0, screen.width, screen.height - 64), ui::TableViewStyle::Plain);
    table->setTag(tag);
    table->setTableFooterView(new ui::View());
    table->setDataSource(this);
    table->setDelegate(this);
    const auto selection = [this](ui::Control* button) { selectionButtonTapped(button); };
    if (tag == kReceiveTableTag) {
        table->registerCell(QLatin1String(ZVSendNot1TableViewCell::kReuseIdentifier),
                            [](const QString&) { return new ZVSendNot1TableViewCell(); });
        table->registerCell(QLatin1String(ZVSendNot2TableViewCell::kReuseIdentifier), [this, selection](const QString&) {
            auto* cell = new ZVSendNot2TableViewCell();
            cell->sureButton()->addTarget(selection, ui::ControlEvent::TouchUpInside, this);
            return cell;
        });
    } else {
        table->registerCell(QLatin1String(ZVReceiveNotTableViewCell::kReuseIdentifier),
                            [](const QString&) { return new ZVReceiveNotTableViewCell(); });
        table->registerCell(QLatin1String(ZVReceiveNot2TableViewCell::kReuseIdentifier), [this, selection](const QString&) {
            auto* cell = new ZVReceiveNot2TableViewCell();
            cell->chooseButton()->addTarget(selection, ui::ControlEvent::TouchUpInside, this);
            return cell;
        });
    }
    m_scrollerView->addSubview(table);
    return table;
}

ui::View* ZVReceiveNotViewController::makeBottomBar(ui::Button** allButton, ui::Button** deleteButton)
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    auto* bar = new ui::View(ui::Rect(0, screen.height - 64 - 49, screen.width, 49));
    bar->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#454545")));
    bar->setHidden(true);

    auto* all = new ui::Button(ui::Rect(15, 10, 30, 30), ui::Button::Type::Custom);
    all->setCornerRadius(15);
    all->setClipsToBounds(true);
    all->setBorderWidth(1);
    all->setBorderColor(QColor(255, 255, 255));
    all->setBackgroundImage(ui::Image::named(QStringLiteral("notificationCenter_image_sure")), ui::ControlState::Selected);
    bar->addSubview(all);
    auto* allLabel = new ui::Label(ui::Rect(all->frame().maxX() + 5, 15, 80, 20));
    allLabel->setText(QStringLiteral("全选"));
    allLabel->setTextColor(QColor(255, 255, 255));
    allLabel->setFont(ui::Font::systemFont(15));
    bar->addSubview(allLabel);

    auto* remove = new ui::Button(ui::Rect(screen.width - 15 - 82, 7, 82, 35), ui::Button::Type::System);
    remove->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#e94a35")));
    remove->setCornerRadius(6);
    remove->setTintColor(QColor(255, 255, 255));
    remove->setTitle(QStringLiteral("删除"));
    remove->setAlpha(0.3);
    bar->addSubview(remove);

    view()->addSubview(bar);
    *allButton = all;
    *deleteButton = remove;
    return bar;
}

void ZVReceiveNotViewController::makeBottomBars()
{
    m_receiveBottomView = makeBottomBar(&m_receiveAllButton, &m_receiveCanelButton);
    m_receiveAllButton->addTarget([this] { receiveAllClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_receiveCanelButton->addTarget([this] { deleteNot(); }, ui::ControlEvent::TouchUpInside, this);
    m_bottomView = makeBottomBar(&m_chooseAllButton, &m_repealButton);
    m_chooseAllButton->addTarget([this] { allSendClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_repealButton->addTarget([this] { repealClick(); }, ui::ControlEvent::TouchUpInside, this);
}

// ---- Requests of the lists

void ZVReceiveNotViewController::postReceiveNot()
{
    if (firstPageGoes(m_receiveTableView))
        loadReceivePage(true);
}

void ZVReceiveNotViewController::loadUpdate() { loadReceivePage(false); }

void ZVReceiveNotViewController::loadReceivePage(bool first)
{
    // A next page follows the last row; with no rows there is nothing to follow.
    if (!first && m_receiveArray.isEmpty()) {
        stopRefreshing(m_receiveTableView, first);
        return;
    }
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userid"), centreUserId()},
                         {QStringLiteral("receiveTime"), first ? QStringLiteral("0") : m_receiveArray.last()->time},
                         {QStringLiteral("token"), centreToken()},
                         {QStringLiteral("state"), QStringLiteral("1")}});
    const quint64 seq = first ? m_receiveLoad.start() : m_receiveLoad.latest();
    if (first)
        m_quietReceiveLoad = std::exchange(m_receiveAskedQuietly, false);
    ui::Strong<ZVReceiveNotViewController> self(this);
    ZVNoticationHTTPTool::noticationWithParam(
        param,
        [self, first, seq](std::shared_ptr<ZVNoticationListModel> result) {
            auto* me = self.get();
            if (!me->pageWanted(me->m_receiveTableView, first, seq))
                return;
            if (result->state == u"1") {
                me->pageCame(me->m_receiveTableView, result->notifications.size());
                if (first)
                    me->m_quietReceiveLoad = false;
                takePage(me->m_receiveArray, result->notifications, first);
                if (first) {
                    me->m_receiveLoad.shown();
                    me->footerBack(me->m_receiveTableView);
                }
                me->m_receiveTableView->refreshFooter()->endRefreshingWithRows(result->notifications.size(), first);
                me->receivePageArrived(first);
                if (first) {
                    const ZVLostDeletion::Page page = receivedPage(result->notifications);
                    me->settleLostDeletion(me->m_receiveTableView, &page);
                }
                me->m_receiveTableView->reloadData();
            } else if (first) {
                me->firstPageFailed(me->m_receiveTableView, ZVContentLoad::refusal(result->message));
            } else {
                ZVHUD::showError(result->message);
            }
            stopRefreshing(me->m_receiveTableView, first);
        },
        [self, first, seq](const ZVError&) { self->pageLost(self->m_receiveTableView, first, seq); });
}

void ZVReceiveNotViewController::postSendNot()
{
    if (firstPageGoes(m_sendTableView))
        loadSendPage(true);
}

void ZVReceiveNotViewController::sendLoadUpdate() { loadSendPage(false); }

void ZVReceiveNotViewController::loadSendPage(bool first)
{
    if (!first && m_arr.isEmpty()) {
        stopRefreshing(m_sendTableView, first);
        return;
    }
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userid"), centreUserId()},
                         {QStringLiteral("sendTime"), first ? QStringLiteral("0") : m_arr.last()->time},
                         {QStringLiteral("token"), centreToken()}});
    const quint64 seq = first ? m_sendLoad.start() : m_sendLoad.latest();
    // Only the latest first page is heard: it is quiet when the centre asked for it by itself.
    if (first)
        m_quietSendLoad = std::exchange(m_sendAskedQuietly, false);
    ui::Strong<ZVReceiveNotViewController> self(this);
    ZVNoticationHTTPTool::SendNotWithParam(
        param,
        [self, first, seq](std::shared_ptr<ZVSendNotModel> result) {
            auto* me = self.get();
            if (!me->pageWanted(me->m_sendTableView, first, seq))
                return;
            if (result->state == u"1") {
                me->pageCame(me->m_sendTableView, result->notifications.size());
                if (first)
                    me->m_quietSendLoad = false;
                takePage(me->m_arr, result->notifications, first);
                if (first) {
                    me->m_sendLoad.shown();
                    me->footerBack(me->m_sendTableView);
                }
                me->m_sendTableView->refreshFooter()->endRefreshingWithRows(result->notifications.size(), first);
                me->sendPageArrived(first);
                if (first) {
                    const ZVLostDeletion::Page page = sentPage(result->notifications);
                    me->settleLostDeletion(me->m_sendTableView, &page);
                    me->settleOutbox();
                }
            } else if (first) {
                me->firstPageFailed(me->m_sendTableView, ZVContentLoad::refusal(result->message));
            }
            // A refused first page still shows the rows kept.
            me->m_sendTableView->reloadData();
            stopRefreshing(me->m_sendTableView, first);
        },
        [self, first, seq](const ZVError&) { self->pageLost(self->m_sendTableView, first, seq); });
}

// ---- First pages: loading, failing, trying again

ZVContentLoad& ZVReceiveNotViewController::loadOf(const ui::TableView* table)
{
    return table == m_receiveTableView ? m_receiveLoad : m_sendLoad;
}

bool ZVReceiveNotViewController::pageWanted(ui::TableView* table, bool first, quint64 seq)
{
    // Only the latest first page changes the list; a next page of rows since replaced ends its
    // footer and adds nothing.
    if (loadOf(table).answered(seq))
        return true;
    if (!first)
        stopRefreshing(table, first);
    return false;
}

void ZVReceiveNotViewController::pageLost(ui::TableView* table, bool first, quint64 seq)
{
    if (!pageWanted(table, first, seq))
        return;
    if (first)
        firstPageFailed(table, QStringLiteral("网络异常"));
    stopRefreshing(table, first);
}

bool ZVReceiveNotViewController::firstPageGoes(ui::TableView* table)
{
    // A new try: the spinner says so in place of the page of the last failure.
    dismissFailedPage(table);
    // Nothing of the school's list shows yet: the pull-down's spinner says it loads, and its
    // start asks. A list shown is asked for again where it stands, without moving it; so is the
    // list students and parents never see, and one in edit mode, whose pull-down is put away.
    ui::RefreshHeader* header = table->refreshHeader();
    if (!header || loadOf(table).hasShown() || header->isRefreshing() || table->isHidden() || header->isHidden())
        return true;
    header->beginRefreshing();
    return false;
}

void ZVReceiveNotViewController::firstPageFailed(ui::TableView* table, const QString& reason)
{
    // Each tab tells only its own failure; a tab not shown tries again when it is chosen. The
    // opener's message, still showing, is what the teacher must read: the page below tells this.
    // A deletion that waited on this page is told instead.
    // A try the centre made by itself fails without a word: the page says it.
    const bool quiet = std::exchange(table == m_sendTableView ? m_quietSendLoad : m_quietReceiveLoad, false);
    if (table == m_sendTableView)
        askAgainLater();
    if (lostDeletionOf(table))
        settleLostDeletion(table, nullptr);
    else if (table == shownList() && !openersMessageShowing() && !quiet)
        ZVHUD::showError(reason);
    // The rows the school gave last stay as they were: the page lies only over none.
    layFailedPage(table, reason);
}

bool ZVReceiveNotViewController::openersMessageShowing()
{
    if (m_openersMessage.isEmpty())
        return false;
    if (ui::Window* window = view()->window())
        for (const ui::HUDView* hud : ui::HUDView::allHUDsForView(window))
            if (hud->labelText() == m_openersMessage)
                return true;
    // Gone: later failures are told as always.
    m_openersMessage.clear();
    return false;
}

void ZVReceiveNotViewController::layFailedPage(ui::TableView* table, const QString& reason)
{
    ZVContentLoad& load = loadOf(table);
    // In the list, so that its pull-down reaches the page too; below the outbox entries, which are
    // the centre's own and stay, as the list's footer, so that the list scrolls to it whatever
    // their number.
    const double entries = table == m_sendTableView ? double(m_localArr.size()) * ZVNotListTableViewCell::kRowHeight : 0;
    if (!load.failed(reason, table, entries))
        return;
    if (table->tableFooterView() == load.page())
        table->reloadData();
    else
        table->setTableFooterView(load.page());
}

void ZVReceiveNotViewController::dismissFailedPage(ui::TableView* table)
{
    loadOf(table).dismiss();
    footerBack(table);
}

void ZVReceiveNotViewController::footerBack(ui::TableView* table)
{
    const ZVContentLoad& load = loadOf(table);
    if (load.page() && table->tableFooterView() == load.page() && !load.isFailedPageShown())
        table->setTableFooterView(new ui::View());
}

void ZVReceiveNotViewController::outboxRowsChanged()
{
    syncSendSelection();
    if (!m_sendTableView)
        return;
    // The page under the entries takes the room they leave or need.
    if (m_sendLoad.isFailedPageShown())
        layFailedPage(m_sendTableView, m_sendLoad.page()->titleLabel()->text());
    else
        m_sendTableView->reloadData();
}

void ZVReceiveNotViewController::search()
{
    QPointer<ZVReceiveNotViewController> self(this);
    const quint64 read = ++m_outboxReads;
    ZVNotificaOutbox::fetchRowsOfUser(centreUserId(), [self, read](const ZVNotificaOutbox::Rows& rows) {
        if (self && read == self->m_outboxReads)
            self->outboxRead(rows);
    });
}

void ZVReceiveNotViewController::outboxRead(const QList<std::shared_ptr<ZVSendNotListModel>>& rows)
{
    m_localArr.clear();
    m_unsettledArr.clear();
    QList<std::shared_ptr<ZVSendNotListModel>> fresh;
    for (const auto& row : rows) {
        const QString id = row->notificationId;
        if (m_gone.contains(id))
            continue;
        // An entry whose send got no answer is neither failed nor sent until the school's sent
        // list has been asked: it shows only once the school is found not to hold it, or could
        // not be asked (未确认), or while it is being deleted.
        const std::optional<ZVLostChanges::Lost> lost = ZVNotificaOutbox::lostSendOf(id);
        const bool judged = m_unsure.contains(id) || m_deleting.contains(id) || (lost && m_notHeld.value(id) == lost->time);
        if (!lost || judged) {
            m_localArr.append(row);
            continue;
        }
        m_unsettledArr.append(row);
        fresh.append(row);
    }
    outboxRowsChanged();
    settleRows(fresh);
}

void ZVReceiveNotViewController::settleOutbox()
{
    QList<std::shared_ptr<ZVSendNotListModel>> rows = m_unsettledArr;
    rows.append(m_localArr);
    settleRows(rows);
}

void ZVReceiveNotViewController::settleRows(const QList<std::shared_ptr<ZVSendNotListModel>>& rows)
{
    QPointer<ZVReceiveNotViewController> self(this);
    for (const auto& row : rows) {
        const QString id = row->notificationId;
        if (m_settling.contains(id) || m_deleting.contains(id) || !ZVNotificaOutbox::lostSendOf(id))
            continue;
        m_settling.insert(id);
        // The teacher, told the notice might not have gone, hears that it did, wherever they are
        // now (the centre left meanwhile too).
        ZVNotificaOutbox::settle(
            id,
            [self, id](ZVLostChanges::Held found, const QJsonObject& notice) {
                if (self)
                    self->outboxEntrySettled(id, found, notice);
            },
            ZVNotificaOutbox::Telling::OnTheWindow);
    }
}

void ZVReceiveNotViewController::outboxEntrySettled(const QString& id, ZVLostChanges::Held found, const QJsonObject& notice)
{
    m_settling.remove(id);
    const auto held = std::find_if(m_unsettledArr.begin(), m_unsettledArr.end(),
                                   [&](const auto& row) { return row->notificationId == id; });
    std::shared_ptr<ZVSendNotListModel> row;
    if (held != m_unsettledArr.end()) {
        row = *held;
        m_unsettledArr.erase(held);
    }
    if (found == ZVLostChanges::Held::Yes) {
        // Sent after all: one row, the school's.
        m_unsure.remove(id);
        changeValue(id);
        if (!containsRowId(m_arr, notice.value(QStringLiteral("notificationId")).toString())) {
            m_sendAskedQuietly = true;
            postSendNot();
        }
        return;
    }
    if (found == ZVLostChanges::Held::Unknown) {
        m_unsure.insert(id);
        askAgainLater();
    } else {
        m_unsure.remove(id);
        if (const auto lost = ZVNotificaOutbox::lostSendOf(id))
            m_notHeld.insert(id, lost->time);
    }
    if (row && !ZVNotificaOutbox::entriesWithID(id).isEmpty())
        m_localArr.append(row);
    outboxRowsChanged();
}

bool ZVReceiveNotViewController::outboxUnsettled() const { return !m_unsettledArr.isEmpty() || !m_unsure.isEmpty(); }

void ZVReceiveNotViewController::askAgainLater()
{
    // The teacher was told the notice's fate, or the deletion's, is not known: the list must not
    // keep saying only that once the school answers again.
    if (!outboxUnsettled() && !m_receiveDeletion && !m_sendDeletion)
        return;
    m_askAgainLater.schedule([this] { askAgain(); }, [this] { m_askAgainWhenShown = true; });
}

void ZVReceiveNotViewController::askAgain()
{
    // A list's first page judges its lost deletion.
    if (m_receiveDeletion)
        postReceiveNot();
    if (!outboxUnsettled() && !m_sendDeletion)
        return;
    // The sent list's first page asks about the entries once it comes; had it come, they are
    // asked about at once.
    if (m_sendDeletion || m_sendLoad.isFailedPageShown() || !m_sendLoad.hasShown()) {
        // A first page on its way (the teacher's own try, maybe) asks about them as it comes; a
        // quiet one in its place would leave its failure untold.
        const ui::RefreshHeader* header = m_sendTableView ? m_sendTableView->refreshHeader() : nullptr;
        if (m_sendLoad.isAwaited() || (header && header->isRefreshing()))
            return;
        m_sendAskedQuietly = true;
        postSendNot();
    } else
        settleOutbox();
}

// ---- Tabs, back, edit mode

void ZVReceiveNotViewController::segClick()
{
    const double width = ui::Screen::mainScreen().size().width;
    m_scrollerView->setContentOffset({m_seg->selectedSegmentIndex() == 0 ? 0 : width, 0}, false);
    leaveEditMode();
    m_receiveTableView->reloadData();
    m_sendTableView->reloadData();
}

void ZVReceiveNotViewController::leftClick()
{
    if (ui::NavigationController* nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
}

ui::TableView* ZVReceiveNotViewController::shownList() const
{
    if (isStudentOrParent() || !m_seg || m_seg->selectedSegmentIndex() != 1)
        return m_receiveTableView;
    return m_sendTableView;
}

bool ZVReceiveNotViewController::isEditRow(const ui::TableView* tableView) const
{
    return m_integerButton == 2 && tableView == shownList();
}

void ZVReceiveNotViewController::editClick()
{
    if (m_integerButton != 1) {
        leaveEditMode();
        return;
    }
    ui::TableView* list = shownList();
    m_editButton->setTitle(QStringLiteral("取消"));
    m_integerButton = 2;
    list->reloadData();
    const bool received = list == m_receiveTableView;
    m_receiveBottomView->setHidden(!received);
    m_bottomView->setHidden(received);
    // Pulling down would replace the rows being chosen.
    list->refreshHeader()->setHidden(true);
}

void ZVReceiveNotViewController::leaveEditMode()
{
    m_receiveTableView->refreshHeader()->setHidden(false);
    m_sendTableView->refreshHeader()->setHidden(false);
    m_editButton->setTitle(QStringLiteral("编辑"));
    m_integerButton = 1;
    m_receiveBottomView->setHidden(true);
    m_bottomView->setHidden(true);
    m_deleteRecNotID.clear();
    m_deleteSendNotID.clear();
    m_sendTimeArr.clear();
    m_localNotficID.clear();
    syncReceiveSelection();
    syncSendSelection();
    m_receiveTableView->reloadData();
    m_sendTableView->reloadData();
}

// ---- Selection

void ZVReceiveNotViewController::syncReceiveSelection()
{
    QStringList kept;
    for (const QString& id : std::as_const(m_deleteRecNotID)) {
        for (const auto& row : std::as_const(m_receiveArray)) {
            if (row->inBoxId == id) {
                kept.append(id);
                break;
            }
        }
    }
    m_deleteRecNotID = kept;
    for (const auto& row : std::as_const(m_receiveArray))
        row->select = m_deleteRecNotID.contains(row->inBoxId);
    updateReceiveButtons();
}

void ZVReceiveNotViewController::syncSendSelection()
{
    QStringList ids, times;
    for (const QString& id : std::as_const(m_deleteSendNotID)) {
        for (const auto& row : std::as_const(m_arr)) {
            if (row->notificationId == id) {
                ids.append(id);
                times.append(row->time);
                break;
            }
        }
    }
    m_deleteSendNotID = ids;
    m_sendTimeArr = times;
    QStringList local;
    for (const QString& id : std::as_const(m_localNotficID))
        if (containsRowId(m_localArr, id))
            local.append(id);
    m_localNotficID = local;
    for (const auto& row : std::as_const(m_arr))
        row->select = m_deleteSendNotID.contains(row->notificationId);
    for (const auto& row : std::as_const(m_localArr))
        row->select = m_localNotficID.contains(row->notificationId);
    updateSendButtons();
}

void ZVReceiveNotViewController::updateReceiveButtons(bool judgeAll)
{
    if (!m_receiveCanelButton)
        return;
    const qint64 count = receiveChooseButtonInteger();
    showDeleteCount(m_receiveCanelButton, count);
    if (judgeAll)
        m_receiveAllButton->setSelected(count > 0 && count == m_receiveArray.size());
}

void ZVReceiveNotViewController::updateSendButtons(bool judgeAll)
{
    if (!m_repealButton)
        return;
    const qint64 count = chooseButtonInteger();
    showDeleteCount(m_repealButton, count);
    if (judgeAll)
        m_chooseAllButton->setSelected(count > 0 && count == m_arr.size() + m_localArr.size());
}

// A first page replaces the rows with records that carry no choice, so the choice made on the
// rows it replaces goes with them: what shows as chosen is what a delete would send. A next page
// adds rows unchosen and leaves the choice and select-all as they are.
void ZVReceiveNotViewController::receivePageArrived(bool first)
{
    if (!first) {
        for (const auto& row : std::as_const(m_receiveArray))
            row->select = m_deleteRecNotID.contains(row->inBoxId);
        updateReceiveButtons(false);
        return;
    }
    m_deleteRecNotID.clear();
    syncReceiveSelection();
}

void ZVReceiveNotViewController::sendPageArrived(bool first)
{
    if (!first) {
        for (const auto& row : std::as_const(m_arr))
            row->select = m_deleteSendNotID.contains(row->notificationId);
        updateSendButtons(false);
        return;
    }
    dropServerSelection();
}

void ZVReceiveNotViewController::dropServerSelection()
{
    m_deleteSendNotID.clear();
    m_sendTimeArr.clear();
    syncSendSelection();
}

void ZVReceiveNotViewController::selectionButtonTapped(ui::Control* button)
{
    // The row a button sits on now: cells move between rows and sections as they are reused.
    for (QWidget* w = button ? button->parentWidget() : nullptr; w; w = w->parentWidget()) {
        auto* cell = qobject_cast<ui::TableViewCell*>(w);
        if (!cell)
            continue;
        if (qobject_cast<ZVSendNot2TableViewCell*>(cell)) {
            const ui::IndexPath p = m_receiveTableView->indexPathForCell(cell);
            if (p.row >= 0)
                receiveChooseClick(p.row);
        } else {
            const ui::IndexPath p = m_sendTableView->indexPathForCell(cell);
            if (p.section == 0)
                chooseClick1(p.row);
            else if (p.section == 1)
                chooseClick(p.row);
        }
        return;
    }
}

void ZVReceiveNotViewController::receiveChooseClick(int row)
{
    if (m_integerButton != 2 || row < 0 || row >= m_receiveArray.size())
        return;
    const auto record = m_receiveArray.at(row);
    if (record->select)
        m_deleteRecNotID.removeOne(record->inBoxId);
    else
        m_deleteRecNotID.append(record->inBoxId);
    syncReceiveSelection();
    m_receiveTableView->reloadData();
}

void ZVReceiveNotViewController::chooseClick(int row)
{
    if (m_integerButton != 2 || row < 0 || row >= m_arr.size())
        return;
    const auto record = m_arr.at(row);
    if (record->select) {
        const qsizetype at = m_deleteSendNotID.indexOf(record->notificationId);
        if (at >= 0) {
            m_deleteSendNotID.removeAt(at);
            m_sendTimeArr.removeAt(at);
        }
    } else {
        m_deleteSendNotID.append(record->notificationId);
        m_sendTimeArr.append(record->time);
    }
    syncSendSelection();
    // Only the button changes: the row keeps its place and its cell.
    if (auto* cell = qobject_cast<ZVReceiveNot2TableViewCell*>(m_sendTableView->cellForRowAtIndexPath({row, 1})))
        cell->chooseButton()->setSelected(record->select);
}

void ZVReceiveNotViewController::chooseClick1(int row)
{
    if (m_integerButton != 2 || row < 0 || row >= m_localArr.size())
        return;
    const auto record = m_localArr.at(row);
    if (record->select)
        m_localNotficID.removeOne(record->notificationId);
    else
        m_localNotficID.append(record->notificationId);
    syncSendSelection();
    m_sendTableView->reloadRowsAtIndexPaths({{row, 0}}, ui::TableViewRowAnimation::None);
}

void ZVReceiveNotViewController::receiveAllClick()
{
    const bool select = !m_receiveAllButton->isSelected();
    m_deleteRecNotID.clear();
    if (select)
        for (const auto& row : std::as_const(m_receiveArray))
            if (!m_deleteRecNotID.contains(row->inBoxId))
                m_deleteRecNotID.append(row->inBoxId);
    syncReceiveSelection();
    m_receiveTableView->reloadData();
}

void ZVReceiveNotViewController::allSendClick()
{
    const bool select = !m_chooseAllButton->isSelected();
    m_localNotficID.clear();
    m_deleteSendNotID.clear();
    m_sendTimeArr.clear();
    if (select) {
        for (const auto& row : std::as_const(m_localArr))
            if (!m_localNotficID.contains(row->notificationId))
                m_localNotficID.append(row->notificationId);
        for (const auto& row : std::as_const(m_arr)) {
            if (!m_deleteSendNotID.contains(row->notificationId)) {
                m_deleteSendNotID.append(row->notificationId);
                m_sendTimeArr.append(row->time);
            }
        }
    }
    syncSendSelection();
    m_sendTableView->reloadData();
}

// ---- Deleting

void ZVReceiveNotViewController::deleteNot()
{
    postDeleteRecNot();
    m_receiveTableView->reloadData();
}

void ZVReceiveNotViewController::postDeleteRecNot()
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userId"), centreUserId()},
                         {QStringLiteral("token"), centreToken()},
                         {QStringLiteral("notificationIds"), m_deleteRecNotID.join(u',')}});
    ui::Strong<ZVReceiveNotViewController> self(this);
    ZVNoticationHTTPTool::deleteReceiveNotificationWithParam(
        param,
        [self](std::shared_ptr<ZVDeleteNot> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                self->deleteLost(self->m_receiveTableView);
                return;
            }
            if (result->state != u"1")
                return;
            ZVHUD::showSuccess(QStringLiteral("删除成功"));
            self->leaveEditMode();
            self->postReceiveNot();
        },
        [self](const ZVError&) { self->deleteLost(self->m_receiveTableView); });
}

void ZVReceiveNotViewController::deleteLost(ui::TableView* table)
{
    // The school may have deleted them or not: the list, loaded again, shows what it holds and
    // tells which. Until it has, the rows stay as they are, chosen, so that deleting again is at
    // hand, and the choice keeps to the rows still there.
    const auto [ids, times] = table == m_receiveTableView ? chosenRows(m_receiveArray, m_deleteRecNotID, &ZVNoticationModel::inBoxId)
                                                          : chosenRows(m_arr, m_deleteSendNotID, &ZVSendNotListModel::notificationId);
    lostDeletionOf(table) = LostRemoval{newDeletion(table, ids, times)};
    if (table == m_receiveTableView)
        postReceiveNot();
    else
        postSendNot();
}

std::optional<ZVReceiveNotViewController::LostRemoval>& ZVReceiveNotViewController::lostDeletionOf(const ui::TableView* table)
{
    return table == m_receiveTableView ? m_receiveDeletion : m_sendDeletion;
}

ZVLostDeletion ZVReceiveNotViewController::newDeletion(const ui::TableView* table, const QStringList& ids, const QList<qint64>& times)
{
    ZVLostDeletion deletion;
    deletion.ids = ids;
    deletion.times = times;
    deletion.fullPage = table == m_receiveTableView ? m_receiveFullPage : m_sendFullPage;
    return deletion;
}

void ZVReceiveNotViewController::pageCame(const ui::TableView* table, qsizetype rows)
{
    qsizetype& full = table == m_receiveTableView ? m_receiveFullPage : m_sendFullPage;
    full = std::max(full, rows);
}

void ZVReceiveNotViewController::settleLostDeletion(ui::TableView* table, const ZVLostDeletion::Page* page)
{
    std::optional<LostRemoval>& pending = lostDeletionOf(table);
    if (!pending)
        return;
    // A judgement that reads further pages is told only while no later one has begun.
    const quint64 judgement = pending->judgement = ++m_deletionsJudged;
    ui::Strong<ZVReceiveNotViewController> self(this);
    const auto read = [self, table](qint64 before, std::function<void(const ZVLostDeletion::Page*)> got) {
        self->readPage(table, before, std::move(got));
    };
    pending->rows.settle(page, read, [self, table, judgement](ZVLostChanges::Held held) {
        self->lostDeletionJudged(table, judgement, held);
    });
}

void ZVReceiveNotViewController::lostDeletionJudged(ui::TableView* table, quint64 judgement, ZVLostChanges::Held held)
{
    std::optional<LostRemoval>& pending = lostDeletionOf(table);
    if (!pending || pending->judgement != judgement)
        return;
    if (held == ZVLostChanges::Held::Unknown) {
        // Trying again is safe, which the teacher hears once; the list tells the rest once the
        // school answers.
        if (!std::exchange(pending->toldRetry, true))
            ZVHUD::showError(ZVError::unansweredChangeText());
        askAgainLater();
        return;
    }
    const LostRemoval removal = *std::exchange(pending, std::nullopt);
    if (held == ZVLostChanges::Held::Yes) {
        if (!removal.toldRetry)
            ZVHUD::showError(ZVError::unansweredChangeText());
        return;
    }
    ZVHUD::showSuccess(removal.done);
    if (removal.leavesEditMode)
        leaveEditMode();
}

void ZVReceiveNotViewController::removalNotKnown(const QString& notificationId, qint64 sentAt, const QString& done)
{
    // The list's own time of the row orders it; the detail's is the same notice's.
    qint64 time = sentAt;
    for (const auto& row : std::as_const(m_arr))
        if (row->notificationId == notificationId)
            time = row->time.toLongLong();
    LostRemoval removal{newDeletion(m_sendTableView, {notificationId}, {time}), done, false, true};
    m_sendDeletion = removal;
    askAgainLater();
}

void ZVReceiveNotViewController::removalKnown(const QString& notificationId)
{
    if (m_sendDeletion && m_sendDeletion->rows.ids.contains(notificationId))
        m_sendDeletion.reset();
}

void ZVReceiveNotViewController::removed(const QString& notificationId)
{
    removalKnown(notificationId);
    // Gone at the school: the list shows it no more, whether or not the read that follows it
    // comes.
    m_arr.erase(std::remove_if(m_arr.begin(), m_arr.end(), [&](const auto& row) { return row->notificationId == notificationId; }),
                m_arr.end());
    if (m_sendTableView)
        m_sendTableView->reloadData();
}

void ZVReceiveNotViewController::receivedCopyDeleted(const QString& id)
{
    if (id.isEmpty())
        return;
    // Gone at the school: the list shows it no more, whether or not the read that follows it
    // comes. The school notice deletes by inbox id, the invitation by the notification's.
    QStringList inboxes;
    for (const auto& row : std::as_const(m_receiveArray))
        if (row->inBoxId == id || row->notificationId == id)
            inboxes << row->inBoxId;
    m_receiveArray.erase(std::remove_if(m_receiveArray.begin(), m_receiveArray.end(),
                                        [&](const auto& row) { return inboxes.contains(row->inBoxId); }),
                         m_receiveArray.end());
    // A lost delete of it that the centre was still judging: its screen has told how it ended.
    if (m_receiveDeletion) {
        ZVLostDeletion& rows = m_receiveDeletion->rows;
        for (qsizetype i = rows.ids.size() - 1; i >= 0; --i) {
            if (inboxes.contains(rows.ids.at(i)) || rows.ids.at(i) == id) {
                rows.ids.removeAt(i);
                rows.times.removeAt(i);
            }
        }
        if (rows.ids.isEmpty())
            m_receiveDeletion.reset();
    }
    syncReceiveSelection();
    if (m_receiveTableView)
        m_receiveTableView->reloadData();
}

void ZVReceiveNotViewController::receivedDeleteNotKnown(const QString& id)
{
    const auto row = std::find_if(m_receiveArray.cbegin(), m_receiveArray.cend(),
                                  [&](const auto& r) { return r->inBoxId == id || r->notificationId == id; });
    // Nothing listed here to be wrong about.
    if (id.isEmpty() || row == m_receiveArray.cend())
        return;
    const QString inbox = (*row)->inBoxId;
    const qint64 time = (*row)->time.toLongLong();
    // Its screen told the user a retry is safe; the centre finds out by itself whether the copy
    // went, as for its own deletes, and tells "删除成功" once it has.
    if (!m_receiveDeletion)
        m_receiveDeletion = LostRemoval{newDeletion(m_receiveTableView, {}, {}), QStringLiteral("删除成功"), false, true};
    if (!m_receiveDeletion->rows.ids.contains(inbox)) {
        m_receiveDeletion->rows.ids << inbox;
        m_receiveDeletion->rows.times << time;
    }
    askAgainLater();
}

void ZVReceiveNotViewController::readPage(ui::TableView* table, qint64 before, std::function<void(const ZVLostDeletion::Page*)> got)
{
    if (table == m_receiveTableView) {
        ZVReceivedDetailSupport::readReceivedPage(before, std::move(got));
        return;
    }
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userid"), centreUserId()},
                         {QStringLiteral("sendTime"), QString::number(before)},
                         {QStringLiteral("token"), centreToken()}});
    ZVNoticationHTTPTool::SendNotWithParam(
        param,
        [got](std::shared_ptr<ZVSendNotModel> result) {
            const ZVLostDeletion::Page page = sentPage(result->notifications);
            got(result->state == u"1" ? &page : nullptr);
        },
        [got](const ZVError&) { got(nullptr); });
}

void ZVReceiveNotViewController::repealClick()
{
    // Entries the school never had leave the store and the list at once. One whose send may have
    // reached it stays listed while the school is asked (the outbox does): a notice it holds
    // becomes the sent row it is, never forgotten with the entry.
    QPointer<ZVReceiveNotViewController> self(this);
    for (const QString& id : std::as_const(m_localNotficID)) {
        if (m_deleting.contains(id))
            continue;
        m_deleting.insert(id);
        ZVNotificaOutbox::deleteEntry(id, [self, id](ZVLostChanges::Held found, const QJsonObject& notice) {
            if (self)
                self->entryDeletionJudged(id, found, notice);
        });
    }
    m_localNotficID.clear();
    outboxRowsChanged();

    // Notifications the server holds may only be deleted once two hours have passed since they
    // were sent (a younger one can still be revoked from its detail).
    const double now = ZVCommonMethod::nowSeconds();
    bool tooYoung = false;
    for (const QString& time : std::as_const(m_sendTimeArr)) {
        const double sent = ZVCommonMethod::dateWithSecondTime(time.toLongLong()).toMSecsSinceEpoch() / 1000.0;
        if (now - sent < kDeletableAge)
            tooYoung = true;
    }
    if (tooYoung)
        ZVHUD::showError(QStringLiteral("两个小时之内的通知无法删除"));
    else if (!m_sendTimeArr.isEmpty())
        postDeleteSendNot();
    m_sendTableView->reloadData();
}

void ZVReceiveNotViewController::postDeleteSendNot()
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userId"), centreUserId()},
                         {QStringLiteral("token"), centreToken()},
                         {QStringLiteral("notificationIds"), m_deleteSendNotID.join(u',')}});
    ui::Strong<ZVReceiveNotViewController> self(this);
    ZVNoticationHTTPTool::deleteNotificationWithParam(
        param,
        [self](std::shared_ptr<ZVDeleteSendNot> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                self->deleteLost(self->m_sendTableView);
                return;
            }
            if (result->state == u"1") {
                ZVHUD::showSuccess(QStringLiteral("删除成功"));
                self->leaveEditMode();
            }
            self->sendDeleteAnswered();
        },
        [self](const ZVError&) { self->deleteLost(self->m_sendTableView); });
}

void ZVReceiveNotViewController::sendDeleteAnswered()
{
    // Deleted or not, the rows go and the first page comes again, as the school holds them. After
    // a refusal the screen stays in edit mode with nothing chosen, as the rows come back unchosen.
    m_arr.clear();
    m_sendLoad.forgetShown();
    dropServerSelection();
    postSendNot();
    m_sendTableView->reloadData();
}

void ZVReceiveNotViewController::entryDeletionJudged(const QString& id, ZVLostChanges::Held found, const QJsonObject& notice)
{
    switch (found) {
    case ZVLostChanges::Held::No:
        m_deleting.remove(id);
        changeValue(id);
        return;
    case ZVLostChanges::Held::Yes:
        outboxEntrySettled(id, found, notice);
        m_deleting.remove(id);
        ZVHUD::showSuccess(ZVNotificaOutbox::kHeldNotDeletedText);
        return;
    case ZVLostChanges::Held::Unknown:
        m_deleting.remove(id);
        ZVHUD::showError(ZVNotificaOutbox::kNotDeletedText);
        m_unsure.insert(id);
        outboxRowsChanged();
        askAgainLater();
        return;
    }
}

// ---- Outbox hand-back

void ZVReceiveNotViewController::changeValue(const QString& notficId)
{
    m_gone.insert(notficId);
    m_localArr.erase(std::remove_if(m_localArr.begin(), m_localArr.end(),
                                    [&](const auto& row) { return row->notificationId == notficId; }),
                     m_localArr.end());
    outboxRowsChanged();
}

QString ZVReceiveNotViewController::stringWithDate(const QString& milliseconds)
{
    return ZVCommonMethod::stringWithDate(ZVCommonMethod::dateWithSecondTime(milliseconds.toLongLong()));
}

// ---- Table

int ZVReceiveNotViewController::numberOfSectionsInTableView(ui::TableView* tableView)
{
    return tableView->tag() == kSendTableTag ? 2 : 1;
}

int ZVReceiveNotViewController::numberOfRowsInSection(ui::TableView* tableView, int section)
{
    if (tableView->tag() == kReceiveTableTag)
        return int(m_receiveArray.size());
    return int(section == 0 ? m_localArr.size() : m_arr.size());
}

ui::TableViewCell* ZVReceiveNotViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    const bool edit = isEditRow(tableView);
    if (tableView->tag() == kReceiveTableTag) {
        const auto record = m_receiveArray.value(indexPath.row);
        auto* cell = static_cast<ZVSendNot1TableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
            QLatin1String(edit ? ZVSendNot2TableViewCell::kReuseIdentifier : ZVSendNot1TableViewCell::kReuseIdentifier)));
        if (!record)
            return cell;
        cell->setTexts(record->title, stringWithDate(record->time), record->content);
        cell->setAvatarURL(record->img);
        if (edit) {
            auto* button = static_cast<ZVSendNot2TableViewCell*>(cell)->sureButton();
            button->setTag(indexPath.row);
            button->setSelected(record->select);
        }
        return cell;
    }
    const bool outbox = indexPath.section == 0;
    const auto record = (outbox ? m_localArr : m_arr).value(indexPath.row);
    auto* cell = static_cast<ZVReceiveNotTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
        QLatin1String(edit ? ZVReceiveNot2TableViewCell::kReuseIdentifier : ZVReceiveNotTableViewCell::kReuseIdentifier)));
    if (!record)
        return cell;
    cell->setTexts(record->title, stringWithDate(record->time), record->content);
    cell->typeView()->setHidden(!outbox);
    // An entry whose send got no answer, which the school could not be asked about, has not failed.
    cell->failureLabel()->setText(outbox && m_unsure.contains(record->notificationId) ? QStringLiteral("未确认")
                                                                                       : QStringLiteral("发送失败"));
    // The title's width follows the failure mark.
    cell->setNeedsLayout();
    if (edit) {
        auto* button = static_cast<ZVReceiveNot2TableViewCell*>(cell)->chooseButton();
        button->setTag(indexPath.row + (outbox ? 500 : 5000));
        button->setSelected(record->select);
    }
    return cell;
}

double ZVReceiveNotViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&)
{
    return ZVNotListTableViewCell::kRowHeight;
}

void ZVReceiveNotViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (tableView->tag() == kReceiveTableTag) {
        if (const auto row = m_receiveArray.value(indexPath.row))
            openReceivedDetail(row);
        return;
    }
    const bool outbox = indexPath.section == 0;
    if (const auto row = (outbox ? m_localArr : m_arr).value(indexPath.row))
        openSentDetail(row, outbox);
}

ui::ViewController* ZVReceiveNotViewController::screenNamed(const QString& className, const ZVScreenArgs& args)
{
    ui::ViewController* vc = ZVScreenRegistry::create(className, args);
    return vc ? vc : new ZVPendingViewController(className, args);
}

void ZVReceiveNotViewController::openSentDetail(const std::shared_ptr<ZVSendNotListModel>& row, bool outbox)
{
    ui::NavigationController* nav = navigationController();
    if (!nav)
        return;
    ZVScreenArgs args;
    args.title = row->title;
    args.notificationId = row->notificationId;
    args.contentType = row->contentType;
    ui::ViewController* vc = screenNamed(QLatin1String(ZVSendNotificationDetailInput::kClassName), args);
    auto* detail = dynamic_cast<ZVSendNotificationDetailInput*>(vc);
    if (detail) {
        if (outbox) {
            detail->setNotficId(row->notificationId);
            detail->setSendFailureOrSuccess(false);
        } else {
            detail->setSendFailureOrSuccess(true);
            detail->setNotificationid(row->notificationId);
            detail->setContentType(row->contentType);
        }
        detail->setNotTitle(row->title);
    }
    nav->pushViewController(vc, true);
    if (detail)
        detail->setDelegate(this);
}

void ZVReceiveNotViewController::openReceivedDetail(const std::shared_ptr<ZVNoticationModel>& row)
{
    const QString className = receivedDetailClass(row->contentType);
    ui::NavigationController* nav = navigationController();
    if (className.isEmpty() || !nav)
        return;
    ZVScreenArgs args;
    args.notificationId = row->notificationId;
    args.contentType = row->contentType;
    args.inboxId = row->inBoxId;
    nav->pushViewController(screenNamed(className, args), true);
}
