/*
 * Shared helpers for the homework handlers. They check request keys, decide which homework and
 * answers a viewer may reach, and turn stored homework, answers and comments into the JSON records
 * the lists send. handleSignedIn wraps a handler so it runs only after signedIn accepts the
 * request, and hands it a Viewer carrying the user's duty. Visibility goes through workReaches and
 * maySee, and visibleAnswer applies them before setPraise or addComment touches an answer. File
 * records pass through resource and resources, which fill in missing addresses from the request's
 * server address.
 */
#include "DevHomeworkData.h"
#include "model/DevLearningStore.h"
#include "model/DevSchoolStore.h"
#include "model/DevSetupStore.h"

namespace dev::homework {

namespace {


// The duty is looked up once per request; isTeacher and the STUDENT and PARENT checks below read
// it.
Viewer viewerFor(const DevState& s, const QString& userId) { return {userId, dutyOf(s, userId)}; }

// A file record with the addresses where the local server serves it.
QJsonObject resource(const DevRequest& r, QJsonObject f)
{
    // For example, key "abc" with extension "png" gives "files/abc.png". A url already present is
    // kept, and a smallUrl with "?small=1" is added only for file type "6".
    const QString path = QStringLiteral("files/%1.%2").arg(str(f, "fileKey"), str(f, "fileExtension"));
    if (str(f, "url").isEmpty())
        f.insert(QStringLiteral("url"), serverAddress(r) + u'/' + path);
    if (str(f, "smallUrl").isEmpty() && str(f, "fileType") == u"6")
        f.insert(QStringLiteral("smallUrl"), serverAddress(r) + u'/' + path + QStringLiteral("?small=1"));
    return withFileHost(f, r).toObject();
}

// Whether the viewer may see this homework's answers: its publisher, or a student it reached
// (or that student's parent).
bool maySee(DevState& s, const Viewer& v, const DevHomework& work)
{
    // A missing or deleted homework is hidden from everyone, its publisher included.
    if (!work.exists() || work.deleted)
        return false;
    if (v.isTeacher())
        return work.publisherId == v.userId;
    // A student sees it only once it is published and one of its classes is the student's class.
    if (v.duty == u"STUDENT")
        return workReaches(s, work, v.userId);
    // Any other duty is handled as a parent: the homework is visible if it reaches any child, and
    // a user with no children sees nothing.
    for (const QString& child : DevSchoolStore(s).childrenOf(v.userId))
        if (workReaches(s, work, child))
            return true;
    return false;
}

} // namespace

QString nextId(DevState& s) { return DevHomeworkStore(s).newAnswerId(); }

void handleSignedIn(DevServer& server, const QString& path, ViewerHandler handler) { handleSignedIn(server, path, {}, std::move(handler)); }

void handleSignedIn(DevServer& server, const QString& path, const UserKeys& keys, ViewerHandler handler)
{
    server.registerHandler(path, [keys, handler = std::move(handler)](const DevRequest& r, DevState& s) {
        // A refusal from signedIn is returned as it is, and the handler never runs.
        const SignedIn who = signedIn(r, s, keys);
        if (who.refusal)
            return *who.refusal;
        return handler(r, s, viewerFor(s, who.userId));
    });
}

std::optional<QString> requiredText(const QJsonObject& keys, const char* key)
{
    const QJsonValue v = keys.value(QLatin1String(key));
    // Only strings and numbers pass. Whitespace-only text is refused, but the text returned keeps
    // its spaces.
    if (!v.isString() && !v.isDouble())
        return std::nullopt;
    const QString t = str(keys, key);
    if (t.trimmed().isEmpty())
        return std::nullopt;
    return t;
}

bool optionalTextOk(const QJsonObject& keys, const char* key)
{
    const QJsonValue v = keys.value(QLatin1String(key));
    // A missing or null key passes; arrays, objects and booleans do not.
    return v.isUndefined() || v.isNull() || v.isString() || v.isDouble();
}

std::optional<qint64> timelineOf(const QJsonObject& keys)
{
    if (!optionalTextOk(keys, "timeline"))
        return std::nullopt;
    const QString t = str(keys, "timeline");
    // A missing, null or empty timeline gives 0.
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // Non-numeric or negative timelines are refused.
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

Person personOf(DevState& s, const DevRequest& r, const QString& userId)
{
    const QJsonObject user = userOf(s, userId);
    return {str(user, "userName"), withFileHost(str(user, "userHead"), r).toString(), str(user, "positionName")};
}

QJsonArray resources(const DevRequest& r, const QJsonArray& files)
{
    QJsonArray out;
    for (const QJsonValue v : files)
        out.append(resource(r, v.toObject()));
    return out;
}

QString address(const DevRequest& r, const QString& relative)
{
    // Empty text and http or https addresses come back unchanged, and "{file}" addresses are
    // resolved by withFileHost. Any other text is joined to the server address, so "uploads/k"
    // becomes "<server>/uploads/k".
    if (relative.isEmpty() || relative.startsWith(u"http"))
        return relative;
    if (relative.startsWith(u"{file}"))
        return withFileHost(relative, r).toString();
    return serverAddress(r) + u'/' + relative;
}

// The comparison is strict: a deadline equal to the current time is not yet expired.
bool isExpired(const DevState& s, const DevHomework& work) { return work.deadline < s.now(); }

QJsonArray classList(DevState& s, const QStringList& classIds)
{
    const DevSchoolStore school(s);
    QJsonArray list;
    for (const QString& id : classIds) {
        const DevClass c = school.classRecord(id);
        list.append(QJsonObject{{QStringLiteral("classId"), id},
                                {QStringLiteral("className"), c.className},
                                {QStringLiteral("userCount"), text(school.studentCount(id))},
                                {QStringLiteral("isManager"), QStringLiteral("0")}});
    }
    return list;
}

QString subjectName(DevState& s, const DevHomework& w) { return DevSetupStore(s).subjectName(w.subjectId); }

QJsonArray workItemsJSON(const DevRequest& r, const DevHomework& w)
{
    QJsonArray items;
    for (const QJsonValue v : w.items) {
        QJsonObject item = v.toObject();
        // Each item's own files get their addresses filled in the same way as the homework's
        // files.
        item.insert(QStringLiteral("files"), resources(r, arr(item, "files")));
        items.append(item);
    }
    if (w.files.isEmpty())
        return items;
    // The items row shows the files of the first item only (a synchronous classroom's, one game
    // per item): the homework's own files, the resources, photos and videos sent with it, join
    // that item, or come as an item of their own where there is none to join or the items are games.
    const QJsonArray files = resources(r, w.files);
    // For example, task T with no items and two files returns one item "T-files" that holds both
    // files.
    if (items.isEmpty() || w.workType == u"3") {
        items.append(QJsonObject{{QStringLiteral("itemId"), w.workId + QStringLiteral("-files")},
                                 {QStringLiteral("itemContext"), QStringLiteral("资源")},
                                 {QStringLiteral("files"), files}});
        return items;
    }
    // Otherwise the homework's files go after the first item's own files, and the other items are
    // left as they were.
    QJsonObject first = items.first().toObject();
    QJsonArray joined = arr(first, "files");
    for (const QJsonValue f : files)
        joined.append(f);
    first.insert(QStringLiteral("files"), joined);
    items.replace(0, first);
    return items;
}

QString workItemNum(DevState& s, const DevHomework& w)
{
    // A score booster with a bank counts the bank's questions; every other homework counts its
    // items.
    if (w.workType == u"2" && !w.bankId.isEmpty())
        return text(DevLearningStore(s).questionCount(w.bankId));
    return text(w.items.size());
}

QString studentFor(DevState& s, const Viewer& v, const QString& asked)
{
    // A student may ask only for himself. Naming another student gives an empty id.
    if (v.duty == u"STUDENT")
        return asked.isEmpty() || asked == v.userId ? v.userId : QString();
    if (v.duty == u"PARENT") {
        const QStringList children = DevSchoolStore(s).childrenOf(v.userId);
        // A parent who names no one gets the first child, and one who names a stranger gets an
        // empty id. Teachers and other duties always get an empty id.
        if (asked.isEmpty() && !children.isEmpty())
            return children.first();
        if (children.contains(asked))
            return asked;
    }
    return {};
}

bool workReaches(DevState& s, const DevHomework& work, const QString& studentId)
{
    // The student's class comes from classOf, so reach depends on that one class being among
    // classIds and on publishTime having passed.
    return work.exists() && !work.deleted && work.publishTime <= s.now() && work.classIds.contains(DevSchoolStore(s).classOf(studentId));
}

QJsonArray commentsJSON(DevState& s, const DevRequest& r, const QString& answerId)
{
    QJsonArray list;
    for (const DevComment& c : DevHomeworkStore(s).comments(answerId)) {
        const Person p = personOf(s, r, c.userId);
        list.append(QJsonObject{{QStringLiteral("userHeadUrl"), p.head},     {QStringLiteral("userPosition"), p.position},
                                {QStringLiteral("commentContent"), c.content}, {QStringLiteral("userId"), c.userId},
                                {QStringLiteral("commentTime"), text(c.time)}, {QStringLiteral("userName"), p.name}});
    }
    return list;
}

QJsonObject commituserJSON(DevState& s, const DevRequest& r, const DevSubmission& a, const DevHomework& w, const QString& viewerId, bool teacherNames)
{
    const Person p = personOf(s, r, a.studentId);
    // praiseStatus is "1" when the viewer is among the praisers, so the same answer can show
    // differently to each viewer.
    const QStringList praisers = DevHomeworkStore(s).praisers(a.answerId);
    QJsonObject o{{QStringLiteral("userId"), a.studentId},
                  {QStringLiteral("workType"), w.workType},
                  {QStringLiteral("score"), a.score},
                  {QStringLiteral("scorecontext"), a.scoreText},
                  {QStringLiteral("synClassScores"), a.synClassScores},
                  {QStringLiteral("comments"), commentsJSON(s, r, a.answerId)},
                  {QStringLiteral("className"), p.position},
                  {QStringLiteral("subTime"), text(a.subTime)},
                  {QStringLiteral("praiseCount"), text(praisers.size())},
                  {QStringLiteral("praiseStatus"), praisers.contains(viewerId) ? QStringLiteral("1") : QStringLiteral("0")},
                  {QStringLiteral("answerId"), a.answerId},
                  {QStringLiteral("files"), resources(r, a.files)}};
    // teacherNames switches the key names between studentName, studentHeadIcon and content, and
    // userName, userIcon and context. The values stay the same.
    o.insert(teacherNames ? QStringLiteral("studentName") : QStringLiteral("userName"), p.name);
    o.insert(teacherNames ? QStringLiteral("studentHeadIcon") : QStringLiteral("userIcon"), p.head);
    o.insert(teacherNames ? QStringLiteral("content") : QStringLiteral("context"), a.content);
    return o;
}

// A homework in the first names, as the teacher's management list and the cloud-teaching home give it.
QJsonObject teacherCardJSON(DevState& s, const DevRequest& r, const DevHomework& w)
{
    const DevHomeworkStore store(s);
    const Person p = personOf(s, r, w.publisherId);
    const int handedIn = store.handedInCount(w.workId);
    // correctStatus is "2" only when at least one answer was handed in and none is uncorrected.
    // With no hand-ins it stays "0".
    const bool allCorrected = handedIn > 0 && store.uncorrectedCount(w.workId) == 0;
    // expireStatus is inverted: it is "1" while open and "0" once expired. taskCount counts items,
    // even for a score booster.
    return {{QStringLiteral("userId"), w.publisherId},
            {QStringLiteral("userName"), p.name},
            {QStringLiteral("userIcon"), p.head},
            {QStringLiteral("userPosition"), p.position},
            {QStringLiteral("courseName"), subjectName(s, w)},
            {QStringLiteral("studentCount"), text(store.studentCount(w))},
            {QStringLiteral("classes"), classList(s, w.classIds)},
            {QStringLiteral("finishedCount"), text(handedIn)},
            {QStringLiteral("taskType"), w.workType},
            {QStringLiteral("audio"), address(r, w.tapeUrl)},
            {QStringLiteral("lessonName"), w.unitName},
            {QStringLiteral("taskCount"), text(w.items.size())},
            {QStringLiteral("endTime"), text(w.deadline)},
            {QStringLiteral("expireStatus"), isExpired(s, w) ? QStringLiteral("0") : QStringLiteral("1")},
            {QStringLiteral("taskId"), w.workId},
            {QStringLiteral("publishTime"), text(w.publishTime)},
            {QStringLiteral("resources"), resources(r, w.files)},
            {QStringLiteral("englishWords"), w.englishWords},
            {QStringLiteral("content"), w.content},
            {QStringLiteral("requireCommitType"), w.requireCommitType},
            {QStringLiteral("correctStatus"), allCorrected ? QStringLiteral("2") : QStringLiteral("0")}};
}

DevSubmission visibleAnswer(DevState& s, const DevRequest& r, const Viewer& v)
{
    const DevHomeworkStore store(s);
    const DevSubmission a = store.submission(str(r.keys, "answerId"));
    // A missing answer and a forbidden one both give an empty submission, so callers cannot tell
    // them apart.
    if (!a.exists() || !maySee(s, v, store.homework(a.workId)))
        return {};
    return a;
}

DevResponse setPraise(DevState& s, const DevRequest& r, const Viewer& v, bool praise)
{
    // A missing answerId is refused as a bad parameter before any lookup; an answer the viewer
    // cannot see gives kNoAnswer.
    if (!requiredText(r.keys, "answerId"))
        return DevResponse::refuse(kBadParameter);
    const DevSubmission a = visibleAnswer(s, r, v);
    if (!a.exists())
        return DevResponse::refuse(kNoAnswer);
    DevHomeworkStore(s).setPraise(a.answerId, v.userId, praise);
    return DevResponse::ok();
}

DevResponse addComment(DevState& s, const DevRequest& r, const Viewer& v)
{
    if (!requiredText(r.keys, "answerId") || !optionalTextOk(r.keys, "context"))
        return DevResponse::refuse(kBadParameter);
    const DevSubmission a = visibleAnswer(s, r, v);
    if (!a.exists())
        return DevResponse::refuse(kNoAnswer);
    const QString content = str(r.keys, "context");
    // Empty content is checked only after visibility, so a hidden answer is reported as missing
    // even when the comment is blank.
    if (content.trimmed().isEmpty())
        return DevResponse::refuse(QStringLiteral("评论内容不能为空"));
    DevHomeworkStore(s).addComment(a.answerId, v.userId, content, s.now());
    return DevResponse::ok();
}

} // namespace dev::homework
