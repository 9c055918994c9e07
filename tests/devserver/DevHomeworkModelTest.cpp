// The local server's homework as one linked-up model: a teaching task published from the
// cloud-teaching home is a homework the students of its classes see (with its chosen works,
// resources and voice note), counted alike on the home's card, in 作业管理 and in the completion
// detail; deletion, scheduled publishing, the empty answer form, who corrects, the classmates'
// tab, the set-up's subjects, and refused input that writes nothing.
#include "TestSupport.h"

#include "DevWire.h"
#include "model/DevDatabase.h"
#include "model/DevHomeworkStore.h"
#include "model/DevSchoolStore.h"
#include "ZVUserModel.h"
#include "ZVCommonVariable.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <httplib.h>

namespace DevHomeworkModelTest {

// One hour as 3,600,000 units of the server clock that server().now(), setClock and advanceClock
// use; the scheduled-publish test sets a time 2 * kHour ahead, then steps the clock to one unit
// short of it and then onto it.
constexpr qint64 kHour = 3600 * 1000;

// Each helper wraps one endpoint and goes through send, which takes the caller's identity from the
// shared ZVCommonVariable. Calling signIn is therefore what picks the account, and it must happen
// before any helper is used.
class HomeworkModel : public zvtest::ServerTest {
protected:
    // The answer's whole body, whatever its state: the keys go in the client's envelope with
    // the signed-in user's id and token.
    QJsonObject send(const QString& path, QJsonObject keys)
    {
        // Whichever account signed in last is the one each request speaks for; switching between
        // teacher, student and parent means calling signIn again.
        auto& state = ZVCommonVariable::sharedZVCommonVariable();
        // With no user signed in, no userId key is sent at all, but a token key still goes out.
        if (state.user())
            keys.insert(QStringLiteral("userId"), state.user()->userId);
        // Inserted after the caller's keys, so any userId or token the caller supplied is
        // overwritten by the session's own.
        keys.insert(QStringLiteral("token"), state.token());
        // A fresh client on the loopback address and the fixture server's port for every request,
        // so nothing is kept between calls.
        httplib::Client client("127.0.0.1", server().port());
        // The keys travel as one form-urlencoded body built by devwire::envelope, posted to the
        // path with a leading "/" added, e.g. "/cloudteach/PublishTask".
        const auto res = client.Post("/" + path.toStdString(), devwire::envelope(keys), "application/x-www-form-urlencoded");
        // EXPECT rather than ASSERT: a failed connection is recorded but the test goes on with the
        // empty object below, which accepted() then reads as a refusal.
        EXPECT_TRUE(res) << path.toStdString();
        // A body that is not a JSON object parses to an empty QJsonObject, so callers never need
        // to check for null.
        return res ? QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object() : QJsonObject();
    }
    // Only the string "1" counts as accepted: QJsonValue::toString returns an empty string for a
    // number, so a numeric state of 1 would read as refused.
    static bool accepted(const QJsonObject& body) { return body.value("state").toString() == u"1"; }

    // Caller keys win; defaults fill only the keys that are absent. An explicitly empty value such
    // as requireCommitType "" is therefore sent as given rather than replaced by "1".
    QJsonObject publish(QJsonObject keys)
    {
        // With no overrides, a task is published as type "4" for unit 70007 to class 302, sent as
        // a JSON array ["302"], to be handed in at once with no works, files or audio attached.
        const QJsonObject defaults{{"unitId", "70007"}, {"taskType", "4"}, {"taskItemIds", ""}, {"publishTime", ""}, {"workType", ""},
                                   {"requireCommitTime", "1"}, {"requireCommitType", "1"}, {"needArchive", "0"}, {"panfileIds", ""},
                                   {"englishWords", ""}, {"content", "读课文"}, {"classes", QJsonArray{"302"}}};
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (!keys.contains(it.key()))
                keys.insert(it.key(), it.value());
        return send(QStringLiteral("cloudteach/PublishTask"), keys);
    }
    // Only the first page (timeline "0"), which the tests read as newest first: the demo ids come
    // back 5003, 5002, 5001.
    QJsonArray myTasks() { return send(QStringLiteral("cloudteach/GetMyTasks"), {{"timeline", "0"}}).value("taskItems").toArray(); }
    // Defaults to tab "3"; the tests that need a task to be absent or present pass tab "0"
    // instead.
    QJsonArray studentList(const char* tab = "3") { return send(QStringLiteral("cloudWork/GetCloudWorks"), {{"workStatus", tab}, {"timeline", "0"}}).value("works").toArray(); }
    // Extra keys are merged over the base keys, so they can add filters such as subjectId or
    // replace workStatus and timeline.
    QJsonArray managed(const QJsonObject& extra = {})
    {
        // workStatus goes as the integer 0 here, unlike the string values the other helpers send.
        QJsonObject keys{{"workStatus", 0}, {"timeline", "0"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            keys.insert(it.key(), it.value());
        return send(QStringLiteral("workManager/getMyWorks"), keys).value("works").toArray();
    }
    QJsonObject finishStatus(const QString& workId, const QString& classId)
    {
        // Always asks with workType "4" and an empty className, so only the workId and classId
        // vary between calls.
        return send(QStringLiteral("workManager/getWorkFinishStatus"), {{"workId", workId}, {"classId", classId}, {"className", ""}, {"workType", "4"}});
    }
    // workType is fixed at "4" as in finishStatus; the response carries pubInfo, finishInfo and,
    // once graded, correctInfo.
    QJsonObject detail(const QString& workId) { return send(QStringLiteral("cloudWork/GetCloudWorkDetail"), {{"workId", workId}, {"workType", "4"}}); }
    QJsonObject handIn(const QString& workId, const QString& content, const QString& score = {})
    {
        // Sends an empty files array and an empty challengeId; score stays empty unless the caller
        // passes one, as the spoken-English hand-in does with "88".
        return send(QStringLiteral("cloudWork/CommitCloudWork"),
                    {{"workId", workId}, {"workType", "4"}, {"content", content}, {"score", score}, {"files", QJsonArray()}, {"challengeId", ""}});
    }
    // Returns the first element whose key equals id as a string, or an empty object when none
    // does; the tests use isEmpty() on the result to mean "not listed".
    static QJsonObject byId(const QJsonArray& list, const char* key, const QString& id)
    {
        for (const QJsonValue v : list)
            if (v.toObject().value(QLatin1String(key)).toString() == id)
                return v.toObject();
        return {};
    }
    // The id of the newest teaching task.
    QString newestTask() { return myTasks().first().toObject().value("taskId").toString(); }

    // Every table's rows, hashed: equal before and after means nothing was written.
    QMap<QString, QByteArray> databaseDigest()
    {
        // Maps each table name to "rowcount hexdigest", for example "12 " followed by 40 hex
        // digits, so two digests compare equal only if every table kept the same rows and values.
        QMap<QString, QByteArray> out;
        // The database is read inside withState, the same hook the tests use to query or write the
        // server's state directly.
        server().withState([&](dev::DevState& s) {
            // Tables are listed from sqlite_master in name order, so a table created by a request
            // would show up as a new key in the map.
            dev::Sql tables(s, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
            while (tables.next()) {
                const QString table = tables.text(0);
                QCryptographicHash hash(QCryptographicHash::Sha1);
                // Ordering by rowid makes the hash depend on the stored rows alone, not on the
                // order a query plan happens to return them.
                dev::Sql rows(s, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
                const int columns = dev::Sql::scalar(s, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?)"), {table}, 0).toInt();
                int count = 0;
                while (rows.next()) {
                    ++count;
                    // Each value is followed by the 0x1f separator, so the rows ("ab","c") and
                    // ("a","bc") feed different bytes to the hash.
                    for (int i = 0; i < columns; ++i)
                        hash.addData(rows.value(i).toString().toUtf8() + '\x1f');
                }
                out.insert(table, QByteArray::number(count) + ' ' + hash.result().toHex());
            }
        });
        return out;
    }
};

// For each of the three demo tasks, the finish-status dashboards of every class on its card are
// summed and must equal the card's own counts. 作业管理 must then show the same counts for that task.
TEST_F(HomeworkModel, EveryDemoTaskOfTheHomeOpensItsCompletionDetailWithTheCardsCounts)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const QJsonArray tasks = myTasks();
    // The demo teacher's first page holds exactly three teaching tasks.
    ASSERT_EQ(tasks.size(), 3);
    QStringList ids;
    for (const QJsonValue v : tasks) {
        const QJsonObject card = v.toObject();
        ids.append(card.value("taskId").toString());
        int students = 0, handedIn = 0;
        for (const QJsonValue c : card.value("classes").toArray()) {
            // One finish-status call per class listed on the card; a task set for two classes adds
            // both classes' numbers together.
            const QJsonObject status = finishStatus(card.value("taskId").toString(), c.toObject().value("classId").toString());
            ASSERT_TRUE(accepted(status)) << status.value("message").toString().toStdString();
            students += status.value("dashboard").toObject().value("workStudentNum").toInt();
            handedIn += status.value("dashboard").toObject().value("workSubStudentNum").toInt();
        }
        EXPECT_GT(students, 0);
        // The card gives its counts as strings and the dashboard as integers, hence the
        // QString::number; the trailing text names the task that failed.
        EXPECT_EQ(QString::number(students), card.value("studentCount").toString()) << ids.last().toStdString();
        EXPECT_EQ(QString::number(handedIn), card.value("finishedCount").toString()) << ids.last().toStdString();
        // 作业管理 lists the same task with the same counts.
        const QJsonObject managedCard = byId(managed(), "taskId", ids.last());
        // The QJsonValues are compared whole, so the value and its JSON type must both match.
        EXPECT_EQ(managedCard.value("finishedCount"), card.value("finishedCount"));
        EXPECT_EQ(managedCard.value("studentCount"), card.value("studentCount"));
    }
    // The list comes newest first; the newest demo task has 3 of its 11 students handed in.
    EXPECT_EQ(ids, (QStringList{"5003", "5002", "5001"}));
    EXPECT_EQ(tasks.at(0).toObject().value("finishedCount").toString(), u"3");
    EXPECT_EQ(tasks.at(0).toObject().value("studentCount").toString(), u"11");
}

TEST_F(HomeworkModel, APublishedTaskReachesTheStudentWithItsContentAndIsCountedAlikeEverywhere)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // Two works chosen by id, one cloud-disk file, and a voice note whose keys are lower-case.
    // Everything else comes from publish's defaults.
    const QJsonObject published = publish({{"taskItemIds", "w700071,w700072"},
                                           {"panfileIds", "700072"},
                                           {"audioContent", QJsonObject{{"filekey", "voice1"}, {"filename", "v.amr"}, {"filetype", "5"}}},
                                           {"content", "朗读并完成练习"}});
    ASSERT_TRUE(accepted(published)) << published.value("message").toString().toStdString();
    // This relies on the new task coming first in myTasks, because it is the newest.
    const QString taskId = newestTask();
    const QJsonObject card = myTasks().first().toObject();
    // Class 302 has 11 students, and none has handed in yet.
    EXPECT_EQ(card.value("studentCount").toString(), u"11");
    EXPECT_EQ(card.value("finishedCount").toString(), u"0");
    EXPECT_EQ(card.value("courseName").toString(), u"语文");
    EXPECT_EQ(card.value("lessonName").toString(), u"6 秋天的雨");
    // The voice note's filekey "voice1" comes back as a URL ending in /uploads/voice1.
    EXPECT_TRUE(card.value("audio").toString().endsWith(u"/uploads/voice1"));
    const QJsonObject status = finishStatus(taskId, QStringLiteral("302"));
    ASSERT_TRUE(accepted(status));
    EXPECT_EQ(status.value("dashboard").toObject().value("workStudentNum").toInt(), 11);
    // Right after publishing, all 11 students of class 302 are listed as not yet handed in.
    EXPECT_EQ(status.value("unCommitUsers").toArray().size(), 11);

    ASSERT_TRUE(signIn(QStringLiteral("student")));
    const QJsonObject mine = byId(studentList(), "workId", taskId);
    ASSERT_FALSE(mine.isEmpty());
    // workItemNum counts the two ids in taskItemIds.
    EXPECT_EQ(mine.value("workItemNum").toString(), u"2");
    // The single file is the cloud-disk resource named by panfileIds "700072".
    ASSERT_EQ(mine.value("files").toArray().size(), 1);
    EXPECT_EQ(mine.value("files").toArray().at(0).toObject().value("fileName").toString(), u"6 秋天的雨 板书设计.png");
    EXPECT_TRUE(mine.value("tapeFileUrl").toString().endsWith(u"/uploads/voice1"));
    const QJsonObject pub = detail(taskId).value("pubInfo").toObject();
    const QJsonArray items = pub.value("workItems").toArray();
    // The two works, the chosen resource among the first one's files: the only files the items row shows.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).toObject().value("itemContext").toString(), u"6 秋天的雨 课前预习");
    EXPECT_EQ(items.at(1).toObject().value("itemContext").toString(), u"6 秋天的雨 课后练习");
    // The chosen resource appears among the first work's files and not the second's, and it
    // carries an absolute http URL.
    ASSERT_EQ(items.at(0).toObject().value("files").toArray().size(), 1);
    EXPECT_EQ(items.at(0).toObject().value("files").toArray().at(0).toObject().value("fileName").toString(), u"6 秋天的雨 板书设计.png");
    EXPECT_TRUE(items.at(0).toObject().value("files").toArray().at(0).toObject().value("url").toString().startsWith(u"http"));
    EXPECT_EQ(pub.value("requireCommitType").toString(), u"1");
    // A hand-in with no score, which the teacher's views below must count as one finished.
    ASSERT_TRUE(accepted(handIn(taskId, QStringLiteral("读完了"))));

    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    EXPECT_EQ(myTasks().first().toObject().value("finishedCount").toString(), u"1");
    EXPECT_EQ(byId(managed(), "taskId", taskId).value("finishedCount").toString(), u"1");
    EXPECT_EQ(finishStatus(taskId, QStringLiteral("302")).value("dashboard").toObject().value("workSubStudentNum").toInt(), 1);
    // A quick correction with score "1" moves the newest card's correctStatus to "2".
    ASSERT_TRUE(accepted(send(QStringLiteral("workManager/quicklyCorrect"), {{"workId", taskId}, {"content", "很好"}, {"praiseStatus", "1"}, {"score", "1"}})));
    EXPECT_EQ(myTasks().first().toObject().value("correctStatus").toString(), u"2");
}

TEST_F(HomeworkModel, ATaskDeletedOnTheHomeLeavesTheStudentsListAndManagement)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // 5003 is the newest demo task, the one that has three students handed in.
    ASSERT_TRUE(accepted(send(QStringLiteral("cloudteach/DeleteTask"), {{"taskId", "5003"}})));
    EXPECT_TRUE(byId(myTasks(), "taskId", "5003").isEmpty());
    EXPECT_TRUE(byId(managed(), "taskId", "5003").isEmpty());
    // Once a task is deleted, its finish status is refused, and a second delete of the same id is
    // refused too.
    EXPECT_FALSE(accepted(finishStatus(QStringLiteral("5003"), QStringLiteral("302"))));
    EXPECT_FALSE(accepted(send(QStringLiteral("cloudteach/DeleteTask"), {{"taskId", "5003"}})));
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    // Tab "0" is the one the other tests use for a task's presence in the student's list.
    EXPECT_TRUE(byId(studentList("0"), "workId", "5003").isEmpty());
    EXPECT_FALSE(accepted(detail(QStringLiteral("5003"))));
}

TEST_F(HomeworkModel, AScheduledTaskReachesStudentsAndParentsOnlyWhenTheClockPassesItsTime)
{
    // The clock is set to its own current reading, so the publish time below lies exactly 2 *
    // kHour after the time the server compares against.
    const qint64 start = server().now();
    server().setClock(start);
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ASSERT_TRUE(accepted(publish({{"publishTime", QString::number(start + 2 * kHour)}, {"content", "明天的预习"}})));
    const QString taskId = newestTask();
    // Before the time, the task is hidden from both the student's list and the parent's, and its
    // detail is refused to both.
    for (const char* account : {"student", "parent"}) {
        ASSERT_TRUE(signIn(QLatin1String(account)));
        EXPECT_TRUE(byId(studentList("0"), "workId", taskId).isEmpty()) << account;
        EXPECT_FALSE(accepted(detail(taskId))) << account;
    }
    // One unit short of the publish time, the task is still hidden.
    server().advanceClock(2 * kHour - 1);
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    EXPECT_TRUE(byId(studentList("0"), "workId", taskId).isEmpty());
    // Reaching the publish time exactly makes it visible, so a task whose time equals the clock
    // counts as published.
    server().advanceClock(1);
    for (const char* account : {"student", "parent"}) {
        ASSERT_TRUE(signIn(QLatin1String(account)));
        EXPECT_FALSE(byId(studentList("0"), "workId", taskId).isEmpty()) << account;
    }
}

TEST_F(HomeworkModel, ATaskSentWithNoAnswerFormIsTextOnlyAndTakesTextAlone)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // For each task type, an empty requireCommitType overrides publish's default "1", and
    // getWorkItems then reports "0".
    for (const char* type : {"4", "1", "3", "5", "6"}) {
        ASSERT_TRUE(accepted(publish({{"taskType", type}, {"requireCommitType", ""}, {"content", QStringLiteral("类型%1").arg(type)}}))) << type;
        const QJsonObject items = send(QStringLiteral("workManager/getWorkItems"), {{"workId", newestTask()}, {"workType", type}});
        EXPECT_EQ(items.value("requireCommitType").toString(), u"0") << type;
    }
    ASSERT_TRUE(accepted(publish({{"taskType", "4"}, {"requireCommitType", ""}})));
    const QString taskId = newestTask();
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    EXPECT_EQ(detail(taskId).value("pubInfo").toObject().value("requireCommitType").toString(), u"0");
    // A text-only hand-in is accepted for such a task and stored as finishContent.
    ASSERT_TRUE(accepted(handIn(taskId, QStringLiteral("只有文字"))));
    EXPECT_EQ(detail(taskId).value("finishInfo").toObject().value("finishContent").toString(), u"只有文字");
}

TEST_F(HomeworkModel, OnlyATeachersGradeMarksAnAnswerCorrectedAndItReachesStudentAndParent)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    // A spoken-English hand-in brings its own score.
    ASSERT_TRUE(accepted(handIn(QStringLiteral("9003"), QStringLiteral("I like red."), QStringLiteral("88"))));
    QJsonObject d = detail(QStringLiteral("9003"));
    EXPECT_EQ(d.value("finishInfo").toObject().value("score").toString(), u"88");
    EXPECT_EQ(d.value("pubInfo").toObject().value("correctStatus").toString(), u"0");
    EXPECT_FALSE(d.contains("correctInfo"));

    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // The demo's automatic scores (spoken English 5007, score booster 5006) are not corrections either.
    EXPECT_EQ(finishStatus(QStringLiteral("9003"), QStringLiteral("302")).value("dashboard").toObject().value("workCorrectStudentNum").toInt(), 0);
    EXPECT_EQ(finishStatus(QStringLiteral("9004"), QStringLiteral("302")).value("dashboard").toObject().value("workCorrectStudentNum").toInt(), 0);
    EXPECT_EQ(byId(managed(), "taskId", "9003").value("correctStatus").toString(), u"0");
    // So quick correction still has them to correct.
    ASSERT_TRUE(accepted(send(QStringLiteral("workManager/quicklyCorrect"), {{"workId", "9004"}, {"content", "已阅"}, {"praiseStatus", "0"}, {"score", ""}})));
    // The answer of user 20001 among the students who handed in 9003; that is the id the student
    // account handed in under above.
    const QString answerId = byId(finishStatus(QStringLiteral("9003"), QStringLiteral("302")).value("commitUsers").toArray(), "userId", "20001").value("answerId").toString();
    ASSERT_FALSE(answerId.isEmpty());
    // Grading that one answer with "1" raises 9003's corrected count from 0 to 1.
    ASSERT_TRUE(accepted(send(QStringLiteral("workManager/score"), {{"answerId", answerId}, {"score", "1"}})));
    EXPECT_EQ(finishStatus(QStringLiteral("9003"), QStringLiteral("302")).value("dashboard").toObject().value("workCorrectStudentNum").toInt(), 1);

    // Student and parent both see the teacher's grade: correctStatus "2" and correctInfo.score
    // "1", kept apart from the student's own 88 in finishInfo.
    for (const char* account : {"student", "parent"}) {
        ASSERT_TRUE(signIn(QLatin1String(account)));
        d = detail(QStringLiteral("9003"));
        EXPECT_EQ(d.value("pubInfo").toObject().value("correctStatus").toString(), u"2") << account;
        EXPECT_EQ(d.value("correctInfo").toObject().value("score").toString(), u"1") << account;
    }
}

TEST_F(HomeworkModel, TheClassmatesTabRefusesAStudentWhoHasNotHandedIn)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    // The same keys are sent before and after handing in, so only the hand-in changes the answer.
    const QJsonObject keys{{"workId", "9001"}, {"workType", "4"}, {"pubUserId", "10001"}, {"studentId", "20001"}, {"timeline", "0"}};
    const QJsonObject refused = send(QStringLiteral("cloudWork/GetWorkCommunation"), keys);
    // Refused with state "0" and the message 请先提交作业, the wording that asks the student to hand in
    // first.
    EXPECT_EQ(refused.value("state").toString(), u"0");
    EXPECT_EQ(refused.value("message").toString(), u"请先提交作业");
    ASSERT_TRUE(accepted(handIn(QStringLiteral("9001"), QStringLiteral("交了"))));
    const QJsonObject listed = send(QStringLiteral("cloudWork/GetWorkCommunation"), keys);
    ASSERT_TRUE(accepted(listed));
    // The student's own answer first, then the classmates of class 302, not another class's.
    QStringList who;
    for (const QJsonValue v : listed.value("theirWorks").toArray())
        who.append(v.toObject().value("userId").toString());
    ASSERT_FALSE(who.isEmpty());
    // The student's own answer must come first; the rest are sorted because their order is not
    // checked.
    EXPECT_EQ(who.takeFirst(), u"20001");
    who.sort();
    // Exactly classmates 20002 and 20003, so answers from other classes are left out.
    EXPECT_EQ(who, (QStringList{"20002", "20003"}));
}

TEST_F(HomeworkModel, TeachingManagementListsTheSubjectsOfTheSetUp)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // Each subject becomes its id followed by its name, e.g. "1语文", so one list comparison checks
    // both.
    const auto subjects = [&] {
        QStringList names;
        for (const QJsonValue v : send(QStringLiteral("member/findTeacherClassAndSubject"), {}).value("subjects").toArray())
            names.append(v.toObject().value("subjectId").toString() + v.toObject().value("subjectName").toString());
        return names;
    };
    EXPECT_EQ(subjects(), (QStringList{"1语文", "2数学", "3英语"}));
    // Adding book b3401 as a non-main book, with no old book to replace, adds subject 4 (科学) to
    // the list.
    ASSERT_TRUE(accepted(send(QStringLiteral("member/ModifyMaterialForUser"), {{"oldBookId", ""}, {"bookId", "b3401"}, {"isMain", "0"}})));
    EXPECT_EQ(subjects(), (QStringList{"1语文", "2数学", "3英语", "4科学"}));
    // 作业管理 filters by those ids.
    QStringList english;
    // Filtering by subjectId "3" gives three tasks: the demo's 5002 and the tasks 9008 and 9003.
    for (const QJsonValue v : managed({{"subjectId", "3"}}))
        english.append(v.toObject().value("taskId").toString());
    // The read-aloud task of the cloud-teaching home is English too.
    EXPECT_EQ(english, (QStringList{"5002", "9008", "9003"}));
}

// The lists page by time, the client sending the last time it was given: records made at one
// moment (more than a page of them) must still come each once, across the pages.
TEST_F(HomeworkModel, RecordsOfOneMomentPageWholeWithoutRepeats)
{
    // The clock is held at one reading, so all twelve tasks and every hand-in below share the same
    // time.
    server().setClock(server().now());
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // Twelve records at one moment, more than one page of each list.
    constexpr int kMany = 12;
    for (int i = 0; i < kMany; ++i)
        ASSERT_TRUE(accepted(publish({{"content", QStringLiteral("同一刻%1").arg(i)}})));
    QStringList tasks;
    server().withState([&](dev::DevState& s) {
        // The task ids are read straight from the homework table, matching the shared content
        // prefix.
        dev::Sql q(s, QStringLiteral("SELECT work_id FROM homework WHERE content LIKE '同一刻%'"));
        while (q.next())
            tasks.append(q.text(0));
    });
    // Exactly twelve, so no other row matched the prefix.
    ASSERT_EQ(tasks.size(), kMany);
    // The student hands in to one of them, and so do classmates, all at that moment.
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    const QString studentId = ZVCommonVariable::sharedZVCommonVariable().user()->userId;
    ASSERT_TRUE(accepted(handIn(tasks.first(), QStringLiteral("我的"))));
    QStringList answers;
    server().withState([&](dev::DevState& s) {
        // The inserted answers take the student's own class, so they count as classmates in
        // GetWorkCommunation.
        const QString classId = dev::DevSchoolStore(s).classOf(studentId);
        for (int i = 0; i < kMany; ++i) {
            // Twelve answers are written straight to the store as 同学0 to 同学11, all for the first
            // task at the held time; handIn returns each answer's id.
            dev::DevSubmission a;
            a.workId = tasks.first();
            a.studentId = QStringLiteral("同学%1").arg(i);
            a.classId = classId;
            a.subTime = s.now();
            answers.append(dev::DevHomeworkStore(s).handIn(a));
        }
    });
    // Each case names the account, the path, its extra keys, and which fields hold the list, the
    // row id and the row time the client pages by.
    const struct {
        const char* account;
        const char* path;
        QJsonObject keys;
        const char* list;
        const char* id;
        const char* time;
        QStringList expected;
    } cases[] = {
        {"teacher", "cloudteach/GetMyTasks", {}, "taskItems", "taskId", "publishTime", tasks},
        {"teacher", "workManager/getMyWorks", {{"workStatus", 0}}, "works", "taskId", "publishTime", tasks},
        {"student", "cloudWork/GetCloudWorks", {{"workStatus", "0"}}, "works", "workId", "publishTime", tasks},
        {"student", "cloudWork/GetWorkCommunation", {{"workId", tasks.first()}, {"workType", "4"}}, "theirWorks", "answerId", "subTime", answers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(signIn(QLatin1String(c.account)));
        QStringList seen;
        int pages = 0;
        // "0" asks for the first page; each later page is asked for with the last row's time.
        QString timeline = QStringLiteral("0");
        // At most ten pages, so a list that never runs empty still ends the loop.
        for (; pages < 10; ++pages) {
            QJsonObject keys = c.keys;
            keys.insert("timeline", timeline);
            const QJsonArray rows = send(QLatin1String(c.path), keys).value(QLatin1String(c.list)).toArray();
            if (rows.isEmpty())
                break;
            for (const QJsonValue row : rows)
                seen.append(row.toObject().value(QLatin1String(c.id)).toString());
            // Every row shares one time, so the next page cannot be told apart by time alone; the
            // server must still neither skip nor repeat rows.
            timeline = rows.last().toObject().value(QLatin1String(c.time)).toString();
        }
        // At least two pages, which shows the records really spanned a page boundary.
        EXPECT_GE(pages, 2);
        for (const QString& id : c.expected)
            EXPECT_EQ(seen.count(id), 1) << id.toStdString();
        // removeDuplicates returns how many entries it dropped, so 0 means no id came twice,
        // including ids outside the expected list.
        EXPECT_EQ(seen.removeDuplicates(), 0);
    }
}

// For each path, requests with a required key missing, empty or of the wrong kind: each is
// refused and the database stays as it was.
TEST_F(HomeworkModel, MalformedRequestsAreRefusedAndWriteNothing)
{
    struct Case {
        const char* account;
        const char* path;
        QJsonObject keys;
    };
    // A JSON object and a JSON array, the wrong kinds of value for keys that expect a string.
    const QJsonObject obj{{"x", 1}};
    const QJsonArray list{1};
    // Cases are grouped by account so the loop signs in only when the account changes. Besides
    // missing and empty keys, they include values that parse but name nothing, such as "soon",
    // "nothing" and class "999".
    const Case cases[] = {
        {"student", "cloudWork/GetCloudWorks", {{"workStatus", obj}, {"timeline", "0"}}},
        {"student", "cloudWork/GetCloudWorks", {{"workStatus", "1"}, {"timeline", list}}},
        {"student", "cloudWork/GetCloudWorks", {{"workStatus", "1"}, {"timeline", "abc"}}},
        {"student", "cloudWork/CommitCloudWork", {{"content", "x"}, {"files", QJsonArray()}}},
        {"student", "cloudWork/CommitCloudWork", {{"workId", ""}, {"content", "x"}}},
        {"student", "cloudWork/CommitCloudWork", {{"workId", obj}, {"content", "x"}}},
        {"student", "cloudWork/CommitCloudWork", {{"workId", "9001"}, {"content", obj}}},
        {"student", "cloudWork/CommitCloudWork", {{"workId", "9001"}, {"content", "x"}, {"files", "a.jpg"}}},
        {"student", "cloudWork/CommitCloudWork", {{"workId", "9001"}, {"content", "x"}, {"files", QJsonArray{QJsonObject{{"fileName", "a"}}}}}},
        {"student", "cloudWork/GetCloudWorkDetail", {}},
        {"student", "cloudWork/GetCloudWorkDetail", {{"workId", ""}}},
        {"student", "cloudWork/GetCloudWorkDetail", {{"workId", list}}},
        {"student", "cloudWork/GetWorkCommunation", {{"timeline", "0"}}},
        {"student", "cloudWork/GetWorkCommunation", {{"workId", "9001"}, {"timeline", obj}}},
        {"student", "cloudWork/Praise", {}},
        {"student", "cloudWork/Praise", {{"answerId", ""}}},
        {"student", "cloudWork/UnPraise", {{"answerId", obj}}},
        {"student", "cloudWork/comment", {{"context", "好"}}},
        {"student", "cloudWork/comment", {{"answerId", "5001"}, {"context", obj}}},
        {"student", "cloudWork/comment", {{"answerId", "5001"}, {"context", ""}}},
        {"parent", "member/getChildByParentId", {}},
        {"parent", "member/getChildByParentId", {{"parentId", ""}}},
        {"parent", "member/getChildByParentId", {{"parentId", list}}},
        {"teacher", "workManager/getMyWorks", {{"workStatus", list}, {"timeline", "0"}}},
        {"teacher", "workManager/getMyWorks", {{"workStatus", "1"}, {"timeline", obj}}},
        {"teacher", "workManager/getMyWorks", {{"workStatus", "1"}, {"timeline", "0"}, {"subjectId", obj}}},
        {"teacher", "workManager/getMyWorks", {{"workStatus", "1"}, {"timeline", "0"}, {"classId", list}}},
        {"teacher", "workManager/getWorkFinishStatus", {{"classId", "302"}}},
        {"teacher", "workManager/getWorkFinishStatus", {{"workId", ""}, {"classId", "302"}}},
        {"teacher", "workManager/getWorkFinishStatus", {{"workId", "9001"}, {"classId", obj}}},
        {"teacher", "workManager/score", {{"score", "1"}}},
        {"teacher", "workManager/score", {{"answerId", "5002"}}},
        {"teacher", "workManager/score", {{"answerId", "5002"}, {"score", ""}}},
        {"teacher", "workManager/score", {{"answerId", "5002"}, {"score", obj}}},
        {"teacher", "workManager/warnSub", {}},
        {"teacher", "workManager/warnSub", {{"workId", ""}}},
        {"teacher", "workManager/praise", {{"answerId", ""}}},
        {"teacher", "workManager/unPraise", {}},
        {"teacher", "workManager/comment", {{"answerId", "5002"}}},
        {"teacher", "workManager/comment", {{"answerId", list}, {"context", "好"}}},
        {"teacher", "workManager/quicklyCorrect", {{"content", "好"}}},
        {"teacher", "workManager/quicklyCorrect", {{"workId", "9001"}, {"content", obj}}},
        {"teacher", "workManager/quicklyCorrect", {{"workId", "9001"}, {"score", list}}},
        {"teacher", "workManager/quicklyAllCorrect", {{"content", list}}},
        {"teacher", "workManager/quicklyAllCorrect", {{"subjectId", obj}}},
        {"teacher", "workManager/delWork", {}},
        {"teacher", "workManager/delWork", {{"workId", ""}}},
        {"teacher", "workManager/delWork", {{"workId", obj}}},
        {"teacher", "workManager/moreComment", {}},
        {"teacher", "workManager/getWorkItems", {{"workId", list}}},
        {"teacher", "cloudteach/PublishTask", {{"taskType", "4"}, {"content", "x"}}},
        {"teacher", "cloudteach/PublishTask", {{"taskType", "4"}, {"content", "x"}, {"classes", ""}}},
        {"teacher", "cloudteach/PublishTask", {{"taskType", "4"}, {"content", "x"}, {"classes", obj}}},
        {"teacher", "cloudteach/PublishTask", {{"classes", QJsonArray{"302"}}, {"content", "x"}}},
        {"teacher", "cloudteach/PublishTask", {{"taskType", ""}, {"classes", QJsonArray{"302"}}}},
        {"teacher", "cloudteach/PublishTask", {{"taskType", obj}, {"classes", QJsonArray{"302"}}}},
        {"teacher", "cloudteach/PublishTask", {{"taskType", "4"}, {"classes", QJsonArray{"302"}}, {"content", list}}},
        {"teacher", "cloudteach/PublishTask", {{"taskType", "4"}, {"classes", QJsonArray{"302"}}, {"publishTime", "soon"}}},
        {"teacher", "cloudteach/PublishTask", {{"taskType", "4"}, {"classes", QJsonArray{"302"}}, {"taskItemIds", "w700071,nothing"}}},
        {"teacher", "cloudteach/PublishTask", {{"taskType", "4"}, {"classes", QJsonArray{"302"}}, {"panfileIds", "nothing"}}},
        {"teacher", "cloudteach/PublishTask", {{"taskType", "4"}, {"classes", QJsonArray{"302"}}, {"audioContent", "voice"}}},
        {"teacher", "cloudteach/PublishTask", {{"taskType", "4"}, {"classes", QJsonArray{"302"}}, {"resources", obj}}},
        {"teacher", "cloudteach/PublishTask", {{"taskType", "4"}, {"classes", QJsonArray{"302", "999"}}}},
        {"teacher", "cloudteach/GetMyTasks", {{"timeline", obj}}},
        {"teacher", "cloudteach/DeleteTask", {}},
        {"teacher", "cloudteach/DeleteTask", {{"taskId", ""}}},
        {"teacher", "cloudteach/DeleteTask", {{"taskId", list}}},
    };
    // The account signed in last, so consecutive cases for the same account skip a repeat signIn.
    QString signedInAs;
    for (const Case& c : cases) {
        // The trace shows the path and its compact keys, naming the failing case.
        SCOPED_TRACE(std::string(c.path) + " " + QJsonDocument(c.keys).toJson(QJsonDocument::Compact).toStdString());
        if (signedInAs != QLatin1String(c.account)) {
            ASSERT_TRUE(signIn(QLatin1String(c.account)));
            signedInAs = QLatin1String(c.account);
        }
        // A digest is taken before each case, so a write by one case cannot hide behind another's.
        const auto before = databaseDigest();
        const QJsonObject answer = send(QLatin1String(c.path), c.keys);
        // Each refusal must have state "0" and a non-empty message.
        EXPECT_EQ(answer.value("state").toString(), u"0");
        EXPECT_FALSE(answer.value("message").toString().isEmpty());
        EXPECT_EQ(databaseDigest(), before);
    }
    // The digest does see a write.
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // A control: a valid publish with every default must change the digest, showing it can detect
    // a write.
    const auto before = databaseDigest();
    ASSERT_TRUE(accepted(publish({})));
    EXPECT_NE(databaseDigest(), before);
}

} // namespace DevHomeworkModelTest
