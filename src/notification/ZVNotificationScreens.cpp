#include "ZVNotificationScreens.h"

#include "ZVReceiveNotViewController.h"
#include "ZVScreenRegistry.h"

void registerNotificationScreens()
{
    // The drawer's "已读通知" opens the centre on its received list; the composer opens it on its
    // sent list and sets what it needs itself.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVReceiveNotViewController"),
                                     ZVScreenRegistry::plain<ZVReceiveNotViewController>());
}
