// What the app knows of changes whose answer never came outlives the app: the next start asks the
// school before sending the same change, and sends a request it may have applied in the envelope
// the school knows, although that start signed in with another token.
#include "Keychain.h"
#include "StoreTest.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonMethod.h"
#include "ZVError.h"
#include "ZVLostChanges.h"
#include "ZVUnansweredRequests.h"
#include "ZVUnsettledStore.h"
#include "ZVUnsettledChange.h"
#include "ZVPredicate.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

class UnsettledChanges : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ZVCommonMethod::setClockOffset(0);
        ZVLostChanges::clear();
        ZVUnansweredRequests::clear();
    }
    void TearDown() override
    {
        ZVLostChanges::clear();
        ZVUnansweredRequests::clear();
        ZVCommonMethod::setClockOffset(0);
        StoreTest::TearDown();
    }

    // The process ends and the app starts again: the database is opened anew and the account
    // signs in with another token.
    static void restart(const QString& userId, const QString& token)
    {
        ZVLostChanges::forgetInMemory();
        ZVUnansweredRequests::forgetInMemory();
        ZVCommonVariable::sharedZVCommonVariable().resetForTesting();
        reopenStore();
        signInAs(userId);
        ZVCommonVariable::sharedZVCommonVariable().setToken(token);
    }
};

const QString kPublish = QStringLiteral("publish:lesson-7:1");

TEST_F(UnsettledChanges, ALostChangeIsKeptAcrossARestartForItsUserUntilForgottenOrSignedOut)
{
    signInAs(QStringLiteral("10001"));
    ZVLostChanges::lost(kPublish, {{"content", "春游"}, {"token", "secret-token"}});
    const qint64 firstSent = ZVLostChanges::lostOf(kPublish)->time;
    ZVLostChanges::lost(kPublish, {{"content", "春游，带水"}, {"token", "secret-token"}});

    restart(QStringLiteral("10001"), QStringLiteral("token-2"));
    const auto kept = ZVLostChanges::lostOf(kPublish);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->keys.value("content").toString(), QStringLiteral("春游，带水"));
    EXPECT_EQ(kept->time, firstSent) << "the first send's time covers both";
    EXPECT_FALSE(kept->keys.contains("token"));
    EXPECT_FALSE(fileBytes(storePath()).contains("secret-token")) << "no token in the database";

    // Another account on the same phone neither sees it nor asks the school about it.
    signInAs(QStringLiteral("20001"));
    EXPECT_FALSE(ZVLostChanges::lostOf(kPublish));
    EXPECT_EQ(ZVLostChanges::count(), 0);
    ZVLostChanges::lost(QStringLiteral("handin:9001"), {{"content", "作业"}});

    signInAs(QStringLiteral("10001"));
    ASSERT_TRUE(ZVLostChanges::lostOf(kPublish));
    ZVLostChanges::forget(kPublish);
    restart(QStringLiteral("10001"), QStringLiteral("token-3"));
    EXPECT_FALSE(ZVLostChanges::lostOf(kPublish)) << "settled before the restart";

    restart(QStringLiteral("20001"), QStringLiteral("token-4"));
    EXPECT_TRUE(ZVLostChanges::lostOf(QStringLiteral("handin:9001")));
    // A sign-out forgets every account's.
    ZVLostChanges::clear();
    restart(QStringLiteral("20001"), QStringLiteral("token-5"));
    EXPECT_EQ(ZVLostChanges::count(), 0);
}

// What was sent while no one was signed in (a password recovery) is no account's: a start of the
// app on the sign-in screen finds it, a write of it again keeps one row, and once it goes (with its
// envelope) it is gone from the database, with the secrets kept for it.
TEST_F(UnsettledChanges, WhatNoOneSignedInSentIsReadBackAndGoesFromTheDatabase)
{
    const QString recovery = QStringLiteral("recovery/13800000002");
    ZVUnansweredRequests::unanswered(QStringLiteral("system/checkMobileCode"),
                                     ZVBaseHTTPParam::paramWithDict({{"mobile", "13800000002"}, {"mobileCode", "888888"}}));
    ZVLostChanges::lost(recovery, {{"mobile", "13800000002"}, {"newPassword", "secret-new-1"}});
    for (int i = 0; i < 2; ++i) {  // written again: still one row each
        ZVLostChanges::forgetInMemory();
        ZVLostChanges::lost(recovery, {{"mobile", "13800000002"}, {"newPassword", "secret-new-1"}});
    }
    EXPECT_EQ(ZVUnsettledChange::fetch(ZVPredicate()).size(), 2);

    ZVLostChanges::forgetInMemory();
    ZVUnansweredRequests::forgetInMemory();
    ZVCommonVariable::sharedZVCommonVariable().resetForTesting();
    reopenStore();
    const auto kept = ZVLostChanges::lostOf(recovery);
    ASSERT_TRUE(kept) << "read back for no one";
    EXPECT_EQ(kept->keys.value("newPassword").toString(), QStringLiteral("secret-new-1"));
    EXPECT_EQ(ZVUnansweredRequests::count(), 1);

    ZVLostChanges::forget(recovery);
    EXPECT_TRUE(ZVUnsettledChange::fetch(ZVPredicate()).isEmpty());
    EXPECT_FALSE(fileBytes(platform::Keychain::shared().filePath()).contains("secret-new-1"));
    EXPECT_FALSE(fileBytes(platform::Keychain::shared().filePath()).contains("888888"));
}

TEST_F(UnsettledChanges, ARequestWithoutAnAnswerGoesAgainInItsFirstEnvelopeAfterARestart)
{
    const QString path = QStringLiteral("cloudTeach/PublishTask");
    signInAs(QStringLiteral("10001"));
    ZVCommonVariable::sharedZVCommonVariable().setToken(QStringLiteral("token-1"));
    const ZVBaseHTTPParam first = ZVBaseHTTPParam::paramWithDict({{"content", "春游"}});
    ZVUnansweredRequests::unanswered(path, first);

    restart(QStringLiteral("10001"), QStringLiteral("token-2"));
    const ZVBaseHTTPParam made = ZVBaseHTTPParam::paramWithDict({{"content", "春游"}});
    ASSERT_NE(made.sign, first.sign) << "another token signs another envelope";
    ASSERT_TRUE(ZVUnansweredRequests::waits(path, made));
    const ZVBaseHTTPParam sent = ZVUnansweredRequests::envelopeToSend(path, made);
    EXPECT_EQ(sent.sign, first.sign);
    EXPECT_EQ(sent.policy, first.policy);
    EXPECT_EQ(sent.time, first.time);
    EXPECT_FALSE(fileBytes(storePath()).contains("token-1")) << "the token is the keychain's";

    // Its answer lost again: the next try still goes in that envelope.
    ZVUnansweredRequests::unanswered(path, sent);
    EXPECT_EQ(ZVUnansweredRequests::envelopeToSend(path, made).sign, first.sign);

    // Another request, or the same one to another path, is new.
    const ZVBaseHTTPParam changed = ZVBaseHTTPParam::paramWithDict({{"content", "秋游"}});
    EXPECT_EQ(ZVUnansweredRequests::envelopeToSend(path, changed).sign, changed.sign);
    EXPECT_EQ(ZVUnansweredRequests::envelopeToSend(QStringLiteral("cloudTeach/Other"), made).sign, made.sign);

    // The school's answer settles it, for the next start too.
    ZVUnansweredRequests::answered(path, sent, QJsonObject{{"state", "1"}});
    EXPECT_EQ(ZVUnansweredRequests::count(), 0);
    restart(QStringLiteral("10001"), QStringLiteral("token-3"));
    EXPECT_FALSE(ZVUnansweredRequests::waits(path, made));
}

TEST_F(UnsettledChanges, ARequestPastTheSchoolsWindowOrOfAnotherAccountIsANewOne)
{
    const QString path = QStringLiteral("homework/AddComment");
    signInAs(QStringLiteral("10001"));
    ZVCommonVariable::sharedZVCommonVariable().setToken(QStringLiteral("token-1"));
    ZVUnansweredRequests::unanswered(path, ZVBaseHTTPParam::paramWithDict({{"content", "好"}, {"userId", "10001"}}));

    restart(QStringLiteral("20001"), QStringLiteral("token-2"));
    const ZVBaseHTTPParam other = ZVBaseHTTPParam::paramWithDict({{"content", "好"}, {"userId", "10001"}});
    EXPECT_FALSE(ZVUnansweredRequests::waits(path, other)) << "another account's";

    restart(QStringLiteral("10001"), QStringLiteral("token-3"));
    const ZVBaseHTTPParam again = ZVBaseHTTPParam::paramWithDict({{"content", "好"}, {"userId", "10001"}});
    EXPECT_TRUE(ZVUnansweredRequests::waits(path, again));
    ZVCommonMethod::setClockOffset(ZVUnansweredRequests::kSendAgainWithinMs + 1000);
    EXPECT_EQ(ZVUnansweredRequests::envelopeToSend(path, again).sign, again.sign);
    EXPECT_EQ(ZVUnansweredRequests::count(), 0);
}

// The phone's storage full, or the database file not to be written (both as SQLite meets them on
// the app's own connection), or the database not to be opened at all: a lost change is kept in
// memory, and the user is told that trying again is safe only before the app is closed. Once the
// storage takes a write again, what it could not take is written with it, and the next start knows it.
TEST_F(UnsettledChanges, AChangeTheDatabaseCannotTakeIsToldAsUnkeptUntilItIsWritten)
{
    enum class Refusal { Full, ReadOnly, NotOpened };
    const std::pair<const char*, Refusal> cases[] = {
        {"a full storage", Refusal::Full}, {"a file that cannot be written", Refusal::ReadOnly}, {"no database", Refusal::NotOpened}};
    const auto exec = [](const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(ZVCoreData::instance().mainObjectContext().connectionName(), false));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toLongLong() : 0;
    };
    // More than a page of the database, so that keeping it needs the file to grow.
    const QString text = QString(1500, QChar(0x6625));
    signInAs(QStringLiteral("10001"));
    for (const auto& [name, refusal] : cases) {
        SCOPED_TRACE(name);
        const QString draft = kPublish + QString::fromLatin1(name);
        ASSERT_EQ(ZVError::unansweredChangeText(), QStringLiteral("网络异常，可放心重试"));
        switch (refusal) {
        case Refusal::Full:
            exec(QStringLiteral("VACUUM"));
            exec(QStringLiteral("PRAGMA max_page_count = %1").arg(exec(QStringLiteral("PRAGMA page_count"))));
            break;
        case Refusal::ReadOnly:
            exec(QStringLiteral("PRAGMA query_only = 1"));
            break;
        case Refusal::NotOpened: {
            settle();
            ZVCoreData::instance().close();
            ASSERT_TRUE(QFile::rename(storePath(), storePath() + QStringLiteral(".aside")));
            QFile other(storePath());
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("not a database");
            other.close();
            // Learnt before the database is found not to open, as at the app's start.
            ZVLostChanges::lost(draft + QStringLiteral("/early"), {{"content", "早"}});
            EXPECT_TRUE(ZVUnsettledStore::keepsEverything());
            ASSERT_FALSE(setUpStore());
            ASSERT_TRUE(ZVLostChanges::lostOf(draft + QStringLiteral("/early")));
            EXPECT_FALSE(ZVUnsettledStore::keepsEverything());
            break;
        }
        }
        ZVLostChanges::lost(draft, {{"content", text}});
        EXPECT_FALSE(ZVUnsettledStore::keepsEverything());
        EXPECT_EQ(ZVError::unansweredChangeText(), ZVError::unkeptChangeText());
        ASSERT_TRUE(ZVLostChanges::lostOf(draft)) << "kept in memory for a try before the app is closed";

        // The storage takes writes again: the next write of the book brings the unkept one with it.
        if (refusal == Refusal::NotOpened) {
            ASSERT_TRUE(QFile::remove(storePath()));
            ASSERT_TRUE(QFile::rename(storePath() + QStringLiteral(".aside"), storePath()));
            ASSERT_TRUE(setUpStore());
        } else {
            exec(refusal == Refusal::Full ? QStringLiteral("PRAGMA max_page_count = 1073741823") : QStringLiteral("PRAGMA query_only = 0"));
            ZVLostChanges::lost(QStringLiteral("handin:9001"), {{"content", "作业"}});
        }
        EXPECT_TRUE(ZVLostChanges::lostOf(draft));
        EXPECT_TRUE(ZVUnsettledStore::keepsEverything());
        EXPECT_EQ(ZVError::unansweredChangeText(), QStringLiteral("网络异常，可放心重试"));
        restart(QStringLiteral("10001"), QStringLiteral("token-2"));
        const auto kept = ZVLostChanges::lostOf(draft);
        ASSERT_TRUE(kept) << "on disk for the next start";
        EXPECT_EQ(kept->keys.value("content").toString(), text);
        EXPECT_EQ(bool(ZVLostChanges::lostOf(draft + QStringLiteral("/early"))), refusal == Refusal::NotOpened);
        ZVLostChanges::clear();
    }
}

// A password change or a recovery by code whose answer was lost is kept across a restart as it
// went, but its password and code are the keychain's, never the database's; a row an earlier
// build wrote with them has them moved there as it is read. The lost change keeps no code: it is
// never what the school is asked with. A sign-out forgets them, and the lost change that can be
// asked about only with its password.
TEST_F(UnsettledChanges, APasswordOrCodeOfAnUnsettledChangeIsKeptByTheKeychainNotTheDatabase)
{
    const QString path = QStringLiteral("system/resetPasswordByOldPassword");
    const QString draft = QStringLiteral("password:10001");
    const QJsonObject sent{{"userId", "10001"}, {"oldPassword", "old-secret-1"}, {"newPassword", "new-secret-2"}, {"mobileCode", "246810"}};
    signInAs(QStringLiteral("10001"));
    ZVCommonVariable::sharedZVCommonVariable().setToken(QStringLiteral("token-1"));
    ZVLostChanges::lost(draft, {{"newPassword", "new-secret-2"}, {"mobileCode", "246810"}});
    const ZVBaseHTTPParam first = ZVBaseHTTPParam::paramWithDict(sent);
    ZVUnansweredRequests::unanswered(path, first);
    settle();
    for (const char* secret : {"old-secret-1", "new-secret-2", "246810"}) {
        EXPECT_FALSE(fileBytes(storePath()).contains(secret)) << secret;
        EXPECT_TRUE(platform::Keychain::shared().filePath().isEmpty()
                    || fileBytes(platform::Keychain::shared().filePath()).contains(secret))
            << secret;
    }

    restart(QStringLiteral("10001"), QStringLiteral("token-2"));
    const auto kept = ZVLostChanges::lostOf(draft);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->keys, (QJsonObject{{"newPassword", "new-secret-2"}}));
    const ZVBaseHTTPParam again = ZVUnansweredRequests::envelopeToSend(path, ZVBaseHTTPParam::paramWithDict(sent));
    EXPECT_EQ(again.sign, first.sign) << "the first envelope, password and all";
    EXPECT_EQ(again.policy, first.policy);

    // Written by an earlier build, with the password in the row.
    ZVLostChanges::clear();
    ZVUnansweredRequests::clear();
    auto legacy = ZVUnsettledChange::createNew();
    legacy->setBook(int(ZVUnsettledStore::Book::LostChanges));
    legacy->setUserId(QStringLiteral("10001"));
    legacy->setName(draft);
    legacy->setKeys(QByteArrayLiteral("{\"newPassword\":\"legacy-secret-3\"}"));
    legacy->setTime(1);
    ASSERT_FALSE(ZVUnsettledChange::save());
    legacy.reset();
    restart(QStringLiteral("10001"), QStringLiteral("token-3"));
    ASSERT_TRUE(ZVLostChanges::lostOf(draft));
    EXPECT_EQ(ZVLostChanges::lostOf(draft)->keys.value("newPassword").toString(), QStringLiteral("legacy-secret-3"));
    reopenStore();
    EXPECT_FALSE(fileBytes(storePath()).contains("legacy-secret-3"));

    // A sign-out forgets them.
    ZVUnansweredRequests::clear();
    ZVLostChanges::forgetSecrets();
    EXPECT_TRUE(platform::Keychain::shared().secretForKey(QStringLiteral("unsettledChangeSecrets")).isEmpty());
    EXPECT_FALSE(ZVLostChanges::lostOf(draft));
}

} // namespace
