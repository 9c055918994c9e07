// The class timeline's two kinds of class on the local server: the completion detail of an elite
// class's task, which those who follow the class may read, and the class replay, which is the
// homework the teachers published to the child's own class, each opening as the child's own.
#include "DevBadInput.h"

#include <QJsonArray>

namespace DevClassTimelineServerTest {

const QString kTimeline = QStringLiteral("appCenter/getEliteSchoolClassTask");

class ClassTimeline : public zvtest::BadInputTest {
protected:
    // Each request carries the signed-in user's id and token, with any id or token in the keys
    // taking their place.
    QJsonObject ask(const QString& path, const QJsonObject& keys) { return post(path, withSignedInUser(keys)); }
    // Every task of the timeline, page after page, as the screen pages it.
    QJsonArray walk(QJsonObject keys, const QString& path = kTimeline, const char* listKey = "taskItems")
    {
        // Walks page by page: the first request uses timeline "0", and each later one uses the
        // publishTime of the previous page's last task. If a page ends with "1472659200000", the
        // next request sends timeline "1472659200000".
        QJsonArray all;
        QString timeline = QStringLiteral("0");
        // At most 20 pages are read, so a server that never returns an empty page still ends the
        // walk.
        for (int pages = 0; pages < 20; ++pages) {
            keys.insert(QStringLiteral("timeline"), timeline);
            const QJsonObject answer = ask(path, keys);
            // A refused page has no list, so it also ends the walk; this check makes sure that
            // stop is reported as a failure.
            EXPECT_EQ(answer.value("state").toString(), u"1") << answer.value("message").toString().toStdString();
            const QJsonArray page = answer.value(QLatin1String(listKey)).toArray();
            if (page.isEmpty())
                break;
            for (const QJsonValue t : page)
                all.append(t);
            timeline = page.last().toObject().value("publishTime").toString();
        }
        return all;
    }
    // Keeps the tasks' order, so comparing two results checks both the set of ids and their order.
    static QStringList ids(const QJsonArray& tasks, const char* key)
    {
        QStringList out;
        for (const QJsonValue t : tasks)
            out.append(t.toObject().value(QLatin1String(key)).toString());
        return out;
    }
};

// The completion detail asks with the publishing teacher as "userId" (the token names the reader)
// and the elite class as "classId".
TEST_F(ClassTimeline, ThoseWhoFollowAnEliteClassReadTheCompletionDetailOfItsTasks)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    // The first timeline page for elite class 3001 supplies the task, its publisher and the class
    // heading that the cases below check against.
    const QJsonObject first = ask(kTimeline, {{"type", "2"}, {"eliteId", "3001"}, {"timeline", "0"}, {"studentId", "20001"}});
    const QJsonObject heading = first.value("schoolAndClass").toObject();
    const QJsonArray tasks = first.value("taskItems").toArray();
    ASSERT_FALSE(tasks.isEmpty());
    const QJsonObject task = tasks.first().toObject();
    const QString classId = heading.value("classId").toString();
    const auto detailKeys = [&](const QString& forClass) {
        return QJsonObject{{"workId", task.value("taskId")}, {"workType", task.value("taskType")}, {"classId", forClass},
                           {"className", heading.value("className")}, {"userId", task.value("userId")}};
    };
    // The student's token has to be read now, because withSignedInUser reads whoever is signed in
    // and the next line changes that to the parent.
    const QString studentToken = withSignedInUser({}).value("token").toString();
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    const QString parentToken = withSignedInUser({}).value("token").toString();
    // A classmate of the demo student who follows no elite class.
    const QString outsiderToken = signedInAs(QStringLiteral("20002")).value("token").toString();

    // Every reader asks the same question about the same task; only the token and the class named
    // decide the answer. A null refusal means the request must be answered.
    const struct {
        const char* who;
        QString token;
        QString classId;
        const char* refusal;  // none: answered
    } cases[] = {
        {"the student who follows it", studentToken, classId, nullptr},
        {"that student's parent", parentToken, classId, nullptr},
        {"a student who does not follow it", outsiderToken, classId, "只有老师可以查看"},
        {"a follower naming another class", studentToken, QStringLiteral("302"), "作业不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        QJsonObject keys = detailKeys(c.classId);
        // Only the token changes between cases, so the token names the reader while userId stays
        // the publishing teacher.
        keys.insert(QStringLiteral("token"), c.token);
        const QJsonObject status = post(QStringLiteral("workManager/getWorkFinishStatus"), keys);
        // For a refusal, the state and the exact message are checked and the rest of the loop is
        // skipped.
        if (c.refusal) {
            EXPECT_EQ(status.value("state").toString(), u"0");
            EXPECT_EQ(status.value("message").toString(), QString::fromUtf8(c.refusal));
            continue;
        }
        ASSERT_EQ(status.value("state").toString(), u"1") << status.value("message").toString().toStdString();
        EXPECT_TRUE(status.value("commitUsers").isArray());
        EXPECT_TRUE(status.value("unCommitUsers").isArray());
        // The heading gives userCount as text, so it is converted before comparing it with the
        // dashboard's number.
        EXPECT_EQ(status.value("dashboard").toObject().value("workStudentNum").toInt(), heading.value("userCount").toString().toInt());

        // The work's items must repeat the timeline task under other names: content as context,
        // lessonName as unitName, endTime as requireCommitTime, and the class's chargeName as the
        // publisher's name.
        const QJsonObject items = post(QStringLiteral("workManager/getWorkItems"),
                                       {{"workId", task.value("taskId")}, {"workType", task.value("taskType")}, {"token", c.token}, {"userId", task.value("userId")}});
        ASSERT_EQ(items.value("state").toString(), u"1") << items.value("message").toString().toStdString();
        EXPECT_EQ(items.value("context").toString(), task.value("content").toString());
        EXPECT_EQ(items.value("taskType").toString(), task.value("taskType").toString());
        EXPECT_EQ(items.value("unitName").toString(), task.value("lessonName").toString());
        EXPECT_EQ(items.value("requireCommitTime").toString(), task.value("endTime").toString());
        EXPECT_EQ(items.value("user").toObject().value("userName").toString(), heading.value("chargeName").toString());
    }
}

TEST_F(ClassTimeline, TheClassReplayIsTheHomeworkOfTheChildsClassAndEachOpensAsTheChildsOwn)
{
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    const QJsonArray replay = walk({{"type", "1"}, {"studentId", "20001"}});
    // The child's own homework list, every kind, is what the teachers published to the class.
    const QJsonArray own = walk({{"workStatus", "0"}, {"studentId", "20001"}}, QStringLiteral("cloudWork/GetCloudWorks"), "works");
    // An empty list here would let the equality below pass with nothing compared.
    ASSERT_FALSE(own.isEmpty());
    // Same ids in the same order, so the replay neither leaves out, adds nor reorders homework.
    EXPECT_EQ(ids(replay, "taskId"), ids(own, "workId"));
    for (const QJsonValue v : replay) {
        const QJsonObject t = v.toObject();
        SCOPED_TRACE(t.value("taskId").toString().toStdString());
        // Each replayed task must open as the child's own homework, with its publisher passed as
        // pubUserId.
        const QJsonObject detail = ask(QStringLiteral("cloudWork/GetCloudWorkDetail"),
                                       {{"workId", t.value("taskId")}, {"workType", t.value("taskType")}, {"pubUserId", t.value("userId")}, {"studentId", "20001"}});
        ASSERT_EQ(detail.value("state").toString(), u"1") << detail.value("message").toString().toStdString();
        EXPECT_EQ(detail.value("pubInfo").toObject().value("taskType").toString(), t.value("taskType").toString());
    }

    // A subject keeps only its own homework.
    QStringList english;
    for (const QJsonValue w : own)
        if (w.toObject().value("subjectName").toString() == u"英语")
            english.append(w.toObject().value("workId").toString());
    ASSERT_FALSE(english.isEmpty());
    // At least one work of another subject must exist, so the filter below is shown to drop
    // something.
    ASSERT_LT(english.size(), own.size());
    // The replay filtered by subjectId must give exactly the English works of the child's own
    // list, in the same order.
    EXPECT_EQ(ids(walk({{"type", "1"}, {"studentId", "20001"}, {"subjectId", "3"}}), "taskId"), english);
}

} // namespace DevClassTimelineServerTest
