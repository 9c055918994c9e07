#pragma once
#include <QString>
#include <QtGlobal>

// What the sent-notification detail tells the notification centre that opened it: the outbox
// entry with that id (decimal text) has left the outbox, deleted or sent again.
class changeValueDelegate {
public:
    virtual ~changeValueDelegate() = default;
    virtual void changeValue(const QString& notficId) = 0;
    // A revoke or delete of the sent notice of that id (sent at `sentAt`, the school's
    // milliseconds) got no answer, and the school's sent list could not be asked about it either:
    // the user was told to try again safely. The centre asks the list again by itself until it can,
    // and tells `done` once it finds the notice gone.
    virtual void removalNotKnown(const QString& notificationId, qint64 sentAt, const QString& done)
    {
        Q_UNUSED(notificationId);
        Q_UNUSED(sentAt);
        Q_UNUSED(done);
    }
    // The detail has learnt and told since what became of that notice's revoke or delete.
    virtual void removalKnown(const QString& notificationId) { Q_UNUSED(notificationId); }
    // The school revoked or deleted the sent notice of that id (the detail told the teacher so):
    // it has left the school's sent list, whether or not the list can be read again now.
    virtual void removed(const QString& notificationId) { removalKnown(notificationId); }
};
