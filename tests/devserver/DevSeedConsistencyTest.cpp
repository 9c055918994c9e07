// The demo school agrees with itself as its screens show it: people are the sex their names and
// relations say, a teacher finds every homework of theirs under a subject the filter offers, an
// app has one name, a textbook's cover is its own, and a file's icon is its kind's.
#include "TestSupport.h"

#include "DevWire.h"

#include <QJsonArray>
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

} // namespace devseedconsistency
