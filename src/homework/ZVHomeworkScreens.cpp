#include "ZVHomeworkScreens.h"

#include "ZVQuickCheckWorkViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVWorkManageViewController.h"

void registerHomeworkScreens()
{
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVWorkManageViewController"),
                                     ZVScreenRegistry::plain<ZVWorkManageViewController>());
    // The cloud-teaching home opens quick correction by name and hands it the homework itself.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVQuickCheckWorkViewController"),
                                     ZVScreenRegistry::plain<ZVQuickCheckWorkViewController>());
}
