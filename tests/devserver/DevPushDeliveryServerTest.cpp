// What the local push service delivers on its own: a teacher's reminder reaches each student of
// the class who has not handed in, and a notification each of its receivers, in the payload the
// app's push handling reads.
#include "DevBadInput.h"
#include "DevPush.h"

#include "ZVPushNotication.h"

#include <QJsonArray>
#include <QUrlQuery>

#include <httplib.h>

namespace DevPushDeliveryServerTest {

// Fixture for push tests: BadInputTest supplies the running server, signIn, withSignedInUser and
// post, and these helpers wrap the shared zvtest and DevPush helpers so each test reads as a
// series of steps.
class PushDelivery : public zvtest::BadInputTest {
protected:
    // Merges the keys with those of whoever signIn last chose, so every request is made as that
    // account; switching account between steps changes who asks.
    QJsonObject ask(const QString& path, const QJsonObject& keys) { return post(path, withSignedInUser(keys)); }
    // Counts what waits for the alias without fetching it: the reminder test reads 1 here and then
    // still receives that push from poll.
    int pending(const QString& userId) { return dev::DevPush::pendingForAlias(server(), userId); }
    QStringList studentsOf(const QString& classId) { return zvtest::studentsOf(server(), classId); }
    QStringList parentsOf(const QStringList& students) { return zvtest::parentsOf(server(), students); }
    // The pushes the app of a device signed in as the user fetches, read as the app reads them.
    QList<std::shared_ptr<ZVPushNotication>> poll(const QString& userId)
    {
        // A fresh client for each poll, on the loopback address and the port the server reports.
        httplib::Client client("127.0.0.1", server().port());
        QUrlQuery form;
        // The device token is built from the user id, so each user polls as a device of its own;
        // the alias is the user id, the same key pending counts by.
        form.addQueryItem(QStringLiteral("deviceToken"), QStringLiteral("device-of-") + userId);
        form.addQueryItem(QStringLiteral("alias"), userId);
        // Sent as a form body; FullyEncoded keeps characters that are reserved in a query intact.
        const auto res = client.Post("/push/poll", form.toString(QUrl::FullyEncoded).toStdString(), "application/x-www-form-urlencoded");
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void; a failed request falls through and returns an empty list, so the caller's size
        // check also fails.
        EXPECT_TRUE(res && res->status == 200);
        QList<std::shared_ptr<ZVPushNotication>> out;
        // Each entry of "pushes" is parsed by the app's own model, so the test checks what the app
        // would actually read; a body without that array gives an empty list.
        if (res)
            for (const QJsonValue p : QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value("pushes").toArray())
                out.append(ZVPushNotication::modelFromDictionary(p.toObject()));
        return out;
    }
};

// The teacher finds a homework set for more than one class, the demo student hands it in, and the
// teacher reminds class 302; only the students who have not handed in are reminded.
TEST_F(PushDelivery, AReminderReachesEachStudentOfTheClassWhoHasNotHandedIn)
{
    // An open homework of the demo teacher for the demo student's class and another.
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // withSignedInUser with no keys returns just the signed-in user's keys, which is how the user
    // id is read.
    const QString teacherId = withSignedInUser({}).value("userId").toString();
    QJsonObject work;
    // Only the first listed work with more than one class is kept; the isEmpty check stops later
    // matches from replacing it.
    for (const QJsonValue w : ask(QStringLiteral("workManager/getMyWorks"), {{"workStatus", "1"}, {"timeline", "0"}}).value("works").toArray())
        if (w.toObject().value("classes").toArray().size() > 1 && work.isEmpty())
            work = w.toObject();
    ASSERT_FALSE(work.isEmpty());
    const QString workId = work.value("taskId").toString();
    QStringList classIds;
    for (const QJsonValue c : work.value("classes").toArray())
        classIds.append(c.toObject().value("classId").toString());
    ASSERT_TRUE(classIds.contains(QStringLiteral("302")));
    // The class that is not 302: with classes [302, 301] or [301, 302], both give 301. With more
    // than two classes, only one of the others is checked.
    const QString otherClass = classIds.first() == u"302" ? classIds.last() : classIds.first();

    // The demo student hands it in.
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    const QString studentId = withSignedInUser({}).value("userId").toString();
    // The work's own taskType is passed as workType, so the hand-in lands on this homework.
    const QJsonObject handedIn = ask(QStringLiteral("cloudWork/CommitCloudWork"),
                                     {{"workId", workId}, {"workType", work.value("taskType")}, {"content", "写完了"}, {"score", ""}, {"files", QJsonArray()}});
    ASSERT_EQ(handedIn.value("state").toString(), u"1") << handedIn.value("message").toString().toStdString();

    // The teacher reminds class 302 from its completion detail.
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // The same keys serve the completion query and the reminder, so the students listed as missing
    // are the ones the reminder addresses.
    const QJsonObject keys{{"workId", workId}, {"workType", work.value("taskType")}, {"classId", "302"}, {"className", "三年级二班"}, {"userId", teacherId}};
    QStringList missing;
    for (const QJsonValue u : ask(QStringLiteral("workManager/getWorkFinishStatus"), keys).value("unCommitUsers").toArray())
        missing.append(u.toObject().value("userId").toString());
    ASSERT_FALSE(missing.isEmpty());
    // Confirms the hand-in counted, so the checks below really test that someone who handed in is
    // left out.
    ASSERT_FALSE(missing.contains(studentId));
    const QJsonObject reminded = ask(QStringLiteral("workManager/warnSub"), keys);
    ASSERT_EQ(reminded.value("state").toString(), u"1") << reminded.value("message").toString().toStdString();

    // Every student of 302 has exactly one push if missing and none otherwise; the demo student is
    // among the nones.
    for (const QString& id : studentsOf(QStringLiteral("302")))
        EXPECT_EQ(pending(id), missing.contains(id) ? 1 : 0) << id.toStdString();
    // The other class, the missing students' parents and the teacher all have nothing waiting.
    for (const QString& id : studentsOf(otherClass) + parentsOf(missing) + QStringList{teacherId})
        EXPECT_EQ(pending(id), 0) << id.toStdString() << " is not reminded";

    // Fetches as the first missing student; exactly one push is expected, the reminder.
    const auto pushes = poll(missing.first());
    ASSERT_EQ(pushes.size(), 1);
    const auto& p = pushes.first();
    EXPECT_EQ(p->userId, missing.first());
    ASSERT_TRUE(p->aps);
    EXPECT_TRUE(p->aps->alert.contains(QStringLiteral("提醒你按时提交作业"))) << p->aps->alert.toStdString();
    EXPECT_EQ(p->aps->badge, 1);
    EXPECT_EQ(p->aps->sound, QStringLiteral("default"));
    ASSERT_TRUE(p->work);
    EXPECT_EQ(p->work->workId, workId);
    EXPECT_EQ(p->work->workType, work.value("taskType").toString());
    EXPECT_EQ(p->work->publishUserId, teacherId);
    // Polling takes the push off the queue: after one fetch nothing is left waiting.
    EXPECT_EQ(pending(missing.first()), 0) << "fetched once";
}

// The teacher sends a notification to class 302, every student there gets one push, and no one
// else gets any.
TEST_F(PushDelivery, ANotificationReachesEachOfItsReceivers)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const QString teacherId = withSignedInUser({}).value("userId").toString();
    // One receiver entry naming class 302 with an empty userList.
    const QJsonObject sent = ask(QStringLiteral("notify/SendNotification"),
                                 {{"content", "明天带好尺子"}, {"type", "1"}, {"time", "1765500000000"},
                                  {"receivers", QJsonArray{QJsonObject{{"rangeId", "302"}, {"rangeType", "110"}, {"receiverType", "100"}, {"userList", ""}}}}});
    ASSERT_EQ(sent.value("state").toString(), u"1") << sent.value("message").toString().toStdString();
    // The notification id is taken from the first entry of the teacher's sent list, which the push
    // must carry.
    const QString notificationId =
        ask(QStringLiteral("notify/GetSendNotification"), {{"sendTime", "0"}, {"userid", teacherId}}).value("notifications").toArray().first().toObject().value("notificationId").toString();
    ASSERT_FALSE(notificationId.isEmpty());

    const QStringList students = studentsOf(QStringLiteral("302"));
    for (const QString& id : students)
        EXPECT_EQ(pending(id), 1) << id.toStdString();
    // Parents of the receivers, students of class 301 and the sender are all left without a push.
    for (const QString& id : parentsOf(students) + studentsOf(QStringLiteral("301")) + QStringList{teacherId})
        EXPECT_EQ(pending(id), 0) << id.toStdString() << " is no receiver";

    const auto pushes = poll(students.first());
    ASSERT_EQ(pushes.size(), 1);
    const auto& p = pushes.first();
    EXPECT_EQ(p->userId, students.first());
    EXPECT_EQ(p->notificationId, notificationId);
    EXPECT_EQ(p->notificationType, QStringLiteral("3"));
    ASSERT_TRUE(p->aps);
    // Only the end of the alert is fixed: it must finish with the sent content.
    EXPECT_TRUE(p->aps->alert.endsWith(QStringLiteral("明天带好尺子"))) << p->aps->alert.toStdString();
    // A notification push carries no work part, unlike a reminder.
    EXPECT_EQ(p->work, nullptr);
}

} // namespace DevPushDeliveryServerTest
