// Local clients that would stall or swell the local server: connections that send their request
// a line at a time and never finish it, a push as large as the body cap, and a body past the cap.
// Everything talks to 127.0.0.1 only; every wait is bounded.
#include "TestSupport.h"

#include "DevPush.h"
#include "DevRawConnection.h"

#include <QJsonDocument>

#include <httplib.h>

#include <string>
#include <vector>

namespace devserverslowclient {

using devwire::RawConnection;

std::string pushBody(int payloadBytes)
{
    const QJsonObject payload{{QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), QString(payloadBytes, u'x')}}}};
    return QJsonDocument(QJsonObject{{QStringLiteral("alias"), QStringLiteral("20001")}, {QStringLiteral("payload"), payload}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

class DevServerSlowClient : public zvtest::ServerTest {};

// More slow connections than the library's pool has workers (8), each holding a half-sent request: a
// normal request is still answered at once.
TEST_F(DevServerSlowClient, HalfSentRequestsLeaveWorkersForOtherClients)
{
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 10; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server().port()));
        ASSERT_TRUE(slow.back()->connected());
        ASSERT_TRUE(slow.back()->send("POST /push/poll HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    httplib::Client client("127.0.0.1", server().port());
    client.set_read_timeout(3, 0);
    const auto res = client.Post("/push/poll", "deviceToken=t1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << "no answer while the slow connections are open";
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value("state").toString(), QStringLiteral("1"));
}

// A kept connection is closed when its next request is late, not after a second without one: the
// client that sends on it just as it closes sends its request again on a new connection, and the
// web engine refuses a page's own request that went out twice.
TEST_F(DevServerSlowClient, AnIdleKeptConnectionStaysOpenForItsNextRequest)
{
    const std::string request = "POST /push/poll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                "Content-Length: 14\r\n\r\ndeviceToken=t1";
    const auto answers = [](const std::string& received) { return devwire::count(received, "HTTP/1.1 200 OK"); };
    RawConnection client(server().port());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.send(request));
    ASSERT_TRUE(client.closedWithin(10000, true));
    // Idle past a second, when a page's script often sends again.
    EXPECT_FALSE(client.closedWithin(2500)) << "closed while idle";
    ASSERT_TRUE(client.send(request));
    for (int waited = 0; answers(client.received()) < 2 && waited < 10000; waited += 100) {
        if (client.closedWithin(100))
            break;
    }
    EXPECT_EQ(answers(client.received()), 2) << client.received();
}

// A request that keeps coming, a line or a few bytes at a time, is cut at its deadline whether
// it dawdles in its head or its body; a prompt one on a kept-alive connection is not.
TEST(DevServerRequestDeadline, ARequestSentTooSlowlyIsCutAndAPromptOneIsNot)
{
    dev::DevServerOptions options;
    options.requestDeadlineMs = 300;
    dev::DevServer server(dev::defaultDataDir(), options);
    ASSERT_TRUE(server.start(0));

    const struct {
        const char* what;
        const char* opening;
        const char* trickle;
    } cases[] = {
        {"head", "POST /push/poll HTTP/1.1\r\nHost: 127.0.0.1\r\n", "X-Slow: 1\r\n"},
        {"body", "POST /push/poll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 100000\r\n\r\n",
         "deviceToken=t1&"},
    };
    for (const auto& c : cases) {
        RawConnection slow(server.port());
        ASSERT_TRUE(slow.connected()) << c.what;
        ASSERT_TRUE(slow.send(c.opening)) << c.what;
        // A piece every 100 ms, for at most 4 s: short of the library's own 5 s wait for a read,
        // so that only a deadline for the whole request can end it.
        bool cut = false;
        for (int i = 0; i < 40 && !cut; ++i)
            cut = slow.closedWithin(100) || !slow.send(c.trickle);
        EXPECT_TRUE(cut) << c.what << " still open after 4 s";
        EXPECT_EQ(slow.received().find("200 OK"), std::string::npos) << c.what;
    }

    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    for (int i = 0; i < 3; ++i) {
        const auto res = client.Post("/push/poll", "deviceToken=t1", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << "request " << i;
        EXPECT_EQ(res->status, 200) << "request " << i;
    }
    server.stop();
}

// What a push may weigh: as much as a phone's push, no more; a larger one is refused and kept
// nowhere.
TEST_F(DevServerSlowClient, APushLargerThanAPhonePushIsRefusedAndNotKept)
{
    const struct {
        int payloadBytes;
        bool taken;
    } cases[] = {{3000, true}, {5000, false}, {1'000'000, false}};
    httplib::Client client("127.0.0.1", server().port());
    for (const auto& c : cases) {
        const int before = dev::DevPush::pendingForAlias(server(), QStringLiteral("20001"));
        const auto res = client.Post("/push/send", pushBody(c.payloadBytes), "application/json");
        ASSERT_TRUE(res) << c.payloadBytes;
        const QString state = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value("state").toString();
        EXPECT_EQ(state, c.taken ? QStringLiteral("1") : QStringLiteral("0")) << c.payloadBytes;
        EXPECT_EQ(dev::DevPush::pendingForAlias(server(), QStringLiteral("20001")), before + (c.taken ? 1 : 0)) << c.payloadBytes;
    }
}

// A body that says it is over the cap is answered "too large" at once, before any of it is
// read, on an open-API path and a raw one.
TEST_F(DevServerSlowClient, ABodyOverTheCapIsAnswered413)
{
    for (const char* path : {"/system/login", "/push/send"}) {
        RawConnection c(server().port());
        ASSERT_TRUE(c.connected()) << path;
        ASSERT_TRUE(c.send(std::string("POST ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                           + "Content-Length: " + std::to_string(dev::DevServer::kBodyLimit + 1) + "\r\n\r\n"))
            << path;
        EXPECT_TRUE(c.closedWithin(5000, true)) << path;
        EXPECT_EQ(c.received().rfind("HTTP/1.1 413", 0), 0u) << path << ": " << c.received().substr(0, 40);
    }
}

} // namespace devserverslowclient
