#pragma once
// Requests that change the demo school, each with the rows one application of it adds: a
// request applied twice shows as twice the rows. In this order each is accepted once its
// account is signed in (the correction corrects the hand-in before it too).
#include "DevServer.h"
#include "model/DevDatabase.h"
#include "model/DevHomeworkStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <utility>
#include <vector>

namespace zvtest {

struct SchoolWrite {
    const char* name;
    const char* account;
    QString path;
    QJsonObject keys;
    QString count;  // counts the rows one application adds
    int added;
};

inline std::vector<SchoolWrite> schoolWrites()
{
    return {
        {"publish", "teacher", QStringLiteral("cloudteach/PublishTask"),
         {{"unitId", "70001"}, {"taskType", "4"}, {"classes", "302"}, {"requireCommitTime", "1"}, {"requireCommitType", "1"}, {"content", "读课文"}},
         QStringLiteral("SELECT COUNT(*) FROM homework"), 1},
        {"comment", "teacher", QStringLiteral("workManager/comment"), {{"answerId", "5002"}, {"context", "写得好"}},
         QStringLiteral("SELECT COUNT(*) FROM submission_comments"), 1},
        {"hand-in", "student", QStringLiteral("cloudWork/CommitCloudWork"),
         {{"workId", "9001"}, {"workType", "4"}, {"content", "读了三遍"}, {"score", ""}, {"files", QJsonArray()}},
         QStringLiteral("SELECT COUNT(*) FROM submissions"), 1},
        // Both hand-ins of the homework still to correct (the one above among them); a second
        // application would be refused, nothing being left to correct.
        {"correction", "teacher", QStringLiteral("workManager/quicklyCorrect"),
         {{"workId", "9001"}, {"workType", "4"}, {"content", "很好"}, {"praiseStatus", "1"}, {"score", ""}},
         QStringLiteral("SELECT COUNT(*) FROM submissions WHERE corrected = 1"), 2},
        // A second token would stay good after the user signs out, held by nobody.
        {"sign-in", "teacher", QStringLiteral("system/login"),
         {{"userId", "teacher"}, {"password", "123456"}, {"sourceType", "1"}, {"sourceDesc", ""}},
         QStringLiteral("SELECT COUNT(*) FROM tokens"), 1},
        // Twice would push the reminder to the same students twice.
        {"reminder", "teacher", QStringLiteral("workManager/warnSub"), {{"workId", "9001"}, {"workType", "4"}, {"classId", "302"}},
         QStringLiteral("SELECT COALESCE(SUM(count), 0) FROM homework_reminders"), 1},
        {"notice", "teacher", QStringLiteral("notify/SendNotification"),
         {{"content", "明天春游，请带好水壶"},
          {"type", "1"},
          {"time", "1700000000000"},
          {"receivers", QJsonArray{QJsonObject{{"rangeId", "302"}, {"rangeType", "110"}, {"receiverType", "100"}, {"userList", ""}}}}},
         QStringLiteral("SELECT COUNT(*) FROM notifications"), 1},
    };
}

inline qint64 rowCount(dev::DevServer& server, const QString& query)
{
    qint64 n = 0;
    server.withState([&](dev::DevState& s) { n = dev::Sql::scalar(s, query).toLongLong(); });
    return n;
}

// The school's one value the query selects, as text.
inline QString scalarText(dev::DevServer& server, const QString& query)
{
    QString value;
    server.withState([&](dev::DevState& s) { value = dev::Sql::scalar(s, query).toString(); });
    return value;
}

// Hands in answers to the demo's read-aloud homework (9001, class 302) straight into the school,
// one an hour older than the one before, the first four hours old: classmates' answers enough
// for a list that runs past the screen.
inline void handInAnswersTo9001(dev::DevServer& server, const std::vector<std::pair<QString, QString>>& answers)
{
    server.withState([&](dev::DevState& s) {
        qint64 hours = 4;
        for (const auto& [student, text] : answers) {
            dev::DevSubmission a;
            a.workId = QStringLiteral("9001");
            a.studentId = student;
            a.classId = QStringLiteral("302");
            a.subTime = s.now() - hours++ * 3600 * 1000;
            a.content = text;
            dev::DevHomeworkStore(s).handIn(a);
        }
    });
}

} // namespace zvtest
