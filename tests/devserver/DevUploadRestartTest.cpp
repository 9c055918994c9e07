// Finished uploads are kept with the school: the existence check and the file address answer
// after the server restarts on the same database; and a file put on a lesson's cloud disk is
// listed for that teacher's lesson only.
#include "../storage/UploadTestHelpers.h"
#include "DevBadInput.h"
#include "XFUploadClient.h"

#include "Dispatch.h"

#include <QTemporaryDir>

#include <atomic>

using namespace uploadtest;

namespace DevUploadRestartTest {

class UploadRestart : public zvtest::BadInputTest {
protected:
    // XFUploadClient sends synchronously; it runs off the main thread, as the uploader does.
    XFUploadClient::Answer send(std::function<XFUploadClient::Answer(XFUploadClient&)> f)
    {
        XFUploadClient::Answer result;
        std::atomic<bool> done{false};
        platform::dispatch::global([&] {
            XFUploadClient client;
            result = f(client);
            done = true;
        });
        EXPECT_TRUE(zvtest::waitUntil([&] { return done.load(); }, 30000));
        return result;
    }
    QJsonObject form(const QString& path, const QJsonObject& policy)
    {
        QMap<QString, QString> fields;
        for (const auto& [k, v] : XFUploadClient::signedFields(policy))
            fields.insert(k, v);
        return send([&](XFUploadClient& c) { return c.postForm(ZVConfig::uploadURL() + u'/' + path, fields, 10000); }).json;
    }
    // The whole block protocol for a file of one block; the file's key.
    QString upload(const QByteArray& bytes, const QString& type)
    {
        const QString hash = XFUploadClient::md5(bytes);
        const QString token = form(QStringLiteral("block/init"), {{"Expiration", XFUploadClient::nowTime()},
                                                                   {"FileSize", QString::number(bytes.size())},
                                                                   {"FileBlocks", QStringLiteral("1")},
                                                                   {"FileType", type},
                                                                   {"FileHash", hash}})
                                  .value("SaveToken")
                                  .toString();
        const QJsonObject put{{"Expiration", XFUploadClient::nowTime()}, {"SaveToken", token}, {"BlockIndex", "0"}, {"BlockHash", hash}};
        EXPECT_TRUE(send([&](XFUploadClient& c) {
                        return c.postMultipart(ZVConfig::uploadURL() + QStringLiteral("/block/bput"), XFUploadClient::signedFields(put),
                                               QStringLiteral("FileData"), QStringLiteral("1"), bytes, 10000);
                    }).json.value("Status").toBool());
        return form(QStringLiteral("block/mkfile"), {{"Expiration", XFUploadClient::nowTime()}, {"SaveToken", token}}).value("FileKey").toString();
    }
    QJsonObject exists(const QString& hash)
    {
        return send([&](XFUploadClient& c) { return c.postForm(ZVConfig::uploadURL() + QStringLiteral("/Upload/ExistFile"), {{"filekey", hash}}, 10000); })
            .json;
    }
};

TEST_F(UploadRestart, AFinishedUploadIsFoundAndServedAfterARestart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("school.sqlite"));
    const QByteArray bytes = randomBytes(3000, 7);
    const QString hash = XFUploadClient::md5(bytes);
    QString key;
    {
        const auto first = zvtest::openServerOn(file);
        EXPECT_EQ(exists(hash).value("status").toInt(), 0);
        key = upload(bytes, QStringLiteral("mp3"));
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

TEST_F(UploadRestart, AFileOnALessonsCloudDiskIsListedForThatTeachersLessonOnly)
{
    const QByteArray bytes = randomBytes(500, 3);
    const QString key = upload(bytes, QStringLiteral("jpg"));
    ASSERT_FALSE(key.isEmpty());
    const QJsonObject resource{{"fileName", "板书.jpg"}, {"fileKey", key}, {"fileSize", "500"}, {"fileExtension", "jpg"}, {"fileType", "6"}};
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ASSERT_EQ(post(QStringLiteral("cloudteach/uploadFileToCloudDisk"), withSignedInUser({{"lessonId", "70001"}, {"resources", QJsonArray{resource}}}))
                  .value("state")
                  .toString(),
              QStringLiteral("1"));
    const auto keysListed = [&](const char* lessonId) {
        QStringList out;
        for (const QJsonValue r : post(QStringLiteral("cloudteach/GetResources"), withSignedInUser({{"lessonId", lessonId}})).value("resources").toArray())
            out.append(r.toObject().value("fileKey").toString());
        return out;
    };
    EXPECT_TRUE(keysListed("70001").contains(key));
    EXPECT_FALSE(keysListed("70002").contains(key));
    ASSERT_TRUE(signIn(QStringLiteral("newteacher")));
    EXPECT_FALSE(keysListed("70001").contains(key));
}

} // namespace DevUploadRestartTest
