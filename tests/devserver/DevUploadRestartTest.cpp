// Finished uploads are kept with the school: the existence check and the file address answer
// after the server restarts on the same database; and a file put on a lesson's cloud disk is
// listed for that teacher's lesson only.
#include "../storage/UploadTestHelpers.h"
#include "DevBadInput.h"
#include "model/DevUploadStore.h"
#include "XFUploadClient.h"

#include "Dispatch.h"

#include <QDir>
#include <QTemporaryDir>

#include <atomic>

using namespace uploadtest;

namespace DevUploadRestartTest {

// Runs the block protocol against the dev server and checks what survives a restart, an ordered
// refusal, the abandonment clock and lesson scoping. A fresh XFUploadClient is made for each
// request.
class UploadRestart : public zvtest::BadInputTest {
protected:
    // XFUploadClient sends synchronously; it runs off the main thread, as the uploader does.
    XFUploadClient::Answer send(std::function<XFUploadClient::Answer(XFUploadClient&)> f)
    {
        XFUploadClient::Answer result;
        std::atomic<bool> done{false};
        platform::dispatch::global([&] {
            // A new client per request, made on the pool thread that uses it.
            XFUploadClient client;
            result = f(client);
            done = true;
        });
        // Waits up to 30000 ms, longer than the 10000 ms each request allows.
        EXPECT_TRUE(zvtest::waitUntil([&] { return done.load(); }, 30000));
        return result;
    }
    QJsonObject form(const QString& path, const QJsonObject& policy)
    {
        QMap<QString, QString> fields;
        for (const auto& [k, v] : XFUploadClient::signedFields(policy))
            fields.insert(k, v);
        // The path is joined to the configured upload URL with a slash.
        return send([&](XFUploadClient& c) { return c.postForm(ZVConfig::uploadURL() + u'/' + path, fields, 10000); }).json;
    }
    // The steps of the block protocol: the save token, a block sent, the merged file's key.
    QString init(const QByteArray& bytes, const QString& type, int blocks)
    {
        // A refused init has no SaveToken, so the result is an empty string.
        return form(QStringLiteral("block/init"), {{"Expiration", XFUploadClient::nowTime()},
                                                   {"FileSize", QString::number(bytes.size())},
                                                   {"FileBlocks", QString::number(blocks)},
                                                   {"FileType", type},
                                                   {"FileHash", XFUploadClient::md5(bytes)}})
            .value("SaveToken")
            .toString();
    }
    bool put(const QString& token, int index, const QByteArray& block)
    {
        // Each block carries the MD5 of its own bytes, not of the whole file.
        const QJsonObject put{{"Expiration", XFUploadClient::nowTime()}, {"SaveToken", token}, {"BlockIndex", QString::number(index)},
                              {"BlockHash", XFUploadClient::md5(block)}};
        return send([&](XFUploadClient& c) {
                   return c.postMultipart(ZVConfig::uploadURL() + QStringLiteral("/block/bput"), XFUploadClient::signedFields(put),
                                          QStringLiteral("FileData"), QStringLiteral("1"), block, 10000);
               })
            .json.value("Status")
            .toBool();
    }
    QString mkfile(const QString& token)
    {
        // An empty string means the merge was refused or the token is unknown or spent.
        return form(QStringLiteral("block/mkfile"), {{"Expiration", XFUploadClient::nowTime()}, {"SaveToken", token}}).value("FileKey").toString();
    }
    // The whole block protocol for a file of one block; the file's key.
    QString upload(const QByteArray& bytes, const QString& type)
    {
        const QString token = init(bytes, type, 1);
        EXPECT_TRUE(put(token, 0, bytes));
        return mkfile(token);
    }
    QJsonObject exists(const QString& hash)
    {
        // The existence check takes the file's MD5 in a field named filekey.
        return send([&](XFUploadClient& c) { return c.postForm(ZVConfig::uploadURL() + QStringLiteral("/Upload/ExistFile"), {{"filekey", hash}}, 10000); })
            .json;
    }
};

TEST_F(UploadRestart, AFinishedUploadIsFoundAndServedAfterARestart)
{
    // The directory, and the database in it, is removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("school.sqlite"));
    const QByteArray bytes = randomBytes(3000, 7);
    const QString hash = XFUploadClient::md5(bytes);
    QString key;
    {
        // The inner scope makes sure the first server is stopped and released before the second
        // opens the same file.
        const auto first = zvtest::openServerOn(file);
        EXPECT_EQ(exists(hash).value("status").toInt(), 0);
        key = upload(bytes, QStringLiteral("mp3"));
        // A finished file's key is its content MD5 plus "." and the type given at init.
        ASSERT_EQ(key, hash + QStringLiteral(".mp3"));
        first->stop();
    }
    const auto second = zvtest::openServerOn(file);
    const QJsonObject found = exists(hash);
    EXPECT_EQ(found.value("status").toInt(), 1);
    EXPECT_EQ(found.value("filekey").toString(), key);
    EXPECT_EQ(fetch(key), bytes);
    EXPECT_TRUE(fetch(QStringLiteral("unknown.mp3")).isNull());
    // A blank key finds nothing, whatever was stored.
    EXPECT_EQ(exists(QString()).value("status").toInt(), 0);
    second->stop();
}

TEST_F(UploadRestart, AnUploadInProgressGoesOnAfterARestart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("school.sqlite"));
    constexpr qint64 kBlock = 1024;
    const QByteArray bytes = randomBytes(kBlock + 300, 11);
    QString token;
    {
        const auto first = zvtest::openServerOn(file);
        // 1024-byte blocks make the 1324 bytes two blocks: 1024, then 300.
        first->withState([](dev::DevState& s) { s.uploadBlockSize = kBlock; });
        token = init(bytes, QStringLiteral("jpg"), 2);
        ASSERT_FALSE(token.isEmpty());
        ASSERT_TRUE(put(token, 0, bytes.left(kBlock)));
        first->stop();
    }
    const auto second = zvtest::openServerOn(file);
    // The block size is set again on the second server, so both servers count two blocks for this
    // file.
    second->withState([](dev::DevState& s) { s.uploadBlockSize = kBlock; });
    // The first block was kept: the merge waits only for the second.
    EXPECT_TRUE(mkfile(token).isEmpty());
    ASSERT_TRUE(put(token, 1, bytes.mid(kBlock)));
    const QString key = mkfile(token);
    EXPECT_EQ(key, XFUploadClient::md5(bytes) + QStringLiteral(".jpg"));
    EXPECT_EQ(fetch(key), bytes);
    // A merged upload's token is spent.
    EXPECT_TRUE(mkfile(token).isEmpty());
    second->stop();
}

TEST_F(UploadRestart, AnOrderedRefusalCountsDownThoughTheRefusalWritesNothingElse)
{
    const QByteArray bytes = randomBytes(500, 5);
    const QString token = init(bytes, QStringLiteral("mp3"), 1);
    // The order makes the server refuse block 0 twice. The third send is accepted, and the merge
    // that follows shows the refusals left nothing in its way.
    order(server(), {{"refuseBlock", 0}, {"refuseTimes", 2}});
    EXPECT_FALSE(put(token, 0, bytes));
    EXPECT_FALSE(put(token, 0, bytes));
    EXPECT_TRUE(put(token, 0, bytes));
    EXPECT_EQ(mkfile(token), XFUploadClient::md5(bytes) + QStringLiteral(".mp3"));
}

// An upload nobody finished is given up a day after it began: the next upload to begin removes
// its session and its blocks' files. One a day old to the millisecond is kept and can be merged.
TEST_F(UploadRestart, AnUploadBegunMoreThanADayAgoGoesWithItsBlocks)
{
    constexpr qint64 kDay = dev::DevUploadStore::kAbandonedAfterMs;
    // The clock is pinned, so advanceClock moves it by exactly c.age milliseconds.
    server().setClock(server().now());
    const struct {
        qint64 age;
        bool kept;
    } cases[] = {{kDay, true}, {kDay + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        // The seed depends on the age, so the two cases upload different files.
        const QByteArray bytes = randomBytes(600, int(c.age % 97));
        const QString token = init(bytes, QStringLiteral("mp3"), 1);
        ASSERT_FALSE(token.isEmpty());
        ASSERT_TRUE(put(token, 0, bytes));
        QString blocks;
        server().withState([&](dev::DevState& s) { blocks = s.filesDir + QStringLiteral("/uploads/blocks/") + token; });
        ASSERT_TRUE(QDir(blocks).exists());
        server().advanceClock(c.age);
        // Beginning another upload is what clears sessions that are too old.
        ASSERT_FALSE(init(randomBytes(10, 1), QStringLiteral("mp3"), 1).isEmpty());
        EXPECT_EQ(QDir(blocks).exists(), c.kept);
        // A kept session still merges to its key. A removed one gives an empty key.
        EXPECT_EQ(mkfile(token), c.kept ? XFUploadClient::md5(bytes) + QStringLiteral(".mp3") : QString());
    }
}

TEST_F(UploadRestart, AFileOnALessonsCloudDiskIsListedForThatTeachersLessonOnly)
{
    const QByteArray bytes = randomBytes(500, 3);
    const QString key = upload(bytes, QStringLiteral("jpg"));
    ASSERT_FALSE(key.isEmpty());
    // A cloud-disk record naming the uploaded key.
    const QJsonObject resource{{"fileName", "板书.jpg"}, {"fileKey", key}, {"fileSize", "500"}, {"fileExtension", "jpg"}, {"fileType", "6"}};
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ASSERT_EQ(post(QStringLiteral("cloudteach/uploadFileToCloudDisk"), withSignedInUser({{"lessonId", "70001"}, {"resources", QJsonArray{resource}}}))
                  .value("state")
                  .toString(),
              QStringLiteral("1"));
    // Lists the keys GetResources returns for a lesson, as the user currently signed in.
    const auto keysListed = [&](const char* lessonId) {
        QStringList out;
        for (const QJsonValue r : post(QStringLiteral("cloudteach/GetResources"), withSignedInUser({{"lessonId", lessonId}})).value("resources").toArray())
            out.append(r.toObject().value("fileKey").toString());
        return out;
    };
    EXPECT_TRUE(keysListed("70001").contains(key));
    // The file was put on lesson 70001 only, so another lesson of the same teacher must not list
    // it.
    EXPECT_FALSE(keysListed("70002").contains(key));
    ASSERT_TRUE(signIn(QStringLiteral("newteacher")));
    // The same lesson id asked by another teacher must not list it either.
    EXPECT_FALSE(keysListed("70001").contains(key));
}

} // namespace DevUploadRestartTest
