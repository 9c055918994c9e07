/*
 * Shows the store apps offered for one child. viewDidLoad builds a grouped table with a banner
 * header, hands the table to the content loader and starts loadRequestData, whose success replaces
 * the list and reloads the table. A tap pushes a detail page carrying the chosen entry and the
 * same child record. The child must be set before the view loads, because both the title and the
 * request read it.
 */
#include "ZVAppStoreViewController.h"

#include "Image.h"
#include "ImageView.h"
#include "NavigationController.h"
#include "ZVAppStoreDetailViewController.h"
#include "ZVAppStoreListTableViewCell.h"
#include "ZVBaseHTTPParam.h"
#include "ZVChildrenInfo.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVCommonMethod.h"
#include "ZVLearnTable.h"
#include "ZVStoreInfoResult.h"

ZVAppStoreViewController::ZVAppStoreViewController() = default;
ZVAppStoreViewController::~ZVAppStoreViewController() = default;

QString ZVAppStoreViewController::appCentreTitle(const std::shared_ptr<ZVChildrenInfo>& child, const QString& otherwise)
{
    // When currentRole() returns 3, the title is "应用中心|" followed by the child's name, or by
    // nothing when there is no child. Any other role gets otherwise unchanged.
    if (ZVCommonMethod::currentRole() == 3)
        return QStringLiteral("应用中心|%1").arg(child ? child->studentName : QString());
    return otherwise;
}

void ZVAppStoreViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(appCentreTitle(m_childrenInfo, QStringLiteral("应用中心")));
    m_tableView = ZVLearnTable::addTable(this, ui::TableViewStyle::Grouped, this, this);
    m_tableView->registerCell(QLatin1String(ZVAppStoreListTableViewCell::kReuseIdentifier),
                              [](const QString& reuse) { return new ZVAppStoreListTableViewCell(reuse); });
    const double W = view()->width();
    // The header is 10 points taller than the 150-point banner, which leaves a gap before the
    // first section.
    m_topView = new ui::View(ui::Rect(0, 0, W, 160));
    auto* banner = new ui::ImageView(ui::Rect(0, 0, W, 150));
    banner->setContentMode(ui::ContentMode::ScaleAspectFill);
    banner->setClipsToBounds(true);
    banner->setImage(ui::Image::named(QStringLiteral("cloudLearn_appStore_tip_image")));
    m_topView->addSubview(banner);
    m_tableView->setTableHeaderView(m_topView);
    // Under the banner, where the apps would be.
    m_load.setUp(view(), m_tableView, m_topView->height());
    loadRequestData();
}

void ZVAppStoreViewController::loadRequestData()
{
    const ZVBaseHTTPParam param =
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("studentId"), m_childrenInfo ? m_childrenInfo->studentId : QStringLiteral("")}});
    m_load.request<ZVStoreInfoResult>(this, &ZVCloudLearnHTTPTool::storeListWithParam, param,
                                      {[this](const std::shared_ptr<ZVStoreInfoResult>& result) {
                                          // Each success replaces the whole list rather than
                                          // adding to it.
                                          m_dataSource = result->storeInfos;
                                          m_tableView->reloadData();
                                      }});
}

ui::TableViewCell* ZVAppStoreViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVAppStoreListTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVAppStoreListTableViewCell::kReuseIdentifier)));
    // value() gives a null pointer past the end of the list, and setStoreInfo fills the row from a
    // default entry in that case.
    cell->setStoreInfo(m_dataSource.value(indexPath.row));
    return cell;
}

double ZVAppStoreViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&)
{
    return ZVAppStoreListTableViewCell::kHeight;
}

void ZVAppStoreViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    const auto app = m_dataSource.value(indexPath.row);
    ui::NavigationController* nav = navigationController();
    // A row with no entry, or a screen outside a navigation stack, pushes nothing. The row is
    // still deselected below.
    if (app && nav) {
        auto* detail = new ZVAppStoreDetailViewController();
        detail->setStoreInfo(app);
        detail->setChildrenInfo(m_childrenInfo);
        nav->pushViewController(detail, true);
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
}
