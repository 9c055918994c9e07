/*
 * Builds the answers behind an elite class task's detail screens. followedTask finds a task and
 * checks that the user reaches its class through a student they can see. finishStatus and
 * workItems then turn that class-and-task pair into the completion detail and the items tab. The
 * timeline's counts (finishers, used by the handlers' taskPage) and finishStatus walk the same
 * elitePupils list, so card and detail agree. Every deadline here is publishTime plus kWeek.
 */
#include "DevEliteWork.h"
#include "model/DevLearningStore.h"
#include "model/DevSchoolStore.h"

namespace dev::elite {

namespace {
// One week in milliseconds: 7 × 24 × 3600 × 1000 = 604,800,000.
constexpr qint64 kWeek = 7LL * 24 * 3600 * 1000;
}

std::optional<FollowedTask> followedTask(const DevState& s, const QString& userId, const QString& taskId)
{
    const DevLearningStore learning(s);
    // eliteTask gives the task together with the id of the class it belongs to. An unknown task id
    // ends the search at once.
    const auto found = learning.eliteTask(taskId);
    if (!found)
        return std::nullopt;
    // The first student of the user who follows the task's class wins. The elite record returned
    // is the one studentElites listed for that student. No match gives nullopt, as an unknown task
    // does.
    for (const QString& studentId : DevSchoolStore(s).visibleStudents(userId))
        for (const QJsonObject& elite : learning.studentElites(studentId))
            if (str(elite, "eliteId") == found->eliteId)
                return FollowedTask{elite, found->task};
    return std::nullopt;
}

// A missing or non-numeric publishTime parses to 0, so the deadline becomes kWeek itself.
qint64 deadlineOf(const QJsonObject& task) { return str(task, "publishTime").toLongLong() + kWeek; }

Finishers finishers(const DevState& s, const QString& eliteId, const QString& taskId)
{
    Finishers out;
    for (const DevLearningStore::ElitePupil& p : DevLearningStore(s).elitePupils(eliteId, taskId)) {
        ++out.total;
        // A non-zero finished value marks a finisher; finishStatus uses the same value as the
        // submit time. Three pupils with finished 0, 0 and 1700 give total 3, done 1.
        if (p.finished != 0)
            ++out.done;
    }
    return out;
}

QJsonObject finishStatus(const DevState& s, const DevRequest& r, const FollowedTask& t)
{
    // Every count of the completion detail is counted from its two lists: the class's pupils
    // who have finished the task and those who have not.
    const QString taskId = str(t.task, "taskId"), classId = str(t.elite, "classId");
    const QString workType = str(t.task, "taskType");
    QJsonArray committed, missing;
    // Each pupil lands in exactly one list: finished == 0 goes to missing, anything else to
    // committed.
    for (const DevLearningStore::ElitePupil& p : DevLearningStore(s).elitePupils(str(t.elite, "eliteId"), taskId)) {
        if (p.finished == 0) {
            missing.append(QJsonObject{{QStringLiteral("workId"), taskId},
                                       {QStringLiteral("icon"), QString()},
                                       {QStringLiteral("userId"), p.userId},
                                       {QStringLiteral("classId"), classId},
                                       {QStringLiteral("userName"), p.name}});
            continue;
        }
        committed.append(QJsonObject{{QStringLiteral("userId"), p.userId},
                                     {QStringLiteral("workType"), workType},
                                     {QStringLiteral("score"), p.score},
                                     {QStringLiteral("scorecontext"), QString()},
                                     {QStringLiteral("synClassScores"), QJsonArray()},
                                     {QStringLiteral("comments"), QJsonArray()},
                                     {QStringLiteral("className"), str(t.elite, "className")},
                                     {QStringLiteral("subTime"), QString::number(p.finished)},
                                     {QStringLiteral("praiseCount"), QStringLiteral("0")},
                                     {QStringLiteral("praiseStatus"), QStringLiteral("0")},
                                     {QStringLiteral("answerId"), QStringLiteral("%1-%2").arg(taskId, p.userId)},
                                     {QStringLiteral("files"), QJsonArray()},
                                     {QStringLiteral("studentName"), p.name},
                                     {QStringLiteral("studentHeadIcon"), QString()},
                                     {QStringLiteral("content"), p.content}});
    }
    // The total is the size of both lists together, which is the same figure finishers reports as
    // total.
    const qsizetype done = committed.size(), total = done + missing.size();
    const QJsonObject dashboard{{QStringLiteral("workId"), taskId},
                                {QStringLiteral("workCorrectStudentNum"), 0},
                                {QStringLiteral("workStudentNum"), total},
                                {QStringLiteral("workSubStudentPect"), total ? done * 100 / total : 0},
                                {QStringLiteral("workSubStudentNum"), done}};
    return withFileHost(QJsonObject{{QStringLiteral("commitUsers"), committed}, {QStringLiteral("dashboard"), dashboard}, {QStringLiteral("unCommitUsers"), missing}}, r)
        .toObject();
}

QJsonObject workItems(const DevState& s, const DevRequest& r, const FollowedTask& t)
{
    const Finishers count = finishers(s, str(t.elite, "eliteId"), str(t.task, "taskId"));
    // The page shows files only under items: the task's resources come as one item holding them.
    const QJsonArray files = arr(t.task, "resources");
    QJsonArray items;
    // The resources item exists only when the task has files, so workItemNum is "0" or "1".
    if (!files.isEmpty())
        items.append(QJsonObject{{QStringLiteral("itemId"), str(t.task, "taskId") + QStringLiteral("-files")},
                                 {QStringLiteral("itemContext"), QStringLiteral("资源")},
                                 {QStringLiteral("files"), files}});
    const QJsonObject answer{{QStringLiteral("englishWords"), str(t.task, "englishWords")},
                             {QStringLiteral("requireCommitType"), QStringLiteral("0")},
                             {QStringLiteral("workStudentNum"), QString::number(count.total)},
                             {QStringLiteral("tapeFileUrl"), str(t.task, "audio")},
                             {QStringLiteral("context"), str(t.task, "content")},
                             {QStringLiteral("workItems"), items},
                             {QStringLiteral("bankId"), QString()},
                             {QStringLiteral("unitName"), str(t.task, "lessonName")},
                             {QStringLiteral("unitId"), QString()},
                             {QStringLiteral("subjectName"), str(t.task, "courseName")},
                             {QStringLiteral("publishTime"), str(t.task, "publishTime")},
                             {QStringLiteral("requireCommitTime"), QString::number(deadlineOf(t.task))},
                             {QStringLiteral("workSubStudentNum"), QString::number(count.done)},
                             {QStringLiteral("user"), QJsonObject{{QStringLiteral("userIcon"), str(t.elite, "chargeImg")},
                                                                  {QStringLiteral("userId"), str(t.elite, "chargeId")},
                                                                  {QStringLiteral("userName"), str(t.elite, "chargeName")}}},
                             {QStringLiteral("workItemNum"), QString::number(items.size())},
                             {QStringLiteral("taskType"), str(t.task, "taskType")}};
    return withFileHost(answer, r).toObject();
}

} // namespace dev::elite
