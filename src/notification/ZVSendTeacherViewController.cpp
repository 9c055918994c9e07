/*
 * Runs the colleague picker: a table of groups and, for a tapped group, a member panel that slides
 * in on the navigation controller's view with a grey strip to its left. Picks are kept twice: as
 * select flags on the group and member models in m_groupArr, and as ids with names in m_picked.
 * markMember keeps the two in step, and markGroup, the panel's select-all and row taps all go
 * through it. When groups are handed in, the picker copies them and rebuilds m_picked from their
 * flags; otherwise it loads them through m_load. m_indexpath names the open group, and openGroup
 * reads it for every panel callback.
 */
#include "ZVSendTeacherViewController.h"

#include "BarButtonItem.h"
#include "ZVGetGraderGroupArrModel.h"
#include "ZVGetGraderModel.h"
#include "ZVGetGraderModelUserArrModel.h"
#include "ZVNotBarButton.h"
#include "Button.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "WebImage.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVNotCheckButton.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVSendTeacherTableViewCell.h"
#include "ZVSendTeacherUserCellTableViewCell.h"

#include <QPointer>

namespace {
// Width of the grey strip left of the panel; the panel takes the rest of the screen's width.
constexpr double kStripWidth = 50;
}

ZVSendTeacherViewController::ZVSendTeacherViewController() = default;

void ZVSendTeacherViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("选择同事"));
    setEdgesForExtendedLayout(ui::RectEdge::None);
    if (!m_backArr.isEmpty()) {
        // Copying the groups together with their users keeps the marks changed here off the
        // opener's models until 完成 hands the copy back.
        m_groupArr = ZVPickedReceivers::deepCopy(m_backArr, &ZVGetGraderGroupArrModel::users);
        // m_picked is rebuilt from the copied flags, so the colleagues it names match the marks
        // the list shows.
        for (const auto& group : std::as_const(m_groupArr))
            for (const auto& member : group->users)
                if (member->select)
                    m_picked.add(member->userId, member->userName);
    }

    navigationItem()->setRightBarButtonItem(ZVNotBarButton::make(QStringLiteral("完成"), [this] { rightClcik(); }, this));

    view()->setBackgroundColor(QColor(255, 255, 255));
    const ui::Size screen = ui::Screen::mainScreen().size();
    m_tableView = new ui::TableView(ui::Rect(0, 0, screen.width, screen.height - 64));
    m_tableView->setRowHeight(52);
    m_tableView->setTableFooterView(new ui::View());
    // Only the group cell is registered on this table; cellForRowAtIndexPath casts what it
    // dequeues to that type without a check.
    m_tableView->registerCell(QLatin1String(ZVSendTeacherTableViewCell::kReuseIdentifier),
                              [](const QString&) { return new ZVSendTeacherTableViewCell(); });
    // This controller serves both tables, and every callback tells them apart by comparing with
    // m_tableView: any other table is treated as the member panel.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
    // Asked once the list is laid out: its busy message, or the page of a failure, lies in it.
    if (m_backArr.isEmpty())
        postGetGroup();
}

void ZVSendTeacherViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // An edge swipe would leave with the panel half open.
    if (ui::NavigationController* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

void ZVSendTeacherViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    // Turned back on as the picker leaves, so the screen below gets the edge swipe again.
    if (ui::NavigationController* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(true);
}

void ZVSendTeacherViewController::postGetGroup()
{
    // Without a signed-in user the request goes out with an empty userId.
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userId"), user ? user->userId : QString()},
                         {QStringLiteral("duty"), QString()},
                         {QStringLiteral("groupId"), QString()},
                         {QStringLiteral("type"), QStringLiteral("3")},
                         {QStringLiteral("token"), ZVCommonVariable::sharedZVCommonVariable().token()}});
    // The load is tied to m_tableView before the request, so its messages show in the group list.
    m_load.setUp(m_tableView, m_tableView, 0);
    m_load.request(this, &ZVNoticationHTTPTool::getGraderWithParam, param, {[this](std::shared_ptr<ZVGetGraderModel> result) {
                       // The reply replaces the list wholesale; m_picked is not touched, as no
                       // group could be marked before one existed.
                       m_groupArr = result->groups;
                       m_tableView->reloadData();
                   }});
}

bool ZVSendTeacherViewController::everyMemberMarked(const ZVGetGraderGroupArrModel& group)
{
    for (const auto& member : group.users)
        if (!member->select)
            return false;
    return true;
}

// The member's own flag is set first, so the scan below finds only other entries with the same
// userId. Example: A sits in groups X and Y and is marked in both. Unmarking A in X finds Y's
// entry still on and keeps A picked; unmarking A in Y then finds none and removes A.
void ZVSendTeacherViewController::markMember(const std::shared_ptr<ZVGetGraderModelUserArrModel>& member, bool on)
{
    member->select = on;
    if (on) {
        m_picked.add(member->userId, member->userName);
        return;
    }
    // A colleague still marked in another group stays picked.
    for (const auto& group : std::as_const(m_groupArr))
        for (const auto& other : group->users)
            if (other->select && other->userId == member->userId)
                return;
    m_picked.remove(member->userId);
}

// The group flag and every member flag take the same value; a member who is also in another marked
// group stays picked (see markMember).
void ZVSendTeacherViewController::markGroup(const std::shared_ptr<ZVGetGraderGroupArrModel>& group, bool on)
{
    group->select = on;
    for (const auto& member : group->users)
        markMember(member, on);
}

void ZVSendTeacherViewController::chooseClick(int row)
{
    // value() gives null for a row past the end, so a stale row index does nothing.
    const auto group = m_groupArr.value(row);
    if (!group)
        return;
    markGroup(group, !group->select);
    m_tableView->reloadData();
}

void ZVSendTeacherViewController::allClick()
{
    const auto group = openGroup();
    if (!group || !m_headButton)
        return;
    // The button is flipped and then read back, so its state, not group->select, sets the
    // direction; drawTableView and didSelectRowAtIndexPath keep the two equal.
    m_headButton->setSelected(!m_headButton->isSelected());
    markGroup(group, m_headButton->isSelected());
    m_userTableView->reloadData();
}

// Opens the member panel of group `row`: the group list stops taking touches until sureClick gives
// them back, and a new strip and panel slide in over kSlideDuration.
void ZVSendTeacherViewController::drawTableView(int row)
{
    ui::NavigationController* nav = navigationController();
    const auto group = m_groupArr.value(row);
    // Without a navigation controller or a valid group nothing opens, and the group list stays
    // usable.
    if (!nav || !group)
        return;
    const ui::Size screen = ui::Screen::mainScreen().size();
    m_tableView->setUserInteractionEnabled(false);

    // Every opening builds a new panel and strip; the last closed ones go.
    if (m_grayView)
        m_grayView->removeFromSuperview();
    if (m_userTableView)
        m_userTableView->removeFromSuperview();

    m_grayView = new ui::View(ui::Rect(0, 0, kStripWidth, screen.height));
    m_grayView->setBackgroundColor(QColor(128, 128, 128));
    // The strip starts invisible and takes no touches; the slide turns touches on, and only the
    // completion fades it in.
    m_grayView->setAlpha(0);
    m_grayView->setUserInteractionEnabled(false);
    m_grayView->addGestureRecognizer(new ui::TapGestureRecognizer([this](ui::GestureRecognizer*) { tapClick(); }));
    nav->view()->addSubview(m_grayView);

    const double panelWidth = screen.width - kStripWidth;
    // The panel starts just past the right edge and slides to x = kStripWidth: on a 375-wide
    // screen it is 325 wide and moves from 375 to 50.
    m_userTableView = new ui::TableView(ui::Rect(screen.width, 0, panelWidth, screen.height));
    m_userTableView->setRowHeight(49);
    m_userTableView->setTableFooterView(new ui::View());
    m_userTableView->registerCell(QLatin1String(ZVSendTeacherUserCellTableViewCell::kReuseIdentifier),
                                  [](const QString&) { return new ZVSendTeacherUserCellTableViewCell(); });
    auto* header = new ui::View(ui::Rect(0, 0, panelWidth, 80));
    header->setBackgroundColor(QColor(255, 255, 255));
    m_headButton = ZVNotCheckButton::make({15, 27.5, 25, 25});
    m_headButton->addTarget([this] { allClick(); }, ui::ControlEvent::TouchUpInside, header);
    header->addSubview(m_headButton);
    auto* name = new ui::Label(ui::Rect(m_headButton->frame().maxX() + 10, 30, 130, 20));
    name->setFont(ui::Font::systemFont(15));
    name->setTextColor(ZVColorFromHexString(QStringLiteral("#555555")));
    name->setText(group->groupName);
    header->addSubview(name);
    // 确定 ends 15 points from the panel's right edge: x = width − 95 for an 80-wide button.
    m_panelSureButton = new ui::Button(ui::Rect(panelWidth - 95, 27.5, 80, 25));
    m_panelSureButton->setTitle(QStringLiteral("确定"));
    m_panelSureButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#555555")));
    m_panelSureButton->titleLabel()->setFont(ui::Font::systemFont(14));
    m_panelSureButton->setBorderWidth(0.5);
    m_panelSureButton->setBorderColor(ZVColorFromHexString(QStringLiteral("#666666")));
    m_panelSureButton->setCornerRadius(5);
    m_panelSureButton->addTarget([this] { sureClick(); }, ui::ControlEvent::TouchUpInside, header);
    header->addSubview(m_panelSureButton);
    // A half-point line along the bottom of the 80-high header.
    auto* line = new ui::View(ui::Rect(0, 79.5, panelWidth, 0.5));
    line->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#666666")));
    header->addSubview(line);
    m_userTableView->setTableHeaderView(header);
    m_userTableView->setDataSource(this);
    m_userTableView->setDelegate(this);
    nav->view()->addSubview(m_userTableView);

    // A group without members counts as all marked, so its head button opens ticked.
    if (everyMemberMarked(*group)) {
        m_headButton->setSelected(true);
        group->select = true;
    }
    // openGroup reads this for the panel's rows; the reload at the end of the slide draws them
    // from the group set here.
    m_indexpath = row;

    // The completion acts only if the picker still exists and this panel is still m_userTableView.
    // Panel and strip are captured as raw pointers, so the closures never read members that a
    // later opening replaces.
    QPointer<ZVSendTeacherViewController> self(this);
    ui::TableView* panel = m_userTableView;
    ui::View* strip = m_grayView;
    ui::View::animate(
        kSlideDuration, [panel, strip] {
            panel->setX(kStripWidth);
            strip->setUserInteractionEnabled(true);
        },
        [self, panel, strip](bool) {
            if (!self || self->m_userTableView != panel)
                return;
            // The strip fades to half grey over 0.1 s, and only after the panel has arrived.
            ui::View::animate(0.1, [strip] { strip->setAlpha(0.5); });
            // The members are drawn once the panel is in place.
            panel->reloadData();
        });
}

// Closes the open panel: the strip hides at once, the panel slides back past the right edge, and
// then the group list takes touches again and redraws, so group marks changed in the panel show.
// Panel and strip stay in the view until the next drawTableView removes them.
void ZVSendTeacherViewController::sureClick()
{
    if (!m_userTableView)
        return;
    const ui::Size screen = ui::Screen::mainScreen().size();
    ui::TableView* panel = m_userTableView;
    ui::View* strip = m_grayView;
    strip->setHidden(true);
    QPointer<ZVSendTeacherViewController> self(this);
    ui::View::animate(
        kSlideDuration, [panel, screen] { panel->setX(screen.width); },
        [self, panel, strip](bool) {
            // Turned off before the check on self, so the hidden strip stops taking touches even
            // when the picker is gone.
            strip->setUserInteractionEnabled(false);
            if (!self)
                return;
            self->m_tableView->setUserInteractionEnabled(true);
            self->m_tableView->reloadData();
        });
}

void ZVSendTeacherViewController::rightClcik()
{
    // Ids from the name search have no name to show; they keep an empty one beside them.
    for (const QString& id : std::as_const(m_searchArr))
        m_picked.add(id, QString());
    changeTeacherIdDelegate* delegate = m_delegate;
    // Everything the delegate needs is read into locals before the pop, so the call below uses
    // none of the picker's members.
    const QStringList ids = m_picked.ids();
    const QStringList names = m_picked.names();
    // Copying the QList copies shared pointers, so the delegate gets the same model objects whose
    // flags were set here.
    const auto groups = m_groupArr;
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
    if (delegate)
        delegate->changeTeacherId(ids, groups, names);
}

void ZVSendTeacherViewController::changeRelative(const QStringList& relativeIds)
{
    // Appended as they come, repeats included; rightClcik adds them to m_picked with empty names.
    m_searchArr.append(relativeIds);
    m_tableView->reloadData();
}

int ZVSendTeacherViewController::numberOfRowsInSection(ui::TableView* tableView, int)
{
    if (tableView == m_tableView)
        return int(m_groupArr.size());
    // Before the first opening m_indexpath is -1 and openGroup gives null, so the panel has 0
    // rows.
    const auto group = openGroup();
    return group ? int(group->users.size()) : 0;
}

ui::TableViewCell* ZVSendTeacherViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    if (tableView == m_tableView) {
        auto* cell = static_cast<ZVSendTeacherTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVSendTeacherTableViewCell::kReuseIdentifier)));
        const auto group = m_groupArr.value(indexPath.row);
        // A row past the end draws an empty, unmarked cell.
        cell->nameLabel()->setText(group ? group->groupName : QString());
        cell->chooseButton()->setSelected(group && group->select);
        // Removing this controller's earlier targets keeps a reused cell from also toggling the
        // group of the row it showed before.
        cell->chooseButton()->removeTargets(this);
        // The row is captured by value, so a tap acts on the row drawn here.
        const int row = indexPath.row;
        cell->chooseButton()->addTarget([this, row] { chooseClick(row); }, ui::ControlEvent::TouchUpInside, this);
        return cell;
    }
    auto* cell = static_cast<ZVSendTeacherUserCellTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVSendTeacherUserCellTableViewCell::kReuseIdentifier)));
    const auto group = openGroup();
    // Without a member the reused cell keeps whatever it showed last.
    if (const auto member = group ? group->users.value(indexPath.row) : nullptr) {
        cell->chooseButton()->setSelected(member->select);
        // A colleague without a picture shows the default head, not a gap.
        ui::WebImage::setImageWithURL(cell->avatarImageView(), member->userHead, ui::Image::named(QStringLiteral("menu_role_header_default")));
        cell->nameLabel()->setText(member->userName);
        cell->positionLabel()->setText(member->positionName);
    }
    return cell;
}

void ZVSendTeacherViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // Deselected at once, so no highlight stays on the tapped row.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (tableView == m_tableView) {
        drawTableView(indexPath.row);
        return;
    }
    const auto group = openGroup();
    const auto member = group ? group->users.value(indexPath.row) : nullptr;
    if (!member)
        return;
    markMember(member, !member->select);
    tableView->reloadRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::None);
    // The group flag is recomputed from all its members, so the head button follows single taps:
    // unmarking one of 3 marked members clears both, and marking the last unmarked one sets both.
    group->select = everyMemberMarked(*group);
    m_headButton->setSelected(group->select);
}
