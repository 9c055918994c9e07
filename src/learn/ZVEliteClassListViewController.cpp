/*
 * Lists one child's elite-school classes, one card per table section. viewDidLoad builds the
 * grouped table, registers the card and starts the single request through m_load. The answer
 * replaces the optional list and reloads the table. Each card reads its class by section index,
 * and a tap pushes that class's timeline with the same child.
 */
#include "ZVEliteClassListViewController.h"

#include "NavigationController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVEliteClassHomeViewController.h"
#include "ZVEliteClassTableViewCell.h"
#include "ZVLearnTable.h"
#include "ZVSchoolClassListInfoResult.h"

ZVEliteClassListViewController::ZVEliteClassListViewController() = default;
ZVEliteClassListViewController::~ZVEliteClassListViewController() = default;

void ZVEliteClassListViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("名校课堂"));
    m_tableView = ZVLearnTable::addTable(this, ui::TableViewStyle::Grouped, this, this);
    m_tableView->registerCell(QLatin1String(ZVEliteClassTableViewCell::kReuseIdentifier),
                              [](const QString& reuse) { return new ZVEliteClassTableViewCell(reuse); });
    // The orange of the title bar, just above the view's top edge.
    auto* strip = new ui::View(ui::Rect(0, -64, view()->width(), 64));
    strip->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
    view()->addSubview(strip);
    // The loader is set up only after the table exists, because it is handed the table; the
    // request below goes through it.
    m_load.setUp(view(), m_tableView, 0);
    loadRequestData();
}

void ZVEliteClassListViewController::loadRequestData()
{
    // With no child set, the studentId key is still sent, with an empty value.
    const ZVBaseHTTPParam param =
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("studentId"), m_childrenInfo ? m_childrenInfo->studentId : QStringLiteral("")}});
    m_load.request<ZVSchoolClassListInfoResult>(this, &ZVCloudLearnHTTPTool::schoolListAboutWithParam, param,
                                                {[this](const std::shared_ptr<ZVSchoolClassListInfoResult>& result) {
                                                    // The optional becomes set even when the answer
                                                    // holds no classes, so an empty answer still shows
                                                    // zero sections.
                                                    m_dataSource = result->eliteSchoolInfos;
                                                    m_tableView->reloadData();
                                                }});
}

ui::TableViewCell* ZVEliteClassListViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVEliteClassTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVEliteClassTableViewCell::kReuseIdentifier)));
    // QList::value returns a null pointer for a section past the end of the list. setClassInfo
    // shows a null as an empty card.
    cell->setClassInfo(m_dataSource ? m_dataSource->value(indexPath.section) : nullptr);
    return cell;
}

double ZVEliteClassListViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&)
{
    return ZVEliteClassTableViewCell::kHeight;
}

void ZVEliteClassListViewController::didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    // This is the same lookup the cell uses. A tap on a missing class, or on a screen outside a
    // navigation stack, does nothing.
    const auto theClass = m_dataSource ? m_dataSource->value(indexPath.section) : nullptr;
    ui::NavigationController* nav = navigationController();
    if (!theClass || !nav)
        return;
    auto* timeline = new ZVEliteClassHomeViewController();
    timeline->setEliteId(theClass->eliteId);
    timeline->setChildrenInfo(m_childrenInfo);
    // The timeline is pushed without animation.
    nav->pushViewController(timeline, false);
}
