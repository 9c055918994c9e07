#include "DevHomeworkData.h"

namespace dev::homework {

namespace {

constexpr qint64 kHour = 3600 * 1000;

Viewer viewerFor(const DevState& s, const QString& userId) { return {userId, dutyOf(s, userId)}; }

// A file record with the addresses where the local server serves it.
QJsonObject resource(const DevRequest& r, QJsonObject f)
{
    const QString path = QStringLiteral("files/%1.%2").arg(str(f, "fileKey"), str(f, "fileExtension"));
    if (str(f, "url").isEmpty())
        f.insert(QStringLiteral("url"), serverAddress(r) + u'/' + path);
    if (str(f, "smallUrl").isEmpty() && str(f, "fileType") == u"6")
        f.insert(QStringLiteral("smallUrl"), serverAddress(r) + u'/' + path + QStringLiteral("?small=1"));
    return f;
}

// Whether the viewer may see this homework's answers: its publisher, or a student it reached
// (or that student's parent).
bool maySee(DevState& s, const Viewer& v, const QJsonObject& work)
{
    if (work.isEmpty() || work.value(QStringLiteral("deleted")).toBool())
        return false;
    if (v.isTeacher())
        return str(work, "publisherId") == v.userId;
    if (v.duty == u"STUDENT")
        return workReaches(s, work, v.userId);
    for (const QJsonValue c : childrenOf(s, v.userId))
        if (workReaches(s, work, str(c.toObject(), "studentId")))
            return true;
    return false;
}

QJsonObject commentJSON(DevState& s, const QJsonObject& c)
{
    const Person p = personOf(s, str(c, "userId"));
    return {{QStringLiteral("userHeadUrl"), p.head},       {QStringLiteral("userPosition"), p.position},
            {QStringLiteral("commentContent"), str(c, "commentContent")}, {QStringLiteral("userId"), str(c, "userId")},
            {QStringLiteral("commentTime"), str(c, "commentTime")},       {QStringLiteral("userName"), p.name}};
}

// The demo data with its relative times made absolute, once per server.
void ensureLoaded(DevState& s)
{
    if (!meta(s).isEmpty())
        return;
    const QJsonObject d = s.loadData(QStringLiteral("homework.json"));
    const qint64 now = s.now() / 60000 * 60000;
    const auto at = [now](const QJsonObject& o, const char* hoursAgo) { return text(now - qint64(o.value(QLatin1String(hoursAgo)).toDouble() * kHour)); };
    for (const QJsonValue v : arr(d, "works")) {
        QJsonObject w = v.toObject();
        w.insert(QStringLiteral("publisherId"), str(d, "teacherId"));
        w.insert(QStringLiteral("publishTime"), at(w, "publishHoursAgo"));
        w.insert(QStringLiteral("requireCommitTime"), text(now + qint64(w.value(QStringLiteral("deadlineHours")).toDouble() * kHour)));
        works(s).insert(str(w, "workId"), w);
    }
    for (const QJsonValue v : arr(d, "answers")) {
        QJsonObject a = v.toObject();
        a.insert(QStringLiteral("subTime"), at(a, "subHoursAgo"));
        QJsonArray comments;
        for (const QJsonValue c : arr(a, "comments")) {
            QJsonObject comment = c.toObject();
            comment.insert(QStringLiteral("commentTime"), at(comment, "commentHoursAgo"));
            comments.append(comment);
        }
        a.insert(QStringLiteral("comments"), comments);
        answers(s).insert(str(a, "answerId"), a);
    }
    for (const QJsonValue v : arr(d, "challengeRecords")) {
        QJsonObject c = v.toObject();
        const qint64 begin = now - qint64(c.value(QStringLiteral("beginHoursAgo")).toDouble() * kHour);
        c.insert(QStringLiteral("beginTime"), text(begin));
        c.insert(QStringLiteral("endTime"), text(begin + qint64(c.value(QStringLiteral("minutes")).toDouble() * 60000)));
        challenges(s).insert(str(c, "challengeId"), c);
    }
    meta(s) = {{QStringLiteral("data"), d}, {QStringLiteral("nextId"), 100000}};
}

} // namespace

QJsonObject& works(DevState& s) { return s.store[QStringLiteral("homework.works")]; }

QJsonObject& answers(DevState& s) { return s.store[QStringLiteral("homework.answers")]; }

QJsonObject& challenges(DevState& s) { return s.store[QStringLiteral("homework.challenges")]; }

QJsonObject& meta(DevState& s) { return s.store[QStringLiteral("homework.meta")]; }

QJsonObject data(DevState& s) { return obj(meta(s), "data"); }

QString nextId(DevState& s)
{
    const qint64 id = meta(s).value(QStringLiteral("nextId")).toInteger();
    meta(s).insert(QStringLiteral("nextId"), id + 1);
    return text(id);
}

void handleSignedIn(DevServer& server, const QString& path, ViewerHandler handler) { handleSignedIn(server, path, {}, std::move(handler)); }

void handleSignedIn(DevServer& server, const QString& path, const UserKeys& keys, ViewerHandler handler)
{
    server.registerHandler(path, [keys, handler = std::move(handler)](const DevRequest& r, DevState& s) {
        ensureLoaded(s);
        const SignedIn who = signedIn(r, s, keys);
        if (who.refusal)
            return *who.refusal;
        return handler(r, s, viewerFor(s, who.userId));
    });
}

QJsonObject studentRecord(DevState& s, const QString& userId)
{
    for (const QJsonValue v : arr(data(s), "students"))
        if (str(v.toObject(), "userId") == userId)
            return v.toObject();
    return {};
}

QJsonObject classRecord(DevState& s, const QString& classId)
{
    for (const QJsonValue v : arr(data(s), "classes"))
        if (str(v.toObject(), "classId") == classId)
            return v.toObject();
    return {};
}

QStringList studentsIn(DevState& s, const QString& classId)
{
    QStringList ids;
    for (const QJsonValue v : arr(data(s), "students"))
        if (str(v.toObject(), "classId") == classId)
            ids.append(str(v.toObject(), "userId"));
    return ids;
}

QStringList classIdsOf(const QJsonObject& work)
{
    QStringList ids;
    for (const QJsonValue v : arr(work, "classIds"))
        ids.append(v.toString());
    return ids;
}

Person personOf(DevState& s, const QString& userId)
{
    const QJsonObject user = userOf(s, userId);
    if (!user.isEmpty())
        return {str(user, "userName"), str(user, "userHead"), str(user, "positionName")};
    const QJsonObject student = studentRecord(s, userId);
    return {str(student, "userName"), str(student, "icon"), str(classRecord(s, str(student, "classId")), "className")};
}

QJsonArray resources(const DevRequest& r, const QJsonArray& files)
{
    QJsonArray out;
    for (const QJsonValue v : files)
        out.append(resource(r, v.toObject()));
    return out;
}

QString address(const DevRequest& r, const QString& relative) { return relative.isEmpty() ? QString() : serverAddress(r) + u'/' + relative; }

bool isExpired(const DevState& s, const QJsonObject& work) { return msOf(work, "requireCommitTime") < s.now(); }

// Answers of a homework, newest first.
QList<QJsonObject> answersOf(DevState& s, const QString& workId)
{
    QList<QJsonObject> list;
    for (const QJsonValue v : answers(s))
        if (str(v.toObject(), "workId") == workId)
            list.append(v.toObject());
    std::sort(list.begin(), list.end(), [](const QJsonObject& a, const QJsonObject& b) { return msOf(a, "subTime") > msOf(b, "subTime"); });
    return list;
}

QJsonObject answerOf(DevState& s, const QString& workId, const QString& studentId)
{
    for (const QJsonValue v : answers(s))
        if (str(v.toObject(), "workId") == workId && str(v.toObject(), "userId") == studentId)
            return v.toObject();
    return {};
}

bool isCorrected(const QJsonObject& answer) { return !obj(answer, "correct").isEmpty() || !str(answer, "score").isEmpty(); }

int studentCount(DevState& s, const QJsonObject& work)
{
    int n = 0;
    for (const QString& classId : classIdsOf(work))
        n += int(studentsIn(s, classId).size());
    return n;
}

QJsonArray classList(DevState& s, const QStringList& classIds)
{
    QJsonArray list;
    for (const QString& id : classIds) {
        const QJsonObject c = classRecord(s, id);
        list.append(QJsonObject{{QStringLiteral("classId"), id},
                                {QStringLiteral("className"), str(c, "className")},
                                {QStringLiteral("userCount"), text(studentsIn(s, id).size())},
                                {QStringLiteral("isManager"), str(c, "isManager")}});
    }
    return list;
}

// The children of a parent: students whose guardian the parent is.
QJsonArray childrenOf(DevState& s, const QString& parentId)
{
    QJsonArray list;
    const QJsonObject school = obj(data(s), "school");
    for (const QJsonValue v : obj(data(s), "children").value(parentId).toArray()) {
        QJsonObject child = v.toObject();
        const QJsonObject student = studentRecord(s, str(child, "studentId"));
        const QJsonObject c = classRecord(s, str(student, "classId"));
        child.insert(QStringLiteral("classId"), str(c, "classId"));
        child.insert(QStringLiteral("className"), str(c, "className"));
        child.insert(QStringLiteral("gradeName"), str(c, "gradeName"));
        child.insert(QStringLiteral("gradeNum"), str(c, "gradeNum"));
        child.insert(QStringLiteral("schoolId"), str(school, "schoolId"));
        child.insert(QStringLiteral("schoolName"), str(school, "schoolName"));
        list.append(child);
    }
    return list;
}

// The student whose homework a student or parent asks about: the student themself, or one of
// the parent's children (the first when none is named). Null when the viewer may not see it.
QString studentFor(DevState& s, const Viewer& v, const QString& asked)
{
    if (v.duty == u"STUDENT")
        return asked.isEmpty() || asked == v.userId ? v.userId : QString();
    if (v.duty == u"PARENT") {
        const QJsonArray children = childrenOf(s, v.userId);
        for (const QJsonValue c : children)
            if (str(c.toObject(), "studentId") == asked || (asked.isEmpty() && c == children.first()))
                return str(c.toObject(), "studentId");
    }
    return {};
}

bool workReaches(DevState& s, const QJsonObject& work, const QString& studentId)
{
    return !work.value(QStringLiteral("deleted")).toBool() && classIdsOf(work).contains(str(studentRecord(s, studentId), "classId"));
}

QJsonArray commentsJSON(DevState& s, const QJsonObject& answer)
{
    QJsonArray list;
    for (const QJsonValue c : arr(answer, "comments"))
        list.append(commentJSON(s, c.toObject()));
    return list;
}

// One answer as an answer list gives it. The completion detail names the student with
// studentName/studentHeadIcon/content, the classmates' list with userName/userIcon/context.
QJsonObject commituserJSON(DevState& s, const DevRequest& r, const QJsonObject& a, const QString& viewerId, bool teacherNames)
{
    const Person p = personOf(s, str(a, "userId"));
    const QJsonObject work = works(s).value(str(a, "workId")).toObject();
    const QJsonArray praisers = arr(a, "praisers");
    QJsonObject o{{QStringLiteral("userId"), str(a, "userId")},
                  {QStringLiteral("workType"), str(work, "workType")},
                  {QStringLiteral("score"), str(a, "score")},
                  {QStringLiteral("scorecontext"), str(a, "scorecontext")},
                  {QStringLiteral("synClassScores"), arr(a, "synClassScores")},
                  {QStringLiteral("comments"), commentsJSON(s, a)},
                  {QStringLiteral("className"), p.position},
                  {QStringLiteral("subTime"), str(a, "subTime")},
                  {QStringLiteral("praiseCount"), text(praisers.size())},
                  {QStringLiteral("praiseStatus"), praisers.contains(QJsonValue(viewerId)) ? QStringLiteral("1") : QStringLiteral("0")},
                  {QStringLiteral("answerId"), str(a, "answerId")},
                  {QStringLiteral("files"), resources(r, arr(a, "files"))}};
    o.insert(teacherNames ? QStringLiteral("studentName") : QStringLiteral("userName"), p.name);
    o.insert(teacherNames ? QStringLiteral("studentHeadIcon") : QStringLiteral("userIcon"), p.head);
    o.insert(teacherNames ? QStringLiteral("content") : QStringLiteral("context"), str(a, "content"));
    return o;
}

QString subjectName(DevState& s, const QJsonObject& w)
{
    for (const QJsonValue v : arr(data(s), "subjects"))
        if (str(v.toObject(), "subjectId") == str(w, "subjectId"))
            return str(v.toObject(), "subjectName");
    return {};
}

QJsonArray workItemsJSON(const DevRequest& r, const QJsonObject& w)
{
    QJsonArray items;
    for (const QJsonValue v : arr(w, "workItems")) {
        QJsonObject item = v.toObject();
        item.insert(QStringLiteral("files"), resources(r, arr(item, "files")));
        items.append(item);
    }
    return items;
}

void saveAnswer(DevState& s, const QJsonObject& a) { answers(s).insert(str(a, "answerId"), a); }

// The answer named by the request, when the viewer may see it.
QJsonObject visibleAnswer(DevState& s, const DevRequest& r, const Viewer& v)
{
    const QJsonObject a = answers(s).value(str(r.keys, "answerId")).toObject();
    if (a.isEmpty() || !maySee(s, v, works(s).value(str(a, "workId")).toObject()))
        return {};
    return a;
}

DevResponse setPraise(DevState& s, const DevRequest& r, const Viewer& v, bool praise)
{
    QJsonObject a = visibleAnswer(s, r, v);
    if (a.isEmpty())
        return DevResponse::refuse(kNoAnswer);
    QJsonArray praisers = arr(a, "praisers");
    const bool has = praisers.contains(QJsonValue(v.userId));
    if (praise && !has)
        praisers.append(v.userId);
    if (!praise && has) {
        for (qsizetype i = praisers.size() - 1; i >= 0; --i)
            if (praisers.at(i).toString() == v.userId)
                praisers.removeAt(i);
    }
    a.insert(QStringLiteral("praisers"), praisers);
    saveAnswer(s, a);
    return DevResponse::ok();
}

DevResponse addComment(DevState& s, const DevRequest& r, const Viewer& v)
{
    QJsonObject a = visibleAnswer(s, r, v);
    if (a.isEmpty())
        return DevResponse::refuse(kNoAnswer);
    const QString content = str(r.keys, "context");
    if (content.trimmed().isEmpty())
        return DevResponse::refuse(QStringLiteral("评论内容不能为空"));
    QJsonArray comments = arr(a, "comments");
    comments.append(QJsonObject{{QStringLiteral("userId"), v.userId},
                                {QStringLiteral("commentContent"), content},
                                {QStringLiteral("commentTime"), text(s.now())}});
    a.insert(QStringLiteral("comments"), comments);
    saveAnswer(s, a);
    return DevResponse::ok();
}

} // namespace dev::homework
