// What the local school answers is what its screens read: an avatar as an address that answers
// the picture, wherever a head is given; game tiles and courseware as files that open; honest
// challenge grades and a review of the attempt; the quick-correction remark among the answer's
// comments; the appointment notice's time as text; each person among a sent notification's
// receivers with a head, which tells them from a receiving class.
#include "DevWire.h"
#include "TestSupport.h"
#include "model/DevUploadStore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QJsonArray>
#include <QUrl>

namespace DevWhatScreensReadServerTest {

class ScreensRead : public zvtest::ServerTest {
protected:
    // Signs in through `system/login` with the default password and keeps only the answered user
    // id and token, so a failed sign-in gives a session of empty strings rather than stopping the
    // test.
    devwire::Session as(const QString& account) { return devwire::signIn(server().port(), account); }
    // Adds the session's id under `userKey` and its token to `keys`, then posts them in the
    // open-API envelope. The notification paths pass "userid" here because they read the id under
    // that spelling. A reply that was not JSON comes back as `{"httpStatus": n}`.
    QJsonObject call(const devwire::Session& who, const QString& path, const QJsonObject& keys, const char* userKey = "userId")
    {
        return devwire::call(server().port(), path, who.with(keys, userKey));
    }
    // The state is compared as the text "1". A `{"httpStatus": n}` reply has no state at all, so a
    // transport failure also reads as not accepted.
    static bool accepted(const QJsonObject& answer) { return answer.value("state").toString() == u"1"; }
    // Gives an empty string when `o` is not an object or lacks `key`. Many checks below therefore
    // fail by comparing against "" rather than by crashing.
    static QString text(const QJsonValue& o, const char* key) { return o.toObject().value(QLatin1String(key)).toString(); }

    // The status and body a GET of a whole address of this server gets.
    std::pair<int, QByteArray> fetch(const QString& address)
    {
        // Only addresses on this server's host and port are requested. Any other address answers
        // -1 without a request, so a head or file pointing elsewhere fails the 200 checks.
        const QUrl url(address);
        if (url.host() != u"127.0.0.1" || url.port() != server().port())
            return {-1, QByteArray()};
        httplib::Client client("127.0.0.1", server().port());
        // Only the path is sent, with its percent-escapes kept, so file names in Chinese reach the
        // server encoded. Any query or fragment of the address is not sent.
        const auto res = client.Get(url.path(QUrl::FullyEncoded).toStdString());
        return res ? std::pair{res->status, QByteArray::fromStdString(res->body)} : std::pair{-1, QByteArray()};
    }
    // A file the upload server has stored, by its file key.
    QString storedFile(const QByteArray& bytes, const QString& type = QStringLiteral("jpg"))
    {
        QString key;
        // `withState` runs the lambda on the server's state, and `key` is filled through the
        // capture by reference. The stored file is named by the MD5 hex of its bytes. Test one
        // treats an empty key as nothing stored.
        server().withState([&](dev::DevState& s) {
            key = dev::DevUploadStore(s).store(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()), type, bytes);
        });
        return key;
    }
    // A task for the class 三年级二班; `extra` adds keys or replaces them.
    QJsonObject publish(const devwire::Session& teacher, const QString& taskType, const QStringList& works, const QString& content,
                        const QJsonObject& extra = {})
    {
        // Class 302 with the unit and lesson 70001 is fixed for every task. `requireCommitTime` is
        // "0" only for task type "5" and "1" for all others. `panfileIds` starts empty so that
        // `extra` can replace it.
        QJsonObject keys{{"unitId", "70001"}, {"taskType", taskType}, {"taskItemIds", works.join(u',')}, {"publishTime", "0"}, {"workType", "1"},
                         {"requireCommitTime", taskType == u"5" ? "0" : "1"}, {"requireCommitType", ""}, {"needArchive", "0"}, {"panfileIds", ""},
                         {"englishWords", ""}, {"content", content},
                         {"classes", QJsonArray{QJsonObject{{"classId", "302"}, {"className", "三年级二班"}}}}};
        // `insert` overwrites a key already present. For example, passing `attached` replaces the
        // empty `panfileIds` and adds `resources`.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            keys.insert(it.key(), it.value());
        return call(teacher, QStringLiteral("cloudteach/PublishTask"), keys);
    }
    // The lesson's works offered for a kind of task: id → name.
    QList<std::pair<QString, QString>> works(const devwire::Session& teacher, const QString& kind)
    {
        QList<std::pair<QString, QString>> out;
        // The works come in the order the server lists them, and the tests pair `works[i]` with
        // the i-th item or resource they publish. A reply without `works` yields an empty list.
        for (const QJsonValue v : call(teacher, QStringLiteral("cloudteach/getWork"), {{"lessonId", "70001"}, {"bookId", ""}, {"resourceType", kind}})
                                      .value("works")
                                      .toArray())
            out.append({text(v, "workId"), text(v, "workName")});
        return out;
    }
    // The teacher's newest task, as the cloud-teaching home lists it.
    QJsonObject newestTask(const devwire::Session& teacher)
    {
        // Takes the first entry of the list for timeline "0". Callers use it straight after a
        // successful publish, so that list holds at least the task just made.
        return call(teacher, QStringLiteral("cloudteach/GetMyTasks"), {{"timeline", "0"}}).value("taskItems").toArray().first().toObject();
    }
    // A bank's questions and, looking back, the attempt, as the exercise page asks for them.
    QJsonObject bankPage(const QString& bankId, const QString& userId, const QString& orderNum, bool review)
    {
        return devwire::bankPage(server().port(), bankId, userId, orderNum, review);
    }
    QJsonObject challenge(const devwire::Session& student, const QString& workId, const QString& bankId, const QJsonObject& answers)
    {
        // Times come from the server's clock, not the machine's. The attempt is stamped as
        // starting 60000 ms (one minute) before it ends, always as order "1" with no unit.
        const qint64 now = server().now();
        return call(student, QStringLiteral("cloudWork/GenerateMagicRecord"),
                    {{"unitId", ""}, {"workId", workId}, {"bankId", bankId}, {"orderNum", "1"}, {"beginTime", QString::number(now - 60000)},
                     {"endTime", QString::number(now)}, {"answerInfo", answers}});
    }
};

TEST_F(ScreensRead, ANewAvatarIsAnAddressThatAnswersThePictureInEveryReplyCarryingTheHead)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    // The size 20 counts the literal's 19 characters plus its closing zero byte. An explicit size
    // is needed because the bytes are not text.
    const QByteArray picture("\xff\xd8\xff\xe0 a small avatar", 20);
    const QString key = storedFile(picture);
    ASSERT_FALSE(key.isEmpty());

    // A key the avatar server never gave is refused and leaves the head as it was.
    const QJsonObject unknown = call(teacher, QStringLiteral("member/updateUserInfo"), {{"userHead", "0123456789abcdef.jpg"}});
    EXPECT_FALSE(accepted(unknown));

    const QJsonObject changed = call(teacher, QStringLiteral("member/updateUserInfo"), {{"userHead", key}});
    ASSERT_TRUE(accepted(changed)) << text(changed, "message").toStdString();
    // The reply carries the head as a whole address, not the stored key. Fetching it must give
    // back exactly the stored bytes.
    const QString head = text(changed, "userHead");
    const auto [status, body] = fetch(head);
    EXPECT_EQ(status, 200) << head.toStdString();
    EXPECT_EQ(body, picture);

    const devwire::Session student = as(QStringLiteral("student"));
    QString studentsCardIcon;
    // The student's card is found by its publisher's id. If no card matches, `studentsCardIcon`
    // stays empty and the "student's homework card" check below fails.
    for (const QJsonValue v : call(student, QStringLiteral("cloudWork/GetCloudWorks"), {{"workStatus", "0"}, {"timeline", "0"}}).value("works").toArray())
        if (text(v, "userId") == teacher.userId)
            studentsCardIcon = text(v, "userIcon");
    // A fresh sign-in made without a session, so its user object is built anew after the head
    // changed.
    const QJsonObject signIn = devwire::call(server().port(), QStringLiteral("system/login"),
                                             {{"userId", "teacher"}, {"password", "123456"}, {"sourceType", "1"}});
    // Each screen that shows the head, paired with the value it got. Some paths name the field
    // `userHead` and others `userIcon`, and all must equal the address returned by the update.
    const struct {
        const char* where;
        QString given;
    } places[] = {
        {"sign-in", text(signIn.value("user"), "userHead")},
        {"user information", text(call(teacher, QStringLiteral("member/getUserInfo"), {}).value("user"), "userHead")},
        {"role list", text(call(teacher, QStringLiteral("member/GetRoles"), {}).value("users").toArray().first(), "userHead")},
        {"teacher's homework card",
         text(call(teacher, QStringLiteral("workManager/getMyWorks"), {{"workStatus", 0}, {"timeline", "0"}}).value("works").toArray().first(), "userIcon")},
        {"student's homework card", studentsCardIcon},
    };
    for (const auto& p : places)
        EXPECT_EQ(p.given, head) << p.where;

    // An empty head takes the avatar away.
    ASSERT_TRUE(accepted(call(teacher, QStringLiteral("member/updateUserInfo"), {{"userHead", ""}})));
    // `text` gives "" both for an empty head and for a missing one, so either passes this check.
    EXPECT_EQ(text(call(teacher, QStringLiteral("member/getUserInfo"), {}).value("user"), "userHead"), QString());
}

TEST_F(ScreensRead, EachGameOfASynchronousClassroomTaskIsAFileOfItsItemThatAnswers)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    // Exactly two games must be offered for kind "3", and the test publishes both in the order
    // listed.
    const auto games = works(teacher, QStringLiteral("3"));
    ASSERT_EQ(games.size(), 2);
    ASSERT_TRUE(accepted(publish(teacher, QStringLiteral("3"), {games[0].first, games[1].first}, QStringLiteral("课堂闯关"))));
    const QString taskId = text(newestTask(teacher), "taskId");
    const devwire::Session student = as(QStringLiteral("student"));

    // Three views of a game task: the teacher's items and the student's detail for the task just
    // published, plus the teacher's items for demo task 9008 with its seeded names.
    const struct {
        const char* what;
        QJsonArray items;
        QStringList names;
    } cases[] = {
        {"published, 作业题目", call(teacher, QStringLiteral("workManager/getWorkItems"), {{"workId", taskId}}).value("workItems").toArray(),
         {games[0].second, games[1].second}},
        {"published, student's detail",
         call(student, QStringLiteral("cloudWork/GetCloudWorkDetail"), {{"workId", taskId}, {"workType", "3"}}).value("pubInfo").toObject().value("workItems").toArray(),
         {games[0].second, games[1].second}},
        {"demo task, 作业题目", call(teacher, QStringLiteral("workManager/getWorkItems"), {{"workId", "9008"}}).value("workItems").toArray(),
         {QStringLiteral("动物单词连连看"), QStringLiteral("听音选词")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Items must match the expected names one to one and in order, item i against `names[i]`.
        ASSERT_EQ(c.items.size(), c.names.size());
        for (qsizetype i = 0; i < c.items.size(); ++i) {
            const QJsonArray files = c.items[i].toObject().value("files").toArray();
            ASSERT_EQ(files.size(), 1) << "one game per item";
            EXPECT_EQ(text(files[0], "fileName"), c.names[i]);
            const auto [status, body] = fetch(text(files[0], "url"));
            EXPECT_EQ(status, 200) << text(files[0], "url").toStdString();
            // "\x89PNG" is the PNG file signature, so the tile must answer a PNG picture, not an
            // error page.
            EXPECT_TRUE(body.startsWith("\x89PNG")) << "the tile draws the game's picture";
        }
    }
}

// 作业题目 shows the teacher every file the students are shown: the cloud resources, photos and
// video sent with a task join the one item whose files the items row shows, for tasks published
// here and for the demo's, and the student's detail shows the same.
TEST_F(ScreensRead, TheTeachersItemsCarryEveryFileTheStudentsSee)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    QStringList diskIds, diskNames;
    // Only the first two resources of the lesson are kept, and the loop reads the rest without
    // adding them. Their names later lead the expected list.
    for (const QJsonValue v : call(teacher, QStringLiteral("cloudteach/GetResources"), {{"lessonId", "70001"}, {"type", "0"}}).value("resources").toArray())
        if (diskIds.size() < 2) {
            diskIds << text(v, "diskId");
            diskNames << text(v, "fileName");
        }
    ASSERT_EQ(diskIds.size(), 2);
    QJsonArray sent;
    QStringList sentNames;
    const struct {
        const char* name;
        const char* extension;
        const char* type;
    } uploads[] = {{"秋游合影", "jpg", "6"}, {"黑板报", "jpg", "6"}, {"朗读视频", "mp4", "4"}};
    // Each upload is stored with its extension as the store type. Its bytes are "the bytes of "
    // followed by its name, so each file key is distinct.
    for (const auto& u : uploads) {
        const QString key = storedFile(QByteArray("the bytes of ") + u.name, QLatin1String(u.extension));
        // The size is sent as "20" for every upload, whatever the real length of its bytes.
        sent.append(QJsonObject{{"filekey", key}, {"filename", u.name}, {"fileextension", u.extension}, {"filetype", u.type}, {"filesize", "20"}});
        sentNames << QString::fromUtf8(u.name);
    }
    // Both tasks get the same attachments: the two disk ids joined by commas and the three
    // uploads.
    const QJsonObject attached{{"panfileIds", diskIds.join(u',')}, {"resources", sent}};
    // An electronic homework of type "4" with no works, then a preview of type "1" with the
    // lesson's first work. Each task's id is read right after its publish, before the next one
    // becomes the newest.
    ASSERT_TRUE(accepted(publish(teacher, QStringLiteral("4"), {}, QStringLiteral("看资源写感想"), attached)));
    const QString homework = text(newestTask(teacher), "taskId");
    const auto previews = works(teacher, QStringLiteral("1"));
    ASSERT_FALSE(previews.isEmpty());
    ASSERT_TRUE(accepted(publish(teacher, QStringLiteral("1"), {previews[0].first}, QStringLiteral("预习"), attached)));
    const QString preview = text(newestTask(teacher), "taskId");
    const devwire::Session student = as(QStringLiteral("student"));

    const struct {
        const char* what;
        QString workId;
        const char* type;
        QStringList names;
    } cases[] = {
        {"electronic homework published", homework, "4", diskNames + sentNames},
        {"preview of a lesson's work published", preview, "1", diskNames + sentNames},
        {"demo courseware task", QStringLiteral("5001"), "5", {QStringLiteral("古诗三首 板书.png")}},
        {"demo courseware homework", QStringLiteral("9005"), "5", {QStringLiteral("秋天的雨.mp4"), QStringLiteral("写作顺序.jpg"), QStringLiteral("6 秋天的雨 教学课件.ppt")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject keys{{"workId", c.workId}, {"workType", c.type}};
        const struct {
            const char* who;
            QJsonArray items;
        } views[] = {
            {"作业题目", call(teacher, QStringLiteral("workManager/getWorkItems"), keys).value("workItems").toArray()},
            {"student's detail", call(student, QStringLiteral("cloudWork/GetCloudWorkDetail"), keys).value("pubInfo").toObject().value("workItems").toArray()},
        };
        // Only the first item's files are read, since that item carries the attachments. Every
        // file's address must answer 200.
        for (const auto& v : views) {
            SCOPED_TRACE(v.who);
            ASSERT_FALSE(v.items.isEmpty());
            QStringList names;
            for (const QJsonValue f : v.items.first().toObject().value("files").toArray()) {
                names << text(f, "fileName");
                EXPECT_EQ(fetch(text(f, "url")).first, 200) << text(f, "url").toStdString();
            }
            // The names are compared as joined text so a failure prints both lists in full.
            EXPECT_EQ(names.join(u" | ").toStdString(), c.names.join(u" | ").toStdString());
        }
    }
}

TEST_F(ScreensRead, TheChosenCoursewareIsTheResourcesOfItsCard)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    // Needs at least two courseware works and publishes the first two. The test then expects the
    // card's resources in that same order.
    const auto courseware = works(teacher, QStringLiteral("5"));
    ASSERT_GE(courseware.size(), 2);
    ASSERT_TRUE(accepted(publish(teacher, QStringLiteral("5"), {courseware[0].first, courseware[1].first}, QStringLiteral("看课件"))));
    const QJsonObject card = newestTask(teacher);
    const devwire::Session student = as(QStringLiteral("student"));
    QJsonObject studentsCard;
    // The student's card is the list entry whose `workId` equals the teacher's `taskId`. If none
    // matches, its `files` is empty and the size check fails.
    for (const QJsonValue v : call(student, QStringLiteral("cloudWork/GetCloudWorks"), {{"workStatus", "0"}, {"timeline", "0"}}).value("works").toArray())
        if (text(v, "workId") == text(card, "taskId"))
            studentsCard = v.toObject();
    const struct {
        const char* what;
        QJsonArray resources;
    } cases[] = {{"cloud-teaching home", card.value("resources").toArray()}, {"student's list", studentsCard.value("files").toArray()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Exactly two resources, the i-th named after `courseware[i]`, each with an address that
        // answers 200.
        ASSERT_EQ(c.resources.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(text(c.resources[i], "fileName"), courseware[i].second);
            EXPECT_EQ(fetch(text(c.resources[i], "url")).first, 200) << text(c.resources[i], "url").toStdString();
        }
    }
}

TEST_F(ScreensRead, AChallengeCountsEveryQuestionAndTheReviewShowsTheAttempt)
{
    const devwire::Session student = as(QStringLiteral("student"));
    const QString bankId = QStringLiteral("qbank-review");
    // Loaded without review, so these are the plain questions. Every review page below must return
    // the same array.
    const QJsonArray questions = bankPage(bankId, student.userId, QString(), false).value("questions").toArray();
    ASSERT_EQ(questions.size(), 5);
    // Two of five answered, both right: not a top grade.
    QJsonObject answers{{text(questions[0], "id"), QJsonObject{{"answer", text(questions[0], "answer")}, {"isRight", true}}},
                        {text(questions[1], "id"), QJsonObject{{"answer", text(questions[1], "answer")}, {"isRight", true}}}};
    // With two of five answered, the record counts all five questions. The score text at 278 is
    // the not-passed grade.
    const QJsonObject made = challenge(student, QString(), bankId, answers);
    ASSERT_TRUE(accepted(made)) << text(made, "message").toStdString();
    const QJsonObject record = made.value("recordInfo").toObject();
    EXPECT_EQ(text(record, "totalQuenum"), u"5");
    EXPECT_EQ(text(record, "rightQuenum"), u"2");
    EXPECT_EQ(text(record, "scorecontext"), QStringLiteral("未及格"));
    // The second attempt adds a third answer, marked wrong. Attempt 1 thus holds 2 answers and
    // attempt 2 holds 3, both with 2 right.
    answers.insert(text(questions[2], "id"), QJsonObject{{"answer", "0"}, {"isRight", false}});
    ASSERT_TRUE(accepted(challenge(student, QString(), bankId, answers)));

    const devwire::Session parent = as(QStringLiteral("parent"));
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    const struct {
        const char* what;
        QString userId;
        const char* orderNum;
        const char* shownOrder;  // none: no attempt to show
        int answered;
    } cases[] = {
        {"no number: the latest", student.userId, "0", "2", 3},
        {"no number sent at all", student.userId, "", "2", 3},
        {"the first", student.userId, "1", "1", 2},
        {"the parent sees the child's", parent.userId, "0", "2", 3},
        {"a number never played", student.userId, "7", nullptr, 0},
        {"a teacher plays none", teacher.userId, "0", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject page = bankPage(bankId, c.userId, QLatin1String(c.orderNum), true);
        EXPECT_EQ(page.value("questions").toArray(), questions);
        const QJsonValue attempt = page.value("attempt");
        // `player` is false only for the teacher. `own` is true only when the student views their
        // own attempt, and false for the parent.
        EXPECT_EQ(page.value("player").toBool(), c.userId != teacher.userId) << "a teacher sees the questions alone";
        EXPECT_EQ(page.value("own").toBool(), c.userId == student.userId) << "the answers are the viewer's own";
        if (!c.shownOrder) {
            EXPECT_TRUE(attempt.isNull());
            continue;
        }
        EXPECT_EQ(text(attempt, "orderNum"), QLatin1String(c.shownOrder));
        EXPECT_EQ(text(attempt, "total"), u"5");
        EXPECT_EQ(text(attempt, "right"), u"2");
        EXPECT_EQ(attempt.toObject().value("answers").toObject().size(), c.answered);
    }
}

TEST_F(ScreensRead, TheDemoScoreBoosterHomeworkCountsItsBanksQuestions)
{
    const devwire::Session student = as(QStringLiteral("student"));
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    const QJsonObject detail = call(student, QStringLiteral("cloudWork/GetCloudWorkDetail"), {{"workId", "9004"}, {"workType", "2"}});
    const QJsonObject pubInfo = detail.value("pubInfo").toObject();
    // The demo homework's bank id comes from the student's detail. Its question count is the
    // number each screen must show.
    const qsizetype questions = bankPage(text(pubInfo, "bankId"), student.userId, QString(), false).value("questions").toArray().size();
    ASSERT_GT(questions, 0);
    QString listed;
    for (const QJsonValue v : call(student, QStringLiteral("cloudWork/GetCloudWorks"), {{"workStatus", "0"}, {"timeline", "0"}}).value("works").toArray())
        if (text(v, "workId") == u"9004")
            listed = text(v, "workItemNum");
    const struct {
        const char* where;
        QString given;
    } places[] = {
        {"student's list", listed},
        {"student's detail", text(pubInfo, "workItemNum")},
        {"teacher's items", text(call(teacher, QStringLiteral("workManager/getWorkItems"), {{"workId", "9004"}}), "workItemNum")},
    };
    for (const auto& p : places)
        EXPECT_EQ(p.given, QString::number(questions)) << p.where;
    // The seed's attempt at the homework is reviewed with its answers.
    const QJsonObject attempt = bankPage(text(pubInfo, "bankId"), student.userId, QStringLiteral("0"), true).value("attempt").toObject();
    EXPECT_EQ(attempt.value("total").toString(), QString::number(questions));
    EXPECT_EQ(attempt.value("answers").toObject().size(), questions);
}

TEST_F(ScreensRead, TheQuickCorrectionRemarkIsTheTeachersCommentInTheExchange)
{
    const devwire::Session student = as(QStringLiteral("student"));
    // The student first commits an answer to 9001, so there is an answer for the quick correction
    // to grade.
    ASSERT_TRUE(accepted(call(student, QStringLiteral("cloudWork/CommitCloudWork"),
                              {{"workId", "9001"}, {"workType", "4"}, {"content", "读了三遍"}, {"files", QJsonArray()}})));
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    const QJsonObject corrected = call(teacher, QStringLiteral("workManager/quicklyCorrect"),
                                       {{"workId", "9001"}, {"score", "1"}, {"praiseStatus", "0"}, {"content", "朗读流利，继续加油"}});
    ASSERT_TRUE(accepted(corrected)) << text(corrected, "message").toStdString();

    // Both the student and the parent must see the remark on the child's answer in the exchange.
    for (const char* account : {"student", "parent"}) {
        SCOPED_TRACE(account);
        const devwire::Session who = as(QLatin1String(account));
        const QJsonArray rows = call(who, QStringLiteral("cloudWork/GetWorkCommunation"),
                                     {{"workId", "9001"}, {"workType", "4"}, {"pubUserId", teacher.userId}, {"studentId", student.userId}, {"timeline", "0"}})
                                    .value("theirWorks")
                                    .toArray();
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(text(rows.first(), "userId"), student.userId) << "the child's own answer first";
        const QJsonArray comments = rows.first().toObject().value("comments").toArray();
        // Exactly one comment, so the remark is not repeated. It carries the teacher's id and the
        // seeded teacher name.
        ASSERT_EQ(comments.size(), 1);
        EXPECT_EQ(text(comments.first(), "commentContent"), QStringLiteral("朗读流利，继续加油"));
        EXPECT_EQ(text(comments.first(), "userId"), teacher.userId);
        EXPECT_EQ(text(comments.first(), "userName"), QStringLiteral("王老师"));
    }
}

TEST_F(ScreensRead, TheAppointmentNoticeGivesItsReceiversTheTimeAsText)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    // Read as one of its receivers, with the id sent under "userid".
    const QJsonObject received = call(teacher, QStringLiteral("notify/GetNotificationDetail"), {{"notificationid", "9102"}}, "userid");
    ASSERT_TRUE(accepted(received));
    const QString time = text(received, "time");
    // The time must be text in minute form, and `fromString` fails on anything else, including a
    // bare number.
    const QDateTime shown = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm"));
    ASSERT_TRUE(shown.isValid()) << time.toStdString();
    // Fifty hours before the seed's clock, to the minute.
    EXPECT_LE(std::abs(shown.toMSecsSinceEpoch() - (server().now() - qint64(2900) * 60000)), 120000);

    // Its sender's own screens still read the moment.
    devwire::Session sender{QStringLiteral("10006"), QString()};
    // User 10006 gets a token issued straight in the server state, so it can be used without
    // signing in.
    server().withState([&](dev::DevState& s) { sender.token = s.issueToken(sender.userId); });
    bool isNumber = false;
    // For the sender, the time must parse as a whole number, not as the receivers' text.
    text(call(sender, QStringLiteral("notify/GetNotificationDetail"), {{"notificationid", "9102"}}, "userid"), "time").toLongLong(&isNumber);
    EXPECT_TRUE(isNumber);
}

// The sent detail shows a receiver with a head as one person with their read mark, one without
// as a class with its counts: every person comes with a picture that answers, whether the seed
// gave them an avatar or not, and a class with none.
TEST_F(ScreensRead, EachPersonAmongTheSentDetailsReceiversHasAHeadThatAnswersAPicture)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    // The new notification goes to the single receiver 10009, with range and receiver type "400".
    const QJsonObject sent = call(teacher, QStringLiteral("notify/SendNotification"),
                                  {{"content", "周三教研活动改到下午"}, {"type", "3"},
                                   {"receivers", QJsonArray{QJsonObject{{"rangeId", "10009"}, {"rangeType", "400"}, {"receiverType", "400"}}}}});
    ASSERT_TRUE(accepted(sent)) << text(sent, "message").toStdString();
    // The newest sent notification is the first of the list for `sendTime` "0", read right after
    // the send.
    const QString newest = text(call(teacher, QStringLiteral("notify/GetSendNotification"), {{"sendTime", "0"}}, "userid").value("notifications").toArray().first(),
                                "notificationId");
    const struct {
        const char* what;
        QString notificationId;
        QStringList persons;  // name, and "1" when read
    } cases[] = {
        {"the demo's colleagues, one of whom read it", "9003", {"陈静", "", "刘洋", "", "周建国", "1"}},
        {"a colleague who chose no avatar", newest, {"赵老师", ""}},
        {"a class", "9001", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonArray rows = call(teacher, QStringLiteral("notify/GetNotificationDetail"), {{"notificationid", c.notificationId}, {"contentType", "3"}}, "userid")
                                    .value("receiverList")
                                    .toArray();
        ASSERT_FALSE(rows.isEmpty());
        QStringList persons;
        for (const QJsonValue row : rows) {
            const QString head = text(row, "headUrl");
            // Rows of range type "110" are the classes. They must carry no head and are left out
            // of `persons`.
            if (text(row, "rangeType") == u"110") {
                EXPECT_TRUE(head.isEmpty()) << head.toStdString();
                continue;
            }
            // The read mark is "1" only when the row's state is "1", and empty otherwise.
            persons << text(row, "rangName") << (text(row, "state") == u"1" ? QStringLiteral("1") : QString());
            const auto [status, body] = fetch(head);
            EXPECT_EQ(status, 200) << text(row, "rangName").toStdString() << " " << head.toStdString();
            // The fetched body must decode as an image, whether the seed gave that person an
            // avatar or not.
            EXPECT_FALSE(QImage::fromData(body).isNull()) << head.toStdString();
        }
        EXPECT_EQ(persons, c.persons);
    }
}

} // namespace DevWhatScreensReadServerTest
