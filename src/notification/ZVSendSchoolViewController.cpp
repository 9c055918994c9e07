/*
 * A school and area picker: a search button, a two-tab filter bar with an orange underline, and a
 * table of groups sit one under another at fixed heights. viewDidLoad builds all of them before
 * the first postGetGrader, because that first load hangs its busy message and failure page on the
 * table through m_load. Each reply of state 1 only appends its groups to m_groupsArr and reloads
 * the table, so the list grows with every row tapped. The tabs only move the underline and flip
 * their selected state; they send no request and filter nothing.
 */
#include "ZVSendSchoolViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVChooseAreaTableViewCell.h"
#include "ZVCommonFunctions.h"
#include "ZVGetGraderModel.h"
#include "ZVHUD.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVReceivedDetailSupport.h"
#include "ZVScreenRegistry.h"

namespace {

// Gives "取消" and "完成" the same look: a 30 by 30 system button with a white 15-point title.
ui::Button* schoolBarButton(const QString& title)
{
    auto* button = new ui::Button(ui::Rect(0, 0, 30, 30), ui::Button::Type::System);
    button->setTitle(title);
    button->setTitleColor(QColor(255, 255, 255));
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    return button;
}

} // namespace

ZVSendSchoolViewController::ZVSendSchoolViewController() = default;
ZVSendSchoolViewController::~ZVSendSchoolViewController() = default;

void ZVSendSchoolViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("选择学校"));
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(QColor(255, 255, 255));

    m_cancelButton = schoolBarButton(QStringLiteral("取消"));
    m_cancelButton->addTarget([this] { leftClick(); }, ui::ControlEvent::TouchUpInside, this);
    navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(m_cancelButton));
    // What "完成" would hand back is not settled yet: it has no action.
    m_doneButton = schoolBarButton(QStringLiteral("完成"));
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(m_doneButton));

    // The width is read once, here: the search button spans it, the filter bar splits it into two
    // halves, and the table takes it too.
    const double width = ui::Screen::mainScreen().size().width;
    m_searchButton = new ui::Button(ui::Rect(0, 0, width, 40));
    m_searchButton->setBackgroundImage(ui::Image::named(QStringLiteral("notificationCenter_image_search")));
    m_searchButton->addTarget([this] { searchClick(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_searchButton);

    drawFilterBar(width);
    drawtableView();
    // Asked once the list is laid out: its busy message, or the page of a failure, lies in it.
    postGetGrader(QStringLiteral(""), QStringLiteral("1"));
}

void ZVSendSchoolViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (ui::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

// The arrow image is pushed right by a left inset of width minus 30. On a 375-wide screen a tab is
// 187.5 wide, so the arrow starts 157.5 in. A 0.5-wide divider is drawn on the tab's right edge.
ui::Button* ZVSendSchoolViewController::makeTab(const QString& title, double x, double width)
{
    auto* tab = new ui::Button(ui::Rect(x, 0, width, 39));
    tab->setTitle(title);
    tab->setTitleColor(ZVColorFromHexString(QStringLiteral("#555555")));
    tab->titleLabel()->setFont(ui::Font::systemFont(14));
    tab->setImage(ui::Image::named(QStringLiteral("notificationCenter_image_colleague_arrows")));
    tab->setImage(ui::Image::named(QStringLiteral("notificationCenter_image_arrowsYes")), ui::ControlState::Selected);
    tab->setImageEdgeInsets({15, width - 30, 10, 5});
    m_filterBar->addSubview(tab);
    auto* divider = new ui::View(ui::Rect(x + width - 0.5, 0, 0.5, 39));
    divider->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f3f3f3")));
    m_filterBar->addSubview(divider);
    return tab;
}

void ZVSendSchoolViewController::drawFilterBar(double width)
{
    // The bar sits at y 40, right under the 40-high search button, and ends at 79, just above the
    // table at y 80.
    m_filterBar = new ui::View(ui::Rect(0, 40, width, 39));
    m_filterBar->setBackgroundColor(QColor(255, 255, 255));
    view()->addSubview(m_filterBar);
    const double half = width / 2;
    m_cityButton = makeTab(QStringLiteral("所有市"), 0, half);
    // City starts selected, which matches the underline starting at x 0.
    m_cityButton->setSelected(true);
    m_cityButton->addTarget([this] { cityClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_zoneButton = makeTab(QStringLiteral("所有区"), half, half);
    m_zoneButton->addTarget([this] { zoneClick(); }, ui::ControlEvent::TouchUpInside, this);
    auto* bottomLine = new ui::View(ui::Rect(0, 38.5, width, 0.5));
    bottomLine->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#e3e3e3")));
    m_filterBar->addSubview(bottomLine);
    // The underline is 2 high at y 38, so it covers the 0.5 bottom line at 38.5. It is half the
    // width, so it spans exactly one tab.
    m_underline = new ui::View(ui::Rect(0, 38, half, 2));
    m_underline->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
    m_filterBar->addSubview(m_underline);
    // Districts mean something only once a city has been chosen.
    m_zoneCover = new ui::View(m_zoneButton->frame());
    m_zoneCover->setBackgroundColor(Qt::transparent);
    m_filterBar->addSubview(m_zoneCover);
}

void ZVSendSchoolViewController::drawtableView()
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    m_tableView = new ui::TableView(ui::Rect(0, 80, screen.width, screen.height / 2), ui::TableViewStyle::Plain);
    m_tableView->registerCell(QLatin1String(ZVChooseAreaTableViewCell::kReuseIdentifier),
                              [](const QString&) { return new ZVChooseAreaTableViewCell(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
}

// The first call goes through m_load, which shows the busy state, the failure page and the retry.
// Every later call asks directly and reports a failure only by a toast.
void ZVSendSchoolViewController::postGetGrader(const QString& groupId, const QString& type)
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userid"), ZVReceivedDetailSupport::userId()},
                         {QStringLiteral("duty"), QStringLiteral("")},
                         {QStringLiteral("groupid"), groupId},
                         {QStringLiteral("type"), type},
                         {QStringLiteral("token"), ZVReceivedDetailSupport::token()}});
    // The top groups are the list's first load; a tapped row's sub-groups follow rows shown, so
    // their failure only says why.
    if (!m_load.hasShown()) {
        m_load.setUp(m_tableView, m_tableView, 0);
        m_load.request(this, &ZVNoticationHTTPTool::getGraderWithParam, param,
                       {[this](std::shared_ptr<ZVGetGraderModel> result) { groupsArrived(*result); }});
        return;
    }
    ui::Strong<ZVSendSchoolViewController> self(this);
    ZVNoticationHTTPTool::getGraderWithParam(
        param,
        [self](std::shared_ptr<ZVGetGraderModel> result) {
            // Any state other than "1", empty included, is a refusal. The toast shows
            // ZVContentLoad::refusal of the message, and the rows stay as they were.
            if (result->state != u"1") {
                ZVHUD::showError(ZVContentLoad::refusal(result->message));
                return;
            }
            self->groupsArrived(*result);
        },
        [](const ZVError&) { ZVHUD::showError(QStringLiteral("网络异常")); });
}

void ZVSendSchoolViewController::groupsArrived(const ZVGetGraderModel& result)
{
    // The groups are appended, not swapped in. Tapping the same row twice asks again and lists its
    // sub-groups a second time.
    m_groupsArr.append(result.groups);
    // Guards against the table not existing yet.
    if (m_tableView)
        m_tableView->reloadData();
}

void ZVSendSchoolViewController::leftClick()
{
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ZVSendSchoolViewController::searchClick()
{
    // The name search, with no one to hand its picks to.
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(ZVReceivedDetailSupport::screenNamed(QStringLiteral("ZVSearchViewController"), {}), true);
}

void ZVSendSchoolViewController::cityClick()
{
    // Tapping toggles city, so a second tap leaves neither tab selected. The underline still goes
    // back to x 0.
    m_underline->setX(0);
    m_cityButton->setSelected(!m_cityButton->isSelected());
    m_zoneButton->setSelected(false);
}

void ZVSendSchoolViewController::zoneClick()
{
    // The underline moves to the zone tab's x, which is half the screen width.
    m_underline->setX(m_zoneButton->x());
    m_zoneButton->setSelected(!m_zoneButton->isSelected());
    m_cityButton->setSelected(false);
}

int ZVSendSchoolViewController::numberOfRowsInSection(ui::TableView*, int) { return int(m_groupsArr.size()); }

ui::TableViewCell* ZVSendSchoolViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVChooseAreaTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVChooseAreaTableViewCell::kReuseIdentifier), indexPath));
    // at() relies on the row being in range; numberOfRowsInSection returns the list's size.
    cell->nameLabel()->setText(m_groupsArr.at(indexPath.row)->groupName);
    return cell;
}

void ZVSendSchoolViewController::didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    // value() gives a null pointer for a row past the end, so a stale index does nothing.
    const auto group = m_groupsArr.value(indexPath.row);
    if (!group)
        return;
    // zoneClick toggles, so it is called only while city is selected: that leaves zone selected.
    // If zone is already selected it stays that way, and if neither tab is selected neither is
    // changed.
    m_zoneCover->setHidden(true);
    if (m_cityButton->isSelected())
        zoneClick();
    // A row's sub-groups are always asked with type "1", the same type as the top groups.
    postGetGrader(group->groupId, QStringLiteral("1"));
}
