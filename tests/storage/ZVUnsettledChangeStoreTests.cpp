// What the app knows of changes whose answer never came outlives the app: the next start asks the
// school before sending the same change, and sends a request it may have applied in the envelope
// the school knows, although that start signed in with another token.
#include "StoreTest.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonMethod.h"
#include "ZVLostChanges.h"
#include "ZVUnansweredRequests.h"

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

} // namespace
