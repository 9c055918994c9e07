/*
 * Shows one student's subjects and courses. When the view loads it sends one request; the reply
 * fills the subject list, which feeds a tab strip, and the chosen subject's courses become table
 * sections of one row each. m_index, set by tab selection, is the state shared by every table
 * callback. The strip and table are created on first access; reloadData and the reply handler use
 * the members directly, so they rely on viewDidLoad having created both.
 */
#include "ZVImproveScoreViewController.h"

#include "Color.h"
#include "Font.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVImproveCourseViewController.h"
#include "ZVImproveScoreInfo.h"
#include "ZVImproveScoreInfoResult.h"
#include "ZVImproveScoreTableViewCell.h"
#include "ZVLessonWorkInfo.h"

ZVImproveScoreViewController::ZVImproveScoreViewController() = default;
ZVImproveScoreViewController::~ZVImproveScoreViewController() = default;

ColumnTab* ZVImproveScoreViewController::columnTab()
{
    if (!m_columnTab) {
        m_columnTab = new ColumnTab(ui::Rect(0, 0, ui::Screen::mainScreen().size().width, kTabHeight), 2);
        m_columnTab->mover()->setImage(ui::Image::named(QStringLiteral("commen_image_slide")));
        m_columnTab->setFont(ui::Font::systemFont(view()->width() * 16 / 320));
        m_columnTab->setDataSource(this);
        m_columnTab->setDelegate(this);
        m_columnTab->setBackgroundColor(ui::colors::white());
    }
    return m_columnTab;
}

ui::TableView* ZVImproveScoreViewController::tableView()
{
    if (!m_tableView) {
        const ui::Rect bounds = view()->bounds();
        // Starts just below the strip's height, so the list is not covered while the strip shows.
        m_tableView = new ui::TableView(ui::Rect(bounds.x(), bounds.y() + kTabHeight, bounds.width(), bounds.height() - 114),
                                        ui::TableViewStyle::Grouped);
        m_tableView->setDataSource(this);
        m_tableView->setDelegate(this);
        m_tableView->setTableFooterView(new ui::View());
        m_tableView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
        m_tableView->registerCell(QStringLiteral("cell"), [](const QString& identifier) {
            return new ZVImproveScoreTableViewCell(ui::TableViewCellStyle::Default, identifier);
        });
    }
    return m_tableView;
}

void ZVImproveScoreViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    // Only a user whose dutyId is "STUDENT" gets the bare title. Anyone else gets the child's name
    // appended, or nothing after "|" when no child info was set.
    if (user && user->dutyId == u"STUDENT")
        setTitle(QStringLiteral("Quilmo"));
    else
        setTitle(QStringLiteral("Quilmo|%1").arg(m_childrenInfo ? m_childrenInfo->studentName : QString()));
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    // The view gets its size under the title bar once pushed; the list is placed from it.
    const ui::Size screen = ui::Screen::mainScreen().size();
    view()->setFrame(ui::Rect(0, 0, screen.width, screen.height));
    // The strip shows once there are subjects to choose from: empty, it would look like a home
    // without any.
    columnTab()->setHidden(true);
    view()->addSubview(columnTab());
    view()->addSubview(tableView());
    // m_load was built with loadRequestData as its callback, so its retry sends the same request
    // again.
    m_load.setUp(view(), view(), 0);
    loadRequestData();
}

void ZVImproveScoreViewController::loadRequestData()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    // The child's id is used first, and the signed-in user's own id when there is no child or the
    // id is empty. schoolId is empty without child info.
    QString studentId = m_childrenInfo ? m_childrenInfo->studentId : QString();
    if (studentId.isEmpty())
        studentId = user ? user->userId : QString();
    const ZVBaseHTTPParam param = ZVBaseHTTPParam::paramWithDict(
        {{QStringLiteral("studentId"), studentId}, {QStringLiteral("schoolId"), m_childrenInfo ? m_childrenInfo->schoolId : QString()}});
    m_load.request<ZVImproveScoreInfoResult>(this, &ZVCloudLearnHTTPTool::magicWorkInfoWithParam, param,
                                             {[this](const std::shared_ptr<ZVImproveScoreInfoResult>& result) {
                                                 // From here m_dataSource is engaged, even when the
                                                 // list is empty.
                                                 m_dataSource = result->magicWorkInfos;
                                                 // With zero or one subject the strip stays hidden
                                                 // and the table moves up to the top of the view.
                                                 if (m_dataSource->size() < 2) {
                                                     // One subject needs no strip: the list covers it.
                                                     const ui::Rect bounds = view()->bounds();
                                                     m_tableView->setFrame(ui::Rect(0, 0, bounds.width(), bounds.height() - 64));
                                                 } else {
                                                     m_columnTab->setHidden(false);
                                                 }
                                                 reloadData();
                                             }});
}

void ZVImproveScoreViewController::reloadData()
{
    m_columnTab->reloadData();
    // With no tabs the table is reloaded here directly; with tabs, tab 0 is selected instead.
    if (numberOfTabsInColumnTab(m_columnTab) > 0)
        m_columnTab->selectTabAtIndex(0);
    else
        m_tableView->reloadData();
}

std::shared_ptr<ZVImproveScoreInfo> ZVImproveScoreViewController::chosenSubject() const
{
    // QList::value returns a null pointer for an out-of-range index, so a stale m_index or an
    // empty list gives no subject rather than a crash.
    return m_dataSource ? m_dataSource->value(m_index) : nullptr;
}

std::shared_ptr<ZVLessonWorkInfo> ZVImproveScoreViewController::modelWithIndexPath(const ui::IndexPath& indexPath) const
{
    const auto subject = chosenSubject();
    // Each course is its own section with a single row, so the section number, not the row, picks
    // the course.
    return subject ? subject->workInfos.value(indexPath.section) : nullptr;
}

qint64 ZVImproveScoreViewController::numberOfTabsInColumnTab(ColumnTab*) { return m_dataSource ? m_dataSource->size() : 0; }

QString ZVImproveScoreViewController::titleForTabAtIndex(ColumnTab*, qint64 index)
{
    const auto subject = m_dataSource ? m_dataSource->value(index) : nullptr;
    return subject ? subject->subjectName : QString();
}

void ZVImproveScoreViewController::didSelectedTabAtIndex(ColumnTab*, qint64 index)
{
    // The index is stored before the reload, so the table's callbacks read the newly chosen
    // subject.
    m_index = index;
    m_tableView->reloadData();
}

int ZVImproveScoreViewController::numberOfSectionsInTableView(ui::TableView*)
{
    const auto subject = chosenSubject();
    return subject ? int(subject->workInfos.size()) : 0;
}

ui::TableViewCell* ZVImproveScoreViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // The cast relies on the "cell" identifier registered in tableView(), whose factory always
    // makes this cell type.
    auto* cell = static_cast<ZVImproveScoreTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cell")));
    cell->setLessonInfo(modelWithIndexPath(indexPath));
    return cell;
}

void ZVImproveScoreViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const auto course = modelWithIndexPath(indexPath);
    ui::NavigationController* nav = navigationController();
    // Nothing is pushed for a missing course or when the screen is not inside a navigation
    // controller. The deselection above happens in every case.
    if (!course || !nav)
        return;
    auto* lessons = new ZVImproveCourseViewController();
    lessons->setLessonInfo(course);
    // The lesson list gets the same child, so it works for the same student as this screen.
    lessons->setChildrenInfo(m_childrenInfo);
    nav->pushViewController(lessons, true);
}
