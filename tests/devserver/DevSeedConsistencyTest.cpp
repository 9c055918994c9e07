// The demo school agrees with itself as its screens show it: people are the sex their names and
// relations say, a teacher finds every homework of theirs under a subject the filter offers, an
// app has one name, a textbook's cover is its own, a file's icon is its kind's, the score-booster
// homework counts its bank's questions, no bank asks a question twice, nothing is due before it
// was published, a task's subject is its lesson's, classes of two grades leave school in two
// years, a post follows the set-up, a seeded remark is the teacher's comment and a class's
// gallery holds its own pictures.
#include "TestSupport.h"

#include "DevWire.h"
#include "model/DevDatabase.h"
#include "model/DevLearningStore.h"
#include "model/DevQuestionBank.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <httplib.h>

namespace devseedconsistency {

class SeedConsistency : public zvtest::ServerTest {
protected:
    devwire::Session as(const QString& account) { return devwire::signIn(server().port(), account); }
    QJsonObject call(const devwire::Session& who, const QString& path, const QJsonObject& keys = {}, const char* userKey = "userId")
    {
        return devwire::call(server().port(), path, who.with(keys, userKey));
    }
    static QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }
    // The status a GET of the address answers.
    int fetch(const QString& url)
    {
        const QString path = url.mid(url.indexOf(u'/', url.indexOf(QStringLiteral("//")) + 2));
        httplib::Client client("127.0.0.1", server().port());
        const auto res = client.Get(path.toStdString());
        return res ? res->status : -1;
    }
};

TEST_F(SeedConsistency, PeopleAreTheSexTheirNamesSay)
{
    const struct {
        const char* account;
        const char* sex;  // "0" male, "1" female
    } cases[] = {{"student", "0"}, {"parent", "0"}, {"teacher", "0"}};
    for (const auto& c : cases) {
        const devwire::Session who = as(QLatin1String(c.account));
        const QJsonObject user = call(who, QStringLiteral("member/getUserInfo")).value("user").toObject();
        EXPECT_EQ(text(user, "sex"), QLatin1String(c.sex)) << c.account << " " << qPrintable(text(user, "userName"));
    }
}

// 作业管理 filters by the subjects of the teacher's set-up: together they find every homework
// the teacher holds.
TEST_F(SeedConsistency, EveryHomeworkOfTheTeacherIsFoundUnderASubjectTheFilterOffers)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    const auto ids = [&](const QJsonObject& extra) {
        QJsonObject keys{{"workStatus", 0}, {"timeline", "0"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            keys.insert(it.key(), it.value());
        // Every page, each after the last one's oldest.
        QSet<QString> out;
        for (int page = 0; page < 20; ++page) {
            const QJsonArray works = call(teacher, QStringLiteral("workManager/getMyWorks"), keys).value("works").toArray();
            if (works.isEmpty())
                break;
            for (const QJsonValue v : works)
                out.insert(text(v.toObject(), "taskId"));
            keys.insert(QStringLiteral("timeline"), text(works.last().toObject(), "publishTime"));
        }
        return out;
    };
    const QSet<QString> all = ids({});
    ASSERT_FALSE(all.isEmpty());
    QSet<QString> filtered;
    const QJsonArray subjects = call(teacher, QStringLiteral("member/findTeacherClassAndSubject")).value("subjects").toArray();
    ASSERT_FALSE(subjects.isEmpty());
    for (const QJsonValue v : subjects)
        filtered.unite(ids({{"subjectId", text(v.toObject(), "subjectId")}}));
    EXPECT_EQ(filtered, all) << "homework no filter finds: " << qPrintable(QStringList((all - filtered).values()).join(u','));
    // The English spoken homework stays English, for the students and parents too.
    EXPECT_TRUE(ids({{"subjectId", "3"}}).contains(QStringLiteral("9003")));
}

// The app centre names the score booster as every other screen does.
TEST_F(SeedConsistency, TheAppCentreNamesTheScoreBoosterQuilmo)
{
    const devwire::Session student = as(QStringLiteral("student"));
    QStringList names;
    for (const QJsonValue v : call(student, QStringLiteral("appCenter/getStudentApplyStore")).value("storeInfos").toArray())
        if (text(v.toObject(), "type") == u"T")
            names.append(text(v.toObject(), "storeName"));
    EXPECT_EQ(names, QStringList{QStringLiteral("Quilmo")});
}

// Each textbook's cover is its own: textbooks of different subjects, grades or terms never share
// one, and each answers.
TEST_F(SeedConsistency, EachTextbookHasACoverOfItsOwn)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    QMap<QString, QString> covers;  // cover -> book
    for (const char* bookId : {"b3101", "b3102", "b4101", "b3201", "b3301", "b3401"}) {
        const QJsonObject book = call(teacher, QStringLiteral("cloudteach/GetYunLesson"), {{"bookId", bookId}, {"type", "1"}}).value("book").toObject();
        const QString cover = text(book, "smallUrl");
        ASSERT_FALSE(cover.isEmpty()) << bookId;
        EXPECT_FALSE(covers.contains(cover)) << bookId << " shares its cover with " << qPrintable(covers.value(cover));
        covers.insert(cover, QLatin1String(bookId));
        EXPECT_EQ(fetch(cover), 200) << qPrintable(cover);
    }
}

// The icon a resource shows follows its fileType: a presentation is "2", a video "4"...
TEST_F(SeedConsistency, AResourcesFileTypeIsTheKindOfItsFile)
{
    const QMap<QString, QString> typeOf{{"ppt", "2"}, {"doc", "3"}, {"mp4", "4"}, {"mp3", "5"}, {"png", "6"}, {"jpg", "6"}};
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    const QJsonArray resources = call(teacher, QStringLiteral("cloudteach/GetResources"), {{"lessonId", "70007"}, {"type", "0"}}).value("resources").toArray();
    ASSERT_GE(resources.size(), 4);
    for (const QJsonValue v : resources) {
        const QJsonObject r = v.toObject();
        EXPECT_EQ(text(r, "fileType"), typeOf.value(text(r, "fileExtension"))) << qPrintable(text(r, "fileName"));
    }
}

// The school's records give the demo teacher and student a picture: their own accounts show it
// too, rather than the placeholder, and so does the teacher's homework card.
TEST_F(SeedConsistency, ThePictureOfAPersonIsTheSameInTheirAccountAsInTheSchool)
{
    for (const char* account : {"teacher", "student"}) {
        const devwire::Session who = as(QLatin1String(account));
        const QString head = text(call(who, QStringLiteral("member/getUserInfo")).value("user").toObject(), "userHead");
        EXPECT_FALSE(head.isEmpty()) << account;
        EXPECT_EQ(fetch(head), 200) << account << " " << qPrintable(head);
    }
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    const QString head = text(call(teacher, QStringLiteral("member/getUserInfo")).value("user").toObject(), "userHead");
    const QJsonArray works = call(teacher, QStringLiteral("workManager/getMyWorks"), {{"workStatus", 0}, {"timeline", "0"}}).value("works").toArray();
    ASSERT_FALSE(works.isEmpty());
    EXPECT_EQ(text(works.first().toObject(), "userIcon"), head);
}

// The score-booster homework counts the questions its page asks (every score-booster lesson is
// held to its count with the lessons' own checks).
TEST_F(SeedConsistency, TheScoreBoosterHomeworkCountsTheQuestionsOfItsBank)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    const QJsonObject homework = call(teacher, QStringLiteral("workManager/getWorkItems"), {{"workId", "9004"}, {"workType", "2"}});
    const QJsonArray questions = devwire::bankPage(server().port(), text(homework, "bankId")).value("questions").toArray();
    ASSERT_FALSE(questions.isEmpty());
    EXPECT_EQ(text(homework, "workItemNum").toInt(), questions.size());
}

// A challenge never asks a question twice: every bank of the seed, the score booster's and those
// of the cloud-teaching lessons' works, asks different questions, as many as it counts. A lesson
// of eight word pairs asks each both ways, sixteen questions.
TEST_F(SeedConsistency, NoBankAsksAQuestionTwice)
{
    QStringList banks;
    QMap<QString, int> counts;
    server().withState([&](dev::DevState& s) {
        dev::Sql q(s, QStringLiteral("SELECT bank_id FROM learn_question_banks UNION SELECT bank_id FROM lesson_works WHERE bank_id <> '' ORDER BY 1"));
        while (q.next())
            banks.append(q.text(0));
        for (const QString& bankId : banks)
            counts[bankId] = dev::DevLearningStore(s).questionCount(bankId);
    });
    ASSERT_GE(banks.size(), 12);
    for (const QString& bankId : banks) {
        SCOPED_TRACE(bankId.toStdString());
        const QJsonArray questions = devwire::bankPage(server().port(), bankId).value("questions").toArray();
        ASSERT_FALSE(questions.isEmpty());
        QSet<QString> asked;
        for (const QJsonValue q : questions) {
            const QString question = text(q.toObject(), "text");
            EXPECT_FALSE(asked.contains(question)) << "asked twice: " << question.toStdString();
            asked.insert(question);
        }
        EXPECT_EQ(questions.size(), counts.value(bankId));
    }
    EXPECT_EQ(counts.value(QStringLiteral("q3101c")), 16);
    EXPECT_EQ(counts.value(QStringLiteral("q3201e")), 10);
}

// Every dated record of the seed comes in its order: a homework or task is due after it was
// published, a hand-in, a comment, a challenge or an elite class's finished task after what it
// answers and not in the future; a seeded challenge is graded as the school grades one.
TEST_F(SeedConsistency, EveryDatedRecordIsPublishedBeforeItsDeadline)
{
    server().withState([](dev::DevState& s) {
        const qint64 now = s.now();
        const auto rows = [&](const char* statement, const std::function<void(const dev::Sql&)>& each) {
            dev::Sql q(s, QString::fromUtf8(statement));
            int n = 0;
            while (q.next()) {
                each(q);
                ++n;
            }
            EXPECT_GT(n, 0) << statement;
        };
        rows("SELECT work_id, publish_time, deadline FROM homework", [&](const dev::Sql& q) {
            EXPECT_LT(q.integer(1), q.integer(2)) << "homework " << qPrintable(q.text(0));
            EXPECT_LE(q.integer(1), now) << "homework " << qPrintable(q.text(0));
        });
        rows("SELECT a.answer_id, a.sub_time, h.publish_time FROM submissions a JOIN homework h ON h.work_id = a.work_id", [&](const dev::Sql& q) {
            EXPECT_GT(q.integer(1), q.integer(2)) << "hand-in " << qPrintable(q.text(0));
            EXPECT_LE(q.integer(1), now) << "hand-in " << qPrintable(q.text(0));
        });
        rows("SELECT c.answer_id, c.time, a.sub_time FROM submission_comments c JOIN submissions a ON a.answer_id = c.answer_id", [&](const dev::Sql& q) {
            EXPECT_GT(q.integer(1), q.integer(2)) << "comment on " << qPrintable(q.text(0));
            EXPECT_LE(q.integer(1), now) << "comment on " << qPrintable(q.text(0));
        });
        rows("SELECT c.challenge_id, c.begin_time, h.publish_time FROM learn_challenges c JOIN homework h ON h.work_id = c.work_id", [&](const dev::Sql& q) {
            EXPECT_GT(q.integer(1), q.integer(2)) << "challenge " << qPrintable(q.text(0));
        });
        rows("SELECT f.task_id, f.at_ms, t.at_ms FROM learn_elite_finished f JOIN learn_catalog t ON t.kind = 'eliteTask' AND t.item_id = f.task_id",
             [&](const dev::Sql& q) {
                 EXPECT_GT(q.integer(1), q.integer(2)) << "elite task " << qPrintable(q.text(0));
                 EXPECT_LE(q.integer(1), now) << "elite task " << qPrintable(q.text(0));
             });
        rows("SELECT challenge_id, right_count, total, score, score_text, end_time FROM learn_challenges", [&](const dev::Sql& q) {
            const auto [score, words] = dev::DevQuestionBank::grade(int(q.integer(1)), int(q.integer(2)));
            EXPECT_EQ(q.integer(3), score) << "challenge " << qPrintable(q.text(0));
            EXPECT_EQ(q.text(4), words) << "challenge " << qPrintable(q.text(0));
            EXPECT_LE(q.integer(5), now) << "challenge " << qPrintable(q.text(0));
        });
    });
}

// A homework or task filed under a textbook's lesson is of that textbook's subject and names that
// lesson; English to read aloud is English homework.
TEST_F(SeedConsistency, AHomeworksSubjectIsItsLessonsSubject)
{
    server().withState([](dev::DevState& s) {
        dev::Sql q(s, QStringLiteral("SELECT h.work_id, h.subject_id, b.subject_id, h.unit_name, l.lesson_name FROM homework h"
                                     " JOIN lessons l ON l.lesson_id = h.unit_id JOIN books b ON b.book_id = l.book_id"));
        int n = 0;
        while (q.next()) {
            EXPECT_EQ(q.text(1), q.text(2)) << qPrintable(q.text(0)) << " " << qPrintable(q.text(3));
            EXPECT_EQ(q.text(3), q.text(4)) << qPrintable(q.text(0));
            ++n;
        }
        EXPECT_GE(n, 3);
        // English to read aloud is an English homework.
        dev::Sql english(s, QStringLiteral("SELECT h.work_id, s.subject_name FROM homework h JOIN subjects s ON s.subject_id = h.subject_id"
                                           " WHERE h.english_words <> ''"));
        n = 0;
        while (english.next()) {
            EXPECT_EQ(english.text(1), QStringLiteral("英语")) << qPrintable(english.text(0));
            ++n;
        }
        EXPECT_GE(n, 2);
    });
}

// The class replay's heading: a fourth-grade class leaves primary school a year before a third-grade one.
TEST_F(SeedConsistency, ClassesOfTwoGradesLeaveSchoolInTwoYears)
{
    const devwire::Session parent = as(QStringLiteral("parent"));
    const auto years = [&](const char* studentId) {
        return text(call(parent, QStringLiteral("appCenter/getEliteSchoolClassTask"), {{"type", "1"}, {"studentId", studentId}, {"subjectId", ""}, {"timeline", ""}})
                        .value("schoolAndClass")
                        .toObject(),
                    "years")
            .toInt();
    };
    const int third = years("20001"), fourth = years("240106");
    EXPECT_GT(third, 2000);
    EXPECT_EQ(fourth, third - 1);
}

// A new teacher who sets up a maths textbook as the main one is a maths teacher from then on.
TEST_F(SeedConsistency, ATeachersPostFollowsTheSubjectSetUp)
{
    const devwire::Session teacher = as(QStringLiteral("newteacher"));
    const QJsonObject set = call(teacher, QStringLiteral("member/ModifyMaterialForUser"), {{"bookId", "b3201"}, {"oldBookId", ""}, {"isMain", "1"}});
    ASSERT_EQ(text(set, "state"), u"1") << qPrintable(text(set, "message"));
    const QJsonObject again = devwire::call(server().port(), QStringLiteral("system/login"), {{"userId", "newteacher"}, {"password", "123456"}, {"sourceType", "1"}});
    EXPECT_EQ(text(again.value("user").toObject(), "positionName"), QStringLiteral("数学老师"));
    // A school's colleague list reads the same post.
    QString position;
    server().withState([&](dev::DevState& s) { position = dev::Sql::scalar(s, QStringLiteral("SELECT position FROM people WHERE user_id = '10009'")).toString(); });
    EXPECT_EQ(position, QStringLiteral("数学老师"));
}

// A seeded correction's remark reaches the answer's comments as the teacher's, as one made in the app does.
TEST_F(SeedConsistency, ASeededCorrectionsRemarkIsTheTeachersComment)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    const QJsonArray comments = call(teacher, QStringLiteral("workManager/moreComment"), {{"workType", "4"}, {"answerId", "5004"}}).value("moreCommentList").toArray();
    bool found = false;
    for (const QJsonValue v : comments)
        found = found || (text(v.toObject(), "commentContent") == QStringLiteral("写得具体生动，图书角写得特别好！") && text(v.toObject(), "userId") == u"10001");
    EXPECT_TRUE(found);
}

// An elite class's gallery shows that class: none of another class's pictures.
TEST_F(SeedConsistency, AnEliteClassesGalleryHoldsItsOwnPictures)
{
    const devwire::Session student = as(QStringLiteral("student"));
    QMap<QString, QSet<QString>> pictures;
    for (const char* eliteId : {"3001", "3002"}) {
        const QJsonObject elite = call(student, QStringLiteral("appCenter/getAboutEliteSchool"), {{"eliteId", eliteId}}).value("eliteSchoolInfo").toObject();
        for (const QJsonValue v : elite.value("images").toArray())
            pictures[QLatin1String(eliteId)].insert(text(v.toObject(), "url"));
        pictures[QLatin1String(eliteId)].insert(text(elite, "classImg"));
        ASSERT_GT(pictures[QLatin1String(eliteId)].size(), 1) << eliteId;
    }
    EXPECT_TRUE((pictures.value("3001") & pictures.value("3002")).isEmpty())
        << qPrintable(QStringList((pictures.value("3001") & pictures.value("3002")).values()).join(u','));
}

} // namespace devseedconsistency
