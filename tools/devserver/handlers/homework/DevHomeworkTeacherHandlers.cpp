// Homework for the teacher: the classes and subjects taught, the management list, completion
// detail, scores, reminders, praise and comments, quick correction, deletion and the homework's
// items.
#include "DevHomeworkData.h"
#include "DevPush.h"
#include "handlers/learn/DevEliteWork.h"
#include "model/DevSchoolStore.h"
#include "model/DevSetupStore.h"

namespace dev::homework {
namespace {

// A teacher's request about one of their own homework (`workId`).
struct TeacherWork {
    Viewer viewer;
    DevHomework work;
};

using TeacherWorkHandler = std::function<DevResponse(const DevRequest&, DevState&, const TeacherWork&)>;
// What a path answers a student or parent about a task of an elite class the child follows.
using FollowerHandler = std::function<DevResponse(const DevRequest&, DevState&, const elite::FollowedTask&)>;

// A path about one of the signed-in teacher's own homework: anyone else is refused, but for
// those who follow an elite class when the path has an answer for them.
void handleTeacherWork(DevServer& server, const QString& path, TeacherWorkHandler handler, FollowerHandler follower = {})
{
    // Both handlers are moved into the registered lambda once. An empty follower means
    // non-teachers are always refused.
    handleSignedIn(server, path, [handler = std::move(handler), follower = std::move(follower)](const DevRequest& r, DevState& s, const Viewer& v) {
        // workId is required before the duty check, so followers and teachers alike are refused
        // for a malformed request.
        const auto workId = requiredText(r.keys, "workId");
        if (!workId)
            return DevResponse::refuse(kBadParameter);
        // A non-teacher is answered by the follower handler only when one is given and
        // followedTask finds this user's followed task with that workId. Otherwise they get
        // "只有老师可以查看".
        if (!v.isTeacher()) {
            if (follower)
                if (const auto task = elite::followedTask(s, v.userId, *workId))
                    return follower(r, s, *task);
            return DevResponse::refuse(QStringLiteral("只有老师可以查看"));
        }
        const DevHomework work = DevHomeworkStore(s).homework(*workId);
        // Another teacher's homework, a deleted homework and an unknown id all get the same
        // refusal, so the reply does not tell which applies.
        if (!work.exists() || work.deleted || work.publisherId != v.userId)
            return DevResponse::refuse(kNoWork);
        // The handler receives the viewer and the loaded homework, so it never reloads the
        // homework or repeats the ownership check.
        return handler(r, s, TeacherWork{v, work});
    });
}

// This is shared by the single-answer score and quick correction, the two places a grade can be
// given.
const QString kBadGrade = QStringLiteral("评分不正确");

// A student of the homework's classes who has not handed it in, with the class.
struct Missing {
    // This is the class the student was found through, which the completion detail reports beside
    // the student.
    QString classId;
    DevPerson student;
};

// Who has not handed in: of one of the homework's classes, or of all of them (no class named).
QList<Missing> missingStudents(DevState& s, const DevHomework& work, const QString& classId)
{
    // Answers are read with the same classId filter as the students below, so the set holds the
    // ids of those who have answered.
    const DevHomeworkStore store(s);
    QSet<QString> handedInBy;
    for (const DevSubmission& a : store.submissions(work.workId, classId))
        handedInBy.insert(a.studentId);
    QList<Missing> out;
    // An empty classId covers all the homework's classes. A named class the homework was not
    // published to yields nothing: classIds {A, B} asked with C gives an empty list.
    for (const QString& id : classId.isEmpty() ? work.classIds : QStringList{classId}) {
        if (!work.classIds.contains(id))
            continue;
        // Every student of the class with no answer is listed, together with that class.
        for (const DevPerson& student : DevSchoolStore(s).studentsOf(id))
            if (!handedInBy.contains(student.userId))
                out.append({id, student});
    }
    return out;
}

// The grades a teacher gives: "1" (A) to "4" (D).
bool isGrade(const QString& score) { return score == u"1" || score == u"2" || score == u"3" || score == u"4"; }

// The optional text filters of a list or correction request, when all are well formed.
bool filtersOk(const QJsonObject& keys)
{
    // An absent filter passes; any one present but not text or a number fails the whole request.
    for (const char* key : {"subjectId", "classId", "content", "praiseStatus", "score"})
        if (!optionalTextOk(keys, key))
            return false;
    return true;
}

const DevRegistrar homeworkTeacherHandlersRegistrar([](DevServer& server) {
    handleSignedIn(server, QStringLiteral("member/findTeacherClassAndSubject"), [](const DevRequest&, DevState& s, const Viewer& v) {
        // A non-teacher gets two empty lists, not a refusal.
        if (!v.isTeacher())
            return DevResponse::ok({{QStringLiteral("classes"), QJsonArray()}, {QStringLiteral("subjects"), QJsonArray()}});
        // The classes are the ones the class set-up adds and removes, the subjects those of the
        // teacher's textbooks.
        const DevSchoolStore school(s);
        const QJsonObject taught = school.teacherClasses(v.userId);
        QJsonArray classes;
        for (auto it = taught.begin(); it != taught.end(); ++it) {
            // classList is called with one id and its first record is used, so it must return a
            // record for each id it is given.
            QJsonObject c = classList(s, {it.key()}).first().toObject();
            // The isManager flag is the value teacherClasses keeps for the class. When that value
            // is not text, it defaults to "0".
            c.insert(QStringLiteral("isManager"), it.value().toString(QStringLiteral("0")));
            classes.append(c);
        }
        return DevResponse::ok({{QStringLiteral("classes"), classes}, {QStringLiteral("subjects"), DevSetupStore(s).teacherSubjects(v.userId)}});
    });

    handleSignedIn(server, QStringLiteral("workManager/getMyWorks"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        const auto before = timelineOf(r.keys);
        if (!optionalTextOk(r.keys, "workStatus") || !before || !filtersOk(r.keys))
            return DevResponse::refuse(kBadParameter);
        QJsonArray out;
        // There is no duty check here. The page is filtered by the viewer's own id as publisher,
        // together with the status, subject and class filters, the timeline and the current time.
        for (const DevHomework& w : DevHomeworkStore(s).publisherPage(v.userId, int(number(r.keys, "workStatus")), str(r.keys, "subjectId"), str(r.keys, "classId"), *before, s.now()))
            out.append(teacherCardJSON(s, r, w));
        return DevResponse::ok({{QStringLiteral("works"), out}});
    });

    handleTeacherWork(server, QStringLiteral("workManager/getWorkFinishStatus"), [](const DevRequest& r, DevState& s, const TeacherWork& t) {
        if (!optionalTextOk(r.keys, "classId"))
            return DevResponse::refuse(kBadParameter);
        const QString classId = str(r.keys, "classId");
        QJsonArray committed, missing;
        int corrected = 0;
        // Corrected answers are counted while the committed list is built, so both numbers come
        // from one read of the store.
        for (const DevSubmission& a : DevHomeworkStore(s).submissions(t.work.workId, classId)) {
            corrected += a.corrected ? 1 : 0;
            // teacherNames is true, so the teacher sees the names given to the teacher's own view
            // of an answer.
            committed.append(commituserJSON(s, r, a, t.work, t.viewer.userId, true));
        }
        for (const Missing& m : missingStudents(s, t.work, classId)) {
            const Person p = personOf(s, r, m.student.userId);
            missing.append(QJsonObject{{QStringLiteral("workId"), t.work.workId},
                                       {QStringLiteral("icon"), p.head},
                                       {QStringLiteral("userId"), m.student.userId},
                                       {QStringLiteral("classId"), m.classId},
                                       {QStringLiteral("userName"), p.name}});
        }
        // The handed-in number is the count of answers listed for the chosen class, or for all
        // classes.
        const qint64 handedInCount = committed.size();
        const qint64 students = DevHomeworkStore(s).studentCount(t.work, classId);
        const QJsonObject dashboard{{QStringLiteral("workId"), t.work.workId},
                                    {QStringLiteral("workCorrectStudentNum"), corrected},
                                    {QStringLiteral("workStudentNum"), students},
                                    {QStringLiteral("workSubStudentPect"), students ? handedInCount * 100 / students : 0},
                                    {QStringLiteral("workSubStudentNum"), handedInCount}};
        return DevResponse::ok({{QStringLiteral("commitUsers"), committed}, {QStringLiteral("dashboard"), dashboard}, {QStringLiteral("unCommitUsers"), missing}});
    }, [](const DevRequest& r, DevState& s, const elite::FollowedTask& t) {
        // The completion detail names the class it shows: only the task's own class has it.
        if (!optionalTextOk(r.keys, "classId"))
            return DevResponse::refuse(kBadParameter);
        const QString classId = str(r.keys, "classId");
        // A follower may name only the elite task's own class or none. Any other class is refused
        // as an unknown homework.
        if (!classId.isEmpty() && classId != str(t.elite, "classId"))
            return DevResponse::refuse(kNoWork);
        return DevResponse::ok(elite::finishStatus(s, r, t));
    });

    handleSignedIn(server, QStringLiteral("workManager/score"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        // Both keys are checked before the answer is looked up.
        if (!requiredText(r.keys, "answerId") || !requiredText(r.keys, "score"))
            return DevResponse::refuse(kBadParameter);
        const DevSubmission a = visibleAnswer(s, r, v);
        // A non-teacher gets the same "no answer" refusal as for a missing answer, so the reply
        // does not tell whether the answer exists.
        if (!a.exists() || !v.isTeacher())
            return DevResponse::refuse(kNoAnswer);
        const QString score = str(r.keys, "score");
        // Only "1" to "4" are accepted. Unlike quick correction, "0" and an empty score are
        // refused here.
        if (!isGrade(score))
            return DevResponse::refuse(kBadGrade);
        DevHomeworkStore(s).setScore(a.answerId, score);
        return DevResponse::ok();
    });

    // server is captured by reference to send pushes later, so it must outlive this handler.
    handleTeacherWork(server, QStringLiteral("workManager/warnSub"), [&server](const DevRequest& r, DevState& s, const TeacherWork& t) {
        if (!optionalTextOk(r.keys, "classId"))
            return DevResponse::refuse(kBadParameter);
        // No reminder is recorded or pushed after the deadline.
        if (isExpired(s, t.work))
            return DevResponse::refuse(QStringLiteral("作业已截止"));
        // The reminder is recorded before any push, even when every student has handed in.
        DevHomeworkStore(s).addReminder(t.work.workId);
        // Each student of the class shown who has not handed in gets a push about the homework.
        const DevHomework& w = t.work;
        // A subject "数学" with unit "第一单元" gives "数学 第一单元". With no unit, the subject alone is
        // used.
        const QString what = w.unitName.isEmpty() ? subjectName(s, w) : subjectName(s, w) + u' ' + w.unitName;
        const QString alert = personOf(s, r, w.publisherId).name + QStringLiteral("提醒你按时提交作业：") + what;
        const QJsonObject about{{QStringLiteral("work"), QJsonObject{{QStringLiteral("workId"), w.workId},
                                                                     {QStringLiteral("workType"), w.workType},
                                                                     {QStringLiteral("publishUserId"), w.publisherId}}}};
        // An empty classId reminds the missing students of all the homework's classes.
        for (const Missing& m : missingStudents(s, w, str(r.keys, "classId")))
            DevPush::sendTo(server, m.student.userId, alert, about);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("已提醒未交作业的学生")}});
    });

    handleSignedIn(server, QStringLiteral("workManager/praise"), [](const DevRequest& r, DevState& s, const Viewer& v) { return setPraise(s, r, v, true); });
    handleSignedIn(server, QStringLiteral("workManager/unPraise"), [](const DevRequest& r, DevState& s, const Viewer& v) { return setPraise(s, r, v, false); });
    handleSignedIn(server, QStringLiteral("workManager/comment"), [](const DevRequest& r, DevState& s, const Viewer& v) { return addComment(s, r, v); });

    handleTeacherWork(server, QStringLiteral("workManager/quicklyCorrect"), [](const DevRequest& r, DevState& s, const TeacherWork& t) {
        if (!filtersOk(r.keys))
            return DevResponse::refuse(kBadParameter);
        // An empty score, or "0" (what the screen sends when no grade is chosen, and always for
        // the kinds it offers no grade), corrects without a grade.
        const QString score = str(r.keys, "score") == u"0" ? QString() : str(r.keys, "score");
        if (!score.isEmpty() && !isGrade(score))
            return DevResponse::refuse(kBadGrade);
        const DevHomeworkStore store(s);
        int changed = 0;
        // Every class's answers are read. Answers already corrected keep their correction, and the
        // rest all receive the same remark, praise and grade.
        for (const DevSubmission& a : store.submissions(t.work.workId)) {
            if (a.corrected)
                continue;
            store.correct(a.answerId, t.viewer.userId, str(r.keys, "content"), str(r.keys, "praiseStatus") == u"1", score);
            ++changed;
        }
        // When every answer was already corrected, or none exists, the request is refused.
        if (changed == 0)
            return DevResponse::refuse(QStringLiteral("没有需要批改的作业"));
        return DevResponse::ok();
    });

    handleSignedIn(server, QStringLiteral("workManager/quicklyAllCorrect"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        if (!filtersOk(r.keys))
            return DevResponse::refuse(kBadParameter);
        if (!v.isTeacher())
            return DevResponse::refuse(QStringLiteral("只有老师可以批改"));
        const DevHomeworkStore store(s);
        // This covers the teacher's uncorrected answers across their homework, narrowed by subject
        // and class. The score filter is checked by filtersOk but never used: the grade is always
        // empty.
        const QList<DevSubmission> open = store.uncorrected(v.userId, str(r.keys, "subjectId"), str(r.keys, "classId"));
        for (const DevSubmission& a : open)
            store.correct(a.answerId, v.userId, str(r.keys, "content"), str(r.keys, "praiseStatus") == u"1", QString());
        // The empty check comes after the loop, which does nothing when the list is empty.
        if (open.isEmpty())
            return DevResponse::refuse(QStringLiteral("没有需要批改的作业"));
        return DevResponse::ok();
    });

    handleTeacherWork(server, QStringLiteral("workManager/delWork"), [](const DevRequest&, DevState& s, const TeacherWork& t) {
        // The homework is only marked deleted. handleTeacherWork refuses deleted homework, so a
        // second delete gets kNoWork.
        DevHomeworkStore(s).markDeleted(t.work.workId);
        return DevResponse::ok();
    });

    handleSignedIn(server, QStringLiteral("workManager/moreComment"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        // Any signed-in user to whom visibleAnswer shows the answer may read its comments.
        if (!requiredText(r.keys, "answerId"))
            return DevResponse::refuse(kBadParameter);
        // This refuses an answer the viewer may not see exactly as it refuses one that does not
        // exist.
        const DevSubmission a = visibleAnswer(s, r, v);
        if (!a.exists())
            return DevResponse::refuse(kNoAnswer);
        return DevResponse::ok({{QStringLiteral("moreCommentList"), commentsJSON(s, r, a.answerId)}});
    });

    handleTeacherWork(server, QStringLiteral("workManager/getWorkItems"), [](const DevRequest& r, DevState& s, const TeacherWork& t) {
        const DevHomework& w = t.work;
        const DevHomeworkStore store(s);
        const Person p = personOf(s, r, w.publisherId);
        // These are the detail fields without the answer parts. A follower of an elite class gets
        // elite::workItems instead.
        return DevResponse::ok({{QStringLiteral("englishWords"), w.englishWords},
                                {QStringLiteral("requireCommitType"), w.requireCommitType},
                                {QStringLiteral("workStudentNum"), text(store.studentCount(w))},
                                {QStringLiteral("tapeFileUrl"), address(r, w.tapeUrl)},
                                {QStringLiteral("context"), w.content},
                                {QStringLiteral("workItems"), workItemsJSON(r, w)},
                                {QStringLiteral("bankId"), w.bankId},
                                {QStringLiteral("unitName"), w.unitName},
                                {QStringLiteral("unitId"), w.unitId},
                                {QStringLiteral("subjectName"), subjectName(s, w)},
                                {QStringLiteral("publishTime"), text(w.publishTime)},
                                {QStringLiteral("requireCommitTime"), text(w.deadline)},
                                {QStringLiteral("workSubStudentNum"), text(store.handedInCount(w.workId))},
                                {QStringLiteral("user"), QJsonObject{{QStringLiteral("userIcon"), p.head}, {QStringLiteral("userId"), w.publisherId}, {QStringLiteral("userName"), p.name}}},
                                {QStringLiteral("workItemNum"), workItemNum(s, w)},
                                {QStringLiteral("taskType"), w.workType}});
    }, [](const DevRequest& r, DevState& s, const elite::FollowedTask& t) { return DevResponse::ok(elite::workItems(s, r, t)); });
});

} // namespace
} // namespace dev::homework
