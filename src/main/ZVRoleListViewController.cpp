/*
 * Runs the role list, a plain table that is refilled from the user-role request each time it
 * appears, with the signed-in account checked. Tapping the checked row or Done closes the list
 * with 0. Tapping another row moves the mark and calls changeRole; on success it signs in with the
 * returned user and token through ZVSignIn, calls the shared switched handler, and closes with 1.
 * A refusal or failure at either step puts the mark back on the previous row. ZVContentLoad
 * numbers the requests, so only the latest load's answer counts.
 */
#include "ZVRoleListViewController.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVHUD.h"
#include "ZVLoginResult.h"
#include "ZVRoleListModel.h"
#include "ZVRoleListTableViewCell.h"
#include "ZVSignIn.h"
#include "ZVUserHTTPTool.h"

namespace {
std::function<void()>& switchedHandler()
{
    // A single handler for every list, held in a function-local static; each set replaces the one
    // before.
    static std::function<void()> handler;
    return handler;
}

QString orDefault(const QString& message, const QString& fallback) { return message.isEmpty() ? fallback : message; }
} // namespace

ZVRoleListViewController::ZVRoleListViewController() = default;

void ZVRoleListViewController::setAccountSwitchedHandler(std::function<void()> handler)
{
    switchedHandler() = std::move(handler);
}

ZVRoleListViewController::~ZVRoleListViewController() = default;

// The cast relies on loadView having set a TableView as the view.
ui::TableView* ZVRoleListViewController::tableView() { return static_cast<ui::TableView*>(view()); }

void ZVRoleListViewController::loadView()
{
    auto* table = new ui::TableView(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Plain);
    table->setDataSource(this);
    table->setDelegate(this);
    setView(table);
}

void ZVRoleListViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    ui::TableView* table = tableView();
    table->setBackgroundColor(QColor(255, 255, 255));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->registerCell(QLatin1String(ZVRoleListTableViewCell::kReuseIdentifier),
                        [](const QString&) { return new ZVRoleListTableViewCell(); });
    const ui::Size size = table->size();
    // Keeps the origin at 0,0 and narrows the width to 0.85 of the old one (375 gives 318.75),
    // with 20 added to the height.
    table->setFrame({0, 0, 0.85 * size.width, size.height + 20});
}

void ZVRoleListViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    addData();
}

void ZVRoleListViewController::setCheckIndex(qint64 index)
{
    // Setting the same index again touches no model flag.
    if (index == m_checkIndex)
        return;
    // An index out of range, such as -1, is stored but flags no model.
    if (m_checkIndex >= 0 && m_checkIndex < m_dataArray.size())
        m_dataArray.at(m_checkIndex)->check = false;
    m_checkIndex = index;
    if (m_checkIndex >= 0 && m_checkIndex < m_dataArray.size())
        m_dataArray.at(m_checkIndex)->check = true;
}

void ZVRoleListViewController::tell(unsigned type)
{
    if (m_roleDelegate)
        m_roleDelegate->dismissRoleVC(this, type);
}

void ZVRoleListViewController::addData()
{
    // Under the header, where the accounts would be; the accounts listed stay as the school last
    // gave them. Every opening asks again, under the busy message.
    m_load.setUp(view(), tableView(), heightForHeaderInSection(tableView(), 0));
    // Each start returns a new sequence number; the callbacks drop any answer whose number
    // answered() rejects.
    const quint64 seq = m_load.start(view());
    ui::Strong<ZVRoleListViewController> self(this);
    ZVUserHTTPTool::userRoleWithParam(
        ZVBaseHTTPParam::paramWithDict({}),
        [self, seq](std::shared_ptr<ZVRoleListModel> result) {
            if (!self->m_load.answered(seq))
                return;
            // Only state "1" replaces the rows; any other answer keeps the old rows and shows the
            // message on the failure page.
            if (result->state == u"1") {
                self->m_load.shown();
                self->m_dataArray = result->users;
                const auto signedIn = ZVCommonVariable::sharedZVCommonVariable().user();
                // Signed out, the first account is checked. Signed in, it stays -1 until the id is
                // found, so an unmatched user checks no row.
                qint64 index = signedIn ? -1 : 0;
                for (qint64 i = 0; signedIn && i < self->m_dataArray.size(); ++i) {
                    if (self->m_dataArray.at(i)->userId == signedIn->userId) {
                        index = i;
                        break;
                    }
                }
                if (index >= 0 && index < self->m_dataArray.size()) {
                    self->m_dataArray.at(index)->check = true;
                    self->m_checkIndex = index;
                }
                self->tableView()->reloadData();
            } else {
                self->m_load.failed(orDefault(result->message, QStringLiteral("加载失败")));
            }
        },
        [self, seq](const ZVError&) {
            if (self->m_load.answered(seq))
                self->m_load.failed(QStringLiteral("网络错误"));
        });
}

void ZVRoleListViewController::completeClick() { tell(0); }

int ZVRoleListViewController::numberOfRowsInSection(ui::TableView*, int) { return int(m_dataArray.size()); }

ui::TableViewCell* ZVRoleListViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVRoleListTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVRoleListTableViewCell::kReuseIdentifier)));
    cell->setRoleModel(m_dataArray.value(indexPath.row));
    return cell;
}

ui::View* ZVRoleListViewController::viewForHeaderInSection(ui::TableView* tableView, int)
{
    const double width = tableView->width();
    auto* header = new ui::View(ui::Rect(0, 0, width, 64));
    header->setBackgroundColor(QColor(254, 254, 254));

    auto* title = new ui::Label(ui::Rect(10, 30, 100, 34));
    title->setText(QStringLiteral("选择角色"));
    title->setTextColor(ZVColorFromHexString(QStringLiteral("#516170")));
    header->addSubview(title);

    // Done sits 20 from the right edge, at x = width - 69.
    auto* done = new ui::Button(ui::Rect(width - 20 - 49, 30, 49, 28));
    done->setTitle(QStringLiteral("完成"));
    done->setTitleColor(ZVColorFromHexString(QStringLiteral("#999999")));
    done->setBorderWidth(0.5);
    done->setBorderColor(ZVColorFromHexString(QStringLiteral("#CCCCCC")));
    done->setCornerRadius(2);
    done->addTarget([this] { completeClick(); }, ui::ControlEvent::TouchUpInside, this);
    header->addSubview(done);

    // The line takes the list view's width, not the table width the header uses.
    auto* line = new ui::View(ui::Rect(0, 63, view()->width(), 1));
    line->setBackgroundColor(ZVColorFromHexString(QStringLiteral("DEDFE0")));
    header->addSubview(line);
    return header;
}

void ZVRoleListViewController::switchFailed(qint64 previousIndex)
{
    // The signed-in account keeps the mark, so that the same row can be tried again.
    setCheckIndex(previousIndex);
    tableView()->reloadData();
}

void ZVRoleListViewController::didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    const qint64 row = indexPath.row;
    // Tapping the checked row closes without a switch, and this comes before the range check.
    if (row == m_checkIndex) {
        tell(0);
        return;
    }
    if (row < 0 || row >= m_dataArray.size())
        return;
    const qint64 previous = m_checkIndex;
    // The mark moves before the request is sent; switchFailed gives it back if the switch does not
    // happen.
    setCheckIndex(row);

    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    const auto user = state.user();
    // The signed-in account goes as "currentUserId" only: no "userId" of the signed-in state.
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("currentUserId"), user ? user->userId : QString()},
                         {QStringLiteral("token"), state.token()},
                         {QStringLiteral("changeUserId"), m_dataArray.at(row)->userId}});
    ZVHUD::showMessage(QStringLiteral("切换帐号中..."));
    ui::Strong<ZVRoleListViewController> self(this);
    ZVUserHTTPTool::changeRoleWithParam(
        param,
        [self, previous](std::shared_ptr<ZVLoginResult> result) {
            if (result->state == u"1") {
                self->m_userModel = result->user;
                self->m_token = result->token;
                // Stored in a member because getUserInfo runs afterwards and reads it from there.
                self->m_checkBeforeSwitch = previous;
                self->getUserInfo();
                return;
            }
            // The busy message is hidden here only on failure; on success it stays up through
            // getUserInfo.
            ZVHUD::hideHUD();
            ZVHUD::showError(orDefault(result->message, QStringLiteral("请求错误")));
            self->switchFailed(previous);
        },
        [self, previous](const ZVError&) {
            ZVHUD::hideHUD();
            ZVHUD::showError(QStringLiteral("切换失败"));
            self->switchFailed(previous);
        });
}

void ZVRoleListViewController::getUserInfo()
{
    ui::Strong<ZVRoleListViewController> self(this);
    const qint64 previous = m_checkBeforeSwitch;
    ZVSignIn::Handlers handlers;
    handlers.succeeded = [self](int) {
        ZVHUD::hideHUD();
        // The handler is copied before the call, so a handler that replaces itself does not
        // destroy the one running.
        if (const auto handler = switchedHandler())
            handler();
        // Comes after the handler, so the application has followed the new account before the
        // delegate learns the list closes.
        self->tell(1);
    };
    handlers.failed = [self, previous](const ZVSignIn::Failure& failure) {
        ZVHUD::hideHUD();
        ZVHUD::showError(failure.text, self->view());
        self->switchFailed(previous);
    };
    ZVSignIn::userInfo(m_userModel, m_token, ZVSignIn::Entry::RoleSwitch, handlers);
}
