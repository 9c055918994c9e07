#include "ZVNotificationScreens.h"
#include "NotificationCenter.h"
#include "ZVNotificaOutbox.h"
#include "ZVSignIn.h"

#include "ZVReceiveNotViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVSendCharacterViewController.h"
#include "ZVSendNotificationDetailViewController.h"

#include "ZVAppointTeacherViewController.h"
#include "ZVClubApplyViewController.h"
#include "ZVClubNotificationViewController.h"
#include "ZVHomeInviteViewController.h"
#include "ZVHomeWorkViewController.h"
#include "ZVSchoolNotificationViewController.h"
#include "ZVSearchViewController.h"
#include "ZVSendSchoolViewController.h"

namespace {

// The details of received notifications take the three ids the drawer, a push or the centre's
// received list hand over.
template <class Screen>
ZVScreenRegistry::Factory receivedDetail()
{
    return [](const ZVScreenArgs& a) -> ui::ViewController* {
        auto* vc = new Screen();
        vc->setNotificationid(a.notificationId);
        vc->setContentType(a.contentType);
        vc->setInboxId(a.inboxId);
        return vc;
    };
}

void registerReceivedDetailScreens()
{
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVHomeInviteViewController"), receivedDetail<ZVHomeInviteViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVAppointTeacherViewController"), receivedDetail<ZVAppointTeacherViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVSchoolNotificationViewController"),
                                     receivedDetail<ZVSchoolNotificationViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVHomeWorkViewController"), receivedDetail<ZVHomeWorkViewController>());
    // Screens nothing opens yet, known by name so that a future row or push can.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVSendSchoolViewController"), ZVScreenRegistry::plain<ZVSendSchoolViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVClubApplyViewController"), ZVScreenRegistry::plain<ZVClubApplyViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVClubNotificationViewController"),
                                     ZVScreenRegistry::plain<ZVClubNotificationViewController>());
    // The school picker's search button opens the name search by this name.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVSearchViewController"), ZVScreenRegistry::plain<ZVSearchViewController>());
}

} // namespace

void registerNotificationScreens()
{
    // A sign-in asks about the notices the teacher was told might not have gone, so that one found
    // sent is told wherever the teacher goes first, as a lost publication is by the home.
    static const bool observing = [] {
        auto& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(&center, ZVSignIn::signedInNotification(), [](const platform::Notification& note) {
            ZVNotificaOutbox::settleEntriesOfUser(note.userInfo.value(QStringLiteral("userId")).toString());
        });
        return true;
    }();
    Q_UNUSED(observing);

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

    // The details of received notifications, opened by the drawer, a push or the received list.
    registerReceivedDetailScreens();
}
