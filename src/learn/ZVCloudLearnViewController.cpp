/*
 * Hub that lists learning apps and opens them for the chosen child. viewDidLoad builds the table
 * and, for a parent, the child filter header, then loadChildrenData fetches the children.
 * reloadDataWithIndex picks one child and sets the two flags that add or drop apps in section 0.
 * appAtIndexPath maps rows to app entries from the same flags, so row counts and cell contents
 * agree. A tap makes the app's screen by class name, hands it the child from childToHandOver and
 * pushes it; chooseChild's picker reports back through childVC.
 */
#include "ZVCloudLearnViewController.h"

#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "ZVAllChildViewController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVChildrenInfo.h"
#include "ZVChildrenInfoInput.h"
#include "ZVChildrenInfoResult.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVFilterResultView.h"
#include "ZVLearnTable.h"
#include "ZVNavigationController.h"
#include "ZVPendingViewController.h"
#include "ZVScreenRegistry.h"

namespace {

// Section 0 in its fixed order; a row skips the apps the chosen child does not have.
constexpr ZVCloudLearnViewController::App kHubImproveScore{"Quilmo", "cloudLearn_home_improveScore_icon", "ZVImproveScoreViewController"};
constexpr ZVCloudLearnViewController::App kHubEnglish{"语音评测", "cloudLearn_home_english_icon", "ZVEnglishLearnViewController"};
constexpr ZVCloudLearnViewController::App kHubElite{"名校课堂", "cloudLearn_home_room_icon", "ZVEliteClassListViewController"};
constexpr ZVCloudLearnViewController::App kHubRecurrence{"课堂重现", "cloudLearn_home_reroom_icon", "ZVRecurrenceViewController"};
constexpr ZVCloudLearnViewController::App kHubStore{"应用中心", "cloudLearn_home_store_icon", "ZVAppStoreViewController"};

// The signed-in user's dutyId, empty when no user is stored. It is compared below against "PARENT"
// and "STUDENT".
QString hubDuty()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user ? user->dutyId : QString();
}

} // namespace

ZVCloudLearnViewController::ZVCloudLearnViewController() = default;
ZVCloudLearnViewController::~ZVCloudLearnViewController() = default;

ZVFilterResultView* ZVCloudLearnViewController::topView()
{
    // The bar is made on the first call and reused afterwards. reloadDataWithIndex sets its text
    // even when it was never put in the table.
    if (!m_topView) {
        m_topView = new ZVFilterResultView(ui::Rect(0, 0, view()->width(), 50));
        m_topView->titleLabel()->setText(QStringLiteral("孩子筛选"));
        m_topView->addTarget([this] { chooseChild(); }, ui::ControlEvent::TouchUpInside, this);
    }
    return m_topView.get();
}

void ZVCloudLearnViewController::viewDidLoad()
{
    ZVContentViewController::viewDidLoad();
    setTitle(QStringLiteral("云学习"));
    m_tableView = ZVLearnTable::addTable(this, ui::TableViewStyle::Grouped, this, this);
    m_tableView->registerCell(QStringLiteral("cell"), [](const QString& identifier) {
        return new ui::TableViewCell(ui::TableViewCellStyle::Default, identifier);
    });
    view()->setBackgroundColor(QColor(255, 255, 255));
    // The orange of the title bar, just above the view's top edge.
    auto* strip = new ui::View(ui::Rect(0, -64, view()->width(), 64));
    strip->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
    view()->addSubview(strip);

    // Only a parent gets the filter bar as the table header.
    if (hubDuty() == u"PARENT")
        m_tableView->setTableHeaderView(topView());
    // Under the parent's filter bar, where the apps would be.
    m_load.setUp(view(), m_tableView, hubDuty() == u"PARENT" ? topView()->height() : 0);

    loadChildrenData();
}

void ZVCloudLearnViewController::loadChildrenData()
{
    const ZVBaseHTTPParam param = ZVBaseHTTPParam::paramWithDict({});
    m_load.request<ZVChildrenInfoResult>(this, &ZVCloudLearnHTTPTool::chidrenWithParam, param,
                                         {[this](const std::shared_ptr<ZVChildrenInfoResult>& result) {
                                             m_children = result->students;
                                             // Each fetch starts again from the first child.
                                             reloadDataWithIndex(0);
                                         }});
}

void ZVCloudLearnViewController::reloadDataWithIndex(qint64 index)
{
    m_index = index;
    std::shared_ptr<ZVChildrenInfo> child;
    // With no list yet, or an out-of-range index, there is no child. The name is then cleared and
    // both flags go false, leaving one app in section 0, while m_index still keeps the index.
    if (m_children && index >= 0 && index < m_children->size())
        child = m_children->at(index);
    topView()->textLabel()->setText(child ? child->studentName : QString());
    // Only the text "1" opens an app; any other value, or none, keeps it off the list.
    m_hasBaby = child && child->isHaveMagicWork == u"1";
    m_hasElite = child && child->isHaveEliteSchool == u"1";
    m_tableView->reloadData();
}

void ZVCloudLearnViewController::chooseChild()
{
    // Nothing opens before the list has arrived or when it is empty.
    if (!m_children || m_children->isEmpty())
        return;
    auto* choice = new ZVAllChildViewController();
    choice->setDelegate(this);
    choice->setIndex(m_index);
    QStringList names;
    for (const auto& child : *m_children)
        names << (child ? child->studentName : QString());
    choice->setDataSource(names);
    if (ui::NavigationController* nav = navigationController())
        nav->presentViewController(new ZVNavigationController(choice), true);
}

// The index the picker reports goes straight to reloadDataWithIndex.
void ZVCloudLearnViewController::childVC(ZVAllChildViewController*, qint64 didSelectIndex) { reloadDataWithIndex(didSelectIndex); }

int ZVCloudLearnViewController::numberOfRowsInSection(ui::TableView*, int section)
{
    // A parent sees no app before the list has come: every app needs a child. A student's apps
    // wait for it too, as which of them the student has is in it.
    if (!m_children)
        return 0;
    if (section == 0)
        return 1 + (m_hasBaby ? 1 : 0) + (m_hasElite ? 1 : 0);
    // Sections 1 and 2 each hold one app.
    return 1;
}

const ZVCloudLearnViewController::App* ZVCloudLearnViewController::appAtIndexPath(const ui::IndexPath& indexPath) const
{
    if (indexPath.section == 1)
        return indexPath.row == 0 ? &kHubRecurrence : nullptr;
    if (indexPath.section == 2)
        return indexPath.row == 0 ? &kHubStore : nullptr;
    if (indexPath.section != 0)
        return nullptr;
    static constexpr const App* order[] = {&kHubImproveScore, &kHubEnglish, &kHubElite};
    // Without the magic-work flag, rows shift one place: rows 0 and 1 become positions 1 and 2,
    // the English and elite apps. Position 2 is allowed only with the elite flag.
    const int position = indexPath.row + (m_hasBaby ? 0 : 1);
    if (position < 0 || position > 2 || (position == 2 && !m_hasElite))
        return nullptr;
    return order[position];
}

ui::TableViewCell* ZVCloudLearnViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
    if (const App* app = appAtIndexPath(indexPath)) {
        cell->imageView()->setImage(ui::Image::named(QString::fromUtf8(app->icon)));
        cell->textLabel()->setText(QString::fromUtf8(app->title));
    }
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

std::shared_ptr<ZVChildrenInfo> ZVCloudLearnViewController::childToHandOver() const
{
    if (m_children && !m_children->isEmpty())
        return m_children->value(m_index);
    if (hubDuty() != u"STUDENT")
        return nullptr;
    // A student learns as themself: a fresh record with only their own id, kept nowhere.
    auto own = std::make_shared<ZVChildrenInfo>();
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    own->studentId = user ? user->userId : QString();
    return own;
}

void ZVCloudLearnViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    const App* app = appAtIndexPath(indexPath);
    const std::shared_ptr<ZVChildrenInfo> child = app ? childToHandOver() : nullptr;
    ui::NavigationController* nav = navigationController();
    if (app && child && nav) {
        const QString className = QString::fromUtf8(app->className);
        ZVScreenArgs args;
        args.title = QString::fromUtf8(app->title);
        ui::ViewController* screen = ZVScreenRegistry::create(className, args);
        if (!screen)
            screen = new ZVPendingViewController(className, args);
        if (auto* input = dynamic_cast<ZVChildrenInfoInput*>(screen))
            input->setChildrenInfo(child);
        nav->pushViewController(screen, true);
    }
    // The row is deselected whether or not anything was pushed.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
