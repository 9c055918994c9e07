/*
 * Builds the sheets for ActionSheetManager: each call makes an action-sheet alert with a title and
 * no message, adds one action per block through actionRunning, and presents it animated on the
 * given view controller, which then holds the blocks inside the actions.
 */
#include "ActionSheetManager.h"

#include "AlertController.h"

namespace {
// Wraps a block in an action handler that checks it first, so a button given an empty block does
// nothing when chosen rather than calling an empty function.
ui::AlertAction actionRunning(const QString& title, ui::AlertAction::Style style, ActionSheetManager::Block block)
{
    return ui::AlertAction::action(title, style, [block = std::move(block)] {
        if (block)
            block();
    });
}
} // namespace

void ActionSheetManager::showWithTitle(const QString& title, const QString& sure, const QString& negate,
                                       ui::ViewController* on, Block sureBlock, Block negateBlock)
{
    // Without a controller to present on, no sheet is built and neither block ever runs.
    if (!on)
        return;
    auto* sheet = ui::AlertController::alertControllerWithTitle(title, QString(), ui::AlertController::Style::ActionSheet);
    sheet->addAction(actionRunning(sure, ui::AlertAction::Style::Destructive, std::move(sureBlock)));
    sheet->addAction(actionRunning(negate, ui::AlertAction::Style::Default, std::move(negateBlock)));
    on->presentViewController(sheet, true);
}

void ActionSheetManager::showActionWithTitle(const QString& title, const QString& sure, const QString& negate,
                                             ui::ViewController* on, Block sureBlock, Block negateBlock)
{
    // Same rule as showWithTitle: no controller means no sheet and no block runs.
    if (!on)
        return;
    auto* sheet = ui::AlertController::alertControllerWithTitle(title, QString(), ui::AlertController::Style::ActionSheet);
    sheet->addAction(actionRunning(sure, ui::AlertAction::Style::Default, std::move(sureBlock)));
    sheet->addAction(actionRunning(negate, ui::AlertAction::Style::Default, std::move(negateBlock)));
    sheet->addAction(ui::AlertAction::action(QStringLiteral("取消"), ui::AlertAction::Style::Cancel));
    on->presentViewController(sheet, true);
}
