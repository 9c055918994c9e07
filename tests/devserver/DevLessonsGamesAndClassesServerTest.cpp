// What the learning screens read agrees with itself: a score-booster lesson poses as many
// questions as it says, of its own subject and topic; a game tile's one address draws a picture
// for the tile and opens a page of the game; an elite class's completion detail counts its pupils,
// and every other answer about the task counts them alike.
#include "TestSupport.h"

#include "DevWire.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <httplib.h>

namespace devlessonsgamesandclasses {

class LessonsGamesAndClasses : public zvtest::ServerTest {
protected:
    devwire::Session as(const QString& account) { return devwire::signIn(server().port(), account); }
    QJsonObject call(const devwire::Session& who, const QString& path, const QJsonObject& keys = {})
    {
        return devwire::call(server().port(), path, who.with(keys));
    }
    static QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }
    // The questions the exercise page shows for a bank, as it asks for them.
    QJsonArray pageQuestions(const QString& bankId)
    {
        return devwire::bankPage(server().port(), bankId).value("questions").toArray();
    }
    // The first page of the English elite class's timeline, as the demo student's family reads it.
    QJsonObject eliteTimeline(const devwire::Session& who)
    {
        return call(who, QStringLiteral("appCenter/getEliteSchoolClassTask"),
                    {{"type", "2"}, {"eliteId", "3001"}, {"studentId", "20001"}, {"subjectId", ""}, {"timeline", ""}});
    }
    // The completion detail of a task of that timeline, asked as the timeline's card asks it.
    QJsonObject finishStatus(const devwire::Session& who, const QJsonObject& heading, const QJsonObject& task)
    {
        return call(who, QStringLiteral("workManager/getWorkFinishStatus"),
                    {{"workId", text(task, "taskId")}, {"workType", text(task, "taskType")}, {"classId", text(heading, "classId")},
                     {"className", text(heading, "className")}, {"userId", text(task, "userId")}});
    }
    struct Fetched {
        int status = -1;
        QString type;
        QByteArray body;
    };
    // A GET of the address with the Accept header a client sends (none: no header).
    Fetched fetch(const QString& url, const char* accept = nullptr)
    {
        const QString path = url.mid(url.indexOf(u'/', url.indexOf(QStringLiteral("//")) + 2));
        httplib::Client client("127.0.0.1", server().port());
        httplib::Headers headers;
        if (accept)
            headers.emplace("Accept", accept);
        const auto res = client.Get(path.toStdString(), headers);
        if (!res)
            return {};
        return {res->status, QString::fromStdString(res->get_header_value("Content-Type")), QByteArray::fromStdString(res->body)};
    }
};

// The lesson list's count, the countdown it sets (count × 6 s), the page's questions and the
// challenge's result all count the same questions, for every lesson of every course.
TEST_F(LessonsGamesAndClasses, ALessonsCountItsPageAndItsResultAgree)
{
    const devwire::Session student = as(QStringLiteral("student"));
    int lessons = 0;
    for (const QJsonValue subject : call(student, QStringLiteral("appCenter/userMagicWorkInfo"), {{"schoolId", "5001"}}).value("magicWorkInfos").toArray()) {
        for (const QJsonValue course : subject.toObject().value("workInfos").toArray()) {
            const QJsonObject answer = call(student, QStringLiteral("appCenter/userMagicWorkLessonInfo"), {{"schoolId", "5001"}, {"bookId", text(course.toObject(), "bookId")}});
            for (const QJsonValue v : answer.value("magicWorkLessonInfos").toArray()) {
                const QJsonObject lesson = v.toObject();
                const QString bankId = text(lesson, "bankId");
                SCOPED_TRACE(text(lesson, "lessonName").toStdString());
                const QJsonArray questions = pageQuestions(bankId);
                ASSERT_FALSE(questions.isEmpty());
                EXPECT_EQ(text(lesson, "questionCount").toInt(), questions.size());
                // Every question answered right: the result is judged on the lesson's count.
                QJsonObject answers;
                for (const QJsonValue q : questions)
                    answers.insert(text(q.toObject(), "id"), QJsonObject{{"answer", text(q.toObject(), "answer")}, {"isRight", true}});
                const QJsonObject played = call(student, QStringLiteral("cloudWork/GenerateMagicRecord"),
                                                {{"workId", ""}, {"bankId", bankId}, {"unitId", ""}, {"orderNum", "1"}, {"beginTime", "1000"}, {"endTime", "2000"}, {"answerInfo", answers}});
                const QJsonObject record = played.value("recordInfo").toObject();
                EXPECT_EQ(text(record, "totalQuenum"), text(lesson, "questionCount"));
                EXPECT_EQ(text(record, "score"), u"10");
                ++lessons;
            }
        }
    }
    EXPECT_GE(lessons, 10);
}

// A bank asks about its own lesson: its subject and its topic, for the score booster's lessons,
// the Chinese score-booster homework and the banks of the cloud-teaching lessons' works.
TEST_F(LessonsGamesAndClasses, ABankAsksQuestionsOfItsOwnLesson)
{
    const QRegularExpression clock(QStringLiteral("\\d:\\d\\d|分钟"));
    const QRegularExpression length(QStringLiteral("毫米|厘米|分米|米|单位"));
    const QRegularExpression kilometre(QStringLiteral("千米"));
    const QRegularExpression minus(QStringLiteral("^\\d+ - \\d+ = \\?$"));
    const QRegularExpression chineseWord(QStringLiteral("读音|词语"));
    const QRegularExpression english(QStringLiteral("意思|用英语"));
    const QRegularExpression anySum(QStringLiteral("\\d+ [-+] \\d+ = \\?"));
    const struct {
        const char* bankId;
        const char* what;
        const QRegularExpression& everyQuestion;
        bool sums;  // whether sums belong to the lesson
    } cases[] = {
        {"q3201a", "时间的计算", clock, false},
        {"q3201c", "两位数减两位数", minus, true},
        {"q3201e", "毫米、分米的认识", length, false},
        {"q3201f", "千米的认识", length, false},
        {"q3101a", "语文 大青树下的小学", chineseWord, false},
        {"6601", "语文 Quilmo 作业 金秋时节", chineseWord, false},
        {"q700302", "云课堂 数学 时间的计算", clock, false},
        {"q700372", "云课堂 英语 Unit 1 Hello!", english, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonArray questions = pageQuestions(QLatin1String(c.bankId));
        ASSERT_FALSE(questions.isEmpty());
        bool anyKilometre = false;
        for (const QJsonValue v : questions) {
            const QJsonObject q = v.toObject();
            EXPECT_TRUE(c.everyQuestion.match(text(q, "text")).hasMatch()) << text(q, "text").toStdString();
            if (!c.sums) {
                EXPECT_FALSE(anySum.match(text(q, "text")).hasMatch()) << text(q, "text").toStdString();
            }
            const QJsonArray options = q.value("options").toArray();
            EXPECT_TRUE(options.contains(q.value("answer"))) << text(q, "text").toStdString();
            anyKilometre = anyKilometre || kilometre.match(text(q, "text")).hasMatch();
        }
        if (QLatin1String(c.bankId) == u"q3201f") {
            EXPECT_TRUE(anyKilometre);
        }
    }
}

// A game tile draws the item's one address as a picture of the game at the tile's size (80 × 87),
// and the web view a tap opens asks the same address for a page: the game's name, what to do and
// its words, each with a picture.
TEST_F(LessonsGamesAndClasses, AGameTilesAddressDrawsItsPictureAndOpensItsPage)
{
    const devwire::Session teacher = as(QStringLiteral("teacher"));
    const QJsonObject items = call(teacher, QStringLiteral("workManager/getWorkItems"), {{"workId", "9008"}, {"workType", "3"}});
    const QJsonArray list = items.value("workItems").toArray();
    ASSERT_EQ(list.size(), 2);
    for (const QJsonValue v : list) {
        const QJsonObject item = v.toObject();
        const QJsonObject file = item.value("files").toArray().first().toObject();
        const QString url = text(file, "url");
        SCOPED_TRACE(url.toStdString());
        for (const char* imageLoader : {static_cast<const char*>(nullptr), "*/*", "image/webp,image/*,*/*;q=0.8"}) {
            const Fetched picture = fetch(url, imageLoader);
            ASSERT_EQ(picture.status, 200);
            EXPECT_TRUE(picture.type.startsWith(u"image/png")) << picture.type.toStdString();
            const QImage image = QImage::fromData(picture.body);
            ASSERT_FALSE(image.isNull());
            // The tile shows the picture as it comes, so it is drawn at the tile's size.
            EXPECT_EQ(image.size(), QSize(80, 87));
        }
        const Fetched page = fetch(url, "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        ASSERT_EQ(page.status, 200);
        EXPECT_TRUE(page.type.startsWith(u"text/html")) << page.type.toStdString();
        const QString html = QString::fromUtf8(page.body);
        EXPECT_TRUE(html.contains(text(file, "fileName")));
        EXPECT_TRUE(html.contains(text(item, "itemContext")));
        EXPECT_FALSE(html.contains(u"<script"));
        // Each word with its picture, beside the page.
        static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\" alt=\"([^\"]+)\">"));
        int words = 0;
        for (auto it = img.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const QString address = url.left(url.lastIndexOf(u'/') + 1) + m.captured(1);
            const Fetched word = fetch(address, "image/webp,image/*,*/*;q=0.8");
            EXPECT_EQ(word.status, 200) << address.toStdString();
            EXPECT_FALSE(QImage::fromData(word.body).isNull()) << address.toStdString();
            ++words;
        }
        EXPECT_GE(words, 4);
    }
}

// The family reads an elite class's completion detail: it counts every pupil of the class, its
// own school's and the followers, and who of them has finished; the count is the class's size.
TEST_F(LessonsGamesAndClasses, AnEliteClassesCompletionDetailCountsItsPupils)
{
    for (const char* account : {"parent", "student"}) {
        SCOPED_TRACE(account);
        const devwire::Session who = as(QLatin1String(account));
        const QJsonObject page = eliteTimeline(who);
        const QJsonObject heading = page.value("schoolAndClass").toObject();
        const int size = text(heading, "userCount").toInt();
        ASSERT_GT(size, 1);
        const QJsonArray tasks = page.value("taskItems").toArray();
        ASSERT_FALSE(tasks.isEmpty());
        for (const QJsonValue t : tasks) {
            const QJsonObject task = t.toObject();
            const QJsonObject status = finishStatus(who, heading, task);
            const QJsonArray done = status.value("commitUsers").toArray(), missing = status.value("unCommitUsers").toArray();
            EXPECT_EQ(done.size() + missing.size(), size) << text(task, "taskId").toStdString();
            EXPECT_FALSE(done.isEmpty()) << text(task, "taskId").toStdString();
            QStringList names;
            for (const QJsonValue m : missing)
                names.append(text(m.toObject(), "userName"));
            // The follower, who has not done the class's task, is one of those still to do it.
            EXPECT_TRUE(names.contains(QStringLiteral("李小明"))) << text(task, "taskId").toStdString();
            for (const QJsonValue d : done)
                EXPECT_GE(text(d.toObject(), "subTime").toLongLong(), text(task, "publishTime").toLongLong());
        }
    }
}

// Every answer that counts an elite task's pupils and finishers counts as its completion detail
// does: the detail's own dashboard, the items tab (whose card reads them) and the timeline's card.
TEST_F(LessonsGamesAndClasses, EveryAnswerCountsAnEliteTasksFinishersAsItsCompletionDetail)
{
    for (const char* account : {"parent", "student"}) {
        SCOPED_TRACE(account);
        const devwire::Session who = as(QLatin1String(account));
        const QJsonObject page = eliteTimeline(who);
        const QJsonObject heading = page.value("schoolAndClass").toObject();
        const QJsonArray tasks = page.value("taskItems").toArray();
        ASSERT_FALSE(tasks.isEmpty());
        for (const QJsonValue t : tasks) {
            const QJsonObject task = t.toObject();
            SCOPED_TRACE(text(task, "taskId").toStdString());
            const QJsonObject status = finishStatus(who, heading, task);
            const qsizetype done = status.value("commitUsers").toArray().size();
            const qsizetype total = done + status.value("unCommitUsers").toArray().size();
            ASSERT_GT(done, 0);
            ASSERT_GT(total, done);
            const QJsonObject dashboard = status.value("dashboard").toObject();
            EXPECT_EQ(dashboard.value("workSubStudentNum").toInteger(), done);
            EXPECT_EQ(dashboard.value("workStudentNum").toInteger(), total);
            EXPECT_EQ(dashboard.value("workSubStudentPect").toInteger(), done * 100 / total);

            const QJsonObject items = call(who, QStringLiteral("workManager/getWorkItems"),
                                           {{"workId", text(task, "taskId")}, {"workType", text(task, "taskType")}, {"userId", text(task, "userId")}});
            ASSERT_EQ(text(items, "state"), u"1") << text(items, "message").toStdString();
            EXPECT_EQ(text(items, "workSubStudentNum").toStdString(), std::to_string(done));
            EXPECT_EQ(text(items, "workStudentNum").toStdString(), std::to_string(total));

            EXPECT_EQ(text(task, "finishedCount").toStdString(), std::to_string(done));
            EXPECT_EQ(text(task, "studentCount").toStdString(), std::to_string(total));
            for (const QJsonValue c : task.value("classes").toArray())
                EXPECT_EQ(text(c.toObject(), "userCount").toStdString(), std::to_string(total));
        }
    }
}

} // namespace devlessonsgamesandclasses
