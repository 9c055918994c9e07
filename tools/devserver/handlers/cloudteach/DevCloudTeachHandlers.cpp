// The teacher's cloud teaching: subjects and textbooks, the classes taught, lesson trees, lesson
// resources and works.
#include "DevCloudTeach.h"
#include "DevDemoData.h"
#include "model/DevSchoolStore.h"
#include "model/DevResourceStore.h"
#include "model/DevSetupStore.h"
#include "model/DevUploadStore.h"

#include <QJsonArray>
#include <algorithm>

namespace dev {
namespace {

using namespace demo;


std::optional<QJsonObject> findBook(DevState& s, const QString& bookId) { return DevSetupStore(s).book(bookId); }

QJsonArray teacherBooks(DevState& s, const QString& teacherId) { return DevSetupStore(s).teacherBooks(teacherId); }

// The teacher's post follows the set-up: the subject of the main textbook.
void setTeacherBooks(DevState& s, const QString& teacherId, const QJsonArray& books)
{
    const DevSetupStore setup(s);
    setup.setTeacherBooks(teacherId, books);
    const QJsonArray subjects = setup.teacherSubjects(teacherId);
    // After saving, the subject follows the first entry of teacherSubjects; with no subject left,
    // such as after deleting the last book, the old subject stays.
    if (!subjects.isEmpty())
        DevSchoolStore(s).setTeacherSubject(teacherId, str(subjects.first().toObject(), "subjectName"));
}

QJsonObject bookSummary(const QJsonObject& book, std::initializer_list<const char*> keys)
{
    QJsonObject out;
    // A key the book lacks gives an undefined value, and inserting that leaves the key out rather
    // than adding a null.
    for (const char* k : keys)
        out.insert(QLatin1String(k), book.value(QLatin1String(k)));
    return out;
}

// The refusal text shared by the two handlers that check a task kind.
const QString kWrongTaskKind = QStringLiteral("任务类型错误");

// A task type, "1" to "7"; the empty text too where `emptyMeansAny`.
bool isTaskKind(const QString& type, bool emptyMeansAny)
{
    if (type.isEmpty())
        return emptyMeansAny;
    bool ok = false;
    const int n = type.toInt(&ok);
    // The round trip through QString::number rejects other spellings: "3" passes, "03" reads as 3
    // but fails the comparison, and "8" is out of range.
    return ok && n >= 1 && n <= 7 && type == QString::number(n);
}

QString lessonName(DevState& s, const QString& lessonId)
{
    const DevLesson l = DevSetupStore(s).lesson(lessonId);
    // A unit's own entry, whose lessonId equals its unitId, gives an empty name, so the handlers
    // below refuse a unit id as a lesson that does not exist.
    return l.lessonId == l.unitId ? QString() : l.lessonName;
}

} // namespace

void handleTeacher(DevServer& server, const QString& path, SignedInHandler handler)
{
    // All handlers in this file register through here, so the duty check runs before any handler
    // sees the request.
    registerSignedIn(server, path, {"userId"}, [handler = std::move(handler)](const DevRequest& r, DevState& s, const QString& user) {
        if (dutyOf(s, user) != u"TEACHER")
            return DevResponse::refuse(QStringLiteral("仅教师可以使用云教学"));
        return handler(r, s, user);
    });
}

namespace {

const DevRegistrar cloudTeachHandlersRegistrar([](DevServer& server) {
    handleTeacher(server, QStringLiteral("member/GetCourses"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        if (!optionalText(r.keys, "isGetAllSubject"))
            return DevResponse::refuse(kBadParameter);
        const QJsonArray all = DevSetupStore(s).subjects();
        // "1" returns every subject; any other value, or none, filters the list to the subjects of
        // the teacher's own books.
        if (str(r.keys, "isGetAllSubject") == u"1")
            return DevResponse::ok({{QStringLiteral("subjects"), all}});
        QStringList mine;
        for (const QJsonValue& b : teacherBooks(s, teacher))
            if (const auto book = findBook(s, str(b.toObject(), "bookId")))
                mine.append(str(*book, "subjectId"));
        QJsonArray out;
        // Filtering the full list keeps its order and lists each subject once, even when several
        // books share it; books the set-up no longer has were skipped above.
        for (const QJsonValue& v : all)
            if (mine.contains(str(v.toObject(), "subjectId")))
                out.append(v);
        return DevResponse::ok({{QStringLiteral("subjects"), out}});
    });

    handleTeacher(server, QStringLiteral("member/GetMaterialByGradeAndCourse"), [](const DevRequest& r, DevState& s, const QString&) {
        const auto subjectId = requiredText(r.keys, "subjectId");
        if (!subjectId)
            return DevResponse::refuse(kBadParameter);
        QJsonArray grades;
        // indexByGrade maps a grade number to its place in grades, so grades keep the order their
        // first book appears in: books of grades 3, 4, 3 give [3 with two books, 4 with one].
        QJsonObject indexByGrade;
        for (const QJsonObject& b : DevSetupStore(s).books()) {
            if (str(b, "subjectId") != *subjectId)
                continue;
            // The grade's id is the book's gradeNum, and its name is taken from the first book of
            // that grade.
            const QString gradeId = str(b, "gradeNum");
            if (!indexByGrade.contains(gradeId)) {
                indexByGrade.insert(gradeId, grades.size());
                grades.append(QJsonObject{{QStringLiteral("gradeId"), gradeId},
                                          {QStringLiteral("gradeName"), str(b, "gradeName")},
                                          {QStringLiteral("books"), QJsonArray()}});
            }
            const int at = indexByGrade.value(gradeId).toInt();
            // QJsonArray and QJsonObject hand out copies, so the grade and its books are taken
            // out, extended and written back with replace.
            QJsonObject grade = grades.at(at).toObject();
            QJsonArray books = grade.value(QStringLiteral("books")).toArray();
            books.append(bookSummary(b, {"bookId", "bookName", "gradeNum", "gradeName", "subjectId", "subjectName"}));
            grade.insert(QStringLiteral("books"), books);
            grades.replace(at, grade);
        }
        return DevResponse::ok({{QStringLiteral("grades"), grades}});
    });

    handleTeacher(server, QStringLiteral("member/GetMaterialsByUserid"), [](const DevRequest&, DevState& s, const QString& teacher) {
        // Entries whose book the set-up no longer has are left out.
        QJsonArray out;
        for (const QJsonValue& v : teacherBooks(s, teacher)) {
            const auto book = findBook(s, str(v.toObject(), "bookId"));
            if (!book)
                continue;
            QJsonObject row = bookSummary(*book, {"bookId", "bookName", "gradeNum", "gradeName", "semesterNum", "semesterDesc", "subjectId",
                                                  "subjectName"});
            // isMain comes from the teacher's own entry, not the book.
            row.insert(QStringLiteral("isMain"), str(v.toObject(), "isMain"));
            out.append(row);
        }
        return DevResponse::ok({{QStringLiteral("books"), out}});
    });

    handleTeacher(server, QStringLiteral("member/ModifyMaterialForUser"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        if (!requiredText(r.keys, "bookId") || !optionalText(r.keys, "oldBookId") || !optionalText(r.keys, "isMain"))
            return DevResponse::refuse(kBadParameter);
        const QString oldBookId = str(r.keys, "oldBookId"), bookId = str(r.keys, "bookId");
        const bool isMain = str(r.keys, "isMain") == u"1";
        if (!findBook(s, bookId))
            return DevResponse::refuse(QStringLiteral("教材不存在"));
        QJsonArray books;
        bool present = false;
        for (const QJsonValue& v : teacherBooks(s, teacher)) {
            QJsonObject b = v.toObject();
            const QString id = str(b, "bookId");
            // An entry is dropped only when oldBookId names a different book. The new book then
            // takes its place through the append below, unless it is already present.
            if (!oldBookId.isEmpty() && id == oldBookId && oldBookId != bookId)
                continue;  // replaced below
            if (id == bookId) {
                present = true;
                // With isMain "1" the chosen book becomes the only main one; otherwise the flags
                // already stored stay unchanged.
                if (isMain)
                    b.insert(QStringLiteral("isMain"), QStringLiteral("1"));
            } else if (isMain) {
                b.insert(QStringLiteral("isMain"), QStringLiteral("0"));
            }
            books.append(b);
        }
        if (!present)
            books.append(QJsonObject{{QStringLiteral("bookId"), bookId}, {QStringLiteral("isMain"), isMain ? QStringLiteral("1") : QStringLiteral("0")}});
        // Saving goes through setTeacherBooks, so the teacher's subject follows the new main book.
        setTeacherBooks(s, teacher, books);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("设置成功")}});
    });

    handleTeacher(server, QStringLiteral("member/DeleteMaterialForUser"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        const auto bookId = requiredText(r.keys, "bookId");
        if (!bookId)
            return DevResponse::refuse(kBadParameter);
        QJsonArray books;
        bool found = false;
        for (const QJsonValue& v : teacherBooks(s, teacher)) {
            // Every entry with this id is dropped; a book the teacher does not have is refused
            // rather than saved unchanged.
            if (str(v.toObject(), "bookId") == *bookId)
                found = true;
            else
                books.append(v);
        }
        if (!found)
            return DevResponse::refuse(QStringLiteral("您没有设置该教材"));
        setTeacherBooks(s, teacher, books);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("删除成功")}});
    });

    handleTeacher(server, QStringLiteral("member/teacherAddClass"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        if (!requiredText(r.keys, "classId"))
            return DevResponse::refuse(kBadParameter);
        const QString classId = str(r.keys, "classId");
        // The class id is looked up among the school's classes, and a class the teacher already
        // teaches is refused rather than added twice.
        if (!school(s).value(QStringLiteral("classes")).toObject().contains(classId))
            return DevResponse::refuse(QStringLiteral("班级不存在"));
        QJsonObject classes = teacherClasses(s, teacher);
        if (classes.contains(classId))
            return DevResponse::refuse(QStringLiteral("您已经是该班级的任课老师"));
        DevSchoolStore(s).addTeacherClass(teacher, classId);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("添加成功")}});
    });

    handleTeacher(server, QStringLiteral("member/deleteTeacherClass"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        if (!requiredText(r.keys, "classId"))
            return DevResponse::refuse(kBadParameter);
        const QString classId = str(r.keys, "classId");
        // Membership is read from the teacher's class entries, not from the school's class list,
        // so a class missing from the school can still be removed.
        QJsonObject classes = teacherClasses(s, teacher);
        if (!classes.contains(classId))
            return DevResponse::refuse(QStringLiteral("您不是该班级的任课老师"));
        // A class whose entry value is "1" cannot be left through this path.
        if (classes.value(classId).toString() == u"1")
            return DevResponse::refuse(QStringLiteral("班主任不能删除自己管理的班级"));
        DevSchoolStore(s).removeTeacherClass(teacher, classId);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("删除成功")}});
    });

    handleTeacher(server, QStringLiteral("member/userInitFinished"), [](const DevRequest&, DevState& s, const QString& teacher) {
        // The teacher now counts as set up: a later sign-in goes straight to the home.
        if (const auto account = DevSchoolStore(s).accountByUserId(teacher))
            DevSchoolStore(s).setAccountValue(account->name, QStringLiteral("user"), QStringLiteral("status"), QStringLiteral("1"));
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("教师初始化成功")}});
    });

    handleTeacher(server, QStringLiteral("cloudteach/GetYunLesson"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        if (!optionalText(r.keys, "bookId") || !optionalText(r.keys, "type"))
            return DevResponse::refuse(kBadParameter);
        // Type may be empty here, meaning any kind; it is only checked, and the reply does not
        // depend on it.
        if (!isTaskKind(str(r.keys, "type"), true))
            return DevResponse::refuse(kWrongTaskKind);
        QString bookId = str(r.keys, "bookId");
        if (bookId.isEmpty()) {
            // Without a textbook the teacher's current one is meant: the main one, else the first
            // the teacher has (a teacher may have none marked main, after deleting the main pair).
            const QJsonArray mine = teacherBooks(s, teacher);
            for (const QJsonValue& v : mine)
                if (bookId.isEmpty() && str(v.toObject(), "isMain") == u"1")
                    bookId = str(v.toObject(), "bookId");
            if (bookId.isEmpty() && !mine.isEmpty())
                bookId = str(mine.first().toObject(), "bookId");
        }
        // An explicit bookId is used as given, even one the teacher has not set; a teacher with no
        // books and no bookId is refused.
        const auto book = findBook(s, bookId);
        if (!book)
            return DevResponse::refuse(QStringLiteral("请先设置教材"));
        QJsonObject out = *book;
        // The reply is the whole book record minus subjectId and semesterNum, with file addresses
        // completed for this request.
        out.remove(QStringLiteral("subjectId"));
        out.remove(QStringLiteral("semesterNum"));
        return DevResponse::ok({{QStringLiteral("book"), withFileHost(out, r)}});
    });

    // The cloud disk of a lesson: each file must have reached the upload server (a key).
    handleTeacher(server, QStringLiteral("cloudteach/uploadFileToCloudDisk"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        if (!requiredText(r.keys, "lessonId") || !r.keys.value(QStringLiteral("resources")).isArray())
            return DevResponse::refuse(kBadParameter);
        const QString lessonId = str(r.keys, "lessonId");
        // A missing lesson and a unit id are refused alike.
        if (lessonName(s, lessonId).isEmpty())
            return DevResponse::refuse(QStringLiteral("课时不存在"));
        const QJsonArray files = r.keys.value(QStringLiteral("resources")).toArray();
        if (files.isEmpty())
            return DevResponse::refuse(QStringLiteral("请选择要上传的文件"));
        // Every file is checked before any is stored, so one entry lacking a key or a name stores
        // none of them.
        for (const QJsonValue& v : files)
            if (str(v.toObject(), "fileKey").isEmpty() || str(v.toObject(), "fileName").isEmpty())
                return DevResponse::refuse(QStringLiteral("文件未上传完成"));
        for (const QJsonValue& v : files) {
            QJsonObject file = v.toObject();
            // The stored name comes from DevUploadStore's nameOf, given the key and the name the
            // client sent.
            file.insert(QStringLiteral("fileName"), DevUploadStore(s).nameOf(str(file, "fileKey"), str(file, "fileName")));
            DevResourceStore(s).addUpload(teacher, lessonId, file);
        }
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("上传成功")}});
    });

    handleTeacher(server, QStringLiteral("cloudteach/getPublishWorkClass"), [](const DevRequest&, DevState& s, const QString& teacher) {
        return DevResponse::ok(classList(s, teacher, false));
    });

    handleTeacher(server, QStringLiteral("cloudteach/GetResources"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        if (!requiredText(r.keys, "lessonId") || !optionalText(r.keys, "type"))
            return DevResponse::refuse(kBadParameter);
        const QString lessonId = str(r.keys, "lessonId");
        if (lessonName(s, lessonId).isEmpty())
            return DevResponse::refuse(QStringLiteral("课时不存在"));
        QJsonArray out;
        // The store is asked with the lesson, the teacher and the type, which is an empty text
        // when absent.
        for (const QJsonObject& res : DevResourceStore(s).lessonResources(lessonId, teacher, str(r.keys, "type")))
            out.append(res);
        return DevResponse::ok({{QStringLiteral("resources"), withFileHost(out, r)}});
    });

    // The works of the lesson for the asked kind of task only.
    handleTeacher(server, QStringLiteral("cloudteach/getWork"), [](const DevRequest& r, DevState& s, const QString&) {
        if (!requiredText(r.keys, "lessonId") || !requiredText(r.keys, "resourceType"))
            return DevResponse::refuse(kBadParameter);
        const QString lessonId = str(r.keys, "lessonId");
        // Unlike GetYunLesson's type, resourceType must be a kind from 1 to 7, and the empty text
        // is refused. The kind is checked before the lesson.
        if (!isTaskKind(str(r.keys, "resourceType"), false))
            return DevResponse::refuse(kWrongTaskKind);
        if (lessonName(s, lessonId).isEmpty())
            return DevResponse::refuse(QStringLiteral("课时不存在"));
        QJsonArray out;
        // Unlike GetResources, no teacher id is passed to the store here.
        for (const QJsonObject& w : DevResourceStore(s).lessonWorks(lessonId, str(r.keys, "resourceType")))
            out.append(w);
        return DevResponse::ok({{QStringLiteral("works"), withFileHost(out, r)}});
    });
});

} // namespace
} // namespace dev
