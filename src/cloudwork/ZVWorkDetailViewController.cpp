#include "ZVWorkDetailViewController.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "BarButtonItem.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "ZVAudioPlayController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCloudWorkHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVHUD.h"
#include "ZVHomeworkRoad.h"
#include "ZVMyWorkFrames.h"
#include "ZVMyWorkTableViewCell.h"
#include "ZVSectionView.h"
#include "ZVWorkFrames.h"
#include "ZVWorkItemFrames.h"
#include "ZVWorkItemTableViewCell.h"
#include "ZVWorkListTableViewCell.h"

#include <QPointer>

namespace {

// A flag as the server writes it: true when, after blanks and a sign, the first character is
// Y, y, T, t or a digit other than 0 that follows any zeros.
bool workDetailTruth(const QString& text)
{
    QString s = text.trimmed();
    if (s.startsWith(QLatin1Char('+')) || s.startsWith(QLatin1Char('-')))
        s.remove(0, 1);
    for (const QChar c : std::as_const(s)) {
        if (c == u'0')
            continue;
        return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    return false;
}

QString workDetailParamText(const QJsonObject& param, const char* key) { return param.value(QLatin1String(key)).toString(); }

} // namespace

ZVWorkDetailViewController::ZVWorkDetailViewController() = default;

ZVWorkDetailViewController::~ZVWorkDetailViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void ZVWorkDetailViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const ui::Size screen = ui::Screen::mainScreen().size();
    setTitle(QStringLiteral("作业详情"));
    setEdgesForExtendedLayout(0);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));

    m_tableView = new ui::TableView(ui::Rect(0, 0, screen.width, screen.height - 64), ui::TableViewStyle::Grouped);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    m_tableView->registerCell(QLatin1String(ZVWorkListTableViewCell::kReuseIdentifier),
                              [](const QString&) -> ui::TableViewCell* { return ZVWorkListTableViewCell::createInstance(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setTableFooterView(new ui::View());
    view()->addSubview(m_tableView);

    m_player = new ZVAudioPlayController(QString(), this);
    requestData();
    platform::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("RequestCloudWorkDetailData"),
                                                    [this](const platform::Notification&) { requestData(); });

    if (workDetailParamText(m_param, "workType").toInt() == 2) {
        auto* record = new ui::Button(ui::Rect(0, 20, 100, 30), ui::Button::Type::Custom);
        record->setTitle(QStringLiteral("挑战记录"));
        record->titleLabel()->setFont(ui::Font::systemFont(16));
        record->addTarget([this] { ZVHomeworkRoad::pushPending(navigationController(), QStringLiteral("ZVChallengeRecordViewController")); },
                          ui::ControlEvent::TouchUpInside, this);
        navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(record));
    }
}

void ZVWorkDetailViewController::viewDidDisappear(bool animated)
{
    ui::ViewController::viewDidDisappear(animated);
    m_player->stop();
}

void ZVWorkDetailViewController::requestData()
{
    ZVHUD::showMessage(QStringLiteral("加载中..."), view());
    const quint64 seq = ++m_requestSeq;
    QPointer<ZVWorkDetailViewController> self(this);
    ZVCloudWorkHTTPTool::getWorkDetailWithParam(
        ZVBaseHTTPParam::paramWithDict(m_param),
        [self, seq](std::shared_ptr<ZVWorkDetailModel> result) {
            if (!self || seq != self->m_requestSeq)
                return;
            ZVHUD::hideHUDForView(self->view());
            if (result->state.toInt() != 1) {
                ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("加载失败") : result->message, self->view());
                return;
            }
            self->m_workDetail = result;
            self->initWriteWork();
        },
        [self, seq](const ZVError&) {
            if (!self || seq != self->m_requestSeq)
                return;
            ZVHUD::hideHUDForView(self->view());
            ZVHUD::showError(QStringLiteral("网络异常"), self->view());
        });
}

void ZVWorkDetailViewController::initWriteWork()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    m_dutyId = user ? user->dutyId : QString();
    auto& pub = m_workDetail->pubInfo;
    if (!pub)
        pub = std::make_shared<ZVPubInfo>();
    auto& finish = m_workDetail->finishInfo;
    if (!finish)
        finish = std::make_shared<ZVFinishInfo>();
    // The opener's type governs the whole screen, whatever the reply says.
    m_taskType = workDetailParamText(m_param, "workType");
    pub->taskType = m_taskType;
    if (!pub->finishStatus.isEmpty())
        m_isFinish = workDetailTruth(pub->finishStatus);

    finish->photoOrVideoFiles.clear();
    for (const auto& file : std::as_const(finish->files)) {
        if (file && file->fileType == u"5")
            m_audioUrl = file->url;
        else if (file)
            finish->photoOrVideoFiles.append(file);
    }
    finish->audioStr = m_audioUrl;
    m_workDetail->myWorkframes = ZVMyWorkFrames::framesFromWork(*m_workDetail);
    m_workDetail->workItemFrames = ZVWorkItemFrames::framesFromWorkItems(pub->workItems, pub->taskType, pub->requireCommitType);
    if (!pub->isExpire.isEmpty())
        m_isOverdue = !workDetailTruth(pub->isExpire);
    if (m_isFinish)
        m_isOverdue = false;

    m_work = pub->work();
    m_work->role = ZVCommonMethod::currentRole();
    m_work->scene = ZVWorkSceneDetailHeader;
    m_work->frames = ZVWorkFrames::framesFromWork(*m_work);
    m_listCellHeight = m_work->frames->contentHeight > 100 ? m_work->frames->contentHeight - 100 : m_work->frames->contentHeight;
    m_hasData = true;
    if (!m_isFinish && !m_isOverdue && isStudent())
        setCommitFooter();
    else {
        m_commitButton = nullptr;
        m_tableView->setTableFooterView(new ui::View());
    }
    m_tableView->reloadData();
}

void ZVWorkDetailViewController::setCommitFooter()
{
    const double W = ui::Screen::mainScreen().size().width;
    const bool booster = m_taskType == u"2";
    auto* footer = new ui::View(ui::Rect(0, 0, W, booster ? 230 : 120));
    footer->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    m_commitButton = new ui::Button(booster ? ui::Rect((W - 290) / 2, 160, 290, 40) : ui::Rect(15, 43, W - 30, 40),
                                    ui::Button::Type::Custom);
    m_commitButton->setBackgroundColor(ZVColorFromHexString(booster ? QStringLiteral("#238727") : QStringLiteral("#FC6C26")));
    m_commitButton->setTitle(QStringLiteral("交作业"));
    m_commitButton->setTitleColor(ui::colors::white());
    m_commitButton->titleLabel()->setFont(ui::Font::systemFont(17));
    m_commitButton->addTarget([this] { didClickButtonForCommitWork(); }, ui::ControlEvent::TouchUpInside, this);
    if (booster) {
        auto* image = new ui::ImageView(ui::Rect((W - 290) / 2, 56, 290, 104));
        image->setImageNamed(QStringLiteral("cloudWork_img_raiseScoreCommit"));
        footer->addSubview(image);
    }
    footer->addSubview(m_commitButton);
    m_tableView->setTableFooterView(footer);
}

void ZVWorkDetailViewController::didClickButtonForCommitWork()
{
    // The hand-in screens come with their own work; until then the road leads to a blank
    // page named after the screen of the homework's type.
    QString screen = QStringLiteral("ZVSubmitHomeWorkViewController");
    if (m_taskType == u"2")
        screen = QStringLiteral("ZVImproveItemViewController");
    else if (m_taskType == u"7")
        screen = QStringLiteral("ZVTongueSubmitWorkViewController");
    ZVHomeworkRoad::pushPending(navigationController(), screen);
}

// ---- Sections ------------------------------------------------------------------------------

int ZVWorkDetailViewController::numberOfSectionsInTableView(ui::TableView*)
{
    if (!m_hasData)
        return 0;
    return m_isFinish ? 2 : 1;
}

int ZVWorkDetailViewController::numberOfRowsInSection(ui::TableView*, int section)
{
    if (m_isFinish)
        return section == 0 ? 1 : 2;
    if (!m_isOverdue && m_taskType == u"2" && isStudent())
        return 1;
    return 2;
}

ui::TableViewCell* ZVWorkDetailViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    if (m_isFinish && indexPath.section == 0) {
        auto* cell = static_cast<ZVMyWorkTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
            QLatin1String(ZVMyWorkTableViewCell::kReuseIdentifier)));
        if (!cell)
            cell = ZVMyWorkTableViewCell::createInstance();
        cell->setTag(indexPath.row + 1000);
        cell->configWithWork(*m_workDetail);
        return cell;
    }
    if (indexPath.row == 0) {
        auto* cell = static_cast<ZVWorkListTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
            QLatin1String(ZVWorkListTableViewCell::kReuseIdentifier), indexPath));
        if (!cell->delegate())
            cell->setDelegate(this);
        cell->resetAudioView();
        cell->setTag(indexPath.row + indexPath.section);
        if (m_player->isPlayingWithIndex(cell->tag()))
            m_player->setView(cell->audioView());
        cell->configWithWork(m_work);
        return cell;
    }
    auto* cell = static_cast<ZVWorkItemTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
        QLatin1String(ZVWorkItemTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = ZVWorkItemTableViewCell::createInstance();
    const auto& pub = m_workDetail->pubInfo;
    cell->configWithWorkItems(pub->workItems, pub->taskType, pub->requireCommitType, m_workDetail->workItemFrames);
    return cell;
}

double ZVWorkDetailViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    if (m_isFinish && indexPath.section == 0)
        return m_workDetail->myWorkframes ? m_workDetail->myWorkframes->cellHeight : 0;
    if (indexPath.row == 0)
        return m_listCellHeight;
    return m_workDetail->workItemFrames ? m_workDetail->workItemFrames->cellHeight : 0;
}

double ZVWorkDetailViewController::heightForHeaderInSection(ui::TableView*, int)
{
    if (m_isOverdue)
        return 232;
    if (m_isFinish)
        return 52;
    if (isStudent())
        return 0.1;
    return m_dutyId == u"PARENT" ? 232 : 0;
}

ui::View* ZVWorkDetailViewController::viewForHeaderInSection(ui::TableView*, int section)
{
    if (!m_isOverdue && !m_isFinish && isStudent())
        return nullptr;
    auto* header = ZVSectionView::createInstance();
    header->setFrame(ui::Rect(0, 0, ui::Screen::mainScreen().size().width, heightForHeaderInSection(nullptr, section)));
    const QString teachers = QStringLiteral("【老师布置的作业】");
    if (m_isOverdue) {
        header->tipImage()->setImageNamed(QStringLiteral("zarvo_user_left_gray"));
        header->tipLabel()->setText(QStringLiteral("此项作业已过期"));
        header->workTypeLabel()->setText(teachers);
    } else if (m_isFinish) {
        header->tipView()->setHidden(true);
        if (isStudent())
            header->workTypeLabel()->setText(section == 0 ? QStringLiteral("【我提交的作业】") : teachers);
        else if (m_dutyId == u"PARENT")
            header->workTypeLabel()->setText(section == 0 ? QStringLiteral("【孩子完成的作业】") : teachers);
    } else if (m_dutyId == u"PARENT") {
        header->tipView()->setHidden(false);
        header->tipImage()->setImageNamed(QStringLiteral("zarvo_class_dy_gray"));
        header->tipLabel()->setText(QStringLiteral("您的孩子还没有完成作业"));
        header->workTypeLabel()->setText(teachers);
    }
    return header;
}

void ZVWorkDetailViewController::handleEvent(ZVWorkListTableViewCell* cell, qint64 event, qint64 row)
{
    if (!m_work)
        return;
    switch (event) {
    case ZVWorkListEventUnfold:
    case ZVWorkListEventFold:
        m_work->contentExpand = event == ZVWorkListEventUnfold;
        m_work->frames = ZVWorkFrames::framesFromWork(*m_work);
        m_listCellHeight = m_work->frames->contentHeight > 100 ? m_work->frames->contentHeight - 100 : m_work->frames->contentHeight;
        m_tableView->reloadData();
        break;
    case ZVWorkListEventPlayAudio:
        if (m_player->isPlayingWithIndex(cell->tag())) {
            m_player->play();
        } else {
            m_player->playWithURL(m_work->audio(), cell->audioView());
            m_player->setUserInfo({{QStringLiteral("index"), row}});
        }
        break;
    default:
        break;
    }
}
