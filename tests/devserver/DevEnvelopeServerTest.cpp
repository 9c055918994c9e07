// What the school makes of an envelope beyond its sign: how old it may be, what text it may
// carry into the database, and how many clients may knock at once.
#include "TestSupport.h"

#include "DevBadInput.h"
#include "DevWire.h"
#include "SchoolWrites.h"

#include "model/DevEnvelopeStore.h"
#include "model/DevHomeworkStore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "ZVEncrypt.h"

#include <httplib.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace devenvelope {

constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kYear = 365 * 24 * 60 * kMinute;

class DevEnvelope : public zvtest::ServerTest {
protected:
    // A teacher's comment, in the JSON text given, sent in an envelope stamped `time`.
    QJsonObject comment(const QByteArray& context, const QByteArray& time)
    {
        const devwire::Session teacher = devwire::signIn(server().port(), QStringLiteral("teacher"));
        const QByteArray json = R"({"answerId":"5002","context":")" + context + R"(","token":")" + teacher.token.toUtf8()
            + R"(","userId":")" + teacher.userId.toUtf8() + R"("})";
        httplib::Client client("127.0.0.1", server().port());
        const auto res = client.Post("/workManager/comment", devwire::envelopeOf(json, time), "application/x-www-form-urlencoded");
        return res ? QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object() : QJsonObject{{"httpStatus", -1}};
    }
    qint64 comments() { return zvtest::rowCount(server(), QStringLiteral("SELECT COUNT(*) FROM submission_comments")); }
};

// An envelope is good for a quarter of an hour either side of the school's time: a captured
// request cannot be sent again later, nor one dated ahead. Out of it, the refusal is the
// school's usual one and nothing is written.
TEST_F(DevEnvelope, AnEnvelopeDatedMoreThanAQuarterOfAnHourAwayIsRefusedAndWritesNothing)
{
    struct Case {
        const char* name;
        std::function<QByteArray()> time;
        bool good;
    };
    const auto from = [](qint64 offset) { return [offset] { return QByteArray::number(QDateTime::currentMSecsSinceEpoch() + offset); }; };
    const Case cases[] = {
        {"now", from(0), true},
        {"14 minutes ago", from(-14 * kMinute), true},
        {"14 minutes ahead", from(14 * kMinute), true},
        {"16 minutes ago", from(-16 * kMinute), false},
        {"16 minutes ahead", from(16 * kMinute), false},
        {"a year ago", from(-kYear), false},
        {"ten years ahead", from(10 * kYear), false},
        {"the epoch", [] { return QByteArray("1"); }, false},
        {"no number", [] { return QByteArray("soon"); }, false},
        {"none", [] { return QByteArray(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zvtest::DatabaseSnapshot before = zvtest::databaseSnapshot(server());
        const qint64 count = comments();
        const QJsonObject answer = comment("写得好", c.time());
        if (c.good) {
            EXPECT_EQ(answer.value("state"), QJsonValue("1"));
            EXPECT_EQ(comments(), count + 1);
        } else {
            EXPECT_EQ(answer.value("state"), QJsonValue("0"));
            EXPECT_FALSE(answer.value("message").toString().isEmpty());
            // The sign-in before the comment adds its token, and keeps its answer for a repeat.
            QStringList changed = zvtest::changedTables(before, zvtest::databaseSnapshot(server()));
            changed.removeAll(QStringLiteral("tokens"));
            changed.removeAll(QStringLiteral("answered_envelopes"));
            EXPECT_EQ(changed, QStringList());
        }
    }
}

// The time a test gives the school (its calendar, for publishing and deadlines) is not the
// phone's: the app stamps its envelopes with its own clock, and the school still takes them.
TEST_F(DevEnvelope, AnEnvelopeOfNowIsGoodWhateverTimeATestGivesTheSchool)
{
    const qint64 now = server().now();
    for (const qint64 set : {now + kYear, now - kYear, qint64(1700000000000)}) {
        SCOPED_TRACE(set);
        server().setClock(set);
        EXPECT_TRUE(signIn(QStringLiteral("teacher")));
        server().advanceClock(12 * 60 * kMinute);
        EXPECT_TRUE(signIn(QStringLiteral("student")));
    }
}

// Only requests that wrote are kept to answer a repeat: the reads a class makes all day would
// crowd out the writes.
TEST_F(DevEnvelope, TheSchoolKeepsTheAnswersOfWhatChangedItOnly)
{
    const devwire::Session teacher = devwire::signIn(server().port(), QStringLiteral("teacher"));
    const size_t kept = server().keptAnswers();
    EXPECT_EQ(devwire::call(server().port(), QStringLiteral("member/getUserInfo"), teacher.with({})).value("state"), QJsonValue("1"));
    EXPECT_EQ(server().keptAnswers(), kept);
    EXPECT_EQ(devwire::call(server().port(), QStringLiteral("workManager/comment"), teacher.with({{"answerId", "5002"}, {"context", "好"}}))
                  .value("state"),
              QJsonValue("1"));
    EXPECT_EQ(server().keptAnswers(), kept + 1);
}

// An envelope sent again: its answer and whether the school took it for one it answered before.
struct Sent {
    std::string body;
    bool repeated = false;
};

Sent postAgain(dev::DevServer& school, const QString& path, const std::string& envelope)
{
    httplib::Client client("127.0.0.1", school.port());
    const auto res = client.Post(("/" + path).toStdString(), envelope, "application/x-www-form-urlencoded");
    return {res ? res->body : std::string(), school.lastRequest(path).repeated};
}

// The school's memory of what it answered is in its database: a repeat after a restart (a crash
// of the server included) is answered as the first time, and writes nothing.
TEST(DevEnvelopeMemory, ARepeatAfterARestartIsAnsweredAsTheFirstAndWritesNothing)
{
    QTemporaryDir dir;
    dev::DevServerOptions options;
    options.databaseFile = dir.filePath(QStringLiteral("school.sqlite"));
    const QString path = QStringLiteral("workManager/comment");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM submission_comments");
    std::string envelope, first;
    qint64 comments = 0;
    {
        dev::DevServer school(dev::defaultDataDir(), options);
        ASSERT_TRUE(school.start(0));
        const devwire::Session teacher = devwire::signIn(school.port(), QStringLiteral("teacher"));
        envelope = devwire::envelope(teacher.with({{"answerId", "5002"}, {"context", "写得好"}}));
        first = postAgain(school, path, envelope).body;
        ASSERT_NE(first.find("\"state\":\"1\""), std::string::npos) << first;
        comments = zvtest::rowCount(school, count);
    }
    dev::DevServer school(dev::defaultDataDir(), options);
    ASSERT_TRUE(school.start(0));
    const Sent again = postAgain(school, path, envelope);
    EXPECT_TRUE(again.repeated);
    EXPECT_EQ(again.body, first);
    EXPECT_EQ(zvtest::rowCount(school, count), comments);
}

// Bounded by time, not by count: a repeat within the quarter of an hour is answered as the first
// however many other writes came since, and what is out of date is forgotten however much it is.
TEST_F(DevEnvelope, ARepeatAfter25000OtherWritesIsAnsweredAsTheFirstAndWhatIsOutOfDateGoes)
{
    const devwire::Session teacher = devwire::signIn(server().port(), QStringLiteral("teacher"));
    const QString path = QStringLiteral("workManager/comment");
    const std::string envelope = devwire::envelope(teacher.with({{"answerId", "5002"}, {"context", "写得好"}}));
    const std::string first = postAgain(server(), path, envelope).body;
    const qint64 count = comments();
    constexpr int kOthers = 25000;
    const auto fill = [&](qint64 goodUntil) {
        // Written by the store in one go, each as at the moment it was sent.
        server().withState([&](dev::DevState& s) {
            const dev::DevEnvelopeStore store(s);
            for (int i = 0; i < kOthers; ++i)
                store.remember(
                    QCryptographicHash::hash(QByteArray::number(goodUntil) + QByteArray::number(i), QCryptographicHash::Sha256),
                    goodUntil, dev::DevResponse::ok(), goodUntil - dev::DevServer::kEnvelopeWindowMs);
        });
    };
    fill(QDateTime::currentMSecsSinceEpoch() + 10 * kMinute);
    const size_t kept = server().keptAnswers();
    EXPECT_GE(kept, size_t(kOthers + 1));
    const Sent again = postAgain(server(), path, envelope);
    EXPECT_TRUE(again.repeated);
    EXPECT_EQ(again.body, first);
    EXPECT_EQ(comments(), count);

    // As many again, out of date: the next write forgets them all, and keeps its own.
    fill(QDateTime::currentMSecsSinceEpoch() - 1);
    EXPECT_EQ(server().keptAnswers(), kept + kOthers);
    EXPECT_EQ(
        devwire::call(server().port(), path, teacher.with({{"answerId", "5002"}, {"context", "又写了一次"}})).value("state"),
        QJsonValue("1"));
    EXPECT_EQ(server().keptAnswers(), kept + 1);
}

// The answer is kept in the transaction of the change it answers: a request that fails part-way
// leaves neither, one that goes through both.
TEST_F(DevEnvelope, AnAnswerIsKeptWithItsChangeOrNotAtAll)
{
    const devwire::Session teacher = devwire::signIn(server().port(), QStringLiteral("teacher"));
    server().registerHandler(QStringLiteral("test/halfway"), [](const dev::DevRequest& r, dev::DevState& s) -> dev::DevResponse {
        dev::DevHomeworkStore(s).addComment(QStringLiteral("5002"), QStringLiteral("10001"), QStringLiteral("半截"), s.now());
        if (r.keys.value(QStringLiteral("fail")).toString() == u"1")
            throw dev::DevDbError("the disk is full");
        return dev::DevResponse::ok();
    });
    const size_t kept = server().keptAnswers();
    const qint64 count = comments();
    EXPECT_EQ(devwire::call(server().port(), QStringLiteral("test/halfway"), teacher.with({{"fail", "1"}})).value("httpStatus"),
              QJsonValue(500));
    EXPECT_EQ(server().keptAnswers(), kept);
    EXPECT_EQ(comments(), count);
    EXPECT_EQ(devwire::call(server().port(), QStringLiteral("test/halfway"), teacher.with({{"fail", "0"}})).value("state"),
              QJsonValue("1"));
    EXPECT_EQ(server().keptAnswers(), kept + 1);
    EXPECT_EQ(comments(), count + 1);
}

// An envelope spelt otherwise, carrying the same keys at the same time, is the same request: a
// client that re-escapes, re-encodes or re-formats what it sends again gets the first answer,
// and the comment is written once.
TEST_F(DevEnvelope, AnEnvelopeSpeltOtherwiseIsTheSameRequestAndWritesOnce)
{
    const devwire::Session teacher = devwire::signIn(server().port(), QStringLiteral("teacher"));
    // The parts of an envelope before they are put together: JSON, its sign, the escaped policy, the time.
    struct Parts {
        QByteArray json, sign, policy, time;
        std::string body() const { return ("policy=" + policy + "&sign=" + sign + "&time=" + time).toStdString(); }
    };
    const auto partsOf = [](const QByteArray& json, const QByteArray& time) {
        return Parts{json, dev::md5Hex(json), QUrl::toPercentEncoding(QUrl::toPercentEncoding(ZVEncrypt::encrypt(QString::fromUtf8(json)))), time};
    };
    // Escapes in lower case, at either layer of the policy's escaping.
    const auto lowerEscapes = [](QByteArray policy) {
        static const QRegularExpression escape(QStringLiteral("%(25)?([0-9A-F]{2})"));
        QString text = QString::fromLatin1(policy);
        QString out;
        qsizetype last = 0;
        for (const QRegularExpressionMatch& m : escape.globalMatch(text)) {
            out += text.mid(last, m.capturedStart() - last) + m.captured(0).toLower();
            last = m.capturedEnd();
        }
        return (out + text.mid(last)).toLatin1();
    };
    const auto respelt = [&](Parts p, const std::function<void(Parts&)>& change) {
        change(p);
        return p;
    };
    struct Case {
        const char* name;
        std::function<void(Parts&)> change;
    };
    const Case cases[] = {
        {"the time with a leading zero", [](Parts& p) { p.time = "0" + p.time; }},
        {"the time with a plus sign", [](Parts& p) { p.time = "%2B" + p.time; }},
        {"the time with a trailing space", [](Parts& p) { p.time += "%20"; }},
        {"escapes in lower case", [&](Parts& p) { p.policy = lowerEscapes(p.policy); }},
        {"= escaped once", [](Parts& p) { p.policy.replace("%253D", "%3D"); }},
        {"= not escaped", [](Parts& p) { p.policy.replace("%253D", "="); }},
        {"the JSON spaced and in another order, signed anew", [&](Parts& p) {
             const QJsonObject keys = QJsonDocument::fromJson(p.json).object();
             QByteArray json = "{ ";
             for (auto it = keys.end(); it != keys.begin();) {
                 --it;
                 json += "\"" + it.key().toUtf8() + "\" : " + QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Compact).mid(1).chopped(1) + " , ";
             }
             json.chop(3);
             json += " }";
             p = partsOf(json, p.time);
         }},
    };
    const QString path = QStringLiteral("workManager/comment");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject keys = teacher.with({{"answerId", "5002"}, {"context", QStringLiteral("第%1条").arg(++n)}});
        const Parts first = partsOf(QJsonDocument(keys).toJson(QJsonDocument::Compact), QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
        // Every padded policy carries an "=" to spell otherwise.
        ASSERT_TRUE(first.policy.contains("%253D"));
        const qint64 count = comments();
        const Sent applied = postAgain(server(), path, first.body());
        ASSERT_NE(applied.body.find(R"("state":"1")"), std::string::npos) << applied.body;
        const Sent again = postAgain(server(), path, respelt(first, c.change).body());
        EXPECT_TRUE(again.repeated);
        EXPECT_EQ(again.body, applied.body);
        EXPECT_EQ(comments(), count + 1);
    }
}

// Keys of a kind no path reads are refused whole, before anything is written, with a message
// that says which key is wrong. A number sent for a text and a text for a number stay good.
TEST_F(DevEnvelope, AKeyOfTheWrongKindIsRefusedByNameAndWritesNothing)
{
    const devwire::Session teacher = devwire::signIn(server().port(), QStringLiteral("teacher"));
    const QByteArray signedIn = R"("token":")" + teacher.token.toUtf8() + R"(","userId":")" + teacher.userId.toUtf8() + R"(")";
    const QByteArray comment = R"({"answerId":"5002","context":"写得好",)" + signedIn + "}";
    const QByteArray notice = R"({"content":"明天春游","type":"1","receivers":[{"rangeId":"302","rangeType":"110","receiverType":"100"}],)" + signedIn + "}";
    const auto now = [] { return QByteArray::number(QDateTime::currentMSecsSinceEpoch()); };
    struct Case {
        const char* name;
        const char* path;
        QByteArray json;
        QByteArray from, to;  // replaced in the JSON
        std::function<QByteArray()> time;
        QString message;  // empty: accepted
    };
    const Case cases[] = {
        {"a list for the user", "workManager/comment", comment, R"("userId":")" + teacher.userId.toUtf8() + R"(")",
         R"("userId":[")" + teacher.userId.toUtf8() + R"("])", now, QStringLiteral("参数错误：userId应为文字或数字")},
        {"an object for the user", "workManager/comment", comment, R"("userId":")" + teacher.userId.toUtf8() + R"(")",
         R"("userId":{"id":")" + teacher.userId.toUtf8() + R"("})", now, QStringLiteral("参数错误：userId应为文字或数字")},
        {"a list for the text", "workManager/comment", comment, R"("context":"写得好")", R"("context":["写得好"])", now,
         QStringLiteral("参数错误：context应为文字或数字")},
        {"an id with a fraction", "workManager/comment", comment, R"("answerId":"5002")", R"("answerId":5002.0000000001)", now,
         QStringLiteral("参数错误：answerId应为整数")},
        {"an id past any whole number", "workManager/comment", comment, R"("answerId":"5002")", R"("answerId":1e20)", now,
         QStringLiteral("参数错误：answerId超出范围")},
        {"an id no machine holds", "workManager/comment", comment, R"("answerId":"5002")", R"("answerId":1e400)", now,
         QStringLiteral("参数错误：answerId不是有效的数字")},
        {"a list inside a receiver", "notify/SendNotification", notice, R"("rangeId":"302")", R"("rangeId":["302"])", now,
         QStringLiteral("参数错误：rangeId应为文字或数字")},
        {"a policy that is a list", "workManager/comment", "[" + comment + "]", {}, {}, now, QStringLiteral("参数错误：policy不是JSON对象")},
        {"no time", "workManager/comment", comment, {}, {}, [] { return QByteArray(); }, QStringLiteral("参数错误：缺少time")},
        {"a time that is no number", "workManager/comment", comment, {}, {}, [] { return QByteArray("soon"); },
         QStringLiteral("参数错误：time应为毫秒数")},
        {"the id as a number", "workManager/comment", comment, R"("answerId":"5002")", R"("answerId":5002)", now, {}},
        {"the user as a number", "workManager/comment", comment, R"("userId":")" + teacher.userId.toUtf8() + R"(")",
         R"("userId":)" + teacher.userId.toUtf8(), now, {}},
        {"the text as a number", "workManager/comment", comment, R"("context":"写得好")", R"("context":100)", now, {}},
        {"a notice as the app sends it", "notify/SendNotification", notice, {}, {}, now, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray json = c.json;
        if (!c.from.isEmpty()) {
            ASSERT_TRUE(json.contains(c.from));
            json.replace(c.from, c.to);
        }
        const zvtest::DatabaseSnapshot before = zvtest::databaseSnapshot(server());
        httplib::Client client("127.0.0.1", server().port());
        const auto res = client.Post(("/" + QByteArray(c.path)).toStdString(), devwire::envelopeOf(json, c.time()), "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
        const QStringList changed = zvtest::changedTables(before, zvtest::databaseSnapshot(server()));
        if (c.message.isEmpty()) {
            EXPECT_EQ(answer.value("state"), QJsonValue("1")) << res->body;
            EXPECT_FALSE(changed.isEmpty());
        } else {
            EXPECT_EQ(answer.value("state"), QJsonValue("0"));
            EXPECT_EQ(answer.value("message").toString(), c.message);
            EXPECT_EQ(changed, QStringList());
        }
    }
}

// The socket this process holds at the local end of a connection to or from the port, or -1.
int connectedSocket(int port, bool local)
{
    for (int fd = 0; fd < 4096; ++fd) {
        int listening = 1;
        socklen_t size = sizeof listening;
        sockaddr_in address{};
        socklen_t addressSize = sizeof address;
        const int got = local ? ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressSize)
                              : ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &addressSize);
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && !listening && got == 0
            && address.sin_family == AF_INET && ntohs(address.sin_port) == port)
            return fd;
    }
    return -1;
}

// An answer goes out as a head and a body. Held back for the head's acknowledgement, which the
// phone delays, the body of every answer on a kept connection would wait 40 ms: the school's end
// of each connection sends at once.
TEST_F(DevEnvelope, TheSchoolSendsItsAnswersWithNoDelay)
{
    httplib::Client client("127.0.0.1", server().port());
    client.set_keep_alive(true);
    // The connection stays open after its first answer, until the client goes.
    ASSERT_TRUE(client.Get("/download.html"));
    const int school = connectedSocket(server().port(), true);
    ASSERT_GE(school, 0);
    int noDelay = 0;
    socklen_t size = sizeof noDelay;
    ASSERT_EQ(::getsockopt(school, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
    EXPECT_NE(noDelay, 0);
}

// The socket this process listens on at the port, or -1.
int listeningSocket(int port)
{
    for (int fd = 0; fd < 4096; ++fd) {
        int listening = 0;
        socklen_t size = sizeof listening;
        sockaddr_in address{};
        socklen_t addressSize = sizeof address;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressSize) == 0 && address.sin_family == AF_INET
            && ntohs(address.sin_port) == port)
            return fd;
    }
    return -1;
}

// A class signing in at once: the connections the server has not taken yet wait in its listen
// queue, and any the queue has no room for are turned away at the door. The library's own queue
// holds five.
TEST_F(DevEnvelope, TheListenQueueHoldsAClassSigningInAtOnce)
{
    const int fd = listeningSocket(server().port());
    ASSERT_GE(fd, 0);
    tcp_info info{};
    socklen_t size = sizeof info;
    ASSERT_EQ(::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size), 0);
    // For a listening socket the kernel reports the queue's length where a connection's
    // selective acknowledgements would be; it is capped by the system's net.core.somaxconn.
    QFile cap(QStringLiteral("/proc/sys/net/core/somaxconn"));
    const int most = cap.open(QIODevice::ReadOnly) ? cap.readAll().trimmed().toInt() : 4096;
    EXPECT_GE(int(info.tcpi_sacked), std::min(200, most));
}

} // namespace devenvelope
