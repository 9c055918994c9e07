// Publishing teaching tasks, and the teacher's list of published tasks. A task is a homework of
// the homework store: the students of its classes find it in their lists once its time has come,
// and 作业管理 shows it beside the rest.
#include "../homework/DevHomeworkData.h"
#include "DevCloudTeach.h"
#include "model/DevDatabase.h"
#include "model/DevFileTypes.h"
#include "model/DevHomeworkStore.h"
#include "model/DevResourceStore.h"
#include "model/DevSchoolStore.h"
#include "model/DevSetupStore.h"
#include "model/DevUploadStore.h"

#include <QFileInfo>
#include <QJsonArray>

namespace dev {
namespace {

using homework::kBadParameter;
using homework::optionalTextOk;

constexpr qint64 kDay = 24 * 3600 * 1000;
// How far ahead a task may be timed (ten years, leap days included): further is a wrong time,
// not a plan, and would overrun the deadline's arithmetic.
constexpr qint64 kLatestPublish = (10 * 365 + 3) * kDay;

// Class ids of a publish request: a comma-joined text, or an array of ids or class records;
// none when the value is of another kind. A class named twice is one class.
std::optional<QStringList> publishClasses(const QJsonValue& value)
{
    QStringList out;
    if (value.isString()) {
        out = idList(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            out.append(v.isObject() ? str(v.toObject(), "classId") : v.isDouble() ? numberText(v) : v.toString());
        out.removeAll(QString());
    } else {
        return std::nullopt;
    }
    out.removeDuplicates();
    return out;
}

// A file record of a publish request (lower-case keys) in the shape the lists give files.
QJsonObject publishedFile(const DevState& s, const QJsonObject& f)
{
    const QString key = str(f, "filekey");
    QJsonObject out = typedFile({{QStringLiteral("fileKey"), key},
                                 {QStringLiteral("fileType"), str(f, "filetype")},
                                 {QStringLiteral("fileExtension"), str(f, "fileextension")},
                                 {QStringLiteral("fileSize"), str(f, "filesize")},
                                 {QStringLiteral("fileName"), DevUploadStore(s).nameOf(key, str(f, "filename"))},
                                 {QStringLiteral("totalTime"), str(f, "totalTime")},
                                 {QStringLiteral("resourceType"), QStringLiteral("")},
                                 {QStringLiteral("resolution"), QStringLiteral("")},
                                 {QStringLiteral("diskId"), QStringLiteral("")},
                                 {QStringLiteral("url"), QStringLiteral("{upload}") + key}});
    if (str(out, "fileType") == u"6")
        out.insert(QStringLiteral("smallUrl"), QStringLiteral("{upload}") + key);
    return out;
}

// A lesson's cloud work as a file of a task: its picture, named after it, which the game tiles
// and the courseware grid show and which opens the work.
QJsonObject workFile(const QString& workId, const QJsonObject& work)
{
    const QString url = str(work, "workUrl");
    return {{QStringLiteral("fileKey"), workId},
            {QStringLiteral("fileType"), QStringLiteral("6")},
            {QStringLiteral("fileExtension"), QFileInfo(url).suffix()},
            {QStringLiteral("fileSize"), QStringLiteral("")},
            {QStringLiteral("fileName"), str(work, "workName")},
            {QStringLiteral("totalTime"), QStringLiteral("")},
            {QStringLiteral("resourceType"), QStringLiteral("")},
            {QStringLiteral("resolution"), QStringLiteral("")},
            {QStringLiteral("diskId"), QStringLiteral("")},
            {QStringLiteral("smallUrl"), url},
            {QStringLiteral("url"), url}};
}

// The deadline of a task published at `published`: the codes are days ("2" stands for three);
// courseware and blackboard tasks ("0") have none, so they stay open for a week.
qint64 deadlineOf(const QString& code, qint64 published)
{
    const qint64 days = code == u"1" ? 1 : code == u"2" ? 3 : code == u"5" ? 5 : 7;
    return published + days * kDay;
}

const DevRegistrar cloudTeachTaskHandlersRegistrar([](DevServer& server) {
    handleTeacher(server, QStringLiteral("cloudteach/PublishTask"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        for (const char* key : {"taskType", "content", "englishWords", "unitId", "publishTime", "requireCommitTime", "requireCommitType", "taskItemIds",
                                "panfileIds", "workType", "needArchive"})
            if (!optionalTextOk(r.keys, key))
                return DevResponse::refuse(kBadParameter);
        const QJsonValue audio = r.keys.value(QStringLiteral("audioContent")), sentFiles = r.keys.value(QStringLiteral("resources"));
        if (!(audio.isUndefined() || audio.isNull() || audio.isObject()) || !(sentFiles.isUndefined() || sentFiles.isNull() || sentFiles.isArray()))
            return DevResponse::refuse(kBadParameter);
        const QJsonValue classesSent = r.keys.value(QStringLiteral("classes"));
        const std::optional<QStringList> classes = publishClasses(classesSent);
        if (!classesSent.isUndefined() && !classes)
            return DevResponse::refuse(kBadParameter);
        const QString taskType = str(r.keys, "taskType");
        if (!classes || classes->isEmpty())
            return DevResponse::refuse(QStringLiteral("请选择班级"));
        if (taskType.toInt() < 1 || taskType.toInt() > 7)
            return DevResponse::refuse(QStringLiteral("任务类型错误"));
        const QJsonObject mine = DevSchoolStore(s).teacherClasses(teacher);
        for (const QString& c : *classes)
            if (!mine.contains(c))
                return DevResponse::refuse(QStringLiteral("您不是该班级的任课老师"));
        bool timeOk = true;
        const QString asked = str(r.keys, "publishTime");
        const qint64 publishAt = asked.isEmpty() ? 0 : asked.toLongLong(&timeOk);
        if (!timeOk || publishAt < 0 || publishAt > s.now() + kLatestPublish)
            return DevResponse::refuse(kBadParameter);

        // The chosen content: the lesson's cloud works become the task's items, the chosen
        // resources and the uploaded files its files. A synchronous-classroom item is one game,
        // which its tile draws and opens from the item's file; the works of a courseware task
        // are its courseware, which its card shows among the task's files.
        const DevResourceStore lessonContent(s);
        QJsonArray items, files;
        for (const QString& id : idList(str(r.keys, "taskItemIds"))) {
            const auto work = lessonContent.work(id);
            if (!work)
                return DevResponse::refuse(QStringLiteral("作业内容不存在"));
            const QJsonObject file = workFile(id, *work);
            items.append(QJsonObject{{QStringLiteral("itemId"), id},
                                     {QStringLiteral("itemContext"), str(*work, "workName")},
                                     {QStringLiteral("workUrl"), str(*work, "workUrl")},
                                     {QStringLiteral("files"), taskType == u"3" ? QJsonArray{file} : QJsonArray()}});
            if (taskType == u"5")
                files.append(file);
        }
        for (const QString& id : idList(str(r.keys, "panfileIds"))) {
            const auto resource = lessonContent.resource(id, teacher);
            if (!resource)
                return DevResponse::refuse(QStringLiteral("资源不存在"));
            files.append(*resource);
        }
        for (const QJsonValue& v : sentFiles.toArray())
            if (!str(v.toObject(), "filekey").isEmpty())
                files.append(publishedFile(s, v.toObject()));

        const DevHomeworkStore store(s);
        const DevLesson lesson = DevSetupStore(s).lesson(str(r.keys, "unitId"));
        // A score booster is played on the question bank of its lesson: without one the students
        // could never record a challenge, nor hand the task in.
        const QString bankId = taskType == u"2" ? lessonContent.lessonBank(lesson.lessonId) : QString();
        if (taskType == u"2" && bankId.isEmpty())
            return DevResponse::refuse(QStringLiteral("暂无Quilmo题目"));
        const QString audioKey = str(audio.toObject(), "filekey");
        DevHomework w;
        w.workId = store.newTaskId();
        w.publisherId = teacher;
        w.workType = taskType;
        w.subjectId = lesson.subjectId;
        w.unitId = str(r.keys, "unitId");
        w.unitName = lesson.lessonName;
        w.content = str(r.keys, "content");
        w.englishWords = str(r.keys, "englishWords");
        w.tapeUrl = audioKey.isEmpty() ? QString() : QStringLiteral("uploads/") + audioKey;
        // No answer form ticked (and the types that send none) means text only, as the demo's
        // own tasks: a task with an empty form could never be handed in.
        w.requireCommitType = str(r.keys, "requireCommitType").trimmed().isEmpty() ? QStringLiteral("0") : str(r.keys, "requireCommitType");
        w.bankId = bankId;
        w.items = items;
        w.files = files;
        w.classIds = *classes;
        w.publishTime = publishAt > 0 ? publishAt : s.now();
        w.deadline = deadlineOf(str(r.keys, "requireCommitTime"), w.publishTime);
        w.isTask = true;
        store.add(w);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("发布成功")}});
    });

    handleTeacher(server, QStringLiteral("cloudteach/GetMyTasks"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        const auto before = homework::timelineOf(r.keys);
        if (!before)
            return DevResponse::refuse(kBadParameter);
        QJsonArray out;
        for (const DevHomework& w : DevHomeworkStore(s).taskPage(teacher, *before))
            out.append(homework::teacherCardJSON(s, r, w));
        return DevResponse::ok({{QStringLiteral("taskItems"), out}});
    });

    handleTeacher(server, QStringLiteral("cloudteach/DeleteTask"), [](const DevRequest& r, DevState& s, const QString& teacher) {
        const auto taskId = homework::requiredText(r.keys, "taskId");
        if (!taskId)
            return DevResponse::refuse(kBadParameter);
        const DevHomeworkStore store(s);
        const DevHomework w = store.homework(*taskId);
        if (!w.exists() || w.deleted || w.publisherId != teacher)
            return DevResponse::refuse(QStringLiteral("任务不存在"));
        store.markDeleted(w.workId);
        return DevResponse::ok({{QStringLiteral("message"), QStringLiteral("删除成功")}});
    });
});

} // namespace
} // namespace dev
