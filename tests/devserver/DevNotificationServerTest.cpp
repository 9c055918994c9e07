// The local server's notifications on the school's people: a notification sent to a class
// reaches each student or each parent of it, read marks move the sender's counts, a revoke takes
// it from every inbox, a receiver's delete from theirs only, and bad keys change nothing.
#include "DevBadInput.h"
#include "model/DevDatabase.h"
#include "model/DevNotificationStore.h"
#include "model/DevSchoolStore.h"
#include "ToolCallTest.h"
#include "ZVHttpTool.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace DevNotificationServerTest {

using zvtest::envelope;
using zvtest::signedKeys;

// Each helper below talks to the running server either over the wire as the signed-in user,
// through `post`, or straight to its state through `server().withState`, so a test can both act as
// a client and check the stored rows behind the answer.
class NotificationServerTest : public zvtest::ServerTest {
protected:
    // Posts exactly these keys (with the signed-in user under `userKey`, and the token) and
    // returns the answer as sent.
    QJsonObject post(const QString& path, const char* userKey, const QJsonObject& keys)
    {
        // Stays empty when the call fails, so any later check of `state` on it fails instead of
        // reading stale data.
        QJsonObject answer;
        bool done = false;
        // The post answers through one of two callbacks, and both set `done`. The caller blocks
        // below until either has run, which turns the call into a synchronous one for the test.
        ZVHttpTool::postWithURL(
            path, envelope(signedKeys(userKey, keys)).fields(),
            [&](const QJsonValue& json) {
                answer = json.toObject();
                done = true;
            },
            [&](const ZVError&) { done = true; });
        // If the wait gives up, the test is marked failed and the empty `answer` is returned.
        EXPECT_TRUE(zvtest::waitUntil([&] { return done; }));
        return answer;
    }
    // Sends as the signed-in teacher; returns the new notification's id (the newest sent). The
    // clock then moves on `apart` ms.
    QString send(const char* type, const QString& rangeId, const char* rangeType, const char* receiverType, const QString& content, qint64 apart = 1000)
    {
        // The `time` key is a fixed value. The order of the lists is set by the server clock,
        // which is moved on below, not by this key.
        const QJsonObject answer = post("notify/SendNotification", "userId",
                                        {{"content", content}, {"type", type}, {"time", "1765500000000"},
                                         {"receivers", QJsonArray{QJsonObject{{"rangeId", rangeId}, {"rangeType", rangeType},
                                                                              {"receiverType", receiverType}, {"userList", ""}}}}});
        // A refused send still goes on, and the id returned is then whatever notification is
        // newest in the sent list.
        EXPECT_EQ(answer.value("state").toString(), u"1") << answer.value("message").toString().toStdString();
        // By default the next one is sent a second later, so that the lists' order is the
        // sending order.
        server().advanceClock(apart);
        // The sent list comes newest first, so its first row is the one just sent, as long as
        // nothing else was sent between the two calls.
        const QJsonArray sent = post("notify/GetSendNotification", "userid", {{"sendTime", "0"}}).value("notifications").toArray();
        return sent.isEmpty() ? QString() : sent.first().toObject().value("notificationId").toString();
    }
    // The signed-in user's inbox (every row, or the unread ones): notification id → inbox id.
    QMap<QString, QString> inbox(bool unreadOnly = false)
    {
        // Keyed by notification id, so a test can ask whether a notification is present and get
        // the inbox id it needs for mark and delete.
        QMap<QString, QString> out;
        // `state` "0" asks for the unread rows and "1" for every row. The time "0" asks for the
        // first page.
        for (const QJsonValue v : post("notify/GetReceiveNotification", "userid", {{"receiveTime", "0"}, {"state", unreadOnly ? "0" : "1"}})
                                      .value("notifications")
                                      .toArray())
            out.insert(v.toObject().value("notificationId").toString(), v.toObject().value("inBoxId").toString());
        return out;
    }
    // Whose inbox (by the store) holds the notification.
    QStringList holders(const QString& notificationId, const QStringList& users)
    {
        QStringList out;
        // Reads the store directly, so it covers users who are not signed in. `out` keeps the
        // order of `users`, which lets tests compare it whole with a class's student or parent
        // list.
        server().withState([&](dev::DevState& s) {
            const dev::DevNotificationStore store(s);
            for (const QString& u : users)
                for (const dev::DevInboxEntry& e : store.inbox(u, false, 0, 100))
                    if (e.notification.notificationId == notificationId)
                        out.append(u);
        });
        return out;
    }
    QStringList studentsOf(const QString& classId) { return zvtest::studentsOf(server(), classId); }
    QStringList parentsOfClass(const QString& classId) { return zvtest::parentsOf(server(), studentsOf(classId)); }
    // The sender's view of one range: {sendCount, readCount}.
    std::pair<QString, QString> counts(const QString& notificationId)
    {
        // Only the first receiver range is read. Every notification sent by these tests names a
        // single range.
        const QJsonObject d = post("notify/GetNotificationDetail", "userid", {{"notificationid", notificationId}, {"contentType", "3"}});
        const QJsonObject range = d.value("receiverList").toArray().first().toObject();
        return {range.value("sendCount").toString(), range.value("readCount").toString()};
    }
    // Every notification record, range and receiver row, as text.
    QString dump()
    {
        // Used to prove that a refused call wrote nothing, by comparing the dumps taken before and
        // after it. The `counters` table is included so that even a consumed id would show.
        QString out;
        server().withState([&](dev::DevState& s) {
            for (const char* table : {"notifications", "notification_ranges", "notification_receivers", "counters"}) {
                const QString name = QLatin1String(table);
                const int columns = dev::Sql::scalar(s, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?)"), {name}).toInt();
                // Ordering by the first two columns keeps the text the same across two dumps of
                // unchanged tables.
                dev::Sql q(s, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(name));
                while (q.next()) {
                    for (int i = 0; i < columns; ++i)
                        out += q.text(i) + u'|';
                    out += u'\n';
                }
            }
        });
        return out;
    }
};

TEST_F(NotificationServerTest, AClassNotificationReachesItsStudentsOrItsParentsAsTheReceiverTypeSays)
{
    const QStringList students302 = studentsOf("302");
    const QStringList parents302 = parentsOfClass("302");
    const QStringList parents301 = parentsOfClass("301");
    // The expected counts of the sends below (a `sendCount` of "11") rest on these seed sizes.
    ASSERT_EQ(students302.size(), 11);
    ASSERT_EQ(parents302.size(), 11) << "every student of the class has a parent in the school";
    ASSERT_TRUE(parents302.contains("30001"));

    ASSERT_TRUE(signIn("teacher"));
    const QString toStudents = send("1", "302", "110", "100", "明天带好尺子");
    const QString toParents = send("2", "301", "110", "300", "周五下午开家长会");
    ASSERT_FALSE(toStudents.isEmpty());
    ASSERT_NE(toStudents, toParents);

    // The candidates also include the parents of 302. Exact equality with `students302` proves the
    // students' notification reached no parent.
    EXPECT_EQ(holders(toStudents, students302 + parents302), students302);
    // Receiver type "300" on class 301 must reach only its parents: not its students, and not the
    // parents of another class.
    EXPECT_EQ(holders(toParents, parents301 + studentsOf("301") + parents302), parents301);
    EXPECT_EQ(counts(toStudents), (std::pair<QString, QString>{"11", "0"}));
    EXPECT_EQ(counts(toParents), (std::pair<QString, QString>{QString::number(parents301.size()), "0"}));

    // Each signed in in turn: the student has the students' one, the parent neither (their
    // child sits in 302, the parents' one went to 301).
    ASSERT_TRUE(signIn("student"));
    EXPECT_TRUE(inbox().contains(toStudents));
    EXPECT_FALSE(inbox().contains(toParents));
    ASSERT_TRUE(signIn("parent"));
    EXPECT_FALSE(inbox().contains(toStudents));
    EXPECT_FALSE(inbox().contains(toParents));
    ASSERT_TRUE(signIn("teacher"));
    const QString toParents302 = send("2", "302", "110", "300", "周六开放日");
    ASSERT_TRUE(signIn("parent"));
    // The unread inbox id is the one `inboxId` derives from the notification and the parent 30001.
    EXPECT_EQ(inbox(true).value(toParents302), dev::DevNotificationStore::inboxId(toParents302, "30001"));
}

TEST_F(NotificationServerTest, AReceiverReadingItMovesTheSendersCounts)
{
    ASSERT_TRUE(signIn("teacher"));
    const QString id = send("1", "302", "110", "100", "下周一升旗仪式穿校服");
    EXPECT_EQ(counts(id), (std::pair<QString, QString>{"11", "0"}));

    ASSERT_TRUE(signIn("student"));
    const QString box = inbox(true).value(id);
    ASSERT_FALSE(box.isEmpty());
    // Someone else's inbox row is not the student's to mark.
    EXPECT_EQ(post("notify/MarkHaveReadMessage", "userId", {{"notificationIds", dev::DevNotificationStore::inboxId(id, "230201")}})
                  .value("state"),
              QJsonValue("1"));
    EXPECT_EQ(post("notify/MarkHaveReadMessage", "userId", {{"notificationIds", box}}).value("state"), QJsonValue("1"));
    // Marking read moves the row out of the unread list (`state` "0") but keeps it in the full
    // list.
    EXPECT_FALSE(inbox(true).contains(id)) << "out of the unread drawer";
    EXPECT_TRUE(inbox().contains(id)) << "still in the centre";

    ASSERT_TRUE(signIn("teacher"));
    EXPECT_EQ(counts(id), (std::pair<QString, QString>{"11", "1"}));
    const QJsonArray users = post("notify/GetNotificationSnapshotDetail", "userId", {{"notificationId", id}}).value("notifyUsers").toArray();
    ASSERT_EQ(users.size(), 11);
    QStringList read;
    for (const QJsonValue u : users) {
        EXPECT_FALSE(u.toObject().value("userName").toString().isEmpty());
        if (u.toObject().value("state") == QJsonValue("1"))
            read.append(u.toObject().value("userId").toString());
    }
    EXPECT_EQ(read, QStringList{"20001"});
    // The clock does not move between the mark and this check. So each read row was stamped with
    // the current time, and each unread row keeps 0.
    server().withState([&](dev::DevState& s) {
        for (const dev::DevNotificationReceiver& r : dev::DevNotificationStore(s).receivers(id))
            EXPECT_EQ(r.readAt, r.read ? s.now() : 0) << r.userId.toStdString();
    });
}

TEST_F(NotificationServerTest, ARevokeTakesItFromEveryReceiversList)
{
    ASSERT_TRUE(signIn("teacher"));
    const QString id = send("2", "302", "110", "300", "家长会改到周六");
    const QStringList parents = parentsOfClass("302");
    ASSERT_EQ(holders(id, parents), parents);
    ASSERT_TRUE(signIn("parent"));
    ASSERT_TRUE(inbox().contains(id));

    ASSERT_TRUE(signIn("teacher"));
    // Sent one second ago by `send`'s clock step, which is well inside the window in which a
    // revoke is allowed.
    const QJsonObject revoked = post("notify/CancelSendNotification", "userId", {{"notificationIds", id}});
    EXPECT_EQ(revoked.value("state"), QJsonValue("1"));
    EXPECT_EQ(revoked.value("message"), QJsonValue(QStringLiteral("撤回成功")));
    EXPECT_TRUE(holders(id, parents).isEmpty());
    // Once revoked, the notification is gone even for its sender.
    EXPECT_EQ(post("notify/GetNotificationDetail", "userid", {{"notificationid", id}}).value("message"), QJsonValue(QStringLiteral("通知不存在或已被撤回")));

    ASSERT_TRUE(signIn("parent"));
    EXPECT_FALSE(inbox().contains(id));
    EXPECT_EQ(post("notify/GetNotificationDetail", "userId", {{"notificationId", id}}).value("state"), QJsonValue("0"));

    // Past two hours a notification stays.
    ASSERT_TRUE(signIn("teacher"));
    const QString later = send("2", "302", "110", "300", "请带好雨具");
    // Two hours and 1 ms after sending, the revoke is refused and every parent still holds the
    // notification.
    server().advanceClock(2 * 60 * 60 * 1000 + 1);
    EXPECT_EQ(post("notify/CancelSendNotification", "userId", {{"notificationIds", later}}).value("state"), QJsonValue("0"));
    EXPECT_EQ(holders(later, parents), parents);
}

TEST_F(NotificationServerTest, AReceiversDeleteTakesItFromTheirListOnly)
{
    ASSERT_TRUE(signIn("teacher"));
    const QString id = send("1", "302", "110", "100", "图书角本周整理");
    ASSERT_TRUE(signIn("student"));
    const QString box = inbox().value(id);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(post("notify/DeleteReceiveNotification", "userId", {{"notificationIds", box}}).value("state"), QJsonValue("1"));
    EXPECT_FALSE(inbox().contains(id));

    // Every student of 302 except the one who deleted it.
    QStringList others = studentsOf("302");
    others.removeAll("20001");
    EXPECT_EQ(holders(id, studentsOf("302")), others);
    ASSERT_TRUE(signIn("teacher"));
    // `sendCount` still counts all 11 receivers after one of them deleted their row.
    EXPECT_EQ(counts(id).first, u"11") << "a receiver's delete is not an unsend";
    EXPECT_EQ(post("notify/GetSendNotification", "userid", {{"sendTime", "0"}}).value("notifications").toArray().first().toObject().value("notificationId"),
              QJsonValue(id));
    // The sender's delete takes it from the sent list, not from the receivers.
    EXPECT_EQ(post("notify/DeleteSendNotification", "userId", {{"notificationIds", id}}).value("state"), QJsonValue("1"));
    // The sender's delete is checked against the newest sent row. Nothing newer was sent, so any
    // other id at the top means this notification left the list.
    EXPECT_NE(post("notify/GetSendNotification", "userid", {{"sendTime", "0"}}).value("notifications").toArray().first().toObject().value("notificationId"),
              QJsonValue(id));
    EXPECT_EQ(holders(id, studentsOf("302")), others);
}

// The client pages with the time of the last row it got. Sent a second apart or all at one
// moment, each notification comes once, newest first, in the inbox and in the sent list.
TEST_F(NotificationServerTest, ListsPageByTimeWithoutRepeatsOrGaps)
{
    // One sent list and one inbox, each paged by its own time key.
    const struct {
        const char* account;
        const char* path;
        const char* timeKey;
        QJsonObject keys;
    } lists[] = {
        {"student", "notify/GetReceiveNotification", "receiveTime", {{"state", "1"}}},
        {"teacher", "notify/GetSendNotification", "sendTime", {}},
    };
    // Each page passes the `time` of the previous page's last row. Paging stops at the first empty
    // page or after 20 pages, so a server that repeats rows cannot loop forever.
    const auto pageAll = [&](const auto& list) {
        EXPECT_TRUE(signIn(QLatin1String(list.account)));
        QStringList seen;
        QString before = "0";
        for (int page = 0; page < 20; ++page) {
            QJsonObject keys = list.keys;
            keys.insert(QLatin1String(list.timeKey), before);
            const QJsonArray rows = post(QLatin1String(list.path), "userid", keys).value("notifications").toArray();
            if (rows.isEmpty())
                break;
            // No page may be longer than the store's page size.
            EXPECT_LE(rows.size(), dev::DevNotificationStore::kPageSize);
            for (const QJsonValue r : rows)
                seen.append(r.toObject().value("notificationId").toString());
            before = rows.last().toObject().value("time").toString();
        }
        return seen;
    };
    QList<QStringList> demo;
    for (const auto& list : lists)
        demo.append(pageAll(list));
    // Only the student's list is fixed here. The teacher's demo sent list is kept as it comes, to
    // be compared after the new sends.
    EXPECT_EQ(demo.first().size(), 3) << "the demo notifications the student had";
    QStringList sent;
    // The first round sends a second apart. The second round sends all at one clock time, so the
    // rows tie on time and paging must still neither repeat nor skip one.
    for (const qint64 apart : {qint64(1000), qint64(0)}) {
        ASSERT_TRUE(signIn("teacher"));
        // Prepending keeps `sent` newest first. After the second round it holds all 46 new ids,
        // and every one of them must come before the demo rows.
        for (int i = 0; i < 23; ++i)
            sent.prepend(send("1", "302", "110", "100", QStringLiteral("第%1条").arg(i), apart));
        for (int l = 0; l < 2; ++l) {
            SCOPED_TRACE(std::string(lists[l].path) + " sent " + std::to_string(apart) + " ms apart");
            QStringList seen = pageAll(lists[l]);
            // The new notifications come first, newest first, and the demo rows follow them
            // unchanged.
            EXPECT_EQ(seen.mid(0, sent.size()), sent);
            EXPECT_EQ(seen.mid(sent.size()), demo[l]);
            EXPECT_EQ(seen.removeDuplicates(), 0);
        }
    }
}

TEST_F(NotificationServerTest, TheDemoNotificationsReachThePeopleOfTheSchool)
{
    ASSERT_TRUE(signIn("teacher"));
    // The parents' meeting went to every parent of 302, each with a name, four of them read.
    const QJsonArray users = post("notify/GetNotificationSnapshotDetail", "userId", {{"notificationId", "9001"}}).value("notifyUsers").toArray();
    QStringList ids;
    int read = 0;
    for (const QJsonValue u : users) {
        ids.append(u.toObject().value("userId").toString());
        EXPECT_FALSE(u.toObject().value("userName").toString().isEmpty()) << ids.last().toStdString();
        // Adds 1 for each receiver whose state is "1".
        read += u.toObject().value("state") == QJsonValue("1");
    }
    // The receivers must match the parents of 302 one for one, in the same order.
    EXPECT_EQ(ids, parentsOfClass("302"));
    EXPECT_EQ(read, 4);
    // The school picker's areas come from the store.
    const QJsonArray cities = post("member/GetGroups", "userId", {{"type", "1"}, {"groupId", ""}}).value("groups").toArray();
    ASSERT_EQ(cities.size(), 2);
    EXPECT_EQ(cities[0].toObject().value("groupName"), QJsonValue(QStringLiteral("杭州市")));
    const QJsonArray schools = post("member/GetGroups", "userId", {{"type", "1"}, {"groupId", "a330106"}}).value("groups").toArray();
    EXPECT_EQ(schools.size(), 2);
}

// Every notification path, with each required key missing, empty or of the wrong kind: a
// refusal, and not a row of the database changed.
TEST_F(NotificationServerTest, BadKeysOfEachPathAreRefusedAndChangeNothing)
{
    // A path, the keys it accepts, and one key with the values of it that must each be refused.
    // `account` is the user signed in for the call.
    struct Case {
        const char* account;
        const char* path;
        const char* userKey;
        QJsonObject good;
        const char* key;
        QList<QJsonValue> bad;  // an undefined value: the key left out
    };
    // An undefined value in `bad` means the key is left out of the post entirely.
    const QJsonValue missing = QJsonValue(QJsonValue::Undefined);
    const QJsonArray list{QJsonObject{{"rangeId", "302"}, {"rangeType", "110"}, {"receiverType", "100"}}};
    const QJsonObject send{{"content", "明天春游"}, {"type", "1"}, {"time", "1"}, {"receivers", list}};
    // "9002" to cancel and "7002" to invite are well-formed ids that the server must still refuse.
    const QList<Case> cases{
        {"teacher", "notify/GetReceiveNotification", "userid", {{"receiveTime", "0"}, {"state", "1"}}, "state", {QJsonArray{}, QJsonObject{}, "7"}},
        {"teacher", "notify/GetReceiveNotification", "userid", {{"receiveTime", "0"}, {"state", "1"}}, "receiveTime", {QJsonArray{}, "昨天", true}},
        {"teacher", "notify/GetReceiveNotification", "userid", {{"receiveTime", "0"}, {"state", "1"}}, "userid", {missing}},
        {"teacher", "notify/GetSendNotification", "userid", {{"sendTime", "0"}}, "sendTime", {QJsonObject{}, "-5", "x"}},
        {"teacher", "notify/GetNotificationDetail", "userid", {{"notificationid", "9001"}}, "notificationid", {missing, "", QJsonArray{}, "9999"}},
        {"teacher", "notify/GetNotificationSnapshotDetail", "userId", {{"notificationId", "9001"}}, "notificationId", {missing, "", QJsonArray{}, "9101"}},
        {"teacher", "notify/MarkHaveReadMessage", "userId", {{"notificationIds", "9101010001"}}, "notificationIds", {missing, "", ",", QJsonArray{}}},
        {"teacher", "notify/SendNotification", "userId", send, "content", {missing, "", "   ", QJsonArray{}, QString(501, u'字')}},
        {"teacher", "notify/SendNotification", "userId", send, "type", {missing, "", QJsonArray{}, "9", "2"}},
        {"teacher", "notify/SendNotification", "userId", send, "receivers",
         {missing, QJsonArray{}, "302", QJsonArray{"302"}, QJsonArray{QJsonObject{{"rangeId", ""}, {"rangeType", "110"}, {"receiverType", "100"}}},
          QJsonArray{QJsonObject{{"rangeId", QJsonArray{}}, {"rangeType", "110"}, {"receiverType", "100"}}},
          QJsonArray{QJsonObject{{"rangeId", "999"}, {"rangeType", "110"}, {"receiverType", "100"}}},
          QJsonArray{list[0], QJsonObject{{"rangeId", "20001"}, {"rangeType", "400"}, {"receiverType", "400"}}}}},
        {"teacher", "notify/SendNotification", "userId", send, "userId", {missing}},
        {"teacher", "notify/CancelSendNotification", "userId", {{"notificationIds", "9001"}}, "notificationIds", {missing, "", QJsonArray{}, "9001,9101", "9002"}},
        {"teacher", "notify/DeleteSendNotification", "userId", {{"notificationIds", "9001"}}, "notificationIds", {missing, "", QJsonArray{}}},
        {"teacher", "notify/DeleteReceiveNotification", "userId", {{"notificationIds", "9101010001"}}, "notificationIds", {missing, "", QJsonArray{}}},
        {"parent", "notify/doFamilyInvite", "userid", {{"eventId", "7001"}, {"type", "1"}}, "eventId", {missing, "", QJsonArray{}, "7002"}},
        {"parent", "notify/doFamilyInvite", "userid", {{"eventId", "7001"}, {"type", "1"}}, "type", {missing, "", QJsonObject{}, "2"}},
    };
    // Each bad value is sent on its own, with every other key as in `good`.
    for (const Case& c : cases) {
        ASSERT_TRUE(signIn(c.account));
        for (const QJsonValue& value : c.bad) {
            QJsonObject keys = c.good;
            const char* userKey = c.userKey;
            // When the bad key is the user key itself, the only bad value given is `missing`, and
            // a null `userKey` is passed so that `post` leaves it out.
            if (QLatin1String(c.key) == QLatin1String(c.userKey))
                userKey = nullptr;
            else if (value.isUndefined())
                keys.remove(QLatin1String(c.key));
            else
                keys.insert(QLatin1String(c.key), value);
            // The value is wrapped in an array because `QJsonDocument` only serialises an array or
            // an object.
            SCOPED_TRACE(std::string(c.path) + " " + c.key + " = " + QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString());
            // The tables are dumped before and after, so a partial write before the refusal would
            // also fail the test.
            const QString before = dump();
            const QJsonObject answer = post(c.path, userKey, keys);
            EXPECT_EQ(answer.value("state"), QJsonValue("0"));
            EXPECT_FALSE(answer.value("message").toString().isEmpty());
            EXPECT_EQ(dump(), before);
        }
    }
    // The same keys as they should be are taken, and the writing ones do write.
    QStringList done;
    // Each path is tried once with its good keys, taken from its first case, to show that the
    // refusals came from the bad key and not from the `good` keys.
    for (const Case& c : cases) {
        if (done.contains(QLatin1String(c.path)))
            continue;
        done.append(QLatin1String(c.path));
        ASSERT_TRUE(signIn(c.account));
        const QString before = dump();
        const QJsonObject answer = post(c.path, c.userKey, c.good);
        EXPECT_EQ(answer.value("state"), QJsonValue("1")) << c.path << " " << answer.value("message").toString().toStdString();
        // Of these paths only the send is checked for a database change. The other writes are
        // already shown on the wire by the tests above.
        if (QLatin1String(c.path) == QLatin1String("notify/SendNotification")) {
            EXPECT_NE(dump(), before);
        }
    }
}

} // namespace DevNotificationServerTest
