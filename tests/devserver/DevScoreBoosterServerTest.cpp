// The score booster's courses as each child has played them: progress, badges and the lessons'
// scores come from that child's own challenges and move when the child plays one.
#include "DevBadInput.h"

#include <QDateTime>
#include <QJsonArray>

namespace DevScoreBoosterServerTest {

class ScoreBooster : public zvtest::BadInputTest {
protected:
    // Each request goes out as whichever account signed in last, so the calls below depend on the
    // order of signIn calls.
    QJsonObject ask(const QString& path, const QJsonObject& keys) { return post(path, withSignedInUser(keys)); }
    // The child's course of the book, as the score-booster home lists it.
    QJsonObject course(const QString& studentId, const QString& bookId)
    {
        const QJsonObject answer = ask(QStringLiteral("appCenter/userMagicWorkInfo"), {{"studentId", studentId}, {"schoolId", "5001"}});
        EXPECT_EQ(answer.value("state").toString(), u"1") << answer.value("message").toString().toStdString();
        for (const QJsonValue subject : answer.value("magicWorkInfos").toArray())
            for (const QJsonValue c : subject.toObject().value("workInfos").toArray())
                if (bookId.isEmpty() || c.toObject().value("bookId").toString() == bookId)
                    return c.toObject();
        // An empty object means no such course, so later value() reads give empty strings and
        // number() gives 0.
        return {};
    }
    QJsonObject lessons(const QString& studentId, const QString& bookId)
    {
        return ask(QStringLiteral("appCenter/userMagicWorkLessonInfo"), {{"studentId", studentId}, {"schoolId", "5001"}, {"bookId", bookId}});
    }
    // Returns the lesson entry whose bankId matches, or an empty object if none does, so its score
    // reads as an empty string.
    static QJsonObject lessonOfBank(const QJsonObject& answer, const QString& bankId)
    {
        for (const QJsonValue l : answer.value("magicWorkLessonInfos").toArray())
            if (l.toObject().value("bankId").toString() == bankId)
                return l.toObject();
        return {};
    }
    // How many challenges earned the badge (the score), as the course header counts them.
    static int badge(const QJsonObject& course, const char* score)
    {
        // Badge counts arrive as strings per score; a score with no record counts as 0 rather than
        // failing.
        for (const QJsonValue r : course.value("records").toArray())
            if (r.toObject().value("score").toString() == QLatin1String(score))
                return r.toObject().value("recordCount").toString().toInt();
        return 0;
    }
    // Course numbers are sent as strings; a missing or non-numeric field reads as 0.
    static int number(const QJsonObject& course, const char* key) { return course.value(QLatin1String(key)).toString().toInt(); }
};

TEST_F(ScoreBooster, ProgressAndBadgesAreEachChildsOwnAndMoveWithTheChallengesThatChildPlays)
{
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    // Read as the parent, who may query both children by studentId.
    const QString bookId = course(QStringLiteral("20001"), QString()).value("bookId").toString();
    ASSERT_FALSE(bookId.isEmpty());
    const QJsonObject before = course(QStringLiteral("20001"), bookId);
    const QJsonObject sibling = course(QStringLiteral("240106"), bookId);
    // The demo child has played some of the course, the other child none of it.
    EXPECT_GT(number(before, "userWorkAmount"), 0);
    EXPECT_EQ(sibling.value("userWorkAmount").toString(), u"0");
    EXPECT_EQ(sibling.value("percent").toString(), u"0");
    EXPECT_TRUE(sibling.value("records").toArray().isEmpty());
    const int lessonCount = lessons(QStringLiteral("20001"), bookId).value("magicWorkLessonInfos").toArray().size();
    // The course's total work amount must equal the number of lessons the lesson list returns for
    // that book.
    EXPECT_EQ(number(before, "workAmount"), lessonCount);

    // A lesson the child has not played yet.
    QString bankId;
    // The loop overwrites bankId on each match, so it keeps the last unplayed lesson, not the
    // first.
    for (const QJsonValue l : lessons(QStringLiteral("20001"), bookId).value("magicWorkLessonInfos").toArray())
        if (l.toObject().value("score").toString() == u"0")
            bankId = l.toObject().value("bankId").toString();
    ASSERT_FALSE(bankId.isEmpty());
    EXPECT_EQ(lessonOfBank(lessons(QStringLiteral("240106"), bookId), bankId).value("score").toString(), u"0");

    // The challenge is recorded as the student, so it belongs to that child only.
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A one-minute challenge ending now with all five answers right; with an empty workId it is a
    // free score-booster play.
    const QJsonObject played = ask(QStringLiteral("cloudWork/GenerateMagicRecord"),
                                   {{"workId", ""}, {"bankId", bankId}, {"beginTime", QString::number(now - 60000)}, {"endTime", QString::number(now)},
                                    {"answerInfo", QJsonObject{{"q1", QJsonObject{{"isRight", true}}}, {"q2", QJsonObject{{"isRight", true}}},
                                                               {"q3", QJsonObject{{"isRight", true}}}, {"q4", QJsonObject{{"isRight", true}}},
                                                               {"q5", QJsonObject{{"isRight", true}}}}}});
    ASSERT_EQ(played.value("state").toString(), u"1") << played.value("message").toString().toStdString();

    // Switch back to the parent to read the results for both children.
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    const QJsonObject after = lessons(QStringLiteral("20001"), bookId);
    const QJsonObject lesson = lessonOfBank(after, bankId);
    EXPECT_EQ(lesson.value("score").toString(), u"10");
    EXPECT_EQ(lesson.value("scoreDesc").toString(), QStringLiteral("名校水平"));
    // The course list and the lessons page's own header must both reflect the new play.
    for (const QJsonObject& c : {course(QStringLiteral("20001"), bookId), after.value("workInfo").toObject()}) {
        EXPECT_EQ(number(c, "userWorkAmount"), number(before, "userWorkAmount") + 1);
        // Integer division, e.g. 3 played of 12 lessons before gives (3+1)*100/12 = 33.
        EXPECT_EQ(number(c, "percent"), (number(before, "userWorkAmount") + 1) * 100 / lessonCount);
        // Only the top badge gains one; the next badge's count stays as it was.
        EXPECT_EQ(badge(c, "10"), badge(before, "10") + 1);
        EXPECT_EQ(badge(c, "9"), badge(before, "9"));
    }
    // The other child's course has not moved.
    EXPECT_EQ(course(QStringLiteral("240106"), bookId), sibling);
    // The sibling's lesson score for the same bank is still unplayed.
    EXPECT_EQ(lessonOfBank(lessons(QStringLiteral("240106"), bookId), bankId).value("score").toString(), u"0");
}

} // namespace DevScoreBoosterServerTest
