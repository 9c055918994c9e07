// Homework: the teacher's lists, completion detail and review; the homework of students and
// parents with hand-in, detail, classmates' answers, praise and comments; score-booster
// challenge records. The demo data (data/homework.json) is read once per server into
// DevState::store, where praise, comments, scores, corrections, deletions and hand-ins are kept.
#include "DevServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace dev {
namespace {

// Milliseconds in an hour, used to turn the demo data's hour offsets into epoch milliseconds.
constexpr qint64 kHour = 3600 * 1000;
// Rows per page for page(). The challenge record list is returned whole, without paging.
constexpr int kPageSize = 10;

// Unlike the shared helper of the same name, this one gives empty text for a number. Every key
// read through it must therefore travel as JSON text: a score sent as the number 3 reads as "".
QString str(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }
QJsonObject obj(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toObject(); }
QJsonArray arr(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toArray(); }
// Times are kept as decimal text of epoch milliseconds. An absent or non-numeric value reads as 0.
qint64 msOf(const QJsonObject& o, const char* key) { return str(o, key).toLongLong(); }
QString text(qint64 n) { return QString::number(n); }
// A key that may travel as a number or as decimal text.
qint64 number(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // A whole double comes back as is. Text is trimmed first, so " 2 " reads as 2 and unparsable
    // text reads as 0.
    return v.isDouble() ? v.toInteger() : v.toString().trimmed().toLongLong();
}

const QString kExpired = QStringLiteral("登录已失效,请重新登录");
const QString kNoWork = QStringLiteral("作业不存在");
const QString kNoAnswer = QStringLiteral("作业答案不存在");

// Each store lives in DevState::store under its own key for as long as the server runs. Works,
// answers and challenges are keyed by their own id, so inserting a changed copy replaces the
// stored record.
QJsonObject& works(DevState& s) { return s.store[QStringLiteral("homework.works")]; }
QJsonObject& answers(DevState& s) { return s.store[QStringLiteral("homework.answers")]; }
QJsonObject& challenges(DevState& s) { return s.store[QStringLiteral("homework.challenges")]; }
QJsonObject& meta(DevState& s) { return s.store[QStringLiteral("homework.meta")]; }
// Returns a copy of the loaded demo document. Its lists (students, classes, subjects, children,
// school) are only read here, never changed.
QJsonObject data(DevState& s) { return obj(meta(s), "data"); }

// The demo data with its relative times made absolute, once per server.
void ensureLoaded(DevState& s)
{
    // meta is filled only at the end of loading, so an empty meta means nothing has been loaded
    // yet. Once it is set, later requests skip loading even if the demo file yielded no records.
    if (!meta(s).isEmpty())
        return;
    const QJsonObject d = s.loadData(QStringLiteral("homework.json"));
    // Now is rounded down to a whole minute so every relative time of one load shares a
    // minute-aligned base. Example: 1,700,000,123,456 becomes 1,700,000,100,000.
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / 60000 * 60000;
    // Turns a record's hours-ago offset into absolute text. Example: 1.5 hours ago gives now minus
    // 5,400,000. An absent key counts as 0, which gives now itself.
    const auto at = [now](const QJsonObject& o, const char* hoursAgo) { return text(now - qint64(o.value(QLatin1String(hoursAgo)).toDouble() * kHour)); };
    for (const QJsonValue v : arr(d, "works")) {
        QJsonObject w = v.toObject();
        // Every work gets the demo teacher as publisher, whatever publisherId the file holds.
        w.insert(QStringLiteral("publisherId"), str(d, "teacherId"));
        w.insert(QStringLiteral("publishTime"), at(w, "publishHoursAgo"));
        // The deadline lies deadlineHours ahead of now. A negative value makes the work expired
        // from the start.
        w.insert(QStringLiteral("requireCommitTime"), text(now + qint64(w.value(QStringLiteral("deadlineHours")).toDouble() * kHour)));
        works(s).insert(str(w, "workId"), w);
    }
    for (const QJsonValue v : arr(d, "answers")) {
        QJsonObject a = v.toObject();
        a.insert(QStringLiteral("subTime"), at(a, "subHoursAgo"));
        QJsonArray comments;
        // Each comment's time is made absolute the same way, from its own commentHoursAgo.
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
        // endTime is beginTime plus the minutes taken. Example: 12 minutes put it 720,000 ms after
        // beginTime.
        c.insert(QStringLiteral("endTime"), text(begin + qint64(c.value(QStringLiteral("minutes")).toDouble() * 60000)));
        challenges(s).insert(str(c, "challengeId"), c);
    }
    // The id counter starts at 100000. One counter serves both new answers and new challenge
    // records, so their ids never collide.
    meta(s) = {{QStringLiteral("data"), d}, {QStringLiteral("nextId"), 100000}};
}

QString nextId(DevState& s)
{
    // Reads the counter, then bumps it, so successive calls give 100000, then 100001, and so on.
    const qint64 id = meta(s).value(QStringLiteral("nextId")).toInteger();
    meta(s).insert(QStringLiteral("nextId"), id + 1);
    return text(id);
}

// Who sent the request: the user of its token, with the duty of that account.
struct Viewer {
    QString userId;
    // The dutyId of the account's user. Without an account it stays empty, so that user is neither
    // teacher, student nor parent.
    QString duty;
    QJsonObject user;
    // userForToken gives a null text for an unknown token, and that is the only case that is not
    // valid.
    bool valid() const { return !userId.isNull(); }
    bool isTeacher() const { return duty == u"TEACHER"; }
};

Viewer viewerOf(const DevRequest& r, const DevState& s)
{
    Viewer v;
    // Only the token counts here. Keys that name a user are compared by the individual paths that
    // need them.
    v.userId = s.userForToken(str(r.keys, "token"));
    if (!v.userId.isNull()) {
        v.user = obj(s.accountByUserId(v.userId), "user");
        v.duty = str(v.user, "dutyId");
    }
    return v;
}

// A linear scan of the demo students. For an id that is no student it gives an empty object, whose
// classId then reads as empty.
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

// The student ids whose record names this class. An unknown class gives an empty list.
QStringList studentsIn(DevState& s, const QString& classId)
{
    QStringList ids;
    for (const QJsonValue v : arr(data(s), "students"))
        if (str(v.toObject(), "classId") == classId)
            ids.append(str(v.toObject(), "userId"));
    return ids;
}

// Entries of classIds that are not text become empty ids.
QStringList classIdsOf(const QJsonObject& work)
{
    QStringList ids;
    for (const QJsonValue v : arr(work, "classIds"))
        ids.append(v.toString());
    return ids;
}

// Name, head image and position of a teacher or student, for cards, answers and comments.
struct Person {
    QString name, head, position;
};

// An account's user is preferred. Otherwise the student record is used, with its icon as head and
// its class name as position. An unknown id gives three empty texts.
Person personOf(DevState& s, const QString& userId)
{
    const QJsonObject user = obj(s.accountByUserId(userId), "user");
    if (!user.isEmpty())
        return {str(user, "userName"), str(user, "userHead"), str(user, "positionName")};
    const QJsonObject student = studentRecord(s, userId);
    return {str(student, "userName"), str(student, "icon"), str(classRecord(s, str(student, "classId")), "className")};
}

// Builds the address from the Host header as the client sent it, with no port when the header is
// missing.
QString baseURL(const DevRequest& r)
{
    const QString host = r.headers.value(QStringLiteral("host"));
    return QStringLiteral("http://") + (host.isEmpty() ? QStringLiteral("127.0.0.1") : host);
}

// A file record with the addresses where the local server serves it.
QJsonObject resource(const DevRequest& r, QJsonObject f)
{
    // The served path is files/<fileKey>.<fileExtension>. A url or smallUrl the record already
    // carries is kept as it is.
    const QString path = QStringLiteral("files/%1.%2").arg(str(f, "fileKey"), str(f, "fileExtension"));
    if (str(f, "url").isEmpty())
        f.insert(QStringLiteral("url"), baseURL(r) + u'/' + path);
    // Only a fileType of "6" gets the small variant: the same address with ?small=1 appended.
    if (str(f, "smallUrl").isEmpty() && str(f, "fileType") == u"6")
        f.insert(QStringLiteral("smallUrl"), baseURL(r) + u'/' + path + QStringLiteral("?small=1"));
    return f;
}

QJsonArray resources(const DevRequest& r, const QJsonArray& files)
{
    QJsonArray out;
    for (const QJsonValue v : files)
        out.append(resource(r, v.toObject()));
    return out;
}

// An empty relative path stays empty instead of becoming the bare server address.
QString address(const DevRequest& r, const QString& relative) { return relative.isEmpty() ? QString() : baseURL(r) + u'/' + relative; }

// A work with an absent or unparsable requireCommitTime reads as deadline 0 and so as expired.
bool isExpired(const QJsonObject& work) { return msOf(work, "requireCommitTime") < QDateTime::currentMSecsSinceEpoch(); }

// Answers of a homework, newest first.
QList<QJsonObject> answersOf(DevState& s, const QString& workId)
{
    QList<QJsonObject> list;
    for (const QJsonValue v : answers(s))
        if (str(v.toObject(), "workId") == workId)
            list.append(v.toObject());
    // Sorted by subTime, newest first. std::sort is not stable, so answers with equal times come
    // in no fixed order.
    std::sort(list.begin(), list.end(), [](const QJsonObject& a, const QJsonObject& b) { return msOf(a, "subTime") > msOf(b, "subTime"); });
    return list;
}

// Returns the first match in the store's key order. CommitCloudWork reuses an existing answer, so
// each student keeps one answer per work.
QJsonObject answerOf(DevState& s, const QString& workId, const QString& studentId)
{
    for (const QJsonValue v : answers(s))
        if (str(v.toObject(), "workId") == workId && str(v.toObject(), "userId") == studentId)
            return v.toObject();
    return {};
}

// Either a correction object or any score makes an answer corrected. CommitCloudWork stores the
// request's score, so an answer handed in with a score already counts as corrected.
bool isCorrected(const QJsonObject& answer) { return !obj(answer, "correct").isEmpty() || !str(answer, "score").isEmpty(); }

// The number of students the work reaches: the student count of each listed class, added up over
// the work's classes.
int studentCount(DevState& s, const QJsonObject& work)
{
    int n = 0;
    for (const QString& classId : classIdsOf(work))
        n += int(studentsIn(s, classId).size());
    return n;
}

// userCount is the class's student count as text. isManager is copied from the class record.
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
    // Children come from the demo map keyed by parent id. Each entry gains class and grade fields
    // from its student's class, plus the single school's id and name. A parent missing from the
    // map gets an empty list.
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
    // A student may only ask about themself. An empty id or their own id gives their id; any other
    // id gives null.
    if (v.duty == u"STUDENT")
        return asked.isEmpty() || asked == v.userId ? v.userId : QString();
    if (v.duty == u"PARENT") {
        const QJsonArray children = childrenOf(s, v.userId);
        // With no id asked, the first child matches through its equality with children.first().
        // With an id, only a listed child matches, so a parent asking about another family's child
        // gets null.
        for (const QJsonValue c : children)
            if (str(c.toObject(), "studentId") == asked || (asked.isEmpty() && c == children.first()))
                return str(c.toObject(), "studentId");
    }
    // Teachers, and users with no duty, always get null here.
    return {};
}

bool workReaches(DevState& s, const QJsonObject& work, const QString& studentId)
{
    // A deleted work reaches no one. Otherwise the student's class must be among the work's
    // classes.
    return !work.value(QStringLiteral("deleted")).toBool() && classIdsOf(work).contains(str(studentRecord(s, studentId), "classId"));
}

// Whether the viewer may see this homework's answers: its publisher, or a student it reached
// (or that student's parent).
bool maySee(DevState& s, const Viewer& v, const QJsonObject& work)
{
    if (work.isEmpty() || work.value(QStringLiteral("deleted")).toBool())
        return false;
    // A teacher may see only works they published, and a student the works that reach them. Anyone
    // else may see a work that reaches one of their children; a user with no children sees nothing
    // this way.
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
    // Name, head and position are looked up each time a comment is shown, not stored with the
    // comment.
    const Person p = personOf(s, str(c, "userId"));
    return {{QStringLiteral("userHeadUrl"), p.head},       {QStringLiteral("userPosition"), p.position},
            {QStringLiteral("commentContent"), str(c, "commentContent")}, {QStringLiteral("userId"), str(c, "userId")},
            {QStringLiteral("commentTime"), str(c, "commentTime")},       {QStringLiteral("userName"), p.name}};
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
    // teacherNames is true for the completion detail and false for classmates' answers. Only these
    // three keys change between the two.
    o.insert(teacherNames ? QStringLiteral("studentName") : QStringLiteral("userName"), p.name);
    o.insert(teacherNames ? QStringLiteral("studentHeadIcon") : QStringLiteral("userIcon"), p.head);
    o.insert(teacherNames ? QStringLiteral("content") : QStringLiteral("context"), str(a, "content"));
    return o;
}

// A homework in the first names, as the teacher's management list gives it.
QJsonObject teacherCardJSON(DevState& s, const DevRequest& r, const QJsonObject& w)
{
    const Person p = personOf(s, str(w, "publisherId"));
    const QList<QJsonObject> handedIn = answersOf(s, str(w, "workId"));
    // An empty list does not count as all corrected, so a work without answers shows correctStatus
    // "0".
    const bool allCorrected = !handedIn.isEmpty() && std::all_of(handedIn.begin(), handedIn.end(), isCorrected);
    const QJsonObject subject = [&] {
        for (const QJsonValue v : arr(data(s), "subjects"))
            if (str(v.toObject(), "subjectId") == str(w, "subjectId"))
                return v.toObject();
        // An unknown subjectId leaves courseName empty.
        return QJsonObject();
    }();
    return {{QStringLiteral("userId"), str(w, "publisherId")},
            {QStringLiteral("userName"), p.name},
            {QStringLiteral("userIcon"), p.head},
            {QStringLiteral("userPosition"), p.position},
            {QStringLiteral("courseName"), str(subject, "subjectName")},
            {QStringLiteral("studentCount"), text(studentCount(s, w))},
            {QStringLiteral("classes"), classList(s, classIdsOf(w))},
            {QStringLiteral("finishedCount"), text(handedIn.size())},
            {QStringLiteral("taskType"), str(w, "workType")},
            {QStringLiteral("audio"), address(r, str(w, "tapeFileUrl"))},
            {QStringLiteral("lessonName"), str(w, "unitName")},
            {QStringLiteral("taskCount"), text(arr(w, "workItems").size())},
            {QStringLiteral("endTime"), str(w, "requireCommitTime")},
            {QStringLiteral("expireStatus"), isExpired(w) ? QStringLiteral("0") : QStringLiteral("1")},
            {QStringLiteral("taskId"), str(w, "workId")},
            {QStringLiteral("publishTime"), str(w, "publishTime")},
            {QStringLiteral("resources"), resources(r, arr(w, "files"))},
            {QStringLiteral("englishWords"), str(w, "englishWords")},
            {QStringLiteral("content"), str(w, "context")},
            {QStringLiteral("correctStatus"), allCorrected ? QStringLiteral("2") : QStringLiteral("0")}};
}

QString subjectName(DevState& s, const QJsonObject& w)
{
    for (const QJsonValue v : arr(data(s), "subjects"))
        if (str(v.toObject(), "subjectId") == str(w, "subjectId"))
            return str(v.toObject(), "subjectName");
    return {};
}

// A homework in the second names, as the list of students and parents gives it.
QJsonObject studentWorkJSON(DevState& s, const DevRequest& r, const QJsonObject& w, const QString& studentId)
{
    const Person p = personOf(s, str(w, "publisherId"));
    return {{QStringLiteral("userPosition"), p.position},
            {QStringLiteral("englishWords"), str(w, "englishWords")},
            {QStringLiteral("workStudentNum"), text(studentCount(s, w))},
            {QStringLiteral("classes"), classList(s, classIdsOf(w))},
            {QStringLiteral("workId"), str(w, "workId")},
            {QStringLiteral("tapeFileUrl"), address(r, str(w, "tapeFileUrl"))},
            {QStringLiteral("context"), str(w, "context")},
            {QStringLiteral("userIcon"), p.head},
            {QStringLiteral("files"), resources(r, arr(w, "files"))},
            {QStringLiteral("userId"), str(w, "publisherId")},
            {QStringLiteral("userName"), p.name},
            {QStringLiteral("workType"), str(w, "workType")},
            {QStringLiteral("subjectName"), subjectName(s, w)},
            {QStringLiteral("publishTime"), str(w, "publishTime")},
            {QStringLiteral("requireCommitTime"), str(w, "requireCommitTime")},
            {QStringLiteral("unitName"), str(w, "unitName")},
            {QStringLiteral("workSubStudentNum"), text(answersOf(s, str(w, "workId")).size())},
            {QStringLiteral("workItemNum"), text(arr(w, "workItems").size())},
            {QStringLiteral("finishStatus"), answerOf(s, str(w, "workId"), studentId).isEmpty() ? QStringLiteral("0") : QStringLiteral("1")},
            {QStringLiteral("expireStatus"), isExpired(w) ? QStringLiteral("0") : QStringLiteral("1")}};
}

QJsonArray workItemsJSON(const DevRequest& r, const QJsonObject& w)
{
    QJsonArray items;
    for (const QJsonValue v : arr(w, "workItems")) {
        QJsonObject item = v.toObject();
        // Each item's files get server addresses the same way as the work's own files.
        item.insert(QStringLiteral("files"), resources(r, arr(item, "files")));
        items.append(item);
    }
    return items;
}

// Newest first, then the page after `timeline` ("0" or absent: the first page).
template <class Key>
QList<QJsonObject> page(QList<QJsonObject> list, const QString& timeline, Key key)
{
    // Sorted newest first by key. timeline is a key value, not an offset: with keys 500, 400, 300
    // and timeline "400", the page is [300]. A timeline of "0", an empty one, an unparsable one or
    // a negative one gives the first ten.
    std::sort(list.begin(), list.end(), [&](const QJsonObject& a, const QJsonObject& b) { return key(a) > key(b); });
    const qint64 before = timeline.toLongLong();
    if (before > 0)
        list.erase(std::remove_if(list.begin(), list.end(), [&](const QJsonObject& o) { return key(o) >= before; }), list.end());
    return list.mid(0, kPageSize);
}

// Answers are keyed by answerId, so saving a changed copy replaces the stored answer.
void saveAnswer(DevState& s, const QJsonObject& a) { answers(s).insert(str(a, "answerId"), a); }

// Marks an answer corrected with the teacher's remark; a praise adds the teacher's praise.
void correct(QJsonObject& a, const QString& teacherId, const QString& remark, const QString& praise, const QString& score)
{
    // A praise other than "1", including none at all, records praiseStatus "0". It never removes a
    // praise already in praisers.
    a.insert(QStringLiteral("correct"), QJsonObject{{QStringLiteral("context"), remark}, {QStringLiteral("praiseStatus"), praise == u"1" ? QStringLiteral("1") : QStringLiteral("0")}});
    if (!score.isEmpty())
        a.insert(QStringLiteral("score"), score);
    QJsonArray praisers = arr(a, "praisers");
    if (praise == u"1" && !praisers.contains(QJsonValue(teacherId)))
        praisers.append(teacherId);
    a.insert(QStringLiteral("praisers"), praisers);
}

// The answer named by the request, when the viewer may see it.
QJsonObject visibleAnswer(DevState& s, const DevRequest& r, const Viewer& v)
{
    // An unknown answer, an answer of a deleted work, and one the viewer may not see all come back
    // empty. Callers then refuse all three with the same message.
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
        // Walks backwards so a removal does not shift entries still to be checked, and every copy
        // of the user's id goes. Praising twice still adds the id only once.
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
    // The comment text travels under "context" and must be JSON text.
    const QString content = str(r.keys, "context");
    if (content.trimmed().isEmpty())
        return DevResponse::refuse(QStringLiteral("评论内容不能为空"));
    QJsonArray comments = arr(a, "comments");
    comments.append(QJsonObject{{QStringLiteral("userId"), v.userId},
                                {QStringLiteral("commentContent"), content},
                                {QStringLiteral("commentTime"), text(QDateTime::currentMSecsSinceEpoch())}});
    a.insert(QStringLiteral("comments"), comments);
    saveAnswer(s, a);
    return DevResponse::ok();
}

// A teacher's request about one of their own homework (`workId`), or a refusal.
struct TeacherWork {
    Viewer viewer;
    QJsonObject work;
    std::optional<DevResponse> refusal;
};

// Checks run in order: token, then duty, then the work. An unknown work, a deleted one and another
// teacher's one all get kNoWork.
TeacherWork teacherWork(DevState& s, const DevRequest& r)
{
    TeacherWork t;
    t.viewer = viewerOf(r, s);
    if (!t.viewer.valid())
        t.refusal = DevResponse::refuse(kExpired);
    else if (!t.viewer.isTeacher())
        t.refusal = DevResponse::refuse(QStringLiteral("只有老师可以查看"));
    else {
        t.work = works(s).value(str(r.keys, "workId")).toObject();
        if (t.work.isEmpty() || t.work.value(QStringLiteral("deleted")).toBool() || str(t.work, "publisherId") != t.viewer.userId)
            t.refusal = DevResponse::refuse(kNoWork);
    }
    return t;
}

// The grade of a finished challenge by the share of right answers: the badge numbers 4 to 10.
std::pair<int, QString> grade(int right, int total)
{
    // names holds one entry more than limits, so each i from 0 to 6 picks both badge 4+i and its
    // name.
    static const char* const names[] = {"未及格", "及格", "三本水平", "二本水平", "一本水平", "重点水平", "名校水平"};
    static const double limits[] = {0.6, 0.7, 0.75, 0.8, 0.9, 1.0};
    const double share = total > 0 ? double(right) / total : 0;
    int i = 0;
    // Counts the limits the share reaches. Example: 3 right of 4 is 0.75, which passes 0.6, 0.7
    // and 0.75 but not 0.8, so i is 3 and the badge is 7. All right passes all six limits for
    // badge 10. None right, or no answers at all, gives badge 4.
    while (i < 6 && share >= limits[i])
        ++i;
    return {4 + i, QString::fromUtf8(names[i])};
}

// Whether one entry of a challenge's answers was answered right.
bool answeredRight(const QJsonValue& v)
{
    // A flag counts as it is, and a number counts as right when it is nonzero. Text counts only
    // when it is exactly "1" or "true".
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    if (v.isString())
        return v.toString() == u"1" || v.toString() == u"true";
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        // In an object, the first present key among isRight, right and correct decides, judged by
        // these same rules. An object with none of them, null and arrays all count as wrong.
        for (const char* k : {"isRight", "right", "correct"})
            if (o.contains(QLatin1String(k)))
                return answeredRight(o.value(QLatin1String(k)));
    }
    return false;
}

// Every homework answer works on the demo data, loaded on the first request.
void handle(DevServer& server, const QString& path, Handler handler)
{
    // Loads the demo data before any handler runs, so every path, signed in or not, finds the
    // stores filled.
    server.registerHandler(path, [handler = std::move(handler)](const DevRequest& r, DevState& s) {
        ensureLoaded(s);
        return handler(r, s);
    });
}

// The same for an answer that needs a signed-in user: a request without one is refused as expired.
void handleSignedIn(DevServer& server, const QString& path, std::function<DevResponse(const DevRequest&, DevState&, const Viewer&)> handler)
{
    // Built on handle, so the demo data is loaded before the token is checked.
    handle(server, path, [handler = std::move(handler)](const DevRequest& r, DevState& s) {
        const Viewer v = viewerOf(r, s);
        if (!v.valid())
            return DevResponse::refuse(kExpired);
        return handler(r, s, v);
    });
}

const DevRegistrar registrar([](DevServer& server) {
    handleSignedIn(server, QStringLiteral("member/findTeacherClassAndSubject"), [](const DevRequest&, DevState& s, const Viewer& v) {
        // Only the teacher named in the demo data gets classes and subjects. Any other user, other
        // teachers included, gets a success answer with two empty lists.
        if (!v.isTeacher() || v.userId != str(data(s), "teacherId"))
            return DevResponse::ok({{QStringLiteral("classes"), QJsonArray()}, {QStringLiteral("subjects"), QJsonArray()}});
        QStringList ids;
        for (const QJsonValue c : arr(data(s), "classes"))
            ids.append(str(c.toObject(), "classId"));
        return DevResponse::ok({{QStringLiteral("classes"), classList(s, ids)}, {QStringLiteral("subjects"), arr(data(s), "subjects")}});
    });

    handleSignedIn(server, QStringLiteral("workManager/getMyWorks"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        // workStatus may be a number or text. 1 keeps works still open, 2 keeps only workType "1",
        // and 3 keeps every other type. Any other value, including 0 or an absent key, keeps all
        // works.
        const qint64 tab = number(r.keys, "workStatus");
        const QString subjectId = str(r.keys, "subjectId"), classId = str(r.keys, "classId");
        QList<QJsonObject> list;
        for (const QJsonValue value : works(s)) {
            const QJsonObject w = value.toObject();
            if (w.value(QStringLiteral("deleted")).toBool() || str(w, "publisherId") != v.userId)
                continue;
            if ((tab == 1 && isExpired(w)) || (tab == 2 && str(w, "workType") != u"1") || (tab == 3 && str(w, "workType") == u"1"))
                continue;
            // An empty subjectId or classId applies no filter on that key.
            if ((!subjectId.isEmpty() && str(w, "subjectId") != subjectId) || (!classId.isEmpty() && !classIdsOf(w).contains(classId)))
                continue;
            list.append(w);
        }
        QJsonArray out;
        // Paged by publishTime. page() keeps only works older than the given timeline, so the next
        // page is reached by passing the oldest publishTime already shown.
        for (const QJsonObject& w : page(list, str(r.keys, "timeline"), [](const QJsonObject& o) { return msOf(o, "publishTime"); }))
            out.append(teacherCardJSON(s, r, w));
        return DevResponse::ok({{QStringLiteral("works"), out}});
    });

    handle(server, QStringLiteral("workManager/getWorkFinishStatus"), [](const DevRequest& r, DevState& s) {
        const TeacherWork t = teacherWork(s, r);
        if (t.refusal)
            return *t.refusal;
        const QString classId = str(r.keys, "classId");
        // An explicit classId narrows everything to that class, even when the work does not name
        // it.
        const QStringList classIds = classId.isEmpty() ? classIdsOf(t.work) : QStringList{classId};
        QJsonArray committed, missing;
        int students = 0, corrected = 0;
        for (const QString& id : classIds) {
            // A student with an answer adds to corrected when that answer counts as corrected. A
            // student without an answer is listed as missing.
            for (const QString& studentId : studentsIn(s, id)) {
                ++students;
                const QJsonObject a = answerOf(s, str(t.work, "workId"), studentId);
                if (!a.isEmpty()) {
                    corrected += isCorrected(a) ? 1 : 0;
                    continue;
                }
                const Person p = personOf(s, studentId);
                missing.append(QJsonObject{{QStringLiteral("workId"), str(t.work, "workId")},
                                           {QStringLiteral("icon"), p.head},
                                           {QStringLiteral("userId"), studentId},
                                           {QStringLiteral("classId"), id},
                                           {QStringLiteral("userName"), p.name}});
            }
        }
        // committed is built from the stored answers, newest first, keeping those whose student
        // belongs to one of the chosen classes.
        for (const QJsonObject& a : answersOf(s, str(t.work, "workId")))
            if (classIds.contains(str(studentRecord(s, str(a, "userId")), "classId")))
                committed.append(commituserJSON(s, r, a, t.viewer.userId, true));
        const qint64 handedIn = committed.size();
        const QJsonObject dashboard{{QStringLiteral("workId"), str(t.work, "workId")},
                                    {QStringLiteral("workCorrectStudentNum"), corrected},
                                    {QStringLiteral("workStudentNum"), students},
                                    {QStringLiteral("workSubStudentPect"), students ? handedIn * 100 / students : 0},
                                    {QStringLiteral("workSubStudentNum"), handedIn}};
        return DevResponse::ok({{QStringLiteral("commitUsers"), committed}, {QStringLiteral("dashboard"), dashboard}, {QStringLiteral("unCommitUsers"), missing}});
    });

    handleSignedIn(server, QStringLiteral("workManager/score"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        // visibleAnswer already limits a teacher to answers of their own works. The duty check
        // keeps students and parents, who may also see the answer, from scoring it.
        QJsonObject a = visibleAnswer(s, r, v);
        if (a.isEmpty() || !v.isTeacher())
            return DevResponse::refuse(kNoAnswer);
        const QString score = str(r.keys, "score");
        // Only the texts "1" to "4" pass. The number 3 reads as empty through this file's str and
        // is refused.
        if (score != u"1" && score != u"2" && score != u"3" && score != u"4")
            return DevResponse::refuse(QStringLiteral("评分不正确"));
        a.insert(QStringLiteral("score"), score);
        saveAnswer(s, a);
        return DevResponse::ok();
    });

    handle(server, QStringLiteral("workManager/warnSub"), [](const DevRequest& r, DevState& s) {
        const TeacherWork t = teacherWork(s, r);
        if (t.refusal)
            return *t.refusal;
        if (isExpired(t.work))
            return DevResponse::refuse(QStringLiteral("作业已截止"));
        // Reminders are only counted, per workId, in meta. Each call adds one: the third reminder
        // of a work stores 3.
        QJsonObject reminders = obj(meta(s), "reminders");
        reminders.insert(str(t.work, "workId"), reminders.value(str(t.work, "workId")).toInt() + 1);
        meta(s).insert(QStringLiteral("reminders"), reminders);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("已提醒未交作业的学生")}});
    });

    // Teachers and students reach the same praise and comment logic through both families of
    // paths.
    handleSignedIn(server, QStringLiteral("workManager/praise"), [](const DevRequest& r, DevState& s, const Viewer& v) { return setPraise(s, r, v, true); });
    handleSignedIn(server, QStringLiteral("workManager/unPraise"), [](const DevRequest& r, DevState& s, const Viewer& v) { return setPraise(s, r, v, false); });
    handleSignedIn(server, QStringLiteral("cloudWork/Praise"), [](const DevRequest& r, DevState& s, const Viewer& v) { return setPraise(s, r, v, true); });
    handleSignedIn(server, QStringLiteral("cloudWork/UnPraise"), [](const DevRequest& r, DevState& s, const Viewer& v) { return setPraise(s, r, v, false); });
    handleSignedIn(server, QStringLiteral("cloudWork/comment"), [](const DevRequest& r, DevState& s, const Viewer& v) { return addComment(s, r, v); });
    handleSignedIn(server, QStringLiteral("workManager/comment"), [](const DevRequest& r, DevState& s, const Viewer& v) { return addComment(s, r, v); });

    handle(server, QStringLiteral("workManager/quicklyCorrect"), [](const DevRequest& r, DevState& s) {
        const TeacherWork t = teacherWork(s, r);
        if (t.refusal)
            return *t.refusal;
        int changed = 0;
        // Each answer is a copy from answersOf, written back by saveAnswer. Answers already
        // corrected are left alone, so repeating the call is refused once none remain.
        for (QJsonObject a : answersOf(s, str(t.work, "workId"))) {
            if (isCorrected(a))
                continue;
            // The request's content, praiseStatus and score apply alike to every uncorrected
            // answer. An empty score leaves each answer's score as it was.
            correct(a, t.viewer.userId, str(r.keys, "content"), str(r.keys, "praiseStatus"), str(r.keys, "score"));
            saveAnswer(s, a);
            ++changed;
        }
        if (changed == 0)
            return DevResponse::refuse(QStringLiteral("没有需要批改的作业"));
        return DevResponse::ok();
    });

    handleSignedIn(server, QStringLiteral("workManager/quicklyAllCorrect"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        if (!v.isTeacher())
            return DevResponse::refuse(QStringLiteral("只有老师可以批改"));
        const QString subjectId = str(r.keys, "subjectId"), classId = str(r.keys, "classId");
        int changed = 0;
        for (const QJsonValue value : works(s)) {
            const QJsonObject w = value.toObject();
            if (w.value(QStringLiteral("deleted")).toBool() || str(w, "publisherId") != v.userId)
                continue;
            if ((!subjectId.isEmpty() && str(w, "subjectId") != subjectId) || (!classId.isEmpty() && !classIdsOf(w).contains(classId)))
                continue;
            for (QJsonObject a : answersOf(s, str(w, "workId"))) {
                // With a classId, answers of students from other classes are skipped, even inside
                // a work that lists that class.
                if (isCorrected(a) || (!classId.isEmpty() && str(studentRecord(s, str(a, "userId")), "classId") != classId))
                    continue;
                // No score is passed, so only the correction and any praise are recorded.
                correct(a, v.userId, str(r.keys, "content"), str(r.keys, "praiseStatus"), QString());
                saveAnswer(s, a);
                ++changed;
            }
        }
        if (changed == 0)
            return DevResponse::refuse(QStringLiteral("没有需要批改的作业"));
        return DevResponse::ok();
    });

    handle(server, QStringLiteral("workManager/delWork"), [](const DevRequest& r, DevState& s) {
        TeacherWork t = teacherWork(s, r);
        if (t.refusal)
            return *t.refusal;
        // A soft delete: the work and its answers stay in the stores, and every lookup that checks
        // deleted treats the work as gone. A second delete is refused by teacherWork.
        t.work.insert(QStringLiteral("deleted"), true);
        works(s).insert(str(t.work, "workId"), t.work);
        return DevResponse::ok();
    });

    handleSignedIn(server, QStringLiteral("workManager/moreComment"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        const QJsonObject a = visibleAnswer(s, r, v);
        if (a.isEmpty())
            return DevResponse::refuse(kNoAnswer);
        return DevResponse::ok({{QStringLiteral("moreCommentList"), commentsJSON(s, a)}});
    });

    handle(server, QStringLiteral("workManager/getWorkItems"), [](const DevRequest& r, DevState& s) {
        const TeacherWork t = teacherWork(s, r);
        if (t.refusal)
            return *t.refusal;
        const QJsonObject& w = t.work;
        const Person p = personOf(s, str(w, "publisherId"));
        return DevResponse::ok({{QStringLiteral("englishWords"), str(w, "englishWords")},
                                {QStringLiteral("requireCommitType"), str(w, "requireCommitType")},
                                {QStringLiteral("workStudentNum"), text(studentCount(s, w))},
                                {QStringLiteral("tapeFileUrl"), address(r, str(w, "tapeFileUrl"))},
                                {QStringLiteral("context"), str(w, "context")},
                                {QStringLiteral("workItems"), workItemsJSON(r, w)},
                                {QStringLiteral("bankId"), str(w, "bankId")},
                                {QStringLiteral("unitName"), str(w, "unitName")},
                                {QStringLiteral("unitId"), str(w, "unitId")},
                                {QStringLiteral("subjectName"), subjectName(s, w)},
                                {QStringLiteral("publishTime"), str(w, "publishTime")},
                                {QStringLiteral("requireCommitTime"), str(w, "requireCommitTime")},
                                {QStringLiteral("workSubStudentNum"), text(answersOf(s, str(w, "workId")).size())},
                                {QStringLiteral("user"), QJsonObject{{QStringLiteral("userIcon"), p.head}, {QStringLiteral("userId"), str(w, "publisherId")}, {QStringLiteral("userName"), p.name}}},
                                {QStringLiteral("workItemNum"), text(arr(w, "workItems").size())},
                                {QStringLiteral("taskType"), str(w, "workType")}});
    });

    handleSignedIn(server, QStringLiteral("cloudWork/GetCloudWorks"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        // studentId is optional. A student gets their own works; a parent gets the named child's,
        // or their first child's when none is named.
        const QString studentId = studentFor(s, v, str(r.keys, "studentId"));
        if (studentId.isNull())
            return DevResponse::refuse(QStringLiteral("无权查看该学生的作业"));
        const qint64 tab = number(r.keys, "workStatus");
        QList<QJsonObject> list;
        for (const QJsonValue value : works(s)) {
            const QJsonObject w = value.toObject();
            if (!workReaches(s, w, studentId))
                continue;
            // Pending means the student has no answer yet and the deadline is still ahead. Tab 1
            // keeps only pending works.
            const bool pending = answerOf(s, str(w, "workId"), studentId).isEmpty() && !isExpired(w);
            if ((tab == 1 && !pending) || (tab == 2 && str(w, "workType") != u"1") || (tab == 3 && str(w, "workType") == u"1"))
                continue;
            list.append(w);
        }
        QJsonArray out;
        for (const QJsonObject& w : page(list, str(r.keys, "timeline"), [](const QJsonObject& o) { return msOf(o, "publishTime"); }))
            out.append(studentWorkJSON(s, r, w, studentId));
        return DevResponse::ok({{QStringLiteral("works"), out}});
    });

    handleSignedIn(server, QStringLiteral("cloudWork/CommitCloudWork"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        // A parent hands in for the child.
        const QString studentId = studentFor(s, v, QString());
        // No studentId is read here, so a parent always hands in for their first child.
        const QJsonObject w = works(s).value(str(r.keys, "workId")).toObject();
        // An unknown workId gives an empty work with no classes, which is refused the same way as
        // a work that does not reach the student.
        if (studentId.isNull() || !workReaches(s, w, studentId))
            return DevResponse::refuse(kNoWork);
        if (isExpired(w))
            return DevResponse::refuse(QStringLiteral("作业已截止,不能再提交"));
        QJsonArray files;
        // Every file must carry a fileKey. One incomplete file refuses the whole hand-in before
        // anything is stored.
        for (const QJsonValue f : r.keys.value(QStringLiteral("files")).toArray()) {
            const QJsonObject file = f.toObject();
            if (str(file, "fileKey").isEmpty())
                return DevResponse::refuse(QStringLiteral("文件不完整"));
            files.append(file);
        }
        const QString content = str(r.keys, "content"), challengeId = str(r.keys, "challengeId");
        // At least one of content, files or a challenge id is required.
        if (content.trimmed().isEmpty() && files.isEmpty() && challengeId.isEmpty())
            return DevResponse::refuse(QStringLiteral("请填写作业内容"));
        // A second hand-in reuses the stored answer, keeping its id, praisers and comments.
        // Content, files, time and score are replaced.
        QJsonObject a = answerOf(s, str(w, "workId"), studentId);
        if (a.isEmpty())
            a = {{QStringLiteral("answerId"), nextId(s)}, {QStringLiteral("workId"), str(w, "workId")}, {QStringLiteral("userId"), studentId},
                 {QStringLiteral("praisers"), QJsonArray()}, {QStringLiteral("comments"), QJsonArray()}};
        a.insert(QStringLiteral("content"), content);
        a.insert(QStringLiteral("files"), files);
        a.insert(QStringLiteral("subTime"), text(QDateTime::currentMSecsSinceEpoch()));
        a.insert(QStringLiteral("score"), str(r.keys, "score"));
        // The old correction is dropped, so a resubmitted answer counts as uncorrected again
        // unless a score came with it.
        a.remove(QStringLiteral("correct"));
        a.insert(QStringLiteral("challengeId"), challengeId);
        // With a challenge id, the challenge's stored score and score text override the request's
        // score. An unknown challenge id leaves both empty.
        if (!challengeId.isEmpty()) {
            const QJsonObject c = challenges(s).value(challengeId).toObject();
            a.insert(QStringLiteral("score"), str(c, "score"));
            a.insert(QStringLiteral("scorecontext"), str(c, "scorecontext"));
        }
        saveAnswer(s, a);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("提交成功")}});
    });

    handleSignedIn(server, QStringLiteral("cloudWork/GetCloudWorkDetail"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        const QString studentId = studentFor(s, v, str(r.keys, "studentId"));
        const QJsonObject w = works(s).value(str(r.keys, "workId")).toObject();
        if (studentId.isNull() || !workReaches(s, w, studentId))
            return DevResponse::refuse(kNoWork);
        const Person p = personOf(s, str(w, "publisherId"));
        const QJsonObject a = answerOf(s, str(w, "workId"), studentId);
        const QJsonObject pubInfo{{QStringLiteral("userId"), str(w, "publisherId")},
                                  {QStringLiteral("userName"), p.name},
                                  {QStringLiteral("userIcon"), p.head},
                                  {QStringLiteral("userPosition"), p.position},
                                  {QStringLiteral("publishTime"), str(w, "publishTime")},
                                  {QStringLiteral("requireCommitTime"), str(w, "requireCommitTime")},
                                  {QStringLiteral("requireCommitType"), str(w, "requireCommitType")},
                                  {QStringLiteral("subjectName"), subjectName(s, w)},
                                  {QStringLiteral("unitName"), str(w, "unitName")},
                                  {QStringLiteral("context"), str(w, "context")},
                                  {QStringLiteral("englishWords"), str(w, "englishWords")},
                                  {QStringLiteral("workItemNum"), text(arr(w, "workItems").size())},
                                  {QStringLiteral("workStudentNum"), text(studentCount(s, w))},
                                  {QStringLiteral("workSubStudentNum"), text(answersOf(s, str(w, "workId")).size())},
                                  {QStringLiteral("tapeFileUrl"), address(r, str(w, "tapeFileUrl"))},
                                  {QStringLiteral("finishStatus"), a.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")},
                                  {QStringLiteral("correctStatus"), !a.isEmpty() && isCorrected(a) ? QStringLiteral("2") : QStringLiteral("0")},
                                  {QStringLiteral("workItems"), workItemsJSON(r, w)},
                                  {QStringLiteral("bankId"), str(w, "bankId")},
                                  {QStringLiteral("taskType"), str(w, "workType")},
                                  {QStringLiteral("unitId"), str(w, "unitId")},
                                  {QStringLiteral("isExpire"), isExpired(w) ? QStringLiteral("0") : QStringLiteral("1")}};
        QJsonObject answer{{QStringLiteral("pubInfo"), pubInfo}};
        // finishInfo appears only once the student has handed in, and correctInfo only when that
        // answer also counts as corrected.
        if (!a.isEmpty()) {
            answer.insert(QStringLiteral("finishInfo"), QJsonObject{{QStringLiteral("files"), resources(r, arr(a, "files"))},
                                                                    {QStringLiteral("finishContent"), str(a, "content")},
                                                                    {QStringLiteral("finishTime"), str(a, "subTime")},
                                                                    {QStringLiteral("score"), str(a, "score")},
                                                                    {QStringLiteral("scorecontext"), str(a, "scorecontext")}});
            if (isCorrected(a)) {
                const QJsonObject c = obj(a, "correct");
                answer.insert(QStringLiteral("correctInfo"), QJsonObject{{QStringLiteral("context"), str(c, "context")},
                                                                         {QStringLiteral("score"), str(a, "score")},
                                                                         {QStringLiteral("praiseStatus"), str(c, "praiseStatus").isEmpty() ? QStringLiteral("0") : str(c, "praiseStatus")}});
            }
        }
        return DevResponse::ok(answer);
    });

    handleSignedIn(server, QStringLiteral("cloudWork/GetWorkCommunation"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        const QString studentId = studentFor(s, v, str(r.keys, "studentId"));
        const QJsonObject w = works(s).value(str(r.keys, "workId")).toObject();
        if (studentId.isNull() || !workReaches(s, w, studentId))
            return DevResponse::refuse(kNoWork);
        const QString classId = str(studentRecord(s, studentId), "classId");
        QList<QJsonObject> list;
        // Only classmates' answers are kept: the same class as the asked student, with that
        // student's own answer left out. They are paged by subTime.
        for (const QJsonObject& a : answersOf(s, str(w, "workId")))
            if (str(a, "userId") != studentId && str(studentRecord(s, str(a, "userId")), "classId") == classId)
                list.append(a);
        QJsonArray out;
        for (const QJsonObject& a : page(list, str(r.keys, "timeline"), [](const QJsonObject& o) { return msOf(o, "subTime"); }))
            out.append(commituserJSON(s, r, a, v.userId, false));
        return DevResponse::ok({{QStringLiteral("theirWorks"), out}});
    });

    handleSignedIn(server, QStringLiteral("member/getChildByParentId"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        // parentId must be the token's own user. A teacher or student who asks with their own id
        // gets an empty list.
        if (str(r.keys, "parentId") != v.userId)
            return DevResponse::refuse(QStringLiteral("无权查看"));
        return DevResponse::ok({{QStringLiteral("childs"), childrenOf(s, v.userId)}});
    });

    handle(server, QStringLiteral("cloudWork/GetMyChallengeRecord"), [](const DevRequest& r, DevState& s) {
        const Viewer v = viewerOf(r, s);
        // The userId key must match the token's user; any mismatch is answered as expired.
        if (!v.valid() || v.userId != str(r.keys, "userId"))
            return DevResponse::refuse(kExpired);
        // The records shown belong to the student themself, or to a parent's first child.
        const QString studentId = studentFor(s, v, QString());
        const QString type = str(r.keys, "type");
        // Type "1" selects records by workId and type "2" by bankId.
        if (type != u"1" && type != u"2")
            return DevResponse::refuse(QStringLiteral("参数错误"));
        QList<QJsonObject> list;
        for (const QJsonValue value : challenges(s)) {
            const QJsonObject c = value.toObject();
            if (str(c, "userId") != studentId)
                continue;
            if ((type == u"1" && str(c, "workId") != str(r.keys, "workId")) || (type == u"2" && str(c, "bankId") != str(r.keys, "bankId")))
                continue;
            list.append(c);
        }
        // Newest end time first, and the whole list is returned without paging.
        std::sort(list.begin(), list.end(), [](const QJsonObject& a, const QJsonObject& b) { return msOf(a, "endTime") > msOf(b, "endTime"); });
        QJsonArray out;
        for (const QJsonObject& c : list)
            out.append(QJsonObject{{QStringLiteral("beginTime"), str(c, "beginTime")},
                                   {QStringLiteral("endTime"), str(c, "endTime")},
                                   {QStringLiteral("totalQuenum"), str(c, "totalQuenum")},
                                   {QStringLiteral("rightQuenum"), str(c, "rightQuenum")},
                                   {QStringLiteral("score"), str(c, "score")},
                                   {QStringLiteral("scorecontext"), str(c, "scorecontext")}});
        return DevResponse::ok({{QStringLiteral("records"), out}});
    });

    handle(server, QStringLiteral("cloudWork/GenerateMagicRecord"), [](const DevRequest& r, DevState& s) {
        const Viewer v = viewerOf(r, s);
        if (!v.valid() || v.userId != str(r.keys, "userId"))
            return DevResponse::refuse(kExpired);
        const QString studentId = studentFor(s, v, QString());
        if (studentId.isNull())
            return DevResponse::refuse(QStringLiteral("只有学生可以挑战"));
        // answerInfo is read as an object. Only its values are judged; its keys are ignored.
        const QJsonObject answersGiven = r.keys.value(QStringLiteral("answerInfo")).toObject();
        int right = 0;
        for (const QJsonValue a : answersGiven)
            right += answeredRight(a) ? 1 : 0;
        // Example: the values true, "0" and {"right": 1} give 2 right of 3. The share of about
        // 0.67 reaches only the 0.6 limit, so the badge is 5.
        const auto [score, scoreText] = grade(right, int(answersGiven.size()));
        const QJsonObject record{{QStringLiteral("challengeId"), nextId(s)},
                                 {QStringLiteral("userId"), studentId},
                                 {QStringLiteral("workId"), str(r.keys, "workId")},
                                 {QStringLiteral("bankId"), str(r.keys, "bankId")},
                                 {QStringLiteral("beginTime"), str(r.keys, "beginTime")},
                                 {QStringLiteral("endTime"), str(r.keys, "endTime")},
                                 {QStringLiteral("totalQuenum"), text(answersGiven.size())},
                                 {QStringLiteral("rightQuenum"), text(right)},
                                 {QStringLiteral("score"), text(score)},
                                 {QStringLiteral("scorecontext"), scoreText}};
        // The new record is stored under its fresh id, and GetMyChallengeRecord and
        // CommitCloudWork find it there.
        challenges(s).insert(str(record, "challengeId"), record);
        QJsonObject info = record;
        // The response drops userId and workId but keeps challengeId, bankId, the times, the
        // counts and the grade.
        info.remove(QStringLiteral("userId"));
        info.remove(QStringLiteral("workId"));
        return DevResponse::ok({{QStringLiteral("recordInfo"), info}});
    });
});

} // namespace
} // namespace dev
