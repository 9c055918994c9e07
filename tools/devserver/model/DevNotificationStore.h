#pragma once
// Notifications: what was sent (by whom, when, to which ranges: a class's students or parents, or
// one colleague), one row per person it reached (read or not, and when; deleted from their inbox
// or not), revokes, the family invitations' answers, and the areas of the school picker.
#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace dev {

struct DevState;

// A range a notification is sent to: a class ("110") whose students ("100") or parents ("300")
// receive it, or one colleague ("400"/"400").
struct DevNotificationRange {
    QString rangeId;
    QString rangeType;
    QString receiverType;
    bool isClass() const { return rangeType == u"110"; }
};

struct DevNotification {
    QString notificationId;
    QString senderId;
    QString title;
    QString content;
    QString contentType;  // "1" family invitation, "2" appointment, "3" a teacher's, "4" the school's
    QString sendType;
    QString kind;         // "1" students, "2" parents, "3" colleagues
    qint64 sentAt = 0;
    bool revoked = false;
    // Shown instead of the sender's own name and post when set (the school office's notices).
    QString senderName;
    QString senderPosition;
    QJsonArray resources;
    QJsonArray familyInfos;
    QString eventId;      // a family invitation's
    QString eventStatus;  // "3" waiting, "1" accepted, "2" declined
    QList<DevNotificationRange> ranges;
    bool exists() const { return !notificationId.isEmpty(); }
};

// A notification as one receiver's inbox lists it.
struct DevInboxEntry {
    DevNotification notification;
    QString inboxId;
    bool read = false;
};

// One person a notification reached.
struct DevNotificationReceiver {
    QString userId;
    int range = 0;  // index into the notification's ranges
    bool read = false;
    qint64 readAt = 0;
    bool deleted = false;
};

// A range with how many it reached and how many of them have read.
struct DevRangeCount {
    DevNotificationRange range;
    int sent = 0;
    int read = 0;
};

class DevNotificationStore {
public:
    explicit DevNotificationStore(const DevState& s) : m_s(s) {}

    static constexpr int kPageSize = 10;

    // The people a range reaches now: a class's students or their parents, or the one colleague.
    QStringList rangeMembers(const DevNotificationRange& range) const;
    // Files a new notification (its id, time and revoked flag are the store's) with a row for
    // each person its ranges reach; returns its id.
    QString send(DevNotification n) const;

    // A notification that stands (not revoked), with its ranges.
    std::optional<DevNotification> notification(const QString& notificationId) const;
    bool reaches(const QString& notificationId, const QString& userId) const;

    // A page of a receiver's inbox (not deleted, not revoked), newest first, older than
    // `before` (0: the first page).
    QList<DevInboxEntry> inbox(const QString& userId, bool unreadOnly, qint64 before, int limit = kPageSize) const;
    // A page of what a sender sent and still keeps (not deleted, not revoked), newest first.
    QList<DevNotification> sent(const QString& senderId, qint64 before, int limit = kPageSize) const;

    // Everyone the notification reached, in the order of its ranges.
    QList<DevNotificationReceiver> receivers(const QString& notificationId) const;
    QList<DevRangeCount> rangeCounts(const QString& notificationId) const;

    // Marks the user's own inbox rows read; returns how many changed.
    int markRead(const QString& userId, const QStringList& inboxIds) const;
    void revoke(const QString& notificationId) const;
    // Takes the notification out of its sender's sent list only.
    void deleteSent(const QString& senderId, const QString& notificationId) const;
    // Takes it out of this receiver's inbox only; `id` is an inbox id or the notification's id.
    void deleteReceived(const QString& userId, const QString& id) const;

    // The standing invitation with this event that reached the user.
    std::optional<DevNotification> invitation(const QString& eventId, const QString& userId) const;
    void setEventStatus(const QString& notificationId, const QString& status) const;

    // The areas below a city or district, or the schools of a district ("" for the top):
    // [{groupId, groupName}].
    QJsonArray areasBelow(const QString& parentId) const;

    // The id an inbox row is known by on the wire.
    static QString inboxId(const QString& notificationId, const QString& userId) { return notificationId + u'0' + userId; }

private:
    const DevState& m_s;
};

} // namespace dev
