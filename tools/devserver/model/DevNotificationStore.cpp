/*
 * Keeps notifications in SQL tables: one row per notification, its ranges in order, one receiver
 * row per person reached, and the school picker's areas. `file` writes all three notification
 * tables together. `send` uses it for new notifications with a fresh id and time, and `seed` uses
 * it for demo data before marking who has read each. Inbox and sent lists are read a page at a
 * time, newest first, with the previous page's last send time as the cursor. Revoking and deleting
 * only set flags, and each read hides the rows those flags exclude.
 */
#include "DevNotificationStore.h"
#include "DevDatabase.h"
#include "DevFileTypes.h"
#include "DevSchoolStore.h"
#include "DevServer.h"

#include <algorithm>
#include <limits>

namespace dev {

namespace {

// Runs each statement in turn. Each index comes after the table it covers, because an index can
// only be created on a table that already exists.
void createTables(DevState& s)
{
    for (const char* ddl : {
             "CREATE TABLE notifications(notification_id INTEGER PRIMARY KEY, sender_id TEXT NOT NULL REFERENCES people(user_id),"
             " title TEXT NOT NULL, content TEXT NOT NULL, content_type TEXT NOT NULL, send_type TEXT NOT NULL, kind TEXT NOT NULL,"
             " sent_at INTEGER NOT NULL, revoked INTEGER NOT NULL DEFAULT 0, revoked_at INTEGER, sender_deleted INTEGER NOT NULL DEFAULT 0,"
             " sender_name TEXT NOT NULL DEFAULT '', sender_position TEXT NOT NULL DEFAULT '',"
             " resources_json TEXT NOT NULL DEFAULT '', family_json TEXT NOT NULL DEFAULT '',"
             " event_id TEXT NOT NULL DEFAULT '', event_status TEXT NOT NULL DEFAULT '')",
             // The sender's sent list, a page at a time.
             "CREATE INDEX notifications_sent ON notifications(sender_id, sent_at DESC, notification_id DESC)"
             " WHERE revoked = 0 AND sender_deleted = 0",
             "CREATE INDEX notifications_event ON notifications(event_id) WHERE event_id <> ''",
             "CREATE TABLE notification_ranges(notification_id INTEGER NOT NULL REFERENCES notifications(notification_id), seq INTEGER NOT NULL,"
             " range_id TEXT NOT NULL, range_type TEXT NOT NULL, receiver_type TEXT NOT NULL, PRIMARY KEY(notification_id, seq))",
             // One row per person reached; the send time is kept here too, so that an inbox page
             // is read off one index.
             "CREATE TABLE notification_receivers(notification_id INTEGER NOT NULL REFERENCES notifications(notification_id),"
             " user_id TEXT NOT NULL REFERENCES people(user_id), range_seq INTEGER NOT NULL, sort INTEGER NOT NULL, inbox_id TEXT NOT NULL,"
             " sent_at INTEGER NOT NULL, read_state INTEGER NOT NULL DEFAULT 0, read_at INTEGER, deleted INTEGER NOT NULL DEFAULT 0,"
             " PRIMARY KEY(notification_id, user_id))",
             "CREATE INDEX receivers_inbox ON notification_receivers(user_id, sent_at DESC, notification_id DESC) WHERE deleted = 0",
             "CREATE INDEX receivers_unread ON notification_receivers(user_id, sent_at DESC, notification_id DESC)"
             " WHERE deleted = 0 AND read_state = 0",
             "CREATE INDEX receivers_state ON notification_receivers(notification_id, read_state, sort)",
             "CREATE INDEX receivers_box ON notification_receivers(inbox_id)",
             // The cities, districts and schools of the school picker.
             "CREATE TABLE picker_areas(area_id TEXT PRIMARY KEY, parent_id TEXT NOT NULL, name TEXT NOT NULL, sort INTEGER NOT NULL)",
             "CREATE INDEX picker_areas_parent ON picker_areas(parent_id, sort)",
         })
        Sql::run(s, QString::fromLatin1(ddl));
}

// The shared select list. Its order must match the positions `fromRow` reads. `inbox` appends two
// more columns after it, read at `kColumnCount` and `kColumnCount + 1`.
const QString kColumns = QStringLiteral(
    "n.notification_id, n.sender_id, n.title, n.content, n.content_type, n.send_type, n.kind, n.sent_at, n.revoked,"
    " n.sender_name, n.sender_position, n.resources_json, n.family_json, n.event_id, n.event_status");
// Must equal the number of columns in `kColumns`, so that the columns `inbox` appends start at
// index 15.
constexpr int kColumnCount = 15;

// Reads by position in `kColumns` and leaves `ranges` empty; only `notification` fills them,
// through `rangesOf`.
DevNotification fromRow(const Sql& q)
{
    DevNotification n;
    n.notificationId = q.text(0);
    n.senderId = q.text(1);
    n.title = q.text(2);
    n.content = q.text(3);
    n.contentType = q.text(4);
    n.sendType = q.text(5);
    n.kind = q.text(6);
    n.sentAt = q.integer(7);
    n.revoked = q.integer(8) != 0;
    n.senderName = q.text(9);
    n.senderPosition = q.text(10);
    n.resources = q.array(11);
    n.familyInfos = q.array(12);
    n.eventId = q.text(13);
    n.eventStatus = q.text(14);
    return n;
}

// Returns ranges in `seq` order, the order `file` stored them in. So a receiver's `range_seq` is
// also an index into this list.
QList<DevNotificationRange> rangesOf(const DevState& s, const QString& notificationId)
{
    QList<DevNotificationRange> out;
    Sql q(s, QStringLiteral("SELECT range_id, range_type, receiver_type FROM notification_ranges WHERE notification_id = ? ORDER BY seq"));
    q.bind(notificationId.toLongLong());
    while (q.next())
        out.append({q.text(0), q.text(1), q.text(2)});
    return out;
}

// Files the notification under its own id, with its ranges and a row for everyone they reach.
// Lists page by send time, so a time another notification has moves on by a millisecond.
void file(const DevState& s, DevNotification n)
{
    const qint64 id = n.notificationId.toLongLong();
    // The inbox and sent cursors compare only `sent_at < before`. Two notifications sharing a time
    // could straddle a page boundary, and the second would be skipped.
    n.sentAt = unusedTime(s, QStringLiteral("SELECT 1 FROM notifications WHERE sent_at = ?"), {}, n.sentAt);
    n.resources = typedFiles(n.resources);
    Sql::run(s,
             QStringLiteral("INSERT INTO notifications(notification_id, sender_id, title, content, content_type, send_type, kind, sent_at,"
                            " sender_name, sender_position, resources_json, family_json, event_id, event_status)"
                            " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, n.senderId, n.title, n.content, n.contentType, n.sendType, n.kind, n.sentAt, n.senderName, n.senderPosition,
              jsonText(n.resources), jsonText(n.familyInfos), n.eventId, n.eventStatus});
    const DevNotificationStore store(s);
    // User ids already given a receiver row. The receivers table's key is (notification_id,
    // user_id), so a second insert for the same person would fail without this check.
    QStringList reached;
    for (int seq = 0; seq < n.ranges.size(); ++seq) {
        const DevNotificationRange& r = n.ranges[seq];
        // `seq` is the range's position. `range_seq` in the receiver rows refers back to it, and
        // `rangeCounts` joins on it.
        Sql::run(s, QStringLiteral("INSERT INTO notification_ranges(notification_id, seq, range_id, range_type, receiver_type) VALUES(?, ?, ?, ?, ?)"),
                 {id, seq, r.rangeId, r.rangeType, r.receiverType});
        // Someone two ranges reach gets it once, counted in the first.
        for (const QString& user : store.rangeMembers(r)) {
            if (reached.contains(user))
                continue;
            reached.append(user);
            // `sort` runs on across all ranges. For range 0 reaching u1 and u2 and range 1
            // reaching u2 and u3, the rows are u1 (seq 0, sort 1), u2 (seq 0, sort 2) and u3 (seq
            // 1, sort 3). `sent_at` is copied so that the inbox indexes can order rows without the
            // notifications table.
            Sql::run(s,
                     QStringLiteral("INSERT INTO notification_receivers(notification_id, user_id, range_seq, sort, inbox_id, sent_at)"
                                    " VALUES(?, ?, ?, ?, ?, ?)"),
                     {id, user, seq, qint64(reached.size()), DevNotificationStore::inboxId(n.notificationId, user), n.sentAt});
        }
    }
}

// The demo notifications (their times counted back from now, with who had read each) and the
// picker's areas.
void seed(DevState& s)
{
    const QJsonObject data = s.loadData(QStringLiteral("notifications.json"));
    const qint64 now = s.now();
    for (const QJsonValue v : data.value(QStringLiteral("notifications")).toArray()) {
        const QJsonObject o = v.toObject();
        DevNotification n;
        n.notificationId = jsonField(o, "notificationId");
        n.senderId = jsonField(o, "senderId");
        n.title = jsonField(o, "title");
        n.content = jsonField(o, "content");
        n.contentType = jsonField(o, "contentType");
        n.sendType = jsonField(o, "sendType");
        n.kind = jsonField(o, "type");
        // Minutes are turned into milliseconds: 90 minutes ago gives now − 5,400,000. Fractions of
        // a millisecond are cut off by the cast.
        n.sentAt = now - qint64(o.value(QStringLiteral("minutesAgo")).toDouble() * 60000);
        n.senderName = jsonField(o, "userName");
        n.senderPosition = jsonField(o, "userPosition");
        n.resources = o.value(QStringLiteral("resources")).toArray();
        n.familyInfos = o.value(QStringLiteral("familyInfos")).toArray();
        n.eventId = jsonField(o, "eventId");
        n.eventStatus = jsonField(o, "eventStatus");
        for (const QJsonValue r : o.value(QStringLiteral("receivers")).toArray())
            n.ranges.append({jsonField(r.toObject(), "rangeId"), jsonField(r.toObject(), "rangeType"), jsonField(r.toObject(), "receiverType")});
        // `file` works on a copy, so `n` keeps its id for the read marks below. The stored time
        // may have moved on by a millisecond, but `n.sentAt` here has not.
        file(s, n);
        for (const QJsonValue reader : o.value(QStringLiteral("read")).toArray()) {
            // A read mark must update exactly one receiver row. A reader the notification never
            // reached stops seeding with an error. `read_at` is the seeding time, not the send
            // time.
            if (Sql::run(s, QStringLiteral("UPDATE notification_receivers SET read_state = 1, read_at = ? WHERE notification_id = ? AND user_id = ?"),
                         {now, n.notificationId.toLongLong(), reader.toString()})
                != 1)
                throw DevDbError("notifications.json: " + reader.toString().toStdString() + " has read " + n.notificationId.toStdString()
                                 + ", which never reached them");
        }
    }
    // Each key is a parent id, and its array holds that parent's children. `sort` restarts at 1
    // for each parent and follows the order of the array, which `areasBelow` returns in.
    const QJsonObject areas = data.value(QStringLiteral("areas")).toObject();
    for (auto it = areas.begin(); it != areas.end(); ++it) {
        int sort = 0;
        for (const QJsonValue a : it.value().toArray())
            Sql::run(s, QStringLiteral("INSERT INTO picker_areas(area_id, parent_id, name, sort) VALUES(?, ?, ?, ?)"),
                     {jsonField(a.toObject(), "groupId"), it.key(), jsonField(a.toObject(), "groupName"), ++sort});
    }
}

// Ties this store's table creation and seeding to the name "notifications".
const DevStoreSchema notificationSchema(30, "notifications", createTables, seed);

} // namespace

// Membership is looked up at call time, so `file` records who a range reached when the
// notification was filed. A non-class range reaches its one person only if that person exists.
QStringList DevNotificationStore::rangeMembers(const DevNotificationRange& range) const
{
    const DevSchoolStore school(m_s);
    if (!range.isClass())
        return school.person(range.rangeId).exists() ? QStringList{range.rangeId} : QStringList{};
    QStringList out;
    for (const DevPerson& student : school.studentsOf(range.rangeId)) {
        // Any receiver type other than "300" reaches the class's students. With "300", each
        // student's parents are added, and a parent of two students in the class appears once.
        if (range.receiverType != u"300") {
            out.append(student.userId);
            continue;
        }
        for (const QString& parent : school.parentsOf(student.userId))
            if (!out.contains(parent))
                out.append(parent);
    }
    return out;
}

QString DevNotificationStore::send(DevNotification n) const
{
    // The floor passed to `nextId` is the larger of 9501 and one past the highest filed id. For
    // example, when ids already reach 9600 the floor is 9601.
    const qint64 highest = Sql::scalar(m_s, QStringLiteral("SELECT COALESCE(MAX(notification_id), 0) FROM notifications"), {}, 0).toLongLong();
    n.notificationId = QString::number(m_s.db->nextId(QStringLiteral("notification"), std::max<qint64>(9501, highest + 1)));
    // Whatever the caller set for time and revoked is replaced here, as is the id above.
    n.sentAt = m_s.now();
    n.revoked = false;
    file(m_s, n);
    return n.notificationId;
}

std::optional<DevNotification> DevNotificationStore::notification(const QString& notificationId) const
{
    // A non-numeric id finds nothing, rather than being looked up as 0.
    bool numeric = false;
    const qint64 id = notificationId.toLongLong(&numeric);
    if (!numeric)
        return std::nullopt;
    // A revoked notification reads as absent, just like an unknown one.
    Sql q(m_s, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM notifications n WHERE n.notification_id = ? AND n.revoked = 0"));
    q.bind(id);
    if (!q.next())
        return std::nullopt;
    DevNotification n = fromRow(q);
    n.ranges = rangesOf(m_s, n.notificationId);
    return n;
}

// Checks only that a receiver row exists. A row the user deleted, or one whose notification was
// revoked, still counts.
bool DevNotificationStore::reaches(const QString& notificationId, const QString& userId) const
{
    return Sql::scalar(m_s, QStringLiteral("SELECT 1 FROM notification_receivers WHERE notification_id = ? AND user_id = ?"),
                       {notificationId.toLongLong(), userId})
        .isValid();
}

QList<DevInboxEntry> DevNotificationStore::inbox(const QString& userId, bool unreadOnly, qint64 before, int limit) const
{
    // Each filter spelled as its index is, so that a page is read off the index.
    const QString filter = unreadOnly ? QStringLiteral("r.deleted = 0 AND r.read_state = 0") : QStringLiteral("r.deleted = 0");
    Sql q(m_s, QStringLiteral("SELECT ") + kColumns
                   + QStringLiteral(", r.inbox_id, r.read_state FROM notification_receivers r"
                                    " JOIN notifications n ON n.notification_id = r.notification_id"
                                    " WHERE r.user_id = ? AND ")
                   + filter
                   + QStringLiteral(" AND r.sent_at < ? AND n.revoked = 0 ORDER BY r.sent_at DESC, r.notification_id DESC LIMIT ?"));
    // A `before` of 0 or less reads from the newest. For the next page, pass the `sent_at` of the
    // last entry returned: after a page ending at 1000, `before` = 1000 yields only earlier times.
    q.bind(userId).bind(before > 0 ? before : std::numeric_limits<qint64>::max()).bind(limit);
    QList<DevInboxEntry> out;
    while (q.next())
        out.append({fromRow(q), q.text(kColumnCount), q.integer(kColumnCount + 1) != 0});
    return out;
}

QList<DevNotification> DevNotificationStore::sent(const QString& senderId, qint64 before, int limit) const
{
    // Spelled like the `notifications_sent` index's filter, so that a page is read off that index.
    Sql q(m_s, QStringLiteral("SELECT ") + kColumns
                   + QStringLiteral(" FROM notifications n WHERE n.sender_id = ? AND n.revoked = 0 AND n.sender_deleted = 0 AND n.sent_at < ?"
                                    " ORDER BY n.sent_at DESC, n.notification_id DESC LIMIT ?"));
    q.bind(senderId).bind(before > 0 ? before : std::numeric_limits<qint64>::max()).bind(limit);
    QList<DevNotification> out;
    while (q.next())
        out.append(fromRow(q));
    return out;
}

QList<DevNotificationReceiver> DevNotificationStore::receivers(const QString& notificationId) const
{
    QList<DevNotificationReceiver> out;
    // Includes rows the receiver deleted. An unread row's missing `read_at` comes back as 0.
    // Ordering by `sort` gives the order in which `file` reached people.
    Sql q(m_s, QStringLiteral("SELECT user_id, range_seq, read_state, COALESCE(read_at, 0), deleted FROM notification_receivers"
                              " WHERE notification_id = ? ORDER BY sort"));
    q.bind(notificationId.toLongLong());
    while (q.next())
        out.append({q.text(0), int(q.integer(1)), q.integer(2) != 0, q.integer(3), q.integer(4) != 0});
    return out;
}

QList<DevRangeCount> DevNotificationStore::rangeCounts(const QString& notificationId) const
{
    QList<DevRangeCount> out;
    // The LEFT JOIN keeps a range that reached nobody, with 0 sent and 0 read. `COUNT(r.user_id)`
    // counts only joined rows, and `read_state` being 0 or 1 makes the sum the read count: three
    // people with two read gives 3 and 2. Someone two ranges reach has only one row, so they are
    // counted in the first range only.
    Sql q(m_s, QStringLiteral("SELECT g.range_id, g.range_type, g.receiver_type, COUNT(r.user_id), COALESCE(SUM(r.read_state), 0)"
                              " FROM notification_ranges g LEFT JOIN notification_receivers r"
                              " ON r.notification_id = g.notification_id AND r.range_seq = g.seq"
                              " WHERE g.notification_id = ? GROUP BY g.seq ORDER BY g.seq"));
    q.bind(notificationId.toLongLong());
    while (q.next())
        out.append({{q.text(0), q.text(1), q.text(2)}, int(q.integer(3)), int(q.integer(4))});
    return out;
}

int DevNotificationStore::markRead(const QString& userId, const QStringList& inboxIds) const
{
    // Only unread rows of this user change. An id that is already read, repeated, or another
    // user's adds 0, and the first `read_at` is kept.
    int changed = 0;
    for (const QString& box : inboxIds)
        changed += Sql::run(m_s,
                            QStringLiteral("UPDATE notification_receivers SET read_state = 1, read_at = ?"
                                           " WHERE inbox_id = ? AND user_id = ? AND read_state = 0"),
                            {m_s.now(), box, userId});
    return changed;
}

void DevNotificationStore::revoke(const QString& notificationId) const
{
    // Only the first call stamps `revoked_at`. Receiver rows stay in place, but inbox,
    // notification and invitation all skip revoked notifications.
    Sql::run(m_s, QStringLiteral("UPDATE notifications SET revoked = 1, revoked_at = ? WHERE notification_id = ? AND revoked = 0"),
             {m_s.now(), notificationId.toLongLong()});
}

void DevNotificationStore::deleteSent(const QString& senderId, const QString& notificationId) const
{
    // Changes nothing unless the caller is the sender. Receivers' inboxes are not touched.
    Sql::run(m_s, QStringLiteral("UPDATE notifications SET sender_deleted = 1 WHERE notification_id = ? AND sender_id = ?"),
             {notificationId.toLongLong(), senderId});
}

// When no row has this inbox id for the user, the same id is tried as a notification id. A
// non-numeric id then becomes 0.
void DevNotificationStore::deleteReceived(const QString& userId, const QString& id) const
{
    // An inbox id first; the family invitation deletes by the notification's own id.
    if (Sql::run(m_s, QStringLiteral("UPDATE notification_receivers SET deleted = 1 WHERE inbox_id = ? AND user_id = ?"), {id, userId}) == 0)
        Sql::run(m_s, QStringLiteral("UPDATE notification_receivers SET deleted = 1 WHERE notification_id = ? AND user_id = ?"),
                 {id.toLongLong(), userId});
}

std::optional<DevNotification> DevNotificationStore::invitation(const QString& eventId, const QString& userId) const
{
    // An empty event id returns nothing before any query is made.
    if (eventId.isEmpty())
        return std::nullopt;
    // The repeated `n.event_id <> ''` lets SQLite use the partial index `notifications_event`,
    // because a bound parameter alone cannot prove the index's condition holds. When several
    // notifications qualify, the lowest id is returned.
    Sql q(m_s, QStringLiteral("SELECT ") + kColumns
                   + QStringLiteral(" FROM notifications n JOIN notification_receivers r ON r.notification_id = n.notification_id AND r.user_id = ?"
                                    " WHERE n.event_id = ? AND n.event_id <> '' AND n.revoked = 0 ORDER BY n.notification_id LIMIT 1"));
    q.bind(userId).bind(eventId);
    if (!q.next())
        return std::nullopt;
    return fromRow(q);
}

void DevNotificationStore::setEventStatus(const QString& notificationId, const QString& status) const
{
    // Sets the status whether or not the notification is revoked, and does nothing for an unknown
    // id.
    Sql::run(m_s, QStringLiteral("UPDATE notifications SET event_status = ? WHERE notification_id = ?"), {status, notificationId.toLongLong()});
}

QJsonArray DevNotificationStore::areasBelow(const QString& parentId) const
{
    QJsonArray out;
    // Children come in seed order. An unknown parent gives an empty array.
    Sql q(m_s, QStringLiteral("SELECT area_id, name FROM picker_areas WHERE parent_id = ? ORDER BY sort"));
    q.bind(parentId);
    while (q.next())
        out.append(QJsonObject{{QStringLiteral("groupId"), q.text(0)}, {QStringLiteral("groupName"), q.text(1)}});
    return out;
}

} // namespace dev
