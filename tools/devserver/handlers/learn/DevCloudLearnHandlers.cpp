// The learning apps of students and parents: children, spoken-English categories, words and
// scores, score-improvement courses, elite classes with their tasks, and the app centre, all
// read from the school's learning store. The word audio itself is served as static files
// (data/static/files/english).
#include "DevEliteWork.h"
#include "DevHandlerSupport.h"
#include "handlers/homework/DevHomeworkData.h"
#include "model/DevLearningStore.h"
#include "model/DevSchoolStore.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>

namespace dev {
namespace {

// Number of tasks on one page of an elite class's timeline. It is passed to eliteTasks as the
// limit for type "2" requests. Class replay (type "1") pages through classPage instead and does
// not use it.
constexpr int kPageSize = 10;

// Copies a list of JSON objects into a QJsonArray in the same order, so a store's list can pass
// through withFileHost into a response. An empty list gives an empty array.
QJsonArray array(const QList<QJsonObject>& list)
{
    QJsonArray out;
    for (const QJsonObject& o : list)
        out.append(o);
    return out;
}

// An elite class as its heading and lists give it: without its subjects and pupil count.
QJsonObject eliteInfo(QJsonObject elite)
{
    // The record arrives by value, so only this copy loses the two keys and the caller's record is
    // untouched. The type "2" timeline heading reads userCount from the full record instead of
    // going through here.
    elite.remove(QStringLiteral("subjects"));
    elite.remove(QStringLiteral("userCount"));
    return elite;
}

// A page of an elite class's tasks as its timeline lists them: by the class's teacher, to the
// class, each counting its pupils and finishers as its completion detail does.
QJsonArray taskPage(const DevState& s, const QString& eliteId, const QList<QJsonObject>& tasks, const QJsonObject& publisher, const QJsonObject& classRecord)
{
    QJsonArray out;
    // Each task is taken by value, so the counts and class fields added below stay in the response
    // and never reach the store's list.
    for (QJsonObject t : tasks) {
        // The counts come from the same elitePupils list that finishStatus sorts into its two
        // lists, so a card's numbers match its completion detail.
        const elite::Finishers count = elite::finishers(s, eliteId, str(t, "taskId"));
        t.insert(QStringLiteral("studentCount"), QString::number(count.total));
        t.insert(QStringLiteral("finishedCount"), QString::number(count.done));
        // The deadline is publishTime plus one week. With publishTime 1,000,000 the deadline is
        // 605,800,000. The card shows "1" (open) only while that is strictly after the server's
        // now, so at exactly 605,800,000 it already shows "0".
        const qint64 deadline = elite::deadlineOf(t);
        t.insert(QStringLiteral("endTime"), QString::number(deadline));
        t.insert(QStringLiteral("expireStatus"), deadline > s.now() ? QStringLiteral("1") : QStringLiteral("0"));
        t.insert(QStringLiteral("finishStatus"), QStringLiteral("0"));
        // Every card names the one elite class as its only receiving class, using the record the
        // caller built from the heading.
        t.insert(QStringLiteral("classes"), QJsonArray{classRecord});
        // QJsonObject::insert replaces existing keys, so the publisher's userId, userName,
        // userIcon and userPosition override any of those keys the task record carries.
        for (auto it = publisher.begin(); it != publisher.end(); ++it)
            t.insert(it.key(), it.value());
        // A task stored without resources gets an empty array, so every card carries the key.
        if (!t.contains(QStringLiteral("resources")))
            t.insert(QStringLiteral("resources"), QJsonArray());
        out.append(t);
    }
    return out;
}

// The year a class of this grade (1 to 6) leaves primary school: the summer after its sixth
// grade. A school year starts in September, by the server's clock.
QString graduationYear(const DevState& s, const QString& gradeId)
{
    // now() is in milliseconds since the epoch. The school year is worked out from the local
    // calendar date of that moment.
    const QDate today = QDateTime::fromMSecsSinceEpoch(s.now()).date();
    // Months 9 to 12 belong to the school year that began this calendar year, and months 1 to 8 to
    // the one that began the year before.
    const int schoolYear = today.month() >= 9 ? today.year() : today.year() - 1;
    // A non-numeric gradeId reads as 0 and is clamped to 1, and anything above 6 is clamped to 6.
    // Example: in month 10 of year Y, grade 3 gives Y + 6 - 3 + 1 = Y + 4.
    const int grade = std::clamp(gradeId.toInt(), 1, 6);
    return QString::number(schoolYear + 6 - grade + 1);
}

using StudentHandler = std::function<DevResponse(const DevRequest&, DevState&, const QString& userId, const QString& studentId)>;

// A path about one student's learning apps: the request's "studentId" (the signed-in user's own
// when absent), which must be the user (a parent's own categories name the parent) or one of the
// user's children.
void handleStudent(DevServer& server, const QString& path, StudentHandler handler)
{
    // registerSignedIn resolves the signed-in user from the request's "userId" key before this
    // check runs.
    registerSignedIn(server, path, {"userId"}, [handler = std::move(handler)](const DevRequest& r, DevState& s, const QString& user) {
        // Only a missing key falls back to the user. A present but empty "studentId" is kept as it
        // stands and must pass the visibility check below like any other id.
        const QString asked = r.keys.contains(QStringLiteral("studentId")) ? str(r.keys, "studentId") : user;
        // The user may always ask about themselves. Any other id must be among the students
        // visibleStudents lists for the user, otherwise the request is refused before the handler
        // runs.
        if (asked != user && !DevSchoolStore(s).visibleStudents(user).contains(asked))
            return DevResponse::refuse(QStringLiteral("无权查看该学生的学习应用"));
        return handler(r, s, user, asked);
    });
}

// Registers every path of this file on the server it is given.
const DevRegistrar cloudLearnHandlersRegistrar([](DevServer& server) {
    registerSignedIn(server, QStringLiteral("appCenter/getUserLearnApp"), {"userId"}, [](const DevRequest&, DevState& s, const QString& user) {
        const DevSchoolStore school(s);
        const DevLearningStore learning(s);
        QJsonArray out;
        // Visits each student the user can see. Students for whom the store has no apps record are
        // skipped, so the list can be empty.
        for (const QString& id : school.visibleStudents(user)) {
            // apps() returns an optional record; the fields below are added to this copy before it
            // is appended.
            auto apps = learning.apps(id);
            if (!apps)
                continue;
            apps->insert(QStringLiteral("studentId"), id);
            apps->insert(QStringLiteral("studentName"), school.person(id).name);
            apps->insert(QStringLiteral("schoolId"), school.schoolId());
            // The grade is found through the student's class: classOf gives the class id and
            // classRecord gives its gradeId.
            apps->insert(QStringLiteral("gradeNum"), school.classRecord(school.classOf(id)).gradeId);
            out.append(*apps);
        }
        return DevResponse::ok({{QStringLiteral("students"), out}});
    });

    handleStudent(server, QStringLiteral("appCenter/getSpokenEnglishType"), [](const DevRequest& r, DevState& s, const QString&, const QString& studentId) {
        if (!optionalText(r.keys, "ekCode"))
            return DevResponse::refuse(kBadParameter);
        const DevLearningStore learning(s);
        QJsonArray out;
        // The categories listed are those wordTypes returns for the request's ekCode. Each
        // category's percent is computed from that category's own ekCode for the resolved student,
        // not for the signed-in user.
        for (QJsonObject t : learning.wordTypes(str(r.keys, "ekCode"))) {
            t.insert(QStringLiteral("percent"), QString::number(learning.percentDone(str(t, "ekCode"), studentId)));
            out.append(t);
        }
        return DevResponse::ok({{QStringLiteral("types"), withFileHost(out, r)}});
    });

    // Takes no studentId: words and their scores are read for the signed-in user.
    registerSignedIn(server, QStringLiteral("appCenter/getSpokenEnglishWords"), {"userId"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const auto code = requiredText(r.keys, "ekCode");
        if (!code)
            return DevResponse::refuse(kBadParameter);
        const DevLearningStore learning(s);
        // A category with no words is refused with its own message instead of returning an empty
        // list.
        if (!learning.hasWords(*code))
            return DevResponse::refuse(QStringLiteral("该分类没有单词"));
        return DevResponse::ok({{QStringLiteral("words"), withFileHost(array(learning.words(*code, user)), r)}});
    });

    registerSignedIn(server, QStringLiteral("appCenter/addUserSpokenEnglishScore"), {"userId"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const auto wordId = requiredText(r.keys, "eId");
        const auto scoreText = requiredText(r.keys, "score");
        bool ok = false;
        // A missing score leaves ok false, and so does a non-integer such as "85.5". Either way
        // the request is refused, as is any value outside 0 to 100 inclusive.
        const int score = scoreText ? scoreText->toInt(&ok) : 0;
        if (!wordId || !ok || score < 0 || score > 100)
            return DevResponse::refuse(kBadParameter);
        // A word the app keeps on its own (not in the catalogue) still keeps its score.
        DevLearningStore(s).addWordScore(user, *wordId, score);
        return DevResponse::ok();
    });

    // One handler is shared by the two paths registered below, so both return the same
    // magicWorkInfos list for the resolved student.
    const StudentHandler magicInfos = [](const DevRequest&, DevState& s, const QString&, const QString& studentId) {
        return DevResponse::ok({{QStringLiteral("magicWorkInfos"), DevLearningStore(s).magicWorkInfos(studentId)}});
    };
    handleStudent(server, QStringLiteral("appCenter/userMagicWorkInfo"), magicInfos);
    handleStudent(server, QStringLiteral("appCenter/findUserMagicWorkLogs"), magicInfos);

    handleStudent(server, QStringLiteral("appCenter/userMagicWorkLessonInfo"), [](const DevRequest& r, DevState& s, const QString&, const QString& studentId) {
        const auto bookId = requiredText(r.keys, "bookId");
        if (!bookId)
            return DevResponse::refuse(kBadParameter);
        const DevLearningStore learning(s);
        // lessons() gives nothing for an unknown book, which is refused. Otherwise the answer
        // pairs the lesson list with the book's work info for the same student.
        const auto lessons = learning.lessons(*bookId, studentId);
        if (!lessons)
            return DevResponse::refuse(QStringLiteral("课程不存在"));
        return DevResponse::ok({{QStringLiteral("magicWorkLessonInfos"), *lessons}, {QStringLiteral("workInfo"), learning.magicWorkInfo(*bookId, studentId)}});
    });

    handleStudent(server, QStringLiteral("appCenter/getEliteSchoolInfos"), [](const DevRequest& r, DevState& s, const QString&, const QString& studentId) {
        QJsonArray out;
        // Each class the student follows is stripped by eliteInfo before it is listed.
        for (const QJsonObject& elite : DevLearningStore(s).studentElites(studentId))
            out.append(eliteInfo(elite));
        return DevResponse::ok({{QStringLiteral("eliteSchoolInfos"), withFileHost(out, r)}});
    });

    // Takes no studentId: the class is looked up by eliteId alone, and only its existence is
    // checked.
    registerSignedIn(server, QStringLiteral("appCenter/getAboutEliteSchool"), {"userId"}, [](const DevRequest& r, DevState& s, const QString&) {
        const auto eliteId = requiredText(r.keys, "eliteId");
        if (!eliteId)
            return DevResponse::refuse(kBadParameter);
        const auto elite = DevLearningStore(s).elite(*eliteId);
        if (!elite)
            return DevResponse::refuse(QStringLiteral("班级不存在"));
        return DevResponse::ok({{QStringLiteral("eliteSchoolInfo"), withFileHost(eliteInfo(*elite), r)}});
    });

    // "type" picks the timeline: "2" is an elite class's own tasks and "1" is the student's class
    // replay. Any other value is refused.
    handleStudent(server, QStringLiteral("appCenter/getEliteSchoolClassTask"), [](const DevRequest& r, DevState& s, const QString&, const QString& studentId) {
        const auto type = requiredText(r.keys, "type");
        if (!type || !optionalText(r.keys, "subjectId") || !optionalText(r.keys, "timeline"))
            return DevResponse::refuse(kBadParameter);
        const DevLearningStore learning(s);
        const QString subjectId = str(r.keys, "subjectId");
        // An absent or non-numeric "timeline" parses to 0.
        const qint64 before = str(r.keys, "timeline").toLongLong();
        QJsonObject heading;
        QJsonArray page;
        if (*type == u"2") {
            const auto eliteId = requiredText(r.keys, "eliteId");
            if (!eliteId)
                return DevResponse::refuse(kBadParameter);
            const auto elite = learning.elite(*eliteId);
            if (!elite)
                return DevResponse::refuse(QStringLiteral("班级不存在"));
            // Eight keys are copied from the elite record. Qt's insert with an undefined value
            // removes the key, so any key the record lacks is simply absent from the heading.
            for (const char* k : {"schoolId", "schoolName", "classId", "className", "chargeName", "schoolImg", "years", "userCount"})
                heading.insert(QLatin1String(k), elite->value(QLatin1String(k)));
            // The class's charge teacher is presented as every task's publisher, with a fixed
            // position.
            const QJsonObject publisher{{QStringLiteral("userId"), str(*elite, "chargeId")},
                                        {QStringLiteral("userName"), str(*elite, "chargeName")},
                                        {QStringLiteral("userIcon"), str(*elite, "chargeImg")},
                                        {QStringLiteral("userPosition"), QStringLiteral("班主任")}};
            const QJsonObject classRecord{{QStringLiteral("classId"), str(heading, "classId")},
                                          {QStringLiteral("className"), str(heading, "className")},
                                          {QStringLiteral("userCount"), str(heading, "userCount")}};
            // The page passes subjectId, the "timeline" time and kPageSize to eliteTasks. taskPage
            // then decorates each task it returns.
            page = taskPage(s, *eliteId, learning.eliteTasks(*eliteId, subjectId, before, kPageSize), publisher, classRecord);
        } else if (*type == u"1") {
            // Class replay: the homework and teaching tasks the teachers published to the
            // student's own class; each card opens as the student's own homework.
            const DevSchoolStore school(s);
            // A student without a class gives a record whose exists() is false. The heading is
            // still built, but the task page stays empty.
            const DevClass cls = school.classRecord(school.classOf(studentId));
            const DevPerson teacher = school.person(learning.classTeacher(cls.classId));
            heading = {{QStringLiteral("schoolId"), school.schoolId()},
                       {QStringLiteral("schoolName"), school.schoolName()},
                       {QStringLiteral("classId"), cls.classId},
                       {QStringLiteral("className"), cls.className},
                       {QStringLiteral("chargeName"), teacher.name},
                       {QStringLiteral("schoolImg"), QStringLiteral("{file}/files/images/elite_school.png")},
                       {QStringLiteral("years"), graduationYear(s, cls.gradeId)},
                       {QStringLiteral("userCount"), QString::number(school.studentCount(cls.classId))}};
            if (cls.exists())
                for (const DevHomework& w : DevHomeworkStore(s).classPage(cls.classId, subjectId, before, s.now()))
                    page.append(homework::teacherCardJSON(s, r, w));
        } else {
            return DevResponse::refuse(kBadParameter);
        }
        // Both the task page and the heading go through withFileHost.
        return DevResponse::ok({{QStringLiteral("taskItems"), withFileHost(page, r)}, {QStringLiteral("schoolAndClass"), withFileHost(heading, r)}});
    });

    registerSignedIn(server, QStringLiteral("appCenter/findSubjectBySchoolAndClass"), {"userId"}, [](const DevRequest& r, DevState& s, const QString&) {
        const auto classId = requiredText(r.keys, "classId");
        if (!classId)
            return DevResponse::refuse(kBadParameter);
        // Subjects are returned for any classId given; the signed-in user's relation to the class
        // is not checked here.
        return DevResponse::ok({{QStringLiteral("subjects"), DevLearningStore(s).classSubjects(*classId)}});
    });

    // The store is the same for everyone. handleStudent still validates any "studentId" the
    // request names, even though the handler ignores the resolved id.
    handleStudent(server, QStringLiteral("appCenter/getStudentApplyStore"), [](const DevRequest& r, DevState& s, const QString&, const QString&) {
        const DevLearningStore learning(s);
        QJsonArray out;
        for (QJsonObject app : learning.storeEntries()) {
            const QString eliteId = str(app, "eliteId");
            // The raw eliteId is always removed. When it names a class the store knows, that class
            // is attached in its stripped form. An unknown id leaves the entry without
            // eliteSchoolInfo.
            app.remove(QStringLiteral("eliteId"));
            if (!eliteId.isEmpty())
                if (const auto elite = learning.elite(eliteId))
                    app.insert(QStringLiteral("eliteSchoolInfo"), eliteInfo(*elite));
            out.append(app);
        }
        return DevResponse::ok({{QStringLiteral("storeInfos"), withFileHost(out, r)}});
    });
});

} // namespace
} // namespace dev
