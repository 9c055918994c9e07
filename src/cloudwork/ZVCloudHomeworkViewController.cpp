/*
 * Shows the cloud homework list: three tabs share one table, each tab keeping its own list in
 * m_lists, loaded as a first page and then further pages keyed by the last record's publishTime.
 * Every request carries a per-tab sequence number from m_seq, so an answer asked for before a
 * newer first page, a tab reset or a child change is dropped on arrival. For the parent role the
 * children are fetched first, the first one is chosen and a picker is filled when there are two or
 * more. A hand-in notification or a change of child empties every tab, and each tab loads anew
 * when shown. viewDidLoad builds the tab strip, table, player and picker that every other method
 * uses.
 */
#include "ZVCloudHomeworkViewController.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "Screen.h"
#include "ZVAudioPlayController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVChildHttpResult.h"
#include "ZVCloudHomeworkTool.h"
#include "ZVCloudWork.h"
#include "ZVCloudWorkHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVDefaultPageView.h"
#include "ZVHUD.h"
#include "ZVTabbedTable.h"
#include "ZVWork.h"
#include "ZVWorkCardTable.h"
#include "ZVWorkDetailViewController.h"
#include "ZVWorkFormat.h"
#include "ZVWorkFrames.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkOne.h"

#include <QPointer>
#include <QUrl>

namespace {

// A tab's title and the page type its empty list shows.
struct CloudHomeworkTab {
    const char16_t* title;
    unsigned emptyPage;
};
// The array index is the tab index, and listRequest sends index + 1 as workStatus: "待完成" asks for
// 1, "作业" for 3.
constexpr CloudHomeworkTab kCloudHomeworkTabs[3] = {{u"待完成", 8}, {u"预习", 9}, {u"作业", 10}};
constexpr double kCloudHomeworkTabHeight = 50;
// The role value for which the child picker is built and the children are loaded before any list.
constexpr int kCloudHomeworkParent = 3;

// A null QString when nobody is signed in; requestChildren sends that as an empty parentId.
QString cloudHomeworkSignedInUserId()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user ? user->userId : QString();
}

// Each record's card layout is computed once, when its page arrives.
QList<std::shared_ptr<ZVWork>> cloudHomeworkPrepared(const QList<std::shared_ptr<ZVWorkOne>>& received)
{
    QList<std::shared_ptr<ZVWork>> works;
    const int role = ZVCommonMethod::currentRole();
    for (const auto& one : received) {
        // Null records are skipped, so a page may yield fewer works than it had records.
        if (!one)
            continue;
        auto work = one->work();
        // Role and scene are set before the frames are computed, so framesFromWork sees them on
        // the work.
        work->role = role;
        work->scene = ZVWorkSceneList;
        work->frames = ZVWorkFrames::framesFromWork(*work);
        works.append(work);
    }
    return works;
}

} // namespace

ZVCloudHomeworkViewController::ZVCloudHomeworkViewController() = default;

// Unhooks the table and tab strip from ZVTabbedTable, and clears the picker's delegate so it keeps
// no pointer to this controller while it is torn down.
ZVCloudHomeworkViewController::~ZVCloudHomeworkViewController()
{
    ZVTabbedTable::detach(m_tableView, m_columnTab);
    if (m_selectController)
        m_selectController->setDelegate(nullptr);
}

void ZVCloudHomeworkViewController::viewDidLoad()
{
    ZVContentViewController::viewDidLoad();
    const ui::Size screen = ui::Screen::mainScreen().size();
    const double W = screen.width;
    setTitle(QStringLiteral("云作业"));
    view()->setBackgroundColor(ui::colors::white());
    setEdgesForExtendedLayout(0);

    // The strip takes the top kCloudHomeworkTabHeight points; the table starts right below it.
    m_columnTab = ZVWorkCardTable::makeColumnTab(W, kCloudHomeworkTabHeight, this, this);
    view()->addSubview(m_columnTab);

    m_tableView = new ui::TableView(ui::Rect(0, kCloudHomeworkTabHeight, W, screen.height - kCloudHomeworkTabHeight - 64),
                                    ui::TableViewStyle::Plain);
    ZVWorkCardTable::setUp(
        m_tableView,
        [this] {
            // Clearing the flag first tells beginRefreshing that the queued start has run, so a
            // later call while the header still spins loads at once.
            m_headerQueued = false;
            loadFirstPage();
        },
        [this] { loadMoreData(); });
    ZVWorkCardTable::registerClassroomRow(m_tableView, 200);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);

    // The player is created here, so viewWillAppear and viewWillDisappear rely on viewDidLoad
    // having run.
    m_player = new ZVAudioPlayController(QString(), this);

    m_selectController = new ZVSelectController(this);
    m_selectController->setDelegate(this);
    m_selectController->view()->setFrame(ui::Rect(0, 0, W, 300));
    // Hidden until navConClick opens it; that method also sets its height.
    m_selectController->view()->setHidden(true);
    view()->addSubview(m_selectController->view());

    // A hand-in accepted from a detail opened here moves that homework out of "待完成" and
    // marks it handed in: the lists are out of date by the time the user comes back.
    platform::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("RequestCloudWorkDetailData"),
                                                              [this](const platform::Notification&) {
                                                                  // The other tabs are empty now too and load when
                                                                  // they are next chosen.
                                                                  forgetLists();
                                                                  m_tableView->reloadData();
                                                                  beginRefreshing();
                                                              });

    // A parent must pick a child before any list means anything, so the children are asked for
    // first; anyone else lists their own homework at once.
    if (ZVCommonMethod::currentRole() == kCloudHomeworkParent) {
        m_navConButton = new ui::Button(ui::Rect(0, 0, 180, 30), ui::Button::Type::Custom);
        m_navConButton->setTag(100);
        m_navConButton->setImage(ui::Image::named(QStringLiteral("workmanager_image_down")));
        m_navConButton->setImageEdgeInsets({0, 135, 0, 5});
        m_navConButton->addTarget([this] { navConClick(); }, ui::ControlEvent::TouchUpInside, this);
        navigationItem()->setTitleView(m_navConButton);
        requestChildren();
    } else {
        m_currentStudentId = cloudHomeworkSignedInUserId();
        beginRefreshing();
    }
}

void ZVCloudHomeworkViewController::viewWillAppear(bool animated)
{
    ZVContentViewController::viewWillAppear(animated);
    // The player updates only while the screen is visible.
    m_player->startUpdate();
}

void ZVCloudHomeworkViewController::viewWillDisappear(bool animated)
{
    ZVContentViewController::viewWillDisappear(animated);
    m_player->stopUpdate();
}

QString ZVCloudHomeworkViewController::titleForTabAtIndex(ColumnTab*, qint64 index)
{
    // Any index outside 0 to 2 gets an empty title.
    return index >= 0 && index < 3 ? QString::fromUtf16(kCloudHomeworkTabs[index].title) : QString();
}

int ZVCloudHomeworkViewController::selectedTab() const
{
    return ZVWorkCardTable::selectedTab(m_columnTab);
}

std::shared_ptr<ZVWork> ZVCloudHomeworkViewController::workAt(qint64 row) const
{
    return ZVWorkCardTable::workAt(m_lists[size_t(selectedTab())], row);
}

void ZVCloudHomeworkViewController::didSelectedTabAtIndex(ColumnTab*, qint64)
{
    // The audio playing belongs to a card of the tab just left.
    m_player->stop();
    removePageView();
    // The footer is shared by the tabs: the one shown may have more.
    m_tableView->refreshFooter()->resetNoMoreData();
    // So is the table: each tab opens where it was left, or at its top.
    m_tabOffsets.leave(m_tableView);
    m_tableView->reloadData();
    // leave must run before reloadData and open after it: leave keeps the old tab's offset, open
    // sets the new one's on the new rows.
    m_tabOffsets.open(selectedTab(), m_tableView);
    // A failure page belongs to the tab just left.
    m_load.dismiss();
    // Chosen again after its load failed, or never loaded: a first load, under the spinner.
    if (m_lists[size_t(selectedTab())].isEmpty())
        beginRefreshing();
    else if (!m_headerQueued)
        // The spinner was another tab's; this one has its rows.
        m_tableView->refreshHeader()->endRefreshing();
}

// Three cases: an idle header is started and its callback loads; a header spinning whose callback
// already ran means loading now; one still queued needs nothing.
void ZVCloudHomeworkViewController::beginRefreshing()
{
    // A new try: the spinner says so in place of the page that said why the last one failed.
    m_load.dismiss();
    // While the header is idle its callback is the only way loadFirstPage is reached from here.
    ui::RefreshHeader* header = m_tableView->refreshHeader();
    if (!header->isRefreshing()) {
        m_headerQueued = true;
        header->beginRefreshing();
    } else if (!m_headerQueued) {
        loadFirstPage();
    }
    // A start not yet run reads the tab of the moment it runs: no second request.
}

void ZVCloudHomeworkViewController::loadFirstPage()
{
    // A parent's list is a child's: with no children yet there is none to ask for. Those on
    // their way load it when they come, under the spinner.
    if (m_navConButton && !m_childrenLoaded) {
        if (!m_childrenPending)
            requestChildren();
        return;
    }
    loadNewData();
}

// ---- Loading -------------------------------------------------------------------------------

QJsonObject ZVCloudHomeworkViewController::listRequest() const
{
    // workStatus is the tab index plus one, as text, so tab 1 sends "2".
    QJsonObject keys{{QStringLiteral("workStatus"), QString::number(selectedTab() + 1)}};
    // With no child or user known, studentId is left out rather than sent empty.
    if (!m_currentStudentId.isEmpty())
        keys.insert(QStringLiteral("studentId"), m_currentStudentId);
    return keys;
}

quint64 ZVCloudHomeworkViewController::nextRequest(int tab)
{
    // The counter is shared by all tabs and also bumped by forgetLists, so a number is never
    // reused and an old answer can never match a later request.
    m_seq[size_t(tab)] = ++m_lastSeq;
    return m_lastSeq;
}

void ZVCloudHomeworkViewController::loadNewData()
{
    removePageView();
    m_load.dismiss();
    const int tab = selectedTab();
    QJsonObject keys = listRequest();
    // Timeline "0" asks for the newest page; loadMoreData sends the last publishTime instead.
    keys.insert(QStringLiteral("timeline"), QStringLiteral("0"));
    const quint64 seq = nextRequest(tab);
    QPointer<ZVCloudHomeworkViewController> self(this);
    // current is true only while the controller lives and no later first page or reset has
    // replaced this request's number for the tab.
    const auto current = [self, tab, seq] { return self && self->m_seq[size_t(tab)] == seq; };
    ZVCloudHomeworkTool::getCloudWorksWithParam(
        ZVBaseHTTPParam::paramWithDict(keys),
        [self, tab, current](std::shared_ptr<ZVCloudWork> result) {
            // The spinner is the shown tab's: an answer for another tab, or one since replaced
            // (another child), leaves it to the load it belongs to.
            if (!current())
                return;
            // An answer for a tab not shown is stored but not drawn; choosing the tab later shows
            // it without a new request.
            const bool shown = tab == self->selectedTab();
            if (shown)
                self->m_tableView->refreshHeader()->endRefreshing();
            // Any state other than 1 counts as a failed first page.
            if (result->state.toInt() != 1) {
                self->firstPageFailed(tab, QStringLiteral("网络异常"));
                return;
            }
            const QList<std::shared_ptr<ZVWork>> works = cloudHomeworkPrepared(result->works);
            // An empty answer still leaves the list empty, so choosing that tab again asks anew.
            self->m_lists[size_t(tab)] = works;
            self->m_answered[size_t(tab)] = true;
            if (shown) {
                self->m_tableView->refreshFooter()->endRefreshingWithRows(result->works.size(), true);
                self->m_tableView->reloadData();
                // The empty-list page is shown only for a tab on screen; didSelectedTabAtIndex
                // loads an empty tab again rather than showing it.
                if (works.isEmpty())
                    self->showDefaultPageViewWithTabIndex(tab);
            }
        },
        [self, tab, current](const ZVError&) {
            if (!current())
                return;
            if (tab == self->selectedTab())
                self->m_tableView->refreshHeader()->endRefreshing();
            self->firstPageFailed(tab, QStringLiteral("网络异常"));
        });
}

// Example: a pull-down on a tab that already showed rows fails; the rows stay and only the error
// message appears.
void ZVCloudHomeworkViewController::firstPageFailed(int tab, const QString& reason)
{
    // A tab not shown says nothing: choosing it loads it again.
    if (tab != selectedTab())
        return;
    ZVHUD::showError(reason, view());
    // m_answered tells a tab that never got an answer, which gets the retry page, from one whose
    // last answer stays.
    if (!m_answered[size_t(tab)]) {
        // In the list, so that its pull-down reaches the page too.
        m_load.failed(reason, m_tableView, 0);
        return;
    }
    // What the school answered last stays, its empty page too.
    if (m_lists[size_t(tab)].isEmpty())
        showDefaultPageViewWithTabIndex(tab);
}

void ZVCloudHomeworkViewController::loadMoreData()
{
    // The tab is captured now, so a page that arrives after a tab switch is still appended to the
    // tab it was asked for.
    const int tab = selectedTab();
    QJsonObject keys = listRequest();
    const auto& list = m_lists[size_t(tab)];
    // With no rows, or a null last work, no timeline is sent at all.
    if (!list.isEmpty() && list.last())
        keys.insert(QStringLiteral("timeline"), list.last()->publishTime);
    // The current number is read, not bumped: a more-page leaves the first page valid, but a later
    // first page or reset makes this page stale.
    const quint64 seq = m_seq[size_t(tab)];
    QPointer<ZVCloudHomeworkViewController> self(this);
    ZVCloudHomeworkTool::getCloudWorksWithParam(
        ZVBaseHTTPParam::paramWithDict(keys),
        [self, tab, seq](std::shared_ptr<ZVCloudWork> result) {
            if (!self)
                return;
            // The footer stops spinning on any answer, stale or not.
            self->m_tableView->refreshFooter()->endRefreshing();
            // A page that follows a list since replaced (another child, a new first page)
            // belongs to nothing shown.
            if (self->m_seq[size_t(tab)] != seq || result->state.toInt() != 1)
                return;
            // Records are prepared and appended even when the tab is not shown, keeping its list
            // in step with what was paged.
            self->m_lists[size_t(tab)].append(cloudHomeworkPrepared(result->works));
            if (tab == self->selectedTab()) {
                self->m_tableView->refreshFooter()->endRefreshingWithRows(result->works.size());
                self->m_tableView->reloadData();
            }
        },
        [self](const ZVError&) {
            if (self)
                self->m_tableView->refreshFooter()->endRefreshing();
        });
}

void ZVCloudHomeworkViewController::showDefaultPageViewWithTabIndex(int tab)
{
    // One page view is made and reused; each call moves it into the table again with the tab's
    // page type.
    if (!m_pageView)
        m_pageView = new ZVDefaultPageView();
    m_pageView->setFrame({0, 0, view()->width(), 200});
    // tab must be 0 to 2, as it indexes kCloudHomeworkTabs directly.
    m_pageView->setPageType(kCloudHomeworkTabs[tab].emptyPage);
    // Added to the table rather than the view, so it scrolls with the list.
    m_tableView->addSubview(m_pageView);
}

void ZVCloudHomeworkViewController::removePageView()
{
    if (m_pageView)
        m_pageView->removeFromSuperview();
}

// ---- Children ------------------------------------------------------------------------------

void ZVCloudHomeworkViewController::requestChildren()
{
    const QString parentId = cloudHomeworkSignedInUserId();
    // The number from m_load.start gates both answers: an answer for an older try is ignored by
    // answered(seq).
    const quint64 seq = m_load.start(view());
    m_childrenPending = true;
    QPointer<ZVCloudHomeworkViewController> self(this);
    // Without the children there is no list to show: the list's page says why, and its tap or
    // pull-down asks for them again.
    const auto failed = [self] {
        // Called only after self has been checked, so self is alive here.
        self->m_childrenPending = false;
        self->m_tableView->refreshHeader()->endRefreshing();
        ZVHUD::showError(QStringLiteral("网络异常"), self->view());
        self->m_load.failed(QStringLiteral("网络异常"), self->m_tableView, 0);
    };
    ZVCloudWorkHTTPTool::childrenWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("parentId"), parentId.isNull() ? QStringLiteral("") : parentId}}),
        [self, seq, failed](std::shared_ptr<ZVChildHttpResult> result) {
            if (!self || !self->m_load.answered(seq))
                return;
            if (result->state.toInt() != 1) {
                failed();
                return;
            }
            self->m_childrenPending = false;
            self->m_childrenLoaded = true;
            self->m_children = result->childs;
            // Fewer than two children: the arrow is removed and the picker stays unfilled, and
            // navConClick ignores taps.
            if (self->m_children.size() < 2) {
                self->m_navConButton->setImage(ui::Image());
            } else {
                QStringList names;
                for (const auto& child : std::as_const(self->m_children))
                    names.append(child ? child->studentName : QString());
                self->m_selectController->reloadDatas(names);
            }
            // With no children, or a null first one, m_currentStudentId stays as it was and the
            // title keeps no name.
            if (!self->m_children.isEmpty() && self->m_children.first()) {
                self->m_currentStudentId = self->m_children.first()->studentId;
                self->m_navConButton->setTitle(self->m_children.first()->studentName);
            }
            // m_childrenLoaded is already set, so this reaches loadNewData instead of asking for
            // children again.
            self->beginRefreshing();
        },
        [self, seq, failed](const ZVError&) {
            if (self && self->m_load.answered(seq))
                failed();
        });
}

void ZVCloudHomeworkViewController::navConClick()
{
    if (m_children.size() < 2)
        return;
    const double W = ui::Screen::mainScreen().size().width;
    // The button's selected state doubles as the picker's open state.
    m_navConButton->setSelected(!m_navConButton->isSelected());
    ui::View* list = m_selectController->view();
    if (m_navConButton->isSelected()) {
        list->setHidden(false);
        const double H = view()->height();
        // Opens to the full height of the screen's view.
        ui::View::animate(0.2, [list, W, H] { list->setFrame(ui::Rect(0, 0, W, H)); });
    } else {
        // The view may be gone by the time the collapse animation ends, so it is hidden through a
        // guarded pointer.
        QPointer<ui::View> guard(list);
        ui::View::animate(0.2, [list, W] { list->setFrame(ui::Rect(0, 0, W, 0)); },
                          [guard](bool) {
                              if (guard)
                                  guard->setHidden(true);
                          });
    }
}

void ZVCloudHomeworkViewController::didSelectRowAtIndex(ZVSelectController*, qint64 index)
{
    // Out-of-range indices and null children are ignored, so chooseChild may index without checks.
    if (index < 0 || index >= m_children.size() || !m_children[index])
        return;
    chooseChild(index);
}

void ZVCloudHomeworkViewController::chooseChild(qint64 index)
{
    const auto& child = m_children[index];
    m_navConButton->setTitle(child->studentName);
    // The selection came from the open picker, and this toggle closes it.
    navConClick();
    m_currentStudentId = child->studentId;
    m_player->stop();
    // Every list held, and every page still out, belongs to the previous child: under the new
    // name they would open as homework that is not this child's. A tab loads again when shown.
    forgetLists();
    m_tableView->reloadData();
    // The new child's list is a first load: the spinner shows until it comes.
    beginRefreshing();
}

void ZVCloudHomeworkViewController::forgetLists()
{
    for (int tab = 0; tab < 3; ++tab) {
        m_lists[size_t(tab)].clear();
        // Cleared so a failure after the reset shows the retry page instead of keeping dropped
        // rows.
        m_answered[size_t(tab)] = false;
        // Bumping every tab's number makes each first page and more-page still out for the old
        // child stale.
        m_seq[size_t(tab)] = ++m_lastSeq;
    }
    // What the empty list said belonged to the lists dropped.
    removePageView();
    m_load.dismiss();
}

// ---- Rows ----------------------------------------------------------------------------------

int ZVCloudHomeworkViewController::numberOfRowsInSection(ui::TableView*, int)
{
    // Only the shown tab's list feeds the table; switching tabs must reload it.
    return int(m_lists[size_t(selectedTab())].size());
}

ui::TableViewCell* ZVCloudHomeworkViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    return ZVWorkCardTable::rowForWork(tableView, indexPath, this, workAt(indexPath.row), m_player);
}

double ZVCloudHomeworkViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    return ZVWorkCardTable::heightOf(workAt(indexPath.row));
}

void ZVCloudHomeworkViewController::handleEvent(ZVWorkListTableViewCell* cell, qint64 event, qint64 row)
{
    switch (event) {
    // Starting and checking a homework both open its detail; any other event is ignored.
    case ZVWorkListEventStartLearn:
    case ZVWorkListEventCheckDetail:
        openDetail(row);
        break;
    case ZVWorkListEventPlayAudio:
        toggleAudio(cell, row);
        break;
    default:
        break;
    }
}

void ZVCloudHomeworkViewController::toggleAudio(ZVWorkListTableViewCell* cell, qint64 row)
{
    ZVWorkCardTable::toggleAudio(m_player, cell, row, workAt(row));
}

QJsonObject ZVCloudHomeworkViewController::paramForFinishDetailWithIndex(qint64 row) const
{
    QJsonObject param;
    const auto work = workAt(row);
    if (!work)
        return param;
    // Order matters: a null taskType drops workType, pubUserId and studentId. An empty, non-null
    // value is still sent, while a null student id from a signed-out user is not.
    const std::pair<const char*, QString> values[] = {{"workId", work->taskId()},
                                                      {"workType", work->taskType()},
                                                      {"pubUserId", work->userId},
                                                      {"studentId", m_currentStudentId}};
    for (const auto& [key, value] : values) {
        if (value.isNull())
            break;
        // QLatin1String fits as every key is a plain ASCII literal.
        param.insert(QLatin1String(key), value);
    }
    return param;
}

void ZVCloudHomeworkViewController::openDetail(qint64 row)
{
    auto* detail = new ZVWorkDetailViewController();
    detail->setParam(paramForFinishDetailWithIndex(row));
    // Without a navigation controller the detail is not shown.
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(detail, true);
}
