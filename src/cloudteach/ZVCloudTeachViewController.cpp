#include "ZVCloudTeachViewController.h"

#include "ZVAudioPlayController.h"
#include "ZVWork.h"
#include "ZVWorkListResult.h"

#include "ActionSheetManager.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "PhotoBrowser.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "Screen.h"
#include "ZVAccessoryViewController.h"
#include "ZVAudioPlayController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVCloudTeachRoad.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVConfig.h"
#include "ZVDefaultPageView.h"
#include "ZVHUD.h"
#include "ZVListPlace.h"
#include "ZVLostChanges.h"
#include "ZVSentClassesOverlay.h"
#include "ZVTaskPublication.h"
#include "ZVWorkCardTable.h"
#include "ZVWorkChange.h"
#include "ZVWorkFinshDetailViewController.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkPagesReload.h"

#include <algorithm>

namespace {

// Whether the teacher's list of tasks no longer holds the task a lost deletion named: the page
// that starts at its publication time has it first while it is there.
void askTaskGone(const ZVLostChanges::Lost& lost, ZVLostChanges::Told told)
{
    const QString taskId = lost.keys.value(QStringLiteral("taskId")).toString();
    const QString taskType = lost.keys.value(QStringLiteral("taskType")).toString();
    bool known = false;
    const qint64 published = lost.keys.value(QStringLiteral("publishTime")).toString().toLongLong(&known);
    ZVCloudTeachRequestHTTPTool::getCloudTeachWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("timeline"), known ? QString::number(published + 1) : QStringLiteral("0")}}),
        [taskId, taskType, known, told](std::shared_ptr<ZVWorkListResult> result) {
            if (!ZVLostChanges::isAnswer(result.get()) || !result->isSuccess()) {
                told(ZVLostChanges::Held::Unknown, {});
                return;
            }
            const auto& page = result->taskItems;
            const bool listed = std::any_of(page.begin(), page.end(), [&](const auto& w) { return w && w->taskId() == taskId && w->taskType() == taskType; });
            // Without its time the first page alone cannot tell it is gone: it is deleted again
            // rather than never, and a school that had deleted it says so.
            told(listed || !known ? ZVLostChanges::Held::No : ZVLostChanges::Held::Yes, {});
        },
        [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
}

constexpr unsigned kCloudTeachEmptyPage = 3;
constexpr double kKindSide = 72;
// Room kept between the end of the last card and the floating add button.
constexpr double kAddButtonClearance = 10;

struct TeachKind {
    const char16_t* title;
    const char* colour;
};
// The add panel's buttons by tag: six task kinds, then the resource home.
constexpr TeachKind kTeachKinds[ZVCloudTeachViewController::kKindButtonCount] = {
    {u"预习", "#4fc1e9"},  {u"课件", "#a0d468"},     {u"板书", "#ffce54"},  {u"同步课堂", "#fc6e51"},
    {u"电子作业", "#ac92ec"}, {u"口语作业", "#ed5565"}, {u"云资源", "#48cfad"},
};

} // namespace

ZVCloudTeachViewController::ZVCloudTeachViewController()
    : m_load([this] {
          // Tried again as at first: the list pulled down with its spinner.
          if (m_tableView)
              m_tableView->refreshHeader()->beginRefreshing();
      })
{
}

ZVCloudTeachViewController::~ZVCloudTeachViewController()
{
    // The panel lives in the container's view, which outlives this screen.
    if (m_addView)
        m_addView->removeFromSuperview();
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void ZVCloudTeachViewController::viewDidLoad()
{
    ZVContentViewController::viewDidLoad();
    setEdgesForExtendedLayout(0);
    setTitle(QStringLiteral("云教学"));
    const ui::Size screen = ui::Screen::mainScreen().size();
    const double W = screen.width, H = screen.height;
    m_spacing = int((W - 288) / 3);
    view()->setBackgroundColor(ui::colors::white());

    m_tableView = new ui::TableView(ui::Rect(0, 0, W, H - 64), ui::TableViewStyle::Plain);
    ZVWorkCardTable::setUp(m_tableView, [this] { loadNewData(); }, [this] { loadMoreData(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);

    m_addButton = new ui::Button(ui::Rect(W - 76, H - 64 - 86, 56, 56), ui::Button::Type::Custom);
    m_addButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#338af7")));
    m_addButton->setCornerRadius(28);
    m_addButton->setTitle(QStringLiteral("+"));
    m_addButton->titleLabel()->setFont(ui::Font::systemFont(32));
    m_addButton->setTitleColor(ui::colors::white());
    m_addButton->addTarget([this] { setAddViewShown(true); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_addButton);
    // The add button floats over the list's lower corner: the list scrolls on past its last
    // card by the height the button covers, so that no card's buttons have to stay under it.
    m_tableView->setContentInset({0, 0, m_tableView->frame().maxY() - m_addButton->frame().y() + kAddButtonClearance, 0});

    m_actionSheet = new ActionSheetManager(this);
    m_classOverlay = new ZVSentClassesOverlay(this);
    m_player = new ZVAudioPlayController(QString(), this);
    m_tableView->refreshHeader()->beginRefreshing();

    buildAddView();
    m_addView->setFrame({0, 0, W, H});
    m_addView->setHidden(true);
    if (ui::NavigationController* nav = navigationController())
        nav->view()->addSubview(m_addView);

    // A task published while the list is in view (the composer left before the answer came)
    // shows where the teacher reads; one published from the composer, which then goes back to
    // this list, shows at the top.
    platform::NotificationCenter::defaultCenter().addObserver(this, QLatin1String(kRequestCloudTeachData), [this](const auto&) {
        // The publication told its change first: a reload in place under way already has it.
        if (isVisible()) {
            if (!m_reloadingInPlace)
                reloadInPlace();
        } else if (m_tableView)
            m_tableView->refreshHeader()->beginRefreshing();
    });
    // A change answered while this list is in view (its screen left before the answer came)
    // shows at once; otherwise when the list next comes into view.
    ZVWorkChange::observe(this, [this] {
        m_stale = true;
        if (isVisible())
            reloadInPlace();
    });
    // A publication whose answer was lost and that the school could not be asked about may be
    // there: the list in view reads the school again, and again later until it can.
    platform::NotificationCenter::defaultCenter().addObserver(this, QLatin1String(ZVTaskPublication::kLostUnsettled), [this](const auto&) {
        if (isVisible())
            reloadInPlace();
    });
}

void ZVCloudTeachViewController::viewWillAppear(bool animated)
{
    ZVContentViewController::viewWillAppear(animated);
    if (m_player)
        m_player->startUpdate();
    // A publication left in a composer while its answer was unknown shows as the school holds it,
    // without the teacher pulling the list down.
    if (m_stale || !lostNotShown().isEmpty())
        reloadInPlace();
}

QStringList ZVCloudTeachViewController::lostNotShown() const
{
    QStringList lost;
    for (const auto& [draft, send] : ZVTaskPublication::lostOfTeacher()) {
        const QString id = draft + u'@' + QString::number(send.time);
        if (!m_lostShown.contains(id))
            lost.append(id);
    }
    return lost;
}

void ZVCloudTeachViewController::lostRead(const QStringList& lost, bool answered)
{
    if (answered) {
        for (const QString& id : lost)
            m_lostShown.insert(id);
        return;
    }
    if (lost.isEmpty())
        return;
    // Out of view, the list reads the school when it comes back.
    m_askAgain.schedule([this] {
        if (!lostNotShown().isEmpty())
            reloadInPlace();
    });
}

void ZVCloudTeachViewController::viewDidDisappear(bool animated)
{
    ZVContentViewController::viewDidDisappear(animated);
    if (m_player)
        m_player->stopUpdate();
    m_classOverlay->hide();
}

void ZVCloudTeachViewController::push(ui::ViewController* vc)
{
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(vc, true);
}

// ---- Add panel -----------------------------------------------------------------------------

void ZVCloudTeachViewController::buildAddView()
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    const double W = screen.width, H = screen.height;
    m_addView = new ui::View(ui::Rect(0, 0, W, H));
    m_addView->setBackgroundColor(QColor(255, 255, 255, 240));

    // Three columns of buttons, spacing apart, centred; the first column starts at the
    // courseware button's leading distance.
    const double columns = 3 * kKindSide + 2 * m_spacing;
    const double left = (W - columns) / 2;
    const double top = H - 120 - 3 * 110;
    for (int tag = 0; tag < kKindButtonCount; ++tag) {
        const double x = left + (tag % 3) * (kKindSide + m_spacing);
        const double y = top + (tag / 3) * 110;
        auto* button = new ui::Button(ui::Rect(x, y, kKindSide, kKindSide), ui::Button::Type::Custom);
        button->setTag(tag);
        button->setBackgroundColor(ZVColorFromHexString(QLatin1String(kTeachKinds[tag].colour)));
        button->setCornerRadius(kKindSide / 2);
        const QString title = QString::fromUtf16(kTeachKinds[tag].title);
        button->setTitle(title.left(1));
        button->titleLabel()->setFont(ui::Font::boldSystemFont(26));
        button->setTitleColor(ui::colors::white());
        button->addTarget([this, tag] { didClickButtonForTeachingMaterial(tag); }, ui::ControlEvent::TouchUpInside, this);
        m_addView->addSubview(button);
        m_kindButtons[size_t(tag)] = button;
        auto* name = new ui::Label(ui::Rect(x - 14, y + kKindSide + 6, kKindSide + 28, 20));
        name->setText(title);
        name->setFont(ui::Font::systemFont(14));
        name->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
        name->setTextAlignment(ui::TextAlignment::Center);
        m_addView->addSubview(name);
    }

    m_cancelButton = new ui::Button(ui::Rect((W - 50) / 2, H - 80, 50, 50), ui::Button::Type::Custom);
    m_cancelButton->setImage(ui::Image::named(QStringLiteral("button_close")));
    m_cancelButton->addTarget([this] { setAddViewShown(false); }, ui::ControlEvent::TouchUpInside, this);
    m_addView->addSubview(m_cancelButton);
}

void ZVCloudTeachViewController::setAddViewShown(bool shown)
{
    // The container lays later screens' views over what it held when this one loaded.
    if (shown && m_addView->superview())
        m_addView->superview()->bringSubviewToFront(m_addView);
    ui::View::animate(0.3, [this, shown] { m_addView->setHidden(!shown); });
}

void ZVCloudTeachViewController::didClickButtonForTeachingMaterial(int tag)
{
    m_addView->setHidden(true);
    if (tag == kKindButtonCount - 1) {
        push(ZVCloudTeachRoad::makeResourceHome());
        return;
    }
    auto* lessons = new ZVAccessoryViewController();
    lessons->setAccessoryType(unsigned(tag));
    push(lessons);
}

// ---- Loading -------------------------------------------------------------------------------

void ZVCloudTeachViewController::loadNewData()
{
    // What any change has left at the school is in the page asked for now.
    m_stale = false;
    const quint64 seq = m_load.start();
    m_topLoadOut = true;
    QPointer<ZVCloudTeachViewController> self(this);
    const QStringList lost = lostNotShown();
    ZVCloudTeachRequestHTTPTool::getCloudTeachWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("timeline"), QStringLiteral("0")}}),
        [self, seq, lost](std::shared_ptr<ZVWorkListResult> result) {
            if (!self)
                return;
            self->m_topLoadOut = false;
            self->m_tableView->refreshHeader()->endRefreshing();
            self->lostRead(lost, result->state == u"1");
            // An older first page answered after a newer one must not replace it.
            if (!self->m_load.answered(seq))
                return;
            if (result->state != u"1") {
                self->loadFailed(result->message.isEmpty() ? QStringLiteral("加载失败") : result->message);
                return;
            }
            ZVTaskPublication::tellListed(result->taskItems);
            self->m_tableView->refreshFooter()->endRefreshingWithRows(result->taskItems.size(), true);
            self->m_fullestPage = std::max(self->m_fullestPage, result->taskItems.size());
            self->m_load.shown();
            ++self->m_listed;
            if (!result->taskItems.isEmpty()) {
                self->m_timeline = result->taskItems.last() ? result->taskItems.last()->publishTime : QString();
                ZVWorkCardTable::prepareForTeacher(result->taskItems);
                self->m_lists = result->taskItems;
                self->m_tableView->reloadData();
                self->removePageView();
            } else if (self->m_lists.isEmpty()) {
                self->showPageView();
            }
        },
        [self, seq, lost](const ZVError&) {
            if (!self)
                return;
            self->m_topLoadOut = false;
            self->m_tableView->refreshHeader()->endRefreshing();
            self->lostRead(lost, false);
            if (self->m_load.answered(seq))
                self->loadFailed(QStringLiteral("网络异常"));
        });
}

void ZVCloudTeachViewController::loadFailed(const QString& reason)
{
    // Tasks shown stay as they were; only a list with nothing yet says why, inside the list,
    // where a pull-down still reaches the refresh header.
    if (m_load.hasShown())
        return;
    removePageView();
    m_load.failed(reason, m_tableView, 0);
}

void ZVCloudTeachViewController::reloadInPlace()
{
    if (!m_tableView)
        return;
    ui::RefreshHeader* header = m_tableView->refreshHeader();
    // Nothing shows yet, or a load from the top is still to be sent (it waits for the list to
    // show, or its refresh has begun and runs its load on the next turn, as when the list comes
    // back into view after a publication): that load is the one, and holds every change told.
    const bool topLoadToCome = header->state() == ui::RefreshState::WillRefresh
                               || (header->state() == ui::RefreshState::Refreshing && !m_topLoadOut);
    if (m_lists.isEmpty() || topLoadToCome) {
        header->beginRefreshing();
        return;
    }
    m_stale = false;
    const quint64 seq = m_load.start();
    m_reloadingInPlace = seq;
    QPointer<ZVCloudTeachViewController> self(this);
    const QStringList lost = lostNotShown();
    ZVWorkPagesReload::run(
        [self](const QString& timeline, std::function<void(std::optional<ZVWorkPagesReload::Page>)> answered) {
            if (!self) {
                answered(std::nullopt);
                return;
            }
            ZVCloudTeachRequestHTTPTool::getCloudTeachWithParam(
                ZVBaseHTTPParam::paramWithDict({{QStringLiteral("timeline"), timeline}}),
                [answered](std::shared_ptr<ZVWorkListResult> result) {
                    answered(result->state == u"1" ? std::optional(result->taskItems) : std::nullopt);
                },
                [answered](const ZVError&) { answered(std::nullopt); });
        },
        m_lists.size(), m_fullestPage,
        [self, seq, lost](std::optional<QList<ZVWorkPagesReload::Page>> pages) {
            if (self && self->m_reloadingInPlace == seq)
                self->m_reloadingInPlace = 0;
            if (self)
                self->lostRead(lost, pages.has_value());
            // A failed reload leaves the tasks shown, as a failed pull-down does.
            if (!self || !self->m_load.answered(seq) || !pages)
                return;
            self->showPages(*pages);
        });
}

void ZVCloudTeachViewController::showPages(const QList<ZVWorkPagesReload::Page>& pages)
{
    QList<std::shared_ptr<ZVWork>> works;
    ui::RefreshFooter* footer = m_tableView->refreshFooter();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        footer->endRefreshingWithRows(pages[i].size(), i == 0);
        m_fullestPage = std::max(m_fullestPage, pages[i].size());
        works.append(pages[i]);
    }
    ++m_listed;
    ZVTaskPublication::tellListed(works);
    // A voice note plays on for its card where that card still is, and stops with it.
    ZVWorkCardTable::followPlayingRow(m_player, m_lists, works);
    if (works.isEmpty()) {
        // Every task has gone: the list is as a first load leaves it.
        m_lists.clear();
        m_tableView->reloadData();
        showPageView();
        return;
    }
    const ZVListPlace place = ZVListPlace::of(m_tableView, m_lists);
    m_timeline = ZVWorkPagesReload::timelineAfter(works);
    ZVWorkCardTable::prepareForTeacher(works);
    m_lists = works;
    m_tableView->reloadData();
    place.restore(m_tableView, m_lists);
}

void ZVCloudTeachViewController::loadMoreData()
{
    // A first page whose last task had no time leaves the key unset: the server gets "".
    if (m_timeline.isNull())
        m_timeline = QStringLiteral("");
    const quint64 generation = m_load.latest();
    const quint64 listed = m_listed;
    QPointer<ZVCloudTeachViewController> self(this);
    ZVCloudTeachRequestHTTPTool::getCloudTeachWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("timeline"), m_timeline}}),
        [self, generation, listed](std::shared_ptr<ZVWorkListResult> result) {
            if (!self)
                return;
            self->m_tableView->refreshFooter()->endRefreshing();
            // A page that follows a list since reloaded, or being reloaded, belongs to nothing
            // shown.
            if (generation != self->m_load.latest() || listed != self->m_listed || result->state != u"1")
                return;
            self->m_tableView->refreshFooter()->endRefreshingWithRows(result->taskItems.size());
            self->m_fullestPage = std::max(self->m_fullestPage, result->taskItems.size());
            if (result->taskItems.isEmpty())
                return;
            self->m_timeline = result->taskItems.last() ? result->taskItems.last()->publishTime : QString();
            ZVWorkCardTable::prepareForTeacher(result->taskItems);
            self->m_lists.append(result->taskItems);
            self->m_tableView->reloadData();
        },
        [self](const ZVError&) {
            if (self)
                self->m_tableView->refreshFooter()->endRefreshing();
        });
}

void ZVCloudTeachViewController::showPageView()
{
    if (!m_pageView) {
        m_pageView = new ZVDefaultPageView(ui::Rect(0, 100, ui::Screen::mainScreen().size().width, 200));
        m_pageView->setPageType(kCloudTeachEmptyPage);
        m_tableView->addSubview(m_pageView);
    }
}

void ZVCloudTeachViewController::removePageView()
{
    // Held weakly: once taken away it goes, and the next empty list builds it afresh.
    if (m_pageView)
        m_pageView->removeFromSuperview();
}

// ---- Rows ----------------------------------------------------------------------------------

std::shared_ptr<ZVWork> ZVCloudTeachViewController::workAt(qint64 row) const
{
    return row >= 0 && row < m_lists.size() ? m_lists[row] : nullptr;
}

ui::TableViewCell* ZVCloudTeachViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVWorkListTableViewCell*>(ZVWorkCardTable::cardForRow(tableView, indexPath, this, workAt(indexPath.row)));
    if (m_player->isPlayingWithIndex(indexPath.row))
        m_player->setView(cell->audioView());
    return cell;
}

double ZVCloudTeachViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    return ZVWorkCardTable::heightOf(workAt(indexPath.row));
}

void ZVCloudTeachViewController::handleEvent(ZVWorkListTableViewCell* cell, qint64 event, qint64 row)
{
    const auto work = workAt(row);
    if (!work)
        return;
    switch (event) {
    case ZVWorkListEventDelete:
        ZVWorkCardTable::confirmDeletion(m_actionSheet, this, [this, work] { removeWork(work); });
        break;
    case ZVWorkListEventFastCheck:
        push(ZVCloudTeachRoad::makeQuickCheck(work->taskId(), work->taskType(), this));
        break;
    case ZVWorkListEventCheckWork:
        openFinishDetail(work);
        break;
    case ZVWorkListEventPlayAudio:
        playVoiceNote(cell, row);
        break;
    case ZVWorkListEventClasses:
        if (work->classes.size() >= 2)
            m_classOverlay->showOn(view(), work->classNames());
        break;
    default:
        break;
    }
}

void ZVCloudTeachViewController::playVoiceNote(ZVWorkListTableViewCell* cell, qint64 row)
{
    ZVWorkCardTable::toggleAudio(m_player, cell, row, workAt(row));
}

QJsonObject ZVCloudTeachViewController::paramForFinishDetail(ZVWork& work)
{
    const auto first = work.classes.isEmpty() ? nullptr : work.classes.first();
    const QString values[] = {work.taskId(), work.taskType(), first ? first->classId : QString(), first ? first->className : QString(),
                              work.userId};
    const char* const keys[] = {"workId", "workType", "classId", "className", "userId"};
    QJsonObject param;
    for (int i = 0; i < 5; ++i) {
        if (values[i].isNull())
            break;
        param.insert(QLatin1String(keys[i]), values[i]);
    }
    return param;
}

void ZVCloudTeachViewController::openFinishDetail(const std::shared_ptr<ZVWork>& work)
{
    auto* detail = new ZVWorkFinshDetailViewController();
    detail->setClasses(work->classes);
    const QJsonObject param = paramForFinishDetail(*work);
    detail->setParam(param);
    detail->setClassName(param.value(QStringLiteral("className")).toString());
    push(detail);
}

void ZVCloudTeachViewController::removeWork(const std::shared_ptr<ZVWork>& work)
{
    m_taskType = work->taskType();
    m_taskId = work->taskId();
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    const QJsonObject keys{{QStringLiteral("userId"), state.user() ? state.user()->userId : QString()},
                           {QStringLiteral("token"), state.token()},
                           {QStringLiteral("taskId"), m_taskId},
                           {QStringLiteral("taskType"), m_taskType}};
    ZVHUD::showMessage(QStringLiteral("加载中..."), view());
    QPointer<ZVCloudTeachViewController> self(this);
    // The school no longer lists the task: it is gone from the list here too.
    const auto removed = [self, work] {
        if (self)
            ZVHUD::hideHUDForView(self->view());
        if (!self) {
            // The other lists of tasks load again: this one is not there to show it.
            ZVHUD::showSuccess(QStringLiteral("操作成功!"));
            ZVWorkChange::post(nullptr);
            return;
        }
        // The task is looked for where it is now: a reload while the request was out may
        // have moved it, or brought it back as a new record with the same id.
        const QString taskId = work->taskId(), taskType = work->taskType();
        for (qsizetype row = self->m_lists.size() - 1; row >= 0; --row) {
            const auto& w = self->m_lists[row];
            if (!w || (w != work && (w->taskId() != taskId || w->taskType() != taskType)))
                continue;
            if (self->m_player->isPlayingWithIndex(row))
                self->m_player->stop();
            self->m_lists.removeAt(row);
            // The list stays where it is: the cards above keep their places and the next
            // one moves up into the gap, so the teacher does not lose the place.
            self->m_tableView->deleteRowsAtIndexPaths({ui::IndexPath(int(row), 0)}, ui::TableViewRowAnimation::None);
        }
        ZVHUD::showSuccess(QStringLiteral("操作成功!"));
        ZVWorkChange::post(self);
    };
    const auto notKnown = [self] {
        if (self)
            ZVHUD::hideHUDForView(self->view());
        ZVHUD::showError(ZVError::unansweredChangeText());
    };
    // A deletion whose answer was lost may have been made: the school's list tells, at once and
    // before the task is deleted again (a second deletion would be refused as of no task).
    const QString draft = QStringLiteral("delete-task:") + m_taskType + u':' + m_taskId;
    const QJsonObject lostKeys{{QStringLiteral("taskId"), m_taskId}, {QStringLiteral("taskType"), m_taskType}, {QStringLiteral("publishTime"), work->publishTime}};
    const auto lost = [draft, lostKeys, removed, notKnown] {
        ZVLostChanges::settleLost(draft, lostKeys, &askTaskGone, [removed](const QJsonObject&) { removed(); }, notKnown);
    };
    ZVLostChanges::sendOnce(
        draft, &askTaskGone,
        [self, keys, removed, lost] {
            ZVCloudTeachRequestHTTPTool::deleteCloudTeachWithParam(
                ZVBaseHTTPParam::paramWithDict(keys),
                [self, removed, lost](std::shared_ptr<ZVBaseHTTPResult> result) {
                    if (!ZVLostChanges::isAnswer(result.get())) {
                        lost();
                        return;
                    }
                    if (result->state != u"1") {
                        if (self)
                            ZVHUD::hideHUDForView(self->view());
                        ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("加载失败") : result->message);
                        return;
                    }
                    removed();
                },
                [lost](const ZVError&) { lost(); });
        },
        [removed](const QJsonObject&) { removed(); }, notKnown);
}

// ---- Pictures ------------------------------------------------------------------------------

QString ZVCloudTeachViewController::fullSizeAddress(const QString& url) { return ZVWorkCardTable::fullSizeAddress(url); }

void ZVCloudTeachViewController::didSelectImageAtRow(ZVWorkListTableViewCell* cell, qint64 row, qint64 imageIndex)
{
    const auto work = workAt(row);
    if (!work || work->taskType() == u"5")
        return;
    QList<ui::PhotoBrowserPhoto> photos;
    const QList<ui::Button*> tiles = cell->imageShowView()->tiles();
    for (const auto& resource : std::as_const(work->resources)) {
        if (!resource)
            continue;
        ui::PhotoBrowserPhoto photo;
        photo.url = fullSizeAddress(resource->url);
        if (photos.size() < tiles.size()) {
            if (ui::ImageView* source = cell->imageShowView()->pictureOfTile(tiles[photos.size()]))
                photo.image = source->image().qimage();
        }
        photos.append(photo);
    }
    if (photos.isEmpty())
        return;
    auto* browser = new ui::PhotoBrowser(photos, int(qBound<qint64>(0, imageIndex, photos.size() - 1)));
    presentViewController(browser, true);
}

// ---- What other screens report -------------------------------------------------------------

void ZVCloudTeachViewController::didFastCheckWithWorkId(ZVQuickCheckWorkViewController*, const QString& workId)
{
    ZVWorkCardTable::markFastChecked(m_lists, workId);
    if (m_tableView)
        m_tableView->reloadData();
}
