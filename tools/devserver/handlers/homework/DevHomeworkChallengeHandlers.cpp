// Score-booster challenges: a student's records for a homework or a question bank, and the
// record of a challenge just finished.
#include "DevHomeworkData.h"

namespace dev::homework {
namespace {

// The grade of a finished challenge by the share of right answers: the badge numbers 4 to 10.
std::pair<int, QString> grade(int right, int total)
{
    static const char* const names[] = {"未及格", "及格", "三本水平", "二本水平", "一本水平", "重点水平", "名校水平"};
    static const double limits[] = {0.6, 0.7, 0.75, 0.8, 0.9, 1.0};
    const double share = total > 0 ? double(right) / total : 0;
    int i = 0;
    while (i < 6 && share >= limits[i])
        ++i;
    return {4 + i, QString::fromUtf8(names[i])};
}

// Whether one entry of a challenge's answers was answered right.
bool answeredRight(const QJsonValue& v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    if (v.isString())
        return v.toString() == u"1" || v.toString() == u"true";
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (const char* k : {"isRight", "right", "correct"})
            if (o.contains(QLatin1String(k)))
                return answeredRight(o.value(QLatin1String(k)));
    }
    return false;
}

const DevRegistrar homeworkChallengeHandlersRegistrar([](DevServer& server) {
    handleSignedIn(server, QStringLiteral("cloudWork/GetMyChallengeRecord"), {{"userId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const Viewer& v) {
        const QString studentId = studentFor(s, v, QString());
        const QString type = str(r.keys, "type");
        if (type != u"1" && type != u"2")
            return DevResponse::refuse(QStringLiteral("参数错误"));
        QList<QJsonObject> list;
        for (const QJsonValue value : challenges(s)) {
            const QJsonObject c = value.toObject();
            if (str(c, "userId") != studentId)
                continue;
            if ((type == u"1" && str(c, "workId") != str(r.keys, "workId")) || (type == u"2" && str(c, "bankId") != str(r.keys, "bankId")))
                continue;
            list.append(c);
        }
        std::sort(list.begin(), list.end(), [](const QJsonObject& a, const QJsonObject& b) { return msOf(a, "endTime") > msOf(b, "endTime"); });
        QJsonArray out;
        for (const QJsonObject& c : list)
            out.append(QJsonObject{{QStringLiteral("beginTime"), str(c, "beginTime")},
                                   {QStringLiteral("endTime"), str(c, "endTime")},
                                   {QStringLiteral("totalQuenum"), str(c, "totalQuenum")},
                                   {QStringLiteral("rightQuenum"), str(c, "rightQuenum")},
                                   {QStringLiteral("score"), str(c, "score")},
                                   {QStringLiteral("scorecontext"), str(c, "scorecontext")}});
        return DevResponse::ok({{QStringLiteral("records"), out}});
    });

    handleSignedIn(server, QStringLiteral("cloudWork/GenerateMagicRecord"), {{"userId"}, Unnamed::Expired}, [](const DevRequest& r, DevState& s, const Viewer& v) {
        const QString studentId = studentFor(s, v, QString());
        if (studentId.isNull())
            return DevResponse::refuse(QStringLiteral("只有学生可以挑战"));
        const QJsonObject answersGiven = r.keys.value(QStringLiteral("answerInfo")).toObject();
        int right = 0;
        for (const QJsonValue a : answersGiven)
            right += answeredRight(a) ? 1 : 0;
        const auto [score, scoreText] = grade(right, int(answersGiven.size()));
        const QJsonObject record{{QStringLiteral("challengeId"), nextId(s)},
                                 {QStringLiteral("userId"), studentId},
                                 {QStringLiteral("workId"), str(r.keys, "workId")},
                                 {QStringLiteral("bankId"), str(r.keys, "bankId")},
                                 {QStringLiteral("beginTime"), str(r.keys, "beginTime")},
                                 {QStringLiteral("endTime"), str(r.keys, "endTime")},
                                 {QStringLiteral("totalQuenum"), text(answersGiven.size())},
                                 {QStringLiteral("rightQuenum"), text(right)},
                                 {QStringLiteral("score"), text(score)},
                                 {QStringLiteral("scorecontext"), scoreText}};
        challenges(s).insert(str(record, "challengeId"), record);
        QJsonObject info = record;
        info.remove(QStringLiteral("userId"));
        info.remove(QStringLiteral("workId"));
        return DevResponse::ok({{QStringLiteral("recordInfo"), info}});
    });
});

} // namespace
} // namespace dev::homework
