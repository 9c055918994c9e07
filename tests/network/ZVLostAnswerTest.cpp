// A connection that closes before the whole answer is in, through the app's own transport: a
// cut answer always fails as a network failure (never reads as an empty success, never takes
// the next answer queued for the path), and a request the school applied whose answer was lost
// is sent again by the transport and applied once.
#include "TestSupport.h"

#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "model/DevDatabase.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace ZVLostAnswerTest {

struct Outcome {
    bool answered = false;
    std::shared_ptr<ZVBaseHTTPResult> result;  // null when the failure block ran
    ZVError error;
};

// Posts the envelope through the app's transport and waits for its own answer.
Outcome post(const QString& path, const ZVBaseHTTPParam& param)
{
    auto o = std::make_shared<Outcome>();
    ZVBaseHTTPTool::baseRequestURL(
        path, param,
        [o](std::shared_ptr<ZVBaseHTTPResult> r) {
            o->answered = true;
            o->result = std::move(r);
        },
        [o](const ZVError& e) {
            o->answered = true;
            o->error = e;
        });
    EXPECT_TRUE(zvtest::waitUntil([&] { return o->answered; }));
    return *o;
}

class LostAnswer : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        server().registerHandler(QStringLiteral("test/echo"), [](const dev::DevRequest&, dev::DevState&) { return dev::DevResponse::ok(); });
    }
    qint64 rows(const QString& query)
    {
        qint64 n = 0;
        server().withState([&](dev::DevState& s) { n = dev::Sql::scalar(s, query).toLongLong(); });
        return n;
    }
};

// The answer cut after its head: the transport once read it, now and then and more often on a
// busy machine, as a whole answer with an empty body, which the screens showed as "加载失败".
TEST_F(LostAnswer, ACutAnswerIsANetworkFailureEveryTime)
{
    const QString path = QStringLiteral("test/cut");
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // The connection a request before left open is the one the cut answer comes on.
        ASSERT_TRUE(post(QStringLiteral("test/echo"), ZVBaseHTTPParam::paramWithDict({})).result);
        server().queueFault(path, dev::Fault::Drop);
        server().queueAnswer(path, {{"state", "1"}, {"message", "next"}});
        const Outcome cut = post(path, ZVBaseHTTPParam::paramWithDict({}));
        ASSERT_FALSE(cut.result) << "state " << qPrintable(cut.result->state);
        EXPECT_EQ(cut.error.kind, ZVError::Network);
        // The answer queued after the fault is the next request's.
        const Outcome next = post(path, ZVBaseHTTPParam::paramWithDict({}));
        ASSERT_TRUE(next.result);
        EXPECT_EQ(next.result->message, QStringLiteral("next"));
    }
}

// What the transport does when a connection closes before a byte of the answer: it sends the
// same envelope again. A fault holds for every attempt of the request it was queued for.
TEST_F(LostAnswer, TheSameEnvelopeAgainGetsTheFaultOfItsFirstAttempt)
{
    const QString path = QStringLiteral("test/again");
    server().queueFault(path, dev::Fault::Drop);
    server().queueAnswer(path, {{"state", "1"}, {"message", "next"}});
    const ZVBaseHTTPParam param = ZVBaseHTTPParam::paramWithDict({{"n", 1}});
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_FALSE(post(path, param).result) << attempt;
    const auto seen = server().requests(path);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].repeated);
    EXPECT_TRUE(seen[1].repeated);
    const Outcome next = post(path, ZVBaseHTTPParam::paramWithDict({{"n", 1}}));
    ASSERT_TRUE(next.result);
    EXPECT_EQ(next.result->message, QStringLiteral("next"));
}

// Requests that change the school, applied and then left without an answer: the transport sends
// each again, and the school gives the lost answer rather than applying it a second time.
TEST_F(LostAnswer, ARequestThatChangesDataIsAppliedOnceWhenItsAnswerIsLost)
{
    struct Case {
        const char* name;
        const char* account;
        QString path;
        QJsonObject keys;
        QString count;  // rows one application adds
        int added;
    };
    const Case cases[] = {
        {"publish", "teacher", QStringLiteral("cloudteach/PublishTask"),
         {{"unitId", "70001"}, {"taskType", "4"}, {"classes", "302"}, {"requireCommitTime", "1"}, {"requireCommitType", "1"}, {"content", "读课文"}},
         QStringLiteral("SELECT COUNT(*) FROM homework"), 1},
        {"comment", "teacher", QStringLiteral("workManager/comment"), {{"answerId", "5002"}, {"context", "写得好"}},
         QStringLiteral("SELECT COUNT(*) FROM submission_comments"), 1},
        {"hand-in", "student", QStringLiteral("cloudWork/CommitCloudWork"),
         {{"workId", "9001"}, {"workType", "4"}, {"content", "读了三遍"}, {"score", ""}, {"files", QJsonArray()}},
         QStringLiteral("SELECT COUNT(*) FROM submissions"), 1},
        // Both hand-ins of the homework still to correct (the one above among them); a second
        // application would be refused, nothing being left to correct.
        {"correction", "teacher", QStringLiteral("workManager/quicklyCorrect"),
         {{"workId", "9001"}, {"workType", "4"}, {"content", "很好"}, {"praiseStatus", "1"}, {"score", ""}},
         QStringLiteral("SELECT COUNT(*) FROM submissions WHERE corrected = 1"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(signIn(QLatin1String(c.account)));
        const qint64 before = rows(c.count);
        const size_t asked = server().requests(c.path).size();
        server().queueFault(c.path, dev::Fault::DropAfterApplying);
        const Outcome o = post(c.path, ZVBaseHTTPParam::paramWithDict(c.keys));
        ASSERT_TRUE(o.result) << o.error.description.toStdString();
        EXPECT_EQ(o.result->state, QStringLiteral("1")) << o.result->message.toStdString();
        const auto seen = server().requests(c.path);
        ASSERT_EQ(seen.size(), asked + 2) << "the transport sends a request again when its connection closes before any answer";
        EXPECT_TRUE(seen.back().repeated);
        EXPECT_EQ(rows(c.count), before + c.added);
    }
}

} // namespace ZVLostAnswerTest
