// The homework record: first names that take over their second name once, the open/past
// default, the predicates, the date texts and the conversion from the students' list record.
#include "ZVWork.h"
#include "ZVWorkOne.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Parses the text and maps the resulting object through objectWithKeyValues.
std::shared_ptr<ZVWork> workFrom(const char* json)
{
    return ZVModel::objectWithKeyValues<ZVWork>(QJsonDocument::fromJson(json).object());
}

// Local midnight that begins 2016-09-01 in Asia/Shanghai (UTC+8), as the server writes it.
constexpr qint64 kMidnight = 1472659200000;

// Pairs a first name's JSON key with its second name's key, the getter that reads the first name
// and the stored field of the second name, so one loop covers every pair.
struct Accessor {
    const char* first;
    const char* second;
    // Not const: the first read of a first name can take over the second name's value and keep it.
    QString (ZVWork::*read)();
    QString ZVWork::*secondField;
};

// Eight pairs, each checked the same way by the test below.
const Accessor kAccessors[] = {
    {"taskId", "workId", &ZVWork::taskId, &ZVWork::workId},
    {"taskType", "workType", &ZVWork::taskType, &ZVWork::workType},
    {"content", "context", &ZVWork::content, &ZVWork::context},
    {"courseName", "subjectName", &ZVWork::courseName, &ZVWork::subjectName},
    {"lessonName", "unitName", &ZVWork::lessonName, &ZVWork::unitName},
    {"studentCount", "workStudentNum", &ZVWork::studentCount, &ZVWork::workStudentNum},
    {"finishedCount", "workSubStudentNum", &ZVWork::finishedCount, &ZVWork::workSubStudentNum},
    {"audio", "tapeFileUrl", &ZVWork::audio, &ZVWork::tapeFileUrl},
};

TEST(ZVWork, FirstNameTakesOverTheSecondOnceAndKeepsIt)
{
    for (const Accessor& a : kAccessors) {
        SCOPED_TRACE(a.first);
        // Only the second key is present, so the first read has to fall back to it.
        auto w = ZVModel::objectWithKeyValues<ZVWork>(QJsonObject{{QLatin1String(a.second), QStringLiteral("A")}});
        EXPECT_EQ(((*w).*a.read)(), u"A");
        (*w).*a.secondField = QStringLiteral("B");
        EXPECT_EQ(((*w).*a.read)(), u"A") << "a later change of the second name must not reach the first";
        EXPECT_EQ((*w).*a.secondField, u"B");

        // Its own value wins over the second name's.
        auto both = ZVModel::objectWithKeyValues<ZVWork>(QJsonObject{{QLatin1String(a.first), QStringLiteral("own")}, {QLatin1String(a.second), QStringLiteral("other")}});
        EXPECT_EQ(((*both).*a.read)(), u"own");

        // The empty text is a value: no fallback.
        auto empty = ZVModel::objectWithKeyValues<ZVWork>(QJsonObject{{QLatin1String(a.first), QString::fromLatin1("")}, {QLatin1String(a.second), QStringLiteral("other")}});
        const QString read = ((*empty).*a.read)();
        EXPECT_TRUE(read.isEmpty());
        EXPECT_FALSE(read.isNull());

        // Neither name: both stay absent.
        ZVWork none;
        EXPECT_TRUE((none.*a.read)().isNull());
        none.*a.secondField = QStringLiteral("late");
        EXPECT_EQ((none.*a.read)(), u"late") << "nothing was taken over while the second name was absent";
    }
}

TEST(ZVWork, StoredFirstNamesGoBackToJSONUnderTheirKeys)
{
    // taskId and workId arrive with different values and are each written back under their own
    // key.
    auto w = workFrom(R"({"taskId": "9001", "content": "", "expireStatus": "0", "workId": "1"})");
    const QJsonObject back = w->keyValues();
    EXPECT_EQ(back.value(QStringLiteral("taskId")), QJsonValue(QStringLiteral("9001")));
    // The empty content goes back as an empty text, not dropped and not taken from context.
    EXPECT_EQ(back.value(QStringLiteral("content")), QJsonValue(QString()));
    EXPECT_EQ(back.value(QStringLiteral("expireStatus")), QJsonValue(QStringLiteral("0")));
    EXPECT_EQ(back.value(QStringLiteral("workId")), QJsonValue(QStringLiteral("1")));
    // Keys are the JSON names, never the m_ member names; taskType is absent because neither it
    // nor workType was given.
    EXPECT_FALSE(back.contains(QStringLiteral("m_taskId")));
    EXPECT_FALSE(back.contains(QStringLiteral("taskType")));
}

TEST(ZVWork, SettingTheFirstNameChangesWhatItReads)
{
    // Only workId is given, so the first read of taskId falls back to it.
    auto w = workFrom(R"({"workId": "9001"})");
    EXPECT_EQ(w->taskId(), u"9001");
    w->setTaskId(QStringLiteral("9002"));
    EXPECT_EQ(w->taskId(), u"9002");
    // The setter changes the first name only; the second name keeps the value from the JSON.
    EXPECT_EQ(w->workId, u"9001");
}

TEST(ZVWork, EmptyContentFromTheAnswerDoesNotFallBackToContext)
{
    // An empty content given in the JSON wins over context; only its absence lets context through.
    auto w = workFrom(R"({"content": "", "context": "朗读课文"})");
    EXPECT_EQ(w->content(), QString());
    EXPECT_FALSE(w->content().isNull());
    auto only = workFrom(R"({"context": "朗读课文"})");
    EXPECT_EQ(only->content(), u"朗读课文");
}

TEST(ZVWork, PredicatesSeeATypeOnlyOnceTheFallbackWasTaken)
{
    // The predicates look at the stored first name: isEnglish is false until taskType() has taken
    // over "7", and true afterwards.
    auto w = workFrom(R"({"workType": "7"})");
    EXPECT_FALSE(w->isEnglish());
    EXPECT_EQ(w->taskType(), u"7");
    EXPECT_TRUE(w->isEnglish());
    EXPECT_FALSE(w->hasShortDetail());

    // "6abc" also counts as a short detail, so the check is not limited to the exact texts "5" and
    // "6".
    for (const char* type : {"5", "6", "6abc"}) {
        ZVWork t;
        t.setTaskType(QString::fromLatin1(type));
        EXPECT_TRUE(t.hasShortDetail()) << type;
        EXPECT_FALSE(t.isEnglish()) << type;
    }
    ZVWork none;
    EXPECT_FALSE(none.hasShortDetail());
    EXPECT_FALSE(none.isEnglish());
}

// Absent, empty and whitespace-only values all read as "1"; the number 0 reads as the text "0".
TEST(ZVWork, BlankExpireStatusReadsOpenAndKeepsIt)
{
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({})", "1"},
        {R"({"expireStatus": ""})", "1"},
        {R"({"expireStatus": "   "})", "1"},
        {R"({"expireStatus": "0"})", "0"},
        {R"({"expireStatus": 0})", "0"},
        {R"({"expireStatus": "1"})", "1"},
    };
    for (const auto& c : cases) {
        auto w = workFrom(c.json);
        EXPECT_EQ(w->expireStatus(), QString::fromLatin1(c.expected)) << c.json;
        // The fallback "1" is also written into the field, not just returned.
        EXPECT_EQ(w->m_expireStatus, QString::fromLatin1(c.expected)) << "the default is stored: " << c.json;
    }
}

TEST(ZVWork, AudioAndSyncClassPredicatesIgnoreBlankTexts)
{
    ZVWork w;
    // A whitespace-only address counts as no audio.
    w.setAudio(QStringLiteral("   "));
    EXPECT_FALSE(w.hasAudio());
    w.setAudio(QStringLiteral("http://files/a.mp3"));
    EXPECT_TRUE(w.hasAudio());

    const struct {
        const char* course;
        const char* lesson;
        bool expected;
    } cases[] = {{"英语", "Unit 3", true}, {"英语", "", false}, {"", "Unit 3", false}, {" ", "Unit 3", false}, {nullptr, "Unit 3", false}};
    for (const auto& c : cases) {
        ZVWork s;
        if (c.course)
            s.setCourseName(QString::fromUtf8(c.course));
        s.setLessonName(QString::fromUtf8(c.lesson));
        EXPECT_EQ(s.syncClassHasData(), c.expected) << (c.course ? c.course : "(none)") << " / " << c.lesson;
    }
}

// The expected dates follow the UTC+8 calendar: kMidnight is 16:00 UTC on 2016-08-31, yet it must
// read as 2016-09-01.
TEST(ZVWork, DeadlineTextIsRightOnBothSidesOfLocalMidnight)
{
    const struct {
        qint64 ms;
        const char* end;
    } cases[] = {
        // 30 s before local midnight, which is 15:59:30 UTC.
        {kMidnight - 30000, "最晚提交时间:2016-08-31"},
        {kMidnight - 1, "最晚提交时间:2016-08-31"},
        {kMidnight, "最晚提交时间:2016-09-01"},
        {kMidnight + 1, "最晚提交时间:2016-09-01"},
        // The last minute of the local day, still 15:59 in UTC.
        {kMidnight + 86400000 - 60000, "最晚提交时间:2016-09-01"},
    };
    for (const auto& c : cases) {
        ZVWork w;
        w.endTime = QString::number(c.ms);
        w.publishTime = QString::number(c.ms);
        EXPECT_EQ(w.formatEndTime(), QString::fromUtf8(c.end)) << c.ms;
        // mid(7) removes the seven characters of the prefix and its colon, so the publish text is
        // the bare date.
        EXPECT_EQ(w.formatPublishTime(), QString::fromUtf8(c.end).mid(7)) << c.ms;
    }
}

// With no times set, both texts show the date for 0 ms.
TEST(ZVWork, DateTextsAreComputedOnceAndMissingTimesCountAsZero)
{
    ZVWork w;
    EXPECT_EQ(w.formatPublishTime(), u"1970-01-01");
    EXPECT_EQ(w.formatEndTime(), u"最晚提交时间:1970-01-01");

    ZVWork k;
    k.endTime = QString::number(kMidnight);
    EXPECT_EQ(k.formatEndTime(), u"最晚提交时间:2016-09-01");
    // Five days later is still shown as 2016-09-01, because the text was already computed by the
    // first read.
    k.endTime = QString::number(kMidnight + 5LL * 86400000);
    EXPECT_EQ(k.formatEndTime(), u"最晚提交时间:2016-09-01");
    // The setter replaces the cached text outright.
    k.setFormatEndTime(QStringLiteral("最晚提交时间:明天"));
    EXPECT_EQ(k.formatEndTime(), u"最晚提交时间:明天");

    ZVWork junk;
    // A time that is not a number counts as 0.
    junk.endTime = QStringLiteral("abc");
    EXPECT_EQ(junk.formatEndTime(), u"最晚提交时间:1970-01-01");
}

TEST(ZVWork, ClassNamesFollowTheClassesAndAreKeptFromTheFirstRead)
{
    auto w = workFrom(R"({"classes": [{"classId": "1", "className": "三年级一班"},
                                      {"classId": "2", "className": "三年级二班"},
                                      {"classId": "3", "className": "四年级一班"}]})");
    // The names follow the order of the classes.
    EXPECT_EQ(w->classNames(), (QStringList{QStringLiteral("三年级一班"), QStringLiteral("三年级二班"), QStringLiteral("四年级一班")}));
    // The list was built at the first read, so removing a class afterwards still leaves three
    // names.
    w->classes.removeLast();
    EXPECT_EQ(w->classNames().size(), 3);

    ZVWork early;
    EXPECT_TRUE(early.classNames().isEmpty());
    early.classes = w->classes;
    // The empty list from the first read is kept even after classes are filled.
    EXPECT_TRUE(early.classNames().isEmpty()) << "read before its classes were set, it stays empty";
}

TEST(ZVWorkOne, ConvertsIntoTheFirstNamesAndSharesItsLists)
{
    // workStudentNum comes as a number and must reach m_studentCount as the text "40";
    // requireCommitTime becomes endTime and workItemNum becomes taskCount.
    auto one = ZVModel::objectWithKeyValues<ZVWorkOne>(QJsonDocument::fromJson(R"({
        "userPosition": "语文老师", "englishWords": "", "workStudentNum": 40,
        "classes": [{"classId": "3002", "className": "三年级二班"}],
        "workId": "9001", "tapeFileUrl": "http://h/t.mp3", "context": "朗读课文", "userIcon": "http://h/i.png",
        "files": [{"fileType": "6", "url": "http://h/a.jpg", "smallUrl": "http://h/a_s.jpg"}],
        "userId": "10001", "userName": "王老师", "workType": "4", "subjectName": "语文", "publishTime": "1472659200000",
        "requireCommitTime": "1472745600000", "unitName": "第三单元", "workSubStudentNum": "3", "workItemNum": "2",
        "finishStatus": "0", "expireStatus": "1"})").object());
    auto w = one->work();
    EXPECT_EQ(w->userId, u"10001");
    EXPECT_EQ(w->userName, u"王老师");
    EXPECT_EQ(w->userIcon, u"http://h/i.png");
    EXPECT_EQ(w->userPosition, u"语文老师");
    EXPECT_EQ(w->m_taskId, u"9001");
    EXPECT_EQ(w->m_taskType, u"4");
    EXPECT_EQ(w->m_content, u"朗读课文");
    EXPECT_EQ(w->m_audio, u"http://h/t.mp3");
    EXPECT_EQ(w->m_courseName, u"语文");
    EXPECT_EQ(w->m_lessonName, u"第三单元");
    EXPECT_EQ(w->m_studentCount, u"40");
    EXPECT_EQ(w->m_finishedCount, u"3");
    EXPECT_EQ(w->taskCount, u"2");
    EXPECT_EQ(w->publishTime, u"1472659200000");
    EXPECT_EQ(w->endTime, u"1472745600000");
    EXPECT_EQ(w->englishWords, QString());
    EXPECT_EQ(w->finishStatus, u"0");
    EXPECT_EQ(w->expireStatus(), u"1");
    EXPECT_TRUE(w->workId.isNull()) << "the conversion fills the first names only";
    ASSERT_EQ(w->resources.size(), 1);
    // The first resource and the first file must compare equal, so the files reach resources
    // without being rebuilt.
    EXPECT_EQ(w->resources.first(), one->files.first());
    EXPECT_EQ(w->resources.first()->fileType, u"6");
    EXPECT_EQ(w->resources.first()->smallUrl, u"http://h/a_s.jpg");
    ASSERT_EQ(w->classes.size(), 1);
    EXPECT_EQ(w->classes.first()->className, u"三年级二班");
    // Fields the list record has no key for keep their defaults: scene 0, role 0, frames false.
    EXPECT_EQ(w->scene, 0);
    EXPECT_EQ(w->role, 0);
    EXPECT_FALSE(w->frames);

    // A record with no keys still converts, leaving the converted times and names null.
    ZVWorkOne bare;
    EXPECT_TRUE(bare.work()->endTime.isNull());
    EXPECT_TRUE(bare.work()->taskId().isNull());
}

} // namespace
