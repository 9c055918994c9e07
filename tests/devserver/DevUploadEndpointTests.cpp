// The local upload server refuses what a real one would: bad signatures, wrong block hashes
// and sizes, unknown tokens and merges of incomplete files.
#include "../storage/UploadTestHelpers.h"
#include "XFUploadClient.h"

#include "Dispatch.h"

#include <atomic>

using namespace uploadtest;

namespace {

class DevUploadEndpointTest : public zvtest::ServerTest {
protected:
    // XFUploadClient sends synchronously on its own thread; run it off the main thread as the
    // uploader does, so the main loop stays free.
    template <typename F>
    auto offMain(F f)
    {
        decltype(f()) result;
        std::atomic<bool> done{false};
        platform::dispatch::global([&] {
            result = f();
            done = true;
        });
        EXPECT_TRUE(zvtest::waitUntil([&] { return done.load(); }, 30000));
        return result;
    }

    XFUploadClient::Answer post(const QString& path, const QJsonObject& policy, const QByteArray& secret = ZVConfig::uploadSecret())
    {
        auto fields = XFUploadClient::signedFields(policy);
        fields[1].second = XFUploadClient::md5(fields[0].second.toUtf8() + secret);
        QMap<QString, QString> form;
        for (const auto& [k, v] : fields)
            form.insert(k, v);
        return offMain([&] { return XFUploadClient().postForm(ZVConfig::uploadURL() + u'/' + path, form, 10000); });
    }

    XFUploadClient::Answer put(const QString& token, qint64 index, const QByteArray& bytes, const QString& hash)
    {
        const QJsonObject policy{{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                                 {QStringLiteral("SaveToken"), token},
                                 {QStringLiteral("BlockIndex"), QString::number(index)},
                                 {QStringLiteral("BlockHash"), hash}};
        return offMain([&] {
            return XFUploadClient().postMultipart(ZVConfig::uploadURL() + QStringLiteral("/block/bput"), XFUploadClient::signedFields(policy),
                                                  QStringLiteral("FileData"), QStringLiteral("1"), bytes, 10000);
        });
    }

    QString init(const QByteArray& whole)
    {
        const auto a = post(QStringLiteral("block/init"), {{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                                                           {QStringLiteral("FileSize"), QString::number(whole.size())},
                                                           {QStringLiteral("FileBlocks"), QStringLiteral("1")},
                                                           {QStringLiteral("FileType"), QStringLiteral("mp3")},
                                                           {QStringLiteral("FileHash"), XFUploadClient::md5(whole)}});
        return a.json.value(QStringLiteral("SaveToken")).toString();
    }

    QJsonObject merge(const QString& token)
    {
        return post(QStringLiteral("block/mkfile"), {{QStringLiteral("Expiration"), XFUploadClient::nowTime()}, {QStringLiteral("SaveToken"), token}}).json;
    }
};

} // namespace

TEST_F(DevUploadEndpointTest, RefusesWhatARealServerWould)
{
    const QByteArray whole = randomBytes(1000, 5);
    const QJsonObject initPolicy{{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                                 {QStringLiteral("FileSize"), QStringLiteral("1000")},
                                 {QStringLiteral("FileBlocks"), QStringLiteral("1")},
                                 {QStringLiteral("FileHash"), XFUploadClient::md5(whole)}};
    EXPECT_FALSE(post(QStringLiteral("block/init"), initPolicy, "WrongSecret12345").json.value(QStringLiteral("Status")).toBool());
    QJsonObject wrongBlocks = initPolicy;
    wrongBlocks.insert(QStringLiteral("FileBlocks"), QStringLiteral("2"));
    EXPECT_FALSE(post(QStringLiteral("block/init"), wrongBlocks).json.value(QStringLiteral("Status")).toBool());

    const QString token = init(whole);
    ASSERT_FALSE(token.isEmpty());
    const struct {
        const char* what;
        QString token;
        qint64 index;
        QByteArray bytes;
        QString hash;
    } refused[] = {
        {"wrong hash", token, 0, whole, XFUploadClient::md5("other")},
        {"short block", token, 0, whole.left(999), XFUploadClient::md5(whole.left(999))},
        {"index past the end", token, 1, whole, XFUploadClient::md5(whole)},
        {"unknown token", QStringLiteral("nope"), 0, whole, XFUploadClient::md5(whole)},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(put(r.token, r.index, r.bytes, r.hash).json.value(QStringLiteral("Status")).toBool()) << r.what;
    EXPECT_FALSE(merge(token).value(QStringLiteral("Status")).toBool());  // no block arrived yet

    EXPECT_TRUE(put(token, 0, whole, XFUploadClient::md5(whole)).json.value(QStringLiteral("Status")).toBool());
    const QJsonObject merged = merge(token);
    ASSERT_TRUE(merged.value(QStringLiteral("Status")).toBool());
    EXPECT_EQ(fetch(merged.value(QStringLiteral("FileKey")).toString()), whole);
    EXPECT_TRUE(fetch(QStringLiteral("unknown.mp3")).isNull());
}

TEST_F(DevUploadEndpointTest, TheBlockCountOfAnyFileSizeIsCheckedWithoutOverflow)
{
    // The protocol's 10 MiB blocks; the largest signed size needs 879609302221 of them.
    const struct {
        const char* size;
        const char* blocks;
        bool accepted;
    } cases[] = {
        {"9223372036854775807", "879609302221", true}, {"9223372036854775807", "879609302220", false},
        {"9223372036854775807", "-879609302220", false}, {"9223372036854775808", "879609302221", false},
        {"10485760", "1", true}, {"10485761", "2", true}, {"0", "0", true}, {"-1", "0", false},
    };
    for (const auto& c : cases) {
        const QJsonObject policy{{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                                 {QStringLiteral("FileSize"), QString::fromLatin1(c.size)},
                                 {QStringLiteral("FileBlocks"), QString::fromLatin1(c.blocks)},
                                 {QStringLiteral("FileHash"), XFUploadClient::md5("x")}};
        EXPECT_EQ(post(QStringLiteral("block/init"), policy).json.value(QStringLiteral("Status")).toBool(), c.accepted) << c.size << " in " << c.blocks;
    }
}
