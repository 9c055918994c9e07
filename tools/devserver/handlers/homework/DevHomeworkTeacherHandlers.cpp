// Homework for the teacher: the classes and subjects taught, the management list, completion
// detail, scores, reminders, praise and comments, quick correction, deletion and the homework's
// items.
#include "DevDemoData.h"
#include "DevHomeworkData.h"

namespace dev::homework {
namespace {

// A teacher's request about one of their own homework (`workId`).
struct TeacherWork {
    Viewer viewer;
    QJsonObject work;
};

using TeacherWorkHandler = std::function<DevResponse(const DevRequest&, DevState&, const TeacherWork&)>;

// A path about one of the signed-in teacher's own homework: anyone else is refused.
void handleTeacherWork(DevServer& server, const QString& path, TeacherWorkHandler handler)
{
    handleSignedIn(server, path, [handler = std::move(handler)](const DevRequest& r, DevState& s, const Viewer& v) {
        if (!v.isTeacher())
            return DevResponse::refuse(QStringLiteral("只有老师可以查看"));
        const QJsonObject work = works(s).value(str(r.keys, "workId")).toObject();
        if (work.isEmpty() || work.value(QStringLiteral("deleted")).toBool() || str(work, "publisherId") != v.userId)
            return DevResponse::refuse(kNoWork);
        return handler(r, s, TeacherWork{v, work});
    });
}

// A homework in the first names, as the teacher's management list gives it.
QJsonObject teacherCardJSON(DevState& s, const DevRequest& r, const QJsonObject& w)
{
    const Person p = personOf(s, str(w, "publisherId"));
    const QList<QJsonObject> handedIn = answersOf(s, str(w, "workId"));
    const bool allCorrected = !handedIn.isEmpty() && std::all_of(handedIn.begin(), handedIn.end(), isCorrected);
    const QJsonObject subject = [&] {
        for (const QJsonValue v : arr(data(s), "subjects"))
            if (str(v.toObject(), "subjectId") == str(w, "subjectId"))
                return v.toObject();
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
            {QStringLiteral("expireStatus"), isExpired(s, w) ? QStringLiteral("0") : QStringLiteral("1")},
            {QStringLiteral("taskId"), str(w, "workId")},
            {QStringLiteral("publishTime"), str(w, "publishTime")},
            {QStringLiteral("resources"), resources(r, arr(w, "files"))},
            {QStringLiteral("englishWords"), str(w, "englishWords")},
            {QStringLiteral("content"), str(w, "context")},
            {QStringLiteral("correctStatus"), allCorrected ? QStringLiteral("2") : QStringLiteral("0")}};
}

// Marks an answer corrected with the teacher's remark; a praise adds the teacher's praise.
void correct(QJsonObject& a, const QString& teacherId, const QString& remark, const QString& praise, const QString& score)
{
    a.insert(QStringLiteral("correct"), QJsonObject{{QStringLiteral("context"), remark}, {QStringLiteral("praiseStatus"), praise == u"1" ? QStringLiteral("1") : QStringLiteral("0")}});
    if (!score.isEmpty())
        a.insert(QStringLiteral("score"), score);
    QJsonArray praisers = arr(a, "praisers");
    if (praise == u"1" && !praisers.contains(QJsonValue(teacherId)))
        praisers.append(teacherId);
    a.insert(QStringLiteral("praisers"), praisers);
}

const DevRegistrar homeworkTeacherHandlersRegistrar([](DevServer& server) {
    handleSignedIn(server, QStringLiteral("member/findTeacherClassAndSubject"), [](const DevRequest&, DevState& s, const Viewer& v) {
        if (!v.isTeacher())
            return DevResponse::ok({{QStringLiteral("classes"), QJsonArray()}, {QStringLiteral("subjects"), QJsonArray()}});
        // The classes are the ones the class set-up adds and removes; a school class that has
        // homework answers under its homework id, so the homework filter keeps finding its work.
        const QJsonObject homeworkIds = obj(data(s), "schoolClassIds");
        const QJsonObject taught = dev::demo::teacherClasses(s, v.userId);
        QJsonArray classes;
        for (auto it = taught.begin(); it != taught.end(); ++it) {
            const QString homeworkId = homeworkIds.value(it.key()).toString();
            QJsonObject c = homeworkId.isEmpty()
                                ? QJsonObject{{QStringLiteral("classId"), it.key()},
                                              {QStringLiteral("className"), dev::demo::className(s, it.key())},
                                              {QStringLiteral("userCount"), text(dev::demo::classStudents(s, it.key()).size())}}
                                : classList(s, {homeworkId}).first().toObject();
            c.insert(QStringLiteral("isManager"), it.value().toString(QStringLiteral("0")));
            classes.append(c);
        }
        const bool homeworkTeacher = v.userId == str(data(s), "teacherId");
        return DevResponse::ok({{QStringLiteral("classes"), classes}, {QStringLiteral("subjects"), homeworkTeacher ? arr(data(s), "subjects") : QJsonArray()}});
    });

    handleSignedIn(server, QStringLiteral("workManager/getMyWorks"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        const qint64 tab = number(r.keys, "workStatus");
        const QString subjectId = str(r.keys, "subjectId"), classId = str(r.keys, "classId");
        QList<QJsonObject> list;
        for (const QJsonValue value : works(s)) {
            const QJsonObject w = value.toObject();
            if (w.value(QStringLiteral("deleted")).toBool() || str(w, "publisherId") != v.userId)
                continue;
            if ((tab == 1 && isExpired(s, w)) || (tab == 2 && str(w, "workType") != u"1") || (tab == 3 && str(w, "workType") == u"1"))
                continue;
            if ((!subjectId.isEmpty() && str(w, "subjectId") != subjectId) || (!classId.isEmpty() && !classIdsOf(w).contains(classId)))
                continue;
            list.append(w);
        }
        QJsonArray out;
        for (const QJsonObject& w : page(list, str(r.keys, "timeline"), [](const QJsonObject& o) { return msOf(o, "publishTime"); }))
            out.append(teacherCardJSON(s, r, w));
        return DevResponse::ok({{QStringLiteral("works"), out}});
    });

    handleTeacherWork(server, QStringLiteral("workManager/getWorkFinishStatus"), [](const DevRequest& r, DevState& s, const TeacherWork& t) {
        const QString classId = str(r.keys, "classId");
        const QStringList classIds = classId.isEmpty() ? classIdsOf(t.work) : QStringList{classId};
        QJsonArray committed, missing;
        int students = 0, corrected = 0;
        for (const QString& id : classIds) {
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
        QJsonObject a = visibleAnswer(s, r, v);
        if (a.isEmpty() || !v.isTeacher())
            return DevResponse::refuse(kNoAnswer);
        const QString score = str(r.keys, "score");
        if (score != u"1" && score != u"2" && score != u"3" && score != u"4")
            return DevResponse::refuse(QStringLiteral("评分不正确"));
        a.insert(QStringLiteral("score"), score);
        saveAnswer(s, a);
        return DevResponse::ok();
    });

    handleTeacherWork(server, QStringLiteral("workManager/warnSub"), [](const DevRequest&, DevState& s, const TeacherWork& t) {
        if (isExpired(s, t.work))
            return DevResponse::refuse(QStringLiteral("作业已截止"));
        QJsonObject reminders = obj(meta(s), "reminders");
        reminders.insert(str(t.work, "workId"), reminders.value(str(t.work, "workId")).toInt() + 1);
        meta(s).insert(QStringLiteral("reminders"), reminders);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("已提醒未交作业的学生")}});
    });

    handleSignedIn(server, QStringLiteral("workManager/praise"), [](const DevRequest& r, DevState& s, const Viewer& v) { return setPraise(s, r, v, true); });
    handleSignedIn(server, QStringLiteral("workManager/unPraise"), [](const DevRequest& r, DevState& s, const Viewer& v) { return setPraise(s, r, v, false); });
    handleSignedIn(server, QStringLiteral("workManager/comment"), [](const DevRequest& r, DevState& s, const Viewer& v) { return addComment(s, r, v); });

    handleTeacherWork(server, QStringLiteral("workManager/quicklyCorrect"), [](const DevRequest& r, DevState& s, const TeacherWork& t) {
        int changed = 0;
        for (QJsonObject a : answersOf(s, str(t.work, "workId"))) {
            if (isCorrected(a))
                continue;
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
                if (isCorrected(a) || (!classId.isEmpty() && str(studentRecord(s, str(a, "userId")), "classId") != classId))
                    continue;
                correct(a, v.userId, str(r.keys, "content"), str(r.keys, "praiseStatus"), QString());
                saveAnswer(s, a);
                ++changed;
            }
        }
        if (changed == 0)
            return DevResponse::refuse(QStringLiteral("没有需要批改的作业"));
        return DevResponse::ok();
    });

    handleTeacherWork(server, QStringLiteral("workManager/delWork"), [](const DevRequest&, DevState& s, const TeacherWork& t) {
        QJsonObject work = t.work;
        work.insert(QStringLiteral("deleted"), true);
        works(s).insert(str(work, "workId"), work);
        return DevResponse::ok();
    });

    handleSignedIn(server, QStringLiteral("workManager/moreComment"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        const QJsonObject a = visibleAnswer(s, r, v);
        if (a.isEmpty())
            return DevResponse::refuse(kNoAnswer);
        return DevResponse::ok({{QStringLiteral("moreCommentList"), commentsJSON(s, a)}});
    });

    handleTeacherWork(server, QStringLiteral("workManager/getWorkItems"), [](const DevRequest& r, DevState& s, const TeacherWork& t) {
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
});

} // namespace
} // namespace dev::homework
