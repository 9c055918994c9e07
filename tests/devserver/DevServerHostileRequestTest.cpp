// The local server faced with a hostile client: paths that climb out of the data folder, an
// endless stream of requests, bodies it refuses, and passwords that must not stay in its memory.
#include "TestSupport.h"

#include "DevRawConnection.h"
#include "DevWire.h"
#include "DevWarningCollector.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <httplib.h>

#include <cstdio>
#include <string>

namespace {

using devwire::envelope;

int postStatus(int port, const std::string& target, const QJsonObject& keys, std::string* body = nullptr)
{
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Post(target, envelope(keys), "application/x-www-form-urlencoded");
    if (res && body)
        *body = res->body;
    return res ? res->status : -1;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One piece of a chunked body.
std::string chunk(const std::string& bytes)
{
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    return size + bytes + "\r\n";
}

} // namespace

// A body the server will not take ends its connection with the one answer that refuses it:
// the rest of it (here a whole request hidden in it) is never read as requests of their own. A
// length that is no count of bytes is refused at once, not after waiting for that many.
TEST(DevServerHostileRequest, ARefusedBodyEndsItsConnection)
{
    dev::DevServerOptions options;
    options.bodyLimit = 4096;
    dev::DevServer server(dev::defaultDataDir(), options);
    ASSERT_TRUE(server.start(0));
    const std::string head = "POST /push/poll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    const std::string hidden = "POST /push/poll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                               "Content-Length: 14\r\n\r\ndeviceToken=t1";
    const std::string filler(3000, 'a');
    const struct {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"chunked past the cap", head + "Transfer-Encoding: chunked\r\n\r\n" + chunk(filler) + chunk(filler) + chunk(hidden) + "0\r\n\r\n" + hidden, "413"},
        {"a length past the cap", head + "Content-Length: 5000\r\n\r\n" + hidden + std::string(5000 - hidden.size(), 'a') + hidden, "413"},
        {"a length of -1", head + "Content-Length: -1\r\n\r\n" + hidden, "400"},
        {"a length that is no number", head + "Content-Length: 1e3\r\n\r\n" + hidden, "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        devwire::RawConnection client(server.port());
        ASSERT_TRUE(client.connected());
        client.send(c.request);
        // Short of the library's own 5 s wait for a body it is promised.
        EXPECT_TRUE(client.closedWithin(4000)) << "still open: " << client.received();
        EXPECT_EQ(client.received().rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << client.received();
        EXPECT_NE(client.received().find("Connection: close"), std::string::npos) << client.received();
        EXPECT_EQ(devwire::count(client.received(), "HTTP/1.1 "), 1) << client.received();
    }
    // A body within the cap is taken, on a connection kept for the next request.
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    for (int i = 0; i < 2; ++i) {
        const auto res = client.Post("/push/poll", "deviceToken=t1", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << i;
        EXPECT_EQ(res->status, 200) << i;
    }
    server.stop();
}

// A file address the upload store does not know is answered 404 without looking for a file.
TEST(DevServerHostileRequest, AnUnknownUploadIsNotFoundWithoutALook)
{
    dev::DevServer server;
    ASSERT_TRUE(server.start(0));
    httplib::Client client("127.0.0.1", server.port());
    for (const char* target : {"/uploads/0123456789abcdef0123456789abcdef.jpg", "/uploads/", "/uploads/..%2Fschool.sqlite"}) {
        devwire::WarningCollector log;
        const auto res = client.Get(target);
        ASSERT_TRUE(res) << target;
        EXPECT_EQ(res->status, 404) << target;
        EXPECT_TRUE(log.warnings().isEmpty()) << target << ": " << log.warnings().join(u'\n').toStdString();
    }
    server.stop();
}

// Every answer comes from the school: a file in the data folder, inside it or out, never answers
// a path by itself.
TEST(DevServerHostileRequest, NoFileAnswersAPathThatHasNoHandler)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("data/answers")));
    ASSERT_TRUE(write(root.filePath(QStringLiteral("data/answers/canned.json")), R"({"state":"1","message":"canned"})"));
    ASSERT_TRUE(write(root.filePath(QStringLiteral("outside.json")), R"({"state":"1","message":"outside"})"));
    ASSERT_TRUE(write(root.filePath(QStringLiteral("data/accounts.json")), R"({"teacher":{"password":"123456"}})"));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("outside.json")), root.filePath(QStringLiteral("data/answers/link.json"))));
    dev::DevServer server(root.filePath(QStringLiteral("data")));
    ASSERT_TRUE(server.start(0));

    const struct {
        const char* target;
        int status;
    } cases[] = {
        {"/canned", 404},
        {"/../../outside", 404},
        {"/%2E%2E/%2E%2E/outside", 404},
        {"/..%2F..%2Foutside", 404},
        {"/../accounts", 404},
        {"/link", 404},  // a link out of the folder
        {"/missing", 404},
    };
    for (const auto& c : cases) {
        std::string body;
        EXPECT_EQ(postStatus(server.port(), c.target, {{QStringLiteral("n"), 1}}, &body), c.status) << c.target;
        if (c.status == 200)
            EXPECT_NE(body.find("canned"), std::string::npos) << c.target;
        else
            EXPECT_EQ(body.find("outside"), std::string::npos) << c.target;
    }
    server.stop();
}

class DevServerRequestLog : public zvtest::ServerTest {};

TEST_F(DevServerRequestLog, KeepsOnlyTheLatestRequests)
{
    server().setRequestLogLimit(3);
    httplib::Client client("127.0.0.1", server().port());
    for (int i = 0; i < 5; ++i)
        client.Get(QStringLiteral("/poll/%1").arg(i).toStdString());
    const auto kept = server().requests();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].path, QStringLiteral("poll/2"));
    EXPECT_EQ(kept[2].path, QStringLiteral("poll/4"));
    EXPECT_EQ(server().requestCount(QStringLiteral("poll/0")), 0);
}

TEST_F(DevServerRequestLog, KeepsPasswordsOnlyAsDigests)
{
    // Signed and badly signed requests alike: the handler sees the password, the log never.
    const QString password = QStringLiteral("s3cret-pw");
    for (bool goodSign : {true, false}) {
        server().clearRequests();
        httplib::Client client("127.0.0.1", server().port());
        client.Post("/system/login",
                    envelope({{QStringLiteral("userId"), QStringLiteral("teacher")}, {QStringLiteral("password"), password},
                              {QStringLiteral("extra"), QJsonObject{{QStringLiteral("newPassword"), password}}}},
                             goodSign),
                    "application/x-www-form-urlencoded");
        const dev::DevRequest seen = server().lastRequest(QStringLiteral("system/login"));
        SCOPED_TRACE(goodSign ? "signed" : "badly signed");
        const QJsonObject policy = QJsonDocument::fromJson(seen.policyJson).object();
        EXPECT_EQ(policy.value(QStringLiteral("userId")).toString(), QStringLiteral("teacher"));
        EXPECT_EQ(policy.value(QStringLiteral("password")).toString(), server().secretDigest(password));
        EXPECT_EQ(policy.value(QStringLiteral("extra")).toObject().value(QStringLiteral("newPassword")).toString(), server().secretDigest(password));
        EXPECT_FALSE(seen.policyJson.contains(password.toUtf8()));
        EXPECT_TRUE(seen.rawBody.isEmpty());
        for (const auto& [k, v] : seen.form)
            EXPECT_TRUE(k != "policy" || v.isEmpty());
        if (goodSign) {
            EXPECT_EQ(seen.keys, policy);
        }
    }
    EXPECT_NE(server().secretDigest(password), server().secretDigest(QStringLiteral("other")));
}
