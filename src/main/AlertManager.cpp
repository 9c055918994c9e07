/*
 * Builds and presents alerts. With no screen to present on, the alert is deleted unshown.
 * alertViewClickedButtonAtIndex() serves the index-based path from the two stored blocks.
 */
#include "AlertManager.h"

#include "AlertController.h"

void AlertManager::showWithTitle(const QString& title, const QString& message, const QString& sure,
                                 const QString& negate, ui::ViewController* on, Block sure_, Block negate_)
{
    auto* alert = ui::AlertController::alertControllerWithTitle(title, message, ui::AlertController::Style::Alert);
    // Adding negate first gives it the first place and confirm the second, the same order the
    // index handler takes as 0 and 1.
    alert->addAction(ui::AlertAction::action(negate, ui::AlertAction::Style::Default, std::move(negate_)));
    alert->addAction(ui::AlertAction::action(sure, ui::AlertAction::Style::Default, std::move(sure_)));
    if (on)
        on->presentViewController(alert, true);
    else
        delete alert;
}

void AlertManager::showWithTitle(const QString& title, const QString& message, const QString& sure,
                                 ui::ViewController* on, Block sure_)
{
    auto* alert = ui::AlertController::alertControllerWithTitle(title, message, ui::AlertController::Style::Alert);
    alert->addAction(ui::AlertAction::action(sure, ui::AlertAction::Style::Default, std::move(sure_)));
    if (on)
        on->presentViewController(alert, true);
    else
        delete alert;
}

void AlertManager::alertViewClickedButtonAtIndex(int index)
{
    // Any index other than 0 or 1 runs nothing.
    if (index == 1) {
        if (sureBlock)
            sureBlock();
    } else if (index == 0) {
        if (negateBlock)
            negateBlock();
        else if (sureBlock)
            sureBlock();
    }
}
