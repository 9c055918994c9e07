/*
 * Exercises ZVNotificaModel on the store. Entries are made with createNew, filled through setters
 * and written by the class-level save. They are read back by fetchOne, by the asynchronous fetch
 * with a callback, or after reopenStore to show they reached disk. The checks cover JSON arrays
 * surviving as bytes, listing filtered by user, deletion by number, and turning a stored entry
 * into a sent-list row.
 */
#include "StoreTest.h"
#include "ZVNotificaModel.h"

#include <QJsonObject>

namespace {

class ZVNotificaModelTest : public StoreTest {
protected:
    // Stores one entry for userId with number id and a fixed title and detail. save is asserted to
    // return false, the result every save here expects.
    static void storeEntry(const QString& userId, qint16 id)
    {
        auto e = ZVNotificaModel::createNew();
        e->setUserId(userId);
        e->setNotficId(id);
        e->setTitle(QStringLiteral("通知家长"));
        e->setDetail(QStringLiteral("text %1").arg(id));
        ASSERT_FALSE(ZVNotificaModel::save());
    }
    // Runs the callback form of fetch, waits until the callback has run, and returns the entries'
    // numbers in the order they were given.
    static QList<int> fetchedIds(const ZVPredicate& predicate)
    {
        QList<int> ids;
        bool done = false;
        ZVNotificaModel::fetch(predicate, [&](const ZVNotificaModel::Objects& objects, const ZVCoreDataError&) {
            done = true;
            for (const auto& o : objects)
                ids.append(o->notficId());
        });
        // If the callback never runs, the expectation fails and an empty list is returned.
        EXPECT_TRUE(zvtest::waitUntil([&] { return done; }));
        return ids;
    }
};

} // namespace

TEST_F(ZVNotificaModelTest, ReceiversRoundTripAsJsonBytes)
{
    const QJsonArray receivers{QJsonObject{{QStringLiteral("rangeId"), QStringLiteral("c1")},
                                           {QStringLiteral("rangeType"), QStringLiteral("110")},
                                           {QStringLiteral("receiverType"), QStringLiteral("100")},
                                           {QStringLiteral("userList"), QStringLiteral("")}}};
    // An apostrophe and Chinese text in the names must come back unchanged.
    const QJsonArray names{QStringLiteral("一年级(1)班"), QStringLiteral("O'Brien")};
    auto e = ZVNotificaModel::createNew();
    e->setNotficId(3);
    e->setSendObjectArray(receivers);
    e->setSendClassNameArray(names);
    ASSERT_FALSE(ZVNotificaModel::save());
    reopenStore();
    // The predicate gives the number as the text "3", and it still finds the entry stored with
    // number 3.
    const auto again = ZVNotificaModel::fetchOne(ZVPredicate::equal(QStringLiteral("notficId"), QStringLiteral("3")));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->sendObjectArray(), receivers);
    EXPECT_EQ(again->sendClassNameArray(), names);

    // Bytes that hold no array read as an empty one.
    EXPECT_TRUE(ZVNotificaModel::JSONArrayWithData(QByteArray("{\"a\":1}")).isEmpty());
    // Bytes that are not JSON at all also read as an empty array.
    EXPECT_TRUE(ZVNotificaModel::JSONArrayWithData(QByteArray("\x00\x01", 2)).isEmpty());
}

TEST_F(ZVNotificaModelTest, EntriesAreListedForTheirOwnUserAndDeletedById)
{
    storeEntry(QStringLiteral("teacherA"), 1);
    storeEntry(QStringLiteral("teacherB"), 2);
    storeEntry(QStringLiteral("teacherA"), 3);
    // teacherA's entries come back as 1 then 3, and teacherB's list holds only 2.
    EXPECT_EQ(fetchedIds(ZVPredicate::equal(QStringLiteral("userId"), QStringLiteral("teacherA"))), (QList<int>{1, 3}));
    EXPECT_EQ(fetchedIds(ZVPredicate::equal(QStringLiteral("userId"), QStringLiteral("teacherB"))), QList<int>{2});

    // Deletion matches on the number, and settle() runs before the next reads, which then show
    // entry 1 gone.
    ZVNotificaModel::deleteObjectWith(ZVPredicate::equal(QStringLiteral("notficId"), 1));
    settle();
    EXPECT_EQ(fetchedIds(ZVPredicate::equal(QStringLiteral("userId"), QStringLiteral("teacherA"))), QList<int>{3});
    // Two of the three entries remain across both users.
    EXPECT_EQ(ZVNotificaModel::fetch(ZVPredicate()).size(), 2);
}

// The sent list shows outbox entries among the server's rows; a stored entry read back must keep
// its number (negative ones included), its text and its time.
TEST_F(ZVNotificaModelTest, AStoredEntryBecomesASentListRow)
{
    auto e = ZVNotificaModel::createNew();
    e->setUserId(QStringLiteral("teacherA"));
    e->setNotficId(-7);
    e->setTitle(QStringLiteral("通知老师"));
    e->setDetail(QStringLiteral("周五开家长会"));
    e->setTime(QStringLiteral("1765500000000"));
    ASSERT_FALSE(ZVNotificaModel::save());
    reopenStore();
    const auto again = ZVNotificaModel::fetchOne(ZVPredicate::equal(QStringLiteral("userId"), QStringLiteral("teacherA")));
    ASSERT_TRUE(again);
    const auto row = again->toSendListModel();
    ASSERT_TRUE(row);
    // The negative number keeps its sign as "-7", and the time text is copied as given.
    EXPECT_EQ(row->notificationId, u"-7");
    EXPECT_EQ(row->title, u"通知老师");
    EXPECT_EQ(row->content, u"周五开家长会");
    EXPECT_EQ(row->time, u"1765500000000");
    // The entry sets no content type, and the row's contentType stays null.
    EXPECT_TRUE(row->contentType.isNull());
}
