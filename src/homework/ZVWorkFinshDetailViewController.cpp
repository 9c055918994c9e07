#include "ZVWorkFinshDetailViewController.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "NSStringZV.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "ZVAlphaNavigationBar.h"
#include "ZVAudioPlayController.h"
#include "ZVAuidoPlayView.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommitFrames.h"
#include "ZVCommituser.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVDefaultPageView.h"
#include "ZVFinishWork.h"
#include "ZVHUD.h"
#include "ZVLostChanges.h"
#include "ZVUnansweredRequests.h"
#include "ZVHomeWorkDetailViewController.h"
#include "ZVNotSubmitView.h"
#include "ZVHomeworkRoad.h"
#include "ZVMoviePlayerViewController.h"
#include "ZVRowAudio.h"
#include "ZVSoundPlayerViewController.h"
#include "ZVTabbedTable.h"
#include "ZVPreviewWorkContext.h"
#include "ZVUncommituser.h"
#include "ZVWorkCardTable.h"
#include "ZVWorkDetailTableViewCell.h"
#include "ZVWorkFormat.h"
#include "ZVWorkFrames.h"
#include "ZVWorkItemFrames.h"
#include "ZVWorkItems.h"
#include "ZVWorkItemTableViewCell.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkManageHTTPTool.h"

#include <QPointer>

namespace {

constexpr double kFinishTabHeight = 50;
constexpr double kFinishHeaderHeight = 120;
constexpr double kFinishHeaderWithBar = 280;
constexpr double kFinishBarHeight = 140;
constexpr double kFinishDropDownHeight = 300;
// The failed page starts a little under the tabs, its picture and words where the eye lands.
constexpr double kFailedPageGap = 60;

double finishScreenWidth() { return ui::Screen::mainScreen().size().width; }

// Media addresses the players accept: plain and secure web addresses alike.
bool finishPlayableURL(const QString& url)
{
    return url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"));
}

bool finishStateIsOne(const QString& state) { return ZVWorkFormat::integerValue(state) == 1; }

QString finishMessageOr(const QString& message, const QString& fallback)
{
    return message.isEmpty() ? fallback : message;
}

} // namespace

ZVWorkFinshDetailViewController::ZVWorkFinshDetailViewController() = default;

ZVWorkFinshDetailViewController::~ZVWorkFinshDetailViewController()
{
    ZVTabbedTable::detach(m_tableView, m_columnTab);
    if (m_selectController)
        m_selectController->setDelegate(nullptr);
}

QString ZVWorkFinshDetailViewController::detailTextFromUncommiters(const QList<std::shared_ptr<ZVUncommituser>>& uncommiters,
                                                                   qint64 showCount)
{
    return missingNames(uncommiters, showCount) + missingCount(uncommiters, showCount);
}

QString ZVWorkFinshDetailViewController::missingNames(const QList<std::shared_ptr<ZVUncommituser>>& uncommiters, qint64 showCount)
{
    QString text;
    qint64 shown = 0;
    for (const auto& u : uncommiters) {
        if (shown >= showCount)
            break;
        if (shown > 0)
            text += QStringLiteral("、");
        text += u ? u->userName : QString();
        ++shown;
    }
    return text;
}

QString ZVWorkFinshDetailViewController::missingCount(const QList<std::shared_ptr<ZVUncommituser>>& uncommiters, qint64 showCount)
{
    if (showCount < uncommiters.size())
        return QStringLiteral("等%1人未交作业").arg(uncommiters.size());
    return QStringLiteral("等未交作业");
}

QString ZVWorkFinshDetailViewController::foldedText(const QList<std::shared_ptr<ZVUncommituser>>& uncommiters, qint64 shown)
{
    // Not one name fits: the count alone, without the "等" that would follow a name.
    if (shown <= 0 && !uncommiters.isEmpty())
        return QStringLiteral("%1人未交作业").arg(uncommiters.size());
    return detailTextFromUncommiters(uncommiters, shown);
}

QStringList ZVWorkFinshDetailViewController::unfoldedPieces(const QList<std::shared_ptr<ZVUncommituser>>& uncommiters)
{
    // A line may end after a name's "、", never before it; the count goes with the last name.
    QStringList pieces;
    for (qsizetype i = 0; i < uncommiters.size(); ++i) {
        const QString name = uncommiters[i] ? uncommiters[i]->userName : QString();
        pieces.append(i + 1 < uncommiters.size() ? name + QStringLiteral("、") : name + missingCount(uncommiters, uncommiters.size()));
    }
    return pieces;
}

void ZVWorkFinshDetailViewController::viewDidLoad()
{
    m_player = new ZVAudioPlayController(QString(), this);
    ui::ViewController::viewDidLoad();
    const double W = finishScreenWidth();
    const double H = ui::Screen::mainScreen().size().height;
    setTitle(QStringLiteral("作业管理"));
    view()->setBackgroundColor(ui::colors::white());
    setEdgesForExtendedLayout(0);
    auto* bar = new ZVAlphaNavigationBar(ui::Rect(0, -64, W, 64));
    bar->setText(QStringLiteral("作业管理"));
    view()->addSubview(bar);

    m_navConButton = new ui::Button(ui::Rect(0, 0, 180, 30), ui::Button::Type::Custom);
    m_navConButton->setTag(100);
    m_navConButton->setTitleColor(ui::colors::white());
    m_navConButton->titleLabel()->setFont(ui::Font::boldSystemFont(17));
    const QString first = m_classes.isEmpty() || !m_classes.first() ? QString() : m_classes.first()->className;
    m_navConButton->setTitle(first);
    if (m_classes.size() >= 2) {
        m_navConButton->setImage(ui::Image::named(QStringLiteral("workmanager_image_down")));
        placeNavConImage();
        m_navConButton->addTarget([this] { navConClick(); }, ui::ControlEvent::TouchUpInside, this);
    }
    navigationItem()->setTitleView(m_navConButton);

    m_tableView = new ui::TableView(ui::Rect(0, kFinishTabHeight, W, H - kFinishTabHeight - 64), ui::TableViewStyle::Plain);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    m_tableView->setTableFooterView(new ui::View());
    m_tableView->registerCell(QLatin1String(ZVWorkDetailTableViewCell::kReuseIdentifier),
                              [](const QString&) -> ui::TableViewCell* { return ZVWorkDetailTableViewCell::createInstance(); });
    m_tableView->registerCell(QLatin1String(ZVWorkListTableViewCell::kReuseIdentifier),
                              [](const QString&) -> ui::TableViewCell* { return ZVWorkListTableViewCell::createInstance(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);

    m_columnTab = new ColumnTab(ui::Rect(0, 0, W, kFinishTabHeight), 2);
    m_columnTab->setBackgroundColor(ui::colors::white());
    m_columnTab->mover()->setImage(ui::Image::named(QStringLiteral("commen_image_slide")));
    m_columnTab->setFont(ui::Font::systemFont(14));
    m_columnTab->setDataSource(this);
    m_columnTab->setDelegate(this);
    view()->addSubview(m_columnTab);

    m_selectController = new ZVSelectController(this);
    m_selectController->setDelegate(this);
    QStringList names;
    for (const auto& c : std::as_const(m_classes))
        names.append(c ? c->className : QString());
    m_selectController->reloadDatas(names);
    m_selectController->view()->setFrame({0, 0, W, kFinishDropDownHeight});
    m_selectController->view()->setHidden(true);
    view()->addSubview(m_selectController->view());

    m_taskType = m_param.value(QStringLiteral("workType")).toString();
    m_taskId = m_param.value(QStringLiteral("workId")).toString();
    // An answer's own screen left before the school took its grade, praise or comment: the list
    // loaded on the way back may predate it, so it is asked for again once the change is in.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QLatin1String(ZVHomeWorkDetailViewController::kAnswerDidChange), [this](const platform::Notification&) {
            if (isVisible() && onDetailTab() && !isUnfolded())
                loadData();
        });
}

void ZVWorkFinshDetailViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (onDetailTab() && !isUnfolded())
        loadData();
}

void ZVWorkFinshDetailViewController::viewDidDisappear(bool animated)
{
    ui::ViewController::viewDidDisappear(animated);
    // Gone from the stack for good: nothing of it plays on.
    if (m_player && !navigationController())
        m_player->stop();
}

QString ZVWorkFinshDetailViewController::titleForTabAtIndex(ColumnTab*, qint64 index)
{
    return index == 0 ? QStringLiteral("完成详情") : QStringLiteral("作业题目");
}

bool ZVWorkFinshDetailViewController::onDetailTab() const { return !m_columnTab || m_columnTab->selectedIndex() == 0; }

QList<std::shared_ptr<ZVCommituser>> ZVWorkFinshDetailViewController::commitUsers() const
{
    return m_finishWork ? m_finishWork->commitUsers : QList<std::shared_ptr<ZVCommituser>>();
}

QList<std::shared_ptr<ZVUncommituser>> ZVWorkFinshDetailViewController::unCommitUsers() const
{
    return m_finishWork ? m_finishWork->unCommitUsers : QList<std::shared_ptr<ZVUncommituser>>();
}

std::shared_ptr<ZVCommituser> ZVWorkFinshDetailViewController::commitAt(qint64 row) const
{
    const auto list = commitUsers();
    // A row from a cell drawn before the list changed may lie past its end.
    return row >= 0 && row < list.size() ? list[row] : nullptr;
}

ZVDefaultPageView* ZVWorkFinshDetailViewController::failedPage() const { return m_page.page(); }

bool ZVWorkFinshDetailViewController::isUnfolded() const
{
    return m_submitView && m_submitView->moreButton()->isSelected();
}

// ---- Completion status ---------------------------------------------------------------------

void ZVWorkFinshDetailViewController::loadData()
{
    // A class switched to while the school is slow asks again before the last answer came: the
    // one busy message stays up for both, until the answer that counts.
    if (!m_loadVeil) {
        ZVHUD::showMessage(QStringLiteral("加载中..."), view());
        m_loadVeil = true;
    }
    if (m_pageView)
        m_pageView->removeFromSuperview();
    m_page.dismiss();
    m_loadFailed = false;
    const quint64 seq = ++m_loadSeq;
    QPointer<ZVWorkFinshDetailViewController> self(this);
    ZVWorkManageHTTPTool::workFinishDetailWithParam(
        ZVBaseHTTPParam::paramWithDict(m_param),
        [self, seq](std::shared_ptr<ZVFinishWork> result) {
            if (!self || seq != self->m_loadSeq)
                return;
            self->endLoadVeil();
            if (!finishStateIsOne(result->state)) {
                self->loadFailed(finishMessageOr(result->message, QStringLiteral("加载失败")));
                return;
            }
            self->m_finishWork = result;
            self->m_answersOfClass = true;
            const int role = ZVCommonMethod::currentRole();
            for (const auto& c : std::as_const(result->commitUsers)) {
                if (!c)
                    continue;
                c->parseFiles();
                c->role = role;
                c->scene = ZVWorkSceneList;
                c->frames = ZVCommitFrames::framesFromCommituser(*c);
            }
            if (!self->onDetailTab())
                return;
            self->reloadUI();
            if (result->commitUsers.isEmpty())
                self->showPageView();
        },
        [self, seq](const ZVError&) {
            if (!self || seq != self->m_loadSeq)
                return;
            self->endLoadVeil();
            self->loadFailed(QStringLiteral("网络异常"));
        });
}

void ZVWorkFinshDetailViewController::endLoadVeil()
{
    if (!m_loadVeil)
        return;
    m_loadVeil = false;
    ZVHUD::hideHUDForView(view());
}

void ZVWorkFinshDetailViewController::loadFailed(const QString& text)
{
    ZVHUD::showError(text, view());
    // Back from an answer, or after a change there: the class's answers shown stay as they were.
    if (m_answersOfClass)
        return;
    m_loadFailed = true;
    if (!onDetailTab())
        return;
    m_tableView->setHidden(true);
    m_page.failed(text, view(), kFinishTabHeight + kFailedPageGap, m_columnTab);
}

void ZVWorkFinshDetailViewController::itemsFailed(const QString& text)
{
    ZVHUD::showError(text, view());
    // The teacher went back to 完成详情 meanwhile: 作业题目 asks again when it shows next.
    if (onDetailTab())
        return;
    m_tableView->setHidden(true);
    m_page.failed(text, view(), kFinishTabHeight + kFailedPageGap, m_columnTab);
}

void ZVWorkFinshDetailViewController::layoutHeader()
{
    const double W = finishScreenWidth();
    if (!m_tableHeadView) {
        m_tableHeadView = new ui::View();
        m_previewWork = new ZVPreviewWorkContext(ui::Rect(0, 20, W, 80));
        m_tableHeadView->addSubview(m_previewWork);
    }
    const bool bar = ZVCommonMethod::currentRole() == 1 && !unCommitUsers().isEmpty();
    if (bar) {
        if (!m_submitView) {
            m_submitView = new ZVNotSubmitView(ui::Rect(0, kFinishHeaderHeight, W, kFinishBarHeight));
            m_submitView->moreButton()->addTarget([this] { moreClick(); }, ui::ControlEvent::TouchUpInside, this);
            m_submitView->warnButton()->addTarget([this] { warnClick(); }, ui::ControlEvent::TouchUpInside, this);
        }
        if (!isUnfolded())
            layoutFoldedBar();
        if (m_submitView->superview() != m_tableHeadView.get())
            m_tableHeadView->addSubview(m_submitView);
    } else if (m_submitView) {
        m_submitView->removeFromSuperview();
    }
    m_tableHeadView->setFrame({0, 0, W, bar ? kFinishHeaderWithBar : kFinishHeaderHeight});
    m_tableView->setTableHeaderView(m_tableHeadView);
}

// The folded bar has one layout, the first one, however often it was unfolded before.
void ZVWorkFinshDetailViewController::layoutFoldedBar()
{
    const auto missing = unCommitUsers();
    m_submitView->layoutFolded(missing.size(), [&missing](qsizetype shown) { return foldedText(missing, shown); });
    m_submitView->setFrame({0, kFinishHeaderHeight, finishScreenWidth(), kFinishBarHeight});
    if (m_pageView)
        m_pageView->setFrame(pageViewFrame());
}

void ZVWorkFinshDetailViewController::reloadUI()
{
    layoutHeader();
    const qint64 done = commitUsers().size();
    const qint64 total = done + unCommitUsers().size();
    m_previewWork->setCounts(done, total);
    m_tableView->setHidden(false);
    m_tableView->reloadData();
}

void ZVWorkFinshDetailViewController::setTableHeadViewHeight(double height)
{
    m_tableHeadView->setFrame({0, 0, finishScreenWidth(), height});
    m_tableView->setTableHeaderView(m_tableHeadView);
    m_tableView->reloadData();
}

void ZVWorkFinshDetailViewController::moreClick()
{
    if (isUnfolded())
        fold();
    else
        unfold();
}

void ZVWorkFinshDetailViewController::unfold()
{
    if (!m_submitView)
        return;
    m_submitView->setUnfolded(true);
    if (m_pageView)
        m_pageView->setHidden(true);
    const double h = m_submitView->layoutUnfolded(unfoldedPieces(unCommitUsers()));
    m_submitView->setFrame({-1, m_previewWork->frame().maxY() + 20, finishScreenWidth() + 2, h});
    setTableHeadViewHeight(h + kFinishHeaderHeight);
}

void ZVWorkFinshDetailViewController::fold()
{
    if (!m_submitView)
        return;
    m_submitView->setUnfolded(false);
    if (commitUsers().isEmpty())
        showPageView();
    layoutHeader();
    m_tableView->reloadData();
}

ui::Rect ZVWorkFinshDetailViewController::pageViewFrame()
{
    return {0, ZVCommonMethod::currentRole() == 3 ? kFinishHeaderHeight : kFinishHeaderWithBar + 30, view()->width(), 200};
}

void ZVWorkFinshDetailViewController::showPageView()
{
    if (!m_pageView) {
        m_pageView = new ZVDefaultPageView(pageViewFrame());
        m_pageView->setPageType(14);
        // The invitation to send a reminder is a teacher's to act on; a family reading an
        // elite class's homework has nobody to remind.
        if (ZVCommonMethod::currentRole() != 1)
            m_pageView->detailLabel()->setText(QString());
    }
    m_pageView->setHidden(false);
    if (m_pageView->superview() != m_tableView)
        m_tableView->addSubview(m_pageView);
}

void ZVWorkFinshDetailViewController::warnClick()
{
    const QString classId = m_param.value(QStringLiteral("classId")).toString();
    if (m_reminding)
        return;
    // Each reminder the school takes pushes to the students again, and the school tells nobody
    // what it has pushed: every tap the teacher makes once the last one was answered is one more
    // reminder. One whose answer was lost goes again only in its own envelope, which the school
    // answers as it answered the first; past that, the teacher is told it may have gone, and a tap
    // after that reminds knowingly.
    const QString draft = QStringLiteral("remind:%1:%2").arg(m_param.value(QStringLiteral("workId")).toString(), classId);
    const ZVBaseHTTPParam param = ZVBaseHTTPParam::paramWithDict(m_param);
    if (ZVLostChanges::lostOf(draft) && !ZVUnansweredRequests::waits(QStringLiteral("workManager/warnSub"), param)) {
        ZVLostChanges::forget(draft);
        ZVHUD::showError(QString::fromUtf16(kReminderMayHaveGone), view());
        return;
    }
    m_reminding = true;
    QPointer<ZVWorkFinshDetailViewController> self(this);
    const auto lost = [self, draft, keys = m_param] {
        ZVLostChanges::lost(draft, keys);
        ZVHUD::showError(ZVError::unansweredChangeText(QString::fromUtf16(kReminderUnknown)));
        if (self)
            self->m_reminding = false;
    };
    ZVWorkManageHTTPTool::remindWorkWithParam(
        param,
        [self, draft, lost](std::shared_ptr<ZVBaseHTTPResult> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                lost();
                return;
            }
            ZVLostChanges::forget(draft);
            // Told on the window, where the teacher is even if this screen has gone.
            const bool reminded = finishStateIsOne(result->state);
            if (reminded)
                ZVHUD::showSuccess(QStringLiteral("操作成功!"));
            else
                ZVHUD::showError(finishMessageOr(result->message, QStringLiteral("加载失败")));
            if (self)
                self->m_reminding = false;
        },
        [lost](const ZVError&) { lost(); });
}

// ---- Table ---------------------------------------------------------------------------------

int ZVWorkFinshDetailViewController::numberOfRowsInSection(ui::TableView*, int)
{
    if (onDetailTab())
        return int(commitUsers().size());
    return m_workItems ? 2 : 0;
}

ui::TableViewCell* ZVWorkFinshDetailViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    if (onDetailTab()) {
        auto* cell = static_cast<ZVWorkDetailTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVWorkDetailTableViewCell::kReuseIdentifier), indexPath));
        cell->setDelegate(this);
        cell->resetAudioView();
        if (m_player->isPlayingWithIndex(indexPath.row))
            m_player->setView(cell->audioView());
        cell->setTag(indexPath.row);
        cell->configWithWork(commitAt(indexPath.row));
        return cell;
    }
    if (indexPath.row == 0) {
        auto* cell = static_cast<ZVWorkListTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVWorkListTableViewCell::kReuseIdentifier), indexPath));
        if (!cell->delegate())
            cell->setDelegate(this);
        cell->setTag(0);
        cell->resetAudioView();
        if (m_player->isPlayingWithIndex(0))
            m_player->setView(cell->audioView());
        cell->configWithWork(m_modifyWork);
        return cell;
    }
    auto* cell = static_cast<ZVWorkItemTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVWorkItemTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = ZVWorkItemTableViewCell::createInstance();
    if (!cell->imageShowView()->delegate())
        cell->imageShowView()->setDelegate(this);
    cell->configWithWorkItems(m_workItems->workItems, m_workItems->taskType, m_workItems->requireCommitType,
                              m_workItems->workItemFrames);
    return cell;
}

double ZVWorkFinshDetailViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    if (onDetailTab()) {
        const auto c = commitAt(indexPath.row);
        return c && c->frames ? c->frames->contentHeight : 0;
    }
    if (indexPath.row == 0)
        return ZVWorkCardTable::heightOf(m_modifyWork);
    return m_workItems && m_workItems->workItemFrames ? m_workItems->workItemFrames->cellHeight : 0;
}

void ZVWorkFinshDetailViewController::didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    // Only the items row of a score booster leads on, to its exercises (view only).
    if (onDetailTab() || indexPath.row != 1 || m_taskType != u"2" || !m_workItems)
        return;
    // The exercises, for viewing only.
    ZVHomeworkRoad::pushNamed(navigationController(), QStringLiteral("ZVImproveItemViewController"),
                              {{QStringLiteral("unitId"), m_workItems->unitId},
                               {QStringLiteral("workId"), m_param.value(QStringLiteral("workId")).toString()},
                               {QStringLiteral("statse"), QStringLiteral("4")},
                               {QStringLiteral("bankId"), m_workItems->bankId},
                               {QStringLiteral("workType"), m_param.value(QStringLiteral("workType")).toString()},
                               {QStringLiteral("requireCommitType"), m_workItems->requireCommitType}});
}

// ---- Answer rows ---------------------------------------------------------------------------

void ZVWorkFinshDetailViewController::handleEvent(ZVWorkDetailTableViewCell* cell, qint64 event, qint64 row)
{
    const auto commit = commitAt(row);
    if (!commit)
        return;
    switch (event) {
    case ZVWorkDetailEventScoreOpen:
        commit->scoreExpand = true;
        break;
    case ZVWorkDetailEventScoreClose:
        commit->scoreExpand = false;
        break;
    case ZVWorkDetailEventPlayAudio:
        ZVRowAudio::toggle(m_player, cell ? cell->audioView() : nullptr, row, commit->tapeFileUrl);
        break;
    case ZVWorkDetailEventPraise:
        if (commit->role == 2 || commit->role == 3)
            break;
        setPraise(commit, ZVWorkFormat::integerValue(commit->praiseStatus) == 0);
        break;
    case ZVWorkDetailEventComment:
        if (commit->role == 2 || commit->role == 3)
            break;
        [[fallthrough]];
    case 9:
        openAnswer(commit);
        break;
    default:
        break;
    }
}

void ZVWorkFinshDetailViewController::didSelectScoreAtRow(ZVWorkDetailTableViewCell* cell, qint64 row, qint64 scoreIndex)
{
    const auto commit = commitAt(row);
    if (!commit || scoreIndex < 0 || scoreIndex > 3)
        return;
    commit->scoreExpand = false;
    // The panel closes at once; the row keeps the old grade until the server has taken the new.
    if (cell)
        cell->configWithWork(commit);
    makeScore(commit, QString::number(scoreIndex + 1));
}

void ZVWorkFinshDetailViewController::changeAnswer(
    const std::function<void(const ZVBaseHTTPParam&, ZVBaseHTTPTool::Success<ZVBaseHTTPResult>, ZVBaseHTTPTool::Failure)>& send,
    const QJsonObject& keys, const std::shared_ptr<ZVCommituser>& commit, std::function<void()> apply,
    std::function<bool(const ZVCommituser& held)> holds)
{
    QPointer<ZVWorkFinshDetailViewController> self(this);
    // Setting a grade or praise twice leaves it as once: the answer as the school holds it is
    // what the row shows, and the teacher may simply try again.
    const auto lost = [self, commit, holds, param = m_param] {
        readAnswer(param, commit->answerId, [self, commit, holds, request = ZVUnansweredRequests::lastUnanswered()](
                                                const std::shared_ptr<ZVCommituser>& held) {
                if (!held) {
                    ZVHUD::showError(ZVError::unansweredChangeText());
                    return;
                }
                commit->score = held->score;
                commit->praiseStatus = held->praiseStatus;
                commit->praiseCount = held->praiseCount;
                if (holds(*held)) {
                    // A praise withdrawn and given again later must not go in this envelope, which the
                    // school would answer as the first and leave the praise withdrawn.
                    ZVUnansweredRequests::settled(request);
                    ZVHUD::showSuccess(QStringLiteral("操作成功!"));
                } else
                    ZVHUD::showError(ZVError::unansweredChangeText());
                if (self)
                    self->m_tableView->reloadData();
            });
    };
    send(
        ZVBaseHTTPParam::paramWithDict(keys),
        [self, apply = std::move(apply), lost](std::shared_ptr<ZVBaseHTTPResult> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                lost();
                return;
            }
            // Told on the window, where the teacher is even if this screen has gone.
            if (!finishStateIsOne(result->state)) {
                ZVHUD::showError(QStringLiteral("操作失败!"));
                return;
            }
            ZVHUD::showSuccess(QStringLiteral("操作成功!"));
            // The answer itself changes, wherever it stands in the list by now; the record is
            // the one the answer's own screen shows too.
            apply();
            if (self)
                self->m_tableView->reloadData();
        },
        [lost](const ZVError&) { lost(); });
}

void ZVWorkFinshDetailViewController::readAnswer(const QJsonObject& param, const QString& answerId,
                                                 std::function<void(const std::shared_ptr<ZVCommituser>&)> read)
{
    ZVWorkManageHTTPTool::workFinishDetailWithParam(
        ZVBaseHTTPParam::paramWithDict(param),
        [answerId, read](std::shared_ptr<ZVFinishWork> result) {
            std::shared_ptr<ZVCommituser> held;
            if (ZVLostChanges::isAnswer(result.get()) && finishStateIsOne(result->state))
                for (const auto& c : std::as_const(result->commitUsers))
                    if (c && c->answerId == answerId)
                        held = c;
            read(held);
        },
        [read](const ZVError&) { read(nullptr); });
}

void ZVWorkFinshDetailViewController::makeScore(const std::shared_ptr<ZVCommituser>& commit, const QString& score)
{
    const QString answerId = commit->answerId.isNull() ? QStringLiteral("") : commit->answerId;
    changeAnswer(&ZVWorkManageHTTPTool::makeScoreWithParam, {{QStringLiteral("answerId"), answerId}, {QStringLiteral("score"), score}}, commit,
                 [commit, score] { commit->score = score; }, [score](const ZVCommituser& held) { return held.score == score; });
}

void ZVWorkFinshDetailViewController::setPraise(const std::shared_ptr<ZVCommituser>& commit, bool praise)
{
    const QString answerId = commit->answerId.isNull() ? QStringLiteral("") : commit->answerId;
    const QString workType = m_param.value(QStringLiteral("workType")).toString();
    changeAnswer(praise ? &ZVWorkManageHTTPTool::encourageWithParam : &ZVWorkManageHTTPTool::unencourageWithParam,
                 {{QStringLiteral("answerId"), answerId}, {QStringLiteral("workType"), workType.isNull() ? QStringLiteral("") : workType}}, commit,
                 [commit, praise] { ZVHomeWorkDetailViewController::setPraised(*commit, praise); },
                 [praise](const ZVCommituser& held) { return (ZVWorkFormat::integerValue(held.praiseStatus) != 0) == praise; });
}

void ZVWorkFinshDetailViewController::didSelectImageAtRow(ZVWorkDetailTableViewCell*, qint64 row, qint64 imageIndex)
{
    const auto commit = commitAt(row);
    if (!commit || imageIndex < 0 || imageIndex >= commit->files.size() || !commit->files[imageIndex])
        return;
    const auto& file = commit->files[imageIndex];
    openFile(file->url, file->fileName, file->fileType, false);
}

void ZVWorkFinshDetailViewController::openAnswer(const std::shared_ptr<ZVCommituser>& commit)
{
    ui::NavigationController* nav = navigationController();
    if (!nav)
        return;
    auto* answer = new ZVHomeWorkDetailViewController();
    answer->setCommit(commit);
    answer->setAnswerReader([param = m_param, answerId = commit->answerId](std::function<void(const std::shared_ptr<ZVCommituser>&)> read) {
        readAnswer(param, answerId, std::move(read));
    });
    nav->pushViewController(answer, true);
}

void ZVWorkFinshDetailViewController::openFile(const QString& url, const QString& fileName, const QString& fileType,
                                               bool audioToo)
{
    if (ZVWorkFormat::isBlank(fileType))
        return;
    const bool video = fileType == u"4";
    const bool audio = audioToo && fileType == u"5";
    if (video || audio) {
        if (!finishPlayableURL(url)) {
            ZVHUD::showError(QStringLiteral("播放链接无效"), view());
            return;
        }
        if (video) {
            auto* movie = new ZVMoviePlayerViewController();
            movie->setUrl(url);
            presentViewController(movie, true);
        } else {
            auto* sound = new ZVSoundPlayerViewController();
            sound->setUrl(url);
            presentViewController(new ui::NavigationController(sound), true);
        }
        return;
    }
    if (!ZVWorkFormat::isBlank(url))
        ZVHomeworkRoad::pushNamed(navigationController(), QStringLiteral("ZVCloudWorkWebViewController"),
                                  {{QStringLiteral("urlStr"), url}, {QStringLiteral("fileName"), fileName}});
}

// ---- Tabs ----------------------------------------------------------------------------------

void ZVWorkFinshDetailViewController::didSelectedTabAtIndex(ColumnTab*, qint64 index)
{
    m_player->stop();
    m_tableView->setHidden(false);
    // The tabs share the table: each opens where it was left, or at its top.
    m_tabOffsets.leave(m_tableView);
    showTab(index);
    m_tabOffsets.open(int(index), m_tableView);
}

void ZVWorkFinshDetailViewController::showTab(qint64 index)
{
    // What the other tab, or the last try of this one, failed to load is not this tab's to say.
    m_page.dismiss();
    if (index == 1) {
        m_unCommitUsersExpand = isUnfolded();
        if (m_unCommitUsersExpand)
            fold();
        if (m_pageView)
            m_pageView->setHidden(true);
        m_tableView->setTableHeaderView(new ui::View());
        if (m_workItems)
            initDataForWorkItem();
        else {
            m_tableView->reloadData();
            // Asked for already: its answer shows here when it comes.
            if (!m_itemsLoading)
                requestForGetWorkItemDetail();
        }
        return;
    }
    if (m_classChangedAway || m_loadFailed) {
        // What was loaded belongs to the class shown before, or the last load failed (and this
        // tab tapped again, or come back to, is how a teacher tries again): nothing of the last
        // answers shows until the new ones come. A switch folds the list, as a switch on this
        // tab does.
        if (m_classChangedAway) {
            m_unCommitUsersExpand = false;
            m_tabOffsets.forget(0);
        }
        m_classChangedAway = false;
        m_tableView->setHidden(true);
        loadData();
        return;
    }
    layoutHeader();
    if (!m_finishWork) {
        m_tableView->setHidden(true);
        return;
    }
    reloadUI();
    if (m_pageView && commitUsers().isEmpty() && !isUnfolded())
        showPageView();
    if (m_unCommitUsersExpand)
        unfold();
}

void ZVWorkFinshDetailViewController::requestForGetWorkItemDetail()
{
    m_itemsLoading = true;
    ZVHUD::showMessage(QStringLiteral("加载中..."), view());
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    const QString userId = !m_teacherId.isEmpty() ? m_teacherId : (user ? user->userId : QString());
    param.addDictionary({{QStringLiteral("workId"), m_taskId},
                         {QStringLiteral("workType"), m_taskType},
                         {QStringLiteral("token"), ZVCommonVariable::sharedZVCommonVariable().token()},
                         {QStringLiteral("userId"), userId}});
    QPointer<ZVWorkFinshDetailViewController> self(this);
    ZVWorkManageHTTPTool::getWorkItemWithParam(
        param,
        [self](std::shared_ptr<ZVWorkItems> result) {
            if (!self)
                return;
            self->m_itemsLoading = false;
            ZVHUD::hideHUDForView(self->view());
            if (result->state != u"1") {
                self->itemsFailed(finishMessageOr(result->message, QStringLiteral("加载失败")));
                return;
            }
            self->m_workItems = result;
            // Kept for the next visit when the teacher has gone back to the answers meanwhile.
            if (self->onDetailTab())
                return;
            self->initDataForWorkItem();
            self->m_tableView->setHidden(false);
        },
        [self](const ZVError&) {
            if (!self)
                return;
            self->m_itemsLoading = false;
            ZVHUD::hideHUDForView(self->view());
            self->itemsFailed(QStringLiteral("网络异常"));
        });
}

void ZVWorkFinshDetailViewController::initDataForWorkItem()
{
    m_workItems->taskType = m_taskType;
    m_workItems->workItemFrames =
        ZVWorkItemFrames::framesFromWorkItems(m_workItems->workItems, m_workItems->taskType, m_workItems->requireCommitType);
    // The card is made once, so that one unfolded before stays unfolded.
    if (!m_modifyWork) {
        m_modifyWork = m_workItems->work();
        m_modifyWork->role = ZVCommonMethod::currentRole();
        m_modifyWork->scene = ZVWorkSceneDetailHeader;
    }
    recomputeListCellHeight();
    m_tableView->setTableHeaderView(new ui::View());
    m_tableView->setTableFooterView(new ui::View());
    m_tableView->reloadData();
}

void ZVWorkFinshDetailViewController::recomputeListCellHeight()
{
    // The card is as tall as what it draws at the head of a detail.
    m_modifyWork->frames = ZVWorkFrames::framesFromWork(*m_modifyWork);
}

void ZVWorkFinshDetailViewController::handleEvent(ZVWorkListTableViewCell* cell, qint64 event, qint64)
{
    if (!m_modifyWork)
        return;
    if (event == ZVWorkListEventUnfold || event == ZVWorkListEventFold) {
        m_modifyWork->contentExpand = event == ZVWorkListEventUnfold;
        recomputeListCellHeight();
        m_tableView->reloadData();
    } else if (event == ZVWorkListEventPlayAudio) {
        ZVRowAudio::toggle(m_player, cell ? cell->audioView() : nullptr, 0, m_modifyWork->audio());
    }
}

void ZVWorkFinshDetailViewController::didSelectImageWithIndex(ZVImageShowView* imageShowView, qint64 index)
{
    // A synchronous classroom's tile opens its game, as it does for the student: the teacher
    // sees what the class plays.
    if (!m_workItems)
        return;
    QString url = QStringLiteral(""), fileName = QStringLiteral(""), fileType = QStringLiteral("");
    if (imageShowView && imageShowView->tag() == 2) {
        const auto files = ZVWorkItemTableViewCell::tileFiles(m_workItems->workItems, m_taskType);
        if (index >= 0 && index < files.size() && files[index]) {
            url = files[index]->url;
            fileName = files[index]->fileName;
            fileType = files[index]->fileType;
        }
    }
    openFile(url, fileName, fileType, true);
}

// ---- Class switch --------------------------------------------------------------------------

void ZVWorkFinshDetailViewController::placeNavConImage()
{
    // The button lays image and title out side by side, image first, and insets only shift
    // them: the title moves left into the image's place and the arrow past the title's end, so
    // the arrow shows beside the white title instead of under it, whatever the class name.
    const double w = NSStringZV::sizeWIthFontHeight(m_navConButton->currentTitle(), m_navConButton->titleLabel()->font(), 30).width();
    const double arrow = m_navConButton->currentImage().size().width;
    constexpr double gap = 5;
    m_navConButton->setTitleEdgeInsets({0, -arrow, 0, arrow});
    m_navConButton->setImageEdgeInsets({0, w + gap, 0, -(w + gap)});
}

void ZVWorkFinshDetailViewController::navConClick()
{
    ui::View* list = m_selectController->view();
    const double W = finishScreenWidth();
    if (m_select) {
        // The screen may be gone by the time the drop-down has closed.
        ui::View::animate(0.2, [list, W] { list->setFrame({0, 0, W, 0}); }, [list = QPointer<ui::View>(list)](bool) {
            if (list)
                list->setHidden(true);
        });
        m_select = false;
    } else {
        list->setHidden(false);
        view()->bringSubviewToFront(list);
        ui::View::animate(0.2, [list, W] { list->setFrame({0, 0, W, kFinishDropDownHeight}); });
        m_select = true;
    }
}

void ZVWorkFinshDetailViewController::didSelectRowAtIndex(ZVSelectController*, qint64 index)
{
    if (index < 0 || index >= m_classes.size() || !m_classes[index])
        return;
    const auto& chosen = m_classes[index];
    m_navConButton->setTitle(chosen->className);
    placeNavConImage();
    navConClick();
    m_answersOfClass = false;
    // Only the class changes; the class name sent stays the one the opener gave.
    m_param.insert(QStringLiteral("classId"), chosen->classId.isNull() ? QStringLiteral("") : chosen->classId);
    if (onDetailTab()) {
        if (isUnfolded())
            fold();
        loadData();
        return;
    }
    // The answers shown last, or still on their way, are the other class's: they are asked for
    // anew when the tab shows again.
    ++m_loadSeq;
    endLoadVeil();
    m_classChangedAway = true;
}
