// A draft whose send lost its answer is sent again only once the school says it does not hold it.
#include "ZVBaseHTTPParam.h"
#include "ZVLostChanges.h"
#include "ZVUnansweredRequests.h"

#include <gtest/gtest.h>

namespace ZVLostChangesTest {

using Held = ZVLostChanges::Held;

struct Outcome {
    int sent = 0;
    int held = 0;
    int unknown = 0;
};

Outcome sendDraft(const QString& draft, std::optional<Held> answer, int* asked = nullptr)
{
    Outcome o;
    ZVLostChanges::sendOnce(
        draft,
        [&](const ZVLostChanges::Lost& lost, const ZVLostChanges::Told& told) {
            if (asked)
                ++*asked;
            EXPECT_EQ(lost.keys.value("content").toString(), QStringLiteral("春游"));
            EXPECT_FALSE(lost.keys.contains("token"));
            told(*answer, answer == Held::Yes ? QJsonObject{{"id", "7"}} : QJsonObject{});
        },
        [&] { ++o.sent; }, [&](const QJsonObject& record) {
            EXPECT_EQ(record.value("id").toString(), QStringLiteral("7"));
            ++o.held;
        },
        [&] { ++o.unknown; });
    return o;
}

TEST(LostChanges, ADraftIsSentAtOnceUnlessALostSendOfItMayHaveMadeIt)
{
    ZVLostChanges::clear();
    int asked = 0;
    const Outcome fresh = sendDraft(QStringLiteral("publish#1"), std::nullopt, &asked);
    EXPECT_EQ(fresh.sent, 1);
    EXPECT_EQ(asked, 0);

    struct Case {
        const char* name;
        Held answer;
        int sent, held, unknown;
        bool keptAfter;
    };
    const Case cases[] = {
        {"the school holds it", Held::Yes, 0, 1, 0, false},
        {"the school does not", Held::No, 1, 0, 0, false},
        {"the school cannot be asked", Held::Unknown, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZVLostChanges::clear();
        ZVLostChanges::lost(QStringLiteral("publish#2"), {{"content", "春游"}, {"token", "secret"}});
        ZVLostChanges::lost(QStringLiteral("other#3"), {{"content", "别的"}});
        const Outcome o = sendDraft(QStringLiteral("publish#2"), c.answer);
        EXPECT_EQ(o.sent, c.sent);
        EXPECT_EQ(o.held, c.held);
        EXPECT_EQ(o.unknown, c.unknown);
        EXPECT_EQ(ZVLostChanges::lostOf(QStringLiteral("publish#2")).has_value(), c.keptAfter);
        EXPECT_TRUE(ZVLostChanges::lostOf(QStringLiteral("other#3")).has_value());
    }
}

// Two roads ask about the same lost send at once (a screen's own check as it comes back, and the
// user's next try of it), and the check is answered first: the school holds it. The try, answered
// after, that finds it held too is told so, and sends nothing; one that finds nothing cannot tell
// which answer is right, and says it does not know.
TEST(LostChanges, ATryWhoseLostSendWasSettledWhileItAskedIsToldWhatTheSchoolHolds)
{
    for (const Held second : {Held::Yes, Held::No}) {
        SCOPED_TRACE(second == Held::Yes ? "held" : "not found");
        ZVLostChanges::clear();
        ZVLostChanges::lost(QStringLiteral("class#1"), {{"content", "春游"}});
        ZVLostChanges::Told pending;
        Outcome o;
        ZVLostChanges::sendOnce(
            QStringLiteral("class#1"), [&](const ZVLostChanges::Lost&, const ZVLostChanges::Told& told) { pending = told; },
            [&] { ++o.sent; }, [&](const QJsonObject&) { ++o.held; }, [&] { ++o.unknown; });
        ZVLostChanges::settle(
            QStringLiteral("class#1"), [](const ZVLostChanges::Lost&, const ZVLostChanges::Told& told) { told(Held::Yes, {{"id", "7"}}); },
            {});
        ASSERT_FALSE(ZVLostChanges::lostOf(QStringLiteral("class#1")).has_value());
        ASSERT_TRUE(pending);
        pending(second, second == Held::Yes ? QJsonObject{{"id", "7"}} : QJsonObject{});
        EXPECT_EQ(o.sent, 0);
        EXPECT_EQ(o.held, second == Held::Yes ? 1 : 0);
        EXPECT_EQ(o.unknown, second == Held::Yes ? 0 : 1);
    }
}

TEST(LostChanges, ASecondLostSendKeepsTheFirstTimeAndTheLaterKeys)
{
    ZVLostChanges::clear();
    ZVLostChanges::lost(QStringLiteral("sign"), {{"content", "旧"}});
    const qint64 first = ZVLostChanges::lostOf(QStringLiteral("sign"))->time;
    ZVLostChanges::lost(QStringLiteral("sign"), {{"content", "春游"}});
    const auto kept = ZVLostChanges::lostOf(QStringLiteral("sign"));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->time, first);
    EXPECT_EQ(kept->keys.value("content").toString(), QStringLiteral("春游"));
    EXPECT_LT(ZVLostChanges::earliestRecordTime(first), first);
}

TEST(LostChanges, ASendChangedSinceAHeldLostSendIsSentAsAnEditOrKeptUnsent)
{
    using IfChanged = ZVLostChanges::IfChanged;
    struct Case {
        const char* name;
        QJsonObject keys;
        IfChanged ifChanged;
        int sent, held, kept;
    };
    const QJsonObject first{{"content", "春游"}, {"stamp", "1"}};
    const Case cases[] = {
        {"the same send", first, IfChanged::Keep, 0, 1, 0},
        {"the same but for a volatile key", {{"content", "春游"}, {"stamp", "2"}}, IfChanged::Keep, 0, 1, 0},
        {"changed, taken as an edit", {{"content", "秋游"}, {"stamp", "1"}}, IfChanged::Send, 1, 0, 0},
        {"changed, would make a second record", {{"content", "秋游"}, {"stamp", "1"}}, IfChanged::Keep, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZVLostChanges::clear();
        ZVLostChanges::lost(QStringLiteral("comment#1"), first);
        Outcome o;
        int kept = 0;
        ZVLostChanges::sendOnce(
            QStringLiteral("comment#1"), c.keys, c.ifChanged, {QStringLiteral("stamp")},
            [](const ZVLostChanges::Lost&, const ZVLostChanges::Told& told) { told(Held::Yes, {{"id", "7"}}); },
            [&] { ++o.sent; }, [&](const QJsonObject&) { ++o.held; },
            [&](const QJsonObject& record) {
                EXPECT_EQ(record.value("id").toString(), QStringLiteral("7"));
                ++kept;
            },
            [&] { ++o.unknown; });
        EXPECT_EQ(o.sent, c.sent);
        EXPECT_EQ(o.held, c.held);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(o.unknown, 0);
        // What was kept unsent goes the next time as a send the user makes knowingly.
        EXPECT_FALSE(ZVLostChanges::lostOf(QStringLiteral("comment#1")).has_value());
    }
}

// Once the school is found to hold what a lost send made, its envelope never goes again: the school
// would answer it as the first and make nothing of the same keys sent knowingly later. A caller
// that needs the first answer itself keeps it; and a send lost outside the request's own blocks
// takes no other request's envelope for its own.
TEST(LostChanges, TheEnvelopeOfALostSendTheSchoolHoldsGoesNoMore)
{
    const QString path = QStringLiteral("cloudWork/Comment");
    const ZVBaseHTTPParam sent = ZVBaseHTTPParam::paramWithDict({{"content", "春游"}});
    struct Case {
        const char* name;
        ZVLostChanges::Envelope envelope;
        bool withinTheBlocks;
        Held held;
        bool waitsAfter;
    };
    const Case cases[] = {
        {"held", ZVLostChanges::Envelope::SettledWhenHeld, true, Held::Yes, false},
        {"not held: it may go again as it went", ZVLostChanges::Envelope::SettledWhenHeld, true, Held::No, true},
        {"held, kept for its answer", ZVLostChanges::Envelope::KeptForItsAnswer, true, Held::Yes, true},
        {"held, lost after the blocks", ZVLostChanges::Envelope::SettledWhenHeld, false, Held::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZVLostChanges::clear();
        ZVUnansweredRequests::clear();
        ZVUnansweredRequests::unanswered(path, sent);
        if (!c.withinTheBlocks)
            ZVUnansweredRequests::leftAnswer(path, sent);
        ZVLostChanges::lost(QStringLiteral("comment:1"), {{"content", "春游"}}, c.envelope);
        ZVUnansweredRequests::leftAnswer(path, sent);
        ZVLostChanges::settle(QStringLiteral("comment:1"),
                              [&](const ZVLostChanges::Lost&, const ZVLostChanges::Told& told) { told(c.held, {}); }, {});
        EXPECT_EQ(ZVUnansweredRequests::waits(path, sent), c.waitsAfter);
    }
    ZVUnansweredRequests::clear();
    ZVLostChanges::clear();
}

} // namespace ZVLostChangesTest
