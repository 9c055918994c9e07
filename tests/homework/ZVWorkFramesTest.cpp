// The layout record of the homework card and the texts of ZVWMLogic.
#include "Font.h"
#include "HomeworkCards.h"
#include "NSStringZV.h"
#include "Screen.h"
#include "TextLayout.h"
#include "ZVCommonFunctions.h"
#include "ZVWMLogic.h"
#include "ZVWorkInfoView.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using ui::Rect;

namespace ZVWorkFramesTest {

constexpr double W = 375;

double textHeight(const QString& text)
{
    return NSStringZV::sizeWIthFontWidth(text, ui::Font::systemFont(14), W - 15).height();
}

class WorkFrames : public ::testing::Test {
protected:
    void SetUp() override { ui::Screen::mainScreen().setSize({W, 667}); }
    void TearDown() override { ui::Screen::mainScreen().reset(); }
};

// What grows with measured text: nothing, the description, the English words, or the
// description folded to its first two lines.
enum class Measured { None, Content, English, Folded };

// Two lines of the description as the card's label lays them out.
double foldedHeight(const QString& text)
{
    ui::TextLayout::Style style;
    style.font = ui::Font::systemFont(14);
    style.numberOfLines = 2;
    return ui::TextLayout::measure(ui::AttributedString(text), style, W - 15).height;
}

struct Case {
    const char* name;
    QJsonObject keys;
    qint64 scene;
    qint64 role;
    const char* duty; // the signed-in user
    double h;         // header height before the measured part
    Measured measured;
    double chipsY, chipsHeight; // chip area, and the row height, both moved by the measured part
    double contentHeight;
    double gridHeight;
};

const QString kAudio = QStringLiteral("http://files.local/note.mp3");

TEST_F(WorkFrames, HeightsOfEveryKindOfCard)
{
    const QString words = QStringLiteral("Spring is coming. The birds are singing in the trees.");
    const QString oneLine = QStringLiteral("今天读课文。");
    const Case cases[] = {
        // Scene 1, teacher, type 4, long folded text, voice note: 130 − 30 + two lines.
        {"teacher list card", {{"taskType", "4"}, {"content", HomeworkCards::longText()}, {"audio", kAudio}},
         1, 1, "TEACHER", 100, Measured::Folded, 190, 80, 361, 0},
        {"empty description", {{"taskType", "4"}, {"audio", kAudio}}, 1, 1, "TEACHER", 100, Measured::None, 190, 80, 361, 0},
        {"one line of description", {{"taskType", "4"}, {"content", oneLine}}, 1, 1, "TEACHER", 100, Measured::Content, 105, 80, 276, 0},
        {"student signed in adds 20", {{"taskType", "4"}, {"content", HomeworkCards::longText()}, {"audio", kAudio}},
         1, 2, "STUDENT", 100, Measured::Folded, 190, 80, 361, 0},
        {"elite list: header 30 taller, row 30 lower", {{"taskType", "4"}, {"content", HomeworkCards::longText()}, {"audio", kAudio}},
         4, 2, "STUDENT", 130, Measured::Folded, 220, 80, 361, 0},
        {"parent signed in", {{"taskType", "1"}}, 1, 3, "PARENT", 100, Measured::None, 105, 80, 276, 0},
        {"synchronous classroom with course and lesson", {{"taskType", "3"}}, 1, 1, "TEACHER", 100, Measured::None, 105, 80, 276, 0},
        {"synchronous classroom without lesson", {{"taskType", "3"}, {"lessonName", " "}}, 1, 1, "TEACHER", 100, Measured::None, 115, 60, 255, 0},
        // Two courseware tiles: one row of 87.
        {"courseware for the teacher", {{"taskType", "5"}, {"resources", HomeworkCards::resources(2, "2")}},
         1, 1, "TEACHER", 100, Measured::None, 105, 50, 272, 87},
        // Four pictures two by two in 375 − 115: side 128, height 260; role 2 adds 25, the
        // student signed in 20, the short type takes 10 off.
        {"blackboard pictures for a student", {{"taskType", "6"}, {"resources", HomeworkCards::resources(4, "6")}},
         1, 2, "STUDENT", 100, Measured::None, 105, 50, 490, 260},
        {"blackboard with a voice note", {{"taskType", "6"}, {"audio", kAudio}}, 1, 1, "TEACHER", 100, Measured::None, 200, 50, 280, 0},
        {"spoken English", {{"taskType", "7"}, {"englishWords", words}}, 1, 1, "TEACHER", 145, Measured::English, 150, 80, 321, 0},
        {"spoken English without words", {{"taskType", "7"}, {"englishWords", "  "}}, 1, 1, "TEACHER", 100, Measured::None, 105, 80, 276, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeworkCards::signInAs(QString::fromLatin1(c.duty));
        auto w = HomeworkCards::work(c.keys, c.scene, c.role);
        const ZVWorkFrames& f = *w->frames;
        double extra = 0;
        if (c.measured == Measured::Content)
            extra = textHeight(c.keys.value("content").toString());
        if (c.measured == Measured::English)
            extra = textHeight(words);
        if (c.measured == Measured::Folded)
            extra = foldedHeight(c.keys.value("content").toString());
        EXPECT_EQ(f.seperateFrame, Rect(0, 0, W, 20));
        EXPECT_DOUBLE_EQ(f.workInfoViewFrame.height(), c.h + extra);
        EXPECT_EQ(f.workInfoViewFrame.origin, ui::Point(0, 20));
        EXPECT_TRUE(ui::fuzzyEqual(f.buttonsBackFrame, Rect(0, c.chipsY + extra, W, c.chipsHeight)));
        EXPECT_DOUBLE_EQ(f.contentHeight, c.contentHeight + extra);
        EXPECT_DOUBLE_EQ(f.imageShowFrame ? f.imageShowFrame->showViewSize.height : 0, c.gridHeight);
    }
}

TEST_F(WorkFrames, ALongDescriptionIsMeasuredWholeButFoldedToTwoLines)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    auto w = HomeworkCards::work({{"taskType", "4"}, {"content", HomeworkCards::longText()}}, 2, 1);
    const double o = textHeight(HomeworkCards::longText());
    ASSERT_GT(o, 40);
    EXPECT_DOUBLE_EQ(w->frames->workContentHeight, o);
    // Folded: the two lines the card shows, however tall the font draws them.
    EXPECT_DOUBLE_EQ(w->frames->workInfoViewFrame.height(), 130 + foldedHeight(HomeworkCards::longText()));
    EXPECT_GE(foldedHeight(HomeworkCards::longText()), 35);

    // Unfolding: 150 and the whole text.
    w->contentExpand = true;
    w->frames = ZVWorkFrames::framesFromWork(*w);
    EXPECT_DOUBLE_EQ(w->frames->workInfoViewFrame.height(), 150 + o);
    // At the head of a detail the card ends 20 under its chips: the text from 66 down, the fold
    // button's 35 under it, and the two rows of chips (45).
    const double whole = ZVWorkInfoView::descriptionHeight(HomeworkCards::longText(), W, 0);
    EXPECT_DOUBLE_EQ(w->frames->contentHeight, 20 + 66 + whole + 35 + 45 + 20);
}

TEST_F(WorkFrames, ADetailsHeaderIsAsTallAsItsTextNoteAndChips)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    const QString oneLine = QStringLiteral("今天读课文。");
    const double line = ZVWorkInfoView::descriptionHeight(oneLine, W, 2);
    // Text, 17, two rows of chips, 20 of margin; a voice note 17 under the text and 60 high.
    EXPECT_DOUBLE_EQ(HomeworkCards::work({{"taskType", "4"}, {"content", oneLine}}, 2, 1)->frames->contentHeight,
                     20 + 66 + line + 17 + 45 + 20);
    EXPECT_DOUBLE_EQ(HomeworkCards::work({{"taskType", "4"}, {"content", oneLine}, {"audio", kAudio}}, 2, 2)->frames->contentHeight,
                     20 + 66 + line + 17 + 60 + 17 + 45 + 20);
    // A synchronous classroom without its lesson has no chip row of course and lesson.
    EXPECT_DOUBLE_EQ(HomeworkCards::work({{"taskType", "3"}, {"lessonName", " "}}, 2, 1)->frames->contentHeight, 20 + 66 + 17 + 20 + 20);
}

// An empty description keeps its place in the head (the card draws what follows under it):
// the head is as high as for a description of no lines.
TEST_F(WorkFrames, EmptyDescriptionGivesA100PointHeaderAndNoContentHeight)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    for (const char* blank : {"", "  \t "}) {
        auto w = HomeworkCards::work({{"taskType", "4"}, {"content", blank}, {"audio", kAudio}}, 1, 1);
        EXPECT_DOUBLE_EQ(w->frames->workInfoViewFrame.height(), 100);
        EXPECT_DOUBLE_EQ(w->frames->workContentHeight, 0);
    }
}

TEST_F(WorkFrames, ASynchronousClassroomForStudentsAndParentsIsOnlyAnEightyPointRow)
{
    for (qint64 role : {2, 3}) {
        HomeworkCards::signInAs(role == 2 ? QStringLiteral("STUDENT") : QStringLiteral("PARENT"));
        auto w = HomeworkCards::work({{"taskType", "3"}, {"content", HomeworkCards::longText()}, {"audio", kAudio}}, 1, role);
        const ZVWorkFrames& f = *w->frames;
        EXPECT_DOUBLE_EQ(f.contentHeight, 80);
        EXPECT_EQ(f.seperateFrame, Rect());
        EXPECT_EQ(f.workInfoViewFrame, Rect());
        EXPECT_EQ(f.buttonsBackFrame, Rect());
        EXPECT_DOUBLE_EQ(f.workContentHeight, 0);
        EXPECT_FALSE(f.imageShowFrame);
    }
}

TEST_F(WorkFrames, TheOldNamesOfTheServerFillTheSameLayout)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    auto w = HomeworkCards::work({{"workType", "6"}, {"context", HomeworkCards::longText()}, {"tapeFileUrl", kAudio},
                                  {"resources", HomeworkCards::resources(2, "6")}},
                                 1, 1);
    const double folded = foldedHeight(HomeworkCards::longText());
    EXPECT_DOUBLE_EQ(w->frames->workInfoViewFrame.height(), 100 + folded);
    EXPECT_DOUBLE_EQ(w->frames->buttonsBackFrame.y(), 200 + folded);
    ASSERT_TRUE(w->frames->imageShowFrame);
    EXPECT_EQ(w->frames->imageShowFrame->imageFrames.size(), 2);
}

TEST(WMLogic, ScoreTextHasTheLetterOnlyForGradesOneToFour)
{
    struct {
        const char* score;
        const char* text;
    } cases[] = {{"0", "作业得分 "}, {"", "作业得分 "}, {"-1", "作业得分 "}, {"5", "作业得分 "},
                 {"1", "作业得分 A"}, {"2", "作业得分 B"}, {"3", "作业得分 C"}, {"4", "作业得分 D"}};
    const QColor orange = ZVWMLogic::colorWithPatternImage(QStringLiteral("workmanager_image_orangeOval"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        const ui::AttributedString text = ZVWMLogic::stringFromScore(QString::fromLatin1(c.score));
        EXPECT_EQ(text.string(), QString::fromUtf8(c.text));
        EXPECT_EQ(text.colorAt(0, {}), ZVColorFromHexString(QStringLiteral("#6E7177")));
        if (text.length() > 5) {
            EXPECT_EQ(text.colorAt(5, {}), orange);
        }
    }
    EXPECT_NE(orange, ZVColorFromHexString(QStringLiteral("#6E7177")));
}

TEST(WMLogic, ParticipationIsDoneInGreenOverTotalInGrey)
{
    const ui::AttributedString text = ZVWMLogic::stringFromDoneStu(12, 30);
    EXPECT_EQ(text.string(), QStringLiteral("12/30"));
    for (int i : {0, 1, 2})
        EXPECT_EQ(text.colorAt(i, {}), ZVColorFromHexString(QStringLiteral("#53b200")));
    for (int i : {3, 4})
        EXPECT_EQ(text.colorAt(i, {}), ZVColorFromHexString(QStringLiteral("#798B9A")));
}

TEST(WMLogic, DashedRuleIsFiveOnFiveOff)
{
    QImage image(40, 6, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        ZVWMLogic::drawDashWithStart(painter, {0, 3}, {40, 3});
    }
    const QColor dash = ZVColorFromHexString(QStringLiteral("#c9d5e7"));
    for (int x : {1, 3, 11, 13, 21})
        EXPECT_EQ(image.pixelColor(x, 3).rgb(), dash.rgb()) << x;
    for (int x : {6, 8, 16, 18})
        EXPECT_EQ(image.pixelColor(x, 3).alpha(), 0) << x;
}

} // namespace ZVWorkFramesTest
