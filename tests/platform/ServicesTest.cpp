/*
 * Exercises three process-wide singletons: the default notification center, the standard user
 * defaults and the shared keychain. The notification tests register closures under QObject owners
 * and count how often each one fires. They check that deleting an owner or calling removeObserver
 * ends its subscriptions, that an object filter limits delivery to one sender, and that a removal
 * made during dispatch applies to the post in progress. The defaults and keychain tests write
 * values, reload and read them back, so only what was persisted survives.
 */
#include "Keychain.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"

#include <QObject>
#include <gtest/gtest.h>

using platform::NotificationCenter;

TEST(NotificationCenter, ObserversGoAwayWithTheirOwner)
{
    auto& center = NotificationCenter::defaultCenter();
    int a = 0, b = 0;
    // Heap-allocated so it can be deleted partway through, showing that an observer lives only as
    // long as its owner.
    auto* ownerA = new QObject;
    QObject ownerB;
    center.addObserver(ownerA, QStringLiteral("rightHidden"), [&](const platform::Notification&) { ++a; });
    center.addObserver(&ownerB, QStringLiteral("rightHidden"), [&](const platform::Notification& n) {
        ++b;
        EXPECT_EQ(n.userInfo.value(QStringLiteral("k")).toInt(), 7);
    });
    center.post(QStringLiteral("rightHidden"), nullptr, {{QStringLiteral("k"), 7}});
    // The first post reached both owners. After the delete, the second post reaches only ownerB
    // and "other" reaches neither, which gives a=1 and b=2.
    delete ownerA;
    center.post(QStringLiteral("rightHidden"), nullptr, {{QStringLiteral("k"), 7}});
    center.post(QStringLiteral("other"));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    center.removeObserver(&ownerB);
    // Zero here means the deleted owner's entry was dropped, not merely skipped.
    EXPECT_EQ(center.observerCount(QStringLiteral("rightHidden")), 0);
}

TEST(NotificationCenter, AnObjectFilterOnlyHearsThatSender)
{
    auto& center = NotificationCenter::defaultCenter();
    QObject owner;
    int sender1 = 1, sender2 = 2, heard = 0;
    // The last argument filters by sender pointer; the addresses of two ints serve as distinct
    // senders.
    center.addObserver(&owner, QStringLiteral("n"), [&](const platform::Notification&) { ++heard; }, &sender1);
    center.post(QStringLiteral("n"), &sender2);
    center.post(QStringLiteral("n"), &sender1);
    EXPECT_EQ(heard, 1);
}

TEST(NotificationCenter, AHandlerMayRemoveObserversWhileItRuns)
{
    auto& center = NotificationCenter::defaultCenter();
    QObject first, second;
    int secondHeard = 0;
    // Registered before second, so secondHeard staying 0 shows that removal takes effect within
    // the same post.
    center.addObserver(&first, QStringLiteral("n"), [&](const platform::Notification&) { center.removeObserver(&second); });
    center.addObserver(&second, QStringLiteral("n"), [&](const platform::Notification&) { ++secondHeard; });
    center.post(QStringLiteral("n"));
    EXPECT_EQ(secondHeard, 0);
}

TEST(UserDefaults, ValuesSurviveSynchronizeAndReload)
{
    auto& d = platform::UserDefaults::standard();
    d.setObject(QVariantMap{{QStringLiteral("notice"), true}, {QStringLiteral("shock"), false}}, QStringLiteral("setting"));
    d.setObject(QStringLiteral("0"), QStringLiteral("autoLogin"));
    d.setObject(true, QStringLiteral("firstStart"));
    ASSERT_TRUE(d.synchronize());
    // Set after synchronize, so reload discards it.
    d.setObject(QStringLiteral("unsaved"), QStringLiteral("userName"));
    d.reload();
    EXPECT_FALSE(d.contains(QStringLiteral("userName")));
    EXPECT_EQ(d.stringForKey(QStringLiteral("autoLogin")), QStringLiteral("0"));
    EXPECT_TRUE(d.boolForKey(QStringLiteral("firstStart")));
    EXPECT_FALSE(d.dictionaryForKey(QStringLiteral("setting")).value(QStringLiteral("shock")).toBool());
    EXPECT_TRUE(d.dictionaryForKey(QStringLiteral("setting")).value(QStringLiteral("notice")).toBool());
}

TEST(Keychain, SecretsPersistAndCanBeRemoved)
{
    auto& k = platform::Keychain::shared();
    ASSERT_TRUE(k.setSecret(QStringLiteral("s3cret"), QStringLiteral("passWord")));
    k.reload();
    EXPECT_EQ(k.secretForKey(QStringLiteral("passWord")), QStringLiteral("s3cret"));
    ASSERT_TRUE(k.removeSecret(QStringLiteral("passWord")));
    k.reload();
    EXPECT_TRUE(k.secretForKey(QStringLiteral("passWord")).isEmpty());
}
