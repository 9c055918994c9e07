// Notifications (received, sent, detail, read marks, sending, revoking, deleting, family
// invitations) and the member look-ups of the notification composer: classes, students,
// colleague groups and colleagues by name.
#include "DevDemoData.h"

#include <QJsonArray>
#include <algorithm>

namespace dev {
namespace {

using namespace demo;

const QString kFeature = QStringLiteral("notify");
constexpr qint64 kRevokeWindowMs = 2 * 60 * 60 * 1000;
constexpr int kMaxContentLength = 500;

struct Person {
    QString name, head, position;
};

Person person(DevState& s, const QString& userId)
{
    const QJsonObject account = userOf(s, userId);
    if (!account.isEmpty())
        return {str(account, "userName"), str(account, "userHead"), str(account, "positionName")};
    const QJsonObject sc = school(s);
    for (const QJsonValue& t : sc.value(QStringLiteral("teachers")).toArray()) {
        const QJsonObject o = t.toObject();
        if (str(o, "userId") == userId)
            return {str(o, "userName"), str(o, "userHead"), str(o, "positionName")};
    }
    const QJsonObject classes = sc.value(QStringLiteral("classes")).toObject();
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        for (const QJsonValue& st : it.value().toObject().value(QStringLiteral("students")).toArray()) {
            const QJsonObject o = st.toObject();
            if (str(o, "userId") == userId)
                return {str(o, "userName"), str(o, "userHead"), QStringLiteral("学生")};
            if (u'p' + str(o, "userId") == userId)
                return {str(o, "userName") + QStringLiteral("家长"), QString(), QStringLiteral("家长")};
        }
    }
    const QJsonObject outsider = dataFile(s, QStringLiteral("notifications.json")).value(QStringLiteral("outsiders")).toObject().value(userId).toObject();
    return {str(outsider, "userName"), str(outsider, "userHead"), str(outsider, "positionName")};
}

// The users one receiver range reaches.
QStringList rangeMembers(DevState& s, const QJsonObject& receiver)
{
    const QString rangeId = str(receiver, "rangeId");
    const QString receiverType = str(receiver, "receiverType");
    if (str(receiver, "rangeType") != u"110")
        return {rangeId};
    const QJsonObject parents = school(s).value(QStringLiteral("parents")).toObject();
    QStringList out;
    for (const QJsonValue& v : classStudents(s, rangeId)) {
        const QString studentId = str(v.toObject(), "userId");
        if (receiverType == u"300")
            out.append(parents.contains(studentId) ? str(parents.value(studentId).toObject(), "userId") : u'p' + studentId);
        else
            out.append(studentId);
    }
    return out;
}

QString inboxId(const QString& notificationId, const QString& userId) { return notificationId + u'0' + userId; }

QJsonObject& state(DevState& s) { return datedFeatureState(s, kFeature); }

using IdsHandler = std::function<DevResponse(const DevRequest&, DevState&, const QString& userId, const QStringList& ids)>;

// A path about notifications named in "notificationIds" (comma-joined): signed-in users only,
// and a request naming none is refused.
void registerWithIds(DevServer& server, const QString& path, const UserKeys& keys, IdsHandler handler)
{
    registerSignedIn(server, path, keys, [handler = std::move(handler)](const DevRequest& r, DevState& s, const QString& user) {
        const QStringList ids = idList(str(r.keys, "notificationIds"));
        if (ids.isEmpty())
            return DevResponse::refuse(QStringLiteral("请选择通知"));
        return handler(r, s, user, ids);
    });
}

bool flagged(DevState& s, const char* set, const QString& id)
{
    return state(s).value(QLatin1String(set)).toObject().value(id).toBool();
}

void flag(DevState& s, const char* set, const QString& id, const QJsonValue& value = true)
{
    QJsonObject& st = state(s);
    QJsonObject flags = st.value(QLatin1String(set)).toObject();
    flags.insert(id, value);
    st.insert(QLatin1String(set), flags);
}

// Every notification still standing (demo data and what was sent here), newest first, each with
// its send time in "time".
QList<QJsonObject> notifications(DevState& s)
{
    const qint64 epoch = qint64(state(s).value(QStringLiteral("epoch")).toDouble());
    QList<QJsonObject> all;
    for (const QJsonValue& v : dataFile(s, QStringLiteral("notifications.json")).value(QStringLiteral("notifications")).toArray()) {
        QJsonObject n = v.toObject();
        n.insert(QStringLiteral("time"), QString::number(epoch - qint64(n.value(QStringLiteral("minutesAgo")).toDouble() * 60000)));
        // The demo data names who had read each notification when the server started.
        for (const QJsonValue& reader : n.value(QStringLiteral("read")).toArray()) {
            const QString id = inboxId(str(n, "notificationId"), reader.toString());
            QJsonObject& st = state(s);
            QJsonObject seeded = st.value(QStringLiteral("seeded")).toObject();
            if (!seeded.contains(id)) {
                seeded.insert(id, true);
                st.insert(QStringLiteral("seeded"), seeded);
                flag(s, "read", id);
            }
        }
        all.append(n);
    }
    for (const QJsonValue& v : state(s).value(QStringLiteral("sent")).toArray())
        all.append(v.toObject());
    all.erase(std::remove_if(all.begin(), all.end(), [&](const QJsonObject& n) { return flagged(s, "revoked", str(n, "notificationId")); }),
              all.end());
    std::stable_sort(all.begin(), all.end(),
                     [](const QJsonObject& a, const QJsonObject& b) { return str(a, "time").toLongLong() > str(b, "time").toLongLong(); });
    return all;
}

std::optional<QJsonObject> findNotification(DevState& s, const QString& id)
{
    for (const QJsonObject& n : notifications(s))
        if (str(n, "notificationId") == id)
            return n;
    return std::nullopt;
}

bool reaches(DevState& s, const QJsonObject& n, const QString& userId)
{
    for (const QJsonValue& r : n.value(QStringLiteral("receivers")).toArray())
        if (rangeMembers(s, r.toObject()).contains(userId))
            return true;
    return false;
}

QString senderHead(DevState& s, const QJsonObject& n)
{
    return n.contains(QStringLiteral("userIcon")) ? str(n, "userIcon") : person(s, str(n, "senderId")).head;
}

QJsonObject receivedRow(DevState& s, const QJsonObject& n, const QString& userId)
{
    return {{QStringLiteral("notificationId"), str(n, "notificationId")},
            {QStringLiteral("title"), str(n, "title")},
            {QStringLiteral("content"), str(n, "content")},
            {QStringLiteral("time"), str(n, "time")},
            {QStringLiteral("action"), QStringLiteral("")},
            {QStringLiteral("img"), senderHead(s, n)},
            {QStringLiteral("contentType"), str(n, "contentType")},
            {QStringLiteral("inBoxId"), inboxId(str(n, "notificationId"), userId)}};
}

QJsonArray receiverList(DevState& s, const QJsonObject& n)
{
    QJsonArray out;
    for (const QJsonValue& v : n.value(QStringLiteral("receivers")).toArray()) {
        const QJsonObject r = v.toObject();
        const QStringList members = rangeMembers(s, r);
        int read = 0;
        for (const QString& m : members)
            read += flagged(s, "read", inboxId(str(n, "notificationId"), m)) ? 1 : 0;
        QJsonObject row{{QStringLiteral("rangId"), str(r, "rangeId")},
                        {QStringLiteral("rangeType"), str(r, "rangeType") == u"110" ? QStringLiteral("110") : str(r, "receiverType")},
                        {QStringLiteral("sendCount"), QString::number(members.size())},
                        {QStringLiteral("readCount"), QString::number(read)}};
        if (str(r, "rangeType") == u"110") {
            row.insert(QStringLiteral("rangName"), className(s, str(r, "rangeId")));
        } else {
            const Person p = person(s, str(r, "rangeId"));
            row.insert(QStringLiteral("rangName"), p.name);
            row.insert(QStringLiteral("headUrl"), p.head);
            row.insert(QStringLiteral("position"), p.position);
            row.insert(QStringLiteral("state"), read > 0 ? QStringLiteral("1") : QStringLiteral("0"));
        }
        out.append(row);
    }
    return out;
}

QJsonObject detail(DevState& s, const QJsonObject& n, const QString& viewer)
{
    const Person sender = person(s, str(n, "senderId"));
    QJsonObject d{{QStringLiteral("notificationId"), str(n, "notificationId")},
                  {QStringLiteral("userid"), str(n, "senderId")},
                  {QStringLiteral("content"), str(n, "content")},
                  {QStringLiteral("title"), str(n, "title")},
                  {QStringLiteral("time"), str(n, "time")},
                  {QStringLiteral("userName"), n.contains(QStringLiteral("userName")) ? str(n, "userName") : sender.name},
                  {QStringLiteral("userPosition"), n.contains(QStringLiteral("userPosition")) ? str(n, "userPosition") : sender.position},
                  {QStringLiteral("userIcon"), senderHead(s, n)},
                  {QStringLiteral("sendType"), str(n, "sendType")},
                  {QStringLiteral("resources"), n.value(QStringLiteral("resources")).toArray()},
                  {QStringLiteral("familyInfos"), n.value(QStringLiteral("familyInfos")).toArray()}};
    if (n.contains(QStringLiteral("eventId"))) {
        const QString eventId = str(n, "eventId");
        const QJsonValue answered = state(s).value(QStringLiteral("eventStatus")).toObject().value(eventId);
        d.insert(QStringLiteral("eventId"), eventId);
        d.insert(QStringLiteral("eventStatus"), answered.isString() ? answered.toString() : str(n, "eventStatus"));
    }
    if (str(n, "senderId") == viewer)
        d.insert(QStringLiteral("receiverList"), receiverList(s, n));
    return d;
}

// Which receiver codes each kind of send may use: students 110/100, parents 110/300,
// colleagues 400/400.
bool receiverFits(const QString& type, const QJsonObject& r)
{
    const QString range = str(r, "rangeType"), receiver = str(r, "receiverType");
    if (type == u"1")
        return range == u"110" && receiver == u"100";
    if (type == u"2")
        return range == u"110" && receiver == u"300";
    if (type == u"3")
        return range == u"400" && receiver == u"400";
    return false;
}

QString kindTitle(const QString& type)
{
    return type == u"1" ? QStringLiteral("通知学生") : type == u"2" ? QStringLiteral("通知家长") : QStringLiteral("通知同事");
}

QJsonArray users(DevState& s, const QJsonArray& list, bool withPosition)
{
    QJsonArray out;
    for (const QJsonValue& v : list) {
        const QString id = v.isString() ? v.toString() : str(v.toObject(), "userId");
        const Person p = person(s, id);
        QJsonObject u{{QStringLiteral("userId"), id}, {QStringLiteral("userName"), p.name}, {QStringLiteral("userHead"), p.head}};
        if (withPosition)
            u.insert(QStringLiteral("positionName"), p.position);
        out.append(u);
    }
    return out;
}

const DevRegistrar notifyHandlersRegistrar([](DevServer& server) {
    registerSignedIn(server, QStringLiteral("notify/GetReceiveNotification"), {"userid"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const bool unreadOnly = str(r.keys, "state") == u"0";
        QList<QJsonObject> rows;
        for (const QJsonObject& n : notifications(s)) {
            if (!reaches(s, n, user))
                continue;
            const QString box = inboxId(str(n, "notificationId"), user);
            if (flagged(s, "deletedInbox", box) || (unreadOnly && flagged(s, "read", box)))
                continue;
            rows.append(receivedRow(s, n, user));
        }
        return DevResponse::ok({{QStringLiteral("notifications"), withFileHost(pageBefore(rows, "time", str(r.keys, "receiveTime")), r)}});
    });

    registerSignedIn(server, QStringLiteral("notify/GetSendNotification"), {"userid"}, [](const DevRequest& r, DevState& s, const QString& user) {
        QList<QJsonObject> rows;
        for (const QJsonObject& n : notifications(s)) {
            if (str(n, "senderId") != user || flagged(s, "deletedSent", str(n, "notificationId")))
                continue;
            rows.append({{QStringLiteral("notificationId"), str(n, "notificationId")},
                         {QStringLiteral("title"), str(n, "title")},
                         {QStringLiteral("content"), str(n, "content")},
                         {QStringLiteral("time"), str(n, "time")},
                         {QStringLiteral("contentType"), str(n, "contentType")}});
        }
        return DevResponse::ok({{QStringLiteral("notifications"), pageBefore(rows, "time", str(r.keys, "sendTime"))}});
    });

    registerSignedIn(server, QStringLiteral("notify/GetNotificationDetail"), {"userid", "userId"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const QString id = r.keys.contains(QStringLiteral("notificationid")) ? str(r.keys, "notificationid") : str(r.keys, "notificationId");
        const auto n = findNotification(s, id);
        if (!n || (str(*n, "senderId") != user && !reaches(s, *n, user)))
            return DevResponse::refuse(QStringLiteral("通知不存在或已被撤回"));
        return DevResponse::ok(withFileHost(detail(s, *n, user), r).toObject());
    });

    registerSignedIn(server, QStringLiteral("notify/GetNotificationSnapshotDetail"), {"userId", "userid"}, [](const DevRequest& r, DevState& s, const QString& user) {
        // The sent detail names the notification as the range it asks about ("rangId").
        QString id = r.keys.contains(QStringLiteral("notificationid")) ? str(r.keys, "notificationid") : str(r.keys, "notificationId");
        if (id.isEmpty())
            id = str(r.keys, "rangId");
        const auto n = findNotification(s, id);
        if (!n || str(*n, "senderId") != user)
            return DevResponse::refuse(QStringLiteral("通知不存在或已被撤回"));
        QJsonArray out;
        for (const QJsonValue& rv : n->value(QStringLiteral("receivers")).toArray()) {
            for (const QString& m : rangeMembers(s, rv.toObject())) {
                const Person p = person(s, m);
                out.append(QJsonObject{{QStringLiteral("userId"), m},
                                       {QStringLiteral("userName"), p.name},
                                       {QStringLiteral("headUrl"), p.head},
                                       {QStringLiteral("state"), flagged(s, "read", inboxId(id, m)) ? QStringLiteral("1") : QStringLiteral("0")}});
            }
        }
        return DevResponse::ok({{QStringLiteral("notifyUsers"), withFileHost(out, r)}});
    });

    registerWithIds(server, QStringLiteral("notify/MarkHaveReadMessage"), {"userId", "userid"}, [](const DevRequest&, DevState& s, const QString& user, const QStringList& ids) {
        for (const QString& box : ids)
            if (box.endsWith(u'0' + user))
                flag(s, "read", box);
        return DevResponse::ok();
    });

    registerSignedIn(server, QStringLiteral("notify/SendNotification"), {"userId", "userid"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const QString content = str(r.keys, "content");
        const QString type = str(r.keys, "type");
        const QJsonArray receivers = r.keys.value(QStringLiteral("receivers")).toArray();
        if (content.trimmed().isEmpty())
            return DevResponse::refuse(QStringLiteral("通知内容不能为空"));
        if (content.size() > kMaxContentLength)
            return DevResponse::refuse(QStringLiteral("通知内容不能超过500字"));
        if (receivers.isEmpty())
            return DevResponse::refuse(QStringLiteral("请选择接收人"));
        QJsonArray kept;
        for (const QJsonValue& v : receivers) {
            const QJsonObject rv = v.toObject();
            if (!receiverFits(type, rv) || str(rv, "rangeId").isEmpty())
                return DevResponse::refuse(QStringLiteral("接收人类型错误"));
            kept.append(QJsonObject{{QStringLiteral("rangeId"), str(rv, "rangeId")},
                                    {QStringLiteral("rangeType"), str(rv, "rangeType")},
                                    {QStringLiteral("receiverType"), str(rv, "receiverType")}});
        }
        QJsonObject& st = state(s);
        const int next = st.value(QStringLiteral("nextId")).toInt(9500) + 1;
        st.insert(QStringLiteral("nextId"), next);
        // The server stamps its own time: a client clock may be off.
        const QJsonObject n{{QStringLiteral("notificationId"), QString::number(next)},
                            {QStringLiteral("senderId"), user},
                            {QStringLiteral("title"), kindTitle(type)},
                            {QStringLiteral("contentType"), QStringLiteral("3")},
                            {QStringLiteral("sendType"), QStringLiteral("1")},
                            {QStringLiteral("type"), type},
                            {QStringLiteral("content"), content},
                            {QStringLiteral("time"), QString::number(s.now())},
                            {QStringLiteral("receivers"), kept}};
        QJsonArray sent = st.value(QStringLiteral("sent")).toArray();
        sent.append(n);
        st.insert(QStringLiteral("sent"), sent);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("发送成功")}});
    });

    registerWithIds(server, QStringLiteral("notify/CancelSendNotification"), {"userId"}, [](const DevRequest&, DevState& s, const QString& user, const QStringList& ids) {
        for (const QString& id : ids) {
            const auto n = findNotification(s, id);
            if (!n || str(*n, "senderId") != user)
                return DevResponse::refuse(QStringLiteral("通知不存在或已被撤回"));
            if (s.now() - str(*n, "time").toLongLong() > kRevokeWindowMs)
                return DevResponse::refuse(QStringLiteral("通知发出已超过两小时,不能撤回"));
        }
        for (const QString& id : ids)
            flag(s, "revoked", id);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("撤回成功")}});
    });

    registerWithIds(server, QStringLiteral("notify/DeleteSendNotification"), {"userId"}, [](const DevRequest&, DevState& s, const QString& user, const QStringList& ids) {
        for (const QString& id : ids) {
            const auto n = findNotification(s, id);
            if (n && str(*n, "senderId") == user)
                flag(s, "deletedSent", id);
        }
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("删除成功")}});
    });

    registerWithIds(server, QStringLiteral("notify/DeleteReceiveNotification"), {"userId"}, [](const DevRequest&, DevState& s, const QString& user, const QStringList& ids) {
        for (const QString& id : ids) {
            // The family invitation deletes by the notification's own id.
            if (findNotification(s, id))
                flag(s, "deletedInbox", inboxId(id, user));
            else if (id.endsWith(u'0' + user))
                flag(s, "deletedInbox", id);
        }
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("删除成功")}});
    });

    registerSignedIn(server, QStringLiteral("notify/doFamilyInvite"), {"userid"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const QString eventId = str(r.keys, "eventId");
        const QString type = str(r.keys, "type");
        if (type != u"1" && type != u"0")
            return DevResponse::refuse(QStringLiteral("参数错误"));
        for (const QJsonObject& n : notifications(s)) {
            if (str(n, "eventId") != eventId || !reaches(s, n, user))
                continue;
            const QString status = detail(s, n, user).value(QStringLiteral("eventStatus")).toString();
            if (status != u"3")
                return DevResponse::refuse(QStringLiteral("该邀请已处理"));
            QJsonObject& st = state(s);
            QJsonObject events = st.value(QStringLiteral("eventStatus")).toObject();
            events.insert(eventId, type == u"1" ? QStringLiteral("1") : QStringLiteral("2"));
            st.insert(QStringLiteral("eventStatus"), events);
            return DevResponse::ok({{QStringLiteral("message"), type == u"1" ? QStringLiteral("已加入家庭") : QStringLiteral("已拒绝邀请")}});
        }
        return DevResponse::refuse(QStringLiteral("邀请不存在"));
    });

    registerSignedIn(server, QStringLiteral("member/GetClasses"), {"userId"}, [](const DevRequest& r, DevState& s, const QString& user) {
        return DevResponse::ok(classList(s, user, str(r.keys, "isGetAllClass") == u"1"));
    });

    registerSignedIn(server, QStringLiteral("member/GetUsersByClass"), {"userId"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const QString classId = str(r.keys, "classId");
        if (!teacherClasses(s, user).contains(classId))
            return DevResponse::refuse(QStringLiteral("您不是该班级的任课老师"));
        return DevResponse::ok({{QStringLiteral("users"), withFileHost(classStudents(s, classId), r)}});
    });

    registerSignedIn(server, QStringLiteral("member/SearchUserByName"), {"userid"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const QString name = str(r.keys, "username").trimmed();
        QJsonArray found;
        for (const QJsonValue& v : school(s).value(QStringLiteral("teachers")).toArray()) {
            QJsonObject t = v.toObject();
            if (name.isEmpty() || !str(t, "userName").contains(name) || str(t, "userId") == user)
                continue;
            t.insert(QStringLiteral("relativeId"), str(t, "userId"));
            found.append(t);
        }
        return DevResponse::ok({{QStringLiteral("users"), withFileHost(found, r)}});
    });

    registerSignedIn(server, QStringLiteral("member/GetGroups"), {"userId", "userid"}, [](const DevRequest& r, DevState& s, const QString&) {
        // Type "1" asks for the cities, districts and schools below a group ("" for the top).
        if (str(r.keys, "type") == u"1") {
            const QString parent = r.keys.contains(QStringLiteral("groupid")) ? str(r.keys, "groupid") : str(r.keys, "groupId");
            const QJsonObject areas = dataFile(s, QStringLiteral("notifications.json")).value(QStringLiteral("areas")).toObject();
            return DevResponse::ok({{QStringLiteral("groups"), areas.value(parent).toArray()}});
        }
        // Colleague groups (type "3") come with their members, which the colleague picker lists.
        const bool withMembers = str(r.keys, "type") == u"3";
        QJsonArray groups;
        for (const QJsonValue& v : school(s).value(QStringLiteral("groups")).toArray()) {
            QJsonObject g{{QStringLiteral("groupId"), str(v.toObject(), "groupId")},
                          {QStringLiteral("groupName"), str(v.toObject(), "groupName")}};
            if (withMembers)
                g.insert(QStringLiteral("users"), withFileHost(users(s, v.toObject().value(QStringLiteral("members")).toArray(), true), r));
            groups.append(g);
        }
        return DevResponse::ok({{QStringLiteral("groups"), groups}});
    });

    registerSignedIn(server, QStringLiteral("member/GetUsersByGroup"), {"userId"}, [](const DevRequest& r, DevState& s, const QString&) {
        for (const QJsonValue& v : school(s).value(QStringLiteral("groups")).toArray()) {
            const QJsonObject g = v.toObject();
            if (str(g, "groupId") == str(r.keys, "groupId"))
                return DevResponse::ok({{QStringLiteral("users"), withFileHost(users(s, g.value(QStringLiteral("members")).toArray(), true), r)}});
        }
        return DevResponse::refuse(QStringLiteral("分组不存在"));
    });
});

} // namespace
} // namespace dev
