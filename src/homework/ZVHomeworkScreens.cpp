#include "ZVHomeworkScreens.h"

#include "ZVScreenRegistry.h"
#include "ZVWorkManageViewController.h"

void registerHomeworkScreens()
{
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVWorkManageViewController"),
                                     ZVScreenRegistry::plain<ZVWorkManageViewController>());
}
