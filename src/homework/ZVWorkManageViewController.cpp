/*
 * The teacher's homework-management screen: three tabs share one table, one refresh header and one
 * footer, and each tab keeps its own card list, stale flag and request sequence numbers.
 * loadNewData replaces a tab's list from its first page, loadMoreData appends the page after the
 * last card, and reloadInPlace fetches again as many pages as are shown while keeping the reading
 * place. m_lastSeq, m_seq and m_pending let answers for a replaced list, a left tab or an old
 * filter be dropped. Filter choices, check results and ZVWorkChange notices mark tabs stale or
 * restart loading. Deletion goes through ZVLostChanges, which settles a lost answer by asking the
 * list through askWorkGone.
 */
#include "ZVWorkManageViewController.h"

#include "ActionSheetManager.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "NavigationController.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "Screen.h"
#include "ZVAudioPlayController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCheckAllWorkViewController.h"
#include "ZVClassModel.h"
#include "ZVCommonFunctions.h"
#include "ZVDefaultPageView.h"
#include "ZVHUD.h"
#include "ZVListPlace.h"
#include "ZVLostChanges.h"
#include "ZVQuickCheckWorkViewController.h"
#include "ZVReloadPageView.h"
#include "ZVRowAudio.h"
#include "ZVSentClassesOverlay.h"
#include "ZVTabbedTable.h"
#include "ZVWork.h"
#include "ZVWorkCardTable.h"
#include "ZVWorkChange.h"
#include "ZVWorkFiltrateViewController.h"
#include "ZVWorkFinshDetailViewController.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkManageHTTPTool.h"
#include "ZVWorkPagesReload.h"
#include "ZVWorkResult.h"

#include <QPointer>
#include <algorithm>

namespace {

// Whether the teacher's homework no longer holds what a lost deletion named: the page that
// starts at its publication time has it first while it is there.
void askWorkGone(const ZVLostChanges::Lost& lost, ZVLostChanges::Told told)
{
    const QString taskId = lost.keys.value(QStringLiteral("taskId")).toString();
    const QString taskType = lost.keys.value(QStringLiteral("taskType")).toString();
    bool known = false;
    // known is false when publishTime is missing or not a number; the request then falls back to
    // the first page.
    const qint64 published = lost.keys.value(QStringLiteral("publishTime")).toString().toLongLong(&known);
    // The timeline is one past the publication time, so for publishTime "1000" it asks with
    // "1001", the page that should open with the task if it is still there.
    ZVWorkManageHTTPTool::workListWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("workStatus"), QStringLiteral("0")},
                                        {QStringLiteral("timeline"), known ? QString::number(published + 1) : QStringLiteral("0")}}),
        [taskId, taskType, known, told](std::shared_ptr<ZVWorkResult> result) {
            // An answer that cannot be read, or one that is not a success, gives Unknown: nothing
            // can be said of whether the deletion took effect.
            if (!ZVLostChanges::isAnswer(result.get()) || !result->isSuccess()) {
                told(ZVLostChanges::Held::Unknown, {});
                return;
            }
            const auto& page = result->works;
            // A match needs both taskId and taskType, the two keys the deletion named.
            const bool listed = std::any_of(page.begin(), page.end(), [&](const auto& w) { return w && w->taskId() == taskId && w->taskType() == taskType; });
            // Without its time the first page alone cannot tell it is gone: it is deleted again
            // rather than never, and a school that had deleted it says so.
            told(listed || !known ? ZVLostChanges::Held::No : ZVLostChanges::Held::Yes, {});
        },
        [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
}

// A tab's title and the page type its empty list shows through ZVDefaultPageView.
struct ManageTab {
    const char16_t* title;
    unsigned emptyPage;
};
// The order matters: listRequest sends workStatus as the tab index plus one, so tab 0 asks for
// status 1.
constexpr ManageTab kManageTabs[3] = {{u"进行中", 4}, {u"预习作业", 5}, {u"课后作业", 6}};
// The page type shown for the first empty answer after a filter choice, in place of the tab's own.
constexpr unsigned kManageFilteredPage = 7;
// The column tab's height; the table and the empty page both start below it.
constexpr double kManageTabHeight = 50;

// An id counts as a filter only when non-empty; an empty id sends no key.
bool manageHasId(const QString& id) { return !id.isEmpty(); }

} // namespace

ZVWorkManageViewController::ZVWorkManageViewController() = default;

ZVWorkManageViewController::~ZVWorkManageViewController()
{
    // Unhooks the shared table from the column tab before the controller goes.
    ZVTabbedTable::detach(m_tableView, m_columnTab);
}

void ZVWorkManageViewController::viewDidLoad()
{
    // The player is made before the base setup runs; later calls such as m_player->stop() use it
    // without a null check.
    m_player = new ZVAudioPlayController(QString(), this);
    ZVContentViewController::viewDidLoad();
    const ui::Size screen = ui::Screen::mainScreen().size();
    const double W = screen.width;
    setTitle(QStringLiteral("作业管理"));
    view()->setBackgroundColor(ui::colors::white());
    setEdgesForExtendedLayout(0);

    m_columnTab = ZVWorkCardTable::makeColumnTab(W, kManageTabHeight, this, this);
    view()->addSubview(m_columnTab);

    m_tableView = new ui::TableView(ui::Rect(0, kManageTabHeight, W, screen.height - 114), ui::TableViewStyle::Plain);
    // The header's action clears m_headerQueued before loading, so a start that startRefresh
    // queued reads the tab and filter of the moment it runs.
    ZVWorkCardTable::setUp(
        m_tableView,
        [this] {
            m_headerQueued = false;
            loadNewData();
        },
        [this] { loadMoreData(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    // A 70-point table header: a 20-point grey strip above a 50-point white bar that holds the
    // filter and check-all buttons.
    auto* header = new ui::View(ui::Rect(0, 0, W, 70));
    header->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    auto* bar = new ui::View(ui::Rect(0, 20, W, 50));
    bar->setBackgroundColor(ui::colors::white());
    header->addSubview(bar);
    const QColor grey = ZVColorFromHexString(QStringLiteral("#6E7177"));
    // Centred in the 50-point bar: (50 - 31) / 2 = 9.5.
    m_filtrateButton = new ui::Button(ui::Rect(5, (50 - 31) / 2.0, 110, 31), ui::Button::Type::Custom);
    m_filtrateButton->setTitle(QStringLiteral("筛选"));
    m_filtrateButton->titleLabel()->setFont(ui::Font::systemFont(14));
    m_filtrateButton->setTitleColor(grey);
    m_filtrateButton->setImage(ui::Image::named(QStringLiteral("sendHomework_btn_downArrow")));
    m_filtrateButton->setTitleEdgeInsets({0, 0, 0, 55});
    m_filtrateButton->setImageEdgeInsets({0, 55, 0, 0});
    m_filtrateButton->addTarget(
        [this] {
            auto* filter = new ZVWorkFiltrateViewController();
            // The filter screen reports its choice back through workFiltrateDic.
            filter->setDelegate(this);
            if (ui::NavigationController* nav = navigationController())
                nav->pushViewController(filter, true);
        },
        ui::ControlEvent::TouchUpInside, this);
    bar->addSubview(m_filtrateButton);
    // Right-aligned with a 20-point margin: x = W - 110.
    m_checkAllButton = new ui::Button(ui::Rect(W - 20 - 90, (50 - 35) / 2.0, 90, 35), ui::Button::Type::Custom);
    m_checkAllButton->setTitle(QStringLiteral("批改全部"));
    m_checkAllButton->titleLabel()->setFont(ui::Font::systemFont(14));
    m_checkAllButton->setTitleColor(ZVWorkListTableViewCell::actionTitleColor());
    m_checkAllButton->setBackgroundImage(ui::Image::named(QStringLiteral("changeCourse_btn_setMainCourseBG")));
    m_checkAllButton->addTarget([this] { openCheckAll(); }, ui::ControlEvent::TouchUpInside, this);
    bar->addSubview(m_checkAllButton);
    m_tableView->setTableHeaderView(header);

    view()->addSubview(m_tableView);

    m_actionSheet = new ActionSheetManager(this);
    m_classOverlay = new ZVSentClassesOverlay(this);
    // The first load goes through the header, so its spinner shows.
    startRefresh(false);
    // A change answered while this list is in view (its screen left before the answer came)
    // shows at once; otherwise when the list next comes into view.
    ZVWorkChange::observe(this, [this] {
        m_stale = true;
        if (isVisible())
            reloadStale();
    });
}

void ZVWorkManageViewController::viewWillAppear(bool animated)
{
    ZVContentViewController::viewWillAppear(animated);
    // Playback progress updates only while the list is in view; viewDidDisappear stops them.
    if (m_player)
        m_player->startUpdate();
    reloadStale();
}

void ZVWorkManageViewController::reloadStale()
{
    // Nothing to do unless a change was reported since the last reload.
    if (!m_stale)
        return;
    m_stale = false;
    // Every tab is marked; only the shown one reloads now, the others when chosen.
    m_staleTabs.fill(true);
    reloadInPlace(selectedTab());
}

void ZVWorkManageViewController::viewDidDisappear(bool animated)
{
    ZVContentViewController::viewDidDisappear(animated);
    if (m_player)
        m_player->stopUpdate();
    hideClassView();
}

QString ZVWorkManageViewController::titleForTabAtIndex(ColumnTab*, qint64 index)
{
    // An index outside the three tabs gets an empty title.
    return index >= 0 && index < 3 ? QString::fromUtf16(kManageTabs[index].title) : QString();
}

int ZVWorkManageViewController::selectedTab() const
{
    return ZVWorkCardTable::selectedTab(m_columnTab);
}

std::shared_ptr<ZVWork> ZVWorkManageViewController::workAt(qint64 row) const
{
    // Rows always index the list of the tab shown.
    return ZVWorkCardTable::workAt(m_lists[size_t(selectedTab())], row);
}

void ZVWorkManageViewController::didSelectedTabAtIndex(ColumnTab*, qint64)
{
    // Row indices of the playing note belong to the tab being left, so playback stops.
    m_player->stop();
    removePageView();
    // Each tab says only what it failed to load itself.
    if (m_failedPage)
        m_failedPage->dismiss();
    // The footer is shared by the tabs: the one shown may have more.
    m_tableView->refreshFooter()->resetNoMoreData();
    // So is the table: each tab opens where it was left, or at its top.
    m_tabOffsets.leave(m_tableView);
    m_tableView->reloadData();
    m_tabOffsets.open(selectedTab(), m_tableView);
    // An empty tab loads through the header; a tab with cards only ends the header if it has no
    // load of its own and reloads in place if it was marked stale.
    if (m_lists[size_t(selectedTab())].isEmpty()) {
        startRefresh(false);
    } else {
        endHeaderWhenIdle();
        if (m_staleTabs[size_t(selectedTab())])
            reloadInPlace(selectedTab());
    }
}

// ---- Loading -------------------------------------------------------------------------------

QJsonObject ZVWorkManageViewController::listRequest() const
{
    // Tab 0 asks for workStatus 1, tab 2 for 3.
    QJsonObject keys{{QStringLiteral("workStatus"), selectedTab() + 1}};
    if (m_subject && manageHasId(m_subject->subjectId))
        keys.insert(QStringLiteral("subjectId"), m_subject->subjectId);
    if (m_class && manageHasId(m_class->classId))
        keys.insert(QStringLiteral("classId"), m_class->classId);
    return keys;
}

void ZVWorkManageViewController::startRefresh(bool force)
{
    ui::RefreshHeader* header = m_tableView->refreshHeader();
    // When the header is idle, the load is left to its action: the flag marks it queued and
    // beginRefreshing starts it.
    if (!header->isRefreshing()) {
        m_headerQueued = true;
        header->beginRefreshing();
        return;
    }
    // A start not yet run reads the tab and filter of the moment it runs.
    if (m_headerQueued)
        return;
    // The header is busy with a running load: a new one starts only when forced or when this tab
    // has none in flight. Switching from a loading tab 0 to an empty tab 1 finds m_pending[1] at 0
    // and loads tab 1.
    if (force || m_pending[size_t(selectedTab())] == 0)
        loadNewData();
}

void ZVWorkManageViewController::endHeaderWhenIdle()
{
    // The header stops only when the shown tab has no load in flight and no queued start; an
    // answer for another tab leaves it running for this one.
    if (m_pending[size_t(selectedTab())] == 0 && !m_headerQueued && m_tableView->refreshHeader()->isRefreshing())
        m_tableView->refreshHeader()->endRefreshing();
}

QList<std::shared_ptr<ZVWork>> ZVWorkManageViewController::prepare(const QList<std::shared_ptr<ZVWork>>& works) const
{
    // Null works and works deleted here are dropped, so a page asked for before a deletion's
    // answer cannot bring its card back.
    QList<std::shared_ptr<ZVWork>> kept;
    for (const auto& w : works) {
        if (w && !m_deleted.contains(ZVWorkCardTable::taskKey(w)))
            kept.append(w);
    }
    ZVWorkCardTable::prepareForTeacher(kept);
    return kept;
}

void ZVWorkManageViewController::loadNewData()
{
    // The playing note's row would not survive the new list.
    m_player->stop();
    removePageView();
    if (m_failedPage)
        m_failedPage->dismiss();
    const int tab = selectedTab();
    // This load replaces the list, so the tab is no longer stale.
    m_staleTabs[size_t(tab)] = false;
    QJsonObject keys = listRequest();
    // A timeline of "0" asks for the first page.
    m_timeline = QStringLiteral("0");
    keys.insert(QStringLiteral("timeline"), m_timeline);
    // m_seq marks the request whose answer may replace the list; m_pending marks the header load
    // in flight. Both take the same fresh number.
    const quint64 seq = ++m_lastSeq;
    m_seq[size_t(tab)] = seq;
    m_pending[size_t(tab)] = seq;
    QPointer<ZVWorkManageViewController> self(this);
    // Clears the pending mark only if this load still holds it, and reports whether its answer is
    // still current. After loads 5 and 7 on tab 0, the answer to 5 leaves m_pending at 7 and
    // returns false.
    const auto finished = [self, tab, seq]() -> bool {
        if (self->m_pending[size_t(tab)] == seq)
            self->m_pending[size_t(tab)] = 0;
        return self->m_seq[size_t(tab)] == seq;
    };
    ZVWorkManageHTTPTool::workListWithParam(
        ZVBaseHTTPParam::paramWithDict(keys),
        [self, tab, finished](std::shared_ptr<ZVWorkResult> result) {
            if (!self)
                return;
            if (finished()) {
                const bool shown = tab == self->selectedTab();
                // A state of "1" is the only success; any other state is handled as a failure.
                if (result->state == u"1") {
                    self->m_lists[size_t(tab)] = self->prepare(result->works);
                    self->m_answered[size_t(tab)] = true;
                    // The largest page size seen, which reloadInPlace passes to ZVWorkPagesReload.
                    self->m_fullestPage = std::max(self->m_fullestPage, result->works.size());
                    if (shown) {
                        self->m_tableView->refreshFooter()->endRefreshingWithRows(result->works.size(), true);
                        self->m_tableView->reloadData();
                        // The empty page shows only after a successful empty answer for the tab on
                        // screen.
                        if (self->m_lists[size_t(tab)].isEmpty())
                            self->showPageView();
                    }
                } else {
                    self->loadFailed(tab);
                }
            }
            // Runs for stale answers too, so the header can stop once nothing for the shown tab is
            // in flight.
            self->endHeaderWhenIdle();
        },
        [self, tab, finished](const ZVError&) {
            if (!self)
                return;
            if (finished())
                self->loadFailed(tab);
            self->endHeaderWhenIdle();
        });
}

void ZVWorkManageViewController::loadFailed(int tab)
{
    // A tab since left says nothing: it loads again when chosen, its list being empty.
    if (tab != selectedTab())
        return;
    ZVHUD::showError(QStringLiteral("网络异常"), view());
    // Cards already shown stay, with only the error message.
    if (!m_lists[size_t(tab)].isEmpty())
        return;
    if (m_answered[size_t(tab)]) {
        // The school said there is none: that stays the tab's look.
        showPageView();
        return;
    }
    // The reload page is made once; its retry goes through startRefresh like any other start.
    if (!m_failedPage) {
        QPointer<ZVWorkManageViewController> self(this);
        m_failedPage = new ZVReloadPageView([self] {
            if (self)
                self->startRefresh(false);
        });
    }
    // Inside the list under the filter bar, so that a pull-down on it still pulls the list.
    ui::View* bar = m_tableView->tableHeaderView();
    m_failedPage->showIn(m_tableView, QStringLiteral("网络异常"), bar ? bar->height() : 0);
}

void ZVWorkManageViewController::reloadInPlace(int tab)
{
    // With no cards there is no place to keep: a forced fresh load instead.
    if (m_lists[size_t(tab)].isEmpty()) {
        startRefresh(true);
        return;
    }
    m_staleTabs[size_t(tab)] = false;
    // Answers to earlier requests of the tab are stale from now on; the pull-down, if it runs,
    // does not wait for this one.
    const quint64 seq = ++m_lastSeq;
    m_seq[size_t(tab)] = seq;
    const QJsonObject keys = listRequest();
    QPointer<ZVWorkManageViewController> self(this);
    // The runner is given a page fetcher, the number of cards shown and the fullest page size, and
    // answers the pages or nothing.
    ZVWorkPagesReload::run(
        [self, keys](const QString& timeline, std::function<void(std::optional<ZVWorkPagesReload::Page>)> answered) {
            // With the controller gone, each page asked for answers nothing.
            if (!self) {
                answered(std::nullopt);
                return;
            }
            QJsonObject page = keys;
            page.insert(QStringLiteral("timeline"), timeline);
            ZVWorkManageHTTPTool::workListWithParam(
                ZVBaseHTTPParam::paramWithDict(page),
                [answered](std::shared_ptr<ZVWorkResult> result) {
                    // A non-success state counts as no page, like a network error.
                    answered(result->state == u"1" ? std::optional(result->works) : std::nullopt);
                },
                [answered](const ZVError&) { answered(std::nullopt); });
        },
        m_lists[size_t(tab)].size(), m_fullestPage,
        [self, tab, seq](std::optional<QList<ZVWorkPagesReload::Page>> pages) {
            // A newer request for the tab, or a filter choice, outdates this reload.
            if (!self || self->m_seq[size_t(tab)] != seq)
                return;
            // A next page asked for while this reload was under way followed the list replaced now.
            self->m_seq[size_t(tab)] = ++self->m_lastSeq;
            if (!pages) {
                // The cards shown stay; the tab tries again when next chosen.
                self->m_staleTabs[size_t(tab)] = true;
                if (tab == self->selectedTab())
                    ZVHUD::showError(QStringLiteral("网络异常"), self->view());
                return;
            }
            const bool shown = tab == self->selectedTab();
            QList<std::shared_ptr<ZVWork>> works;
            for (qsizetype i = 0; i < pages->size(); ++i) {
                // The footer learns each page's size; the first call is told it starts a new list.
                self->m_fullestPage = std::max(self->m_fullestPage, (*pages)[i].size());
                if (shown)
                    self->m_tableView->refreshFooter()->endRefreshingWithRows((*pages)[i].size(), i == 0);
                works.append((*pages)[i]);
            }
            // Pages are joined first, then filtered once.
            works = self->prepare(works);
            // A tab not on screen only takes its list; the table shows another tab.
            if (!shown) {
                self->m_lists[size_t(tab)] = works;
                return;
            }
            // The place is read against the old list before it is replaced, then restored against
            // the new one.
            const ZVListPlace place = ZVListPlace::of(self->m_tableView, self->m_lists[size_t(tab)]);
            // Moves the playing note's row index to where its card sits in the new list.
            ZVWorkCardTable::followPlayingRow(self->m_player, self->m_lists[size_t(tab)], works);
            self->m_lists[size_t(tab)] = works;
            self->m_tableView->reloadData();
            place.restore(self->m_tableView, works);
            if (works.isEmpty())
                self->showPageView();
        });
}

void ZVWorkManageViewController::loadMoreData()
{
    m_player->stop();
    const int tab = selectedTab();
    QJsonObject keys = listRequest();
    const auto& list = m_lists[size_t(tab)];
    // The next page starts at the last card's publication time; with no cards no timeline is sent.
    if (!list.isEmpty() && list.last()) {
        m_timeline = list.last()->publishTime;
        keys.insert(QStringLiteral("timeline"), m_timeline);
    }
    // Not a new number: the page belongs to the current list and is dropped if that list is
    // replaced before it answers.
    const quint64 seq = m_seq[size_t(tab)];
    QPointer<ZVWorkManageViewController> self(this);
    ZVWorkManageHTTPTool::workListWithParam(
        ZVBaseHTTPParam::paramWithDict(keys),
        [self, tab, seq](std::shared_ptr<ZVWorkResult> result) {
            if (!self)
                return;
            // The footer stops even for a dropped page, since it is shared by the tabs.
            self->m_tableView->refreshFooter()->endRefreshing();
            // A page that follows a list since replaced belongs to nothing shown.
            if (self->m_seq[size_t(tab)] != seq)
                return;
            if (result->state != u"1") {
                if (tab == self->selectedTab())
                    ZVHUD::showError(QStringLiteral("网络异常"), self->view());
                return;
            }
            self->m_fullestPage = std::max(self->m_fullestPage, result->works.size());
            self->m_lists[size_t(tab)].append(self->prepare(result->works));
            if (tab == self->selectedTab()) {
                self->m_tableView->refreshFooter()->endRefreshingWithRows(result->works.size());
                self->m_tableView->reloadData();
            }
        },
        [self, tab](const ZVError&) {
            if (!self)
                return;
            self->m_tableView->refreshFooter()->endRefreshing();
            if (tab == self->selectedTab())
                ZVHUD::showError(QStringLiteral("网络异常"), self->view());
        });
}

void ZVWorkManageViewController::showPageView()
{
    // Made once and reused; each call only moves it and sets its type.
    if (!m_pageView)
        m_pageView = new ZVDefaultPageView();
    m_pageView->setFrame({0, kManageTabHeight, view()->width(), 200});
    // m_isSelecting, set by a filter choice, gives the filtered page to the first empty answer
    // only and is cleared here.
    if (m_isSelecting) {
        m_pageView->setPageType(kManageFilteredPage);
        m_isSelecting = false;
    } else {
        m_pageView->setPageType(kManageTabs[selectedTab()].emptyPage);
    }
    // Added into the table so it sits below the header and scrolls with the list.
    m_tableView->addSubview(m_pageView);
}

void ZVWorkManageViewController::removePageView()
{
    if (m_pageView)
        m_pageView->removeFromSuperview();
}

// ---- Rows ----------------------------------------------------------------------------------

int ZVWorkManageViewController::numberOfRowsInSection(ui::TableView*, int)
{
    return int(m_lists[size_t(selectedTab())].size());
}

ui::TableViewCell* ZVWorkManageViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* card = static_cast<ZVWorkListTableViewCell*>(ZVWorkCardTable::cardForRow(tableView, indexPath, this, workAt(indexPath.row)));
    // A reused cell takes over the audio view of the row that is playing.
    if (m_player->isPlayingWithIndex(indexPath.row))
        m_player->setView(card->audioView());
    return card;
}

double ZVWorkManageViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    return ZVWorkCardTable::heightOf(workAt(indexPath.row));
}

void ZVWorkManageViewController::handleEvent(ZVWorkListTableViewCell* cell, qint64 event, qint64 row)
{
    const auto work = workAt(row);
    // A row no longer in the list does nothing.
    if (!work)
        return;
    switch (event) {
    case ZVWorkListEventDelete:
        ZVWorkCardTable::confirmDeletion(m_actionSheet, this, [this, work] { deleteWork(work); });
        break;
    case ZVWorkListEventFastCheck:
        openQuickCheck(work);
        break;
    case ZVWorkListEventCheckWork:
        openFinishDetail(work);
        break;
    case ZVWorkListEventClasses:
        // The overlay shows only for two or more classes; one class shows on the card itself.
        if (work->classes.size() >= 2)
            showClassView(work);
        break;
    case ZVWorkListEventPlayAudio:
        ZVRowAudio::toggle(m_player, cell ? cell->audioView() : nullptr, row, work->audio());
        break;
    default:
        break;
    }
}

void ZVWorkManageViewController::deleteWork(const std::shared_ptr<ZVWork>& work)
{
    QJsonObject keys;
    // Null fields are left out of the request rather than sent empty.
    if (!work->taskId().isNull())
        keys.insert(QStringLiteral("workId"), work->taskId());
    if (!work->taskType().isNull())
        keys.insert(QStringLiteral("workType"), work->taskType());
    if (!work->userId.isNull())
        keys.insert(QStringLiteral("userId"), work->userId);
    ZVHUD::showMessage(QStringLiteral("加载中..."), view());
    QPointer<ZVWorkManageViewController> self(this);
    // The school no longer lists the homework: it leaves the lists here too.
    const auto removed = [self, taskId = work->taskId(), taskType = work->taskType()] {
        if (self)
            ZVHUD::hideHUDForView(self->view());
        if (!self) {
            // The other lists of tasks load again: this one is not there to show it.
            ZVHUD::showSuccess(QStringLiteral("操作成功!"));
            ZVWorkChange::post(nullptr);
            return;
        }
        self->m_deleted.insert(ZVWorkCardTable::taskKey(taskType, taskId));
        // The homework is looked for by id where it is now: a reload while the request
        // was out may have replaced the lists and moved it.
        for (int tab = 0; tab < 3; ++tab) {
            auto& list = self->m_lists[size_t(tab)];
            // Walks backwards so a removal does not shift rows still to be visited.
            for (qsizetype row = list.size() - 1; row >= 0; --row) {
                if (!list[row] || list[row]->taskId() != taskId || list[row]->taskType() != taskType)
                    continue;
                list.removeAt(row);
                if (tab == self->selectedTab()) {
                    // The player's row is adjusted before the table row goes, while indices still
                    // match.
                    self->keepPlayingRowAfterRemoving(row);
                    self->m_tableView->deleteRowsAtIndexPaths({ui::IndexPath(int(row), 0)}, ui::TableViewRowAnimation::None);
                }
            }
        }
        ZVHUD::showSuccess(QStringLiteral("操作成功!"));
        // Reports the change to the other task lists.
        ZVWorkChange::post(self);
    };
    // The outcome cannot be told: the HUD closes and the unanswered-change message shows.
    const auto notKnown = [self] {
        if (self)
            ZVHUD::hideHUDForView(self->view());
        ZVHUD::showError(ZVError::unansweredChangeText());
    };
    // A deletion whose answer was lost may have been made: the school's list tells, at once and
    // before the homework is deleted again (a second deletion would be refused as of no homework).
    const QString draft = QStringLiteral("delete-work:") + work->taskType() + u':' + work->taskId();
    const QJsonObject lostKeys{{QStringLiteral("taskId"), work->taskId()}, {QStringLiteral("taskType"), work->taskType()},
                               {QStringLiteral("publishTime"), work->publishTime}};
    // Settles a lost answer with askWorkGone over the task's keys, removing the card if the
    // deletion held.
    const auto lost = [draft, lostKeys, removed, notKnown] {
        ZVLostChanges::settleLost(draft, lostKeys, &askWorkGone, [removed](const QJsonObject&) { removed(); }, notKnown);
    };
    ZVLostChanges::sendOnce(
        draft, &askWorkGone,
        [self, keys, removed, lost] {
            ZVWorkManageHTTPTool::deleteWorkWithParam(
                ZVBaseHTTPParam::paramWithDict(keys),
                [self, removed, lost](std::shared_ptr<ZVBaseHTTPResult> result) {
                    // An answer that cannot be read is handled like a lost one, since the deletion
                    // may have been made.
                    if (!ZVLostChanges::isAnswer(result.get())) {
                        lost();
                        return;
                    }
                    // A readable refusal leaves the lists as they are.
                    if (result->state != u"1") {
                        if (self)
                            ZVHUD::hideHUDForView(self->view());
                        ZVHUD::showError(QStringLiteral("操作失败!"));
                        return;
                    }
                    removed();
                },
                [lost](const ZVError&) { lost(); });
        },
        [removed](const QJsonObject&) { removed(); }, notKnown);
}

void ZVWorkManageViewController::openFinishDetail(const std::shared_ptr<ZVWork>& work)
{
    // A copy, so reordering for the detail screen leaves the card's own list unchanged.
    QList<std::shared_ptr<ZVClassModel>> classes = work->classes;
    // The filter's class when it names one (a choice of "全部" names none), else the first.
    std::shared_ptr<ZVClassModel> shown;
    if (m_class && manageHasId(m_class->classId)) {
        shown = m_class;
        for (qsizetype i = 0; i < classes.size(); ++i) {
            if (classes[i] && classes[i]->classId == m_class->classId) {
                // The class button shows the first class: the one whose answers are loaded.
                shown = classes[i];
                classes.move(i, 0);
                break;
            }
        }
    } else if (!classes.isEmpty()) {
        shown = classes.first();
    }
    // Every parameter key is present: null strings are sent as empty ones.
    const auto orEmpty = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
    auto* detail = new ZVWorkFinshDetailViewController();
    detail->setClasses(classes);
    detail->setParam({{QStringLiteral("workId"), orEmpty(work->taskId())},
                      {QStringLiteral("workType"), orEmpty(work->taskType())},
                      {QStringLiteral("classId"), orEmpty(shown ? shown->classId : QString())},
                      {QStringLiteral("className"), orEmpty(shown ? shown->className : QString())},
                      {QStringLiteral("userId"), orEmpty(work->userId)}});
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(detail, true);
}

void ZVWorkManageViewController::keepPlayingRowAfterRemoving(qint64 row)
{
    // The player's userInfo "index" is the row of the note playing; with none set, nothing
    // changes.
    const QVariant playing = m_player->userInfo().value(QStringLiteral("index"));
    if (!playing.isValid())
        return;
    // The note of the removed row stops; a note further down keeps playing under its new row.
    if (playing.toLongLong() == row)
        m_player->stop();
    else if (playing.toLongLong() > row)
        m_player->setUserInfo({{QStringLiteral("index"), playing.toLongLong() - 1}});
}

void ZVWorkManageViewController::openQuickCheck(const std::shared_ptr<ZVWork>& work)
{
    auto* quick = new ZVQuickCheckWorkViewController();
    quick->setWorkId(work->taskId());
    quick->setWorkType(work->taskType());
    // The quick-check screen reports back through didFastCheckWithWorkId.
    quick->setDelegate(this);
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(quick, true);
    else
        delete quick;
}

void ZVWorkManageViewController::openCheckAll()
{
    auto* all = new ZVCheckAllWorkViewController();
    all->setDelegate(this);
    // A filter of "全部" leaves the id unset.
    if (m_subject && manageHasId(m_subject->subjectId))
        all->setSubjectId(m_subject->subjectId);
    if (m_class && manageHasId(m_class->classId))
        all->setClassId(m_class->classId);
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(all, true);
    else
        delete all;
}

// ---- Class overlay -------------------------------------------------------------------------

void ZVWorkManageViewController::showClassView(const std::shared_ptr<ZVWork>& work)
{
    QStringList names;
    // A null class keeps its place with an empty name.
    for (const auto& c : std::as_const(work->classes))
        names.append(c ? c->className : QString());
    // Shown over the navigation controller's view when there is one, else over this view.
    m_classOverlay->showOn(navigationController() ? navigationController()->view() : view(), names);
}

void ZVWorkManageViewController::hideClassView()
{
    if (m_classOverlay)
        m_classOverlay->hide();
}

// ---- What other screens report -------------------------------------------------------------

void ZVWorkManageViewController::workFiltrateDic(const std::shared_ptr<ZVSubjectModel>& subjects,
                                                 const std::shared_ptr<ZVClassModel>& classes)
{
    // Makes the next empty answer show the filtered page.
    m_isSelecting = true;
    m_subject = subjects;
    m_class = classes;
    // What the school said of an empty tab was said of the choice before.
    m_answered.fill(false);
    // Answers still out were asked under the old choice and count for nothing. The other tabs
    // keep their lists: each tab's list lives as long as the screen, and a tab loads when shown
    // only while its list is empty.
    for (int tab = 0; tab < 3; ++tab) {
        // Each tab gets a fresh number, dropping every answer in flight, and loses its pending
        // mark so startRefresh does not wait for them.
        m_seq[size_t(tab)] = ++m_lastSeq;
        m_pending[size_t(tab)] = 0;
    }
    // Before the view loads, the choice only applies to the first load through listRequest.
    if (isViewLoaded())
        startRefresh(true);
}

void ZVWorkManageViewController::didFastCheckWithWorkId(ZVQuickCheckWorkViewController*, const QString& workId)
{
    // Marks the task only in the shown tab's list; the other tabs keep their cards until they load
    // again.
    ZVWorkCardTable::markFastChecked(m_lists[size_t(selectedTab())], workId);
    if (m_tableView)
        m_tableView->reloadData();
}

void ZVWorkManageViewController::didCheckAllWithClassId(ZVCheckAllWorkViewController*, const QString&)
{
    // Every homework of the choice may have changed: the tab shown loads again where the teacher
    // reads, the others when next chosen.
    if (!isViewLoaded())
        return;
    // Every tab is marked stale so each reloads when chosen; the shown one reloads now.
    m_staleTabs.fill(true);
    reloadInPlace(selectedTab());
}
