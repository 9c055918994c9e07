#include "StoreTest.h"
#include "ZVEnglishWord.h"
#include "ZVEnglishWordDBTool.h"
#include "ZVNotificaModel.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Runs statements on the store file through a connection of the test's own.
void runSql(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("test-fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            ASSERT_TRUE(q.exec(s)) << s.toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

int userVersion(const QString& path)
{
    const QString name = QStringLiteral("test-version");
    int version = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
                version = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return version;
}

class ZVCoreDataTest : public StoreTest {
protected:
    void SetUp() override {}  // each test sets the store up itself
};

} // namespace

TEST_F(ZVCoreDataTest, StoreIsTheNamedFileInTheDocumentsFolderAndKeepsData)
{
    ASSERT_TRUE(setUpStore());
    EXPECT_EQ(ZVCoreData::instance().modelName(), QStringLiteral("Zarvo"));
    EXPECT_EQ(ZVCoreData::instance().storePath(), storePath());
    EXPECT_TRUE(QFileInfo(storePath()).isFile());
    EXPECT_EQ(userVersion(storePath()), ZVCoreData::kSchemaVersion);

    const QByteArray bytes("\x00\x01\xff'\"", 5);
    auto entry = ZVNotificaModel::createNew();
    entry->setUserId(QStringLiteral("u1"));
    entry->setNotficId(-32768);
    entry->setTitle(QStringLiteral("通知学生"));
    entry->setDetail(QStringLiteral("明天'放假'"));
    entry->setTime(QStringLiteral("1700000000123"));
    entry->setSendObject(bytes);
    ASSERT_FALSE(ZVNotificaModel::save());

    reopenStore();
    const auto again = ZVNotificaModel::fetchOne(ZVPredicate::equal(QStringLiteral("notficId"), -32768));
    ASSERT_TRUE(again);
    EXPECT_NE(again, entry);
    EXPECT_EQ(again->userId(), QStringLiteral("u1"));
    EXPECT_EQ(again->title(), QStringLiteral("通知学生"));
    EXPECT_EQ(again->detail(), QStringLiteral("明天'放假'"));
    EXPECT_EQ(again->time(), QStringLiteral("1700000000123"));
    EXPECT_EQ(again->sendObject(), bytes);
    EXPECT_TRUE(again->sendClassName().isNull());
}

TEST_F(ZVCoreDataTest, FileThatIsNotADatabaseIsReportedAndLeftUntouched)
{
    struct Case {
        const char* name;
        QByteArray content;
    };
    QByteArray headerThenJunk("SQLite format 3\0", 16);
    headerThenJunk += QByteArray(4096, '\x5a');
    const Case cases[] = {
        {"text", QByteArray("these are my notes, not a database\n")},
        {"json", QByteArray("{\"words\": []}")},
        {"short", QByteArray("SQL")},
        {"header then junk", headerThenJunk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(storePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.content);
        }
        EXPECT_FALSE(setUpStore());
        EXPECT_TRUE(ZVCoreData::instance().storeError());
        EXPECT_FALSE(ZVCoreData::instance().isAvailable());

        // Everything after fails softly, and the file stays as it was.
        auto w = ZVEnglishWord::createNew();
        w->setEnId(QStringLiteral("x"));
        int completions = 0;
        EXPECT_TRUE(ZVEnglishWord::save([&](const ZVCoreDataError& e) { ++completions; EXPECT_TRUE(e); }));
        EXPECT_TRUE(ZVEnglishWord::fetch(ZVPredicate()).isEmpty());
        bool answered = false;
        ZVEnglishWord::fetch(ZVPredicate(), [&](const ZVEnglishWord::Objects& objects, const ZVCoreDataError& e) {
            answered = true;
            EXPECT_TRUE(objects.isEmpty());
            EXPECT_TRUE(e);
        });
        settle();
        EXPECT_TRUE(answered);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(fileBytes(storePath()), c.content);
        ZVCoreData::instance().close();
    }
    // The plainest case names the cause.
    {
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("plain text");
    }
    EXPECT_FALSE(setUpStore());
    EXPECT_EQ(ZVCoreData::instance().storeError().kind, ZVCoreDataError::NotADatabase);
}

TEST_F(ZVCoreDataTest, FolderInPlaceOfTheStoreIsReported)
{
    ASSERT_TRUE(QDir().mkpath(storePath()));
    EXPECT_FALSE(setUpStore());
    EXPECT_EQ(ZVCoreData::instance().storeError().kind, ZVCoreDataError::StoreUnavailable);
    EXPECT_TRUE(QFileInfo(storePath()).isDir());
}

TEST_F(ZVCoreDataTest, StoreOfAnOlderLayoutOpensAndKeepsItsRows)
{
    // An early layout: no version, no outbox table, and words without address or score.
    runSql(storePath(), {
        QStringLiteral("CREATE TABLE \"ZVEnglishWord\" (\"Z_PK\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "\"superID\" TEXT, \"ekCode\" TEXT, \"enId\" TEXT, \"enWord\" TEXT, \"chWord\" TEXT, "
                       "\"eOrder\" INTEGER, \"userId\" TEXT)"),
        QStringLiteral("INSERT INTO \"ZVEnglishWord\" (\"superID\", \"enId\", \"enWord\", \"eOrder\", \"userId\") "
                       "VALUES ('c1', 'w2', 'banana', 2, 'u1'), ('c1', 'w1', 'apple', 1, 'u1')"),
    });
    ASSERT_TRUE(setUpStore());
    EXPECT_EQ(userVersion(storePath()), ZVCoreData::kSchemaVersion);

    signInAs(QStringLiteral("u1"));
    auto words = ZVEnglishWordDBTool::queryWithSuperId(QStringLiteral("c1"));
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0]->enWord, QStringLiteral("apple"));
    EXPECT_EQ(words[0]->score, QStringLiteral("0"));
    EXPECT_TRUE(words[0]->fileUrl.isNull());

    // The added attributes and the added entity are usable and stay.
    ZVEnglishWordDBTool::updateScore(QStringLiteral("88"), QStringLiteral("w2"), QStringLiteral("c1"));
    auto entry = ZVNotificaModel::createNew();
    entry->setNotficId(5);
    ASSERT_FALSE(ZVNotificaModel::save());
    reopenStore();
    words = ZVEnglishWordDBTool::queryWithSuperId(QStringLiteral("c1"));
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[1]->score, QStringLiteral("88"));
    EXPECT_EQ(ZVNotificaModel::fetch(ZVPredicate()).size(), 1);
}

TEST_F(ZVCoreDataTest, StoreOfANewerBuildKeepsItsVersion)
{
    runSql(storePath(), {QStringLiteral("PRAGMA user_version = 42")});
    ASSERT_TRUE(setUpStore());
    EXPECT_EQ(userVersion(storePath()), 42);
    auto w = ZVEnglishWord::createNew();
    w->setEnId(QStringLiteral("a"));
    EXPECT_FALSE(ZVEnglishWord::save());
}

TEST_F(ZVCoreDataTest, StoreNameMustBeAPlainFileName)
{
    for (const QString& name : {QStringLiteral("../Zarvo.sqlite"), QStringLiteral("a/b"), QString()}) {
        EXPECT_FALSE(ZVCoreData::instance().setupEnvModel(QStringLiteral("Zarvo"), name)) << name.toStdString();
        EXPECT_FALSE(ZVCoreData::instance().isAvailable());
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(ZVCoreData::applicationDocumentsDirectory()).filePath(QStringLiteral("../Zarvo.sqlite"))));
}

TEST_F(ZVCoreDataTest, SetUpFromABackgroundThreadServesTheMainThread)
{
    std::atomic<bool> ok{false};
    platform::dispatch::global([&] { ok = setUpStore(); });
    platform::dispatch::waitForGlobal();
    ASSERT_TRUE(ok);
    auto w = ZVEnglishWord::createNew();
    w->setEnId(QStringLiteral("a"));
    ASSERT_FALSE(ZVEnglishWord::save());
    EXPECT_EQ(ZVEnglishWord::fetch(ZVPredicate()).size(), 1);
}
