#include "StoreTest.h"
#include "ZVEnglishWord.h"
#include "ZVNotificaModel.h"

namespace {

class NSManagedObjectHelperTest : public StoreTest {
protected:
    // Words with the given orders, stored in that order.
    static void storeWords(const QList<int>& orders, const QString& superId = QStringLiteral("c1"))
    {
        for (int order : orders) {
            auto w = ZVEnglishWord::createNew();
            w->setSuperID(superId);
            w->setEnId(QStringLiteral("w%1").arg(order));
            w->setEOrder(order);
            w->setUserId(QStringLiteral("u1"));
        }
        ASSERT_FALSE(ZVEnglishWord::save());
    }
    static QList<int> orders(const ZVEnglishWord::Objects& words)
    {
        QList<int> out;
        for (const auto& w : words)
            out.append(w->eOrder());
        return out;
    }
};

} // namespace

TEST_F(NSManagedObjectHelperTest, SaveWithoutChangesCallsNoCompletion)
{
    int completions = 0;
    ZVCoreDataError seen{ZVCoreDataError::SQL, {}};
    auto w = ZVEnglishWord::createNew();
    w->setEnId(QStringLiteral("a"));
    EXPECT_FALSE(ZVEnglishWord::save([&](const ZVCoreDataError& e) { ++completions; seen = e; }));
    // The completion comes later, on the main thread.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(ZVEnglishWord::save([&](const ZVCoreDataError&) { ++completions; }));
    settle();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(seen);

    // Setting a value equal to the stored one is no change either.
    w->setEnId(QStringLiteral("a"));
    EXPECT_FALSE(w->isUpdated());
    EXPECT_FALSE(ZVCoreData::instance().mainObjectContext().hasChanges());
}

TEST_F(NSManagedObjectHelperTest, SortKeysAscendDescendAndApplyInOrder)
{
    storeWords({3, 1, 2});
    auto all = ZVEnglishWord::fetch(ZVPredicate());
    all[0]->setScore(50);  // order 3
    all[2]->setScore(50);  // order 2
    ASSERT_FALSE(ZVEnglishWord::save());

    struct Case {
        QStringList keys;
        QList<int> expected;
    };
    const Case cases[] = {
        {{}, {3, 1, 2}},  // the order of storing
        {{QStringLiteral("eOrder")}, {1, 2, 3}},
        {{QStringLiteral("-eOrder")}, {3, 2, 1}},
        {{QStringLiteral("-score"), QStringLiteral("eOrder")}, {2, 3, 1}},
        {{QStringLiteral("score"), QStringLiteral("-eOrder")}, {1, 3, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orders(ZVEnglishWord::fetch(ZVPredicate(), c.keys, 0, 0)), c.expected) << c.keys.join(u',').toStdString();
}

TEST_F(NSManagedObjectHelperTest, OffsetAndLimitCountOnlyAboveZero)
{
    storeWords({1, 2, 3, 4, 5});
    struct Case {
        int offset, limit;
        QList<int> expected;
    };
    const Case cases[] = {
        {0, 0, {1, 2, 3, 4, 5}},
        {-1, -3, {1, 2, 3, 4, 5}},
        {2, 0, {3, 4, 5}},
        {2, -1, {3, 4, 5}},
        {0, 2, {1, 2}},
        {-5, 2, {1, 2}},
        {1, 2, {2, 3}},
        {9, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orders(ZVEnglishWord::fetch(ZVPredicate(), {QStringLiteral("eOrder")}, c.offset, c.limit)), c.expected)
            << c.offset << "," << c.limit;
}

TEST_F(NSManagedObjectHelperTest, DeleteWithoutConditionRemovesEveryObjectOfTheEntityOnly)
{
    storeWords({1, 2, 3}, QStringLiteral("c1"));
    storeWords({4}, QStringLiteral("c2"));
    auto entry = ZVNotificaModel::createNew();
    entry->setNotficId(1);
    ASSERT_FALSE(ZVNotificaModel::save());

    ZVEnglishWord::deleteObjectWith(ZVPredicate());
    // The matches are fetched in the background: nothing is gone yet.
    EXPECT_EQ(ZVEnglishWord::fetch(ZVPredicate()).size(), 4);
    settle();
    EXPECT_TRUE(ZVEnglishWord::fetch(ZVPredicate()).isEmpty());
    EXPECT_EQ(ZVNotificaModel::fetch(ZVPredicate()).size(), 1);
    // Each deletion was saved: nothing is pending, and a new store connection sees none.
    EXPECT_FALSE(ZVCoreData::instance().mainObjectContext().hasChanges());
    reopenStore();
    EXPECT_TRUE(ZVEnglishWord::fetch(ZVPredicate()).isEmpty());
}

TEST_F(NSManagedObjectHelperTest, DeleteWithConditionRemovesOnlyMatches)
{
    storeWords({1, 2}, QStringLiteral("c1"));
    storeWords({3}, QStringLiteral("c2"));
    ZVEnglishWord::deleteObjectWith(ZVPredicate::equal(QStringLiteral("superID"), QStringLiteral("c1")));
    settle();
    EXPECT_EQ(orders(ZVEnglishWord::fetch(ZVPredicate())), QList<int>{3});
}

TEST_F(NSManagedObjectHelperTest, AsynchronousFetchAnswersLaterOnTheMainThread)
{
    storeWords({2, 1});
    const auto held = ZVEnglishWord::fetch(ZVPredicate(), {QStringLiteral("eOrder")}, 0, 0);

    int calls = 0;
    bool onMain = false;
    ZVEnglishWord::Objects got;
    ZVEnglishWord::fetch(ZVPredicate(), {QStringLiteral("eOrder")}, 0, 0, [&](const ZVEnglishWord::Objects& objects, const ZVCoreDataError& error) {
        ++calls;
        onMain = platform::dispatch::isMainThread();
        got = objects;
        EXPECT_FALSE(error);
    });
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return calls > 0; }));
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    // The same objects the main thread already holds, in the fetched order.
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], held[0]);
    EXPECT_EQ(got[1], held[1]);
}

TEST_F(NSManagedObjectHelperTest, AsynchronousFetchesWithNothingOrNoStoreAnswerEmptyLater)
{
    int calls = 0;
    ZVEnglishWord::fetch(ZVPredicate::equal(QStringLiteral("enId"), QStringLiteral("none")),
                         [&](const ZVEnglishWord::Objects& objects, const ZVCoreDataError& error) {
                             ++calls;
                             EXPECT_TRUE(objects.isEmpty());
                             EXPECT_FALSE(error);
                         });
    ZVEnglishWord::fetchOne(ZVPredicate(), [&](const std::shared_ptr<ZVEnglishWord>& object, const ZVCoreDataError&) {
        ++calls;
        EXPECT_EQ(object, nullptr);
    });
    EXPECT_EQ(calls, 0);
    settle();
    EXPECT_EQ(calls, 2);

    // A fetch that cannot run still answers once, later, with the reason.
    ZVCoreData::instance().close();
    ZVCoreDataError seen;
    ZVEnglishWord::fetch(ZVPredicate(), [&](const ZVEnglishWord::Objects& objects, const ZVCoreDataError& error) {
        ++calls;
        EXPECT_TRUE(objects.isEmpty());
        seen = error;
    });
    EXPECT_EQ(calls, 2);
    settle();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(seen.kind, ZVCoreDataError::StoreUnavailable);
}

TEST_F(NSManagedObjectHelperTest, ChangesStayInTheMainContextUntilSaved)
{
    storeWords({1});
    auto word = ZVEnglishWord::fetchOne(ZVPredicate());
    ASSERT_TRUE(word);
    word->setScore(90);
    EXPECT_TRUE(word->isUpdated());
    // A later fetch gives the same object with its unsaved change.
    EXPECT_EQ(ZVEnglishWord::fetchOne(ZVPredicate()), word);

    // Unsaved changes go away with the context; saved ones stay.
    reopenStore();
    EXPECT_EQ(ZVEnglishWord::fetchOne(ZVPredicate())->score(), 0);
    word = ZVEnglishWord::fetchOne(ZVPredicate());
    word->setScore(90);
    const qint64 id = word->objectID();
    word.reset();  // a changed object is kept for the save even when nobody holds it
    ASSERT_FALSE(ZVEnglishWord::save());
    reopenStore();
    word = ZVEnglishWord::fetchOne(ZVPredicate());
    EXPECT_EQ(word->score(), 90);
    EXPECT_EQ(word->objectID(), id);
}

TEST_F(NSManagedObjectHelperTest, DelobjectTakesEffectAtTheNextSave)
{
    storeWords({1, 2});
    auto first = ZVEnglishWord::fetch(ZVPredicate(), {QStringLiteral("eOrder")}, 0, 0).first();
    ZVEnglishWord::delobject(first);
    EXPECT_TRUE(first->isDeleted());
    // Deleted objects are no longer handed out, even before the save.
    EXPECT_EQ(orders(ZVEnglishWord::fetch(ZVPredicate())), QList<int>{2});
    // ...nor do they take the place of the first match.
    ASSERT_TRUE(ZVEnglishWord::fetchOne(ZVPredicate()));
    EXPECT_EQ(ZVEnglishWord::fetchOne(ZVPredicate())->eOrder(), 2);
    ASSERT_FALSE(ZVEnglishWord::save());
    reopenStore();
    EXPECT_EQ(orders(ZVEnglishWord::fetch(ZVPredicate())), QList<int>{2});

    // Deleting a new object before it was ever saved leaves nothing to save.
    auto fresh = ZVEnglishWord::createNew();
    ZVEnglishWord::delobject(fresh);
    EXPECT_FALSE(ZVCoreData::instance().mainObjectContext().hasChanges());
}
