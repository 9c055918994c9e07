// What outside clients can make the local server keep or answer: the push tables stay capped
// however many devices poll, a poll costs the same at any size of them, and a GET path with a
// NUL in it is refused rather than cut to another file.
#include "TestSupport.h"

#include "DevPush.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <httplib.h>

namespace devserverbounds {

using dev::DevPushTable;

class DevServerBounds : public zvtest::ServerTest {
protected:
    // A "push/poll" as the app sends it, handled without a socket (ten thousand of them).
    QJsonObject poll(const QByteArray& token, const QByteArray& alias = {})
    {
        httplib::Request req;
        req.method = "POST";
        req.path = req.target = "/push/poll";
        QByteArray body = "deviceToken=" + QUrl::toPercentEncoding(QString::fromLatin1(token));
        if (!alias.isEmpty())
            body += "&alias=" + QUrl::toPercentEncoding(QString::fromLatin1(alias));
        req.body = body.toStdString();
        req.headers.emplace("Content-Type", "application/x-www-form-urlencoded");
        httplib::Response res;
        server().handlePost(req, res);
        return QJsonDocument::fromJson(QByteArray::fromStdString(res.body)).object();
    }
    // A device token of 200 bytes, distinct for each n.
    static QByteArray token(int n) { return QByteArray::number(n).rightJustified(200, 't'); }
    // What one poll of the token costs in table work.
    qint64 costOfPoll(const QByteArray& t, const QByteArray& alias = {})
    {
        const qint64 before = dev::DevPush::usage(server()).touched;
        poll(t, alias);
        return dev::DevPush::usage(server()).touched - before;
    }
};

TEST_F(DevServerBounds, TenThousandDevicesLeaveThePushTablesBoundedAndAPollCostsTheSame)
{
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ(poll(token(n)).value("state").toString(), QStringLiteral("1"));
    EXPECT_EQ(dev::DevPush::usage(server()).devices, 100);
    const qint64 knownAtHundred = costOfPoll(token(50), "20001");
    const qint64 newAtHundred = costOfPoll(token(100'000));

    for (int n = 100; n < 10'000; ++n)
        poll(token(n));
    const DevPushTable::Usage full = dev::DevPush::usage(server());
    EXPECT_EQ(full.devices, DevPushTable::kDeviceLimit);
    // Each device holds its token and alias, two bytes a character, at most.
    EXPECT_LE(full.bytes, qint64(DevPushTable::kDeviceLimit) * 2 * 2 * DevPushTable::kNameBytes);
    EXPECT_EQ(costOfPoll(token(9'990), "20001"), knownAtHundred) << "a known device";
    // A new device now also evicts the least recently seen one: one entry more, whatever the size.
    EXPECT_EQ(costOfPoll(token(200'000)), newAtHundred + 1) << "a new device";
    EXPECT_EQ(dev::DevPush::usage(server()).devices, DevPushTable::kDeviceLimit);

    // The devices that polled last are still known; the first ones were let go.
    EXPECT_EQ(dev::DevPush::aliasOfDevice(server(), QString::fromLatin1(token(9'990))), QStringLiteral("20001"));
    EXPECT_TRUE(dev::DevPush::aliasOfDevice(server(), QString::fromLatin1(token(0))).isNull());
    // A push waiting for a device is still handed to it among them all.
    dev::DevPush::queuePushForDevice(server(), QString::fromLatin1(token(9'999)), {{"aps", QJsonObject{{"alert", "到了"}}}});
    EXPECT_EQ(poll(token(9'999)).value("pushes").toArray().size(), 1);
}

TEST_F(DevServerBounds, PushQueuesAreCappedInNumberAndDepth)
{
    const QJsonObject push{{"aps", QJsonObject{{"alert", "新作业"}}}};
    for (int n = 0; n < DevPushTable::kQueueLimit + 50; ++n)
        dev::DevPush::queuePush(server(), QString::number(n), push);
    EXPECT_EQ(dev::DevPush::usage(server()).queues, DevPushTable::kQueueLimit);
    EXPECT_EQ(dev::DevPush::pendingForAlias(server(), QStringLiteral("0")), 0) << "the oldest queue went";
    for (int n = 0; n < DevPushTable::kQueueDepth + 20; ++n)
        dev::DevPush::queuePush(server(), QStringLiteral("10001"), {{"n", n}});
    EXPECT_EQ(dev::DevPush::pendingForAlias(server(), QStringLiteral("10001")), DevPushTable::kQueueDepth);
    const QJsonArray got = poll("device", "10001").value("pushes").toArray();
    ASSERT_EQ(got.size(), DevPushTable::kQueueDepth);
    EXPECT_EQ(got.first().toObject().value("n").toInt(), 20) << "the oldest pushes went first";
    EXPECT_EQ(got.last().toObject().value("n").toInt(), DevPushTable::kQueueDepth + 19);
}

TEST_F(DevServerBounds, AnOverLongTokenOrAliasIsRefusedAndNotKept)
{
    const QByteArray longest(DevPushTable::kNameBytes, 'k');
    const QByteArray tooLong(50 * 1024, 'k');
    EXPECT_EQ(poll(longest).value("state").toString(), QStringLiteral("1"));
    for (const auto& [t, alias] : {std::pair{tooLong, QByteArray("10001")}, std::pair{QByteArray("device"), tooLong}}) {
        const QJsonObject answer = poll(t, alias);
        EXPECT_NE(answer.value("state").toString(), QStringLiteral("1"));
        EXPECT_FALSE(answer.value("message").toString().isEmpty());
    }
    EXPECT_EQ(dev::DevPush::usage(server()).devices, 1);

    httplib::Client client("127.0.0.1", server().port());
    const std::string body = R"({"deviceToken":")" + tooLong.toStdString() + R"(","payload":{"aps":{"alert":"x"}}})";
    const auto res = client.Post("/push/send", body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_NE(QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value("state").toString(), QStringLiteral("1"));
    EXPECT_EQ(dev::DevPush::usage(server()).queues, 0);
}

// Over the socket, as a client sends it: a NUL anywhere in the path gets 400 or 404 and never
// the file its name is cut to.
TEST_F(DevServerBounds, AGetPathWithANulIsRefused)
{
    httplib::Client client("127.0.0.1", server().port());
    const auto whole = client.Get("/files/k5001a.jpg");
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->status, 200);
    for (const char* path : {"/files/k5001a.jpg%00x", "/files/k5001a.jpg%00", "/files%00/k5001a.jpg", "/files/k5001a%00.jpg"}) {
        const auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_TRUE(res->status == 400 || res->status == 404) << path << " answered " << res->status;
        EXPECT_NE(res->body, whole->body) << path;
    }
}

} // namespace devserverbounds
