// Local clients that would stall or swell the local server: connections that send their request
// a line at a time and never finish it, many kept idle between requests, many sending slowly at
// once, a push as large as the body cap, and a body past the cap.
// Everything talks to 127.0.0.1 only; every wait is bounded.
#include "TestSupport.h"

#include "DevHttpListener.h"
#include "DevPush.h"
#include "DevRawConnection.h"

#include <QJsonDocument>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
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

// Connections kept idle after an answer, three times as many as the server has workers (a few
// phones with web pages open, whose engines each keep several): each had its answer, a new client
// is answered at once, and each idle one again when it asks again. Here an idle connection is
// kept far longer than the test waits, so that none makes way for another by closing.
TEST(DevServerIdleConnections, IdleKeptConnectionsKeepNoClientWaiting)
{
    dev::DevServerOptions options;
    options.requestDeadlineMs = 10 * 60 * 1000;
    dev::DevServer server(dev::defaultDataDir(), options);
    ASSERT_TRUE(server.start(0));

    const std::string request = "GET /appcard.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (size_t i = 0; i < 3 * dev::DevHttpListener::kMaxWorkers; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(idle.back()->connected()) << i;
        ASSERT_TRUE(idle.back()->send(request)) << i;
    }
    const auto answeredAll = [&](int answers) {
        // Every connection takes in what came, so that no answer waits on a full buffer.
        return std::count_if(idle.begin(), idle.end(), [&](const auto& c) { return c->answers() >= answers; }) == ptrdiff_t(idle.size());
    };
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredAll(1); })) << "a connection had no answer to its first request";

    httplib::Client fresh("127.0.0.1", server.port());
    fresh.set_read_timeout(std::chrono::milliseconds(zvtest::kAnswerWaitMs));
    const auto res = fresh.Get("/appcard.html");
    ASSERT_TRUE(res) << "a new client had no answer while the others were idle";
    EXPECT_EQ(res->status, 200);

    for (const auto& c : idle)
        ASSERT_TRUE(c->send(request));
    EXPECT_TRUE(zvtest::waitUntil([&] { return answeredAll(2); })) << "an idle connection had no answer to its next request";
    server.stop();
}

// Connections that send their requests slowly, as many of each kind as the server has workers
// (phones on a slow uplink): a new client is answered while every one of them is held, and each
// is cut at its deadline, counted from its opening however it keeps sending, without an answer.
TEST(DevServerSlowConnections, ANewClientIsAnsweredBesideThemAndEachIsCutAtItsDeadline)
{
    dev::DevServerOptions options;
    options.requestDeadlineMs = 4000;
    dev::DevServer server(dev::defaultDataDir(), options);
    ASSERT_TRUE(server.start(0));

    const struct {
        const char* what;
        std::string opening;  // sent at once
        std::string trickle;  // then a byte of it now and then, never the end
    } kinds[] = {
        {"half a head", "GET /appcard.html HTTP/1.1\r\nHost: 127.0.0.1\r\n", ""},
        {"a head a byte at a time", "G", "ET /appcard.html HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + std::string(1000, 'x') + "\r\n\r\n"},
        {"a body a byte at a time",
         "POST /block/bput HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: 1000000\r\n\r\n",
         std::string(1000, 'x')},
    };
    struct Slow {
        const char* what;
        const std::string* trickle;
        std::unique_ptr<RawConnection> connection;
        size_t sent = 0;
    };
    std::vector<Slow> slow;
    for (const auto& k : kinds) {
        for (size_t i = 0; i < dev::DevHttpListener::kMaxWorkers; ++i) {
            slow.push_back({k.what, &k.trickle, std::make_unique<RawConnection>(server.port())});
            ASSERT_TRUE(slow.back().connection->connected()) << k.what;
            ASSERT_TRUE(slow.back().connection->send(k.opening)) << k.what;
        }
    }

    httplib::Client fresh("127.0.0.1", server.port());
    fresh.set_read_timeout(std::chrono::milliseconds(zvtest::kAnswerWaitMs));
    const auto res = fresh.Get("/appcard.html");
    ASSERT_TRUE(res) << "a new client had no answer beside the slow connections";
    EXPECT_EQ(res->status, 200);
    for (Slow& s : slow)
        ASSERT_TRUE(s.connection->isOpen() && s.connection->received().empty()) << s.what << ": the new client waited for it to be cut";

    const auto open = [](Slow& s) { return s.connection->isOpen(); };
    for (int round = 0; round < 600; ++round) {
        const auto first = std::find_if(slow.begin(), slow.end(), open);
        if (first == slow.end())
            break;
        for (Slow& s : slow) {
            if (s.sent < s.trickle->size() && open(s))
                s.connection->send(s.trickle->substr(s.sent++, 1));
        }
        // A byte a round, a round as long as one still open is given to end.
        first->connection->closedWithin(100);
    }
    for (const auto& k : kinds) {
        const auto ofKind = [&](const Slow& s) { return std::string_view(s.what) == k.what; };
        EXPECT_EQ(std::count_if(slow.begin(), slow.end(), [&](Slow& s) { return ofKind(s) && open(s); }), 0) << k.what << " still open";
        EXPECT_EQ(std::count_if(slow.begin(), slow.end(), [&](Slow& s) { return ofKind(s) && !s.connection->received().empty(); }), 0)
            << k.what << " answered rather than cut";
    }
    server.stop();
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
