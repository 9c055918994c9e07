#pragma once
#include "changeValueDelegate.h"

#include <QString>

// What the notification centre hands the sent-notification detail when a sent row is tapped.
// The centre makes that screen by its class name, "ZVSendNotificationDetailViewController",
// through ZVScreenRegistry; the screen derives from this interface so that the centre can set,
// before the push, either a server row (notificationid, contentType, sendFailureOrSuccess true)
// or an outbox row (notficId, sendFailureOrSuccess false), and the title in both cases, and
// after the push itself as the delegate.
class ZVSendNotificationDetailInput {
public:
    static constexpr const char* kClassName = "ZVSendNotificationDetailViewController";

    virtual ~ZVSendNotificationDetailInput() = default;
    virtual void setNotificationid(const QString& notificationid) = 0;
    virtual void setContentType(const QString& contentType) = 0;
    virtual void setNotficId(const QString& notficId) = 0;
    virtual void setSendFailureOrSuccess(bool sentByServer) = 0;
    virtual void setNotTitle(const QString& notTitle) = 0;
    // Held weakly: the centre outlives the detail it pushed, and the detail calls it only while
    // the centre is still on the stack below it.
    virtual void setDelegate(changeValueDelegate* delegate) = 0;
};
