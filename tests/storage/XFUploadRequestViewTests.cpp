#include "UploadTestHelpers.h"
#include "XFUploadRequestView.h"
#include "ZVFileLocalPath.h"

#include "Dispatch.h"

#include <QFile>
#include <QJsonArray>
#include <atomic>

using namespace uploadtest;

namespace {

// Blocks of a few kilobytes on both sides: block boundaries, retries and progress behave as with
// the protocol's 10 MiB blocks, without moving megabytes in every run.
constexpr qint64 kTestBlock = 4096;

class XFUploadRequestViewTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        XFUploadRequestView::setBlockSizeForTesting(kTestBlock);
        server().withState([](dev::DevState& s) { s.uploadBlockSize = kTestBlock; });
    }
    void TearDown() override
    {
        XFUploadRequestView::setBlockSizeForTesting(XFUploadRequestView::kBlockSize);
        zvtest::ServerTest::TearDown();
    }

    // Runs start() on a background queue, as the callers do, and waits for it to return.
    void upload(XFUploadRequestView& view)
    {
        std::atomic<bool> done{false};
        platform::dispatch::global([&] {
            view.start();
            done = true;
        });
        ASSERT_TRUE(zvtest::waitUntil([&] { return done.load(); }, 90000));
        zvtest::processEvents();
    }

    std::shared_ptr<XFFileEntity> fileOnDisk(const QString& name, const QByteArray& bytes, const QString& type = QStringLiteral("mp4"))
    {
        const QString path = ZVFileLocalPath::getTempPath() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        auto e = std::make_shared<XFFileEntity>(XFFileEntity::initWithPath(path));
        e->fileType = type;
        return e;
    }

    std::shared_ptr<XFFileEntity> fileInMemory(const QByteArray& bytes, const QString& type = QStringLiteral("mp3"))
    {
        auto e = std::make_shared<XFFileEntity>();
        e->setFileData(bytes);
        e->fileType = type;
        return e;
    }
};

} // namespace

TEST_F(XFUploadRequestViewTest, FilesAreSentInBlocksAndStoredByteForByte)
{
    const struct {
        qint64 size;
        qint64 blocks;
    } cases[] = {{0, 0}, {kTestBlock, 1}, {kTestBlock + 1, 2}};
    quint32 seed = 1;
    for (const auto& c : cases) {
        for (bool inMemory : {false, true}) {
            server().clearRequests();
            const QByteArray bytes = randomBytes(c.size, seed++);
            auto file = inMemory ? fileInMemory(bytes) : fileOnDisk(QStringLiteral("f%1.bin").arg(seed), bytes);
            XFUploadRequestView view(ui::Rect(0, 0, 375, 667));
            view.setFileArray({file});
            upload(view);
            SCOPED_TRACE(testing::Message() << c.size << (inMemory ? " in memory" : " on disk"));
            EXPECT_EQ(file->blockCount, c.blocks);
            EXPECT_EQ(file->fileSize, c.size);
            EXPECT_EQ(server().requestCount(QStringLiteral("block/bput")), c.blocks);
            ASSERT_FALSE(file->fileKey.isEmpty());
            EXPECT_EQ(fetch(file->fileKey), bytes);
            if (c.blocks == 2) {
                const auto puts = server().requests(QStringLiteral("block/bput"));
                EXPECT_EQ(puts[1].files.value(0).content.size(), 1);
                EXPECT_EQ(policyOf(puts[1]).value(QStringLiteral("BlockIndex")).toString(), QStringLiteral("1"));
            }
        }
    }
}

TEST_F(XFUploadRequestViewTest, AFileTheServerHasCostsOneCheckOnly)
{
    const QByteArray bytes = randomBytes(5000, 7);
    auto first = fileInMemory(bytes);
    XFUploadRequestView view;
    view.setFileArray({first});
    upload(view);
    ASSERT_FALSE(first->fileKey.isEmpty());

    server().clearRequests();
    auto again = fileInMemory(bytes);
    view.setFileArray({again});
    upload(view);
    EXPECT_EQ(again->fileKey, first->fileKey);
    ASSERT_EQ(server().requests().size(), 1u);
    EXPECT_EQ(server().requests().front().path, QStringLiteral("Upload/ExistFile"));
}

TEST_F(XFUploadRequestViewTest, ABlockRefusedOrDroppedAFewTimesStillArrives)
{
    const struct {
        const char* indexKey;
        const char* timesKey;
    } cases[] = {{"refuseBlock", "refuseTimes"}, {"dropBlock", "dropTimes"}};
    quint32 seed = 20;
    for (const auto& c : cases) {
        server().clearRequests();
        order(server(), {{QLatin1String(c.indexKey), 1}, {QLatin1String(c.timesKey), 2}});
        const QByteArray bytes = randomBytes(kTestBlock + 300, seed++);
        auto file = fileOnDisk(QStringLiteral("r.bin"), bytes);
        XFUploadRequestView view;
        view.setFileArray({file});
        upload(view);
        SCOPED_TRACE(c.indexKey);
        EXPECT_EQ(server().requestCount(QStringLiteral("block/bput")), 4);
        ASSERT_FALSE(file->fileKey.isEmpty());
        EXPECT_EQ(fetch(file->fileKey), bytes);
    }
}

TEST_F(XFUploadRequestViewTest, ABlockRefusedSixTimesLeavesThatFileWithoutAKeyAndTheNextIsUploaded)
{
    order(server(), {{QStringLiteral("refuseBlock"), 0}, {QStringLiteral("refuseTimes"), 6}});
    auto lost = fileInMemory(randomBytes(3000, 31));
    const QByteArray nextBytes = randomBytes(4000, 32);
    auto next = fileInMemory(nextBytes);
    XFUploadRequestView view;
    view.setFileArray({lost, next});
    upload(view);
    EXPECT_TRUE(lost->fileKey.isEmpty());
    EXPECT_FALSE(lost->fileKey.isNull());
    EXPECT_EQ(server().requestCount(QStringLiteral("block/mkfile")), 1);
    EXPECT_EQ(server().requestCount(QStringLiteral("block/bput")), 7);
    ASSERT_FALSE(next->fileKey.isEmpty());
    EXPECT_EQ(fetch(next->fileKey), nextBytes);
}

TEST_F(XFUploadRequestViewTest, OnlyAnAnswerThatSaysSoCountsAsDone)
{
    // Each answer below is a failed attempt; five of them and the step still succeeds.
    const QJsonObject bad[] = {
        {{QStringLiteral("Status"), false}},
        {{QStringLiteral("Status"), true}},                                // a merge without a key
        {{QStringLiteral("Status"), true}, {QStringLiteral("FileKey"), QJsonValue()}},
        {{QStringLiteral("Message"), QStringLiteral("no status")}},
        {{QStringLiteral("Status"), 0}, {QStringLiteral("FileKey"), QStringLiteral("k")}},
    };
    for (const auto& answer : bad)
        server().queueAnswer(QStringLiteral("block/mkfile"), answer);
    const QByteArray bytes = randomBytes(777, 40);
    auto file = fileInMemory(bytes);
    XFUploadRequestView view;
    view.setFileArray({file});
    upload(view);
    EXPECT_EQ(server().requestCount(QStringLiteral("block/mkfile")), 6);
    ASSERT_FALSE(file->fileKey.isEmpty());
    EXPECT_EQ(fetch(file->fileKey), bytes);

    // Six answers without a key: the merge is given up and the file keeps the empty key.
    server().clearRequests();
    for (int i = 0; i < 6; ++i)
        server().queueAnswer(QStringLiteral("block/mkfile"), {{QStringLiteral("Status"), true}});
    auto other = fileInMemory(randomBytes(778, 41));
    view.setFileArray({other});
    upload(view);
    EXPECT_EQ(server().requestCount(QStringLiteral("block/mkfile")), 6);
    EXPECT_TRUE(other->fileKey.isEmpty());
}

TEST_F(XFUploadRequestViewTest, TheExistenceCheckDecidesWhatIsSent)
{
    // A key from the check ends the file; "status" 1 without a key, or an answer that is not
    // JSON, lets it go on; six transport failures give the file up.
    const QByteArray bytes = randomBytes(100, 50);
    auto known = fileInMemory(bytes);
    server().queueAnswer(QStringLiteral("Upload/ExistFile"), {{QStringLiteral("status"), QStringLiteral("1")}, {QStringLiteral("filekey"), QStringLiteral("K1")}});
    auto keyless = fileInMemory(randomBytes(101, 51));
    server().queueAnswer(QStringLiteral("Upload/ExistFile"), {{QStringLiteral("status"), 1}, {QStringLiteral("filekey"), QString()}});
    auto notJson = fileInMemory(randomBytes(102, 52));
    server().queueFault(QStringLiteral("Upload/ExistFile"), dev::Fault::NotJSON);
    auto unreachable = fileInMemory(randomBytes(103, 53));
    for (int i = 0; i < 6; ++i)
        server().queueFault(QStringLiteral("Upload/ExistFile"), dev::Fault::Http500);
    XFUploadRequestView view;
    view.setFileArray({known, keyless, notJson, unreachable});
    upload(view);
    EXPECT_EQ(known->fileKey, QStringLiteral("K1"));
    EXPECT_FALSE(keyless->fileKey.isEmpty());
    EXPECT_NE(keyless->fileKey, QStringLiteral("K1"));
    EXPECT_FALSE(notJson->fileKey.isEmpty());
    EXPECT_TRUE(unreachable->fileKey.isEmpty());
    EXPECT_EQ(server().requestCount(QStringLiteral("block/init")), 2);
    EXPECT_EQ(server().requestCount(QStringLiteral("Upload/ExistFile")), 9);
}

TEST_F(XFUploadRequestViewTest, APNGIsAnnouncedAndKeptAsJPG)
{
    auto picture = fileInMemory(randomBytes(2048, 60), QStringLiteral("png"));
    XFUploadRequestView view;
    view.setFileArray({picture});
    upload(view);
    EXPECT_EQ(picture->fileType, QStringLiteral("jpg"));
    EXPECT_EQ(policyOf(server().lastRequest(QStringLiteral("block/init"))).value(QStringLiteral("FileType")).toString(), QStringLiteral("jpg"));
    EXPECT_TRUE(picture->fileKey.endsWith(QStringLiteral(".jpg")));
}

TEST_F(XFUploadRequestViewTest, TheOverlayCountsFilesAndRestartsThePercentage)
{
    XFUploadRequestView view(ui::Rect(0, 0, 375, 667));
    XFUploadProgressView* overlay = view.progressView();
    EXPECT_EQ(overlay->frame(), ui::Rect(125, 284.5, 125, 98));
    QStringList seen;
    QObject::connect(overlay, &XFUploadProgressView::changed, overlay,
                     [&] { seen << overlay->countText() + u' ' + overlay->progressText(); });
    view.setFileArray({fileInMemory(randomBytes(10, 70)), fileInMemory(randomBytes(11, 71)), fileInMemory(randomBytes(12, 72))});
    EXPECT_EQ(overlay->countText(), QStringLiteral("1/3"));
    EXPECT_EQ(overlay->progressText(), QStringLiteral("0%"));
    upload(view);
    const qsizetype firstDone = seen.indexOf(QStringLiteral("1/3 100%"));
    const qsizetype second = seen.indexOf(QStringLiteral("2/3 0%"));
    ASSERT_GE(firstDone, 0) << seen.join(u',').toStdString();
    EXPECT_GT(second, firstDone) << seen.join(u',').toStdString();
    EXPECT_EQ(seen.last(), QStringLiteral("3/3 100%"));
}

// Once a file's bytes are all on their way, the overlay says it awaits the server's word, not
// a bare "100%"; the next file goes back to "上传中...".
TEST_F(XFUploadRequestViewTest, OnceAFileIsSentTheOverlaySaysItAwaitsTheServer)
{
    XFUploadRequestView view(ui::Rect(0, 0, 375, 667));
    XFUploadProgressView* overlay = view.progressView();
    EXPECT_EQ(overlay->captionText(), QStringLiteral("上传中..."));
    QStringList seen;
    QObject::connect(overlay, &XFUploadProgressView::changed, overlay,
                     [&] { seen << overlay->countText() + u' ' + overlay->progressText() + u' ' + overlay->captionText(); });
    view.setFileArray({fileInMemory(randomBytes(2 * kTestBlock + 5, 73)), fileInMemory(randomBytes(11, 74))});
    upload(view);
    ASSERT_FALSE(seen.isEmpty());
    for (const QString& s : std::as_const(seen))
        EXPECT_EQ(s.endsWith(QStringLiteral("100% 等待确认...")), s.contains(QStringLiteral("100%"))) << s.toStdString();
    const qsizetype firstSent = seen.indexOf(QStringLiteral("1/2 100% 等待确认..."));
    const qsizetype second = seen.indexOf(QStringLiteral("2/2 0% 上传中..."));
    ASSERT_GE(firstSent, 0) << seen.join(u',').toStdString();
    EXPECT_GT(second, firstSent) << seen.join(u',').toStdString();
    EXPECT_EQ(seen.last(), QStringLiteral("2/2 100% 等待确认..."));
}

TEST_F(XFUploadRequestViewTest, TheProgressRunsOverTheWholeFile)
{
    const QByteArray bytes = randomBytes(2 * kTestBlock + 5, 80);
    auto file = fileOnDisk(QStringLiteral("p.bin"), bytes);
    XFUploadRequestView view;
    XFUploadProgressView* overlay = view.progressView();
    QList<double> fractions;
    QObject::connect(overlay, &XFUploadProgressView::changed, overlay, [&] { fractions << overlay->progressFraction(); });
    view.setFileArray({file});
    upload(view);
    ASSERT_FALSE(fractions.isEmpty());
    // The third block starts at two thirds of the file, never back at 0.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_TRUE(std::any_of(fractions.begin(), fractions.end(), [](double f) { return f > 0.4 && f < 0.7; }));
    EXPECT_EQ(overlay->progressText(), QStringLiteral("100%"));
}

TEST_F(XFUploadRequestViewTest, AWrongSigningConstantIsRefusedAndTheFileKeepsTheEmptyKey)
{
    qputenv("ZARVO_UPLOAD_SECRET", "NotTheRightOne16");
    auto file = fileInMemory(randomBytes(64, 90));
    XFUploadRequestView view;
    view.setFileArray({file});
    upload(view);
    qunsetenv("ZARVO_UPLOAD_SECRET");
    EXPECT_TRUE(file->fileKey.isEmpty());
    EXPECT_EQ(server().requestCount(QStringLiteral("block/init")), 6);
    EXPECT_EQ(server().requestCount(QStringLiteral("block/bput")), 0);
}

TEST_F(XFUploadRequestViewTest, AFileThatCannotBeReadEndsWithTheEmptyKey)
{
    auto missing = std::make_shared<XFFileEntity>(XFFileEntity::initWithPath(QStringLiteral("/nonexistent/x.mp4")));
    auto present = fileInMemory(randomBytes(9, 91));
    XFUploadRequestView view;
    view.setFileArray({missing, present});
    upload(view);
    EXPECT_TRUE(missing->fileKey.isEmpty());
    EXPECT_FALSE(present->fileKey.isEmpty());
}

TEST_F(XFUploadRequestViewTest, AnExistenceStatusThatIsNoWholeNumberReadsAsNotThere)
{
    // Only a whole 1 is "the server has it"; 1.5, numbers beyond any integer and texts that are
    // no integer leave the file to be sent as usual, never taking the answer's key.
    const QJsonValue statuses[] = {1.5, 1e300, -1e300, 9223372036854775808.0, QStringLiteral("1e300"), QStringLiteral("1.0")};
    quint32 seed = 90;
    for (const QJsonValue& status : statuses) {
        server().clearRequests();
        server().queueAnswer(QStringLiteral("Upload/ExistFile"), {{QStringLiteral("status"), status}, {QStringLiteral("filekey"), QStringLiteral("planted")}});
        const QByteArray bytes = randomBytes(300, seed++);
        auto file = fileInMemory(bytes);
        XFUploadRequestView view;
        view.setFileArray({file});
        upload(view);
        SCOPED_TRACE(QJsonDocument(QJsonArray{status}).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(server().requestCount(QStringLiteral("Upload/ExistFile")), 1);
        EXPECT_EQ(server().requestCount(QStringLiteral("block/init")), 1);
        ASSERT_FALSE(file->fileKey.isEmpty());
        EXPECT_NE(file->fileKey, QStringLiteral("planted"));
        EXPECT_EQ(fetch(file->fileKey), bytes);
    }
}

TEST_F(XFUploadRequestViewTest, BlocksGoOnlyToAnHttpAddressTheServerNames)
{
    // An answer naming any other kind of address is a failed start; the retry, answered by the
    // server itself, uploads the file.
    const char* hosts[] = {"file:///tmp", "ftp://127.0.0.1", "javascript:alert(1)", "//127.0.0.1", "127.0.0.1:80",
                           "http://", "http://user:secret@127.0.0.1", "http://127.0.0.1/?x=", "http://127.0.0.1/#x"};
    quint32 seed = 100;
    for (const char* host : hosts) {
        server().clearRequests();
        server().queueAnswer(QStringLiteral("block/init"), {{QStringLiteral("Status"), true}, {QStringLiteral("SaveToken"), QStringLiteral("t")},
                                                             {QStringLiteral("Host"), QString::fromLatin1(host)}});
        const QByteArray bytes = randomBytes(500, seed++);
        auto file = fileInMemory(bytes);
        XFUploadRequestView view;
        view.setFileArray({file});
        upload(view);
        SCOPED_TRACE(host);
        EXPECT_EQ(server().requestCount(QStringLiteral("block/init")), 2);
        EXPECT_EQ(server().requestCount(QStringLiteral("block/bput")), 1);
        ASSERT_FALSE(file->fileKey.isEmpty());
        EXPECT_EQ(fetch(file->fileKey), bytes);
    }
}
