/*
 * Shows the tasks published for one class as homework cards in a table, under a header whose
 * picture stretches when the list is pulled down and whose custom bar turns solid when it is
 * scrolled up. viewDidLoad builds the bar, the table, the header, the spinner strip, the audio
 * player and the content-load helper, then asks for the first page for all subjects.
 * loadDataWithIndex replaces the list with a first page, using a token from m_load so that only
 * the newest request lands. loadMoreData then appends pages, using the publish time of the last
 * task as its cursor. The scroll callbacks move the picture and bar through followScroll and turn
 * a pull past a threshold into a reload. Row events go to a detail screen or the shared audio
 * player through ZVWorkCardTable.
 */
#include "ZVEliteClassHomeViewController.h"

#include "Button.h"
#include "Color.h"
#include "Dispatch.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "PhotoBrowser.h"
#include "RefreshFooter.h"
#include "Screen.h"
#include "WebImage.h"
#include "ZVAudioPlayController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVClassModel.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVConfig.h"
#include "ZVCourseFilterViewController.h"
#include "ZVDefaultPageView.h"
#include "ZVEliteClassAboutViewController.h"
#include "ZVEliteClassInfo.h"
#include "ZVEliteClassInfoView.h"
#include "ZVEliteClassLoadView.h"
#include "ZVFilterResultView.h"
#include "ZVHUD.h"
#include "ZVLearnTable.h"
#include "ZVNavigationController.h"
#include "ZVSchoolWorkInfoResult.h"
#include "ZVSubjectModel.h"
#include "ZVWork.h"
#include "ZVWorkCardTable.h"
#include "ZVWorkDetailViewController.h"
#include "ZVWorkFinshDetailViewController.h"
#include "ZVWorkFormat.h"
#include "ZVWorkFrames.h"
#include "ZVWorkListTableViewCell.h"

namespace {

constexpr int kEliteHomePictureTag = 23;
constexpr int kEliteHomeAboutTag = 24;
// Empty-page types for showPageViewWithType: the class one when no subject is chosen, the subject
// one when a subject filter gave no tasks.
constexpr unsigned kEliteHomeEmptyClass = 16;
constexpr unsigned kEliteHomeEmptySubject = 17;

// May return null when no user is set; every caller here checks it.
std::shared_ptr<ZVUserModel> eliteHomeUser() { return ZVCommonVariable::sharedZVCommonVariable().user(); }

} // namespace

ZVEliteClassHomeViewController::ZVEliteClassHomeViewController() = default;
ZVEliteClassHomeViewController::~ZVEliteClassHomeViewController() = default;

ZVDefaultPageView* ZVEliteClassHomeViewController::pageView() const
{
    // removePageView only detaches the page and keeps it in m_pageView for reuse, so being
    // attached is the test for "showing". The QPointer becomes null if the page is deleted.
    return m_pageView && m_pageView->superview() ? m_pageView.data() : nullptr;
}

void ZVEliteClassHomeViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double W = view()->width();
    // Type 1 is the state followScroll restores while the header is in view; type 0 is set once
    // the list scrolls past kSolidBarOffset.
    m_navbar = new ZVAlphaNavigationBar(ui::Rect(0, 0, W, 64));
    m_navbar->setBarType(1);
    m_navbar->setDelegate(this);

    m_tableView = ZVLearnTable::addTable(this, ui::TableViewStyle::Plain, this, this);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setTableFooterView(new ui::View());
    m_tableView->registerCell(QLatin1String(ZVWorkListTableViewCell::kReuseIdentifier),
                              [](const QString&) -> ui::TableViewCell* { return ZVWorkListTableViewCell::createInstance(); });
    // Registers the classroom card row on this table, used by ZVWorkCardTable::rowForWork.
    ZVWorkCardTable::registerClassroomRow(m_tableView, 300);
    // topView creates m_pictureView and m_topView, so it must run before the insert below uses
    // them.
    m_tableView->setTableHeaderView(topView());
    // Pulled down, the picture grows above the header, where the header cannot show it (its
    // subviews are clipped to it): it lies in the list itself, under the see-through header.
    m_tableView->insertSubviewBelow(m_pictureView, m_topView.get());
    // Added after the table so the bar stays drawn above the list.
    view()->addSubview(m_navbar);

    // A 20-point strip just under the 64-point bar.
    m_loadingView = new ZVEliteClassLoadView(ui::Rect(0, 64, W, 20));
    view()->addSubview(m_loadingView);

    m_player = new ZVAudioPlayController(QString(), this);
    // Under the picture, over the hidden filter bar: where the class and its tasks would be. The
    // spinner under the bar shows a load; a failure was never a toast here.
    m_load.setUp(view(), m_tableView, kPictureHeight);
    m_load.setToasts(false);
    // -1 means no subject: the first load covers all subjects.
    loadDataWithIndex(-1);
}

ui::View* ZVEliteClassHomeViewController::topView()
{
    // Built once; later calls, including the header getter, return the same view.
    if (m_topView)
        return m_topView.get();
    const double W = view()->width();
    m_topView = new ui::View(ui::Rect(0, 0, W, kHeaderHeight));
    m_pictureView = new ui::ImageView(ui::Rect(0, 0, W, kPictureHeight));
    m_pictureView->setTag(kEliteHomePictureTag);
    m_pictureView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_pictureView->setClipsToBounds(true);
    m_pictureView->setImage(ui::Image::named(QStringLiteral("zarvo_elite_class_default")));
    m_topView->addSubview(m_pictureView);

    // Spans y 120 to 200, over the lower part of the 200-point picture.
    m_classInfoView = new ZVEliteClassInfoView(ui::Rect(0, 120, W, 80));
    // The class's lines and its subject filter show once the class has come: empty lines would
    // read as a class without a head teacher, and the filter needs the class.
    m_classInfoView->setHidden(true);
    m_classInfoView->topLabel()->setShadowColor(ui::colors::black());
    m_classInfoView->bottomLabel()->setShadowColor(ui::colors::black());
    m_topView->addSubview(m_classInfoView);

    // Sits right under the picture, y 200 to 250, inside the 265-point header.
    m_filterView = new ZVFilterResultView(ui::Rect(0, kPictureHeight, W, 50));
    m_filterView->titleLabel()->setText(QStringLiteral("科目筛选"));
    m_filterView->textLabel()->setText(QStringLiteral("全部"));
    m_filterView->addTarget([this] { chooseCourse(); }, ui::ControlEvent::TouchUpInside, this);
    m_filterView->setHidden(true);
    m_topView->addSubview(m_filterView);

    // Right-aligned 70 points from the edge, 32 above the info view's centre: with the centre at
    // 160 its top is at 128; for W = 375 its x is 305.
    auto* about = new ui::Button(ui::Rect(W - 70, m_classInfoView->frame().center().y - 32, 50, 22));
    about->setTag(kEliteHomeAboutTag);
    about->setTitle(QStringLiteral("关于"));
    about->titleLabel()->setFont(ui::Font::systemFont(12));
    // White with a shadow, as the header's lines, so that it reads over any picture.
    about->setTitleColor(ui::colors::white());
    about->setTitleShadowColor(ui::colors::black());
    about->setBackgroundImage(ui::Image::named(QStringLiteral("cloudLearn_elite_about")));
    about->addTarget([this] { clickAbout(); }, ui::ControlEvent::TouchUpInside, this);
    m_topView->addSubview(about);
    return m_topView.get();
}

// ---- Appearing -----------------------------------------------------------------------------

void ZVEliteClassHomeViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // The screen draws its own bar, so the system bar is hidden on every appearance.
    if (ui::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
    // The player updates only while visible; viewDidDisappear stops it again.
    m_player->startUpdate();
}

void ZVEliteClassHomeViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    if (ui::NavigationController* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

void ZVEliteClassHomeViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    ui::NavigationController* nav = navigationController();
    // The course filter is presented over this screen: the system bar stays hidden.
    if (m_navBarShow)
        m_navBarShow = false;
    else if (nav)
        nav->setNavigationBarHidden(false, animated);
    if (nav)
        nav->interactivePopGestureRecognizer()->setEnabled(true);
}

void ZVEliteClassHomeViewController::viewDidDisappear(bool animated)
{
    ui::ViewController::viewDidDisappear(animated);
    m_player->stopUpdate();
}

void ZVEliteClassHomeViewController::navigationBarBack(ZVAlphaNavigationBar*)
{
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(false);
}

// ---- Loading -------------------------------------------------------------------------------

QString ZVEliteClassHomeViewController::studentId() const
{
    // A set child with a non-empty studentId wins; otherwise the logged-in user's id, or an empty
    // string with no user.
    if (m_childrenInfo && !m_childrenInfo->studentId.isEmpty())
        return m_childrenInfo->studentId;
    const auto user = eliteHomeUser();
    return user ? user->userId : QString();
}

QJsonObject ZVEliteClassHomeViewController::requestKeys(qint64 subjectIndex, const QString& timeline) const
{
    // A timeline of "0" asks for the first page; later pages pass the publish time of the last
    // task loaded.
    QJsonObject keys{{QStringLiteral("timeline"), timeline},
                     {QStringLiteral("type"), QString::number(m_type)},
                     {QStringLiteral("studentId"), studentId()}};
    // A subject key is added only for an index inside the loaded subject list; -1, an index out of
    // range or no list at all sends none.
    if (m_courseArray && subjectIndex >= 0 && subjectIndex < m_courseArray->size()) {
        const auto subject = m_courseArray->at(subjectIndex);
        keys.insert(QStringLiteral("subjectId"), subject ? subject->subjectId : QString());
    }
    // Only type 2 sends eliteId.
    if (m_type == 2)
        keys.insert(QStringLiteral("eliteId"), m_eliteId);
    return keys;
}

void ZVEliteClassHomeViewController::prepareTasks(const QList<std::shared_ptr<ZVWork>>& tasks)
{
    const auto user = eliteHomeUser();
    // A parent account gets role 3; any other user, or no user, gets 2.
    const qint64 role = user && user->dutyId == u"PARENT" ? 3 : 2;
    for (const auto& task : tasks) {
        if (!task)
            continue;
        task->role = role;
        task->scene = ZVWorkSceneEliteList;
        // Every task of a class counts as handed in, so its card offers "查看详情".
        task->finishStatus = QStringLiteral("1");
        // The layout is computed last, after role, scene and status are set on the task.
        task->frames = ZVWorkFrames::framesFromWork(*task);
    }
}

void ZVEliteClassHomeViewController::loadDataWithIndex(qint64 index)
{
    // Resets the cursor so that this request is for the first page.
    m_timeline = QStringLiteral("0");
    m_loadingView->setLoadType(1);
    // The token identifies this request; the reply is dropped unless m_load accepts it as the
    // current one.
    const quint64 request = m_load.start();
    QPointer<ZVEliteClassHomeViewController> self(this);
    ZVCloudLearnHTTPTool::schoolClassTaskWithParam(
        ZVBaseHTTPParam::paramWithDict(requestKeys(index, m_timeline)),
        [self, index, request](std::shared_ptr<ZVSchoolWorkInfoResult> result) {
            // An earlier first page, answered after a later one was asked for, changes nothing.
            if (!self || !self->m_load.answered(request))
                return;
            // Clears the drag flag so the rest of a drag still in progress no longer switches the
            // spinner.
            self->m_loading = false;
            if (!result->isSuccess()) {
                self->m_load.failed(ZVContentLoad::refusal(result->message));
                self->firstPageFailed();
                return;
            }
            self->m_load.shown();
            // The subject choice is stored only on success, so after a failed subject load the
            // previous choice and its label remain.
            self->m_courseIndex = index;
            self->m_classInfo = result->schoolAndClass;
            self->m_classInfoView->setHidden(false);
            self->m_filterView->setHidden(false);
            QList<std::shared_ptr<ZVWork>> tasks;
            for (const auto& task : std::as_const(result->taskItems))
                if (task)
                    tasks.append(task);
            if (!tasks.isEmpty()) {
                // The paging footer is made on the first non-empty page and reused afterwards; its
                // block holds a QPointer, so it does nothing once the controller is gone.
                if (!self->m_tableView->refreshFooter()) {
                    QPointer<ZVEliteClassHomeViewController> owner(self);
                    auto* more = ui::RefreshFooter::footerWithRefreshingBlock([owner] {
                        if (owner)
                            owner->loadMoreData();
                    });
                    more->stateLabel()->setHidden(true);
                    self->m_tableView->setRefreshFooter(more);
                }
                // Given the raw item count, null entries included.
                self->m_tableView->refreshFooter()->endRefreshingWithRows(result->taskItems.size(), true);
                prepareTasks(tasks);
                // The last task's publish time becomes the cursor for loadMoreData.
                self->m_timeline = tasks.last()->publishTime;
                self->m_dataSource = tasks;
                self->removePageView();
            } else {
                self->m_dataSource.clear();
                // With a subject chosen the subject empty page shows, otherwise the class one;
                // removing the footer ends paging for this list.
                self->showPageViewWithType(self->m_courseIndex != -1 ? kEliteHomeEmptySubject : kEliteHomeEmptyClass);
                self->removeFooter();
            }
            // Updates the filter label and the class lines as well as the rows.
            self->reloadData();
            // Type 2 for kIdleDelay (1.25 s), then back to 0.
            self->m_loadingView->setLoadType(2);
            // A first page asked for since then keeps its spinner.
            platform::dispatch::after(kIdleDelay, [self, request] {
                if (self && self->m_load.latest() == request)
                    self->m_loadingView->setLoadType(0);
            });
        },
        [self, request](const ZVError&) {
            if (!self || !self->m_load.answered(request))
                return;
            self->m_loading = false;
            self->m_load.failed(QStringLiteral("网络异常"));
            self->firstPageFailed();
        });
}

void ZVEliteClassHomeViewController::firstPageFailed()
{
    // Without a footer there is no paging until a first page succeeds again.
    removeFooter();
    m_loadingView->setLoadType(0);
}

void ZVEliteClassHomeViewController::removeFooter()
{
    m_tableView->setRefreshFooter(nullptr);
}

void ZVEliteClassHomeViewController::loadMoreData()
{
    QPointer<ZVEliteClassHomeViewController> self(this);
    ZVCloudLearnHTTPTool::schoolClassTaskWithParam(
        ZVBaseHTTPParam::paramWithDict(requestKeys(m_courseIndex, m_timeline)),
        [self](std::shared_ptr<ZVSchoolWorkInfoResult> result) {
            if (!self)
                return;
            // Success here is a state of "1"; on failure the footer is ended and can be pulled
            // again.
            if (result->state != u"1") {
                self->endLoadingMore();
                ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("加载失败") : result->message, self->view());
                return;
            }
            QList<std::shared_ptr<ZVWork>> tasks;
            for (const auto& task : std::as_const(result->taskItems))
                if (task)
                    tasks.append(task);
            if (ui::RefreshFooter* footer = self->m_tableView->refreshFooter())
                footer->endRefreshingWithRows(result->taskItems.size());
            if (!tasks.isEmpty()) {
                prepareTasks(tasks);
                self->m_timeline = tasks.last()->publishTime;
                self->m_dataSource.append(tasks);
            }
            // Only the rows are reloaded; the header and filter label stay as they are.
            self->m_tableView->reloadData();
        },
        [self](const ZVError&) {
            if (!self)
                return;
            self->endLoadingMore();
            ZVHUD::showError(QStringLiteral("网络异常"), self->view());
        });
}

// A next page that did not come leaves the footer ready to ask for it again.
void ZVEliteClassHomeViewController::endLoadingMore()
{
    if (ui::RefreshFooter* footer = m_tableView->refreshFooter())
        footer->endRefreshing();
}

void ZVEliteClassHomeViewController::reloadData()
{
    QString subjectName = QStringLiteral("全部");
    // -1 shows "全部" (all); an index whose subject cannot be found shows an empty label.
    if (m_courseIndex >= 0) {
        const auto subject = m_courseArray ? m_courseArray->value(m_courseIndex) : nullptr;
        subjectName = subject ? subject->subjectName : QString();
    }
    m_filterView->textLabel()->setText(subjectName);
    reloadClassInfoData();
    m_tableView->reloadData();
}

void ZVEliteClassHomeViewController::reloadClassInfoData()
{
    // Before any class has arrived, an empty info object is used, so the labels show empty values.
    const std::shared_ptr<ZVEliteClassInfo> info = m_classInfo ? m_classInfo : std::make_shared<ZVEliteClassInfo>();
    ui::WebImage::setImageWithURL(m_classInfoView->photoView(), info->schoolImg,
                                  ui::Image::named(QStringLiteral("zarvo_school_insignia_default")));
    // Type 2 puts the class name in the custom bar and shows the head teacher and school lines.
    if (m_type == 2) {
        m_navbar->setText(info->className);
        m_classInfoView->topLabel()->setText(QStringLiteral("班主任: %1").arg(info->chargeName));
        m_classInfoView->bottomLabel()->setText(QStringLiteral("所属学校: %1").arg(info->schoolName));
        return;
    }
    // A null name becomes an empty string before it is set and measured.
    if (info->className.isNull())
        info->className = QStringLiteral("");
    ui::Label* top = m_classInfoView->topLabel();
    top->setText(info->className);
    ui::Button* grade = m_classInfoView->gradeButton();
    const QSizeF nameSize = ZVCommonMethod::sizeWithText(info->className, top->font(), QSizeF(200, 30));
    ui::Rect frame = grade->frame();
    // The grade button sits 7 points after the measured name, which is capped at 200 wide: a label
    // at x 80 with a 120-wide name puts it at 207.
    frame.origin.x = top->frame().x() + nameSize.width() + 7;
    grade->setFrame(frame);
    grade->setTitle(QStringLiteral("%1届").arg(info->years));
    grade->setHidden(false);
    m_classInfoView->bottomLabel()->setText(QStringLiteral("%1 学生|班主任：%2").arg(info->userCount, info->chargeName));
}

// ---- Empty page ----------------------------------------------------------------------------

void ZVEliteClassHomeViewController::showPageViewWithType(unsigned pageType)
{
    if (!m_pageView)
        m_pageView = new ZVDefaultPageView(ui::Rect(0, 296, view()->width(), 200));
    m_pageView->setPageType(pageType);
    // Calling this again for an attached page only changes its type and re-adds it.
    m_tableView->addSubview(m_pageView);
}

void ZVEliteClassHomeViewController::removePageView()
{
    if (m_pageView)
        m_pageView->removeFromSuperview();
}

// ---- Subject filter and about page ---------------------------------------------------------

void ZVEliteClassHomeViewController::chooseCourse()
{
    ui::NavigationController* nav = navigationController();
    if (!nav)
        return;
    // The filter gets the current choice, the subject list (possibly unset) and the class id, or
    // an empty id before the class has arrived.
    auto* filter = new ZVCourseFilterViewController();
    filter->setDelegate(this);
    filter->setIndex(m_courseIndex);
    filter->setDataArray(m_courseArray);
    filter->setClassId(m_classInfo ? m_classInfo->classId : QString());
    // Tells viewWillDisappear to keep the system bar hidden while the filter covers this screen.
    m_navBarShow = true;
    nav->presentViewController(new ZVNavigationController(filter), true);
}

void ZVEliteClassHomeViewController::courseVC(ZVCourseFilterViewController*, const QList<std::shared_ptr<ZVSubjectModel>>& list)
{
    // Kept for the index lookups in requestKeys and reloadData.
    m_courseArray = list;
}

void ZVEliteClassHomeViewController::courseVC(ZVCourseFilterViewController*, qint64 didSelectIndex)
{
    QPointer<ZVEliteClassHomeViewController> self(this);
    // Posted to the main queue, so the load starts after this delegate call returns.
    platform::dispatch::main([self, didSelectIndex] {
        // The choice itself changes only when the subject's first page has come.
        if (self)
            self->loadDataWithIndex(didSelectIndex);
    });
}

void ZVEliteClassHomeViewController::allCourse()
{
    QPointer<ZVEliteClassHomeViewController> self(this);
    // -1 reloads the first page for all subjects.
    platform::dispatch::main([self] {
        if (self)
            self->loadDataWithIndex(-1);
    });
}

void ZVEliteClassHomeViewController::clickAbout()
{
    auto* about = new ZVEliteClassAboutViewController();
    about->setEliteId(m_eliteId);
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(about, true);
}

// ---- Rows ----------------------------------------------------------------------------------

std::shared_ptr<ZVWork> ZVEliteClassHomeViewController::workAt(qint64 row) const
{
    // Row lookup goes through ZVWorkCardTable, so every row callback here reads tasks the same
    // way.
    return ZVWorkCardTable::workAt(m_dataSource, row);
}

ui::TableViewCell* ZVEliteClassHomeViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    return ZVWorkCardTable::rowForWork(tableView, indexPath, this, workAt(indexPath.row), m_player);
}

double ZVEliteClassHomeViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    return ZVWorkCardTable::heightOf(workAt(indexPath.row));
}

void ZVEliteClassHomeViewController::handleEvent(ZVWorkListTableViewCell* cell, qint64 event, qint64 row)
{
    // Events other than these two are ignored.
    if (event == ZVWorkListEventCheckDetail)
        openDetail(row);
    else if (event == ZVWorkListEventPlayAudio)
        toggleAudio(cell, row);
}

QJsonObject ZVEliteClassHomeViewController::_paramForFinishDetailWithIndex(qint64 row) const
{
    const auto work = workAt(row);
    // An empty placeholder lets the keys be filled before the class has arrived.
    const auto info = m_classInfo ? m_classInfo : std::make_shared<ZVEliteClassInfo>();
    // Null strings are replaced by empty ones before they go into the keys.
    const auto text = [](const QString& v) { return v.isNull() ? QStringLiteral("") : v; };
    return {{QStringLiteral("workId"), text(work ? work->taskId() : QString())},
            {QStringLiteral("workType"), text(work ? work->taskType() : QString())},
            {QStringLiteral("classId"), text(info->classId)},
            {QStringLiteral("className"), text(info->className)},
            {QStringLiteral("userId"), text(work ? work->userId : QString())}};
}

void ZVEliteClassHomeViewController::openDetail(qint64 row)
{
    const auto work = workAt(row);
    ui::NavigationController* nav = navigationController();
    if (!work || !nav)
        return;
    // Type 1 opens the task detail for the student; every other type opens the completion detail
    // for a single class.
    if (m_type == 1) {
        auto* detail = new ZVWorkDetailViewController();
        detail->setParam({{QStringLiteral("workId"), work->taskId()},
                          {QStringLiteral("workType"), work->taskType()},
                          {QStringLiteral("pubUserId"), work->userId},
                          {QStringLiteral("studentId"), studentId()}});
        nav->pushViewController(detail, true);
        return;
    }
    auto* detail = new ZVWorkFinshDetailViewController();
    // Holds only the class name and id, both empty before the class has arrived.
    auto theClass = std::make_shared<ZVClassModel>();
    if (m_classInfo) {
        theClass->className = m_classInfo->className;
        theClass->classId = m_classInfo->classId;
    }
    detail->setClasses({theClass});
    detail->setParam(_paramForFinishDetailWithIndex(row));
    detail->setTeacherId(work->userId);
    nav->pushViewController(detail, true);
}

void ZVEliteClassHomeViewController::toggleAudio(ZVWorkListTableViewCell* cell, qint64 row)
{
    ZVWorkCardTable::toggleAudio(m_player, cell, row, workAt(row));
}

QString ZVEliteClassHomeViewController::fullSizeAddress(const QString& url) { return ZVWorkCardTable::fullSizeAddress(url); }

void ZVEliteClassHomeViewController::didSelectImageAtRow(ZVWorkListTableViewCell* cell, qint64 row, qint64 imageIndex)
{
    const auto work = workAt(row);
    // Opens the browser only when the task's first resource has a fileType of 6 and a non-empty
    // url.
    if (!work || work->resources.isEmpty())
        return;
    const auto first = work->resources.first();
    if (!first || ZVWorkFormat::integerValue(first->fileType) != 6 || first->url.isEmpty())
        return;
    QList<ui::PhotoBrowserPhoto> photos;
    // Photos are paired with tiles by position: the first tiles.size() photos get the tile's
    // current image, and the rest have only their full-size URL.
    const QList<ui::Button*> tiles = cell->imageShowView()->tiles();
    for (const auto& resource : std::as_const(work->resources)) {
        ui::PhotoBrowserPhoto photo;
        photo.url = resource ? fullSizeAddress(resource->url) : QString();
        if (photos.size() < tiles.size())
            if (ui::ImageView* source = cell->imageShowView()->pictureOfTile(tiles[photos.size()]))
                photo.image = source->image().qimage();
        photos.append(photo);
    }
    // Checked after the list is built: an index outside it opens nothing.
    if (imageIndex < 0 || imageIndex >= photos.size())
        return;
    presentViewController(new ui::PhotoBrowser(photos, int(imageIndex)), true);
}

// ---- Scrolling -----------------------------------------------------------------------------

bool ZVEliteClassHomeViewController::followScroll(double y, double width, ui::ImageView* picture, ZVAlphaNavigationBar* bar)
{
    // Past 136 points the bar turns solid; returning false tells scrollViewDidScroll to skip the
    // pull handling.
    if (y > kSolidBarOffset) {
        ui::View::animate(0.25, [bar] { bar->setBarType(0); });
        return false;
    }
    if (y < 0) {
        // Grows the picture by the pull distance while keeping its aspect ratio, centred: with
        // width 375 and y -50, wide = 375 × 250 / 200 = 468.75, x = -46.875, height 250.
        const double wide = width * (kPictureHeight - y) / kPictureHeight;
        picture->setFrame(ui::Rect(-(wide - width) / 2, y, wide, kPictureHeight - y));
    } else {
        picture->setFrame(ui::Rect(0, 0, width, kPictureHeight));
    }
    // Animates back to type 1 only when the bar is not already clear.
    if (bar->backgroundColor() != ui::colors::clear())
        ui::View::animate(0.25, [bar] { bar->setBarType(1); });
    return true;
}

void ZVEliteClassHomeViewController::hideSystemBar(ui::NavigationController* nav, bool hide, bool animated)
{
    if (!nav)
        return;
    nav->setNavigationBarHidden(hide, animated);
    // The edge swipe is on exactly when the system bar is shown.
    nav->interactivePopGestureRecognizer()->setEnabled(!hide);
}

void ZVEliteClassHomeViewController::scrollViewDidScroll(ui::ScrollView* scrollView)
{
    // Ignores other scroll views and calls made before the header exists.
    if (scrollView != m_tableView || !m_pictureView)
        return;
    const double y = scrollView->contentOffset().y;
    if (!followScroll(y, view()->width(), m_pictureView, m_navbar))
        return;
    // Only during a drag: a pull to -44 or beyond turns the spinner on, and back to -20 or above
    // turns it off; in between it keeps its state.
    if (m_loading) {
        if (y <= -kPullToLoad)
            m_loadingView->setLoadType(1);
        else if (y >= -kPullToIdle)
            m_loadingView->setLoadType(0);
    }
}

void ZVEliteClassHomeViewController::scrollViewWillBeginDecelerating(ui::ScrollView* scrollView)
{
    // Letting go with the spinner on reloads the first page for the current subject; the drag flag
    // is cleared either way.
    if (scrollView == m_tableView && m_loadingView->loadType() == 1)
        loadDataWithIndex(m_courseIndex);
    m_loading = false;
}
