#include "TestSupport.h"

#include "UnreliableNetwork.h"
#include "SchoolWrites.h"

#include "NSStringPassword.h"
#include "Reachability.h"
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVConfig.h"
#include "ZVEncrypt.h"
#include "ZVEnvelopeStamps.h"
#include "ZVHttpTool.h"
#include "ZVUnansweredRequests.h"
#include "model/DevDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <algorithm>
#include <set>
#include <thread>
#include <gtest/gtest.h>
#include <httplib.h>

using zvtest::waitUntil;

namespace {

// Posts one envelope and waits for the answer; counts how often each block runs.
struct Outcome {
    int successes = 0;
    int failures = 0;
    std::shared_ptr<ZVBaseHTTPResult> result;
    ZVError error;
};

Outcome post(const QString& path, const ZVBaseHTTPParam& param)
{
    auto outcome = std::make_shared<Outcome>();
    ZVBaseHTTPTool::baseRequestURL(
        path, param,
        [outcome](std::shared_ptr<ZVBaseHTTPResult> r) {
            ++outcome->successes;
            outcome->result = r;
        },
        [outcome](const ZVError& e) {
            ++outcome->failures;
            outcome->error = e;
        });
    EXPECT_TRUE(waitUntil([&] { return outcome->successes + outcome->failures > 0; }));
    // Any second call of a block would arrive with the same turn of the loop.
    zvtest::processEvents();
    return *outcome;
}

class Envelope : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        server().registerHandler(QStringLiteral("test/echo"), [](const dev::DevRequest&, dev::DevState&) { return dev::DevResponse::ok(); });
    }
};

} // namespace

TEST_F(Envelope, ServerDecryptsThePolicyToTheSignedJSON)
{
    ZVBaseHTTPParam p = ZVBaseHTTPParam::param();
    const QJsonObject business{{QStringLiteral("content"), QStringLiteral("明天交作文+/=")}, {QStringLiteral("workStatus"), 2}};
    p.addDictionary(business);
    const Outcome o = post(QStringLiteral("test/echo"), p);
    const dev::DevRequest seen = server().lastRequest(QStringLiteral("test/echo"));
    EXPECT_EQ(seen.keys, business);
    EXPECT_EQ(seen.policyJson, ZVCommonMethod::dataWithDictionary(business));
    EXPECT_EQ(QString::fromLatin1(seen.form.value(1).second), NSStringPassword::md5(seen.policyJson));
    EXPECT_TRUE(seen.keys.value(QStringLiteral("workStatus")).isDouble());  // a number stays a number
    EXPECT_EQ(o.failures + o.successes, 1);
}

TEST_F(Envelope, FormFieldsGoInTheOrderPolicySignTime)
{
    ZVBaseHTTPParam p = ZVBaseHTTPParam::paramWithDict({});
    post(QStringLiteral("test/echo"), p);
    const auto form = server().lastRequest(QStringLiteral("test/echo")).form;
    ASSERT_EQ(form.size(), 3);
    EXPECT_EQ(form[0].first, "policy");
    EXPECT_EQ(form[1].first, "sign");
    EXPECT_EQ(form[2].first, "time");
    EXPECT_EQ(form[2].second, QByteArray::number(p.time));
}

TEST_F(Envelope, Base64PunctuationIsEscapedTwiceOnTheWire)
{
    // Find a dictionary whose ciphertext holds all of "+", "/" and "=".
    QJsonObject business;
    QString base64;
    for (int i = 0; i < 2000; ++i) {
        business = {{QStringLiteral("n"), i}};
        base64 = ZVEncrypt::encrypt(ZVCommonMethod::stringWithDictionary(business));
        if (base64.contains(u'+') && base64.contains(u'/') && base64.contains(u'='))
            break;
    }
    ASSERT_TRUE(base64.contains(u'+') && base64.contains(u'/') && base64.contains(u'='));
    ZVBaseHTTPParam p = ZVBaseHTTPParam::param();
    p.addDictionary(business);
    EXPECT_EQ(p.policy, QString(base64).replace(u"+"_qs, u"%2B"_qs).replace(u"/"_qs, u"%2F"_qs).replace(u"="_qs, u"%3D"_qs));
    post(QStringLiteral("test/echo"), p);
    const QByteArray body = server().lastRequest(QStringLiteral("test/echo")).rawBody;
    const QByteArray policyOnWire = body.mid(7, body.indexOf('&') - 7);
    QByteArray expected = base64.toLatin1();
    expected.replace("+", "%252B").replace("/", "%252F").replace("=", "%253D");
    EXPECT_EQ(policyOnWire, expected);
}

TEST(EnvelopeCipher, PaddingFillsAWholeBlockWhenAligned)
{
    const QByteArray key = ZVConfig::requestKey(), iv = ZVConfig::requestIV();
    for (int n : {0, 1, 15, 16, 31, 32, 33, 47, 48}) {
        const int expected = (n / 16 + 1) * 16;
        EXPECT_EQ(ZVEncrypt::encryptBytes(QByteArray(n, 'x'), key, iv).size(), expected) << n;
    }
    EXPECT_EQ(QByteArray::fromBase64(ZVEncrypt::encrypt(QString(32, u'a')).toLatin1()).size(), 48);
    EXPECT_EQ(QByteArray::fromBase64(ZVEncrypt::encrypt(QString(33, u'a')).toLatin1()).size(), 48);
    EXPECT_EQ(ZVEncrypt::decrypt(ZVEncrypt::encrypt(QStringLiteral("春眠不觉晓"))), QStringLiteral("春眠不觉晓"));
    EXPECT_TRUE(ZVEncrypt::decrypt(QStringLiteral("not base64 at all!")).isNull());
}

TEST_F(Envelope, BusinessKeysWinOverTheSignedInOnes)
{
    auto user = std::make_shared<ZVUserModel>();
    user->userId = QStringLiteral("10001");
    ZVCommonVariable::sharedZVCommonVariable().setUser(user);
    ZVCommonVariable::sharedZVCommonVariable().setToken(QStringLiteral("tok"));

    post(QStringLiteral("test/echo"), ZVBaseHTTPParam::paramWithDict({{QStringLiteral("userId"), QStringLiteral("typed")}}));
    EXPECT_EQ(server().lastRequest(QStringLiteral("test/echo")).keys,
              (QJsonObject{{QStringLiteral("userId"), QStringLiteral("typed")}, {QStringLiteral("token"), QStringLiteral("tok")}}));

    post(QStringLiteral("test/echo"), ZVBaseHTTPParam::paramWithDict({}));
    const dev::DevRequest seen = server().lastRequest(QStringLiteral("test/echo"));
    EXPECT_EQ(seen.keys, (QJsonObject{{QStringLiteral("userId"), QStringLiteral("10001")}, {QStringLiteral("token"), QStringLiteral("tok")}}));
}

TEST_F(Envelope, EmptyDictionaryWithoutSignInSignsAnEmptyObject)
{
    ZVBaseHTTPParam p = ZVBaseHTTPParam::paramWithDict({});
    EXPECT_EQ(p.sign, NSStringPassword::md5(ZVCommonMethod::stringWithDictionary({})));
    post(QStringLiteral("test/echo"), p);
    EXPECT_TRUE(server().lastRequest(QStringLiteral("test/echo")).keys.isEmpty());
    EXPECT_EQ(server().requestCount(QStringLiteral("test/echo")), 1);
}

TEST_F(Envelope, PathsAreJoinedToTheBaseAddress)
{
    // The joined address keeps both slashes; Qt's HTTP stack sends the path with the duplicate
    // slash merged, which servers treat as the same path.
    EXPECT_EQ(ZVHttpTool::absoluteURL(QStringLiteral("/system/sendBindMobileMessage")),
              server().baseURL() + QStringLiteral("//system/sendBindMobileMessage"));
    post(QStringLiteral("/system/sendBindMobileMessage"), ZVBaseHTTPParam::paramWithDict({}));
    EXPECT_EQ(server().requestCount(QStringLiteral("system/sendBindMobileMessage")), 1);

    post(server().baseURL() + QStringLiteral("/member/x"), ZVBaseHTTPParam::paramWithDict({}));
    EXPECT_EQ(server().lastRequest(QStringLiteral("member/x")).rawPath, QStringLiteral("/member/x"));

    EXPECT_EQ(ZVHttpTool::absoluteURL(QStringLiteral("https://secure.example/a")), QStringLiteral("https://secure.example/a"));
    EXPECT_EQ(ZVHttpTool::absoluteURL(QStringLiteral("system/login")), server().baseURL() + QStringLiteral("/system/login"));
}

TEST_F(Envelope, AnswersMapOntoTheResultWhateverTheirState)
{
    server().queueAnswer(QStringLiteral("test/a"), {{QStringLiteral("state"), 1}});
    Outcome o = post(QStringLiteral("test/a"), ZVBaseHTTPParam::paramWithDict({}));
    ASSERT_EQ(o.successes, 1);
    EXPECT_EQ(o.result->state, QStringLiteral("1"));
    EXPECT_TRUE(o.result->message.isNull());

    server().queueFault(QStringLiteral("test/a"), dev::Fault::Refusal, QStringLiteral("不可以"));
    o = post(QStringLiteral("test/a"), ZVBaseHTTPParam::paramWithDict({}));
    ASSERT_EQ(o.successes, 1);
    EXPECT_EQ(o.failures, 0);
    EXPECT_EQ(o.result->state, QStringLiteral("0"));
    EXPECT_EQ(o.result->message, QStringLiteral("不可以"));

    server().queueAnswer(QStringLiteral("test/a"), {{QStringLiteral("state"), QJsonArray{1}}, {QStringLiteral("message"), QStringLiteral("m")}});
    o = post(QStringLiteral("test/a"), ZVBaseHTTPParam::paramWithDict({}));
    EXPECT_TRUE(o.result->state.isNull());
    EXPECT_EQ(o.result->message, QStringLiteral("m"));
}

TEST_F(Envelope, EveryTransportFailureReachesTheFailureBlockOnce)
{
    const std::pair<dev::Fault, ZVError::Kind> faults[] = {{dev::Fault::Http500, ZVError::HTTPStatus},
                                                           {dev::Fault::NotJSON, ZVError::BadJSON},
                                                           {dev::Fault::WrongContentType, ZVError::ContentType},
                                                           {dev::Fault::Drop, ZVError::Network}};
    for (const auto& [fault, kind] : faults) {
        server().queueFault(QStringLiteral("test/f"), fault);
        const Outcome o = post(QStringLiteral("test/f"), ZVBaseHTTPParam::paramWithDict({}));
        EXPECT_EQ(o.successes, 0) << int(fault);
        EXPECT_EQ(o.failures, 1) << int(fault);
        EXPECT_EQ(o.error.kind, kind) << int(fault);
    }
}

TEST_F(Envelope, ARefusedConnectionFails)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    ZVConfig::setOpenApiURL(QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
    const Outcome o = post(QStringLiteral("system/login"), ZVBaseHTTPParam::paramWithDict({}));
    EXPECT_EQ(o.successes, 0);
    EXPECT_EQ(o.failures, 1);
}

TEST_F(Envelope, ATamperedEnvelopeIsRefusedByTheServer)
{
    ZVBaseHTTPParam p = ZVBaseHTTPParam::paramWithDict({{QStringLiteral("a"), 1}});
    p.sign = NSStringPassword::md5(QStringLiteral("something else"));
    Outcome o = post(QStringLiteral("test/echo"), p);
    EXPECT_EQ(o.failures, 1);
    EXPECT_EQ(o.error.code, 400);

    p = ZVBaseHTTPParam::paramWithDict({{QStringLiteral("a"), 1}});
    p.policy = QStringLiteral("AAAA");
    o = post(QStringLiteral("test/echo"), p);
    EXPECT_EQ(o.error.code, 400);
}

TEST_F(Envelope, MissingBlocksAreSkippedButTheRequestIsSent)
{
    ZVBaseHTTPTool::baseRequestURL(QStringLiteral("test/echo"), ZVBaseHTTPParam::paramWithDict({}), nullptr, nullptr);
    EXPECT_TRUE(waitUntil([&] { return server().requestCount(QStringLiteral("test/echo")) == 1; }));
    zvtest::processEvents();
}

TEST_F(Envelope, DemoTeacherSignsInAndReadsTheirInformation)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    EXPECT_EQ(state.user()->dutyId, QStringLiteral("TEACHER"));
    EXPECT_FALSE(signIn(QStringLiteral("teacher"), QStringLiteral("wrong")));
}

TEST(NetworkStatus, OnlyTheLatestBlockHearsChanges)
{
    platform::Reachability::shared().setOverride(2);
    int first = -9, second = -9;
    ZVBaseHTTPTool::getNetworkStatus([&](int s) { first = s; });
    ZVBaseHTTPTool::getNetworkStatus([&](int s) { second = s; });
    zvtest::processEvents();
    EXPECT_EQ(second, 2);
    platform::Reachability::shared().setOverride(0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(first, -9);
    platform::Reachability::shared().setOverride(std::nullopt);
}

// A connection that closes before the whole answer is in: a cut answer always fails as a
// network failure (never reads as an empty success, never takes the next answer queued for the
// path), and a request the school applied whose answer was lost is sent again by the transport
// and applied once.

// The answer cut after its head: the transport once read it, now and then and more often on a
// busy machine, as a whole answer with an empty body, which the screens showed as "加载失败".
TEST_F(Envelope, ACutAnswerIsANetworkFailureEveryTime)
{
    const QString path = QStringLiteral("test/cut");
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // The connection a request before left open is the one the cut answer comes on.
        ASSERT_EQ(post(QStringLiteral("test/echo"), ZVBaseHTTPParam::paramWithDict({})).successes, 1);
        server().queueFault(path, dev::Fault::Drop);
        server().queueAnswer(path, {{"state", "1"}, {"message", "next"}});
        const Outcome cut = post(path, ZVBaseHTTPParam::paramWithDict({{"cut", round}}));
        ASSERT_EQ(cut.failures, 1) << "state " << qPrintable(cut.result ? cut.result->state : QString());
        EXPECT_EQ(cut.error.kind, ZVError::Network);
        // The answer queued after the fault is the next request's.
        const Outcome next = post(path, ZVBaseHTTPParam::paramWithDict({{"next", round}}));
        ASSERT_TRUE(next.result);
        EXPECT_EQ(next.result->message, QStringLiteral("next"));
    }
}

// The user's next try after an answer cut before anything was applied goes in the same
// envelope, and the school, which applied nothing, takes it as a new attempt.
TEST_F(Envelope, TheSameEnvelopeAfterACutThatAppliedNothingIsANewAttempt)
{
    const QString path = QStringLiteral("test/again");
    server().queueFault(path, dev::Fault::Drop);
    server().queueAnswer(path, {{"state", "1"}, {"message", "next"}});
    EXPECT_EQ(post(path, ZVBaseHTTPParam::paramWithDict({{"n", 1}})).failures, 1);
    const Outcome next = post(path, ZVBaseHTTPParam::paramWithDict({{"n", 1}}));
    ASSERT_TRUE(next.result);
    EXPECT_EQ(next.result->message, QStringLiteral("next"));
    const auto seen = server().requests(path);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].form, seen[1].form);
    EXPECT_FALSE(seen[1].repeated);
}

// Requests that change the school, applied and then left without an answer: the transport sends
// each again, and the school gives the lost answer rather than applying it a second time.
TEST_F(Envelope, ARequestThatChangesDataIsAppliedOnceWhenItsAnswerIsLost)
{
    for (const zvtest::SchoolWrite& w : zvtest::schoolWrites()) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(signIn(QLatin1String(w.account)));
        const qint64 before = zvtest::rowCount(server(), w.count);
        const size_t asked = server().requests(w.path).size();
        server().queueFault(w.path, dev::Fault::DropAfterApplying);
        const Outcome o = post(w.path, ZVBaseHTTPParam::paramWithDict(w.keys));
        ASSERT_TRUE(o.result) << o.error.description.toStdString();
        EXPECT_EQ(o.result->state, QStringLiteral("1")) << o.result->message.toStdString();
        const auto seen = server().requests(w.path);
        ASSERT_EQ(seen.size(), asked + 2) << "the transport sends a request again when its connection closes before any answer";
        EXPECT_TRUE(seen.back().repeated);
        EXPECT_EQ(zvtest::rowCount(server(), w.count), before + w.added);
    }
}

// The same, with the answer lost on the network rather than by the school: the school learns
// nothing of the loss, and still knows the transport's repeat for the request it applied.
TEST_F(Envelope, AChangeWhoseAnswerTheNetworkLosesIsAppliedOnceAndSucceedsOnce)
{
    zvtest::UnreliableNetwork network(server());
    for (const zvtest::SchoolWrite& w : zvtest::schoolWrites()) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(signIn(QLatin1String(w.account)));
        const qint64 before = zvtest::rowCount(server(), w.count);
        const size_t asked = server().requests(w.path).size();
        const int cut = network.answersCut();
        network.cutAnswer(w.path);
        const Outcome o = post(w.path, ZVBaseHTTPParam::paramWithDict(w.keys));
        EXPECT_EQ(network.answersCut(), cut + 1);
        ASSERT_EQ(o.successes, 1) << o.error.description.toStdString();
        EXPECT_EQ(o.result->state, QStringLiteral("1")) << o.result->message.toStdString();
        const auto seen = server().requests(w.path);
        ASSERT_EQ(seen.size(), asked + 2);
        EXPECT_TRUE(seen.back().repeated);
        EXPECT_EQ(zvtest::rowCount(server(), w.count), before + w.added);
    }
}

// However the network loses the answer to a change, the user's next try of the same change (its
// envelope made anew from the same keys) goes as the first one did: the school answers it as
// the first, and the change is made once and succeeds once. A connection closed before any answer
// is tried again by the transport itself.
struct LostAnswer {
    const char* name;
    std::vector<zvtest::UnreliableNetwork::Loss> losses;
    bool transportGetsIt; // the transport's own second try gets the answer
};

class ChangeWithoutAnAnswer : public Envelope, public ::testing::WithParamInterface<LostAnswer> { };

TEST_P(ChangeWithoutAnAnswer, TheNextTryIsTheSameRequestAppliedOnceAndSucceedsOnce)
{
    zvtest::UnreliableNetwork network(server());
    for (const zvtest::SchoolWrite& w : zvtest::schoolWrites()) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(signIn(QLatin1String(w.account)));
        const qint64 before = zvtest::rowCount(server(), w.count);
        for (const auto loss : GetParam().losses)
            network.cutAnswer(w.path, 1, loss);
        const Outcome first = post(w.path, ZVBaseHTTPParam::paramWithDict(w.keys));
        EXPECT_EQ(zvtest::rowCount(server(), w.count), before + w.added);
        if (GetParam().transportGetsIt) {
            ASSERT_EQ(first.successes, 1) << first.error.description.toStdString();
            EXPECT_EQ(first.result->state, QStringLiteral("1"));
            EXPECT_EQ(ZVUnansweredRequests::count(), 0);
            continue;
        }
        ASSERT_EQ(first.failures, 1);
        EXPECT_EQ(first.successes, 0);
        EXPECT_EQ(ZVUnansweredRequests::count(), 1);
        const Outcome again = post(w.path, ZVBaseHTTPParam::paramWithDict(w.keys));
        ASSERT_EQ(again.successes, 1) << again.error.description.toStdString();
        EXPECT_EQ(again.result->state, QStringLiteral("1")) << again.result->message.toStdString();
        EXPECT_TRUE(server().lastRequest(w.path).repeated);
        EXPECT_EQ(zvtest::rowCount(server(), w.count), before + w.added);
        EXPECT_EQ(ZVUnansweredRequests::count(), 0);
    }
}

using Loss = zvtest::UnreliableNetwork::Loss;
INSTANTIATE_TEST_SUITE_P(Faults, ChangeWithoutAnAnswer,
                         ::testing::Values(LostAnswer{"close", {Loss::Close}, true},
                                           LostAnswer{"cutAfterHead", {Loss::CutAfterHead}, false},
                                           LostAnswer{"http500", {Loss::ServerError}, false},
                                           LostAnswer{"invalidJSON", {Loss::NotJSON}, false},
                                           LostAnswer{"twoCloses", {Loss::Close, Loss::Close}, false}),
                         [](const ::testing::TestParamInfo<LostAnswer>& info) { return std::string(info.param.name); });

// The transport's own second try of a request whose connection closed before its answer holds
// for each request, not only for the first after a whole answer: a request left without an
// answer after its two tries, and then another request whose connection is closed once, as on a
// lossy network, which gets its answer by its second try.
TEST_F(Envelope, EachRequestWhoseConnectionClosesIsTriedAgainAfterOneThatFailedSo)
{
    zvtest::UnreliableNetwork network(server());
    const QString path = QStringLiteral("test/echo");
    network.cutAnswer(path, 2, zvtest::UnreliableNetwork::Loss::Close);
    const int before = server().requestCount(path);
    const Outcome lost = post(path, ZVBaseHTTPParam::paramWithDict({{"n", "1"}}));
    ASSERT_EQ(lost.failures, 1);
    EXPECT_EQ(server().requestCount(path), before + 2);
    for (const char* n : {"2", "3"}) {
        SCOPED_TRACE(n);
        network.cutAnswer(path, 1, zvtest::UnreliableNetwork::Loss::Close);
        const int sent = server().requestCount(path);
        const Outcome next = post(path, ZVBaseHTTPParam::paramWithDict({{"n", n}}));
        EXPECT_EQ(next.successes, 1) << next.error.description.toStdString();
        EXPECT_EQ(server().requestCount(path), sent + 2);
    }
}

// A changed request is a new one, and a refusal is final: neither goes in the envelope of a try
// that got no answer.
TEST_F(Envelope, AChangedRequestOrOneAfterARefusalGetsAnEnvelopeOfItsOwn)
{
    zvtest::UnreliableNetwork network(server());
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const QString path = QStringLiteral("workManager/comment");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM submission_comments");
    const qint64 before = zvtest::rowCount(server(), count);
    network.cutAnswer(path, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
    ASSERT_EQ(post(path, ZVBaseHTTPParam::paramWithDict({{"answerId", "5002"}, {"context", "写得好"}})).failures, 1);
    const Outcome changed = post(path, ZVBaseHTTPParam::paramWithDict({{"answerId", "5002"}, {"context", "写得真好"}}));
    ASSERT_EQ(changed.successes, 1);
    EXPECT_FALSE(server().lastRequest(path).repeated);
    EXPECT_EQ(zvtest::rowCount(server(), count), before + 2);

    // Refused (an answer the school does not have): the refusal of the second try, which goes in
    // the envelope of the first, is final, and a third try is new.
    const auto lastTime = [&] {
        for (const auto& [key, value] : server().lastRequest(path).form)
            if (key == "time")
                return value;
        return QByteArray();
    };
    network.cutAnswer(path, 1, zvtest::UnreliableNetwork::Loss::NotJSON);
    const QJsonObject refused{{"answerId", "no-such-answer"}, {"context", "好"}};
    ASSERT_EQ(post(path, ZVBaseHTTPParam::paramWithDict(refused)).failures, 1);
    const QByteArray firstTime = lastTime();
    ASSERT_EQ(post(path, ZVBaseHTTPParam::paramWithDict(refused)).result->state, QStringLiteral("0"));
    EXPECT_EQ(lastTime(), firstTime);
    ASSERT_TRUE(post(path, ZVBaseHTTPParam::paramWithDict(refused)).result);
    EXPECT_NE(lastTime(), firstTime);
    EXPECT_EQ(zvtest::rowCount(server(), count), before + 2);
}

// One envelope posted again and again, as someone replaying a captured request would: it is
// one request, applied once, and every copy gets the first answer.
TEST_F(Envelope, OneEnvelopePostedThriceIsAppliedOnceAndAnsweredAlike)
{
    for (const zvtest::SchoolWrite& w : zvtest::schoolWrites()) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(signIn(QLatin1String(w.account)));
        const qint64 before = zvtest::rowCount(server(), w.count);
        const std::string body = ZVHttpTool::formBody(ZVBaseHTTPParam::paramWithDict(w.keys).fields()).toStdString();
        std::vector<std::string> answers;
        for (int copy = 0; copy < 3; ++copy) {
            httplib::Client client("127.0.0.1", server().port());
            const auto res = client.Post(("/" + w.path).toStdString(), body, "application/x-www-form-urlencoded");
            ASSERT_TRUE(res);
            answers.push_back(res->body);
        }
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(answers[0])).object().value("state"), QJsonValue("1"));
        EXPECT_EQ(answers[1], answers[0]);
        EXPECT_EQ(answers[2], answers[0]);
        EXPECT_EQ(zvtest::rowCount(server(), w.count), before + w.added);
    }
}

namespace EnvelopeClockTest {

// Envelopes made in one moment are a millisecond apart; a phone clock set back starts again from
// its new time rather than stamping every later envelope ahead of it, where the school refuses it.
TEST(EnvelopeClock, EnvelopesOfOneMomentDifferAndAClockSetBackIsFollowed)
{
    ZVCommonMethod::setClockOffset(20 * 60 * 1000);
    const qint64 ahead = ZVBaseHTTPParam::param().time;
    EXPECT_GT(ZVBaseHTTPParam::param().time, ahead);
    ZVCommonMethod::setClockOffset(0);
    const qint64 now = ZVCommonMethod::secondTimeWithDate(ZVCommonMethod::nowSeconds());
    const qint64 back = ZVBaseHTTPParam::param().time;
    EXPECT_GE(back, now);
    EXPECT_LT(back, ahead - 19 * 60 * 1000);
}

qint64 clockNow() { return ZVCommonMethod::secondTimeWithDate(ZVCommonMethod::nowSeconds()); }

// The phone's clock put right again when the test ends, however it ends.
struct ClockRestored {
    ~ClockRestored() { ZVCommonMethod::setClockOffset(0); }
};

bool strictlyIncreasing(const std::vector<qint64>& stamps)
{
    return std::adjacent_find(stamps.begin(), stamps.end(), std::greater_equal<qint64>()) == stamps.end();
}

bool distinct(const std::vector<qint64>& stamps) { return std::set<qint64>(stamps.begin(), stamps.end()).size() == stamps.size(); }

// Envelopes made in a loop run their stamps ahead of the clock; neither that lead nor a clock set
// back after it makes two envelopes share a time. A clock stepped back by less than a second
// leaves the stamps increasing; one set back further is followed, its stamps passing over the
// times the burst took, however far.
TEST(EnvelopeClock, ABurstOfEnvelopesAndAClockSetBackAfterItNeverShareATime)
{
    ClockRestored restored;
    std::vector<qint64> stamps;
    const auto burst = [&](int count) {
        const size_t from = stamps.size();
        for (int i = 0; i < count; ++i)
            stamps.push_back(ZVBaseHTTPParam::param().time);
        return from;
    };
    burst(3000);
    EXPECT_TRUE(strictlyIncreasing(stamps));
    ASSERT_GT(stamps.back() - clockNow(), ZVEnvelopeStamps::kSetBackMs) << "the burst's stamps did not run a second ahead of the clock";
    ZVCommonMethod::setClockOffset(-ZVEnvelopeStamps::kSetBackMs / 2);
    burst(100);
    EXPECT_TRUE(strictlyIncreasing(stamps));

    ZVCommonMethod::setClockOffset(-3 * ZVEnvelopeStamps::kSetBackMs);
    qint64 now = clockNow();
    const size_t followed = burst(6000);
    EXPECT_GE(stamps[followed], now);
    EXPECT_LT(stamps[followed], stamps.front());
    EXPECT_GT(stamps.back(), stamps[followed - 1]);

    ZVCommonMethod::setClockOffset(-20 * 60 * 1000);
    now = clockNow();
    const size_t followedFar = burst(100);
    EXPECT_GE(stamps[followedFar], now);
    EXPECT_LT(stamps[followedFar], now + 60 * 1000);

    EXPECT_TRUE(strictlyIncreasing(std::vector<qint64>(stamps.begin() + std::ptrdiff_t(followed), stamps.begin() + std::ptrdiff_t(followedFar))));
    EXPECT_TRUE(strictlyIncreasing(std::vector<qint64>(stamps.begin() + std::ptrdiff_t(followedFar), stamps.end())));
    EXPECT_TRUE(distinct(stamps));
}

TEST(EnvelopeClock, EnvelopesMadeOnSeveralThreadsAtOnceNeverShareATime)
{
    std::vector<std::vector<qint64>> made(4);
    std::vector<std::thread> threads;
    for (auto& stamps : made)
        threads.emplace_back([&stamps] {
            for (int i = 0; i < 2000; ++i)
                stamps.push_back(ZVBaseHTTPParam::param().time);
        });
    for (auto& t : threads)
        t.join();
    std::vector<qint64> all;
    for (const auto& stamps : made) {
        EXPECT_TRUE(strictlyIncreasing(stamps));
        all.insert(all.end(), stamps.begin(), stamps.end());
    }
    EXPECT_TRUE(distinct(all));
}

// The stamps by the clock's readings, for each case: every stamp of a step increasing, every stamp
// of the case distinct.
struct Step {
    qint64 clock;
    int count;
    qint64 first;   // the step's first stamp
    qint64 last;    // and its last
};

struct StampCase {
    const char* name;
    std::vector<Step> steps;
};

class EnvelopeStamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(EnvelopeStamps, EachEnvelopeTakesTheFirstFreeTimeFromTheClockOrAfterTheLastStamp)
{
    ZVEnvelopeStamps stamps;
    std::vector<qint64> all;
    for (const Step& step : GetParam().steps) {
        std::vector<qint64> made;
        for (int i = 0; i < step.count; ++i)
            made.push_back(stamps.next(step.clock, 0));
        SCOPED_TRACE(step.clock);
        EXPECT_EQ(made.front(), step.first);
        EXPECT_EQ(made.back(), step.last);
        EXPECT_TRUE(strictlyIncreasing(made));
        all.insert(all.end(), made.begin(), made.end());
    }
    EXPECT_TRUE(distinct(all));
}

INSTANTIATE_TEST_SUITE_P(
    Clock, EnvelopeStamps,
    ::testing::Values(
        StampCase{"ABurstRunsAheadOfTheClockAndStaysAhead", {{10000, 3000, 10000, 12999}, {11500, 1, 13000, 13000}, {13500, 1, 13500, 13500}}},
        StampCase{"AClockSetBackWithinTheLeadGoesOnAfterIt", {{10000, 3000, 10000, 12999}, {11000, 1, 13000, 13000}, {10500, 2, 13001, 13002}}},
        StampCase{"AClockSetBackBeyondEveryStampIsFollowed", {{10000, 3000, 10000, 12999}, {5000, 2, 5000, 5001}, {5001, 1, 5002, 5002}}},
        StampCase{"AClockSteppedBackByLessThanASecondLeavesTheStampsIncreasing",
                  {{10000, 1, 10000, 10000}, {10900, 1, 10900, 10900}, {10000, 1, 10901, 10901}, {10950, 1, 10950, 10950}}},
        StampCase{"AClockSetBackOntoEarlierStampsPassesOverThem",
                  {{10000, 1, 10000, 10000}, {12000, 1, 12000, 12000}, {14000, 1, 14000, 14000}, {10000, 3, 10001, 10003}, {12000, 1, 12001, 12001}}},
        StampCase{"ABurstAfterAClockSetBackPassesOverAnEarlierBurst", {{10000, 100, 10000, 10099}, {8000, 2200, 8000, 10299}}}),
    [](const ::testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

// A time stamped is taken for as long as the school could take two envelopes of that time for one
// another, and given up after.
TEST(EnvelopeStampsKept, ATimeIsTakenForAnHourOfTheSteadyClock)
{
    ZVEnvelopeStamps stamps;
    EXPECT_EQ(stamps.next(10000, 0), 10000);
    EXPECT_EQ(stamps.next(50000, 0), 50000);
    EXPECT_EQ(stamps.next(10000, ZVEnvelopeStamps::kRememberMs), 10001);
    EXPECT_EQ(stamps.runs(), 2u);
    const qint64 later = 2 * ZVEnvelopeStamps::kRememberMs + 60 * 1000;
    EXPECT_EQ(stamps.next(60000, later), 60000);
    EXPECT_EQ(stamps.runs(), 1u);
    EXPECT_EQ(stamps.next(10000, later), 10000);
}

} // namespace EnvelopeClockTest
