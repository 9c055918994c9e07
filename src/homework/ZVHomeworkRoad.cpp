#include "ZVHomeworkRoad.h"

#include "NavigationController.h"
#include "ZVPendingViewController.h"

void ZVHomeworkRoad::pushPending(ui::NavigationController* nav, const QString& className)
{
    if (nav)
        nav->pushViewController(new ZVPendingViewController(className, {}), true);
}
