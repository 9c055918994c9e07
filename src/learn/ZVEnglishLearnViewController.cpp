/*
 * Shows one child's spoken-English categories, one per section. viewDidLoad sets the title, builds
 * the table and starts the request through m_load; the answer replaces the list and reloads it.
 * Only a signed-in student, checked again on every tap, moves on to a category's word types.
 */
#include "ZVEnglishLearnViewController.h"

#include "NavigationController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVEnglishLearnTableViewCell.h"
#include "ZVEnglishLearnTypeResult.h"
#include "ZVEnglishTypeListViewController.h"
#include "ZVLearnTable.h"

namespace {

std::shared_ptr<ZVUserModel> categoriesUser() { return ZVCommonVariable::sharedZVCommonVariable().user(); }

bool categoriesForStudent()
{
    const auto user = categoriesUser();
    // The duty id must equal STUDENT exactly; having no user at all counts as not a student.
    return user && user->dutyId == u"STUDENT";
}

} // namespace

ZVEnglishLearnViewController::ZVEnglishLearnViewController() = default;
ZVEnglishLearnViewController::~ZVEnglishLearnViewController() = default;

void ZVEnglishLearnViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    if (categoriesForStudent())
        setTitle(QStringLiteral("英语口语"));
    else
        setTitle(QStringLiteral("英语口语|%1").arg(m_childrenInfo ? m_childrenInfo->studentName : QString()));
    m_tableView = ZVLearnTable::addTable(this, ui::TableViewStyle::Grouped, this, this);
    m_tableView->registerCell(QLatin1String(ZVEnglishLearnTableViewCell::kReuseIdentifier),
                              [](const QString&) { return new ZVEnglishLearnTableViewCell(); });
    // The loader is set up after the table is built, because it is handed the table.
    m_load.setUp(view(), m_tableView, 0);
    loadData();
}

void ZVEnglishLearnViewController::loadData()
{
    // Without a child, or a child without an id, the signed-in user learns for themself.
    QString studentId = m_childrenInfo ? m_childrenInfo->studentId : QString();
    if (studentId.isEmpty()) {
        const auto user = categoriesUser();
        // With no signed-in user either, the id sent is empty.
        studentId = user ? user->userId : QString();
    }
    const ZVBaseHTTPParam param = ZVBaseHTTPParam::paramWithDict({{QStringLiteral("studentId"), studentId}});
    m_load.request<ZVEnglishLearnTypeResult>(this, &ZVCloudLearnHTTPTool::englishTypeWithParam, param,
                                             {[this](const std::shared_ptr<ZVEnglishLearnTypeResult>& result) {
                                                 m_dataSource = result->types;
                                                 m_tableView->reloadData();
                                             }});
}

ui::TableViewCell* ZVEnglishLearnViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVEnglishLearnTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVEnglishLearnTableViewCell::kReuseIdentifier)));
    // QList::value gives a null pointer past the end of the list, and the cell shows that as an
    // empty row.
    cell->setLearnType(m_dataSource.value(indexPath.section));
    return cell;
}

double ZVEnglishLearnViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&)
{
    return ZVEnglishLearnTableViewCell::kHeight;
}

void ZVEnglishLearnViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // The row is deselected first, so the grey highlight clears even when the tap leads nowhere.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const auto category = m_dataSource.value(indexPath.section);
    ui::NavigationController* nav = navigationController();
    // Every row is listed for every user, but a row opens only for a student.
    if (!categoriesForStudent() || !category || !nav)
        return;
    auto* types = new ZVEnglishTypeListViewController();
    // The same category object goes to the next screen, which reads its name and code.
    types->setLearnType(category);
    nav->pushViewController(types, true);
}
