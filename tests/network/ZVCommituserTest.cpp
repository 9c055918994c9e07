// Answers and comments of the homework review, and the card records converted from the items
// answer and the homework detail.
#include "Font.h"
#include "NSStringZV.h"
#include "Screen.h"
#include "ZVCommituser.h"
#include "ZVCommonVariable.h"
#include "ZVPubInfo.h"
#include "ZVWorkItems.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Parses the text and maps the resulting object onto a new R through the model's key-value mapper.
// Malformed text gives a null document, so an empty object is mapped.
template <class R>
std::shared_ptr<R> from(const char* json)
{
    return ZVModel::objectWithKeyValues<R>(QJsonDocument::fromJson(json).object());
}

// Each row traces one call from a starting text. Absent, empty or non-numeric text counts as zero.
// A decrease leaves a value of zero or below as it is, so "-2" stays "-2". A count at the 64-bit
// maximum, or one too large to parse, is held at that maximum.
TEST(ZVCommituser, PraiseCountNeverGoesBelowZero)
{
    const struct {
        const char* before; // nullptr: absent
        bool increase;
        const char* after;
    } cases[] = {
        {"0", false, "0"}, {nullptr, true, "1"}, {nullptr, false, "0"}, {"3", false, "2"},
        {"3", true, "4"},  {"", true, "1"},      {"abc", false, "0"},   {"-2", false, "-2"},
        // A server's count at (or past) the largest value stays there rather than overflowing.
        {"9223372036854775807", true, "9223372036854775807"}, {"99999999999999999999", true, "9223372036854775807"},
        {"9223372036854775807", false, "9223372036854775806"}, {"-9223372036854775808", false, "-9223372036854775808"},
    };
    // A fresh object for each row keeps one row's count from carrying into the next.
    for (const auto& c : cases) {
        ZVCommituser u;
        if (c.before)
            u.praiseCount = QString::fromLatin1(c.before);
        // true adds one and false takes one away, within the limits the rows set out.
        u.increasePraiseCount(c.increase);
        // The streamed text names the failing row by its start and its step, as in "3 -1".
        EXPECT_EQ(u.praiseCount, QString::fromLatin1(c.after)) << (c.before ? c.before : "(absent)") << (c.increase ? " +1" : " -1");
    }
    // A count sent as a number maps to its text and counts on from there.
    auto mapped = from<ZVCommituser>(R"({"praiseCount": 7})");
    // The JSON number 7 arrives in praiseCount as the text "7", so one step up gives "8".
    mapped->increasePraiseCount(true);
    EXPECT_EQ(mapped->praiseCount, u"8");
}

TEST(ZVCommituser, ParseFilesTakesTheFirstRecordingOutOfTheFiles)
{
    auto u = from<ZVCommituser>(R"({"tapeFileUrl": "old", "files": [
        {"fileType": "6", "url": "img"}, {"fileType": "5", "url": "audio1"}, {"fileType": 5, "url": "audio2"},
        {"fileType": "4", "url": "video"}]})");
    // parseFiles takes both recording entries out of files, the text "5" and the numeric 5 alike.
    // The first of them, audio1, replaces the old tapeFileUrl, and the image and video stay in
    // their order.
    u->parseFiles();
    EXPECT_EQ(u->tapeFileUrl, u"audio1");
    ASSERT_EQ(u->files.size(), 2);
    EXPECT_EQ(u->files[0]->url, u"img");
    EXPECT_EQ(u->files[1]->url, u"video");
    EXPECT_TRUE(u->hasAudio());

    // With no recording among the files, tapeFileUrl keeps its earlier value and files is left as
    // it was.
    auto none = from<ZVCommituser>(R"({"tapeFileUrl": "kept", "files": [{"fileType": "6", "url": "img"}]})");
    none->parseFiles();
    EXPECT_EQ(none->tapeFileUrl, u"kept");
    EXPECT_EQ(none->files.size(), 1);

    // On an object with no files, parseFiles leaves an empty list. hasAudio is false both for no
    // url and for a url made only of blanks.
    ZVCommituser empty;
    empty.parseFiles();
    EXPECT_TRUE(empty.files.isEmpty());
    EXPECT_FALSE(empty.hasAudio());
    empty.tapeFileUrl = QStringLiteral("  ");
    EXPECT_FALSE(empty.hasAudio());
}

// canScore is true only for role 1 with workType "1" or "4". Role 2 or 3, any other type, or an
// empty type all give false.
TEST(ZVCommituser, OnlyATeacherScoresPreviewAndElectronicHomework)
{
    const struct {
        qint64 role;
        const char* workType;
        bool expected;
    } cases[] = {{1, "1", true}, {1, "4", true}, {1, "7", false}, {1, "2", false}, {2, "1", false}, {3, "4", false}, {1, "", false}};
    for (const auto& c : cases) {
        ZVCommituser u;
        u.role = c.role;
        u.workType = QString::fromLatin1(c.workType);
        EXPECT_EQ(u.canScore(), c.expected) << c.role << " / " << c.workType;
    }
}

// The first call of studentName, studentHeadIcon and content reads userName, userIcon and context,
// and that result is kept. Changing those fields afterwards does not change what is returned.
TEST(ZVCommituser, NamesHeadsAndTextsFallBackOnce)
{
    auto u = from<ZVCommituser>(R"({"userName": "张小红", "userIcon": "http://h/1.png", "context": "答案"})");
    EXPECT_EQ(u->studentName(), u"张小红");
    EXPECT_EQ(u->studentHeadIcon(), u"http://h/1.png");
    EXPECT_EQ(u->content(), u"答案");
    u->userName = QStringLiteral("别人");
    u->userIcon = QStringLiteral("other");
    u->context = QStringLiteral("other");
    EXPECT_EQ(u->studentName(), u"张小红");
    EXPECT_EQ(u->studentHeadIcon(), u"http://h/1.png");
    EXPECT_EQ(u->content(), u"答案");

    // A present but empty studentName or content is returned as is, rather than falling back to
    // userName or context. That text is empty but not null.
    auto empty = from<ZVCommituser>(R"({"studentName": "", "userName": "张小红", "content": "", "context": "x"})");
    EXPECT_EQ(empty->studentName(), QString());
    EXPECT_FALSE(empty->studentName().isNull());
    EXPECT_FALSE(empty->content().isNull());
    EXPECT_TRUE(empty->content().isEmpty());
}

// formatSubTime turns a millisecond text into local date and time to the minute. As with the
// names, the first result is kept, so the later subTime of "0" still formats as the earlier time.
// A comment's time arrives as a JSON number, and formatCommentTime gives the day only.
TEST(ZVCommituser, HandInTimeShowsMinutesInLocalTime)
{
    // 2016-09-01 08:31:10 in Asia/Shanghai.
    auto u = from<ZVCommituser>(R"({"subTime": "1472689870000"})");
    EXPECT_EQ(u->formatSubTime(), u"2016-09-01 08:31");
    u->subTime = QStringLiteral("0");
    EXPECT_EQ(u->formatSubTime(), u"2016-09-01 08:31");

    auto comment = from<ZVComment>(R"({"commentTime": 1472659199000})");
    EXPECT_EQ(comment->formatCommentTime(), u"2016-08-31");
}

TEST(ZVComment, FrameAddsTheMarginsToTheTextHeight)
{
    // Fixing the screen size makes the wrap width, and so the line heights, the same on every
    // machine.
    ui::Screen::mainScreen().setSize({375, 667});
    // The unit every frame is checked against is one line of 12-point system text at width 241,
    // which is 375 less 134.
    const double line = NSStringZV::sizeWIthFontWidth(QStringLiteral("好"), ui::Font::systemFont(12), 241).height();
    ASSERT_GT(line, 0);

    ZVComment shortComment;
    shortComment.commentContent = QStringLiteral("写得很好");
    shortComment.calculateFrame();
    // A one-line comment gives a first value of line + 20 and a second of line + 60.
    EXPECT_DOUBLE_EQ(shortComment.frame.first, line + 20);
    EXPECT_DOUBLE_EQ(shortComment.frame.second, line + 60);

    ZVComment longComment;
    // Two hundred copies of one character wrap over more than three lines at this width.
    longComment.commentContent = QString(200, QChar(0x597D));
    longComment.calculateFrame();
    EXPECT_GT(longComment.frame.first, 3 * line + 20) << "a long comment wraps within the screen width less 134";
    EXPECT_DOUBLE_EQ(longComment.frame.second - longComment.frame.first, 40);

    // A narrower screen wraps the same text onto more lines.
    ui::Screen::mainScreen().setSize({320, 568});
    // The copy keeps the long text. Recomputing it with a 320-wide screen narrows the wrap width
    // to 186, so the height grows.
    ZVComment narrow = longComment;
    narrow.calculateFrame();
    EXPECT_GT(narrow.frame.first, longComment.frame.first);
    // The screen is put back so that later tests see its default size.
    ui::Screen::mainScreen().reset();
}

// Each test here starts with a signed-in teacher on the shared state. The cards copy that
// teacher's id, name, head and position as their publisher.
class ZVWorkItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto user = std::make_shared<ZVUserModel>();
        user->userId = QStringLiteral("10001");
        user->userName = QStringLiteral("王老师");
        user->userHead = QStringLiteral("http://h/head.png");
        user->positionName = QStringLiteral("语文老师");
        ZVCommonVariable::sharedZVCommonVariable().setUser(user);
    }
};

// For taskType "1", work() takes the first item's text. It falls back to the homework's context
// when there are no items or the first item's text is blank. Other types use the context. With
// neither present, m_content stays null. The publisher always comes from the signed-in user.
TEST_F(ZVWorkItemsTest, CardTakesTheSignedInPublisherAndThePreviewItemText)
{
    const struct {
        const char* json;
        const char* content; // nullptr: absent
    } cases[] = {
        {R"({"taskType": "1", "context": "任务说明", "workItems": [{"itemContext": "第一题"}, {"itemContext": "第二题"}]})", "第一题"},
        // A preview without an item text of its own shows the homework's, as the lists do.
        {R"({"taskType": "1", "context": "任务说明", "workItems": []})", "任务说明"},
        {R"({"taskType": "1", "context": "任务说明"})", "任务说明"},
        {R"({"taskType": "1", "context": "任务说明", "workItems": [{"itemContext": " "}, {"itemContext": "第二题"}]})", "任务说明"},
        {R"({"taskType": "1", "workItems": [{"itemId": "1"}]})", nullptr},
        {R"({"taskType": "4", "context": "任务说明", "workItems": [{"itemContext": "第一题"}]})", "任务说明"},
    };
    for (const auto& c : cases) {
        auto items = from<ZVWorkItems>(c.json);
        auto w = items->work();
        EXPECT_EQ(w->m_content, c.content ? QString::fromUtf8(c.content) : QString()) << c.json;
        // This checks nullness on its own, because QString treats a null string and an empty one
        // as equal.
        EXPECT_EQ(w->m_content.isNull(), c.content == nullptr) << c.json;
        EXPECT_EQ(w->userId, u"10001");
        EXPECT_EQ(w->userName, u"王老师");
        EXPECT_EQ(w->userIcon, u"http://h/head.png");
        EXPECT_EQ(w->userPosition, u"语文老师");
    }
    // The fields are renamed on the way: requireCommitTime becomes endTime and tapeFileUrl becomes
    // the audio. The numeric workItemNum 0 becomes the text "0". subjectName and unitName become
    // the course and lesson, and the two student numbers become the counts. taskId stays null and
    // classes stays empty.
    auto full = from<ZVWorkItems>(R"({"taskType": "7", "publishTime": "1", "requireCommitTime": "2", "englishWords": "I like red.",
        "tapeFileUrl": "t.mp3", "workItemNum": 0, "subjectName": "英语", "unitName": "Unit 2", "workStudentNum": "40",
        "workSubStudentNum": "12"})")->work();
    EXPECT_EQ(full->taskType(), u"7");
    EXPECT_EQ(full->publishTime, u"1");
    EXPECT_EQ(full->endTime, u"2");
    EXPECT_EQ(full->englishWords, u"I like red.");
    EXPECT_EQ(full->audio(), u"t.mp3");
    EXPECT_EQ(full->taskCount, u"0");
    EXPECT_EQ(full->courseName(), u"英语");
    EXPECT_EQ(full->lessonName(), u"Unit 2");
    EXPECT_EQ(full->studentCount(), u"40");
    EXPECT_EQ(full->finishedCount(), u"12");
    EXPECT_TRUE(full->taskId().isNull());
    EXPECT_TRUE(full->classes.isEmpty());
}

// The detail's card follows the same content rule as the items. It has no taskId and no
// finishStatus, and its expireStatus is always "1".
TEST(ZVPubInfo, CardOfTheDetailHasNoIdAndReadsOpen)
{
    auto pub = from<ZVPubInfo>(R"({"userId": "10001", "userName": "王老师", "taskType": "1", "context": "整体说明",
        "isExpire": "0", "workItems": [{"itemId": "1", "itemContext": "预习第一题", "files": []}, {"itemId": "2", "itemContext": "第二题"}]})");
    auto w = pub->work();
    EXPECT_EQ(w->content(), u"预习第一题");
    EXPECT_EQ(w->userName, u"王老师");
    EXPECT_TRUE(w->taskId().isNull());
    EXPECT_EQ(w->expireStatus(), u"1") << "the detail's own isExpire does not reach the card";
    EXPECT_TRUE(w->finishStatus.isNull());

    // Changing taskType and calling work() again gives the context, so each call reads the current
    // fields.
    pub->taskType = QStringLiteral("4");
    EXPECT_EQ(pub->work()->content(), u"整体说明");
}

} // namespace
