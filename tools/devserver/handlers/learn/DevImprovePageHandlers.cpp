// The score-improvement pages of the platform's web site: the challenge ("magic", also the
// answer check with status 2) and the look back at a finished challenge ("magicInfo"). One page
// serves all of them; it reads its query itself, asks this server for the bank's questions (and,
// looking back, for the attempt) and talks back to the app with "ios://" links.
#include "DevHandlerSupport.h"
#include "model/DevLearningStore.h"
#include "model/DevSchoolStore.h"


namespace dev {
namespace {

// The attempt looked back on: the one numbered `order` (1 for the student's first at the bank),
// or the latest for no number ("0" or empty). Null when there is no such attempt.
QJsonValue attemptJSON(const DevState& s, const QString& studentId, const QString& bankId, const QString& order)
{
    if (studentId.isEmpty())
        return QJsonValue::Null;
    const QList<DevChallenge> newestFirst = DevLearningStore(s).challengesOfBank(studentId, bankId);
    const qsizetype count = newestFirst.size();
    const qsizetype wanted = order.toLongLong();
    const qsizetype number = wanted > 0 ? wanted : count;
    if (number < 1 || number > count)
        return QJsonValue::Null;
    const DevChallenge& c = newestFirst[count - number];
    return QJsonObject{{QStringLiteral("orderNum"), QString::number(number)},
                       {QStringLiteral("total"), QString::number(c.total)},
                       {QStringLiteral("right"), QString::number(c.right)},
                       {QStringLiteral("answers"), c.answers}};
}

const DevRegistrar improvePageHandlersRegistrar([](DevServer& server) {
    server.registerGetHandler(QStringLiteral("cloudteach/mobileApp/"), [](const DevRequest& r, DevState& s) {
        const QString page = r.path.mid(QStringLiteral("cloudteach/mobileApp/").size());
        const bool known = page == u"magic" || page == u"magicInfo";
        return DevResponse::fileAt(known ? s.dataDir + QStringLiteral("/static/pages/improve/magic.html") : QString(), "text/html;charset=UTF-8");
    });

    // What the page shows, asked by the page itself (a form post of its own query): the bank's
    // questions and, when it looks back ("review" 1), the attempt.
    server.registerRawHandler(QStringLiteral("cloudteach/mobileApp/bank"), [](const DevRequest& r, DevState& s) {
        const QString bankId = QString::fromUtf8(formField(r, "bankId"));
        if (bankId.trimmed().isEmpty())
            return DevResponse::refuse(kBadParameter);
        QJsonArray questions;
        for (const DevQuestion& q : DevLearningStore(s).questions(bankId))
            questions.append(q.toJson());
        QJsonObject answer{{QStringLiteral("questions"), questions}};
        if (formField(r, "review") == "1") {
            const QString viewer = QString::fromUtf8(formField(r, "userId"));
            const QString studentId = challengerOf(s, viewer);
            // A teacher looks at the questions; a student or parent at the child's attempt, whose
            // answers are the viewer's own only for the student.
            answer.insert(QStringLiteral("player"), !studentId.isEmpty());
            answer.insert(QStringLiteral("own"), !studentId.isEmpty() && studentId == viewer);
            answer.insert(QStringLiteral("attempt"), attemptJSON(s, studentId, bankId, QString::fromUtf8(formField(r, "orderNum"))));
        }
        return DevResponse::ok(answer);
    });
});

} // namespace
} // namespace dev
