// Score-booster challenges: a student's records for a homework or a question bank, and the
// record of a challenge just finished, kept in the school's learning store.
#include "DevHandlerSupport.h"
#include "model/DevLearningStore.h"
#include "model/DevQuestionBank.h"
#include "model/DevSchoolStore.h"

#include <algorithm>

namespace dev {
namespace {

// Whether one entry of a challenge's answers was answered right.
bool answeredRight(const QJsonValue& v)
{
    // Booleans count as sent; numbers count as right when nonzero, so 0 is wrong and 2 is right.
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    // Only the texts "1" and "true" count; "TRUE", "yes" or "0" are wrong.
    if (v.isString())
        return v.toString() == u"1" || v.toString() == u"true";
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        // An object is judged by the first of these keys it holds, in this order and recursively,
        // so {"right": "1"} is right. An object with none of these keys, an array or null falls
        // through to false.
        for (const char* k : {"isRight", "right", "correct"})
            if (o.contains(QLatin1String(k)))
                return answeredRight(o.value(QLatin1String(k)));
    }
    return false;
}

// A moment in milliseconds, sent as decimal text or a number.
std::optional<qint64> moment(const QJsonObject& keys, const char* key)
{
    const QJsonValue v = keys.value(QLatin1String(key));
    // Absent keys, booleans and objects are refused before any parsing, so they are never read as
    // text.
    if (!v.isString() && !v.isDouble())
        return std::nullopt;
    bool ok = false;
    const qint64 ms = str(keys, key).toLongLong(&ok);
    // Text that is not a whole number, or a negative value, gives none rather than 0.
    return ok && ms >= 0 ? std::optional<qint64>(ms) : std::nullopt;
}

// Every field goes out as decimal text, both in the record list and in the reply for a new record.
QJsonObject recordJSON(const DevChallenge& c)
{
    return {{QStringLiteral("beginTime"), QString::number(c.beginTime)},
            {QStringLiteral("endTime"), QString::number(c.endTime)},
            {QStringLiteral("totalQuenum"), QString::number(c.total)},
            {QStringLiteral("rightQuenum"), QString::number(c.right)},
            {QStringLiteral("score"), QString::number(c.score)},
            {QStringLiteral("scorecontext"), c.scoreText}};
}

const DevRegistrar homeworkChallengeHandlersRegistrar([](DevServer& server) {
    // Type "1" lists the records of a homework and "2" those of a question bank; any other type is
    // refused.
    registerSignedIn(server, QStringLiteral("cloudWork/GetMyChallengeRecord"), {{"userId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const QString& user) {
        const QString type = str(r.keys, "type");
        if ((type != u"1" && type != u"2") || !optionalText(r.keys, "workId") || !optionalText(r.keys, "bankId"))
            return DevResponse::refuse(kBadParameter);
        const QString studentId = challengerOf(s, user);
        const DevLearningStore learning(s);
        QJsonArray out;
        // A user with no challenger id gets an empty list, not a refusal.
        if (!studentId.isEmpty())
            for (const DevChallenge& c : type == u"1" ? learning.challengesOfWork(studentId, str(r.keys, "workId"))
                                                      : learning.challengesOfBank(studentId, str(r.keys, "bankId")))
                out.append(recordJSON(c));
        return DevResponse::ok({{QStringLiteral("records"), out}});
    });

    registerSignedIn(server, QStringLiteral("cloudWork/GenerateMagicRecord"), {{"userId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const QString& user) {
        const QString studentId = challengerOf(s, user);
        if (studentId.isEmpty())
            return DevResponse::refuse(QStringLiteral("只有学生可以挑战"));
        const QJsonValue answers = r.keys.value(QStringLiteral("answerInfo"));
        const auto begin = moment(r.keys, "beginTime");
        const auto end = moment(r.keys, "endTime");
        // An end equal to its begin is accepted; an earlier end is refused. bankId is required and
        // workId may be left out.
        if (!answers.isObject() || !begin || !end || *end < *begin || !optionalText(r.keys, "workId") || !requiredText(r.keys, "bankId"))
            return DevResponse::refuse(kBadParameter);
        DevChallenge c;
        c.studentId = studentId;
        c.workId = str(r.keys, "workId");
        c.bankId = str(r.keys, "bankId");
        c.beginTime = *begin;
        c.endTime = *end;
        // Every question of the bank counts, answered or not: a challenge left half done does not
        // earn the grade of the half answered.
        const DevLearningStore learning(s);
        c.total = learning.questionCount(c.bankId);
        for (const QJsonValue a : answers.toObject())
            c.right += answeredRight(a) ? 1 : 0;
        // Clamps excess right answers: 12 right entries for a 10-question bank become 10, so grade
        // never sees more right answers than questions.
        c.right = std::min(c.right, c.total);
        c.answers = answers.toObject();
        std::tie(c.score, c.scoreText) = DevQuestionBank::grade(c.right, c.total);
        // The stored record is taken back because it carries the challengeId that the reply sends.
        c = learning.addChallenge(c);
        QJsonObject info = recordJSON(c);
        info.insert(QStringLiteral("challengeId"), c.challengeId);
        info.insert(QStringLiteral("bankId"), c.bankId);
        return DevResponse::ok({{QStringLiteral("recordInfo"), info}});
    });
});

} // namespace
} // namespace dev
