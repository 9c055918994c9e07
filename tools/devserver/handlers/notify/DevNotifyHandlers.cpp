// Notifications (received, sent, detail, read marks, sending, revoking, deleting, family
// invitations) and the member look-ups of the notification composer: classes, students,
// colleague groups and colleagues by name. The records live in the notification store
// (model/DevNotificationStore.h); these handlers only translate keys.
#include "DevDemoData.h"
#include "DevPush.h"
#include "model/DevNotificationStore.h"
#include "model/DevSchoolStore.h"

#include <QDateTime>
#include <QJsonArray>

namespace dev {
namespace {

using namespace demo;

// Two hours in milliseconds, 7,200,000. The revoke check refuses only when the elapsed time is
// strictly greater, so exactly two hours can still be revoked.
constexpr qint64 kRevokeWindowMs = 2 * 60 * 60 * 1000;
// Compared with QString::size(), which counts UTF-16 units. 500 Chinese characters pass and 501
// are refused.
constexpr int kMaxContentLength = 500;

const QString kBadParameter = QStringLiteral("参数错误");
const QString kGone = QStringLiteral("通知不存在或已被撤回");
const QString kNotTheirTeacher = QStringLiteral("您不是该班级的任课老师");

// A key that must hold a text (or a number, sent as one): nullopt when it holds anything else.
std::optional<QString> textKey(const QJsonObject& keys, const char* key)
{
    // value() on a missing key gives Undefined, which is accepted. Strings and numbers are read
    // through str, while arrays, objects, booleans and null give nullopt.
    const QJsonValue v = keys.value(QLatin1String(key));
    if (v.isUndefined() || v.isString() || v.isDouble())
        return str(keys, key);
    return std::nullopt;
}

// The first spelling present of a key the paths spell more than one way.
std::optional<QString> textKey(const QJsonObject& keys, std::initializer_list<const char*> spellings)
{
    // The first pass prefers a spelling whose value is non-empty. For example, {"notificationid":
    // "", "notificationId": "42"} yields "42". The second pass falls back to the first spelling
    // present at all, even if empty or of the wrong type.
    for (const char* key : spellings)
        if (keys.contains(QLatin1String(key)) && !str(keys, key).isEmpty())
            return textKey(keys, key);
    for (const char* key : spellings)
        if (keys.contains(QLatin1String(key)))
            return textKey(keys, key);
    // No spelling present gives an empty text rather than nullopt, so callers reject it through
    // their isEmpty checks.
    return QString();
}

// A page's "older than" time: empty or "0" for the first page; nullopt when it is no time.
std::optional<qint64> pageTime(const QJsonObject& keys, const char* key)
{
    const std::optional<QString> t = textKey(keys, key);
    if (!t)
        return std::nullopt;
    // An empty time means the first page and becomes 0.
    if (t->isEmpty())
        return 0;
    bool ok = false;
    const qint64 ms = t->toLongLong(&ok);
    // "0" parses to 0 and is kept. Negative or non-numeric times such as "-5" or "abc" make the
    // request invalid.
    return ok && ms >= 0 ? std::optional<qint64>(ms) : std::nullopt;
}

struct Person {
    QString name, head, position;
};

Person person(DevState& s, const QString& userId)
{
    const QJsonObject user = userOf(s, userId);
    // The three fields are read from userOf's record by str.
    return {str(user, "userName"), str(user, "userHead"), str(user, "positionName")};
}

// A receiver who is one person is told from a receiving class by having a head, so someone who
// never chose an avatar is given the school's plain one.
QString receiverHead(const Person& p)
{
    return p.head.isEmpty() ? QStringLiteral("{file}/files/images/avatar_default.png") : p.head;
}

QJsonObject receivedRow(DevState& s, const DevInboxEntry& e)
{
    const DevNotification& n = e.notification;
    return {{QStringLiteral("notificationId"), n.notificationId},
            {QStringLiteral("title"), n.title},
            {QStringLiteral("content"), n.content},
            {QStringLiteral("time"), QString::number(n.sentAt)},
            {QStringLiteral("action"), QStringLiteral("")},
            {QStringLiteral("img"), person(s, n.senderId).head},
            {QStringLiteral("contentType"), n.contentType},
            {QStringLiteral("inBoxId"), e.inboxId}};
}

QJsonArray receiverList(DevState& s, const DevNotification& n)
{
    QJsonArray out;
    // One row per range the notification was sent to, each with the counts the store keeps for
    // that range.
    for (const DevRangeCount& c : DevNotificationStore(s).rangeCounts(n.notificationId)) {
        const DevNotificationRange& r = c.range;
        QJsonObject row{{QStringLiteral("rangId"), r.rangeId},
                        {QStringLiteral("rangeType"), r.isClass() ? QStringLiteral("110") : r.receiverType},
                        {QStringLiteral("sendCount"), QString::number(c.sent)},
                        {QStringLiteral("readCount"), QString::number(c.read)}};
        if (r.isClass()) {
            row.insert(QStringLiteral("rangName"), className(s, r.rangeId));
        } else {
            const Person p = person(s, r.rangeId);
            row.insert(QStringLiteral("rangName"), p.name);
            row.insert(QStringLiteral("headUrl"), receiverHead(p));
            row.insert(QStringLiteral("position"), p.position);
            // A person counts as having read the notification once any read is counted for their
            // range.
            row.insert(QStringLiteral("state"), c.read > 0 ? QStringLiteral("1") : QStringLiteral("0"));
        }
        out.append(row);
    }
    return out;
}

QJsonObject detail(DevState& s, const DevNotification& n, const QString& viewer)
{
    const Person sender = person(s, n.senderId);
    // The appointment notice's screen shows the time as it comes: its receivers get the text the
    // other notices show, while the sender's screens read the moment.
    const bool timeAsText = n.contentType == u"2" && n.senderId != viewer;
    QJsonObject d{{QStringLiteral("notificationId"), n.notificationId},
                  {QStringLiteral("userid"), n.senderId},
                  {QStringLiteral("content"), n.content},
                  {QStringLiteral("title"), n.title},
                  {QStringLiteral("time"), timeAsText ? QDateTime::fromMSecsSinceEpoch(n.sentAt).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                                      : QString::number(n.sentAt)},
                  {QStringLiteral("userName"), n.senderName.isEmpty() ? sender.name : n.senderName},
                  {QStringLiteral("userPosition"), n.senderPosition.isEmpty() ? sender.position : n.senderPosition},
                  {QStringLiteral("userIcon"), sender.head},
                  {QStringLiteral("sendType"), n.sendType},
                  {QStringLiteral("resources"), n.resources},
                  {QStringLiteral("familyInfos"), n.familyInfos}};
    // The event fields appear only on notifications tied to an event, such as family invitations.
    if (!n.eventId.isEmpty()) {
        d.insert(QStringLiteral("eventId"), n.eventId);
        d.insert(QStringLiteral("eventStatus"), n.eventStatus);
    }
    // Only the sender sees who received the notification and how many have read it.
    if (n.senderId == viewer)
        d.insert(QStringLiteral("receiverList"), receiverList(s, n));
    return d;
}

// Which receiver codes each kind of send may use: students 110/100, parents 110/300,
// colleagues 400/400.
bool receiverFits(const QString& type, const DevNotificationRange& r)
{
    if (type == u"1")
        return r.rangeType == u"110" && r.receiverType == u"100";
    if (type == u"2")
        return r.rangeType == u"110" && r.receiverType == u"300";
    if (type == u"3")
        return r.rangeType == u"400" && r.receiverType == u"400";
    // Any other kind fits no receiver. sendNotification rejects unknown kinds before calling this.
    return false;
}

QString kindTitle(const QString& type)
{
    // Every kind other than "1" and "2" gets the colleague title; callers pass only kinds already
    // checked.
    return type == u"1" ? QStringLiteral("通知学生") : type == u"2" ? QStringLiteral("通知家长") : QStringLiteral("通知同事");
}

QJsonArray users(DevState& s, const QJsonArray& ids, bool withPosition)
{
    QJsonArray out;
    for (const QJsonValue& v : ids) {
        // A non-string id reads as an empty id and is still listed, with whatever person() finds
        // for it.
        const QString id = v.toString();
        const Person p = person(s, id);
        QJsonObject u{{QStringLiteral("userId"), id}, {QStringLiteral("userName"), p.name}, {QStringLiteral("userHead"), p.head}};
        if (withPosition)
            u.insert(QStringLiteral("positionName"), p.position);
        out.append(u);
    }
    return out;
}

using IdsHandler = std::function<DevResponse(const DevRequest&, DevState&, const QString& userId, const QStringList& ids)>;

// A path about notifications named in "notificationIds" (comma-joined): signed-in users only,
// and a request naming none is refused.
void registerWithIds(DevServer& server, const QString& path, const UserKeys& keys, IdsHandler handler)
{
    registerSignedIn(server, path, keys, [handler = std::move(handler)](const DevRequest& r, DevState& s, const QString& user) {
        const std::optional<QString> joined = textKey(r.keys, "notificationIds");
        if (!joined)
            return DevResponse::refuse(kBadParameter);
        // A list that idList reduces to no ids gets its own refusal, distinct from a malformed
        // key.
        const QStringList ids = idList(*joined);
        if (ids.isEmpty())
            return DevResponse::refuse(QStringLiteral("请选择通知"));
        return handler(r, s, user, ids);
    });
}

DevResponse sendNotification(DevServer& server, const DevRequest& r, DevState& s, const QString& user)
{
    const std::optional<QString> content = textKey(r.keys, "content");
    const std::optional<QString> type = textKey(r.keys, "type");
    const QJsonValue receivers = r.keys.value(QStringLiteral("receivers"));
    // Receivers may be absent or an array. An absent list reads as an empty array and is refused
    // below as "no receiver chosen".
    if (!content || !type || !(receivers.isArray() || receivers.isUndefined()))
        return DevResponse::refuse(kBadParameter);
    // Content made only of whitespace counts as empty.
    if (content->trimmed().isEmpty())
        return DevResponse::refuse(QStringLiteral("通知内容不能为空"));
    if (content->size() > kMaxContentLength)
        return DevResponse::refuse(QStringLiteral("通知内容不能超过500字"));
    if (receivers.toArray().isEmpty())
        return DevResponse::refuse(QStringLiteral("请选择接收人"));
    // The kind is checked after content and receivers, so an empty message is reported before a
    // bad kind.
    if (*type != u"1" && *type != u"2" && *type != u"3")
        return DevResponse::refuse(kBadParameter);
    const DevSchoolStore school(s);
    // Notifications come from teachers, and a class hears only from those who teach it.
    if (school.dutyOf(user) != u"TEACHER")
        return DevResponse::refuse(QStringLiteral("只有老师可以发通知"));
    // The classes the sender teaches, checked against each class receiver below.
    const QJsonObject taught = school.teacherClasses(user);
    DevNotification n;
    const DevNotificationStore store(s);
    // Receivers are checked in order, and the first bad one refuses the whole send. Nothing is
    // stored before this loop ends.
    for (const QJsonValue& v : receivers.toArray()) {
        const QJsonObject o = v.toObject();
        const auto rangeId = textKey(o, "rangeId"), rangeType = textKey(o, "rangeType"), receiverType = textKey(o, "receiverType");
        if (!v.isObject() || !rangeId || !rangeType || !receiverType || rangeId->isEmpty())
            return DevResponse::refuse(QStringLiteral("接收人类型错误"));
        const DevNotificationRange range{*rangeId, *rangeType, *receiverType};
        if (!receiverFits(*type, range))
            return DevResponse::refuse(QStringLiteral("接收人类型错误"));
        // Class ranges must name an existing class. Every other range must name someone whose duty
        // is TEACHER; receiverFits allows only colleague kind "3" for person ranges.
        const bool known = range.isClass() ? school.classRecord(range.rangeId).exists() : school.dutyOf(range.rangeId) == u"TEACHER";
        if (!known)
            return DevResponse::refuse(QStringLiteral("接收人不存在"));
        if (range.isClass() && !taught.contains(range.rangeId))
            return DevResponse::refuse(kNotTheirTeacher);
        n.ranges.append(range);
    }
    n.senderId = user;
    n.title = kindTitle(*type);
    // Every notification sent through this path has contentType "3" and sendType "1".
    n.contentType = QStringLiteral("3");
    n.sendType = QStringLiteral("1");
    n.kind = *type;
    n.content = *content;
    // The server stamps its own time: a client clock may be off.
    const QString id = store.send(n);
    // Each receiver's device hears of it, as the push service would tell it.
    const QString alert = person(s, user).name + QStringLiteral("：") + n.content;
    // The store resolves the ranges into individual receivers. Each gets a push whose alert is
    // "sender name：content", carrying the id and content type.
    for (const DevNotificationReceiver& m : store.receivers(id))
        DevPush::sendTo(server, m.userId, alert, {{QStringLiteral("notificationId"), id}, {QStringLiteral("notificationType"), n.contentType}});
    return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("发送成功")}});
}

const DevRegistrar notifyHandlersRegistrar([](DevServer& server) {
    registerSignedIn(server, QStringLiteral("notify/GetReceiveNotification"), {"userid"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const std::optional<QString> state = textKey(r.keys, "state");
        const std::optional<qint64> before = pageTime(r.keys, "receiveTime");
        // No state asks for every notification, read or not.
        if (!state || (!state->isEmpty() && *state != u"0" && *state != u"1") || !before)
            return DevResponse::refuse(kBadParameter);
        QJsonArray rows;
        // Only state "0" narrows the inbox (passed as true). "1" and an empty state both pass
        // false.
        for (const DevInboxEntry& e : DevNotificationStore(s).inbox(user, *state == u"0", *before))
            rows.append(receivedRow(s, e));
        return DevResponse::ok({{QStringLiteral("notifications"), withFileHost(rows, r)}});
    });

    registerSignedIn(server, QStringLiteral("notify/GetSendNotification"), {"userid"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const std::optional<qint64> before = pageTime(r.keys, "sendTime");
        if (!before)
            return DevResponse::refuse(kBadParameter);
        QJsonArray rows;
        // Sent rows are not passed through withFileHost.
        for (const DevNotification& n : DevNotificationStore(s).sent(user, *before))
            rows.append(QJsonObject{{QStringLiteral("notificationId"), n.notificationId},
                                    {QStringLiteral("title"), n.title},
                                    {QStringLiteral("content"), n.content},
                                    {QStringLiteral("time"), QString::number(n.sentAt)},
                                    {QStringLiteral("contentType"), n.contentType}});
        return DevResponse::ok({{QStringLiteral("notifications"), rows}});
    });

    registerSignedIn(server, QStringLiteral("notify/GetNotificationDetail"), {"userid", "userId"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const std::optional<QString> id = textKey(r.keys, {"notificationid", "notificationId"});
        if (!id || id->isEmpty())
            return DevResponse::refuse(kBadParameter);
        const DevNotificationStore store(s);
        const auto n = store.notification(*id);
        // A notification the user neither sent nor received gets the same refusal as one that does
        // not exist.
        if (!n || (n->senderId != user && !store.reaches(*id, user)))
            return DevResponse::refuse(kGone);
        return DevResponse::ok(withFileHost(detail(s, *n, user), r).toObject());
    });

    registerSignedIn(server, QStringLiteral("notify/GetNotificationSnapshotDetail"), {"userId", "userid"}, [](const DevRequest& r, DevState& s, const QString& user) {
        // The sent detail names the notification as the range it asks about ("rangId").
        const std::optional<QString> id = textKey(r.keys, {"notificationid", "notificationId", "rangId"});
        if (!id || id->isEmpty())
            return DevResponse::refuse(kBadParameter);
        const DevNotificationStore store(s);
        const auto n = store.notification(*id);
        // Only the sender may see the per-person read list.
        if (!n || n->senderId != user)
            return DevResponse::refuse(kGone);
        QJsonArray out;
        for (const DevNotificationReceiver& m : store.receivers(*id)) {
            const Person p = person(s, m.userId);
            out.append(QJsonObject{{QStringLiteral("userId"), m.userId},
                                   {QStringLiteral("userName"), p.name},
                                   {QStringLiteral("headUrl"), receiverHead(p)},
                                   {QStringLiteral("state"), m.read ? QStringLiteral("1") : QStringLiteral("0")}});
        }
        return DevResponse::ok({{QStringLiteral("notifyUsers"), withFileHost(out, r)}});
    });

    registerWithIds(server, QStringLiteral("notify/MarkHaveReadMessage"), {"userId", "userid"}, [](const DevRequest&, DevState& s, const QString& user, const QStringList& ids) {
        // The store marks the listed ids as read for this user; the handler reports success
        // without checking them.
        DevNotificationStore(s).markRead(user, ids);
        return DevResponse::ok();
    });

    registerSignedIn(server, QStringLiteral("notify/SendNotification"), {"userId", "userid"},
                     [&server](const DevRequest& r, DevState& s, const QString& user) { return sendNotification(server, r, s, user); });

    registerWithIds(server, QStringLiteral("notify/CancelSendNotification"), {"userId"}, [](const DevRequest&, DevState& s, const QString& user, const QStringList& ids) {
        const DevNotificationStore store(s);
        // All ids are checked before any is revoked. One unknown, foreign or overdue id refuses
        // the request and revokes none.
        for (const QString& id : ids) {
            const auto n = store.notification(id);
            if (!n || n->senderId != user)
                return DevResponse::refuse(kGone);
            if (s.now() - n->sentAt > kRevokeWindowMs)
                return DevResponse::refuse(QStringLiteral("通知发出已超过两小时,不能撤回"));
        }
        for (const QString& id : ids)
            store.revoke(id);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("撤回成功")}});
    });

    registerWithIds(server, QStringLiteral("notify/DeleteSendNotification"), {"userId"}, [](const DevRequest&, DevState& s, const QString& user, const QStringList& ids) {
        // Each id is deleted for this user in turn, and the answer is success whatever the store
        // found.
        for (const QString& id : ids)
            DevNotificationStore(s).deleteSent(user, id);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("删除成功")}});
    });

    registerWithIds(server, QStringLiteral("notify/DeleteReceiveNotification"), {"userId"}, [](const DevRequest&, DevState& s, const QString& user, const QStringList& ids) {
        for (const QString& id : ids)
            DevNotificationStore(s).deleteReceived(user, id);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("删除成功")}});
    });

    registerSignedIn(server, QStringLiteral("notify/doFamilyInvite"), {"userid"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const std::optional<QString> eventId = textKey(r.keys, "eventId");
        const std::optional<QString> type = textKey(r.keys, "type");
        // "1" accepts the invitation and "0" declines it; any other value is refused.
        if (!eventId || eventId->isEmpty() || !type || (*type != u"1" && *type != u"0"))
            return DevResponse::refuse(kBadParameter);
        const DevNotificationStore store(s);
        const auto n = store.invitation(*eventId, user);
        if (!n)
            return DevResponse::refuse(QStringLiteral("邀请不存在"));
        // Only an invitation in status "3" can be answered. Accepting sets "1" and declining sets
        // "2", so a second answer is refused.
        if (n->eventStatus != u"3")
            return DevResponse::refuse(QStringLiteral("该邀请已处理"));
        store.setEventStatus(n->notificationId, *type == u"1" ? QStringLiteral("1") : QStringLiteral("2"));
        return DevResponse::ok({{QStringLiteral("message"), *type == u"1" ? QStringLiteral("已加入家庭") : QStringLiteral("已拒绝邀请")}});
    });

    registerSignedIn(server, QStringLiteral("member/GetClasses"), {"userId"}, [](const DevRequest& r, DevState& s, const QString& user) {
        // "isGetAllClass" set to "1" passes true to classList; any other value passes false.
        return DevResponse::ok(classList(s, user, str(r.keys, "isGetAllClass") == u"1"));
    });

    registerSignedIn(server, QStringLiteral("member/GetUsersByClass"), {"userId"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const QString classId = str(r.keys, "classId");
        // The teacher must teach the class to list its students.
        if (!DevSchoolStore(s).teacherClasses(user).contains(classId))
            return DevResponse::refuse(kNotTheirTeacher);
        return DevResponse::ok({{QStringLiteral("users"), withFileHost(classStudents(s, classId), r)}});
    });

    registerSignedIn(server, QStringLiteral("member/SearchUserByName"), {"userid"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const QString name = str(r.keys, "username").trimmed();
        QJsonArray found;
        for (const DevPerson& t : DevSchoolStore(s).teachers()) {
            // QString::contains is true for an empty needle, so an empty name is skipped
            // explicitly and returns nobody. The searcher is always left out of the results.
            if (name.isEmpty() || !t.name.contains(name) || t.userId == user)
                continue;
            found.append(QJsonObject{{QStringLiteral("userId"), t.userId},
                                     {QStringLiteral("userName"), t.name},
                                     {QStringLiteral("positionName"), t.position},
                                     {QStringLiteral("userHead"), t.head},
                                     {QStringLiteral("relativeId"), t.userId}});
        }
        return DevResponse::ok({{QStringLiteral("users"), withFileHost(found, r)}});
    });

    registerSignedIn(server, QStringLiteral("member/GetGroups"), {"userId", "userid"}, [](const DevRequest& r, DevState& s, const QString&) {
        // Type "1" asks for the cities, districts and schools below a group ("" for the top).
        if (str(r.keys, "type") == u"1") {
            // "groupid" wins whenever it is present, even when empty. "groupId" is read only when
            // "groupid" is missing.
            const QString parent = r.keys.contains(QStringLiteral("groupid")) ? str(r.keys, "groupid") : str(r.keys, "groupId");
            return DevResponse::ok({{QStringLiteral("groups"), DevNotificationStore(s).areasBelow(parent)}});
        }
        // Colleague groups (type "3") come with their members, which the colleague picker lists.
        const bool withMembers = str(r.keys, "type") == u"3";
        QJsonArray groups;
        for (const QJsonValue& v : DevSchoolStore(s).groups()) {
            QJsonObject g{{QStringLiteral("groupId"), str(v.toObject(), "groupId")},
                          {QStringLiteral("groupName"), str(v.toObject(), "groupName")}};
            if (withMembers)
                g.insert(QStringLiteral("users"), withFileHost(users(s, v.toObject().value(QStringLiteral("members")).toArray(), true), r));
            groups.append(g);
        }
        return DevResponse::ok({{QStringLiteral("groups"), groups}});
    });

    registerSignedIn(server, QStringLiteral("member/GetUsersByGroup"), {"userId"}, [](const DevRequest& r, DevState& s, const QString&) {
        // The first group whose id matches the request's "groupId" answers. No match is refused.
        for (const QJsonValue& v : DevSchoolStore(s).groups()) {
            const QJsonObject g = v.toObject();
            if (str(g, "groupId") == str(r.keys, "groupId"))
                return DevResponse::ok({{QStringLiteral("users"), withFileHost(users(s, g.value(QStringLiteral("members")).toArray(), true), r)}});
        }
        return DevResponse::refuse(QStringLiteral("分组不存在"));
    });
});

} // namespace
} // namespace dev
