// The learning apps of students and parents: children, spoken-English categories, words and
// scores, score-improvement courses, elite classes with their tasks, and the app centre. The
// word audio itself is served as static files (data/static/files/english).
#include "DevDemoData.h"

#include <QJsonArray>
#include <algorithm>

namespace dev {
namespace {

using namespace demo;

const QString kFeature = QStringLiteral("learn");

QJsonObject learn(DevState& s) { return dataFile(s, QStringLiteral("learn.json")); }

QJsonObject& state(DevState& s) { return datedFeatureState(s, kFeature); }

// Best scores of a user's takes, by word id.
QJsonObject bestScores(DevState& s, const QString& userId)
{
    return state(s).value(QStringLiteral("scores")).toObject().value(userId).toObject();
}

QJsonArray wordsOf(DevState& s, const QString& ekCode, const QString& userId)
{
    const QJsonObject best = bestScores(s, userId);
    QJsonArray out;
    for (const QJsonValue& v : learn(s).value(QStringLiteral("words")).toObject().value(ekCode).toArray()) {
        QJsonObject w = v.toObject();
        if (best.contains(str(w, "enId")))
            w.insert(QStringLiteral("score"), best.value(str(w, "enId")).toString());
        out.append(w);
    }
    return out;
}

// Share of a category's words (or its sub-categories' words) the student has scored on.
QString percentDone(DevState& s, const QJsonObject& type, const QString& userId)
{
    QStringList codes;
    const QJsonObject subTypes = learn(s).value(QStringLiteral("subTypes")).toObject();
    if (subTypes.contains(str(type, "ekCode"))) {
        for (const QJsonValue& v : subTypes.value(str(type, "ekCode")).toArray())
            codes.append(str(v.toObject(), "ekCode"));
    } else {
        codes.append(str(type, "ekCode"));
    }
    int total = 0, done = 0;
    for (const QString& code : codes) {
        for (const QJsonValue& w : wordsOf(s, code, userId)) {
            ++total;
            done += str(w.toObject(), "score").toInt() > 0 ? 1 : 0;
        }
    }
    return QString::number(total == 0 ? 0 : done * 100 / total);
}

QJsonObject eliteInfo(const QJsonObject& elite)
{
    QJsonObject out = elite;
    out.remove(QStringLiteral("subjects"));
    out.remove(QStringLiteral("userCount"));
    return out;
}

std::optional<QJsonObject> findElite(DevState& s, const QString& eliteId)
{
    for (const QJsonValue& v : learn(s).value(QStringLiteral("elite")).toArray())
        if (str(v.toObject(), "eliteId") == eliteId)
            return v.toObject();
    return std::nullopt;
}

QJsonArray taskPage(DevState& s, const QJsonArray& tasks, const QJsonObject& publisher, const QJsonObject& classRecord, const QString& subjectId,
                    const QString& timeline)
{
    const qint64 epoch = qint64(state(s).value(QStringLiteral("epoch")).toDouble());
    QList<QJsonObject> all;
    for (const QJsonValue& v : tasks) {
        QJsonObject t = v.toObject();
        if (!subjectId.isEmpty() && str(t, "subjectId") != subjectId)
            continue;
        const qint64 published = epoch - qint64(t.value(QStringLiteral("minutesAgo")).toDouble() * 60000);
        t.remove(QStringLiteral("minutesAgo"));
        t.remove(QStringLiteral("subjectId"));
        t.insert(QStringLiteral("publishTime"), QString::number(published));
        t.insert(QStringLiteral("endTime"), QString::number(published + 7LL * 24 * 3600 * 1000));
        t.insert(QStringLiteral("expireStatus"), published + 7LL * 24 * 3600 * 1000 > s.now() ? QStringLiteral("1") : QStringLiteral("0"));
        t.insert(QStringLiteral("finishStatus"), QStringLiteral("0"));
        t.insert(QStringLiteral("classes"), QJsonArray{classRecord});
        for (auto it = publisher.begin(); it != publisher.end(); ++it)
            t.insert(it.key(), it.value());
        if (!t.contains(QStringLiteral("resources")))
            t.insert(QStringLiteral("resources"), QJsonArray());
        all.append(t);
    }
    return pageBefore(all, "publishTime", timeline);
}

using StudentHandler = std::function<DevResponse(const DevRequest&, DevState&, const QString& userId, const QString& studentId)>;

// A path about one student's learning apps: the request's "studentId" (the signed-in user's own
// when absent), which must be the user (a parent's own categories name the parent) or one of the
// user's children.
void handleStudent(DevServer& server, const QString& path, StudentHandler handler)
{
    registerSignedIn(server, path, {"userId"}, [handler = std::move(handler)](const DevRequest& r, DevState& s, const QString& user) {
        const QString asked = r.keys.contains(QStringLiteral("studentId")) ? str(r.keys, "studentId") : user;
        if (asked != user && !visibleStudents(s, user).contains(asked))
            return DevResponse::refuse(QStringLiteral("无权查看该学生的学习应用"));
        return handler(r, s, user, asked);
    });
}

const DevRegistrar cloudLearnHandlersRegistrar([](DevServer& server) {
    registerSignedIn(server, QStringLiteral("appCenter/getUserLearnApp"), {"userId"}, [](const DevRequest&, DevState& s, const QString& user) {
        const QJsonObject children = learn(s).value(QStringLiteral("children")).toObject();
        QJsonArray out;
        for (const QString& id : visibleStudents(s, user))
            if (children.contains(id))
                out.append(children.value(id));
        return DevResponse::ok({{QStringLiteral("students"), out}});
    });

    handleStudent(server, QStringLiteral("appCenter/getSpokenEnglishType"), [](const DevRequest& r, DevState& s, const QString&, const QString& studentId) {
        const QJsonObject l = learn(s);
        const QString parent = str(r.keys, "ekCode");
        const QJsonArray types = parent.isEmpty() ? l.value(QStringLiteral("types")).toArray()
                                                  : l.value(QStringLiteral("subTypes")).toObject().value(parent).toArray();
        QJsonArray out;
        for (const QJsonValue& v : types) {
            QJsonObject t = v.toObject();
            t.insert(QStringLiteral("percent"), percentDone(s, t, studentId));
            out.append(t);
        }
        return DevResponse::ok({{QStringLiteral("types"), withFileHost(out, r)}});
    });

    registerSignedIn(server, QStringLiteral("appCenter/getSpokenEnglishWords"), {"userId"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const QString code = str(r.keys, "ekCode");
        if (!learn(s).value(QStringLiteral("words")).toObject().contains(code))
            return DevResponse::refuse(QStringLiteral("该分类没有单词"));
        return DevResponse::ok({{QStringLiteral("words"), withFileHost(wordsOf(s, code, user), r)}});
    });

    registerSignedIn(server, QStringLiteral("appCenter/addUserSpokenEnglishScore"), {"userId"}, [](const DevRequest& r, DevState& s, const QString& user) {
        const QString wordId = str(r.keys, "eId");
        bool ok = false;
        const int score = str(r.keys, "score").toInt(&ok);
        if (wordId.isEmpty() || !ok || score < 0 || score > 100)
            return DevResponse::refuse(QStringLiteral("参数错误"));
        QJsonObject& st = state(s);
        QJsonObject scores = st.value(QStringLiteral("scores")).toObject();
        QJsonObject mine = scores.value(user).toObject();
        if (score > mine.value(wordId).toString().toInt())
            mine.insert(wordId, QString::number(score));
        scores.insert(user, mine);
        st.insert(QStringLiteral("scores"), scores);
        return DevResponse::ok();
    });

    const StudentHandler magicInfos = [](const DevRequest&, DevState& s, const QString&, const QString&) {
        return DevResponse::ok({{QStringLiteral("magicWorkInfos"), learn(s).value(QStringLiteral("magicWorkInfos"))}});
    };
    handleStudent(server, QStringLiteral("appCenter/userMagicWorkInfo"), magicInfos);
    handleStudent(server, QStringLiteral("appCenter/findUserMagicWorkLogs"), magicInfos);

    handleStudent(server, QStringLiteral("appCenter/userMagicWorkLessonInfo"), [](const DevRequest& r, DevState& s, const QString&, const QString&) {
        const QString bookId = str(r.keys, "bookId");
        const QJsonObject lessons = learn(s).value(QStringLiteral("lessons")).toObject();
        if (!lessons.contains(bookId))
            return DevResponse::refuse(QStringLiteral("课程不存在"));
        QJsonObject workInfo;
        for (const QJsonValue& subject : learn(s).value(QStringLiteral("magicWorkInfos")).toArray())
            for (const QJsonValue& w : subject.toObject().value(QStringLiteral("workInfos")).toArray())
                if (str(w.toObject(), "bookId") == bookId)
                    workInfo = w.toObject();
        return DevResponse::ok({{QStringLiteral("magicWorkLessonInfos"), lessons.value(bookId)}, {QStringLiteral("workInfo"), workInfo}});
    });

    handleStudent(server, QStringLiteral("appCenter/getEliteSchoolInfos"), [](const DevRequest& r, DevState& s, const QString&, const QString& studentId) {
        QJsonArray out;
        for (const QJsonValue& id : learn(s).value(QStringLiteral("studentElite")).toObject().value(studentId).toArray())
            if (const auto elite = findElite(s, id.toString()))
                out.append(eliteInfo(*elite));
        return DevResponse::ok({{QStringLiteral("eliteSchoolInfos"), withFileHost(out, r)}});
    });

    registerSignedIn(server, QStringLiteral("appCenter/getAboutEliteSchool"), {"userId"}, [](const DevRequest& r, DevState& s, const QString&) {
        const auto elite = findElite(s, str(r.keys, "eliteId"));
        if (!elite)
            return DevResponse::refuse(QStringLiteral("班级不存在"));
        return DevResponse::ok({{QStringLiteral("eliteSchoolInfo"), withFileHost(eliteInfo(*elite), r)}});
    });

    handleStudent(server, QStringLiteral("appCenter/getEliteSchoolClassTask"), [](const DevRequest& r, DevState& s, const QString&, const QString& studentId) {
        const QJsonObject l = learn(s);
        const QString type = str(r.keys, "type");
        QJsonArray tasks;
        QJsonObject heading, publisher, classRecord;
        if (type == u"2") {
            const auto elite = findElite(s, str(r.keys, "eliteId"));
            if (!elite)
                return DevResponse::refuse(QStringLiteral("班级不存在"));
            for (const char* k : {"schoolId", "schoolName", "classId", "className", "chargeName", "schoolImg", "years", "userCount"})
                heading.insert(QLatin1String(k), elite->value(QLatin1String(k)));
            publisher = {{QStringLiteral("userId"), str(*elite, "chargeId")},
                         {QStringLiteral("userName"), str(*elite, "chargeName")},
                         {QStringLiteral("userIcon"), str(*elite, "chargeImg")},
                         {QStringLiteral("userPosition"), QStringLiteral("班主任")}};
            tasks = l.value(QStringLiteral("eliteTasks")).toObject().value(str(*elite, "eliteId")).toArray();
        } else if (type == u"1") {
            // Class replay: the tasks of the student's own class.
            const QJsonObject sc = school(s);
            const QString classId = sc.value(QStringLiteral("studentClass")).toObject().value(studentId).toString();
            const QJsonObject cls = sc.value(QStringLiteral("classes")).toObject().value(classId).toObject();
            const QJsonObject teacher = userOf(s, QStringLiteral("10001"));
            heading = {{QStringLiteral("schoolId"), str(sc.value(QStringLiteral("school")).toObject(), "schoolId")},
                       {QStringLiteral("schoolName"), str(sc.value(QStringLiteral("school")).toObject(), "schoolName")},
                       {QStringLiteral("classId"), classId},
                       {QStringLiteral("className"), str(cls, "className")},
                       {QStringLiteral("chargeName"), str(teacher, "userName")},
                       {QStringLiteral("schoolImg"), QStringLiteral("{file}/files/images/elite_school.png")},
                       {QStringLiteral("years"), QStringLiteral("2030")},
                       {QStringLiteral("userCount"), QString::number(cls.value(QStringLiteral("students")).toArray().size())}};
            publisher = {{QStringLiteral("userId"), str(teacher, "userId")},
                         {QStringLiteral("userName"), str(teacher, "userName")},
                         {QStringLiteral("userIcon"), str(teacher, "userHead")},
                         {QStringLiteral("userPosition"), str(teacher, "positionName")}};
            tasks = l.value(QStringLiteral("eliteTasks")).toObject().value(QStringLiteral("class") + classId).toArray();
        } else {
            return DevResponse::refuse(QStringLiteral("参数错误"));
        }
        classRecord = {{QStringLiteral("classId"), str(heading, "classId")},
                       {QStringLiteral("className"), str(heading, "className")},
                       {QStringLiteral("userCount"), str(heading, "userCount")}};
        const QJsonArray page = taskPage(s, tasks, publisher, classRecord, str(r.keys, "subjectId"), str(r.keys, "timeline"));
        return DevResponse::ok({{QStringLiteral("taskItems"), withFileHost(page, r)}, {QStringLiteral("schoolAndClass"), withFileHost(heading, r)}});
    });

    registerSignedIn(server, QStringLiteral("appCenter/findSubjectBySchoolAndClass"), {"userId"}, [](const DevRequest& r, DevState& s, const QString&) {
        return DevResponse::ok(
            {{QStringLiteral("subjects"), learn(s).value(QStringLiteral("classSubjects")).toObject().value(str(r.keys, "classId")).toArray()}});
    });

    handleStudent(server, QStringLiteral("appCenter/getStudentApplyStore"), [](const DevRequest& r, DevState& s, const QString&, const QString&) {
        QJsonArray out;
        for (const QJsonValue& v : learn(s).value(QStringLiteral("store")).toArray()) {
            QJsonObject app = v.toObject();
            const QString eliteId = str(app, "eliteId");
            app.remove(QStringLiteral("eliteId"));
            if (!eliteId.isEmpty())
                if (const auto elite = findElite(s, eliteId))
                    app.insert(QStringLiteral("eliteSchoolInfo"), eliteInfo(*elite));
            out.append(app);
        }
        return DevResponse::ok({{QStringLiteral("storeInfos"), withFileHost(out, r)}});
    });
});

} // namespace
} // namespace dev
