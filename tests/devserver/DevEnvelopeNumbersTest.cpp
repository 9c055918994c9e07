// What the school reads from the numbers and texts an envelope carries, spelt as a peer of the
// app may spell them: a number is read as the text it spells, or refused by the name of a key
// that holds a whole number; text that is no text, a policy nested past reading and a value of
// no kind a path reads are refused by name; one request is one however its ids are spelt; and
// an envelope larger than the app ever sends is not read at all.
#include "TestSupport.h"

#include "DevBadInput.h"
#include "DevRawConnection.h"
#include "DevWire.h"

#include "ZVBaseHTTPParam.h"
#include "ZVEncrypt.h"
#include "ZVHttpTool.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <httplib.h>

#include <algorithm>
#include <optional>

namespace devenvelopenumbers {

// Where a test's JSON holds the value it spells itself.
const QByteArray kSpelt = R"("@spelt@")";

// The keys as compact JSON with the value "@spelt@" written as `spelling`, byte for byte.
QByteArray spelt(const QJsonObject& keys, const QByteArray& spelling)
{
    QByteArray json = QJsonDocument(keys).toJson(QJsonDocument::Compact);
    EXPECT_EQ(json.count(kSpelt), 1) << json.toStdString();
    return json.replace(kSpelt, spelling);
}

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

struct Answer {
    int status = -1;
    QJsonObject json;
    std::string body;
    bool repeated = false;
    QString state() const { return json.value(QStringLiteral("state")).toString(); }
    QString message() const { return json.value(QStringLiteral("message")).toString(); }
};

class DevEnvelopeNumbers : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        teacher = devwire::signIn(server().port(), QStringLiteral("teacher"));
        student = devwire::signIn(server().port(), QStringLiteral("student"));
        ASSERT_FALSE(teacher.token.isEmpty());
        ASSERT_FALSE(student.token.isEmpty());
    }

    // A moment of now for an envelope, later than the one before: two requests of the same keys
    // are two, however quickly they follow each other.
    qint64 nextTime() { return m_time = std::max(nowMs(), m_time + 1); }

    // Posts exactly these bytes as the policy (whatever they hold), signed and stamped `time`
    // (by default a moment of its own).
    Answer post(const QString& path, const QByteArray& json, std::optional<qint64> stamp = std::nullopt)
    {
        const qint64 time = stamp ? *stamp : nextTime();
        const QByteArray cipher = ZVEncrypt::encryptBytes(json, server().requestKey(), server().requestIV());
        const QByteArray policy = QUrl::toPercentEncoding(QUrl::toPercentEncoding(QString::fromLatin1(cipher.toBase64())));
        const std::string body = ("policy=" + policy + "&sign=" + dev::md5Hex(json) + "&time=" + QByteArray::number(time)).toStdString();
        httplib::Client client("127.0.0.1", server().port());
        const auto res = client.Post(("/" + path).toStdString(), body, "application/x-www-form-urlencoded");
        Answer out;
        if (!res)
            return out;
        out.status = res->status;
        out.body = res->body;
        out.json = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
        out.repeated = server().lastRequest(path).repeated;
        return out;
    }

    // Sends the request and expects it refused with the message and nothing written, or (an
    // empty message) accepted.
    void expectAnswer(const QString& path, const QByteArray& json, const QString& message)
    {
        SCOPED_TRACE(json.left(300).toStdString());
        const zvtest::DatabaseSnapshot before = zvtest::databaseSnapshot(server());
        const Answer answer = post(path, json);
        ASSERT_EQ(answer.status, 200) << answer.body;
        if (message.isEmpty()) {
            EXPECT_EQ(answer.state(), QStringLiteral("1")) << answer.body;
            return;
        }
        EXPECT_EQ(answer.state(), QStringLiteral("0")) << answer.body;
        EXPECT_EQ(answer.message(), message);
        EXPECT_EQ(zvtest::changedTables(before, zvtest::databaseSnapshot(server())), QStringList());
    }

    QJsonObject comment(const QJsonValue& context, const QJsonValue& answerId = QStringLiteral("5002")) const
    {
        return teacher.with({{"answerId", answerId}, {"context", context}});
    }
    QJsonObject publish(const QJsonValue& content, const QJsonValue& publishTime = QStringLiteral("0")) const
    {
        return teacher.with({{"unitId", "70001"}, {"taskType", "4"}, {"classes", "302"}, {"requireCommitTime", "1"}, {"requireCommitType", "1"},
                             {"content", content}, {"publishTime", publishTime}});
    }
    QJsonObject notice(const QJsonValue& rangeId, const QJsonValue& type = QStringLiteral("1")) const
    {
        return teacher.with(
            {{"content", "明天春游"}, {"type", type}, {"receivers", QJsonArray{QJsonObject{{"rangeId", rangeId}, {"rangeType", "110"}, {"receiverType", "100"}}}}});
    }
    // The newest comment on the answer, as the comment list reads it back.
    QString lastComment()
    {
        const QJsonArray list =
            devwire::call(server().port(), QStringLiteral("workManager/moreComment"), teacher.with({{"answerId", "5002"}})).value("moreCommentList").toArray();
        return list.isEmpty() ? QString() : list.last().toObject().value("commentContent").toString();
    }

    devwire::Session teacher, student;

private:
    qint64 m_time = 0;
};

const QJsonValue kMark = QStringLiteral("@spelt@");

// Where a path reads a time, a grade, a kind, a class or an id, a number with a fraction, or one
// past 2^53 (past which a double holds no longer every whole number), is refused by the key's
// name before anything is written: it was read as nothing, or as its neighbour, and the request
// went through changed. A whole number spelt with a point or an exponent is still that number.
TEST_F(DevEnvelopeNumbers, AFractionOrANumberPast2To53WhereAWholeNumberIsReadIsRefusedByName)
{
    const QString twoHoursAhead = QString::number(nowMs() + 2 * 3600 * 1000);
    const QJsonObject correct = teacher.with({{"workId", "9001"}, {"workType", "4"}, {"content", "很好"}, {"praiseStatus", "1"}, {"score", kMark}});
    QJsonObject publishToClass = publish(QStringLiteral("读课文"));
    publishToClass.insert("classes", QJsonArray{kMark});
    QJsonObject byUser = comment(QStringLiteral("好"));
    byUser.insert("userId", kMark);
    const struct {
        const char* name;
        const char* path;
        QJsonObject keys;
        QByteArray spelling;
        QString message;  // empty: accepted
    } cases[] = {
        {"an answer id with a fraction", "workManager/comment", comment("好", kMark), "5002.5", "参数错误：answerId应为整数"},
        {"an answer id whose fraction a double loses", "workManager/comment", comment("好", kMark), "5002.0000000000000001", "参数错误：answerId应为整数"},
        {"an answer id one past 2^53", "workManager/comment", comment("好", kMark), "9007199254740993", "参数错误：answerId超出范围"},
        {"the largest 64-bit number", "workManager/comment", comment("好", kMark), "9223372036854775807", "参数错误：answerId超出范围"},
        {"an answer id of 1e19", "workManager/comment", comment("好", kMark), "1e19", "参数错误：answerId超出范围"},
        {"a negative answer id past 2^53", "workManager/comment", comment("好", kMark), "-9007199254740993", "参数错误：answerId超出范围"},
        {"the user with a fraction", "workManager/comment", byUser, "10001.5", "参数错误：userId应为整数"},
        {"a publish time two hours ahead, and half a millisecond", "cloudteach/PublishTask", publish("读课文", kMark), twoHoursAhead.toUtf8() + ".5",
         "参数错误：publishTime应为整数"},
        {"a task's kind spelt with an exponent and a fraction", "cloudteach/PublishTask",
         teacher.with({{"unitId", "70001"}, {"taskType", kMark}, {"classes", "302"}, {"content", "读课文"}}), "4.5e0", "参数错误：taskType应为整数"},
        {"a class of a task with a fraction", "cloudteach/PublishTask", publishToClass, "302.5", "参数错误：classes应为整数"},
        {"a quick correction graded one half", "workManager/quicklyCorrect", correct, "0.5", "参数错误：score应为整数"},
        {"an answer graded one and a half", "workManager/score", teacher.with({{"answerId", "5002"}, {"score", kMark}}), "1.5", "参数错误：score应为整数"},
        {"a receiving class with a fraction", "notify/SendNotification", notice(kMark), "302.5", "参数错误：rangeId应为整数"},
        {"a notice's kind with a fraction", "notify/SendNotification", notice(QStringLiteral("302"), kMark), "1.5", "参数错误：type应为整数"},
        // The envelope is taken: the path answers for itself.
        {"2^53 itself", "workManager/comment", comment("好", kMark), "9007199254740992", "作业答案不存在"},
        {"an answer id with a point and no fraction", "workManager/comment", comment("好", kMark), "5002.000", {}},
        {"an answer id with an exponent", "workManager/comment", comment("好", kMark), "5.002E3", {}},
        {"a publish time two hours ahead", "cloudteach/PublishTask", publish("读课文", kMark), twoHoursAhead.toUtf8(), {}},
        {"a receiving class as a number", "notify/SendNotification", notice(kMark), "302", {}},
        {"a quick correction graded 2", "workManager/quicklyCorrect", correct, "2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectAnswer(QLatin1String(c.path), spelt(c.keys, c.spelling), c.message);
    }
}

// A number where the school reads a text is that text as the number is spelt, written out in
// decimal: the comment 1.5 reads back "1.5", never an empty text refused as no comment. A
// number whose digits no double keeps would be read as another number: it is refused.
TEST_F(DevEnvelopeNumbers, ANumberWhereATextIsReadIsTheDecimalTextItSpells)
{
    const struct {
        QByteArray spelling;
        QString read;  // empty: refused with `refusal`
        QString refusal = {};
    } comments[] = {
        {"1.5", "1.5"},
        {"0.5", "0.5"},
        {"-0.25", "-0.25"},
        {"1.50e1", "15"},
        {"2.5E-3", "0.0025"},
        {"100", "100"},
        {"9007199254740993", "9007199254740993"},
        {"1e19", "10000000000000000000"},
        {"0.10000000000000000001", {}, "参数错误：context位数过多"},
        {"12345678901234567890", {}, "参数错误：context位数过多"},
    };
    for (const auto& c : comments) {
        SCOPED_TRACE(c.spelling.toStdString());
        expectAnswer(QStringLiteral("workManager/comment"), spelt(comment(kMark), c.spelling), c.refusal);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(lastComment(), c.read);
        }
    }

    // A hand-in's text and a task's description, read back from the student's detail and the
    // teacher's list.
    expectAnswer(QStringLiteral("cloudWork/CommitCloudWork"),
                 spelt(student.with({{"workId", "9001"}, {"workType", "4"}, {"content", kMark}, {"files", QJsonArray()}}), "1.5"), {});
    const QJsonObject detail =
        devwire::call(server().port(), QStringLiteral("cloudWork/GetCloudWorkDetail"), student.with({{"workId", "9001"}, {"workType", "4"}}));
    EXPECT_EQ(detail.value("finishInfo").toObject().value("finishContent").toString(), QStringLiteral("1.5"));
    expectAnswer(QStringLiteral("cloudteach/PublishTask"), spelt(publish(kMark), "0.5"), {});
    const QJsonArray tasks =
        devwire::call(server().port(), QStringLiteral("cloudteach/GetMyTasks"), teacher.with({{"timeline", "0"}})).value("taskItems").toArray();
    ASSERT_FALSE(tasks.isEmpty());
    EXPECT_EQ(tasks.first().toObject().value("content").toString(), QStringLiteral("0.5"));
}

// Each refusal names what is wrong, and writes nothing: a value of no kind a path reads, under
// its key; a policy nested deeper than a reader follows; text that is no text (half of a
// surrogate pair, bytes that are no UTF-8), which would otherwise be read as U+FFFD and make
// two different texts one.
TEST_F(DevEnvelopeNumbers, EachRefusalSaysWhatIsWrongAndWritesNothing)
{
    QJsonObject userFlag = comment(QStringLiteral("好"));
    userFlag.insert("userId", kMark);
    QJsonObject deep = publish(QStringLiteral("读课文"));
    deep.insert("resources", kMark);
    QJsonObject flagKey = comment(QStringLiteral("好"));
    flagKey.insert("@key@", QStringLiteral("x"));
    QJsonObject classes = publish(QStringLiteral("读课文"));
    classes.insert("classes", QJsonArray{kMark});
    const QByteArray nested = QByteArray(2000, '[') + QByteArray(2000, ']');
    const struct {
        const char* name;
        const char* path;
        QByteArray json;
        QString message;  // empty: accepted
    } cases[] = {
        {"the user as a flag", "workManager/comment", spelt(userFlag, "true"), "参数错误：userId应为文字或数字"},
        {"the comment as a flag", "workManager/comment", spelt(comment(kMark), "false"), "参数错误：context应为文字或数字"},
        {"the comment as null", "workManager/comment", spelt(comment(kMark), "null"), "参数错误：context应为文字或数字"},
        {"a receiving class as null", "notify/SendNotification", spelt(notice(kMark), "null"), "参数错误：rangeId应为文字或数字"},
        {"a class of a task as a flag", "cloudteach/PublishTask", spelt(classes, "true"), "参数错误：classes应为文字或数字"},
        {"resources nested 2000 deep", "cloudteach/PublishTask", spelt(deep, nested), "参数错误：policy嵌套过深"},
        {"a lone high surrogate", "workManager/comment", spelt(comment(kMark), R"("好\ud800的")"), "参数错误：context含有无效的文字"},
        {"a lone low surrogate", "workManager/comment", spelt(comment(kMark), R"("\udc00好")"), "参数错误：context含有无效的文字"},
        {"surrogates the wrong way round", "workManager/comment", spelt(comment(kMark), R"("\ude00\ud83d")"), "参数错误：context含有无效的文字"},
        {"a key with a lone surrogate", "workManager/comment", QJsonDocument(flagKey).toJson(QJsonDocument::Compact).replace("@key@", R"(\ud800)"),
         "参数错误：policy含有无效的文字"},
        {"a byte that is no UTF-8", "workManager/comment", spelt(comment(kMark), "\"好\xff\""), "参数错误：context含有无效的文字"},
        {"a character spelt long", "workManager/comment", spelt(comment(kMark), "\"\xc0\xaf\""), "参数错误：context含有无效的文字"},
        {"a surrogate spelt in UTF-8", "workManager/comment", spelt(comment(kMark), "\"\xed\xa0\x80\""), "参数错误：context含有无效的文字"},
        {"a pair of surrogates", "workManager/comment", spelt(comment(kMark), R"("好\ud83d\ude00")"), {}},
        {"a character outside the first plane in UTF-8", "workManager/comment", spelt(comment(kMark), "\"\xf0\x9f\x98\x80\""), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectAnswer(QLatin1String(c.path), c.json, c.message);
    }
    EXPECT_EQ(lastComment(), QString::fromUcs4(U"\U0001F600"));
}

// An id, a user or any number spelt as a text or as a number, with a point or an exponent, is
// read alike by every path: sent again at the same time, spelt the other way, it is the same
// request, answered as the first and written once. Spellings the paths read apart ("0.50" is
// another comment than 0.5) stay two requests.
TEST_F(DevEnvelopeNumbers, ARequestIsOneHoweverItsNumbersAreSpelt)
{
    const struct {
        const char* name;
        const char* path;
        QJsonObject keys;
        QByteArray first, second;
        bool one;
    } cases[] = {
        {"an answer id as text and as a number", "workManager/comment", comment("好", kMark), R"("5002")", "5002", true},
        {"an answer id as a number and as text", "workManager/comment", comment("好", kMark), "5002", R"("5002")", true},
        {"an answer id with a point", "workManager/comment", comment("好", kMark), "5002", "5002.0", true},
        {"an answer id with an exponent", "workManager/comment", comment("好", kMark), R"("5002")", "5.002e3", true},
        {"the user as text and as a number", "workManager/comment", [&] {
             QJsonObject keys = comment(QStringLiteral("好"));
             keys.insert("userId", kMark);
             return keys;
         }(), R"("10001")", "10001", true},
        {"a comment of one half as text and as a number", "workManager/comment", comment(kMark), R"("0.5")", "0.5", true},
        {"a comment of one half spelt two ways", "workManager/comment", comment(kMark), "0.5", "5E-1", true},
        {"a receiving class as text and as a number", "notify/SendNotification", notice(kMark), R"("302")", "302", true},
        {"a comment of 0.50 is not one of 0.5", "workManager/comment", comment(kMark), R"("0.50")", "0.5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 time = nextTime();
        const Answer first = post(QLatin1String(c.path), spelt(c.keys, c.first), time);
        ASSERT_EQ(first.state(), QStringLiteral("1")) << first.body;
        const zvtest::DatabaseSnapshot applied = zvtest::databaseSnapshot(server());
        const Answer second = post(QLatin1String(c.path), spelt(c.keys, c.second), time);
        EXPECT_EQ(second.repeated, c.one);
        if (c.one) {
            EXPECT_EQ(second.body, first.body);
            EXPECT_EQ(zvtest::changedTables(applied, zvtest::databaseSnapshot(server())), QStringList());
        } else {
            EXPECT_EQ(second.state(), QStringLiteral("1")) << second.body;
            EXPECT_NE(zvtest::changedTables(applied, zvtest::databaseSnapshot(server())), QStringList());
        }
    }
}

// An envelope larger than the app ever sends is refused before a byte of it is read, with the
// status and the closed connection of any body the server does not take, and the school's
// refusal in it. An upload keeps its own, far larger, limit; an envelope of the limit is read.
TEST(DevEnvelopeSize, AnEnvelopeLargerThanTheAppSendsIsRefusedBeforeItIsRead)
{
    constexpr size_t kLimit = 8 * 1024;
    dev::DevServerOptions options;
    options.envelopeLimit = kLimit;
    dev::DevServer server(dev::defaultDataDir(), options);
    ASSERT_TRUE(server.start(0));
    const devwire::Session teacher = devwire::signIn(server.port(), QStringLiteral("teacher"));
    ASSERT_FALSE(teacher.token.isEmpty());
    const std::string envelope = devwire::envelope(teacher.with({{"answerId", "5002"}, {"context", "写得好"}}));
    ASSERT_LT(envelope.size() + 5, kLimit);
    // The envelope with a field no one reads, padding the body to `size` bytes.
    const auto padded = [&](size_t size) { return envelope + "&pad=" + std::string(size - envelope.size() - 5, 'a'); };
    const std::string head = "Host: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    const auto chunked = [](const std::string& body) {
        std::string out;
        for (size_t at = 0; at < body.size(); at += 4096) {
            const std::string piece = body.substr(at, 4096);
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            out += size + piece + "\r\n";
        }
        return out + "0\r\n\r\n";
    };
    const struct {
        const char* name;
        std::string request;
        const char* status;
        bool refused;
    } cases[] = {
        // Only the head is sent: the answer comes without waiting for the body.
        {"a length past the limit", "POST /workManager/comment HTTP/1.1\r\n" + head + "Content-Length: " + std::to_string(kLimit + 1) + "\r\n\r\n", "413", true},
        {"a length of 34 MB", "POST /workManager/comment HTTP/1.1\r\n" + head + "Content-Length: 35651584\r\n\r\n", "413", true},
        {"a chunked body past the limit", "POST /workManager/comment HTTP/1.1\r\n" + head + "Transfer-Encoding: chunked\r\n\r\n" + chunked(padded(kLimit + 1)),
         "413", true},
        {"a path of no handler", "POST /no/such/path HTTP/1.1\r\n" + head + "Content-Length: " + std::to_string(kLimit + 1) + "\r\n\r\n", "413", true},
        {"an envelope of the limit", "POST /workManager/comment HTTP/1.1\r\n" + head + "Connection: close\r\nContent-Length: " + std::to_string(kLimit)
                                         + "\r\n\r\n" + padded(kLimit),
         "200", false},
        {"an upload's body past the limit", "POST /push/poll HTTP/1.1\r\n" + head + "Connection: close\r\nContent-Length: " + std::to_string(kLimit + 100)
                                                + "\r\n\r\ndeviceToken=t1&pad=" + std::string(kLimit + 100 - 19, 'a'),
         "200", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const zvtest::DatabaseSnapshot before = zvtest::databaseSnapshot(server);
        devwire::RawConnection client(server.port());
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(client.send(c.request));
        EXPECT_TRUE(client.closedWithin(10000)) << "still open: " << client.received().substr(0, 200);
        const std::string& received = client.received();
        EXPECT_EQ(received.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << received.substr(0, 200);
        if (c.refused) {
            EXPECT_NE(received.find("Connection: close"), std::string::npos) << received;
            const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(received.substr(received.find("\r\n\r\n") + 4))).object();
            EXPECT_EQ(answer.value("state").toString(), QStringLiteral("0")) << received;
            EXPECT_EQ(answer.value("message").toString(), QStringLiteral("请求过大")) << received;
            EXPECT_EQ(zvtest::changedTables(before, zvtest::databaseSnapshot(server)), QStringList());
        }
    }
    server.stop();
}

class DevEnvelopeAppSize : public zvtest::ServerTest {};

// The largest request the app makes, a task with its longest description (3001 characters), its
// fifteen English words and nine files of long names, comes to a small part of the envelope
// limit: the limit refuses nothing the app sends.
TEST_F(DevEnvelopeAppSize, TheLargestTaskTheAppPublishesIsFarWithinTheEnvelopeLimit)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    QJsonArray files;
    for (int i = 0; i < 9; ++i)
        files.append(QJsonObject{{"filename", QString(80, u'课') + QStringLiteral("%1.mp4").arg(i)},
                                 {"filekey", QString(32, u'f')},
                                 {"filesize", "104857600"},
                                 {"fileextension", "mp4"},
                                 {"filetype", "4"},
                                 {"totalTime", "300"}});
    QStringList words;
    for (int i = 0; i < 15; ++i)
        words.append(QStringLiteral("pneumonoultramicroscopicsilicovolcanoconiosis"));
    const QJsonObject keys{{"unitId", "70001"},
                           {"taskType", "7"},
                           {"classes", "302"},
                           {"requireCommitTime", "7"},
                           {"requireCommitType", "7"},
                           {"workType", "7"},
                           {"needArchive", "0"},
                           {"publishTime", "0"},
                           {"panfileIds", ""},
                           {"taskItemIds", ""},
                           {"content", QString(3001, u'题')},
                           {"englishWords", words.join(u' ')},
                           {"resources", files}};
    const ZVBaseHTTPParam param = ZVBaseHTTPParam::paramWithDict(keys);
    bool done = false;
    QJsonObject answer;
    ZVHttpTool::postWithURL(
        QStringLiteral("cloudteach/PublishTask"), param.fields(),
        [&](const QJsonValue& json) {
            answer = json.toObject();
            done = true;
        },
        [&](const ZVError&) { done = true; });
    ASSERT_TRUE(zvtest::waitUntil([&] { return done; }));
    EXPECT_EQ(answer.value("state").toString(), QStringLiteral("1")) << QJsonDocument(answer).toJson().toStdString();
    const dev::DevRequest sent = server().lastRequest(QStringLiteral("cloudteach/PublishTask"));
    ASSERT_FALSE(sent.rawBody.isEmpty());
    EXPECT_LT(size_t(sent.rawBody.size()) * 10, dev::DevServer::kEnvelopeLimit) << sent.rawBody.size() << " bytes";
}

} // namespace devenvelopenumbers
