// The local server faced with a hostile client: paths that climb out of the data folder, an
// endless stream of requests, and passwords that must not stay in its memory.
#include "TestSupport.h"

#include "DevCrypto.h"
#include "ZVEncrypt.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>

#include <httplib.h>

namespace {

// An open-API body as the client posts it: the encrypted policy escaped twice, its sign, a time.
std::string envelope(const QJsonObject& keys, bool goodSign = true)
{
    const QByteArray json = QJsonDocument(keys).toJson(QJsonDocument::Compact);
    const QByteArray policy = QUrl::toPercentEncoding(QUrl::toPercentEncoding(ZVEncrypt::encrypt(QString::fromUtf8(json))));
    const QByteArray sign = goodSign ? dev::md5Hex(json) : QByteArray(32, '0');
    return ("policy=" + policy + "&sign=" + sign + "&time=1").toStdString();
}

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

} // namespace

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
