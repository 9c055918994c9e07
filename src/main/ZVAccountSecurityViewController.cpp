/*
 * The 账户安全 screen lists the signed-in user's Zarvo number, a password entry, the masked phone and
 * the e-mail's state, and opens the screens that change password, phone or e-mail. It reads the
 * user's record from the school when it loads and on each later appearance, and the signed-in user
 * adopts it through ZVSignIn. It also redraws on "ZVUserHeadChange", which other screens post
 * after reading the user again. Each row's text comes from mobileValue or emailValue, whose pale
 * flag picks the grey colour over the dark one.
 */
#include "ZVAccountSecurityViewController.h"

#include "Color.h"
#include "Font.h"
#include "Label.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "TableView.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVGroupedTable.h"
#include "ZVEmailModifyViewController.h"
#include "ZVHUD.h"
#include "ZVLoginResult.h"
#include "ZVPhoneResetViewController.h"
#include "ZVResetPasswordViewController.h"
#include "ZVSignIn.h"
#include "ZVUserHTTPTool.h"
#include "ZVWorkFormat.h"

// Returns the row's text and whether it is pale: an unbound phone is pale.
ZVAccountSecurityViewController::Value ZVAccountSecurityViewController::mobileValue(const QString& mobile)
{
    if (mobile.isEmpty())
        return {QStringLiteral("未绑定"), true};
    // An 11-character number keeps its first three and last four, e.g. "13812345678" becomes
    // "138****5678". Any other length is shown whole.
    if (mobile.size() == 11)
        return {mobile.left(3) + QStringLiteral("****") + mobile.mid(7), false};
    return {mobile, false};
}

// Status "3" reads as awaiting confirmation whatever the address. Only status "2" with an address
// shows the address, masked.
ZVAccountSecurityViewController::Value ZVAccountSecurityViewController::emailValue(const QString& email, const QString& emailStatus)
{
    if (emailStatus == u"3")
        return {QStringLiteral("待验证"), true};
    if (emailStatus != u"2" || email.isEmpty())
        return {QStringLiteral("未绑定"), true};
    const qsizetype at = email.indexOf(u'@');
    // With no "@", the whole address counts as the part before it.
    const qsizetype n = at < 0 ? email.size() : at;
    // Nothing before "@" leaves no first character to show: the mask stands in its place.
    if (n == 0)
        return {QStringLiteral("****") + email, false};
    return {email.left(1) + QStringLiteral("****") + email.mid(n - 1), false};
}

ui::TableView* ZVAccountSecurityViewController::tableView()
{
    if (!m_tableView)
        m_tableView = ZVGroupedTable::addTo(view(), this, this);
    return m_tableView;
}

void ZVAccountSecurityViewController::reloadRows() { tableView()->reloadData(); }

void ZVAccountSecurityViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // The first appearance follows this load's own request, so viewDidAppear skips it and reads
    // the record only on later appearances, such as the return from the phone or e-mail screens.
    m_first = true;
    // The first row must not sit under the bar.
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ui::colors::white());
    setTitle(QStringLiteral("账户安全"));
    m_titleArray = {QStringLiteral("Zarvo号"), QStringLiteral("登录密码"), QStringLiteral("手机号码"), QStringLiteral("电子邮箱")};
    tableView();
    // The signed-in user read again elsewhere (the phone bound, or what the school holds of a
    // lost binding or mail, with this screen in view) shows at once.
    platform::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("ZVUserHeadChange"),
                                                              [this](const platform::Notification&) { reloadRows(); });
    getUserInfo();
}

void ZVAccountSecurityViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    if (m_first)
        m_first = false;
    else
        getUserInfo();
    m_kept.appeared();
}

void ZVAccountSecurityViewController::getUserInfo()
{
    // The strong reference keeps the screen alive until the answer comes, so the callbacks use
    // self->view() without a check.
    ui::Strong<ZVAccountSecurityViewController> self(this);
    ZVHUD::showMessage(QStringLiteral("加载中..."), view());
    ZVUserHTTPTool::userInfoWithParam(
        ZVBaseHTTPParam::paramWithDict({}),
        [self](std::shared_ptr<ZVLoginResult> result) {
            ZVHUD::hideHUDForView(self->view());
            // When the record is not adopted, the server's message is shown, or 加载失败 when it is
            // empty, and the rows keep what they showed.
            if (!ZVSignIn::adoptReloadedUser(*result)) {
                ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("加载失败") : result->message, self->view());
                return;
            }
            self->tableView()->reloadData();
        },
        [self](const ZVError&) {
            ZVHUD::hideHUDForView(self->view());
            ZVHUD::showError(QStringLiteral("网络异常"), self->view());
        });
}

// There are always four rows, one per entry of m_titleArray.
int ZVAccountSecurityViewController::numberOfRowsInSection(ui::TableView*, int) { return 4; }

ui::TableViewCell* ZVAccountSecurityViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cell1");
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    // All rows share one identifier, so the value label is made once per cell and found again by
    // its tag.
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, identifier);
        cell->textLabel()->setTextColor(ZVColorFromHexString(QStringLiteral("#666666")));
        auto* value = new ui::Label({100, 15, tableView->frame().width() - 136, 20});
        value->setTag(kValueLabelTag);
        value->setFont(ui::Font::systemFont(14));
        value->setTextAlignment(ui::TextAlignment::Right);
        // A little narrower than the row's content so the disclosure arrow never cuts the text.
        cell->contentView()->addSubview(value);
    }
    const int row = indexPath.row;
    cell->textLabel()->setText(m_titleArray.value(row));
    // The accessory is set on every call because a reused cell may come from another row. The
    // Zarvo number row opens nothing, so it gets no arrow.
    cell->setAccessoryType(row == 0 ? ui::TableViewCellAccessoryType::None : ui::TableViewCellAccessoryType::DisclosureIndicator);
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    Value value;
    switch (row) {
    case 0: value = {user ? user->userId : QString(), false}; break;
    case 1: value = {QStringLiteral("修改"), true}; break;
    case 2: value = mobileValue(user ? user->mobile : QString()); break;
    default: value = emailValue(user ? user->email : QString(), user ? user->emailStatus : QString()); break;
    }
    if (auto* label = qobject_cast<ui::Label*>(cell->contentView()->viewWithTag(kValueLabelTag))) {
        label->setText(value.text);
        label->setTextColor(ZVColorFromHexString(value.pale ? QStringLiteral("#999999") : QStringLiteral("#333333")));
    }
    return cell;
}

void ZVAccountSecurityViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // Selecting row 0 opens no screen, but the row is still deselected below.
    ui::ViewController* next = nullptr;
    switch (indexPath.row) {
    case 1: next = new ZVResetPasswordViewController(); break;
    case 2: {
        auto* phone = new ZVPhoneResetViewController();
        phone->setCodeType(1);
        next = phone;
        break;
    }
    case 3: {
        // Bound means a confirmed address ("2"): only then is the change offered first.
        auto* email = new ZVEmailModifyViewController();
        const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
        email->setTied(user && user->emailStatus == u"2");
        email->setTitle(QStringLiteral("绑定邮箱"));
        next = email;
        break;
    }
    default: break;
    }
    if (next) {
        // Without a navigation controller, the screen just made is deleted rather than shown.
        if (auto* nav = navigationController())
            nav->pushViewController(next, true);
        else
            delete next;
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
}
