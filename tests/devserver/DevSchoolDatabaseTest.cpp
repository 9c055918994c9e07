// The local server's school lives in one database file: what a request wrote is there after a
// restart, a reset brings back the demo school, a request is all or nothing, and a teacher's and
// a student's windows can talk to it at the same time.
#include "DevBadInput.h"
#include "DevWire.h"
#include "model/DevDatabase.h"
#include "model/DevSchoolStore.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

using devwire::call;

// Flattens a class list answer, grades then classes then classId, in order; missing keys give an
// empty list, e.g. grades holding 301 and 302, then 401, give [301, 302, 401].
QStringList classIdsOf(const QJsonObject& classListAnswer)
{
    QStringList ids;
    for (const QJsonValue g : classListAnswer.value(QStringLiteral("grades")).toArray())
        for (const QJsonValue c : g.toObject().value(QStringLiteral("classes")).toArray())
            ids.append(c.toObject().value(QStringLiteral("classId")).toString());
    return ids;
}

// The classes the teacher teaches, asked with isGetAllClass "0"; used to check whether a class was
// kept.
QJsonObject taughtClasses(int port, const devwire::Session& teacher)
{
    return call(port, QStringLiteral("member/GetClasses"), teacher.with({{QStringLiteral("isGetAllClass"), QStringLiteral("0")}}));
}

// Fixture whose servers all use school.sqlite in a temporary directory that lives as long as the
// test, so successive opens within one test share a file and separate tests never do.
class SchoolFile : public ::testing::Test {
protected:
    std::unique_ptr<dev::DevServer> open(bool reset = false)
    {
        auto server = std::make_unique<dev::DevServer>(dev::defaultDataDir(), dev::DevServerOptions{m_dir.filePath(QStringLiteral("school.sqlite")), reset});
        // EXPECT because the function returns a value; later calls reach the server through
        // port(), whatever port it ended up on.
        EXPECT_TRUE(server->start(0));
        return server;
    }
    QTemporaryDir m_dir;
};

// A class added and a password changed survive a restart; opening with reset removes the class and
// the old password works again.
TEST_F(SchoolFile, WhatWasWrittenOutlivesTheServerAndAResetBringsBackTheDemoSchool)
{
    {
        // Each block's server is destroyed at its closing brace before the next one opens the same
        // file.
        auto server = open();
        const devwire::Session teacher = devwire::signIn(server->port(), QStringLiteral("teacher"));
        ASSERT_FALSE(teacher.token.isEmpty());
        EXPECT_EQ(call(server->port(), QStringLiteral("member/teacherAddClass"), teacher.with({{QStringLiteral("classId"), QStringLiteral("401")}}))
                      .value(QStringLiteral("state")),
                  QStringLiteral("1"));
        EXPECT_EQ(call(server->port(), QStringLiteral("system/resetPasswordByOldPassword"),
                       teacher.with({{QStringLiteral("oldPassword"), QStringLiteral("123456")}, {QStringLiteral("newPassword"), QStringLiteral("654321")}}))
                      .value(QStringLiteral("state")),
                  QStringLiteral("1"));
    }
    {
        auto server = open();
        // After the restart the old password no longer signs in and the new one does, so the
        // change was written to the file.
        EXPECT_TRUE(devwire::signIn(server->port(), QStringLiteral("teacher")).token.isEmpty());
        const devwire::Session teacher = devwire::signIn(server->port(), QStringLiteral("teacher"), QStringLiteral("654321"));
        ASSERT_FALSE(teacher.token.isEmpty());
        EXPECT_TRUE(classIdsOf(taughtClasses(server->port(), teacher)).contains(QStringLiteral("401")));
    }
    {
        // After the reset the demo password signs in again and class 401 is gone.
        auto server = open(/*reset=*/true);
        const devwire::Session teacher = devwire::signIn(server->port(), QStringLiteral("teacher"));
        ASSERT_FALSE(teacher.token.isEmpty());
        EXPECT_FALSE(classIdsOf(taughtClasses(server->port(), teacher)).contains(QStringLiteral("401")));
    }
}

// The app's main road across a restart: a task published, handed in and graded before is there,
// with its grade, after.
TEST_F(SchoolFile, APublishedTaskItsHandInAndItsGradeOutliveTheServer)
{
    // Finds the task published below by its content; an empty id if it is absent.
    const auto task = [](const QJsonObject& myTasks) {
        const QJsonArray items = myTasks.value(QStringLiteral("taskItems")).toArray();
        for (const QJsonValue v : items)
            if (v.toObject().value(QStringLiteral("content")).toString() == u"重启之前发布")
                return v.toObject().value(QStringLiteral("taskId")).toString();
        return QString();
    };
    QString taskId;
    {
        auto server = open();
        const int port = server->port();
        const devwire::Session teacher = devwire::signIn(port, QStringLiteral("teacher"));
        const devwire::Session student = devwire::signIn(port, QStringLiteral("student"));
        const QJsonObject publish{{"unitId", "70007"}, {"taskType", "4"}, {"taskItemIds", ""}, {"publishTime", ""}, {"workType", ""},
                                  {"requireCommitTime", "1"}, {"requireCommitType", "1"}, {"needArchive", "0"}, {"panfileIds", ""},
                                  {"englishWords", ""}, {"content", "重启之前发布"}, {"classes", QJsonArray{"302"}}};
        ASSERT_EQ(call(port, QStringLiteral("cloudteach/PublishTask"), teacher.with(publish)).value(QStringLiteral("state")), QStringLiteral("1"));
        taskId = task(call(port, QStringLiteral("cloudteach/GetMyTasks"), teacher.with({{"timeline", "0"}})));
        ASSERT_FALSE(taskId.isEmpty());
        // The student hands the task in, the teacher sees exactly one hand-in and grades it 1
        // through its answerId.
        ASSERT_EQ(call(port, QStringLiteral("cloudWork/CommitCloudWork"),
                       student.with({{"workId", taskId}, {"workType", "4"}, {"content", "交了"}, {"score", ""}, {"files", QJsonArray()}, {"challengeId", ""}}))
                      .value(QStringLiteral("state")),
                  QStringLiteral("1"));
        const QJsonArray handedIn = call(port, QStringLiteral("workManager/getWorkFinishStatus"),
                                         teacher.with({{"workId", taskId}, {"classId", "302"}, {"className", ""}, {"workType", "4"}}))
                                        .value(QStringLiteral("commitUsers"))
                                        .toArray();
        ASSERT_EQ(handedIn.size(), 1);
        const QString answerId = handedIn.first().toObject().value(QStringLiteral("answerId")).toString();
        ASSERT_EQ(call(port, QStringLiteral("workManager/score"), teacher.with({{"answerId", answerId}, {"score", "1"}})).value(QStringLiteral("state")),
                  QStringLiteral("1"));
    }
    // After the restart the teacher still lists the task under the same id.
    auto server = open();
    const int port = server->port();
    EXPECT_EQ(task(call(port, QStringLiteral("cloudteach/GetMyTasks"), devwire::signIn(port, QStringLiteral("teacher")).with({{"timeline", "0"}}))), taskId);
    // Both the student and the parent read the detail and see the grade 1.
    for (const char* account : {"student", "parent"}) {
        const QJsonObject detail = call(port, QStringLiteral("cloudWork/GetCloudWorkDetail"),
                                        devwire::signIn(port, QLatin1String(account)).with({{"workId", taskId}, {"workType", "4"}}));
        EXPECT_EQ(detail.value(QStringLiteral("correctInfo")).toObject().value(QStringLiteral("score")).toString(), u"1") << account;
    }
}

TEST_F(SchoolFile, ADatabaseOfAnotherLayoutIsMadeAnewFromTheDemoData)
{
    {
        auto server = open();
        // withState runs code on the server's own state; here it empties the tokens table and adds
        // a table the server's layout does not have.
        server->withState([](dev::DevState& s) {
            dev::Sql::run(s, QStringLiteral("DELETE FROM tokens"));
            dev::Sql::run(s, QStringLiteral("CREATE TABLE leftover(x)"));
        });
        // The stopped server still gives access to its state, where user_version is set to 999, a
        // layout this server does not use.
        server->stop();
        server->withState([](dev::DevState& s) { dev::Sql::run(s, QStringLiteral("PRAGMA user_version=999")); });
    }
    auto server = open();
    bool leftover = true;
    server->withState([&](dev::DevState& s) {
        // On reopening, the extra table is gone, so the file was rebuilt from the demo data rather
        // than kept; the student signs in again even though every token was deleted.
        leftover = s.db->connection().tables().contains(QStringLiteral("leftover"));
    });
    EXPECT_FALSE(leftover);
    EXPECT_FALSE(devwire::signIn(server->port(), QStringLiteral("student")).token.isEmpty());
}

// The layout before whole-number task ids kept "t…" ids, which the app reads as 0: a database
// of it is made anew.
TEST_F(SchoolFile, ADatabaseKeptFromTheLayoutOfLetteredTaskIdsIsMadeAnew)
{
    int layout = 0;
    {
        auto server = open();
        server->stop();
        // Reads the current user_version, adds a homework row with a lettered id, then rewrites
        // the version as 400000 plus its last five digits, e.g. 500012 becomes 400012.
        server->withState([&](dev::DevState& s) {
            layout = dev::Sql::scalar(s, QStringLiteral("PRAGMA user_version")).toInt();
            dev::Sql::run(s, QStringLiteral("INSERT INTO homework(work_id, publisher_id, work_type, publish_time, deadline, is_task)"
                                            " VALUES('t5003', '10001', '1', 1, 2, 1)"));
            // The same stores, at layout 4.
            dev::Sql::run(s, QStringLiteral("PRAGMA user_version=%1").arg(400000 + layout % 100000));
        });
    }
    // Reopened, the file is back at the current layout and no lettered task id remains.
    auto server = open();
    server->withState([&](dev::DevState& s) {
        EXPECT_EQ(dev::Sql::scalar(s, QStringLiteral("PRAGMA user_version")).toInt(), layout);
        EXPECT_EQ(dev::Sql::scalar(s, QStringLiteral("SELECT COUNT(*) FROM homework WHERE work_id LIKE 't%'")).toInt(), 0);
    });
}

// The stored teacher password is not empty and does not contain the demo password used to sign in
// elsewhere.
TEST_F(SchoolFile, PasswordsAreNeverKeptAsTyped)
{
    auto server = open();
    QByteArray stored;
    server->withState([&](dev::DevState& s) {
        stored = dev::Sql::scalar(s, QStringLiteral("SELECT password FROM accounts WHERE name = 'teacher'")).toByteArray();
    });
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains("123456"));
}

// Each test of this fixture has its own running server from ServerTest.
class SchoolTransactions : public zvtest::ServerTest {};

// A handler that writes and then fails half-way, in whatever way, leaves nothing behind; one
// that writes and then refuses, in any of the ways the servers say no, does not either. Either
// way the transaction is over: the next request writes at once.
TEST_F(SchoolTransactions, ARequestThatFailsOrIsRefusedWritesNothing)
{
    // Writes a class for teacher 10001 straight through the store, within whatever transaction the
    // caller holds.
    const auto addClass = [](dev::DevState& s, const QString& classId) { dev::DevSchoolStore(s).addTeacherClass(QStringLiteral("10001"), classId); };
    using Ending = std::function<dev::DevResponse()>;
    // Each way a handler can end after writing, with the HTTP status the client should see.
    const struct {
        const char* what;
        Ending end;
        int httpStatus;
    } endings[] = {
        {"a failed statement", [] () -> dev::DevResponse { throw dev::DevDbError("the disk is full"); }, 500},
        {"any other exception", [] () -> dev::DevResponse { throw std::runtime_error("a fault of the handler"); }, 500},
        {"a refusal", [] { return dev::DevResponse::refuse(QStringLiteral("不行")); }, 200},
        {"the upload server's no", [] { return dev::DevResponse::json({{QStringLiteral("Status"), false}}); }, 200},
        {"the avatar path's no", [] { return dev::DevResponse::json({{QStringLiteral("Status"), 0}}); }, 200},
    };
    // Set by the loop before each call and read by the handler registered once below.
    const Ending* ending = nullptr;
    // Writes class 501 and then ends as the current ending says.
    server().registerHandler(QStringLiteral("test/writeThenEnd"), [&](const dev::DevRequest&, dev::DevState& s) {
        addClass(s, QStringLiteral("501"));
        return (*ending)();
    });
    // A plain write of the requested class, answered ok, to show the next request is not blocked.
    server().registerHandler(QStringLiteral("test/write"), [&](const dev::DevRequest& r, dev::DevState& s) {
        addClass(s, r.keys.value(QStringLiteral("classId")).toString());
        return dev::DevResponse::ok();
    });
    // Reads the teacher's classes straight from the state rather than through a request.
    const auto taught = [&](const char* classId) {
        QJsonObject classes;
        server().withState([&](dev::DevState& s) { classes = dev::DevSchoolStore(s).teacherClasses(QStringLiteral("10001")); });
        return classes.contains(QLatin1String(classId));
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.what);
        ending = &e.end;
        // For a 200 ending, the answer must equal the body a fresh call of the same ending
        // produces; otherwise only the HTTP status is checked. Either way class 501 must be
        // absent.
        const QJsonObject answer = call(server().port(), QStringLiteral("test/writeThenEnd"), {});
        // A refusal reaches the client as the handler gave it; a failure as a server error.
        if (e.httpStatus == 200)
            EXPECT_EQ(answer, QJsonDocument::fromJson(e.end().body).object());
        else
            EXPECT_EQ(answer.value(QStringLiteral("httpStatus")).toInt(), e.httpStatus);
        EXPECT_FALSE(taught("501"));
    }
    // Every request after those wrote at once, whichever of the server's threads it ran on.
    for (const char* classId : {"401", "402"}) {
        // Classes 401 and 402 are each written and then visible.
        EXPECT_EQ(call(server().port(), QStringLiteral("test/write"), {{QStringLiteral("classId"), QLatin1String(classId)}}).value(QStringLiteral("state")),
                  QStringLiteral("1"));
        EXPECT_TRUE(taught(classId));
    }
}

// A teacher adding and removing a class while a student and a parent read theirs, each on a
// connection of its own: every request is answered, and the school ends as the teacher left it.
TEST_F(SchoolTransactions, ATeacherAndAStudentAtOnce)
{
    // Three threads, teacher, student and parent, each send 15 requests over their own
    // connections.
    const int port = server().port();
    const devwire::Session teacher = devwire::signIn(port, QStringLiteral("teacher"));
    const devwire::Session student = devwire::signIn(port, QStringLiteral("student"));
    const devwire::Session parent = devwire::signIn(port, QStringLiteral("parent"));
    ASSERT_FALSE(teacher.token.isEmpty());
    // Atomic because all three threads may count a failure.
    std::atomic<int> failures{0};
    std::vector<std::thread> windows;
    // Even turns add class 402, odd turns delete it: turns 0 to 14 make eight adds and seven
    // deletes, the last an add.
    windows.emplace_back([&] {
        for (int i = 0; i < 15; ++i) {
            const QString path = i % 2 ? QStringLiteral("member/deleteTeacherClass") : QStringLiteral("member/teacherAddClass");
            if (call(port, path, teacher.with({{QStringLiteral("classId"), QStringLiteral("402")}})).value(QStringLiteral("state")).toString() != u"1")
                ++failures;
        }
    });
    // Each reader must see class 302 on every read; the pointer is captured by value because the
    // loop variable changes.
    for (const devwire::Session* reader : {&student, &parent}) {
        windows.emplace_back([&, reader] {
            for (int i = 0; i < 15; ++i)
                if (!classIdsOf(call(port, QStringLiteral("member/GetClasses"), reader->with({{QStringLiteral("isGetAllClass"), QStringLiteral("0")}})))
                         .contains(QStringLiteral("302")))
                    ++failures;
        });
    }
    // All threads are joined before the failure count is read.
    for (auto& t : windows)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    // Fifteen turns, the last an add.
    EXPECT_TRUE(classIdsOf(taughtClasses(port, teacher)).contains(QStringLiteral("402")));
}

// The verification mail's link, opened once, binds the address; a second opening does nothing.
TEST_F(SchoolTransactions, TheVerificationLinkBindsTheAddressOnce)
{
    const int port = server().port();
    const devwire::Session parent = devwire::signIn(port, QStringLiteral("parent"));
    const auto emailStatus = [&] {
        return call(port, QStringLiteral("member/getUserInfo"), parent.with({})).value(QStringLiteral("user")).toObject().value(QStringLiteral("emailStatus"));
    };
    // Asking for the mail moves emailStatus to "3"; opening the link moves it to "2".
    ASSERT_EQ(call(port, QStringLiteral("system/sendBindEmailByEmail"), parent.with({{QStringLiteral("email"), QStringLiteral("dad@zarvo.test")}}))
                  .value(QStringLiteral("state")),
              QStringLiteral("1"));
    EXPECT_EQ(emailStatus(), QStringLiteral("3"));
    QString token;
    server().withState([&](dev::DevState& s) {
        // The link's token is read from the confirmation row for the address.
        token = dev::Sql::scalar(s, QStringLiteral("SELECT token FROM email_confirmations WHERE email = 'dad@zarvo.test'")).toString();
    });
    ASSERT_FALSE(token.isEmpty());
    // The first opening answers 200, a second opening of the same token 404, and a token that was
    // never issued 404 as well.
    httplib::Client browser("127.0.0.1", port);
    const auto opened = browser.Get(("/mail/confirm/" + token).toStdString());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 200);
    EXPECT_EQ(emailStatus(), QStringLiteral("2"));
    const auto again = browser.Get(("/mail/confirm/" + token).toStdString());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 404);
    EXPECT_EQ(browser.Get("/mail/confirm/made-up")->status, 404);
}

// The signature editor takes 100 characters, and so does the account.
TEST_F(SchoolTransactions, ASignatureOfAHundredCharactersIsKept)
{
    const int port = server().port();
    const devwire::Session student = devwire::signIn(port, QStringLiteral("student"));
    // Saves a signature of the given number of copies of one character: 100 is accepted, 101
    // refused with "0", and the stored signature stays the 100-character one.
    const auto save = [&](int length) {
        return call(port, QStringLiteral("member/updateUserInfo"), student.with({{QStringLiteral("signature"), QString(length, u'学')}}))
            .value(QStringLiteral("state"))
            .toString();
    };
    EXPECT_EQ(save(100), QStringLiteral("1"));
    EXPECT_EQ(save(101), QStringLiteral("0"));
    EXPECT_EQ(call(port, QStringLiteral("member/getUserInfo"), student.with({})).value(QStringLiteral("user")).toObject().value(QStringLiteral("signature")),
              QString(100, u'学'));
}

// A number read as a text is its decimal text, whatever its size, never an empty text nor
// whatever a cast happened to give; as a whole number it is one only while it is whole and fits.
// An id sent as a number past any the school reads is refused by name, and nothing is written.
TEST_F(SchoolTransactions, ANumberReadsAsItsDecimalTextAndAnIdPastAnyWholeNumberWritesNothing)
{
    // Each case: a JSON value, the text jsonField must give for it, and whether jsonInteger
    // accepts it as a whole number. 9223372036854775808.0 is 2^63, one past the largest qint64, so
    // it reads as its shortest decimal and is not whole; -2^63 fits exactly and is.
    // 9007199254740993 survives only because it is stored as a qint64. 1e-7 is written out
    // positionally.
    const struct {
        QJsonValue value;
        QString read;
        bool whole;
    } cases[] = {
        {1e300, QStringLiteral("1") + QString(300, u'0'), false},
        {-1e21, "-1000000000000000000000", false},
        {9223372036854775808.0, "9223372036854776000", false},
        {-9223372036854775808.0, "-9223372036854775808", true},
        {9007199254740992.0, "9007199254740992", true},
        {qint64(9007199254740993), "9007199254740993", true},
        {10001, "10001", true},
        {0.5, "0.5", false},
        {-1.25, "-1.25", false},
        {1e-7, "0.0000001", false},
        {0.1, "0.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read.toStdString());
        EXPECT_EQ(dev::jsonField(QJsonObject{{QStringLiteral("id"), c.value}}, "id"), c.read);
        EXPECT_EQ(dev::jsonInteger(c.value).has_value(), c.whole);
    }
    const devwire::Session teacher = devwire::signIn(server().port(), QStringLiteral("teacher"));
    ASSERT_FALSE(teacher.token.isEmpty());
    QJsonObject keys = teacher.with({{QStringLiteral("classId"), QStringLiteral("401")}});
    // userId is sent as the number 1e300 over the signed-in one; the request must be refused by
    // naming the key.
    keys.insert(QStringLiteral("userId"), 1e300);
    // A snapshot of the whole database, compared after the refusal to show nothing was written.
    const zvtest::DatabaseSnapshot before = zvtest::databaseSnapshot(server());
    const QJsonObject answer = call(server().port(), QStringLiteral("member/teacherAddClass"), keys);
    EXPECT_EQ(answer.value(QStringLiteral("state")), QStringLiteral("0"));
    EXPECT_EQ(answer.value(QStringLiteral("message")), QStringLiteral("参数错误：userId超出范围"));
    EXPECT_EQ(zvtest::databaseSnapshot(server()), before);
    EXPECT_FALSE(classIdsOf(taughtClasses(server().port(), teacher)).contains(QStringLiteral("401")));
}

TEST_F(SchoolTransactions, TheServerKeepsAClockOfItsOwn)
{
    // setClock fixes now() in milliseconds; advanceClock adds two hours, 7,200,000 ms;
    // useRealClock goes back to the real clock, which reads later than that fixed value.
    server().setClock(1700000000000);
    EXPECT_EQ(server().now(), 1700000000000);
    server().advanceClock(2 * 3600 * 1000);
    EXPECT_EQ(server().now(), 1700000000000 + 2 * 3600 * 1000);
    server().useRealClock();
    EXPECT_GT(server().now(), 1700000000000 + 2 * 3600 * 1000);
}

} // namespace
