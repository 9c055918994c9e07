// The local upload server refuses what a real one would: bad signatures, wrong block hashes
// and sizes, unknown tokens and merges of incomplete files.
#include "../storage/UploadTestHelpers.h"
#include "XFUploadClient.h"

#include "DevWire.h"
#include "Dispatch.h"

#include <QDirIterator>
#include <QJsonArray>

#include <atomic>

using namespace uploadtest;

namespace {

// Drives the local upload server through the same client the uploader uses. The helpers return
// each parsed answer whole, so every test reads "Status", "SaveToken" or "FileKey" itself.
class DevUploadEndpointTest : public zvtest::ServerTest {
protected:
    // XFUploadClient sends synchronously on its own thread; run it off the main thread as the
    // uploader does, so the main loop stays free.
    template <typename F>
    auto offMain(F f)
    {
        // decltype(f()) must be default-constructible: the pool thread writes it, and the main
        // thread reads it only after done turns true.
        decltype(f()) result;
        // Atomic, so the main thread's poll sees the flag the pool thread sets.
        std::atomic<bool> done{false};
        platform::dispatch::global([&] {
            result = f();
            done = true;
        });
        // Waits up to 30000 ms, well past the 10000 ms each request below allows itself.
        EXPECT_TRUE(zvtest::waitUntil([&] { return done.load(); }, 30000));
        return result;
    }

    // The secret is a parameter so a test can sign with a wrong one; by default it is the
    // configured upload secret.
    XFUploadClient::Answer post(const QString& path, const QJsonObject& policy, const QByteArray& secret = ZVConfig::uploadSecret())
    {
        auto fields = XFUploadClient::signedFields(policy);
        // Field 1 becomes the MD5 of field 0's text followed by the secret. The request is
        // therefore signed with whatever secret was passed, not only the configured one.
        fields[1].second = XFUploadClient::md5(fields[0].second.toUtf8() + secret);
        // postForm takes a map, so the signed fields are copied into one.
        QMap<QString, QString> form;
        for (const auto& [k, v] : fields)
            form.insert(k, v);
        return offMain([&] { return XFUploadClient().postForm(ZVConfig::uploadURL() + u'/' + path, form, 10000); });
    }

    XFUploadClient::Answer put(const QString& token, qint64 index, const QByteArray& bytes, const QString& hash)
    {
        // Unlike post(), put() keeps the fields as signedFields makes them, so blocks are always
        // signed the default way.
        const QJsonObject policy{{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                                 {QStringLiteral("SaveToken"), token},
                                 {QStringLiteral("BlockIndex"), QString::number(index)},
                                 {QStringLiteral("BlockHash"), hash}};
        // The block travels as the multipart part "FileData", with the signed policy fields beside
        // it.
        return offMain([&] {
            return XFUploadClient().postMultipart(ZVConfig::uploadURL() + QStringLiteral("/block/bput"), XFUploadClient::signedFields(policy),
                                                  QStringLiteral("FileData"), QStringLiteral("1"), bytes, 10000);
        });
    }

    // The one block of a file, its part named as given (in UTF-8, as it is written).
    bool putNamed(const QString& token, const QByteArray& bytes, const QByteArray& partName)
    {
        const QJsonObject policy{{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                                 {QStringLiteral("SaveToken"), token},
                                 {QStringLiteral("BlockIndex"), QStringLiteral("0")},
                                 {QStringLiteral("BlockHash"), XFUploadClient::md5(bytes)}};
        // Built by hand with httplib, so the test chooses the data part's file name byte for byte.
        // Each item is name, content, file name and content type; the signed fields go as plain
        // parts with an empty file name and type.
        httplib::MultipartFormDataItems items;
        for (const auto& [k, v] : XFUploadClient::signedFields(policy))
            items.push_back({k.toStdString(), v.toStdString(), "", ""});
        // The raw partName bytes become the file name of the data part. This is the name the
        // server later reports.
        items.push_back({"FileData", bytes.toStdString(), partName.toStdString(), "application/octet-stream"});
        const auto res = httplib::Client("127.0.0.1", server().port()).Post("/block/bput", items);
        // A failed connection, a body that is not JSON, or a missing or non-boolean Status all
        // count as refused.
        return res && QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value(QStringLiteral("Status")).toBool();
    }

    // Begins a one-block upload of whole. A refused init has no SaveToken, so an empty string
    // comes back.
    QString init(const QByteArray& whole, const QString& type = QStringLiteral("mp3"))
    {
        const auto a = post(QStringLiteral("block/init"), {{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                                                           {QStringLiteral("FileSize"), QString::number(whole.size())},
                                                           {QStringLiteral("FileBlocks"), QStringLiteral("1")},
                                                           {QStringLiteral("FileType"), type},
                                                           {QStringLiteral("FileHash"), XFUploadClient::md5(whole)}});
        return a.json.value(QStringLiteral("SaveToken")).toString();
    }

    QJsonObject merge(const QString& token)
    {
        // The whole answer is returned, so callers can read both Status and FileKey.
        return post(QStringLiteral("block/mkfile"), {{QStringLiteral("Expiration"), XFUploadClient::nowTime()}, {QStringLiteral("SaveToken"), token}}).json;
    }
};

} // namespace

TEST_F(DevUploadEndpointTest, RefusesWhatARealServerWould)
{
    const QByteArray whole = randomBytes(1000, 5);
    // A valid one-block policy for the 1000 bytes; each check below changes one thing in it.
    const QJsonObject initPolicy{{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                                 {QStringLiteral("FileSize"), QStringLiteral("1000")},
                                 {QStringLiteral("FileBlocks"), QStringLiteral("1")},
                                 {QStringLiteral("FileHash"), XFUploadClient::md5(whole)}};
    // Signed with a secret the server does not know, so the server must refuse it.
    EXPECT_FALSE(post(QStringLiteral("block/init"), initPolicy, "WrongSecret12345").json.value(QStringLiteral("Status")).toBool());
    QJsonObject wrongBlocks = initPolicy;
    wrongBlocks.insert(QStringLiteral("FileBlocks"), QStringLiteral("2"));
    // 1000 bytes declared as 2 blocks is refused. With the 10 MiB blocks noted in the next test,
    // 1000 bytes need exactly one.
    EXPECT_FALSE(post(QStringLiteral("block/init"), wrongBlocks).json.value(QStringLiteral("Status")).toBool());

    const QString token = init(whole);
    // The refused puts below need a real token, so that each row fails only for the field it
    // changes.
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
    // The row's description is streamed after the assertion, so a failure names its case.
    for (const auto& r : refused)
        EXPECT_FALSE(put(r.token, r.index, r.bytes, r.hash).json.value(QStringLiteral("Status")).toBool()) << r.what;
    // A merge with no block yet is refused but does not spend the token: the same token is used
    // successfully below.
    EXPECT_FALSE(merge(token).value(QStringLiteral("Status")).toBool());  // no block arrived yet

    EXPECT_TRUE(put(token, 0, whole, XFUploadClient::md5(whole)).json.value(QStringLiteral("Status")).toBool());
    const QJsonObject merged = merge(token);
    ASSERT_TRUE(merged.value(QStringLiteral("Status")).toBool());
    // The merged file is served back byte for byte. A key never stored fetches a null QByteArray.
    EXPECT_EQ(fetch(merged.value(QStringLiteral("FileKey")).toString()), whole);
    EXPECT_TRUE(fetch(QStringLiteral("unknown.mp3")).isNull());
}

// Checks the server's block count against the file size at the edges of the 64-bit range.
TEST_F(DevUploadEndpointTest, TheBlockCountOfAnyFileSizeIsCheckedWithoutOverflow)
{
    // The protocol's 10 MiB blocks; the largest signed size needs 879609302221 of them.
    const struct {
        const char* size;
        const char* blocks;
        // Whether block/init should accept this pair of decimal strings.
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
        // The size and block strings are streamed with a failure, to name the row.
        EXPECT_EQ(post(QStringLiteral("block/init"), policy).json.value(QStringLiteral("Status")).toBool(), c.accepted) << c.size << " in " << c.blocks;
    }
}

// A file keeps the name it was uploaded under, as data: the cloud disk, a hand-in and a published
// task answer that name whatever number their records gave, while the file stays on disk under
// its key. A name that tries to be a path is only a name; the time stamp a client sends where it
// has no name is none, and the record's name stands.
TEST_F(DevUploadEndpointTest, AFileKeepsTheNameItWasUploadedUnder)
{
    // Every record below claims this name. Only the last case, whose part name is the client's
    // time stamp, expects it to show.
    const QString madeUp = QStringLiteral("17972035601400402");
    // The file name sent in the data part, and the name the lists must show. Path parts before the
    // last separator (either slash) and control characters such as \x01 are dropped.
    const struct {
        const char* partName;
        const char* named;
    } cases[] = {
        {"秋游合影.jpg", "秋游合影.jpg"},
        {"../../escape.jpg", "escape.jpg"},
        {"C:\\photos\\inner.jpg", "inner.jpg"},
        {"bad\x01name.jpg", "badname.jpg"},
        {"1797203560140", "17972035601400402"},
    };
    QJsonArray records;
    QMap<QString, QString> expected;  // key → name
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A different second argument per case is meant to give five different files and so five
        // keys; two equal keys would collapse into one entry of expected.
        const QByteArray whole = randomBytes(1000, quint32(100 + i));
        const QString token = init(whole, QStringLiteral("jpg"));
        ASSERT_FALSE(token.isEmpty()) << i;
        ASSERT_TRUE(putNamed(token, whole, cases[i].partName)) << i;
        const QString key = merge(token).value(QStringLiteral("FileKey")).toString();
        ASSERT_FALSE(key.isEmpty()) << i;
        expected.insert(key, QString::fromUtf8(cases[i].named));
        // The records give madeUp as every file's name. The lists must still show the uploaded
        // names.
        records.append(QJsonObject{{"fileKey", key}, {"fileName", madeUp}, {"fileExtension", "jpg"}, {"fileType", "6"}, {"fileSize", "1000"}});
    }
    const int port = server().port();
    const devwire::Session teacher = devwire::signIn(port, QStringLiteral("teacher"));
    const devwire::Session student = devwire::signIn(port, QStringLiteral("student"));
    // A call counts as accepted only when its JSON state is the string "1".
    const auto accepted = [](const QJsonObject& a) { return a.value("state").toString() == u"1"; };
    ASSERT_TRUE(accepted(devwire::call(port, QStringLiteral("cloudteach/uploadFileToCloudDisk"), teacher.with({{"lessonId", "70001"}, {"resources", records}}))));
    ASSERT_TRUE(accepted(devwire::call(port, QStringLiteral("cloudWork/CommitCloudWork"),
                                       student.with({{"workId", "9002"}, {"content", "看图写话"}, {"files", records}}))));
    // PublishTask takes the same records with lower-case keys, so they are rebuilt here.
    QJsonArray sent;
    for (const QJsonValue v : records)
        sent.append(QJsonObject{{"filekey", v["fileKey"]}, {"filename", madeUp}, {"fileextension", "jpg"}, {"filetype", "6"}, {"filesize", "1000"}});
    ASSERT_TRUE(accepted(devwire::call(port, QStringLiteral("cloudteach/PublishTask"),
                                       teacher.with({{"unitId", "70001"}, {"taskType", "4"}, {"taskItemIds", ""}, {"requireCommitTime", "1"}, {"content", "看图"},
                                                     {"resources", sent}, {"classes", QJsonArray{QJsonObject{{"classId", "302"}}}}}))));
    // The first task item at timeline 0 is taken to be the task just published.
    const QString taskId = devwire::call(port, QStringLiteral("cloudteach/GetMyTasks"), teacher.with({{"timeline", "0"}}))
                               .value("taskItems")[0]["taskId"].toString();

    const struct {
        const char* where;
        QJsonArray files;
    } lists[] = {
        {"cloud disk", devwire::call(port, QStringLiteral("cloudteach/GetResources"), teacher.with({{"lessonId", "70001"}, {"type", "0"}})).value("resources").toArray()},
        {"hand-in", devwire::call(port, QStringLiteral("cloudWork/GetCloudWorkDetail"), student.with({{"workId", "9002"}, {"workType", "1"}}))
                        .value("finishInfo")["files"].toArray()},
        {"published task", devwire::call(port, QStringLiteral("workManager/getWorkItems"), teacher.with({{"workId", taskId}, {"workType", "4"}}))
                               .value("workItems")[0]["files"].toArray()},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.where);
        QMap<QString, QString> named;
        // Only files uploaded in this test are compared. Anything else in a list is ignored.
        for (const QJsonValue f : l.files)
            if (expected.contains(f["fileKey"].toString()))
                named.insert(f["fileKey"].toString(), f["fileName"].toString());
        // Both maps are ordered by key, so joining their values lines the names up file by file.
        EXPECT_EQ(QStringList(named.values()).join(u" | ").toStdString(), QStringList(expected.values()).join(u" | ").toStdString());
    }

    // On disk, the files are their keys, and nothing took a name of its own anywhere.
    const QString files = server().databaseFile() + QStringLiteral(".files");
    // Only plain files directly under uploads are listed. The blocks directory holding unmerged
    // uploads is not a file, so it is left out.
    QStringList stored = QDir(files + QStringLiteral("/uploads")).entryList(QDir::Files);
    QStringList keys = expected.keys();
    stored.sort();
    keys.sort();
    // Both lists are sorted first, so order on disk does not matter.
    EXPECT_EQ(stored.join(u' ').toStdString(), keys.join(u' ').toStdString());
    // Walks every file below the database's directory, at any depth.
    QDirIterator all(QFileInfo(server().databaseFile()).path(), QDir::Files, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString name = QFileInfo(all.next()).fileName();
        // No stored file may carry any part of an uploaded name, including the path-like ones.
        EXPECT_FALSE(name.contains(u"escape") || name.contains(u"inner") || name.contains(u"秋游")) << name.toStdString();
    }
}
