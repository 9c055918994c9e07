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
#include "ZVNotDeliteModel.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVPendingViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVWorkFormat.h"

QString ZVReceivedDetailSupport::userId()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user ? user->userId : QString();
}

QString ZVReceivedDetailSupport::token() { return ZVCommonVariable::sharedZVCommonVariable().token(); }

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

void ZVReceivedDetailSupport::deleteCopyAndLeave(ui::ViewController* screen, const QString& notificationIds)
{
    ui::Strong<ui::ViewController> self(screen);
    deleteReceived(
        notificationIds,
        [self](std::shared_ptr<ZVDeleteNot> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                deleteLost();
                return;
            }
            if (!stateIsOne(result->state)) {
                ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("删除失败") : result->message);
                return;
            }
            ZVHUD::showSuccess(result->message.isEmpty() ? QStringLiteral("删除成功") : result->message);
            platform::NotificationCenter::defaultCenter().post(QStringLiteral("begainReceivePost"));
            leave(self.get());
        },
        [](const ZVError&) { deleteLost(); });
}

void ZVReceivedDetailSupport::deleteLost()
{
    // The copy may be deleted or not: the received list, loaded again, shows what the school
    // holds, and deleting again from here is safe.
    ZVHUD::showError(ZVError::unansweredChangeText());
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("begainReceivePost"));
}

void ZVReceivedDetailSupport::loadPlainDetail(QObject* screen, ZVContentLoad& load, ui::View* host, const QString& notificationid,
                                              std::function<void(std::shared_ptr<ZVNotDeliteModel>)> shown)
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userid"), userId()},
                         {QStringLiteral("token"), token()},
                         {QStringLiteral("notificationid"), notificationid.isNull() ? QStringLiteral("") : notificationid}});
    load.setUp(host, host, 0);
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
    ui::Strong<ui::TextView> measure(new ui::TextView(ui::Rect(0, 0, width, 1)));
    measure->setFont(ui::Font::systemFont(fontSize));
    measure->setText(text);
    return float(measure->sizeThatFits({width, 1e9}).height);
}

ui::ViewController* ZVReceivedDetailSupport::screenNamed(const QString& className, const ZVScreenArgs& args)
{
    ui::ViewController* vc = ZVScreenRegistry::create(className, args);
    return vc ? vc : new ZVPendingViewController(className, args);
}

void ZVReceivedDetailSupport::leave(ui::ViewController* screen)
{
    ui::NavigationController* nav = screen->navigationController();
    if (nav && nav->topViewController() == screen)
        nav->popViewControllerAnimated(true);
}
