// Homework for students and parents: the list, hand-in, detail, classmates' answers, praise,
// comments and a parent's children.
#include "DevHomeworkData.h"

namespace dev::homework {
namespace {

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
            {QStringLiteral("expireStatus"), isExpired(s, w) ? QStringLiteral("0") : QStringLiteral("1")}};
}

// A handed-in file is one the upload endpoint keeps: it is fetched back from there.
QJsonObject handedInFile(const DevRequest& r, QJsonObject file)
{
    const QString url = serverAddress(r) + QStringLiteral("/uploads/") + str(file, "fileKey");
    file.insert(QStringLiteral("url"), url);
    if (str(file, "fileType") == u"6")
        file.insert(QStringLiteral("smallUrl"), url);
    return file;
}

const DevRegistrar homeworkStudentHandlersRegistrar([](DevServer& server) {
    handleSignedIn(server, QStringLiteral("cloudWork/Praise"), [](const DevRequest& r, DevState& s, const Viewer& v) { return setPraise(s, r, v, true); });
    handleSignedIn(server, QStringLiteral("cloudWork/UnPraise"), [](const DevRequest& r, DevState& s, const Viewer& v) { return setPraise(s, r, v, false); });
    handleSignedIn(server, QStringLiteral("cloudWork/comment"), [](const DevRequest& r, DevState& s, const Viewer& v) { return addComment(s, r, v); });

    handleSignedIn(server, QStringLiteral("cloudWork/GetCloudWorks"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        const QString studentId = studentFor(s, v, str(r.keys, "studentId"));
        if (studentId.isNull())
            return DevResponse::refuse(QStringLiteral("无权查看该学生的作业"));
        const qint64 tab = number(r.keys, "workStatus");
        QList<QJsonObject> list;
        for (const QJsonValue value : works(s)) {
            const QJsonObject w = value.toObject();
            if (!workReaches(s, w, studentId))
                continue;
            const bool pending = answerOf(s, str(w, "workId"), studentId).isEmpty() && !isExpired(s, w);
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
        const QJsonObject w = works(s).value(str(r.keys, "workId")).toObject();
        if (studentId.isNull() || !workReaches(s, w, studentId))
            return DevResponse::refuse(kNoWork);
        if (isExpired(s, w))
            return DevResponse::refuse(QStringLiteral("作业已截止,不能再提交"));
        QJsonArray files;
        for (const QJsonValue f : r.keys.value(QStringLiteral("files")).toArray()) {
            const QJsonObject file = f.toObject();
            if (str(file, "fileKey").isEmpty())
                return DevResponse::refuse(QStringLiteral("文件不完整"));
            files.append(handedInFile(r, file));
        }
        const QString content = str(r.keys, "content"), challengeId = str(r.keys, "challengeId");
        if (content.trimmed().isEmpty() && files.isEmpty() && challengeId.isEmpty())
            return DevResponse::refuse(QStringLiteral("请填写作业内容"));
        QJsonObject a = answerOf(s, str(w, "workId"), studentId);
        if (a.isEmpty())
            a = {{QStringLiteral("answerId"), nextId(s)}, {QStringLiteral("workId"), str(w, "workId")}, {QStringLiteral("userId"), studentId},
                 {QStringLiteral("praisers"), QJsonArray()}, {QStringLiteral("comments"), QJsonArray()}};
        a.insert(QStringLiteral("content"), content);
        a.insert(QStringLiteral("files"), files);
        a.insert(QStringLiteral("subTime"), text(s.now()));
        a.insert(QStringLiteral("score"), str(r.keys, "score"));
        a.remove(QStringLiteral("correct"));
        a.insert(QStringLiteral("challengeId"), challengeId);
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
                                  {QStringLiteral("isExpire"), isExpired(s, w) ? QStringLiteral("0") : QStringLiteral("1")}};
        QJsonObject answer{{QStringLiteral("pubInfo"), pubInfo}};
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
        for (const QJsonObject& a : answersOf(s, str(w, "workId")))
            if (str(a, "userId") != studentId && str(studentRecord(s, str(a, "userId")), "classId") == classId)
                list.append(a);
        QJsonArray out;
        for (const QJsonObject& a : page(list, str(r.keys, "timeline"), [](const QJsonObject& o) { return msOf(o, "subTime"); }))
            out.append(commituserJSON(s, r, a, v.userId, false));
        return DevResponse::ok({{QStringLiteral("theirWorks"), out}});
    });

    handleSignedIn(server, QStringLiteral("member/getChildByParentId"), [](const DevRequest& r, DevState& s, const Viewer& v) {
        if (str(r.keys, "parentId") != v.userId)
            return DevResponse::refuse(QStringLiteral("无权查看"));
        return DevResponse::ok({{QStringLiteral("childs"), childrenOf(s, v.userId)}});
    });
});

} // namespace
} // namespace dev::homework
