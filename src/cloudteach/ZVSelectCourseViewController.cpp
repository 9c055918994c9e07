/*
 * The subject picker asks for every subject (isGetAllSubject "1") through ZVSetUpSupport::load and
 * shows one row per subject. It remembers the chosen row in m_indexArrayForSelectedData, whose
 * first entry alone decides the tick. A row whose name equals the preset m_courseNameStr is
 * recorded when it is first drawn. A tap replaces the record and reloads the table. 完成 appends the
 * chosen subject to m_arrayForSelectedData, gives that list to the block and pops the screen.
 */
#include "ZVSelectCourseViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVGetCourseModel.h"
#include "ZVSelectCourseTableViewCell.h"
#include "ZVSetUpSupport.h"

#include <QPointer>

// m_load is built with a callback that asks for the subjects again.
ZVSelectCourseViewController::ZVSelectCourseViewController() : m_load([this] { requestSubjects(); }) { }

ZVSelectCourseViewController::~ZVSelectCourseViewController()
{
    // The table forgets this controller as data source and delegate before the controller goes, so
    // it makes no further calls into it.
    if (m_mainTableView) {
        m_mainTableView->setDataSource(nullptr);
        m_mainTableView->setDelegate(nullptr);
    }
}

void ZVSelectCourseViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(0);
    setTitle(QStringLiteral("选择科目"));
    view()->setBackgroundColor(ui::colors::white());
    navigationItem()->setLeftBarButtonItem(ZVSetUpSupport::popItem(this, QStringLiteral("取消")));
    navigationItem()->setRightBarButtonItem(
        ZVSetUpSupport::actionItem(this, QStringLiteral("完成"), &ZVSelectCourseViewController::didClickButtonForComplete));
    const ui::Size screen = ui::Screen::mainScreen().size();
    m_mainTableView = new ui::TableView(ui::Rect(0, 0, screen.width, screen.height - 64), ui::TableViewStyle::Plain);
    m_mainTableView->registerCell(QLatin1String(ZVSelectCourseTableViewCell::kReuseIdentifier),
                                  [](const QString& id) -> ui::TableViewCell* { return new ZVSelectCourseTableViewCell(id); });
    m_mainTableView->setDataSource(this);
    m_mainTableView->setDelegate(this);
    m_mainTableView->setTableFooterView(new ui::View());
    view()->addSubview(m_mainTableView);

    // Set before the first request, which sends it as isGetAllSubject; a later request started
    // through m_load sends the same value.
    m_isGetAllSubject = QStringLiteral("1");
    requestSubjects();
}

void ZVSelectCourseViewController::requestSubjects()
{
    QPointer<ZVSelectCourseViewController> self(this);
    ZVSetUpSupport::load<ZVGetCourseModel>(this, m_load, m_mainTableView, &ZVCloudTeachRequestHTTPTool::getCourseWithParam,
                                           {{QStringLiteral("isGetAllSubject"), m_isGetAllSubject}},
                                           [self](ZVGetCourseModel& result) {
                                               // The new list replaces the rows wholesale. The
                                               // remembered selection is a row index, so after a
                                               // reload it points at whatever subject now stands in
                                               // that row.
                                               self->m_arrayForRequestData = result.subjects;
                                               self->m_mainTableView->reloadData();
                                           });
}

ui::TableViewCell* ZVSelectCourseViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVSelectCourseTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVSelectCourseTableViewCell::kReuseIdentifier), indexPath));
    // value() gives an empty pointer for a row past the list's end, which leaves the label blank
    // and matches no name.
    const auto course = m_arrayForRequestData.value(indexPath.row);
    cell->courseLabel()->setText(course ? course->subjectName : QString());
    cell->selectButton()->setTag(kSelectTagBase + indexPath.row);
    cell->selectButton()->setSelected(false);
    // Worked case: the preset 数学 at row 2 is recorded when row 2 is drawn. If the teacher then
    // taps row 4, the record becomes {row 4}. Drawing row 2 again appends it behind, giving {row
    // 4, row 2}, and since only the first entry decides below, row 4 stays the one ticked.
    if (course && course->subjectName == m_courseNameStr) {
        cell->selectButton()->setSelected(true);
        if (!m_indexArrayForSelectedData.contains(indexPath))
            m_indexArrayForSelectedData.append(indexPath);
    }
    if (!m_indexArrayForSelectedData.isEmpty())
        cell->selectButton()->setSelected(m_indexArrayForSelectedData.first().row == indexPath.row);
    return cell;
}

void ZVSelectCourseViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVSelectCourseTableViewCell*>(tableView->cellForRowAtIndexPath(indexPath));
    // A tap on the row already ticked changes nothing, and a null cell (a row not on screen) is
    // ignored.
    if (!cell || cell->selectButton()->isSelected())
        return;
    m_indexArrayForSelectedData = {indexPath};
    m_mainTableView->reloadData();
}

void ZVSelectCourseViewController::didClickButtonForComplete()
{
    // The subject under the first remembered row is added if that row still exists. With nothing
    // in the list, the block is not called and the screen stays.
    if (!m_indexArrayForSelectedData.isEmpty())
        if (const auto course = m_arrayForRequestData.value(m_indexArrayForSelectedData.first().row))
            m_arrayForSelectedData.append(course);
    if (m_arrayForSelectedData.isEmpty())
        return;
    if (m_selecCourseBlock)
        m_selecCourseBlock(m_arrayForSelectedData);
    if (navigationController())
        navigationController()->popViewControllerAnimated(true);
}
