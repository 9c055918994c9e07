#include "ZVNotificationScreens.h"

#include "ZVReceiveNotViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVSendCharacterViewController.h"
#include "ZVSendNotificationDetailViewController.h"

void registerNotificationScreens()
{
    // The drawer's "已读通知" opens the centre on its received list; the composer opens it on its
    // sent list and sets what it needs itself.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVReceiveNotViewController"),
                                     ZVScreenRegistry::plain<ZVReceiveNotViewController>());

    // Composing: the drawer's "发通知" opens the receiver-kind screen; the centre's sent and outbox
    // rows open the sent detail and set what it shows through ZVSendNotificationDetailInput.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVSendCharacterViewController"),
                                     ZVScreenRegistry::plain<ZVSendCharacterViewController>());
    ZVScreenRegistry::registerScreen(QLatin1String(ZVSendNotificationDetailInput::kClassName),
                                     ZVScreenRegistry::plain<ZVSendNotificationDetailViewController>());
}
