// Word scores and challenges written through the wire are read back by the paths the learning
// screens use, by the student's parent, and by a second server opened on the same database.
#include "model/DevHomeworkStore.h"
#include "DevBadInput.h"
#include "DevWire.h"

#include "ZVConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace DevLearningServerTest {

class LearningServer : public zvtest::BadInputTest {
protected:
    // Posts the keys with the signed-in user's id and token.
    QJsonObject ask(const QString& path, const QJsonObject& keys)
    {
        return post(path, withSignedInUser(keys));
    }
    static QString wordScore(const QJsonObject& answer, const QString& wordId)
    {
        for (const QJsonValue w : answer.value(QStringLiteral("words")).toArray())
            if (w.toObject().value(QStringLiteral("enId")).toString() == wordId)
                return w.toObject().value(QStringLiteral("score")).toString();
        return QStringLiteral("none");
    }
    static QString percentOf(const QJsonObject& answer, const QString& ekCode)
    {
        for (const QJsonValue t : answer.value(QStringLiteral("types")).toArray())
            if (t.toObject().value(QStringLiteral("ekCode")).toString() == ekCode)
                return t.toObject().value(QStringLiteral("percent")).toString();
        return QStringLiteral("none");
    }
    static QStringList scores(const QJsonObject& answer)
    {
        QStringList out;
        for (const QJsonValue r : answer.value(QStringLiteral("records")).toArray())
            out.append(r.toObject().value(QStringLiteral("score")).toString() + u' ' + r.toObject().value(QStringLiteral("scorecontext")).toString());
        return out;
    }
    QJsonObject challenge(const char* workId, const char* bankId, const QJsonObject& answers)
    {
        // Played just now: newer than every challenge of the seed.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        return ask(QStringLiteral("cloudWork/GenerateMagicRecord"),
                   {{"unitId", "703"}, {"workId", workId}, {"bankId", bankId}, {"orderNum", "1"}, {"beginTime", QString::number(now - 600000)},
                    {"endTime", QString::number(now)}, {"answerInfo", answers}});
    }
};

// Every question of the homework's bank (6601 holds ten) answered right.
QJsonObject allRight()
{
    QJsonObject answers;
    for (int i = 1; i <= 10; ++i)
        answers.insert(QStringLiteral("q%1").arg(i), QJsonObject{{"isRight", true}});
    return answers;
}
const QJsonObject kAllRight = allRight();

TEST_F(LearningServer, AWordScoreAndAChallengeOutliveTheServer)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("school.sqlite"));
    {
        const auto first = zvtest::openServerOn(file);
        ASSERT_TRUE(signIn(QStringLiteral("student")));
        EXPECT_EQ(wordScore(ask(QStringLiteral("appCenter/getSpokenEnglishWords"), {{"ekCode", "E101"}}), QStringLiteral("80001")), QStringLiteral("0"));
        EXPECT_EQ(ask(QStringLiteral("appCenter/addUserSpokenEnglishScore"), {{"eId", "80001"}, {"score", "85"}}).value("state").toString(), "1");
        // A weaker take does not replace the best one.
        EXPECT_EQ(ask(QStringLiteral("appCenter/addUserSpokenEnglishScore"), {{"eId", "80001"}, {"score", "60"}}).value("state").toString(), "1");
        const QJsonObject made = challenge("9004", "6601", kAllRight);
        ASSERT_EQ(made.value("state").toString(), "1");
        EXPECT_EQ(made.value("recordInfo").toObject().value("scorecontext").toString(), QStringLiteral("名校水平"));
        first->stop();
    }
    const auto second = zvtest::openServerOn(file);
    // The sign-in token of the first server still counts: tokens are kept with the school.
    const QJsonObject words = ask(QStringLiteral("appCenter/getSpokenEnglishWords"), {{"ekCode", "E101"}});
    ASSERT_EQ(words.value("state").toString(), "1");
    EXPECT_EQ(wordScore(words, QStringLiteral("80001")), QStringLiteral("85"));
    EXPECT_EQ(wordScore(words, QStringLiteral("80002")), QStringLiteral("0"));
    // One of the six animal words: the category and its parent show the share done.
    EXPECT_EQ(percentOf(ask(QStringLiteral("appCenter/getSpokenEnglishType"), {{"ekCode", "E1"}}), QStringLiteral("E101")), QStringLiteral("16"));
    // The new challenge, newest first, before the one of the seed.
    EXPECT_EQ(scores(ask(QStringLiteral("cloudWork/GetMyChallengeRecord"), {{"workId", "9004"}, {"bankId", ""}, {"type", "1"}})),
              QStringList({QStringLiteral("10 名校水平"), QStringLiteral("6 三本水平")}));
    second->stop();
}

// A hand-in that names the challenge played for the homework carries that challenge's score.
TEST_F(LearningServer, AHandInTakesTheScoreOfTheChallengePlayedForIt)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    const QJsonObject made = challenge("9004", "6601", kAllRight);
    ASSERT_EQ(made.value("state").toString(), "1");
    const QJsonObject record = made.value("recordInfo").toObject();
    const QJsonObject handedIn = ask(QStringLiteral("cloudWork/CommitCloudWork"),
                                     {{"workId", "9004"}, {"workType", "6"}, {"content", "挑战完成"}, {"score", ""}, {"files", QJsonArray()},
                                      {"challengeId", record.value("challengeId").toString()}});
    ASSERT_EQ(handedIn.value("state").toString(), "1") << handedIn.value("message").toString().toStdString();
    dev::DevSubmission a;
    server().withState([&](dev::DevState& s) { a = dev::DevHomeworkStore(s).submissionOf(QStringLiteral("9004"), QStringLiteral("20001")); });
    EXPECT_EQ(a.score, record.value("score").toString());
    EXPECT_EQ(a.scoreText, record.value("scorecontext").toString());
    EXPECT_FALSE(a.corrected);
}

TEST_F(LearningServer, TheParentReadsTheChildsChallengesAndATeacherCannotChallenge)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    ASSERT_EQ(challenge("", "6602", {{"1", true}, {"2", false}}).value("state").toString(), "1");
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    // By question bank: the seed's course challenge and the new one (1 of 2 right fails).
    EXPECT_EQ(scores(ask(QStringLiteral("cloudWork/GetMyChallengeRecord"), {{"workId", ""}, {"bankId", "6602"}, {"type", "2"}})),
              QStringList({QStringLiteral("4 未及格"), QStringLiteral("9 重点水平")}));
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const auto before = zvtest::databaseSnapshot(server());
    EXPECT_EQ(challenge("9004", "6601", kAllRight).value("message").toString(), QStringLiteral("只有学生可以挑战"));
    EXPECT_EQ(zvtest::changedTables(before, zvtest::databaseSnapshot(server())), QStringList());
    EXPECT_EQ(scores(ask(QStringLiteral("cloudWork/GetMyChallengeRecord"), {{"workId", "9004"}, {"bankId", ""}, {"type", "1"}})), QStringList());
}

TEST_F(LearningServer, TheLearningAppsLinkToTheSchoolsStudentsClassesAndSubjects)
{
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    const QJsonArray students = ask(QStringLiteral("appCenter/getUserLearnApp"), {}).value("students").toArray();
    ASSERT_EQ(students.size(), 2);
    const QJsonObject child = students.first().toObject();
    EXPECT_EQ(child.value("studentName").toString(), QStringLiteral("李小明"));
    EXPECT_EQ(child.value("schoolId").toString(), QStringLiteral("5001"));
    EXPECT_EQ(child.value("gradeNum").toString(), QStringLiteral("3"));
    EXPECT_EQ(child.value("isHaveEliteSchool").toString(), QStringLiteral("1"));

    const auto subjectNames = [&](const char* classId) {
        QStringList out;
        for (const QJsonValue v : ask(QStringLiteral("appCenter/findSubjectBySchoolAndClass"), {{"classId", classId}}).value("subjects").toArray())
            out.append(v.toObject().value("subjectName").toString());
        return out;
    };
    EXPECT_EQ(subjectNames("302"), QStringList({"语文", "数学", "英语"}));
    EXPECT_EQ(subjectNames("9301"), QStringList({"英语"}));  // an elite class: its own subjects
    EXPECT_EQ(subjectNames("9302"), QStringList({"数学"}));

    // The class replay's heading is the child's own class and the teacher who manages it.
    const QJsonObject replay = ask(QStringLiteral("appCenter/getEliteSchoolClassTask"), {{"type", "1"}, {"timeline", "0"}, {"studentId", "20001"}});
    const QJsonObject heading = replay.value("schoolAndClass").toObject();
    EXPECT_EQ(heading.value("classId").toString(), QStringLiteral("302"));
    EXPECT_EQ(heading.value("chargeName").toString(), QStringLiteral("王老师"));
    // Its tasks are the class's homework (DevClassTimelineServerTest).
}

// Tasks are dated from minutes before the seed, and the client pages with the last date it was
// given: a seed whose tasks share a minute still gives each of them once, across the pages.
TEST(LearningSeed, TasksOfOneMinutePageWholeWithoutRepeats)
{
    QTemporaryDir data;
    for (const QFileInfo& f : QDir(dev::defaultDataDir()).entryInfoList({QStringLiteral("*.json")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(f.filePath(), data.filePath(f.fileName())));
    // The seed file, changed by `edit`.
    const auto rewrite = [&](const char* name, const std::function<void(QJsonObject&)>& edit) {
        QFile file(data.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonObject seed = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        edit(seed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(seed).toJson());
    };
    constexpr int kMany = 12;
    // The class replay lists the homework of the class; the elite classes have tasks of their own.
    rewrite("homework.json", [&](QJsonObject& seed) {
        QJsonArray works = seed.value("works").toArray();
        for (int i = 0; i < kMany; ++i)
            works.append(QJsonObject{{"workId", "88000" + QString::number(i)}, {"workType", "4"}, {"subjectId", "1"}, {"context", "同一分钟"},
                                     {"classIds", QJsonArray{302}}, {"publishHoursAgo", 0.5}, {"deadlineHours", 48}});
        seed.insert("works", works);
    });
    rewrite("learn.json", [&](QJsonObject& seed) {
        QJsonObject owners = seed.value("eliteTasks").toObject();
        QJsonArray tasks;
        for (int i = 0; i < kMany; ++i)
            tasks.append(QJsonObject{{"taskId", "77000" + QString::number(i)}, {"taskType", "3"}, {"subjectId", "3"}, {"content", "同一分钟"}, {"minutesAgo", 30}});
        owners.insert("3001", tasks);
        seed.insert("eliteTasks", owners);
    });

    dev::DevServer server(data.path());
    ASSERT_TRUE(server.start(0));
    const devwire::Session student = devwire::signIn(server.port(), QStringLiteral("student"));
    ASSERT_FALSE(student.token.isEmpty());
    const struct {
        QJsonObject keys;
        const char* prefix;
    } cases[] = {
        {{{"type", "1"}}, "88000"},
        {{{"type", "2"}, {"eliteId", "3001"}}, "77000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        QStringList seen;
        QString timeline = QStringLiteral("0");
        int pages = 0;
        for (; pages < 10; ++pages) {
            QJsonObject keys = student.with(c.keys);
            keys.insert("studentId", student.userId);
            keys.insert("timeline", timeline);
            const QJsonArray rows = devwire::call(server.port(), QStringLiteral("appCenter/getEliteSchoolClassTask"), keys).value("taskItems").toArray();
            if (rows.isEmpty())
                break;
            for (const QJsonValue row : rows)
                seen.append(row.toObject().value("taskId").toString());
            timeline = rows.last().toObject().value("publishTime").toString();
        }
        EXPECT_GE(pages, 2);
        for (int i = 0; i < kMany; ++i)
            EXPECT_EQ(seen.count(QLatin1String(c.prefix) + QString::number(i)), 1) << i;
        EXPECT_EQ(seen.removeDuplicates(), 0);
    }
    server.stop();
}

} // namespace DevLearningServerTest
