/*
 * Builds the my-info screen: a 100-high header showing the current user from ZVCommonVariable,
 * over a grouped table whose rows are small title-and-icon maps. Section 0 depends on the user's
 * duty, and every other section gives the system rows. A tap is dispatched by the row's title,
 * either to the screen it opens or to a version check. The header is refreshed on the head-change
 * notification, while getUserInfo only hands the reloaded user to ZVSignIn.
 */
#include "ZVMyInfoViewController.h"

#include "Application.h"
#include "Color.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "WebImage.h"
#include "ZVAccountInfoViewController.h"
#include "ZVAccountSecurityViewController.h"
#include "ZVAppCheckResult.h"
#include "ZVBaseWebViewController.h"
#include "ZVConfig.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVHUD.h"
#include "ZVLoginResult.h"
#include "ZVMyAboutViewController.h"
#include "ZVMyInfoTopView.h"
#include "ZVScreenRegistry.h"
#include "ZVSignIn.h"
#include "ZVUserHTTPTool.h"
#include "ZVVersionChecker.h"
#include "ZVWorkFormat.h"

namespace {
// Posting a notification with this name reloads the header while the screen lives.
const QString kMyInfoHeadChange = QStringLiteral("ZVUserHeadChange");

// A row is a map with "title" and "icon". Cells and taps read it by these keys.
QMap<QString, QString> myInfoRow(const QString& title, const QString& icon)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("icon"), icon}};
}
} // namespace

// Drops the head-change observer added in viewDidLoad, whose handler captures this.
ZVMyInfoViewController::~ZVMyInfoViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

// Made and added to the view on the first call. Later calls return the same header.
ZVMyInfoTopView* ZVMyInfoViewController::topView()
{
    if (!m_topView) {
        m_topView = new ZVMyInfoTopView({0, 0, view()->width(), 100});
        m_topView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
        m_topView->addTarget([this] { infoViewClick(); }, ui::ControlEvent::TouchUpInside, this);
        // The avatar takes its own taps, and does nothing with them, so that only the rest of
        // the header opens the account.
        m_topView->imageView()->setUserInteractionEnabled(true);
        // A control with an empty handler covers the avatar's frame and takes its taps, so they do
        // not reach the header's own target.
        auto* avatarTaps = new ui::Control(m_topView->imageView()->frame());
        avatarTaps->addTarget([] {}, ui::ControlEvent::TouchUpInside, this);
        m_topView->addSubview(avatarTaps);
        view()->addSubview(m_topView);
    }
    return m_topView;
}

ui::TableView* ZVMyInfoViewController::tableView()
{
    if (!m_tableView) {
        // Fills the view under the 100-high header.
        m_tableView = new ui::TableView({0, 100, view()->width(), view()->height() - 100}, ui::TableViewStyle::Grouped);
        m_tableView->setDataSource(this);
        m_tableView->setDelegate(this);
        m_tableView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
        view()->addSubview(m_tableView);
    }
    return m_tableView;
}

void ZVMyInfoViewController::viewDidLoad()
{
    ZVContentViewController::viewDidLoad();
    setTitle(QStringLiteral("我的信息"));
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ui::colors::white());
    topView();
    tableView();
    // Shows the stored user at once, before the refresh.
    reloadTopData();
    platform::NotificationCenter::defaultCenter().addObserver(this, kMyInfoHeadChange, [this](const platform::Notification&) { reloadTopData(); });
    getUserInfo();
}

void ZVMyInfoViewController::viewWillAppear(bool animated)
{
    ZVContentViewController::viewWillAppear(animated);
    // The orange header continues the bar without a line between them.
    if (auto* nav = navigationController())
        nav->navigationBar()->setShadowImage(ui::Image());
}

void ZVMyInfoViewController::viewDidAppear(bool animated)
{
    ZVContentViewController::viewDidAppear(animated);
    m_kept.appeared();
}

void ZVMyInfoViewController::reloadTopData()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    // With no user the address is empty, and the default head image is used.
    ui::WebImage::setImageWithURL(topView()->imageView(), user ? user->userHead : QString(),
                                  ui::Image::named(QStringLiteral("menu_role_header_default")));
    const QString name = user ? user->userName : QString();
    const QString position = user ? user->positionName : QString();
    // With a position, the name is shown at 20 points followed by the position at 16, after a
    // space. Without one, the plain name is shown in the label's own font.
    if (!position.isEmpty()) {
        ui::AttributedString text(name, ui::Font::systemFont(20), ui::colors::white());
        text.append(QStringLiteral(" ") + position, ui::Font::systemFont(16), ui::colors::white());
        topView()->textLabel()->setAttributedText(text);
    } else {
        topView()->textLabel()->setText(name);
    }
    topView()->detailLabel()->setText(user ? user->relativeName : QString());
}

void ZVMyInfoViewController::getUserInfo()
{
    // A silent refresh: the header keeps what it showed; only the state learns the news.
    ZVUserHTTPTool::userInfoWithParam(
        ZVBaseHTTPParam::paramWithDict({}),
        [](std::shared_ptr<ZVLoginResult> result) { ZVSignIn::adoptReloadedUser(*result); },
        [](const ZVError&) {});
}

QList<QMap<QString, QString>> ZVMyInfoViewController::getArray(const QString& dutyId)
{
    QList<QMap<QString, QString>> rows;
    // Teachers get teaching management first, and every user gets account security.
    if (dutyId == u"TEACHER")
        rows.append(myInfoRow(QStringLiteral("授课管理"), QStringLiteral("myInfo_teach_manage_icon")));
    rows.append(myInfoRow(QStringLiteral("账户安全"), QStringLiteral("myInfo_account_safe_icon")));
    return rows;
}

QList<QMap<QString, QString>> ZVMyInfoViewController::systemArray()
{
    return {myInfoRow(QStringLiteral("设置"), QStringLiteral("myInfo_system_setting_icon")),
            myInfoRow(QStringLiteral("关于"), QStringLiteral("myInfo_system_about_icon")),
            myInfoRow(QStringLiteral("分享软件"), QStringLiteral("myInfo_system_share_icon")),
            myInfoRow(QStringLiteral("版本更新"), QStringLiteral("myInfo_system_version_icon"))};
}

QList<QMap<QString, QString>> ZVMyInfoViewController::rows(int section) const
{
    // Any section other than 0 gives the same four system rows.
    if (section != 0)
        return systemArray();
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    // The user is read afresh on each call, so a reload follows the current user's duty.
    return getArray(user ? user->dutyId : QString());
}

void ZVMyInfoViewController::push(ui::ViewController* next)
{
    // When the registry cannot create a screen, it arrives here as null and the tap does nothing.
    if (!next)
        return;
    // Without a navigation controller nothing would show the screen, so it is deleted.
    if (auto* nav = navigationController())
        nav->pushViewController(next, true);
    else
        delete next;
}

QString ZVMyInfoViewController::shareURL() { return ZVConfig::webSiteURL() + QStringLiteral("/appcard.html"); }

void ZVMyInfoViewController::infoViewClick() { push(new ZVAccountInfoViewController()); }

void ZVMyInfoViewController::checkVersion()
{
    // The guarded pointer lets each callback stop when the screen is already gone.
    QPointer<ZVMyInfoViewController> self(this);
    ZVHUD::showMessage(QStringLiteral("检查更新中..."), view());
    ZVVersionChecker::checkVersionCompletion(
        [self](std::shared_ptr<ZVAppCheckResult> result) {
            if (!self)
                return;
            ZVHUD::hideHUDForView(self->view());
            const auto info = result ? result->updatail : nullptr;
            // Only an answer whose upgrade is "1" offers an update. A missing result or missing
            // info counts as up to date.
            if (!info || info->upgrade != u"1") {
                ZVHUD::showSuccess(QStringLiteral("已是最新版"), self->view());
                return;
            }
            // The alert manager stays in the screen until either choice resets it.
            self->m_alertManager = std::make_unique<AlertManager>();
            const QString upgradeUrl = info->upgradeUrl;
            self->m_alertManager->showWithTitle(
                info->ver + QStringLiteral("更新"), info->upExplain, QStringLiteral("立即升级"), QStringLiteral("忽略"), self,
                [self, upgradeUrl] {
                    // The address comes from the network: only web addresses go to the system.
                    const QUrl url(upgradeUrl);
                    if (platform::Application::canOpenURL(url))
                        platform::Application::shared().openURL(url);
                    if (self)
                        self->m_alertManager.reset();
                },
                [self] {
                    if (self)
                        self->m_alertManager.reset();
                });
        },
        // Without an answer the busy message would stay for good: end it and say why.
        [self] {
            if (!self)
                return;
            ZVHUD::hideHUDForView(self->view());
            ZVHUD::showError(QStringLiteral("网络异常"), self->view());
        });
}

// The count is taken from rows on each call, so it matches what the cells show.
int ZVMyInfoViewController::numberOfRowsInSection(ui::TableView*, int section) { return int(rows(section).size()); }

ui::TableViewCell* ZVMyInfoViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // One reuse identifier per section. New cells get the disclosure arrow.
    const QString identifier = indexPath.section == 0 ? QStringLiteral("cell0") : QStringLiteral("cell1");
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, identifier);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    // A row index out of range gives an empty map, and so an empty title and image name.
    const QMap<QString, QString> row = rows(indexPath.section).value(indexPath.row);
    cell->textLabel()->setText(row.value(QStringLiteral("title")));
    cell->imageView()->setImage(ui::Image::named(row.value(QStringLiteral("icon"))));
    return cell;
}

void ZVMyInfoViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Dispatch goes by the visible title, so a row's title and its branch here must change
    // together.
    const QString title = rows(indexPath.section).value(indexPath.row).value(QStringLiteral("title"));
    // Screens built elsewhere are reached by class name, so the row works once they register.
    if (title == u"授课管理")
        push(ZVScreenRegistry::create(QStringLiteral("ZVTeachManageViewController")));
    else if (title == u"账户安全")
        push(new ZVAccountSecurityViewController());
    else if (title == u"设置")
        push(ZVScreenRegistry::create(QStringLiteral("ZVMySettingViewController")));
    else if (title == u"关于")
        push(new ZVMyAboutViewController());
    else if (title == u"分享软件") {
        auto* web = new ZVBaseWebViewController();
        web->setTitle(QStringLiteral("软件分享"));
        web->setUrl(shareURL());
        push(web);
    }
    else if (title == u"版本更新")
        checkVersion();
}
