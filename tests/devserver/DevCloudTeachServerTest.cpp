// The local server's cloud teaching as the app's roads need it: a score-booster task published
// from the app is played on its lesson's question bank and handed in; the lesson tree without a
// textbook is the teacher's current one; every task has a whole-number id of its own; a lesson
// offers its works by the kind of task asked for.
#include "DevWire.h"
#include "TestSupport.h"
#include "model/DevDatabase.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace DevCloudTeachServerTest {

class CloudTeachServer : public zvtest::ServerTest {
protected:
    QJsonObject call(const devwire::Session& who, const QString& path, const QJsonObject& keys)
    {
        return devwire::call(server().port(), path, who.with(keys));
    }
    devwire::Session as(const QString& account) { return devwire::signIn(server().port(), account); }
    static bool accepted(const QJsonObject& answer) { return answer.value("state").toString() == u"1"; }
    static QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

    QJsonObject publish(const devwire::Session& teacher, QJsonObject keys)
    {
        const QJsonObject defaults{{"unitId", "70007"}, {"taskType", "2"}, {"taskItemIds", ""}, {"publishTime", "0"}, {"workType", "1"},
                                   {"requireCommitTime", "1"}, {"requireCommitType", ""}, {"needArchive", "0"}, {"panfileIds", ""},
                                   {"englishWords", ""}, {"content", "挑战本课"},
                                   {"classes", QJsonArray{QJsonObject{{"classId", "302"}, {"className", "三年级二班"}}}}};
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (!keys.contains(it.key()))
                keys.insert(it.key(), it.value());
        return call(teacher, QStringLiteral("cloudteach/PublishTask"), keys);
    }
    QJsonArray works(const devwire::Session& teacher, const QString& lessonId, const QString& kind)
    {
        const QJsonObject answer = call(teacher, QStringLiteral("cloudteach/getWork"), {{"lessonId", lessonId}, {"bookId", ""}, {"resourceType", kind}});
        EXPECT_TRUE(accepted(answer)) << lessonId.toStdString() << " " << kind.toStdString();
        return answer.value("works").toArray();
    }
    QString lessonTreeBook(const devwire::Session& teacher, QJsonObject keys, QString* refusal = nullptr)
    {
        const QJsonObject answer = call(teacher, QStringLiteral("cloudteach/GetYunLesson"), keys);
        if (refusal)
            *refusal = accepted(answer) ? QString() : text(answer, "message");
        return text(answer.value("book").toObject(), "bookId");
    }
};

TEST_F(CloudTeachServer, AScoreBoosterTaskFromTheAppIsPlayedOnItsLessonsBankAndHandedIn)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    // The lesson's score-booster work, as the accessory picker offers it.
    const QJsonArray offered = works(teacher, QStringLiteral("70007"), QStringLiteral("2"));
    ASSERT_FALSE(offered.isEmpty());
    ASSERT_TRUE(accepted(publish(teacher, {{"taskItemIds", text(offered.first().toObject(), "workId")}})));
    // A task of no lesson has no bank to play on: it is refused rather than left undoable.
    const QJsonObject noLesson = publish(teacher, {{"unitId", "u31012"}, {"content", "单元挑战"}});
    EXPECT_FALSE(accepted(noLesson));
    EXPECT_EQ(text(noLesson, "message"), QStringLiteral("暂无Quilmo题目"));

    const devwire::Session student = as(QStringLiteral("student"));
    QString workId;
    for (const QJsonValue v : call(student, QStringLiteral("cloudWork/GetCloudWorks"), {{"workStatus", "0"}, {"timeline", "0"}}).value("works").toArray())
        if (text(v.toObject(), "context") == u"挑战本课" || text(v.toObject(), "content") == u"挑战本课")
            workId = text(v.toObject(), "workId");
    ASSERT_FALSE(workId.isEmpty());
    const QJsonObject detail = call(student, QStringLiteral("cloudWork/GetCloudWorkDetail"), {{"workId", workId}, {"workType", "2"}});
    ASSERT_TRUE(accepted(detail)) << text(detail, "message").toStdString();
    const QString bankId = text(detail.value("pubInfo").toObject(), "bankId");
    EXPECT_FALSE(bankId.isEmpty());

    const qint64 now = server().now();
    const QJsonObject record = call(student, QStringLiteral("cloudWork/GenerateMagicRecord"),
                                    {{"unitId", text(detail.value("pubInfo").toObject(), "unitId")}, {"workId", workId}, {"bankId", bankId},
                                     {"orderNum", "1"}, {"beginTime", QString::number(now - 60000)}, {"endTime", QString::number(now)},
                                     {"answerInfo", QJsonObject{{"q1", QJsonObject{{"isRight", true}}}, {"q2", QJsonObject{{"isRight", true}}}}}});
    ASSERT_TRUE(accepted(record)) << text(record, "message").toStdString();
    const QJsonObject recorded = record.value("recordInfo").toObject();
    EXPECT_EQ(text(recorded, "bankId"), bankId);
    const QJsonObject handIn = call(student, QStringLiteral("cloudWork/CommitCloudWork"),
                                    {{"workId", workId}, {"workType", "2"}, {"content", ""}, {"files", QJsonArray()},
                                     {"challengeId", text(recorded, "challengeId")}});
    ASSERT_TRUE(accepted(handIn)) << text(handIn, "message").toStdString();
    const QJsonObject finished = call(student, QStringLiteral("cloudWork/GetCloudWorkDetail"), {{"workId", workId}, {"workType", "2"}});
    EXPECT_EQ(text(finished.value("finishInfo").toObject(), "score"), text(recorded, "score"));
}

TEST_F(CloudTeachServer, WithoutATextbookTheLessonTreeIsTheTeachersCurrentOne)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    const devwire::Session newcomer = as(QStringLiteral("newteacher"));
    const auto modify = [&](const devwire::Session& who, const char* bookId, const char* isMain) {
        return accepted(call(who, QStringLiteral("member/ModifyMaterialForUser"), {{"bookId", bookId}, {"oldBookId", ""}, {"isMain", isMain}}));
    };
    struct Step {
        const char* what;
        std::function<bool()> change;
        const devwire::Session* who;
        const char* bookId;  // answered without a textbook; none: refused
    };
    const QList<Step> steps{
        {"the main one", [] { return true; }, &teacher, "b3101"},
        {"main pair deleted: the one left",
         [&] { return accepted(call(teacher, QStringLiteral("member/DeleteMaterialForUser"), {{"bookId", "b3101"}})); }, &teacher, "b3201"},
        {"a textbook of none", [] { return true; }, &newcomer, nullptr},
        {"a first pair added as not main", [&] { return modify(newcomer, "b3102", "0"); }, &newcomer, "b3102"},
        {"a second pair made main", [&] { return modify(newcomer, "b4101", "1"); }, &newcomer, "b4101"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.change());
        QString refusal;
        const QString bookId = lessonTreeBook(*step.who, {{"type", "1"}}, &refusal);
        if (step.bookId) {
            EXPECT_EQ(bookId, QLatin1String(step.bookId));
            EXPECT_EQ(refusal, QString());
        } else {
            EXPECT_EQ(refusal, QStringLiteral("请先设置教材"));
        }
    }
    // A textbook asked for is answered whatever the teacher's own are.
    EXPECT_EQ(lessonTreeBook(newcomer, {{"bookId", "b3301"}, {"type", "3"}}), QStringLiteral("b3301"));
}

TEST_F(CloudTeachServer, EveryTaskHasADistinctWholeNumberId)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    for (const char* content : {"第一个", "第二个"})
        ASSERT_TRUE(accepted(publish(teacher, {{"taskType", "1"}, {"content", content}})));
    static const QRegularExpression wholeNumber(QStringLiteral("^[1-9][0-9]*$"));
    QSet<QString> ids;
    int tasks = 0;
    server().withState([&](dev::DevState& s) {
        dev::Sql q(s, QStringLiteral("SELECT work_id, is_task FROM homework"));
        while (q.next()) {
            EXPECT_TRUE(wholeNumber.match(q.text(0)).hasMatch()) << q.text(0).toStdString();
            ids.insert(QString::number(q.text(0).toLongLong()));
            tasks += q.integer(1) != 0 ? 1 : 0;
        }
    });
    EXPECT_GE(tasks, 5);
    // The elite classes' tasks open on the same screens by the same ids.
    int elite = 0;
    server().withState([&](dev::DevState& s) {
        dev::Sql q(s, QStringLiteral("SELECT item_id FROM learn_catalog WHERE kind = 'eliteTask'"));
        while (q.next()) {
            EXPECT_TRUE(wholeNumber.match(q.text(0)).hasMatch()) << q.text(0).toStdString();
            ids.insert(QString::number(q.text(0).toLongLong()));
            ++elite;
        }
    });
    EXPECT_GE(elite, 3);
    // Distinct also as the app reads them, as integers.
    qint64 rows = 0;
    server().withState([&](dev::DevState& s) { rows = dev::Sql::scalar(s, QStringLiteral("SELECT COUNT(*) FROM homework")).toLongLong(); });
    EXPECT_EQ(ids.size(), rows + elite);
}

// Quick correction sends score "0" when no grade is chosen, and always for spoken English.
TEST_F(CloudTeachServer, AQuickCorrectionWithoutAGradeCorrectsAndGradesNothing)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    const QJsonObject answer = call(teacher, QStringLiteral("workManager/quicklyCorrect"),
                                    {{"workId", "5002"}, {"workType", "7"}, {"content", "读得很流利"}, {"praiseStatus", "0"}, {"score", "0"}});
    ASSERT_TRUE(accepted(answer)) << text(answer, "message").toStdString();
    server().withState([&](dev::DevState& s) {
        EXPECT_EQ(dev::Sql::scalar(s, QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = '5002' AND corrected = 0")).toInt(), 0);
        EXPECT_EQ(dev::Sql::scalar(s, QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = '5002' AND score = '0'")).toInt(), 0);
    });
}

TEST_F(CloudTeachServer, ALessonOffersItsWorksByTheKindOfTaskAsked)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    // Each kind its own works: no work is offered for two kinds.
    QSet<QString> seen;
    int offered = 0;
    for (const char* kind : {"1", "2", "3", "5"}) {
        SCOPED_TRACE(kind);
        const QJsonArray list = works(teacher, QStringLiteral("70007"), QLatin1String(kind));
        EXPECT_FALSE(list.isEmpty());
        for (const QJsonValue v : list)
            seen.insert(text(v.toObject(), "workId"));
        offered += int(list.size());
    }
    EXPECT_EQ(seen.size(), offered);
    // Kinds made of other things than works have none; a lesson without a synchronous class
    // offers none for it, while still offering a preview.
    for (const char* kind : {"4", "6", "7"})
        EXPECT_TRUE(works(teacher, QStringLiteral("70007"), QLatin1String(kind)).isEmpty()) << kind;
    EXPECT_TRUE(works(teacher, QStringLiteral("70009"), QStringLiteral("3")).isEmpty());
    EXPECT_FALSE(works(teacher, QStringLiteral("70009"), QStringLiteral("1")).isEmpty());

    // Asking for no kind, or one that is none, is refused; so is a lesson tree of no kind.
    for (const char* kind : {"", "0", "8", "02", "x"}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(accepted(call(teacher, QStringLiteral("cloudteach/getWork"), {{"lessonId", "70007"}, {"bookId", ""}, {"resourceType", kind}})));
    }
    QString refusal;
    lessonTreeBook(teacher, {{"bookId", "b3101"}, {"type", "9"}}, &refusal);
    EXPECT_EQ(refusal, QStringLiteral("任务类型错误"));
    // No kind (a picker opened from no task-kind button) still reads the tree.
    EXPECT_EQ(lessonTreeBook(teacher, {{"bookId", "b3101"}, {"type", ""}}), QStringLiteral("b3101"));
}

} // namespace DevCloudTeachServerTest
