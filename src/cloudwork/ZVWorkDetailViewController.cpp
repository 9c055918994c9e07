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
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "ZVAlphaNavigationBar.h"
#include "ZVAudioPlayController.h"
#include "ZVAuidoPlayView.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommitFrames.h"
#include "ZVCommituser.h"
#include "ZVDefaultPageView.h"
#include "ZVFinishInfo.h"
#include "ZVImageShowView.h"
#include "ZVPubInfo.h"
#include "ZVResourceModel.h"
#include "ZVWorkCardTable.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkDetailTableViewCell.h"
#include "ZVWorkExchangeResult.h"
#include "ZVWorkFileOpener.h"
#include "ZVWorkFormat.h"
#include "ZVCloudWorkHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVHUD.h"
#include "ZVHandInRecord.h"
#include "ZVLostChanges.h"
#include "ZVHomeWorkDetailViewController.h"
#include "ZVHomeworkRoad.h"
#include "ZVMoreCommetResult.h"
#include "ZVMyWorkFrames.h"
#include "ZVMyWorkTableViewCell.h"
#include "ZVScreenRegistry.h"
#include "ZVSectionView.h"
#include "ZVWorkFrames.h"
#include "ZVWorkItemFrames.h"
#include "ZVWorkItemTableViewCell.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkManageHTTPTool.h"

#include <QPainter>
#include <QPointer>
#include <QSet>
#include <cmath>
#include <utility>

namespace {

// The answers with a praise (or its taking back) on its way, from any opening of the detail: the
// row shows the praise as it was until the answer comes, and a second tap meanwhile would send the
// same change again and count it twice.
QSet<QString>& praisesOnTheirWay()
{
    static QSet<QString> answers;
    return answers;
}

// The draft of the signed-in user's praise of an answer: a state, which the answer as the school
// lists it settles.
QString praiseDraft(const QString& answerId) { return QStringLiteral("praise:") + answerId; }

// The prompt's picture, the tips mark of "workManager_image_tips" (a ring with an "i", drawn on
// 14 points), drawn anew as large as fits the place it is shown: the named picture is a small
// bitmap and blurs when blown up.
ui::Image workDetailTipsPicture(ui::Size shown)
{
    const double side = std::floor(std::min(shown.width, shown.height));
    const double scale = ui::Image::namedScale;
    if (side <= 0)
        return {};
    QImage image(int(side * scale), int(side * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side * scale / 14, side * scale / 14);
    const QColor orange = ZVColorFromHexString(QStringLiteral("#fc6c26"));
    p.setPen(QPen(orange, 1.16667, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(7, 7), 5.95, 5.95);
    p.drawLine(QPointF(7, 6.405), QPointF(7, 10.332));
    p.setPen(Qt::NoPen);
    p.setBrush(orange);
    p.drawEllipse(QPointF(7, 4.263), 0.816667, 0.816667);
    p.end();
    return ui::Image(image, scale);
}

// The green pill of "开始交作业", drawn at the size the button has: its picture (100 by 44)
// stretched to the button's width bent its round ends out of shape.
ui::Image workDetailPill(ui::Size shown)
{
    const double scale = ui::Image::namedScale;
    const int w = int(std::ceil(shown.width * scale)), h = int(std::ceil(shown.height * scale));
    if (w <= 0 || h <= 0)
        return {};
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ZVColorFromHexString(QStringLiteral("#19ca21")));
    constexpr double radius = 6;
    p.drawRoundedRect(QRectF(0, 0, w, h), radius * scale, radius * scale);
    p.end();
    return ui::Image(image, scale);
}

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

constexpr double kWorkDetailTabBarHeight = 41;
// Empty pages of the classmates' tab: nobody else has handed in; the time is up.
constexpr unsigned kWorkDetailNoClassmatesPage = 11;
constexpr unsigned kWorkDetailOverduePage = 13;
constexpr double kWorkDetailLineWidth = 70;
// The failed page's picture and words where the eye lands, as on the teacher's screens.
constexpr double kWorkDetailFailedPageTop = 110;

// Where the underline sits under the tab of that tag.
ui::Rect workDetailLineFrame(int tag)
{
    const double W = ui::Screen::mainScreen().size().width;
    return tag == 2 ? ui::Rect(W - 128, 38, kWorkDetailLineWidth, 1) : ui::Rect(63, 38, kWorkDetailLineWidth, 1);
}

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

    makeChooseView();
    m_tableView = new ui::TableView(ui::Rect(0, 0, screen.width, screen.height - 64), ui::TableViewStyle::Grouped);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    m_tableView->registerCell(QLatin1String(ZVWorkListTableViewCell::kReuseIdentifier),
                              [](const QString&) -> ui::TableViewCell* { return ZVWorkListTableViewCell::createInstance(); });
    m_tableView->registerCell(QLatin1String(ZVWorkDetailTableViewCell::kReuseIdentifier),
                              [](const QString&) -> ui::TableViewCell* { return ZVWorkDetailTableViewCell::createInstance(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setTableFooterView(new ui::View());
    view()->addSubview(m_tableView);
    view()->bringSubviewToFront(m_chooseView);

    // Off the top of the screen until a page scrolls it in; going back is the navigation's.
    m_alphaBar = new ZVAlphaNavigationBar(ui::Rect(0, -64, screen.width, 64));
    m_alphaBar->setText(QStringLiteral("作业详情"));
    view()->addSubview(m_alphaBar);

    m_player = new ZVAudioPlayController(QString(), this);
    requestData();
    platform::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("RequestCloudWorkDetailData"),
                                                              [this](const platform::Notification&) { handedIn(); });
    makeDefaultView();

    if (workDetailParamText(m_param, "workType").toInt() == 2) {
        auto* record = new ui::Button(ui::Rect(0, 20, 100, 30), ui::Button::Type::Custom);
        record->setTitle(QStringLiteral("挑战记录"));
        record->titleLabel()->setFont(ui::Font::systemFont(16));
        record->addTarget(
            [this] {
                ZVHomeworkRoad::pushNamed(navigationController(), QStringLiteral("ZVChallengeRecordViewController"),
                          {{QStringLiteral("type"), QStringLiteral("1")}, {QStringLiteral("workId"), workDetailParamText(m_param, "workId")}});
            },
            ui::ControlEvent::TouchUpInside, this);
        navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(record));
    }
}

void ZVWorkDetailViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // Back from an answer's own screen, which shares the answer's record: its row shows what
    // changed there (praise, the comments that came meanwhile). The rows are made again where
    // they are: the list keeps its offset.
    if (std::exchange(m_rowsStale, false) && m_detail == 1 && m_tableView)
        m_tableView->reloadData();
    // Back from a hand-in whose answer was lost: the detail shown may offer 交作业 for a homework
    // the school holds. The school is asked again; holding it, the detail reloads and shows it.
    ZVHandInRecord::settleOnShow(ZVHandInRecord::draft(workDetailParamText(m_param, "workId"), workDetailParamText(m_param, "studentId")));
}

void ZVWorkDetailViewController::viewDidDisappear(bool animated)
{
    ui::ViewController::viewDidDisappear(animated);
    m_player->stop();
}

void ZVWorkDetailViewController::handedIn()
{
    requestData();
    // The answer handed in opens the classmates' answers, or takes the place of the student's
    // own among them: the prompt to hand in first, the page that said there were none, or the
    // answer listed are out of date. The list is asked for anew, now when it shows, otherwise
    // when its tab is next chosen.
    ++m_exchangeSeq;
    removePageView();
    m_exchangeLoad.dismiss();
    m_tableView->setHidden(false);
    if (m_detail != 1) {
        m_commits.clear();
        return;
    }
    m_tableView->reloadData();
    if (ui::RefreshHeader* header = m_tableView->refreshHeader())
        header->beginRefreshing();
}

ZVDefaultPageView* ZVWorkDetailViewController::failedPage() const { return m_load.page(); }

void ZVWorkDetailViewController::requestData()
{
    // A homework shown stays as it was when a reload fails; only an empty screen, which would
    // leave nothing but the way back out, gets the page: over the empty list, under the
    // students' tabs once they show.
    m_load.setUp(view(), view(), kWorkDetailFailedPageTop, m_chooseView);
    // Every try says it loads, a reload over the homework shown too.
    const quint64 seq = m_load.start(view());
    QPointer<ZVWorkDetailViewController> self(this);
    ZVCloudWorkHTTPTool::getWorkDetailWithParam(
        ZVBaseHTTPParam::paramWithDict(m_param),
        [self, seq](std::shared_ptr<ZVWorkDetailModel> result) {
            if (!self || !self->m_load.answered(seq))
                return;
            if (result->state.toInt() != 1) {
                self->m_load.failed(ZVContentLoad::refusal(result->message));
                return;
            }
            self->m_load.shown();
            self->m_workDetail = result;
            self->initWriteWork();
        },
        [self, seq](const ZVError&) {
            if (self && self->m_load.answered(seq))
                self->m_load.failed(QStringLiteral("网络异常"));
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
    // Classmates' answers are for students only.
    m_chooseView->setHidden(!isStudent());
    m_tableViewTop = isStudent() ? kWorkDetailTabBarHeight : 0;
    const ui::Size screen = ui::Screen::mainScreen().size();
    m_tableView->setFrame(ui::Rect(0, m_tableViewTop, screen.width, screen.height - 64 - m_tableViewTop));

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
    if (m_detail == 0)
        setCommitFooter();
    m_tableView->reloadData();
}

void ZVWorkDetailViewController::setCommitFooter()
{
    if (m_isFinish || m_isOverdue || !isStudent()) {
        m_commitButton = nullptr;
        m_tableView->setTableFooterView(new ui::View());
        return;
    }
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
        // A wide, low picture: stretched over the whole place it would be a shapeless block.
        image->setContentMode(ui::ContentMode::ScaleAspectFit);
        footer->addSubview(image);
    }
    footer->addSubview(m_commitButton);
    m_tableView->setTableFooterView(footer);
}

void ZVWorkDetailViewController::didClickButtonForCommitWork()
{
    if (!m_workDetail || !m_workDetail->pubInfo)
        return;
    if (m_taskType == u"2") {
        pushImproveItem(QStringLiteral("1"));
        return;
    }
    const auto& pub = m_workDetail->pubInfo;
    const QString workType = workDetailParamText(m_param, "workType");
    const QString workId = workDetailParamText(m_param, "workId");
    if (m_taskType == u"7")
        ZVHomeworkRoad::pushNamed(navigationController(), QStringLiteral("ZVTongueSubmitWorkViewController"),
                  {{QStringLiteral("workType"), workType}, {QStringLiteral("workId"), workId}, {QStringLiteral("englishText"), pub->englishWords}});
    else
        ZVHomeworkRoad::pushNamed(navigationController(), QStringLiteral("ZVSubmitHomeWorkViewController"),
                  {{QStringLiteral("workType"), workType}, {QStringLiteral("workId"), workId}, {QStringLiteral("viewType"), pub->requireCommitType}});
}

// ---- Sections ------------------------------------------------------------------------------

int ZVWorkDetailViewController::numberOfSectionsInTableView(ui::TableView*)
{
    if (m_detail == 1)
        return 1;
    if (!m_load.hasShown())
        return 0;
    return m_isFinish ? 2 : 1;
}

int ZVWorkDetailViewController::numberOfRowsInSection(ui::TableView*, int section)
{
    if (m_detail == 1)
        return int(m_commits.size());
    if (m_isFinish)
        return section == 0 ? 1 : 2;
    if (!m_isOverdue && m_taskType == u"2" && isStudent())
        return 1;
    return 2;
}

ui::TableViewCell* ZVWorkDetailViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    if (m_detail == 1)
        return commitCell(tableView, indexPath);
    if (m_isFinish && indexPath.section == 0) {
        auto* cell = static_cast<ZVMyWorkTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
            QLatin1String(ZVMyWorkTableViewCell::kReuseIdentifier)));
        if (!cell)
            cell = ZVMyWorkTableViewCell::createInstance();
        if (!cell->delegate())
            cell->setDelegate(this);
        if (!cell->imageShowView()->delegate())
            cell->imageShowView()->setDelegate(this);
        cell->resetAudioView();
        cell->setTag(indexPath.row + 1000);
        if (m_player->isPlayingWithIndex(cell->tag()))
            m_player->setView(cell->audioView());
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
    if (!cell->imageShowView()->delegate())
        cell->imageShowView()->setDelegate(this);
    const auto& pub = m_workDetail->pubInfo;
    cell->configWithWorkItems(pub->workItems, pub->taskType, pub->requireCommitType, m_workDetail->workItemFrames);
    return cell;
}

double ZVWorkDetailViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    if (m_detail == 1) {
        const auto& commit = indexPath.row < m_commits.size() ? m_commits[indexPath.row] : nullptr;
        return commit && commit->frames ? commit->frames->contentHeight : 0;
    }
    if (m_isFinish && indexPath.section == 0)
        return m_workDetail->myWorkframes ? m_workDetail->myWorkframes->cellHeight : 0;
    if (indexPath.row == 0)
        return ZVWorkCardTable::heightOf(m_work);
    return m_workDetail->workItemFrames ? m_workDetail->workItemFrames->cellHeight : 0;
}

double ZVWorkDetailViewController::heightForHeaderInSection(ui::TableView*, int)
{
    if (m_detail == 1)
        return 1;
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
    if (m_detail == 1)
        return nullptr;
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
        m_tableView->reloadData();
        break;
    case ZVWorkListEventPlayAudio:
        toggleAudio(cell->audioView(), m_work->audio(), cell->tag(), row);
        break;
    default:
        break;
    }
}

void ZVWorkDetailViewController::toggleAudio(ZVAuidoPlayView* playView, const QString& url, qint64 playerIndex, qint64 userIndex)
{
    // A second tap on the playing row stops it; any other starts this one.
    if (m_player->isPlayingWithIndex(playerIndex)) {
        m_player->play();
        return;
    }
    m_player->playWithURL(url, playView);
    m_player->setUserInfo({{QStringLiteral("index"), userIndex}});
}

void ZVWorkDetailViewController::didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    // Only the items row of a score booster leads on, to its exercises.
    if (m_detail != 0 || !m_load.hasShown() || m_taskType != u"2" || indexPath.row != 1)
        return;
    QString statse = QStringLiteral("4");
    if (isStudent() && m_isFinish && !m_isOverdue)
        statse = QStringLiteral("3");
    pushImproveItem(statse);
}

void ZVWorkDetailViewController::pushImproveItem(const QString& statse)
{
    const auto& pub = m_workDetail->pubInfo;
    ZVHomeworkRoad::pushNamed(navigationController(), QStringLiteral("ZVImproveItemViewController"),
              {{QStringLiteral("unitId"), pub->unitId},
               {QStringLiteral("workId"), workDetailParamText(m_param, "workId")},
               {QStringLiteral("statse"), statse},
               {QStringLiteral("bankId"), pub->bankId},
               {QStringLiteral("workType"), workDetailParamText(m_param, "workType")},
               {QStringLiteral("requireCommitType"), pub->requireCommitType},
               {QStringLiteral("questionCount"), pub->workItemNum}});
}

// ---- Own answer and attachments ------------------------------------------------------------

void ZVWorkDetailViewController::handleEvent(ZVMyWorkTableViewCell* cell, qint64 event, qint64 index)
{
    if (!m_workDetail || !m_workDetail->finishInfo)
        return;
    switch (event) {
    case ZVMyWorkEventFold:
    case ZVMyWorkEventUnfold:
        m_workDetail->finishInfo->isUnFold = event == ZVMyWorkEventUnfold;
        m_workDetail->myWorkframes = ZVMyWorkFrames::framesFromWork(*m_workDetail);
        m_tableView->reloadData();
        break;
    case ZVMyWorkEventPlayAudio:
        toggleAudio(cell->audioView(), m_audioUrl, cell->tag(), index);
        break;
    default:
        break;
    }
}

void ZVWorkDetailViewController::didSelectImageWithIndex(ZVImageShowView* imageShowView, qint64 index)
{
    if (!m_workDetail || index < 0)
        return;
    QList<std::shared_ptr<ZVResourceModel>> files;
    if (imageShowView->tag() == 1) {
        if (m_workDetail->finishInfo)
            files = m_workDetail->finishInfo->photoOrVideoFiles;
    } else if (m_workDetail->pubInfo) {
        // A tile opens the file it shows.
        files = ZVWorkItemTableViewCell::tileFiles(m_workDetail->pubInfo->workItems, m_workDetail->pubInfo->taskType);
    }
    if (index >= files.size() || !files[index])
        return;
    const auto& file = files[index];
    ZVWorkFileOpener::open(this, file->url, file->fileName, file->fileType);
}

// ---- The two tabs --------------------------------------------------------------------------

void ZVWorkDetailViewController::makeChooseView()
{
    const double W = ui::Screen::mainScreen().size().width;
    m_chooseView = new ui::View(ui::Rect(0, 0, W, kWorkDetailTabBarHeight));
    m_chooseView->setBackgroundColor(ui::colors::white());
    m_chooseView->setHidden(true);
    const auto makeTab = [this, W](int tag, const QString& title) {
        const double centre = tag == 1 ? 63 + kWorkDetailLineWidth / 2 : W - 128 + kWorkDetailLineWidth / 2;
        auto* button = new ui::Button(ui::Rect(centre - 70, 0, 140, 38), ui::Button::Type::Custom);
        button->setTag(tag);
        button->setTitle(title);
        button->titleLabel()->setFont(ui::Font::systemFont(15));
        button->setTitleColor(ZVColorFromHexString(QStringLiteral("#666666")));
        button->setTitleColor(ZVColorFromHexString(QStringLiteral("#FC6C26")), ui::ControlState::Selected);
        button->addTarget([this, tag] { didClickButtonForWriteWorkOrWorkExchange(tag); }, ui::ControlEvent::TouchUpInside, this);
        m_chooseView->addSubview(button);
        return button;
    };
    m_writeWorkButton = makeTab(1, QStringLiteral("写作业"));
    m_workExchangeButton = makeTab(2, QStringLiteral("作业交流"));
    m_writeWorkButton->setSelected(true);
    m_lineView = new ui::View(workDetailLineFrame(1));
    m_lineView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#FC6C26")));
    m_chooseView->addSubview(m_lineView);
    auto* rule = new ui::View(ui::Rect(0, kWorkDetailTabBarHeight - 0.5, W, 0.5));
    rule->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#e5e5e5")));
    m_chooseView->addSubview(rule);
    view()->addSubview(m_chooseView);
}

void ZVWorkDetailViewController::makeDefaultView()
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    const double W = screen.width;
    m_defaultView = new ui::View(ui::Rect(0, 0, W, screen.height));
    auto* image = new ui::ImageView(ui::Rect((W - 240) / 2, 200, 240, 104));
    image->setImage(workDetailTipsPicture(image->frame().size));
    image->setContentMode(ui::ContentMode::Center);
    m_defaultView->addSubview(image);
    m_startButton = new ui::Button(ui::Rect((W - 280) / 2, 200 + 104, 280, 40), ui::Button::Type::Custom);
    m_startButton->setTitle(QStringLiteral("开始交作业"));
    m_startButton->setTitleColor(ui::colors::white());
    m_startButton->setBackgroundImage(workDetailPill(m_startButton->frame().size));
    m_startButton->addTarget([this] { didClickButtonForCommitWork(); }, ui::ControlEvent::TouchUpInside, this);
    m_defaultView->addSubview(m_startButton);
    // Behind the list: it shows only while the list is hidden.
    view()->insertSubviewBelow(m_defaultView, m_tableView);
}

void ZVWorkDetailViewController::moveLine(int tag)
{
    m_lineView->setFrame(workDetailLineFrame(tag));
}

void ZVWorkDetailViewController::didClickButtonForWriteWorkOrWorkExchange(int tag)
{
    m_player->stop();
    if (tag == 2) {
        m_commitButton = nullptr;
        m_tableView->setTableFooterView(new ui::View());
        auto* header = ui::RefreshHeader::headerWithRefreshingBlock([this] { loadNewData(); });
        header->lastUpdatedTimeLabel()->setHidden(true);
        header->stateLabel()->setHidden(true);
        m_tableView->setRefreshHeader(header);
        auto* footer = ui::RefreshFooter::footerWithRefreshingBlock([this] { loadMoreData(); });
        footer->stateLabel()->setHidden(true);
        m_tableView->setRefreshFooter(footer);
        m_detail = 1;
        if (m_workExchangeButton->isSelected()) {
            // Chosen again while it says its load failed: another try.
            m_exchangeLoad.retryIfFailed();
            return;
        }
        m_workExchangeButton->setSelected(true);
        m_writeWorkButton->setSelected(false);
        moveLine(2);
        if (m_commits.isEmpty())
            header->beginRefreshing();
    } else {
        removePageView();
        m_exchangeLoad.dismiss();
        if (m_load.hasShown())
            setCommitFooter();
        m_tableView->setRefreshHeader(nullptr);
        m_tableView->setRefreshFooter(nullptr);
        m_detail = 0;
        if (m_writeWorkButton->isSelected())
            return;
        m_writeWorkButton->setSelected(true);
        m_workExchangeButton->setSelected(false);
        moveLine(1);
    }
    m_tableView->setHidden(false);
    m_tableView->reloadData();
}

// ---- Classmates' answers -------------------------------------------------------------------

void ZVWorkDetailViewController::prepareCommits(const QList<std::shared_ptr<ZVCommituser>>& commits)
{
    const qint64 role = ZVCommonMethod::currentRole();
    for (const auto& c : commits) {
        if (!c)
            continue;
        // Listed, the answer shows the praise the school holds: a lost one is settled.
        ZVLostChanges::forget(praiseDraft(c->answerId));
        c->role = role;
        c->scene = ZVWorkSceneList;
        c->parseFiles();
        c->frames = ZVCommitFrames::framesFromCommituser(*c);
    }
}

void ZVWorkDetailViewController::markSectionHeads()
{
    for (qsizetype row = 0; row < m_commits.size(); ++row) {
        const auto& c = m_commits[row];
        if (!c || c->hasSectionHead == (row == 1))
            continue;
        // The heading makes the row taller: its layout follows before the row is measured.
        c->hasSectionHead = row == 1;
        c->frames = ZVCommitFrames::framesFromCommituser(*c);
    }
}

bool ZVWorkDetailViewController::isExpireOpen() const
{
    const auto& pub = m_workDetail ? m_workDetail->pubInfo : nullptr;
    return pub && ZVWorkFormat::integerValue(pub->isExpire) != 0;
}

void ZVWorkDetailViewController::loadNewData()
{
    // The page of the last answer stays under the spinner until this one's answer replaces it:
    // a pull-down that fails leaves what the school last said.
    m_exchangeLoad.dismiss();
    // Pages still out belong to the list this one replaces.
    ++m_exchangeSeq;
    requestCommits(true, QStringLiteral("0"));
}

void ZVWorkDetailViewController::loadMoreData()
{
    const auto last = m_commits.isEmpty() ? nullptr : m_commits.last();
    requestCommits(false, last && !last->subTime.isNull() ? last->subTime : QStringLiteral(""));
}

void ZVWorkDetailViewController::requestCommits(bool firstPage, const QString& timeline)
{
    ZVHUD::showMessage(QStringLiteral("加载中..."), view());
    // Written into the detail's own keys: later detail requests carry it too.
    m_param.insert(QStringLiteral("timeline"), timeline);
    const quint64 seq = m_exchangeSeq;
    QPointer<ZVWorkDetailViewController> self(this);
    const auto endRefreshing = [self, firstPage] {
        ZVHUD::hideHUDForView(self->view());
        ui::RefreshComponent* control = firstPage ? static_cast<ui::RefreshComponent*>(self->m_tableView->refreshHeader())
                                                  : self->m_tableView->refreshFooter();
        if (control)
            control->endRefreshing();
    };
    ZVCloudWorkHTTPTool::workExchangeWithParam(
        ZVBaseHTTPParam::paramWithDict(m_param),
        [self, seq, firstPage, endRefreshing](std::shared_ptr<ZVWorkExchangeResult> result) {
            if (!self)
                return;
            endRefreshing();
            if (seq != self->m_exchangeSeq)
                return;
            self->m_exchangeLoad.dismiss();
            if (firstPage)
                self->removePageView();
            if (ZVWorkFormat::integerValue(result->state) != 1) {
                // Refused while the homework is open: the prompt to hand in first shows. Once
                // its time is up there is nothing left to hand in, and the page says so.
                if (!firstPage || self->isExpireOpen())
                    self->m_tableView->setHidden(true);
                else
                    self->showPageView(kWorkDetailOverduePage);
                return;
            }
            if (ui::RefreshFooter* footer = self->m_tableView->refreshFooter())
                footer->endRefreshingWithRows(result->theirWorks.size(), firstPage);
            if (firstPage && result->theirWorks.isEmpty()) {
                // Open homework answered by nobody else yet says so too, rather than a blank.
                if (!self->isExpireOpen() || self->m_commits.isEmpty())
                    self->showPageView(kWorkDetailNoClassmatesPage);
                return;
            }
            prepareCommits(result->theirWorks);
            if (firstPage)
                self->m_commits = result->theirWorks;
            else
                self->m_commits.append(result->theirWorks);
            self->markSectionHeads();
            self->m_tableView->reloadData();
        },
        [self, seq, firstPage, endRefreshing](const ZVError&) {
            if (!self)
                return;
            endRefreshing();
            if (seq != self->m_exchangeSeq)
                return;
            ZVHUD::showError(QStringLiteral("网络异常"), self->view());
            if (firstPage)
                self->exchangeFailed(QStringLiteral("网络异常"));
        });
}

void ZVWorkDetailViewController::exchangeFailed(const QString& reason)
{
    // Answers listed, or the page of an empty answer, stay as they were; only a list that shows
    // nothing, on its own tab, gets the page.
    if (m_detail != 1 || !m_commits.isEmpty() || m_pageView)
        return;
    // In the list, under the tabs, so that its pull-down reaches the page too.
    m_exchangeLoad.failed(reason, m_tableView, 0);
}

void ZVWorkDetailViewController::showPageView(unsigned pageType)
{
    removePageView();
    m_pageView = new ZVDefaultPageView(ui::Rect(0, 0, view()->width(), 200));
    m_pageView->setPageType(pageType);
    m_tableView->addSubview(m_pageView);
}

void ZVWorkDetailViewController::removePageView()
{
    if (!m_pageView)
        return;
    m_pageView->removeFromSuperview();
    m_pageView = nullptr;
}

ui::TableViewCell* ZVWorkDetailViewController::commitCell(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVWorkDetailTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVWorkDetailTableViewCell::kReuseIdentifier), indexPath));
    if (!cell->delegate())
        cell->setDelegate(this);
    cell->resetAudioView();
    if (m_player->isPlayingWithIndex(indexPath.row))
        m_player->setView(cell->audioView());
    cell->setTag(indexPath.row);
    markSectionHeads();
    cell->configWithWork(m_commits.value(indexPath.row));
    return cell;
}

void ZVWorkDetailViewController::handleEvent(ZVWorkDetailTableViewCell* cell, qint64 event, qint64 row)
{
    const auto commit = row >= 0 && row < m_commits.size() ? m_commits[row] : nullptr;
    if (!commit)
        return;
    switch (event) {
    case ZVWorkDetailEventUnfold:
    case ZVWorkDetailEventFold:
        // The row's height follows the text, so its layout is worked out again.
        commit->contentExpand = event == ZVWorkDetailEventUnfold;
        commit->frames = ZVCommitFrames::framesFromCommituser(*commit);
        m_tableView->reloadData();
        break;
    case ZVWorkDetailEventPlayAudio:
        toggleAudio(cell->audioView(), commit->tapeFileUrl, row, row);
        break;
    case ZVWorkDetailEventPraise:
        setPraise(commit, ZVWorkFormat::integerValue(commit->praiseStatus) == 0);
        break;
    case ZVWorkDetailEventComment:
        pushAnswer(commit);
        break;
    default:
        break;
    }
}

void ZVWorkDetailViewController::pushAnswer(const std::shared_ptr<ZVCommituser>& commit)
{
    ui::NavigationController* nav = navigationController();
    if (!nav)
        return;
    auto* answer = new ZVHomeWorkDetailViewController();
    answer->setCommit(commit);
    m_rowsStale = true;
    QPointer<ZVWorkDetailViewController> self(this);
    answer->setCommentSentBlock([self, answerId = commit->answerId, workType = commit->workType] {
        if (self)
            self->reloadComments(answerId, workType);
    });
    // A tap on its 鼓励 is a tap on the row's: one change at a time per answer, and a lost one
    // settled by the answer as this list reads it.
    answer->setPraiseSender([self, commit](bool praise, std::function<void()> shown) {
        if (self)
            self->setPraise(commit, praise, std::move(shown));
    });
    nav->pushViewController(answer, true);
}

void ZVWorkDetailViewController::reloadComments(const QString& answerId, const QString& workType)
{
    // What the school holds, rather than the text sent: the comment in the form the others have
    // (name, time), and any comment another user wrote meanwhile.
    const quint64 seq = ++m_commentReloads[answerId];
    const QJsonObject keys{{QStringLiteral("workType"), workType.isNull() ? QStringLiteral("") : workType},
                           {QStringLiteral("answerId"), answerId.isNull() ? QStringLiteral("") : answerId}};
    QPointer<ZVWorkDetailViewController> self(this);
    ZVWorkManageHTTPTool::moreCommentWithParam(
        ZVBaseHTTPParam::paramWithDict(keys),
        [self, answerId, seq](std::shared_ptr<ZVMoreCommetResult> result) {
            if (!self || seq != self->m_commentReloads.value(answerId) || ZVWorkFormat::integerValue(result->state) != 1)
                return;
            bool listed = false;
            for (const auto& commit : std::as_const(self->m_commits)) {
                if (!commit || commit->answerId != answerId)
                    continue;
                listed = true;
                commit->comments = result->moreCommentList;
                // While the answer's own screen shows, the record is laid out for it; that
                // screen lays it out for the list again when it goes.
                if (commit->scene == ZVWorkSceneList)
                    commit->frames = ZVCommitFrames::framesFromCommituser(*commit);
            }
            if (listed)
                self->rowsChanged();
        },
        // The comment is at the school: a failed reload leaves it to the next pull-down.
        [](const ZVError&) {});
}

void ZVWorkDetailViewController::rowsChanged()
{
    if (!isVisible())
        m_rowsStale = true;
    else if (m_detail == 1)
        m_tableView->reloadData();
}

void ZVWorkDetailViewController::setPraise(const std::shared_ptr<ZVCommituser>& commit, bool praise, std::function<void()> shown)
{
    // One change at a time per answer: the tap that comes before the answer is the same change.
    const QString answerId = commit->answerId.isNull() ? QStringLiteral("") : commit->answerId;
    if (praisesOnTheirWay().contains(answerId))
        return;
    praisesOnTheirWay().insert(answerId);
    const auto ended = [answerId] { praisesOnTheirWay().remove(answerId); };
    const QString workType = workDetailParamText(m_param, "workType");
    const QJsonObject keys{{QStringLiteral("answerId"), answerId},
                           {QStringLiteral("workType"), workType.isNull() ? QStringLiteral("") : workType},
                           {QStringLiteral("userType"), 1}};
    QPointer<ZVWorkDetailViewController> self(this);
    const auto show = [self, shown = std::move(shown)] {
        if (self)
            self->rowsChanged();
        if (shown)
            shown();
    };
    // A praise whose answer was lost is settled by the answer as the school now lists it: the
    // praise is a state, set again as often as asked, so the row takes what the school holds.
    const QString draft = praiseDraft(answerId);
    const auto lost = [show, commit, praise, draft, keys, ended, exchange = m_param] {
        ZVLostChanges::lost(draft, keys);
        const auto ask = [commit, exchange](const ZVLostChanges::Lost&, const ZVLostChanges::Told& told) {
            askAnswer(exchange, commit, told);
        };
        ZVLostChanges::settle(draft, ask, [show, commit, praise, ended](ZVLostChanges::Held held, const QJsonObject& found) {
            ended();
            if (held != ZVLostChanges::Held::Yes) {
                ZVHUD::showError(ZVError::unansweredChangeText());
                return;
            }
            ZVCommituser school;
            school.setKeyValues(found);
            commit->praiseStatus = school.praiseStatus;
            commit->praiseCount = school.praiseCount;
            show();
            if ((ZVWorkFormat::integerValue(school.praiseStatus) != 0) == praise)
                ZVHUD::showSuccess(QStringLiteral("操作成功!"));
            else
                ZVHUD::showError(ZVError::unansweredChangeText());
        });
    };
    const auto send = praise ? &ZVCloudWorkHTTPTool::encourageWithParam : &ZVCloudWorkHTTPTool::unencourageWithParam;
    send(
        ZVBaseHTTPParam::paramWithDict(keys),
        // The user may have left the detail meanwhile: the toast goes to the window, where the
        // user is now, and the answer's record (shared with its own screen) takes the praise;
        // only the list's rows wait for the detail.
        [show, commit, praise, lost, ended, draft](std::shared_ptr<ZVBaseHTTPResult> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                lost();
                return;
            }
            ended();
            // Answered, the school holds what this send asked: an earlier lost one is settled.
            ZVLostChanges::forget(draft);
            if (ZVWorkFormat::integerValue(result->state) != 1) {
                ZVHUD::showError(QStringLiteral("操作失败!"));
                return;
            }
            ZVHUD::showSuccess(QStringLiteral("操作成功!"));
            ZVHomeWorkDetailViewController::setPraised(*commit, praise);
            show();
        },
        [lost](const ZVError&) { lost(); });
}

void ZVWorkDetailViewController::askAnswer(const QJsonObject& exchange, const std::shared_ptr<ZVCommituser>& commit,
                                           const ZVLostChanges::Told& told)
{
    // The page that starts with the answer: the viewer's own opens the first page; a classmate's
    // is the first of those handed in no later than it.
    QJsonObject keys = exchange;
    const qint64 subTime = commit->subTime.toLongLong();
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    const bool own = user && commit->userId == user->userId;
    keys.insert(QStringLiteral("timeline"), own || subTime <= 0 ? QStringLiteral("0") : QString::number(subTime + 1));
    ZVCloudWorkHTTPTool::workExchangeWithParam(
        ZVBaseHTTPParam::paramWithDict(keys),
        [told, answerId = commit->answerId](std::shared_ptr<ZVWorkExchangeResult> result) {
            if (!ZVLostChanges::isAnswer(result.get()) || ZVWorkFormat::integerValue(result->state) != 1) {
                told(ZVLostChanges::Held::Unknown, {});
                return;
            }
            for (const auto& listed : std::as_const(result->theirWorks))
                if (listed && listed->answerId == answerId) {
                    told(ZVLostChanges::Held::Yes, listed->keyValues());
                    return;
                }
            told(ZVLostChanges::Held::No, {});
        },
        [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
}

void ZVWorkDetailViewController::didSelectImageAtRow(ZVWorkDetailTableViewCell*, qint64 row, qint64 imageIndex)
{
    const auto commit = row >= 0 && row < m_commits.size() ? m_commits[row] : nullptr;
    if (!commit || imageIndex < 0 || imageIndex >= commit->files.size() || !commit->files[imageIndex])
        return;
    const auto& file = commit->files[imageIndex];
    ZVWorkFileOpener::open(this, file->url, file->fileName, file->fileType);
}
