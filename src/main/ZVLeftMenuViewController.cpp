/*
 * Runs the side menu: builds the rows for the signed-in user's role from the shared side-menu
 * table, draws a header with avatar, name, position and a switch button, and shows the stack of
 * the chosen row in the side-menu container. Stacks are cached in m_controllerDict under
 * "section-row" keys, and the stack the container already shows at start-up is adopted as row 0-0
 * once the container can be reached. The role list is shown as a child over the menu and answers
 * through dismissRoleVC, where roleType 1 rebuilds the rows, drops every cached stack and reopens
 * the first row. Push arrivals and avatar changes reach the menu through notifications.
 */
#include "ZVLeftMenuViewController.h"

#include "AttributedString.h"
#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NotificationCenter.h"
#include "SideMenuContainer.h"
#include "Window.h"
#include "ZVCommonVariable.h"
#include "ZVContentViewController.h"
#include "ZVLeftMenuTableViewCell.h"
#include "ZVNavigationController.h"
#include "ZVPlaceholderViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVShellImage.h"
#include "ZVWarnViewController.h"

#include <QJsonArray>

namespace {
// loadTopData finds the header's avatar and labels by these tags, so each must be unique within
// the header.
enum HeaderTag { kAvatarTag = 1, kNameTag = 2, kRelativeTag = 3 };
const QString kReceivePush = QStringLiteral("ZVReceivePushNotication");
const QString kUserHeadChange = QStringLiteral("ZVUserHeadChange");
} // namespace

ZVLeftMenuViewController::ZVLeftMenuViewController()
{
    // The observer is registered before the view loads, so a push is handled even if the menu has
    // never been shown; the destructor removes it.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kReceivePush, [this](const platform::Notification&) { receiveNotication(); });
}

ZVLeftMenuViewController::~ZVLeftMenuViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The role list is held strongly and could still be held elsewhere, so its delegate pointer is
    // cleared to keep dismissRoleVC from reaching a destroyed menu.
    if (m_roleListVC)
        m_roleListVC->setRoleDelegate(nullptr);
}

QString ZVLeftMenuViewController::keyFor(const ui::IndexPath& p)
{
    // Section 1, row 2 gives "1-2"; this string keys the stack cache.
    return QStringLiteral("%1-%2").arg(p.section).arg(p.row);
}

QHash<QString, ZVNavigationController*> ZVLeftMenuViewController::controllerDict() const
{
    QHash<QString, ZVNavigationController*> out;
    // Strong references become raw pointers, so the copy does not keep any stack alive.
    for (auto it = m_controllerDict.constBegin(); it != m_controllerDict.constEnd(); ++it)
        out.insert(it.key(), it.value().get());
    return out;
}

void ZVLeftMenuViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // The table is read once, and changeRole must build the rows before setIndexPath and
    // loadTopData run below.
    m_menuDictionary = ZVCommonVariable::sharedZVCommonVariable().leftMenu();
    changeRole();

    // This runs here, in viewWillAppear and on each row choice, because the container may not be
    // reachable yet at load; it returns early until the container can be reached.
    adoptFirstStack();

    m_roleListVC = new ZVRoleListViewController();
    m_roleListVC->setRoleDelegate(this);

    ui::View* v = view();
    // The container shows only the left part of the menu's view; rows as wide as that part
    // keep their disclosure indicators on screen.
    const auto* container = ui::SideMenuContainer::containerOf(this);
    // The menu width of the container is used when there is one, else the full view width.
    const double width = container ? container->menuWidth() : v->width();
    m_tableView = new ui::TableView(ui::Rect(0, kHeaderHeight, width, v->height()), ui::TableViewStyle::Plain);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setTableFooterView(new ui::View());
    v->addSubview(m_tableView);

    // This only marks row 0-0 and reloads the table; it opens no stack, because the start-up stack
    // is adopted instead.
    setIndexPath({0, 0});
    loadTopData();
    // userHeadChange redraws the header from the current user.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kUserHeadChange, [this](const platform::Notification&) { userHeadChange(); });
}

void ZVLeftMenuViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    adoptFirstStack();
}

void ZVLeftMenuViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // m_kept has no shown callback, so a re-read avatar reaches the header only through the
    // ZVUserHeadChange notification.
    m_kept.appeared();
}

void ZVLeftMenuViewController::adoptFirstStack()
{
    if (!m_firstStackPending)
        return;
    // The home was opened on the first row's stack.
    auto* container = ui::SideMenuContainer::containerOf(this);
    auto* first = container ? qobject_cast<ZVNavigationController*>(container->contentViewController()) : nullptr;
    if (!first)
        return;
    // The flag is cleared only once a ZVNavigationController content is found, so earlier calls
    // retry later.
    m_firstStackPending = false;
    // A 0-0 stack already made by a row choice is kept rather than replaced.
    if (!m_controllerDict.contains(keyFor({0, 0})))
        m_controllerDict.insert(keyFor({0, 0}), first);
}

void ZVLeftMenuViewController::changeRole()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    if (!user) {
        changeRoleWithKey(QString());
        return;
    }
    // A status of "0" selects the "USERLEFT" entry whatever the duty; otherwise the duty id names
    // the entry.
    changeRoleWithKey(user->status == u"0" ? QStringLiteral("USERLEFT") : user->dutyId);
}

void ZVLeftMenuViewController::changeRoleWithKey(const QString& key)
{
    QList<QList<std::shared_ptr<ZVLeftMenuModel>>> sections;
    // A missing key, or a value that is not an array, gives no sections, because
    // QJsonValue::toArray returns an empty array for those.
    for (const QJsonValue& section : m_menuDictionary.value(key).toArray()) {
        QList<std::shared_ptr<ZVLeftMenuModel>> rows;
        for (const QJsonValue& item : section.toArray())
            rows.append(ZVLeftMenuModel::initWithDictionary(item.toObject()));
        sections.append(rows);
    }
    // The first row starts checked to match the start-up stack on row 0-0; an empty first section
    // leaves no row checked.
    if (!sections.isEmpty() && !sections.first().isEmpty())
        sections.first().first()->check = true;
    m_dataArray = sections;
}

std::shared_ptr<ZVLeftMenuModel> ZVLeftMenuViewController::modelWithIndexPath(const ui::IndexPath& p) const
{
    if (p.section < 0 || p.section >= m_dataArray.size())
        return nullptr;
    const auto& rows = m_dataArray.at(p.section);
    if (p.row < 0 || p.row >= rows.size())
        return nullptr;
    return rows.at(p.row);
}

void ZVLeftMenuViewController::setIndexPath(const ui::IndexPath& indexPath)
{
    // A row that the rebuilt rows lack is forgotten.
    if (auto old = modelWithIndexPath(m_indexPath))
        old->check = false;
    // Moving from 0-0 to 1-2 clears the check of the 0-0 model, sets it on 1-2 and reloads, so
    // only one row shows the dot.
    m_indexPath = indexPath;
    if (auto now = modelWithIndexPath(m_indexPath))
        now->check = true;
    if (m_tableView)
        m_tableView->reloadData();
}

ui::View* ZVLeftMenuViewController::profileView()
{
    if (m_profileView)
        return m_profileView;
    // With a 320-wide view, the header is 272 wide, the avatar sits at (112, 56), the name at y
    // 110, the relative line at y 136, and the switch button at (212, 32).
    const double width = 0.85 * view()->width();
    auto* header = new ui::View(ui::Rect(0, 0, width, kHeaderHeight));
    // Because the header is cached, repeated calls to loadTopData refill this one header instead
    // of stacking new ones.
    m_profileView = header;

    auto* background = new ui::ImageView(header->bounds());
    background->setImage(ui::Image::named(QStringLiteral("menu_background_default")));
    background->setContentMode(ui::ContentMode::ScaleAspectFill);
    background->setClipsToBounds(true);
    header->addSubview(background);

    auto* avatar = new ui::ImageView(ui::Rect(width / 2 - 24, kHeaderHeight / 2 - 24, 48, 48));
    avatar->setCornerRadius(4);
    avatar->setBorderWidth(0);
    avatar->setClipsToBounds(true);
    avatar->setImage(ui::Image::named(QStringLiteral("menu_role_header_default")));
    avatar->setTag(kAvatarTag);
    header->addSubview(avatar);

    auto* name = new ui::Label(ui::Rect(0, avatar->frame().maxY() + 6, width, 20));
    name->setTextAlignment(ui::TextAlignment::Center);
    name->setTag(kNameTag);
    header->addSubview(name);

    auto* relative = new ui::Label(ui::Rect(0, name->frame().maxY() + 6, width, 20));
    relative->setTextColor(QColor(255, 255, 255));
    relative->setFont(ui::Font::systemFont(16));
    relative->setTextAlignment(ui::TextAlignment::Center);
    relative->setTag(kRelativeTag);
    header->addSubview(relative);

    auto* change = new ui::Button(ui::Rect(width - 60, 32, 50, 24));
    change->setBorderWidth(1);
    change->setBorderColor(QColor(255, 255, 255));
    change->setCornerRadius(2);
    change->setTitle(QStringLiteral("切换"));
    change->titleLabel()->setFont(ui::Font::systemFont(14));
    change->addTarget([this, change] { changeRole(change); }, ui::ControlEvent::TouchUpInside, this);
    header->addSubview(change);

    view()->addSubview(header);
    return header;
}

void ZVLeftMenuViewController::loadTopData()
{
    ui::View* header = profileView();
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    const QString userName = user ? user->userName : QString();
    const QString position = user ? user->positionName : QString();

    // The user's head URL, which is empty when there is no user, goes with the default avatar
    // name.
    ZVShellImage::setImageWithURL(static_cast<ui::ImageView*>(header->viewWithTag(kAvatarTag)),
                                  user ? user->userHead : QString(), QStringLiteral("menu_role_header_default"));

    auto* name = static_cast<ui::Label*>(header->viewWithTag(kNameTag));
    const QColor white(255, 255, 255);
    // With a position, the name shows as "userName - position" in one attributed string, with the
    // name at 18 points and the rest at 14; without one, it is plain white text.
    if (!position.isEmpty()) {
        ui::AttributedString text;
        text.append(userName, ui::Font::systemFont(18), white);
        text.append(QStringLiteral(" - ") + position, ui::Font::systemFont(14), white);
        name->setAttributedText(text);
    } else {
        name->setText(userName);
        name->setTextColor(white);
    }
    static_cast<ui::Label*>(header->viewWithTag(kRelativeTag))->setText(user ? user->relativeName : QString());
}

void ZVLeftMenuViewController::userHeadChange() { loadTopData(); }

void ZVLeftMenuViewController::changeRole(ui::Button*)
{
    // The same role list is reused on every open; it becomes a child and its view is put on top of
    // the menu.
    ZVRoleListViewController* list = m_roleListVC;
    addChildViewController(list);
    view()->addSubview(list->view());
    view()->bringSubviewToFront(list->view());
    // Shown over a menu on screen, the list appears (and so reloads) each time.
    list->beginAppearanceTransition(true, false);
    list->endAppearanceTransition();
}

void ZVLeftMenuViewController::dismissRoleVC(ZVRoleListViewController* list, unsigned roleType)
{
    // The strong reference keeps the list alive until its removal below, even if the calls in
    // between release it.
    ui::Strong<ZVRoleListViewController> keep(list);
    // roleType 1 is a switch; any other value only closes the list.
    if (roleType == 1) {
        changeRole();
        if (m_tableView)
            m_tableView->reloadData();
        m_controllerDict.clear();
        // The start-up stack belonged to the former role, so it must not be adopted again.
        m_firstStackPending = false;
        // With no current row, setIndexPath clears no check on the rebuilt rows; reselecting 0-0
        // then builds a fresh stack for the new role.
        m_indexPath = {-1, -1};
        didSelectRowAtIndexPath(m_tableView, {0, 0});
        loadTopData();
    }
    if (list) {
        // The list is closed whatever the roleType, mirroring the appearance calls made when it
        // opened.
        list->beginAppearanceTransition(false, false);
        list->endAppearanceTransition();
        if (list->isViewLoaded())
            list->view()->removeFromSuperview();
        list->removeFromParentViewController();
    }
}

void ZVLeftMenuViewController::showStack(ZVNavigationController* stack)
{
    if (auto* container = ui::SideMenuContainer::containerOf(this))
        container->setContentViewController(stack);
}

void ZVLeftMenuViewController::didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    adoptFirstStack();
    const QString key = keyFor(indexPath);
    ZVNavigationController* stack = nullptr;
    if (auto it = m_controllerDict.constFind(key); it != m_controllerDict.constEnd()) {
        stack = it.value();
        // A reused stack returns to its root screen without animation when it holds more than one
        // screen.
        if (stack->viewControllers().size() > 1)
            stack->popToRootViewControllerAnimated(false);
    } else if (const auto model = modelWithIndexPath(indexPath); model && !model->destVC.isEmpty()) {
        ZVScreenArgs args;
        args.title = model->title;
        // When the registry does not know the class name, a placeholder screen that names the
        // class and title stands in, so the row still opens something.
        ui::ViewController* screen = ZVScreenRegistry::create(model->destVC, args);
        if (!screen)
            screen = new ZVPlaceholderViewController(model->destVC, model->title);
        stack = new ZVNavigationController(screen);
        m_controllerDict.insert(key, stack);
    } else if (indexPath == ui::IndexPath(0, 0) && m_dataArray.isEmpty()) {
        // An account whose duty has no menu (a manager reached by a switch) gets the notice
        // that such accounts see at sign-in, rather than the former account's screens.
        stack = new ZVNavigationController(new ZVWarnViewController());
        m_controllerDict.insert(key, stack);
    }
    // A row with no cached stack and no destVC, on a non-empty menu, leaves the selection and the
    // content unchanged.
    if (stack) {
        setIndexPath(indexPath);
        showStack(stack);
    }
    // The menu hides after every choice, even when no stack was shown.
    if (auto* container = ui::SideMenuContainer::containerOf(this))
        container->hideMenuViewController();
}

int ZVLeftMenuViewController::numberOfRowsInSection(ui::TableView*, int section)
{
    // The section count is fixed at 2, so a role with fewer sections shows an empty second section
    // instead of failing.
    return section >= 0 && section < m_dataArray.size() ? int(m_dataArray.at(section).size()) : 0;
}

ui::TableViewCell* ZVLeftMenuViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVLeftMenuTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVLeftMenuTableViewCell::kReuseIdentifier)));
    // A new cell is made only when the table has no free cell under kReuseIdentifier.
    if (!cell)
        cell = new ZVLeftMenuTableViewCell();
    const auto model = modelWithIndexPath(indexPath);
    // A path with no model gets an empty icon name and title, and no dot.
    cell->photoView()->setImage(ui::Image::named(model ? model->icon : QString()));
    cell->titleLabel()->setText(model ? model->title : QString());
    cell->setCheck(model && model->check);
    return cell;
}

void ZVLeftMenuViewController::receiveNotication()
{
    auto* window = ui::Window::keyWindow();
    // The content is reached through the key window's root here rather than through
    // containerOf(this), and each step must match its type or nothing is told.
    auto* container = window ? qobject_cast<ui::SideMenuContainer*>(window->rootViewController()) : nullptr;
    auto* stack = container ? qobject_cast<ui::NavigationController*>(container->contentViewController()) : nullptr;
    const auto screens = stack ? stack->viewControllers() : QList<ui::ViewController*>();
    if (!screens.isEmpty()) {
        // Only a ZVContentViewController at the root of the shown stack is told about the push.
        if (auto* content = qobject_cast<ZVContentViewController*>(screens.first()))
            content->pushNotication();
    }
    // The stored notification is cleared in every case, even when no screen took it.
    ZVCommonVariable::sharedZVCommonVariable().setNotication(nullptr);
}
