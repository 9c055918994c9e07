// The outbox: the installation-wide id counter, entries listed only for the user who stored
// them, deletion by id, and the send of an entry whose answer never came, kept for its next one.
#include "Keychain.h"
#include "LostAnswers.h"
#include "NotificationStore.h"
#include "UserDefaults.h"
#include "ZVCommonVariable.h"
#include "ZVError.h"
#include "ZVNotificaOutbox.h"
#include "ZVUnansweredRequests.h"
#include "ZVUserModel.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace ZVNotificaOutboxTest {

class Outbox : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(notificationtest::openStore()); }
    void TearDown() override { notificationtest::closeStore(); }

    static QStringList rowIdsOf(const QString& userId)
    {
        QStringList ids;
        bool done = false;
        ZVNotificaOutbox::fetchRowsOfUser(userId, [&](const ZVNotificaOutbox::Rows& rows) {
            for (const auto& row : rows)
                ids << row->notificationId;
            done = true;
        });
        EXPECT_FALSE(done) << "the rows always come later";
        EXPECT_TRUE(zvtest::waitUntil([&] { return done; }));
        return ids;
    }
    static qint64 store(const QString& userId, const QString& text = QStringLiteral("周五开家长会"))
    {
        return ZVNotificaOutbox::storeEntry(userId, QStringLiteral("通知家长"), text, QStringLiteral("1765500000000"),
                                            {}, {});
    }
};

TEST_F(Outbox, TheFirstIdOfAFreshInstallIsOneAndTheCounterIsSharedByEveryUser)
{
    auto& defaults = platform::UserDefaults::standard();
    EXPECT_FALSE(defaults.contains(QStringLiteral("lastMaxID")));
    EXPECT_EQ(ZVNotificaOutbox::createID(), 1);
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("lastMaxID")).toLongLong(), 1);
    // Kept on disk at once: a new process goes on from there.
    defaults.reload();
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("lastMaxID")).toLongLong(), 1);

    EXPECT_EQ(store(QStringLiteral("10001")), 2);
    EXPECT_EQ(store(QStringLiteral("10002")), 3);
    EXPECT_EQ(rowIdsOf(QStringLiteral("10001")), QStringList{"2"});
    EXPECT_EQ(rowIdsOf(QStringLiteral("10002")), QStringList{"3"});
}

// A 16-bit counter would turn 32767 into -32768 and then walk back onto old ids.
TEST_F(Outbox, TheIdGoesOnPast32767AndStaysApartFromTheWrappedNumber)
{
    auto& defaults = platform::UserDefaults::standard();
    defaults.setObject(32767, QStringLiteral("lastMaxID"));
    const QString userId = QStringLiteral("10001");
    auto wrapped = ZVNotificaModel::createNew();
    wrapped->setUserId(userId);
    wrapped->setNotficId(-32768);
    ZVNotificaModel::save();

    EXPECT_EQ(store(userId, QStringLiteral("after the edge")), 32768);
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("lastMaxID")).toLongLong(), 32768);
    const auto found = ZVNotificaOutbox::entriesWithID(QStringLiteral("32768"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first()->detail(), QStringLiteral("after the edge"));
    EXPECT_EQ(ZVNotificaOutbox::entriesWithID(QStringLiteral("-32768")).size(), 1);
}

TEST_F(Outbox, AnEntryIsListedOnlyForTheUserWhoStoredItAndKeepsWhatWasSent)
{
    const QJsonArray receivers{QJsonObject{{"rangeId", "302"}, {"rangeType", "110"}, {"receiverType", "300"}, {"userList", ""}},
                               QJsonObject{{"rangeId", "301"}, {"rangeType", "110"}, {"receiverType", "300"}, {"userList", ""}}};
    const QJsonArray names{QStringLiteral("三年级二班"), QStringLiteral("三年级一班")};
    const qint64 id = ZVNotificaOutbox::storeEntry(QStringLiteral("teacherA"), QStringLiteral("通知家长"),
                                                   QStringLiteral("明天放假"), QStringLiteral("1765500000123"), receivers, names);
    EXPECT_EQ(rowIdsOf(QStringLiteral("teacherB")), QStringList());
    EXPECT_EQ(rowIdsOf(QStringLiteral("teacherA")), QStringList{QString::number(id)});

    const auto entries = ZVNotificaOutbox::entriesWithID(QString::number(id));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first()->sendObjectArray(), receivers);
    EXPECT_EQ(entries.first()->sendClassNameArray(), names);
    const auto row = entries.first()->toSendListModel();
    EXPECT_EQ(row->content, QStringLiteral("明天放假"));
    EXPECT_EQ(row->time, QStringLiteral("1765500000123"));
    EXPECT_EQ(row->title, QStringLiteral("通知家长"));
    EXPECT_TRUE(row->contentType.isEmpty());
    EXPECT_FALSE(row->select);
}

TEST_F(Outbox, DeletingByIdRemovesOnlyThatEntryAndUnknownIdsChangeNothing)
{
    const qint64 first = store(QStringLiteral("10001"));
    const qint64 second = store(QStringLiteral("10001"));
    for (const QString& id : {QStringLiteral("999"), QStringLiteral("abc"), QString()})
        ZVNotificaOutbox::deleteEntriesWithID(id);
    notificationtest::settleStore();
    EXPECT_EQ(rowIdsOf(QStringLiteral("10001")).size(), 2);

    ZVNotificaOutbox::deleteEntriesWithID(QString::number(first));
    notificationtest::settleStore();
    EXPECT_EQ(rowIdsOf(QStringLiteral("10001")), QStringList{QString::number(second)});
}

// An entry stored by a build that kept no send reads as one with nothing to repeat; the send
// whose answer never came is then kept with it across a restart, its token in the keychain only,
// and goes again as it went, until an answer or the entry's deletion forgets it.
TEST_F(Outbox, AnEntryOfAnEarlierLayoutKeepsItsUnansweredSendAcrossARestartButNotItsToken)
{
    const QString path = ZVCoreData::instance().storePath();
    notificationtest::closeStore();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier-layout"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* statement :
             {"DROP TABLE \"ZVNotificaModel\"",
              "CREATE TABLE \"ZVNotificaModel\" (\"Z_PK\" INTEGER PRIMARY KEY AUTOINCREMENT, \"userId\" TEXT, \"notficId\" INTEGER,"
              " \"title\" TEXT, \"detail\" TEXT, \"time\" TEXT, \"sendObject\" BLOB, \"sendClassName\" BLOB)",
              "INSERT INTO \"ZVNotificaModel\" (\"userId\", \"notficId\", \"title\", \"detail\", \"time\", \"sendObject\", \"sendClassName\")"
              " VALUES ('10001', 7, '通知学生', '明天春游', '1765500000000', '[]', '[]')"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(statement))) << statement;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("earlier-layout"));
    ASSERT_TRUE(notificationtest::openStore());

    const QString token = QStringLiteral("tok-of-the-first-send");
    const auto fresh = [&] {
        return ZVNotificaOutbox::newSend(QStringLiteral("userid"), QStringLiteral("10001"), QStringLiteral("tok-now"),
                                         QStringLiteral("明天春游"), QStringLiteral("1"), QStringLiteral("1765600000000"), {});
    };
    auto entries = ZVNotificaOutbox::entriesWithID(QStringLiteral("7"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first()->unansweredTime(), 0);
    EXPECT_FALSE(ZVNotificaOutbox::nextSend(*entries.first(), fresh()).repeat);

    const ZVNotificaOutbox::Send lost = ZVNotificaOutbox::newSend(QStringLiteral("userId"), QStringLiteral("10001"), token,
                                                                  QStringLiteral("明天春游"), QStringLiteral("1"),
                                                                  QStringLiteral("1765500000000"), {});
    EXPECT_TRUE(ZVNotificaOutbox::sendUnanswered(QStringLiteral("7"), lost));
    notificationtest::closeStore();
    ZVCommonVariable::sharedZVCommonVariable().resetForTesting();
    ASSERT_TRUE(notificationtest::openStore());
    for (const QString& file : {path, path + QStringLiteral("-wal"), platform::UserDefaults::standard().filePath()}) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(f.readAll().contains(token.toUtf8())) << file.toStdString();
        }
    }
    entries = ZVNotificaOutbox::entriesWithID(QStringLiteral("7"));
    ASSERT_EQ(entries.size(), 1);
    const ZVNotificaOutbox::Send again = ZVNotificaOutbox::nextSend(*entries.first(), fresh());
    EXPECT_TRUE(again.repeat);
    EXPECT_EQ(again.param.time, lost.param.time);
    EXPECT_EQ(again.param.sign, lost.param.sign);
    EXPECT_EQ(again.param.policy, lost.param.policy);
    // The repeat unanswered too: still kept as the first send went.
    EXPECT_TRUE(ZVNotificaOutbox::sendUnanswered(QStringLiteral("7"), again));
    entries = ZVNotificaOutbox::entriesWithID(QStringLiteral("7"));
    const ZVNotificaOutbox::Send third = ZVNotificaOutbox::nextSend(*entries.first(), fresh());
    EXPECT_TRUE(third.repeat);
    EXPECT_EQ(third.param.sign, lost.param.sign);

    // Refused: nothing to repeat, and the token leaves the keychain.
    ZVNotificaOutbox::sendRefused(QStringLiteral("7"));
    entries = ZVNotificaOutbox::entriesWithID(QStringLiteral("7"));
    EXPECT_FALSE(ZVNotificaOutbox::nextSend(*entries.first(), fresh()).repeat);
    const auto keychainHolds = [&] {
        return platform::Keychain::shared().secretForKey(QLatin1String(ZVCommonVariable::kRequestTokensKey)).contains(token);
    };
    EXPECT_FALSE(keychainHolds());
    // Deleted: the same.
    EXPECT_TRUE(ZVNotificaOutbox::sendUnanswered(QStringLiteral("7"), lost));
    EXPECT_TRUE(keychainHolds());
    ZVNotificaOutbox::deleteEntriesWithID(QStringLiteral("7"));
    notificationtest::settleStore();
    EXPECT_TRUE(ZVNotificaOutbox::entriesWithID(QStringLiteral("7")).isEmpty());
    EXPECT_FALSE(keychainHolds());
}

// The database refuses the writes (the file not to be written, as SQLite meets it on the app's own
// connection): the entry of a notice whose send got no answer is held in memory, and found, listed
// and asked about as one on disk would be, for its user only; every screen's words after a lost
// change say that a restart would not know it. An entry deleted while only memory holds it is never
// written later; one kept is written by the first save the storage takes again.
TEST_F(Outbox, AnEntryTheDatabaseCannotTakeIsHeldInMemoryUntilASaveWritesIt)
{
    auto user = std::make_shared<ZVUserModel>();
    user->userId = QStringLiteral("10001");
    ZVCommonVariable::sharedZVCommonVariable().setUser(user);
    // Only the outbox holds anything of the send here.
    ZVUnansweredRequests::clear();
    const auto onDisk = [] { return ZVNotificaModel::fetch(ZVPredicate::equal(QStringLiteral("userId"), QStringLiteral("10001"))).size(); };
    const auto lostSend = [](const QString& text) {
        return ZVNotificaOutbox::newSend(QStringLiteral("userId"), QStringLiteral("10001"), QStringLiteral("tok"), text,
                                         QStringLiteral("2"), QStringLiteral("1765500000000"), {});
    };
    ASSERT_TRUE(zvtest::refuseAppDatabaseWrites(true));

    const QString deleted = QString::number(store(QStringLiteral("10001"), QStringLiteral("删掉的通知")));
    const QString kept = QString::number(store(QStringLiteral("10001")));
    EXPECT_EQ(ZVError::unansweredChangeText(), QStringLiteral("网络异常，可放心重试")) << "no lost send yet";
    EXPECT_EQ(ZVNotificaOutbox::sendEnded(kept, lostSend(QStringLiteral("周五开家长会")), ZVNotificaOutbox::Ending::Unanswered),
              ZVError::unkeptChangeText());
    EXPECT_EQ(onDisk(), 0);
    EXPECT_EQ(ZVError::unansweredChangeText(), ZVError::unkeptChangeText());
    EXPECT_EQ(ZVNotificaOutbox::entriesWithID(kept).size(), 1);
    EXPECT_TRUE(ZVNotificaOutbox::lostSendOf(kept));
    const QJsonObject lostNotice = ZVNotificaOutbox::notice(QStringLiteral("2"), QStringLiteral("周五开家长会"), {});
    EXPECT_EQ(ZVNotificaOutbox::lostEntryOf(QStringLiteral("10001"), lostNotice), kept);
    EXPECT_TRUE(ZVNotificaOutbox::lostEntryOf(QStringLiteral("10002"), lostNotice).isEmpty());
    EXPECT_EQ(rowIdsOf(QStringLiteral("10001")), (QStringList{deleted, kept}));
    EXPECT_EQ(rowIdsOf(QStringLiteral("10002")), QStringList());

    ZVNotificaOutbox::deleteEntriesWithID(deleted);
    notificationtest::settleStore();
    EXPECT_EQ(rowIdsOf(QStringLiteral("10001")), QStringList{kept});
    // A send whose entry was deleted meanwhile is still remembered by its notice, in memory only
    // here, which the words say.
    const ZVNotificaOutbox::Send orphan = lostSend(QStringLiteral("删掉的通知"));
    EXPECT_EQ(ZVNotificaOutbox::sendEnded(deleted, orphan, ZVNotificaOutbox::Ending::Unanswered), ZVError::unkeptChangeText());
    EXPECT_TRUE(ZVLostChanges::lostOf(ZVNotificaOutbox::noticeDraft(orphan.keys)));
    // Another user's words are their own.
    user->userId = QStringLiteral("10002");
    EXPECT_EQ(ZVError::unansweredChangeText(), QStringLiteral("网络异常，可放心重试"));
    user->userId = QStringLiteral("10001");

    // The storage takes writes again: the centre's read writes what memory held.
    ASSERT_TRUE(zvtest::refuseAppDatabaseWrites(false));
    EXPECT_EQ(rowIdsOf(QStringLiteral("10001")), QStringList{kept});
    EXPECT_EQ(onDisk(), 1);
    // The lost changes' next write takes what they held in memory along.
    ZVLostChanges::forget(ZVNotificaOutbox::noticeDraft(orphan.keys));
    EXPECT_EQ(ZVError::unansweredChangeText(), QStringLiteral("网络异常，可放心重试"));
    notificationtest::closeStore();
    ASSERT_TRUE(notificationtest::openStore());
    EXPECT_TRUE(ZVNotificaOutbox::entriesWithID(deleted).isEmpty());
    ASSERT_EQ(ZVNotificaOutbox::entriesWithID(kept).size(), 1);
    EXPECT_TRUE(ZVNotificaOutbox::lostSendOf(kept)) << "with its lost send, for the next start to ask about";
    ZVCommonVariable::sharedZVCommonVariable().setUser(nullptr);
}

} // namespace ZVNotificaOutboxTest
