/*
 * Shared helpers for the received-notification detail screens. They read the signed-in user's id
 * and token, build the school's requests, delete this user's copy, measure text and build the
 * delete sheet. A copy delete runs from deleteCopyAndLeave to deleteReceived. When no usable
 * answer comes back, settleLostDelete hands readReceivedPage to ZVLostDeletion, which reads the
 * received list from its first page. Its verdict leads to copyDeleted plus leave, to
 * deleteNotKnown, or to deleteLost, and each of these posts to the default notification centre so
 * the received list reloads.
 */
#include "ZVReceivedDetailSupport.h"

#include "AlertController.h"
#include "Font.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "TextView.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonVariable.h"
#include "ZVDeleteNot.h"
#include "ZVHUD.h"
#include "ZVLostChanges.h"
#include "ZVLostDeletion.h"
#include "ZVNoticationListModel.h"
#include "ZVNoticationModel.h"
#include "ZVNotDeliteModel.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVPendingViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVWorkFormat.h"

QString ZVReceivedDetailSupport::userId()
{
    // With no signed-in user the id is an empty QString rather than a dereference of a null user.
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user ? user->userId : QString();
}

QString ZVReceivedDetailSupport::token() { return ZVCommonVariable::sharedZVCommonVariable().token(); }

// Only the value 1 counts, so a state of 2 or -1 is treated like 0.
bool ZVReceivedDetailSupport::stateIsOne(const QString& state) { return ZVWorkFormat::integerValue(state) == 1; }

void ZVReceivedDetailSupport::deleteReceived(const QString& notificationIds,
                                             std::function<void(std::shared_ptr<ZVDeleteNot>)> success,
                                             std::function<void(const ZVError&)> failure)
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userId"), userId()},
                         {QStringLiteral("token"), token()},
                         {QStringLiteral("notificationIds"), notificationIds.isNull() ? QStringLiteral("") : notificationIds}});
    ZVNoticationHTTPTool::deleteReceiveNotificationWithParam(param, std::move(success), std::move(failure));
}

void ZVReceivedDetailSupport::deleteCopyAndLeave(ui::ViewController* screen, const QString& notificationIds, const QString& time)
{
    // The callbacks below capture self rather than the raw screen and hand it back to leave once
    // the delete ends.
    ui::Strong<ui::ViewController> self(screen);
    // copyDeleted posts its notifications before leave pops the screen, so the centre hears of the
    // delete even when the pop does nothing.
    const auto done = [self, notificationIds](const QString& message) {
        ZVHUD::showSuccess(message.isEmpty() ? QStringLiteral("删除成功") : message);
        copyDeleted(notificationIds);
        leave(self.get());
    };
    // A lost delete that the list shows as gone calls done with a null QString, which is empty, so
    // the toast falls back to "删除成功".
    const auto lost = [done, notificationIds, time] { settleLostDelete(notificationIds, time, [done] { done(QString()); }); };
    deleteReceived(
        notificationIds,
        [done, lost](std::shared_ptr<ZVDeleteNot> result) {
            // A reply that is not an answer by ZVLostChanges' rule takes the same path as a
            // network failure, because the delete may or may not have happened.
            if (!ZVLostChanges::isAnswer(result.get())) {
                lost();
                return;
            }
            // A refusal leaves the screen in place and posts nothing.
            if (!stateIsOne(result->state)) {
                ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("删除失败") : result->message);
                return;
            }
            done(result->message);
        },
        [lost](const ZVError&) { lost(); });
}

void ZVReceivedDetailSupport::settleLostDelete(const QString& id, const QString& time, std::function<void()> deleted)
{
    // Without an id there is nothing to look for in the list, so the outcome stays unknown.
    if (id.isEmpty()) {
        deleteLost();
        return;
    }
    // The time is parsed as an integer: "1234" gives 1234, while "" or "abc" gives 0. Held::No
    // means the list no longer holds the id; Unknown goes to deleteNotKnown; anything else means
    // it is still held.
    ZVLostDeletion{{id}, {time.toLongLong()}}.settleFromStart(&readReceivedPage, [id, deleted = std::move(deleted)](ZVLostChanges::Held held) {
        if (held == ZVLostChanges::Held::No)
            deleted();
        else if (held == ZVLostChanges::Held::Unknown)
            deleteNotKnown(id);
        else
            deleteLost();
    });
}

void ZVReceivedDetailSupport::readReceivedPage(qint64 before, std::function<void(const ZVLostDeletion::Page*)> got)
{
    // The centre's own pages, as it would load them.
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    // before goes out as receiveTime, so 0 asks for the first page.
    param.addDictionary({{QStringLiteral("userid"), userId()},
                         {QStringLiteral("receiveTime"), QString::number(before)},
                         {QStringLiteral("token"), token()},
                         {QStringLiteral("state"), QStringLiteral("1")}});
    ZVNoticationHTTPTool::noticationWithParam(
        param,
        [got](std::shared_ptr<ZVNoticationListModel> result) {
            // got receives nullptr for an unanswered read and for a refused one alike.
            if (!ZVLostChanges::isAnswer(result.get()) || !stateIsOne(result->state)) {
                got(nullptr);
                return;
            }
            // The invitation deletes by the notification's id, the others by the inbox id: a row
            // naming the id either way still holds it.
            ZVLostDeletion::Page page;
            // Each row adds two ids, so 10 rows give 20 ids while rows stays 10.
            for (const auto& row : std::as_const(result->notifications))
                page.ids << row->inBoxId << row->notificationId;
            page.rows = result->notifications.size();
            // An empty page reports 0 as its last time.
            page.lastTime = result->notifications.isEmpty() ? 0 : result->notifications.last()->time.toLongLong();
            // page lives on this callback's stack, so the pointer is valid only during the call to
            // got.
            got(&page);
        },
        [got](const ZVError&) { got(nullptr); });
}

void ZVReceivedDetailSupport::deleteLost()
{
    // The copy may be deleted or not: the received list, loaded again, shows what the school
    // holds, and deleting again from here is safe.
    ZVHUD::showError(ZVError::unansweredChangeText());
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("begainReceivePost"));
}

void ZVReceivedDetailSupport::deleteNotKnown(const QString& id)
{
    // The toast and the reload come first, then the centre is told which id is still in question.
    deleteLost();
    platform::NotificationCenter::defaultCenter().post(deleteNotKnownNotification(), nullptr, {{QStringLiteral("id"), id}});
}

void ZVReceivedDetailSupport::copyDeleted(const QString& id)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // The id-carrying notice goes out before the reload, so the row is removed before the list is
    // read again.
    center.post(copyDeletedNotification(), nullptr, {{QStringLiteral("id"), id}});
    center.post(QStringLiteral("begainReceivePost"));
}

const QString& ZVReceivedDetailSupport::copyDeletedNotification()
{
    // A function-local static is built once, and the returned reference stays valid for the
    // program's life.
    static const QString name = QStringLiteral("ZVReceivedCopyDeleted");
    return name;
}

const QString& ZVReceivedDetailSupport::deleteNotKnownNotification()
{
    static const QString name = QStringLiteral("ZVReceivedDeleteNotKnown");
    return name;
}

void ZVReceivedDetailSupport::loadPlainDetail(QObject* screen, ZVContentLoad& load, ui::View* host, const QString& notificationid,
                                              std::function<void(std::shared_ptr<ZVNotDeliteModel>)> shown)
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userid"), userId()},
                         {QStringLiteral("token"), token()},
                         {QStringLiteral("notificationid"), notificationid.isNull() ? QStringLiteral("") : notificationid}});
    load.setUp(host, host, 0);
    // Only shown is given; the other request options keep their defaults.
    load.request(screen, &ZVNoticationHTTPTool::notDetailWithParam, param, {std::move(shown)});
}

ui::AlertController* ZVReceivedDetailSupport::deleteSheet(const QString& title, std::function<void()> onDelete)
{
    auto* sheet = ui::AlertController::alertControllerWithTitle(title, QString(), ui::AlertController::Style::ActionSheet);
    sheet->addAction(ui::AlertAction::action(QStringLiteral("删除"), ui::AlertAction::Style::Destructive, std::move(onDelete)));
    sheet->addAction(ui::AlertAction::action(QStringLiteral("取消"), ui::AlertAction::Style::Cancel));
    return sheet;
}

float ZVReceivedDetailSupport::heightForString(const QString& text, float fontSize, float width)
{
    // The view is as wide as the target and 1 point tall; sizeThatFits is given a height of 1e9,
    // so the text never hits a height limit and the height it reports is what the whole text
    // needs.
    ui::Strong<ui::TextView> measure(new ui::TextView(ui::Rect(0, 0, width, 1)));
    measure->setFont(ui::Font::systemFont(fontSize));
    measure->setText(text);
    return float(measure->sizeThatFits({width, 1e9}).height);
}

ui::ViewController* ZVReceivedDetailSupport::screenNamed(const QString& className, const ZVScreenArgs& args)
{
    ui::ViewController* vc = ZVScreenRegistry::create(className, args);
    // When the registry has no screen for the class name, a pending screen built from the same
    // name and arguments is returned, so the caller never gets null.
    return vc ? vc : new ZVPendingViewController(className, args);
}

void ZVReceivedDetailSupport::leave(ui::ViewController* screen)
{
    // A screen outside any navigation stack has no navigation controller, and nothing happens.
    ui::NavigationController* nav = screen->navigationController();
    if (nav && nav->topViewController() == screen)
        nav->popViewControllerAnimated(true);
}
