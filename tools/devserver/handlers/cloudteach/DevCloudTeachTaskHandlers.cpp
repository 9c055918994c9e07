// Publishing teaching tasks, and the teacher's list of published tasks.
#include "DevCloudTeach.h"
#include "DevDemoData.h"
#include "model/DevSchoolStore.h"
#include "model/DevSetupStore.h"
#include "../homework/DevHomeworkData.h"

#include <QJsonArray>
#include <algorithm>

namespace dev {
namespace {

using namespace demo;

QJsonObject teach(DevState& s) { return dataFile(s, QStringLiteral("cloudteach.json")); }

QJsonObject& state(DevState& s) { return datedFeatureState(s, QStringLiteral("cloudteach")); }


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
    task.insert(QStringLiteral("expireStatus"), str(task, "endTime").toLongLong() > s.now() ? QStringLiteral("1") : QStringLiteral("0"));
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

const DevRegistrar cloudTeachTaskHandlersRegistrar([](DevServer& server) {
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
                         {QStringLiteral("publishTime"), QString::number(asked > 0 ? asked : s.now())},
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
