// The teacher's cloud teaching: subjects and textbooks, the classes taught, lesson trees, lesson
// resources and works, publishing tasks and the list of published tasks.
#include "DevDemoData.h"
#include "../homework/DevHomeworkData.h"

#include <QJsonArray>
#include <algorithm>

namespace dev {
namespace {

using namespace demo;

const QString kFeature = QStringLiteral("cloudteach");

QJsonObject teach(DevState& s) { return dataFile(s, QStringLiteral("cloudteach.json")); }

QJsonObject& state(DevState& s) { return datedFeatureState(s, kFeature); }

std::optional<QJsonObject> findBook(DevState& s, const QString& bookId)
{
    for (const QJsonValue& v : teach(s).value(QStringLiteral("books")).toArray())
        if (str(v.toObject(), "bookId") == bookId)
            return v.toObject();
    return std::nullopt;
}

// The teacher's textbooks: [{bookId, isMain}], the demo data's until changed.
QJsonArray teacherBooks(DevState& s, const QString& teacherId)
{
    const QJsonObject changed = state(s).value(QStringLiteral("books")).toObject();
    if (changed.contains(teacherId))
        return changed.value(teacherId).toArray();
    return teach(s).value(QStringLiteral("teacherBooks")).toObject().value(teacherId).toArray();
}

void setTeacherBooks(DevState& s, const QString& teacherId, const QJsonArray& books)
{
    QJsonObject& st = state(s);
    QJsonObject changed = st.value(QStringLiteral("books")).toObject();
    changed.insert(teacherId, books);
    st.insert(QStringLiteral("books"), changed);
}

void setTeacherClasses(DevState& s, const QString& teacherId, const QJsonObject& classes)
{
    s.store[QStringLiteral("teacherClasses")].insert(teacherId, classes);
}

QJsonObject bookSummary(const QJsonObject& book, std::initializer_list<const char*> keys)
{
    QJsonObject out;
    for (const char* k : keys)
        out.insert(QLatin1String(k), book.value(QLatin1String(k)));
    return out;
}

QString lessonName(DevState& s, const QString& lessonId)
{
    for (const QJsonValue& b : teach(s).value(QStringLiteral("books")).toArray())
        for (const QJsonValue& u : b.toObject().value(QStringLiteral("units")).toArray())
            for (const QJsonValue& l : u.toObject().value(QStringLiteral("lessons")).toArray())
                if (str(l.toObject(), "lessonId") == lessonId)
                    return str(l.toObject(), "lessonName");
    return {};
}

QJsonObject classRecord(DevState& s, const QString& classId)
{
    const QJsonObject c = school(s).value(QStringLiteral("classes")).toObject().value(classId).toObject();
    return {{QStringLiteral("classId"), classId},
            {QStringLiteral("className"), str(c, "className")},
            {QStringLiteral("userCount"), QString::number(c.value(QStringLiteral("students")).toArray().size())}};
}

// A published task in the shape of the homework card.
QJsonObject taskRecord(DevState& s, QJsonObject task, const QString& teacherId)
{
    const QJsonObject teacher = userOf(s, teacherId);
    QJsonArray classes;
    int students = 0;
    for (const QJsonValue& c : task.value(QStringLiteral("classes")).toArray()) {
        const QJsonObject record = classRecord(s, c.toString());
        students += str(record, "userCount").toInt();
        classes.append(record);
    }
    const qint64 epoch = qint64(state(s).value(QStringLiteral("epoch")).toDouble());
    if (task.contains(QStringLiteral("minutesAgo"))) {
        const qint64 published = epoch - qint64(task.value(QStringLiteral("minutesAgo")).toDouble() * 60000);
        task.insert(QStringLiteral("publishTime"), QString::number(published));
        task.insert(QStringLiteral("endTime"), QString::number(published + qint64(task.value(QStringLiteral("endHours")).toDouble() * 3600000)));
        task.remove(QStringLiteral("minutesAgo"));
        task.remove(QStringLiteral("endHours"));
    }
    task.insert(QStringLiteral("classes"), classes);
    task.insert(QStringLiteral("studentCount"), QString::number(students));
    task.insert(QStringLiteral("userId"), teacherId);
    task.insert(QStringLiteral("userName"), str(teacher, "userName"));
    task.insert(QStringLiteral("userIcon"), str(teacher, "userHead"));
    task.insert(QStringLiteral("userPosition"), str(teacher, "positionName"));
    task.insert(QStringLiteral("expireStatus"), str(task, "endTime").toLongLong() > nowMs() ? QStringLiteral("1") : QStringLiteral("0"));
    if (!task.contains(QStringLiteral("resources")))
        task.insert(QStringLiteral("resources"), QJsonArray());
    return task;
}

QList<QJsonObject> teacherTasks(DevState& s, const QString& teacherId)
{
    const QJsonObject deleted = state(s).value(QStringLiteral("deletedTasks")).toObject();
    QList<QJsonObject> all;
    if (teacherId == u"10001")
        for (const QJsonValue& v : teach(s).value(QStringLiteral("tasks")).toArray())
            all.append(taskRecord(s, v.toObject(), teacherId));
    for (const QJsonValue& v : state(s).value(QStringLiteral("published")).toObject().value(teacherId).toArray())
        all.append(taskRecord(s, v.toObject(), teacherId));
    all.erase(std::remove_if(all.begin(), all.end(), [&](const QJsonObject& t) { return deleted.contains(str(t, "taskId")); }), all.end());
    std::stable_sort(all.begin(), all.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return str(a, "publishTime").toLongLong() > str(b, "publishTime").toLongLong();
    });
    return all;
}

// Class ids of a publish request: a comma-joined text, or an array of ids or class records.
QStringList publishClasses(const QJsonValue& value)
{
    if (value.isString())
        return idList(value.toString());
    QStringList out;
    for (const QJsonValue& v : value.toArray())
        out.append(v.isObject() ? str(v.toObject(), "classId") : v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString());
    out.removeAll(QString());
    return out;
}

// A file record of a publish request (lower-case keys) in the shape the lists give files.
QJsonObject publishedFile(const DevRequest& r, const QJsonObject& f)
{
    const QString key = str(f, "filekey");
    QJsonObject out{{QStringLiteral("fileKey"), key},
                    {QStringLiteral("fileType"), str(f, "filetype")},
                    {QStringLiteral("fileExtension"), str(f, "fileextension")},
                    {QStringLiteral("fileSize"), str(f, "filesize")},
                    {QStringLiteral("fileName"), str(f, "filename")},
                    {QStringLiteral("totalTime"), str(f, "totalTime")},
                    {QStringLiteral("resourceType"), QStringLiteral("")},
                    {QStringLiteral("resolution"), QStringLiteral("")},
                    {QStringLiteral("diskId"), QStringLiteral("")},
                    {QStringLiteral("url"), serverAddress(r) + QStringLiteral("/uploads/") + key}};
    if (str(f, "filetype") == u"6")
        out.insert(QStringLiteral("smallUrl"), serverAddress(r) + QStringLiteral("/uploads/") + key);
    return out;
}

QJsonArray publishedFiles(const DevRequest& r)
{
    QJsonArray out;
    for (const QJsonValue& v : r.keys.value(QStringLiteral("resources")).toArray())
        if (!str(v.toObject(), "filekey").isEmpty())
            out.append(publishedFile(r, v.toObject()));
    return out;
}

// A published task also reaches the students of its classes as homework: the homework data
// names classes and subjects by its own ids, matched here by name.
void addPublishedHomework(DevState& s, const DevRequest& r, const QJsonObject& task, const QString& teacher, const QString& subjectName)
{
    const QJsonObject homeworkData = dataFile(s, QStringLiteral("homework.json"));
    const QJsonObject schoolClasses = school(s).value(QStringLiteral("classes")).toObject();
    QJsonArray classIds;
    for (const QJsonValue& c : task.value(QStringLiteral("classes")).toArray()) {
        const QString name = str(schoolClasses.value(c.toString()).toObject(), "className");
        QString id = c.toString();
        for (const QJsonValue& h : homeworkData.value(QStringLiteral("classes")).toArray())
            if (str(h.toObject(), "className") == name)
                id = str(h.toObject(), "classId");
        classIds.append(id);
    }
    QString subjectId;
    for (const QJsonValue& v : homeworkData.value(QStringLiteral("subjects")).toArray())
        if (str(v.toObject(), "subjectName") == subjectName)
            subjectId = str(v.toObject(), "subjectId");
    // Deadline codes are days ("2" stands for three); courseware and blackboard tasks ("0")
    // have none, so they stay open for a week.
    const QString code = str(r.keys, "requireCommitTime");
    const qint64 days = code == u"1" ? 1 : code == u"2" ? 3 : code == u"5" ? 5 : 7;
    const qint64 published = str(task, "publishTime").toLongLong();
    const QJsonObject audio = r.keys.value(QStringLiteral("audioContent")).toObject();
    const QJsonObject work{{QStringLiteral("workId"), str(task, "taskId")},
                           {QStringLiteral("workType"), str(task, "taskType")},
                           {QStringLiteral("subjectId"), subjectId},
                           {QStringLiteral("unitId"), str(r.keys, "unitId")},
                           {QStringLiteral("unitName"), str(task, "lessonName")},
                           {QStringLiteral("context"), str(r.keys, "content")},
                           {QStringLiteral("englishWords"), str(r.keys, "englishWords")},
                           {QStringLiteral("tapeFileUrl"), audio.isEmpty() ? QString() : QStringLiteral("uploads/") + str(audio, "filekey")},
                           {QStringLiteral("requireCommitType"), str(r.keys, "requireCommitType")},
                           {QStringLiteral("publishTime"), QString::number(published)},
                           {QStringLiteral("requireCommitTime"), QString::number(published + days * 24 * 3600 * 1000)},
                           {QStringLiteral("classIds"), classIds},
                           {QStringLiteral("bankId"), QStringLiteral("")},
                           {QStringLiteral("files"), publishedFiles(r)},
                           {QStringLiteral("workItems"), QJsonArray()},
                           {QStringLiteral("publisherId"), teacher}};
    homework::works(s).insert(str(work, "workId"), work);
}

// Cloud teaching is for teachers: anyone else is refused.
void handleTeacher(DevServer& server, const QString& path, SignedInHandler handler)
{
    registerSignedIn(server, path, {"userId"}, [handler = std::move(handler)](const DevRequest& r, DevState& s, const QString& user) {
        if (dutyOf(s, user) != u"TEACHER")
            return DevResponse::refuse(QStringLiteral("仅教师可以使用云教学"));
        return handler(r, s, user);
    });
}

const DevRegistrar cloudTeachHandlersRegistrar([](DevServer& server) {
    handleTeacher(server, QStringLiteral("member/GetCourses"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        const QJsonArray all = teach(s).value(QStringLiteral("subjects")).toArray();
        if (str(r.keys, "isGetAllSubject") == u"1")
            return DevResponse::ok({{QStringLiteral("subjects"), all}});
        QStringList mine;
        for (const QJsonValue& b : teacherBooks(s, teacher))
            if (const auto book = findBook(s, str(b.toObject(), "bookId")))
                mine.append(str(*book, "subjectId"));
        QJsonArray out;
        for (const QJsonValue& v : all)
            if (mine.contains(str(v.toObject(), "subjectId")))
                out.append(v);
        return DevResponse::ok({{QStringLiteral("subjects"), out}});
    });

    handleTeacher(server, QStringLiteral("member/GetMaterialByGradeAndCourse"), [](const DevRequest& r, DevState& s, const QString&) {
        const QString subjectId = str(r.keys, "subjectId");
        QJsonArray grades;
        QJsonObject indexByGrade;
        for (const QJsonValue& v : teach(s).value(QStringLiteral("books")).toArray()) {
            const QJsonObject b = v.toObject();
            if (str(b, "subjectId") != subjectId)
                continue;
            const QString gradeId = str(b, "gradeNum");
            if (!indexByGrade.contains(gradeId)) {
                indexByGrade.insert(gradeId, grades.size());
                grades.append(QJsonObject{{QStringLiteral("gradeId"), gradeId},
                                          {QStringLiteral("gradeName"), str(b, "gradeName")},
                                          {QStringLiteral("books"), QJsonArray()}});
            }
            const int at = indexByGrade.value(gradeId).toInt();
            QJsonObject grade = grades.at(at).toObject();
            QJsonArray books = grade.value(QStringLiteral("books")).toArray();
            books.append(bookSummary(b, {"bookId", "bookName", "gradeNum", "gradeName", "subjectId", "subjectName"}));
            grade.insert(QStringLiteral("books"), books);
            grades.replace(at, grade);
        }
        return DevResponse::ok({{QStringLiteral("grades"), grades}});
    });

    handleTeacher(server, QStringLiteral("member/GetMaterialsByUserid"), [](const DevRequest&, DevState& s, const QString& teacher) {
        QJsonArray out;
        for (const QJsonValue& v : teacherBooks(s, teacher)) {
            const auto book = findBook(s, str(v.toObject(), "bookId"));
            if (!book)
                continue;
            QJsonObject row = bookSummary(*book, {"bookId", "bookName", "gradeNum", "gradeName", "semesterNum", "semesterDesc", "subjectId",
                                                  "subjectName"});
            row.insert(QStringLiteral("isMain"), str(v.toObject(), "isMain"));
            out.append(row);
        }
        return DevResponse::ok({{QStringLiteral("books"), out}});
    });

    handleTeacher(server, QStringLiteral("member/ModifyMaterialForUser"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        const QString oldBookId = str(r.keys, "oldBookId"), bookId = str(r.keys, "bookId");
        const bool isMain = str(r.keys, "isMain") == u"1";
        if (!findBook(s, bookId))
            return DevResponse::refuse(QStringLiteral("教材不存在"));
        QJsonArray books;
        bool present = false;
        for (const QJsonValue& v : teacherBooks(s, teacher)) {
            QJsonObject b = v.toObject();
            const QString id = str(b, "bookId");
            if (!oldBookId.isEmpty() && id == oldBookId && oldBookId != bookId)
                continue;  // replaced below
            if (id == bookId) {
                present = true;
                if (isMain)
                    b.insert(QStringLiteral("isMain"), QStringLiteral("1"));
            } else if (isMain) {
                b.insert(QStringLiteral("isMain"), QStringLiteral("0"));
            }
            books.append(b);
        }
        if (!present)
            books.append(QJsonObject{{QStringLiteral("bookId"), bookId}, {QStringLiteral("isMain"), isMain ? QStringLiteral("1") : QStringLiteral("0")}});
        setTeacherBooks(s, teacher, books);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("设置成功")}});
    });

    handleTeacher(server, QStringLiteral("member/DeleteMaterialForUser"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        const QString bookId = str(r.keys, "bookId");
        QJsonArray books;
        bool found = false;
        for (const QJsonValue& v : teacherBooks(s, teacher)) {
            if (str(v.toObject(), "bookId") == bookId)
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
        const QString classId = str(r.keys, "classId");
        if (!school(s).value(QStringLiteral("classes")).toObject().contains(classId))
            return DevResponse::refuse(QStringLiteral("班级不存在"));
        QJsonObject classes = teacherClasses(s, teacher);
        if (classes.contains(classId))
            return DevResponse::refuse(QStringLiteral("您已经是该班级的任课老师"));
        classes.insert(classId, QStringLiteral("0"));
        setTeacherClasses(s, teacher, classes);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("添加成功")}});
    });

    handleTeacher(server, QStringLiteral("member/deleteTeacherClass"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        const QString classId = str(r.keys, "classId");
        QJsonObject classes = teacherClasses(s, teacher);
        if (!classes.contains(classId))
            return DevResponse::refuse(QStringLiteral("您不是该班级的任课老师"));
        if (classes.value(classId).toString() == u"1")
            return DevResponse::refuse(QStringLiteral("班主任不能删除自己管理的班级"));
        classes.remove(classId);
        setTeacherClasses(s, teacher, classes);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("删除成功")}});
    });

    handleTeacher(server, QStringLiteral("member/userInitFinished"), [](const DevRequest&, DevState& s, const QString& teacher) {
        // The teacher now counts as set up: a later sign-in goes straight to the home.
        for (auto it = s.accounts.begin(); it != s.accounts.end(); ++it) {
            QJsonObject account = it.value().toObject();
            QJsonObject user = account.value(QStringLiteral("user")).toObject();
            if (str(user, "userId") != teacher)
                continue;
            user.insert(QStringLiteral("status"), QStringLiteral("1"));
            account.insert(QStringLiteral("user"), user);
            it.value() = account;
        }
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("教师初始化成功")}});
    });

    handleTeacher(server, QStringLiteral("cloudteach/GetYunLesson"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        QString bookId = str(r.keys, "bookId");
        if (bookId.isEmpty()) {
            // Without a textbook the teacher's main one is meant.
            for (const QJsonValue& v : teacherBooks(s, teacher))
                if (str(v.toObject(), "isMain") == u"1")
                    bookId = str(v.toObject(), "bookId");
        }
        const auto book = findBook(s, bookId);
        if (!book)
            return DevResponse::refuse(QStringLiteral("请先设置教材"));
        QJsonObject out = *book;
        out.remove(QStringLiteral("subjectId"));
        out.remove(QStringLiteral("semesterNum"));
        return DevResponse::ok({{QStringLiteral("book"), withFileHost(out, r)}});
    });

    // The cloud disk of a lesson: each file must have reached the upload server (a key).
    handleTeacher(server, QStringLiteral("cloudteach/uploadFileToCloudDisk"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        const QString lessonId = str(r.keys, "lessonId");
        if (lessonName(s, lessonId).isEmpty())
            return DevResponse::refuse(QStringLiteral("课时不存在"));
        const QJsonArray files = r.keys.value(QStringLiteral("resources")).toArray();
        if (files.isEmpty())
            return DevResponse::refuse(QStringLiteral("请选择要上传的文件"));
        for (const QJsonValue& v : files)
            if (str(v.toObject(), "fileKey").isEmpty() || str(v.toObject(), "fileName").isEmpty())
                return DevResponse::refuse(QStringLiteral("文件未上传完成"));
        QJsonObject& st = state(s);
        QJsonObject disk = st.value(QStringLiteral("cloudDisk")).toObject();
        QJsonArray lesson = disk.value(teacher + u'/' + lessonId).toArray();
        for (const QJsonValue& v : files)
            lesson.append(v);
        disk.insert(teacher + u'/' + lessonId, lesson);
        st.insert(QStringLiteral("cloudDisk"), disk);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("上传成功")}});
    });

    handleTeacher(server, QStringLiteral("cloudteach/getPublishWorkClass"), [](const DevRequest&, DevState& s, const QString& teacher) {
        return DevResponse::ok(classList(s, teacher, false));
    });

    handleTeacher(server, QStringLiteral("cloudteach/GetResources"), [](const DevRequest& r, DevState& s, const QString&) {
        const QString lessonId = str(r.keys, "lessonId");
        const QString lesson = lessonName(s, lessonId);
        if (lesson.isEmpty())
            return DevResponse::refuse(QStringLiteral("课时不存在"));
        const QString type = str(r.keys, "type");
        QJsonArray out;
        int n = 0;
        for (const QJsonValue& v : teach(s).value(QStringLiteral("resources")).toArray()) {
            QJsonObject res = v.toObject();
            ++n;
            if (!type.isEmpty() && type != u"0" && str(res, "resourceType") != type)
                continue;
            res.insert(QStringLiteral("fileName"), str(res, "fileName").replace(QStringLiteral("{lesson}"), lesson));
            res.insert(QStringLiteral("fileKey"), QStringLiteral("res%1x%2").arg(lessonId).arg(n));
            res.insert(QStringLiteral("diskId"), QStringLiteral("%1%2").arg(lessonId).arg(n));
            out.append(res);
        }
        return DevResponse::ok({{QStringLiteral("resources"), withFileHost(out, r)}});
    });

    handleTeacher(server, QStringLiteral("cloudteach/getWork"), [](const DevRequest& r, DevState& s, const QString&) {
        const QString lessonId = str(r.keys, "lessonId");
        const QString lesson = lessonName(s, lessonId);
        if (lesson.isEmpty())
            return DevResponse::refuse(QStringLiteral("课时不存在"));
        QJsonArray out;
        int n = 0;
        for (const QJsonValue& v : teach(s).value(QStringLiteral("works")).toArray()) {
            ++n;
            const QString id = QStringLiteral("w%1%2").arg(lessonId).arg(n);
            out.append(QJsonObject{{QStringLiteral("workId"), id},
                                   {QStringLiteral("workName"), str(v.toObject(), "workName").replace(QStringLiteral("{lesson}"), lesson)},
                                   {QStringLiteral("workUrl"), QStringLiteral("{file}/pages/work/%1.html").arg(id)}});
        }
        return DevResponse::ok({{QStringLiteral("works"), withFileHost(out, r)}});
    });

    handleTeacher(server, QStringLiteral("cloudteach/PublishTask"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        const QStringList classes = publishClasses(r.keys.value(QStringLiteral("classes")));
        const QString taskType = str(r.keys, "taskType");
        if (classes.isEmpty())
            return DevResponse::refuse(QStringLiteral("请选择班级"));
        if (taskType.toInt() < 1 || taskType.toInt() > 7)
            return DevResponse::refuse(QStringLiteral("任务类型错误"));
        const QJsonObject mine = teacherClasses(s, teacher);
        for (const QString& c : classes)
            if (!mine.contains(c))
                return DevResponse::refuse(QStringLiteral("您不是该班级的任课老师"));
        QJsonObject& st = state(s);
        const int next = st.value(QStringLiteral("nextTask")).toInt(6000) + 1;
        st.insert(QStringLiteral("nextTask"), next);
        const qint64 asked = str(r.keys, "publishTime").toLongLong();
        const QString audioKey = str(r.keys.value(QStringLiteral("audioContent")).toObject(), "filekey");
        QJsonArray classIds;
        for (const QString& c : classes)
            classIds.append(c);
        QJsonObject task{{QStringLiteral("taskId"), QStringLiteral("t%1").arg(next)},
                         {QStringLiteral("taskType"), taskType},
                         {QStringLiteral("content"), str(r.keys, "content")},
                         {QStringLiteral("englishWords"), str(r.keys, "englishWords")},
                         {QStringLiteral("audio"), audioKey.isEmpty() ? QString() : serverAddress(r) + QStringLiteral("/uploads/") + audioKey},
                         {QStringLiteral("publishTime"), QString::number(asked > 0 ? asked : nowMs())},
                         {QStringLiteral("endTime"), str(r.keys, "requireCommitTime")},
                         {QStringLiteral("requireCommitType"), str(r.keys, "requireCommitType")},
                         {QStringLiteral("finishedCount"), QStringLiteral("0")},
                         {QStringLiteral("classes"), classIds}};
        // The unit's textbook names the course and the lesson.
        for (const QJsonValue& b : teach(s).value(QStringLiteral("books")).toArray())
            for (const QJsonValue& u : b.toObject().value(QStringLiteral("units")).toArray())
                if (str(u.toObject(), "unitId") == str(r.keys, "unitId")) {
                    task.insert(QStringLiteral("courseName"), str(b.toObject(), "subjectName"));
                    task.insert(QStringLiteral("lessonName"), str(u.toObject(), "unitName"));
                }
        // The lesson's own name, when the id names a lesson rather than a unit.
        if (!task.contains(QStringLiteral("lessonName")))
            for (const QJsonValue& b : teach(s).value(QStringLiteral("books")).toArray())
                for (const QJsonValue& u : b.toObject().value(QStringLiteral("units")).toArray())
                    for (const QJsonValue& l : u.toObject().value(QStringLiteral("lessons")).toArray())
                        if (str(l.toObject(), "lessonId") == str(r.keys, "unitId")) {
                            task.insert(QStringLiteral("courseName"), str(b.toObject(), "subjectName"));
                            task.insert(QStringLiteral("lessonName"), str(l.toObject(), "lessonName"));
                        }
        task.insert(QStringLiteral("resources"), publishedFiles(r));
        addPublishedHomework(s, r, task, teacher, str(task, "courseName"));
        QJsonObject published = st.value(QStringLiteral("published")).toObject();
        QJsonArray list = published.value(teacher).toArray();
        list.append(task);
        published.insert(teacher, list);
        st.insert(QStringLiteral("published"), published);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("发布成功")}});
    });

    handleTeacher(server, QStringLiteral("cloudteach/GetMyTasks"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        return DevResponse::ok(
            {{QStringLiteral("taskItems"), withFileHost(pageBefore(teacherTasks(s, teacher), "publishTime", str(r.keys, "timeline")), r)}});
    });

    handleTeacher(server, QStringLiteral("cloudteach/DeleteTask"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        const QString taskId = str(r.keys, "taskId");
        for (const QJsonObject& t : teacherTasks(s, teacher)) {
            if (str(t, "taskId") != taskId)
                continue;
            QJsonObject& st = state(s);
            QJsonObject deleted = st.value(QStringLiteral("deletedTasks")).toObject();
            deleted.insert(taskId, true);
            st.insert(QStringLiteral("deletedTasks"), deleted);
            return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("删除成功")}});
        }
        return DevResponse::refuse(QStringLiteral("任务不存在"));
    });
});

} // namespace
} // namespace dev
