// The own-answer row of the homework detail: its heights, what it shows and its taps.
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "HomeworkCards.h"
#include "ImageView.h"
#include "Label.h"
#include "NSStringZV.h"
#include "Screen.h"
#include "ScreenHarness.h"
#include "ViewController.h"
#include "ZVAuidoPlayView.h"
#include "ZVCommonMethod.h"
#include "ZVImageShowView.h"
#include "ZVMyWorkFrames.h"
#include "ZVMyWorkTableViewCell.h"
#include "ZVWorkDetailModel.h"

#include <gtest/gtest.h>

using ui::Rect;

namespace ZVMyWorkTableViewCellTest {

// Long enough to wrap past the 40-point fold at a 320-point row, which Heights asserts as a
// precondition before using it as the folded case.
const QString kLongAnswer = QStringLiteral("我读了三遍课文，圈出了生字词：眠、晓、闻、啼。"
                                           "我最喜欢“夜来风雨声，花落知多少”这一句，"
                                           "因为它让我想到早上起来看到满地花瓣的样子。");

// Builds a detail model from JSON: the task type goes into pubInfo, the hand-in into finishInfo,
// and the teacher's grade into correctInfo.score. The student's own score, as for a score booster,
// travels inside finish instead.
std::shared_ptr<ZVWorkDetailModel> detail(const QString& type, const QJsonObject& finish, const QString& grade = {})
{
    auto d = ZVModel::objectWithKeyValues<ZVWorkDetailModel>(
        QJsonObject{{"pubInfo", QJsonObject{{"taskType", type}}},
                    {"finishInfo", finish},
                    {"correctInfo", QJsonObject{{"score", grade}}}});
    return d;
}

double answerHeight(const QString& text, double width)
{
    // Measures an answer the way the cell is expected to lay it out: at the row width less 59
    // points, in the 15-point system font, plus 2 points. At width 320 the text is measured 261
    // wide.
    return NSStringZV::sizeWIthFontWidth(text, ui::Font::systemFont(15), width - 59).height() + 2;
}

TEST(MyWorkFrames, Heights)
{
    // Frames are computed from the main screen's width, so this must be set before any height is
    // measured or framesFromWork is called.
    ui::Screen::mainScreen().setSize({320, 568});
    const double longH = answerHeight(kLongAnswer, 320);
    const double shortH = answerHeight(QStringLiteral("读完了"), 320);
    // These two checks guard the table below: the long answer must fold and the short one must
    // not. Otherwise the expected heights would test the wrong branch.
    ASSERT_GT(longH, 40);
    ASSERT_LE(shortH, 40);
    const struct {
        const char* name;
        const char* type;
        QJsonObject finish;
        bool unfold;
        bool audio;
        int pictures;
        // Expected contentHeight, firstViewHeight and cellHeight. The top part is 58 plus the
        // answer. A folding answer is capped at 40 and gains 18 for its fold button, so folded it
        // is 40 + 76 = 116 and unfolded it is longH + 76.
        double content, firstView, cell;
    } cases[] = {
        {"nothing handed in, not graded yet", "4", {}, false, false, 0, 0, 58, 58},
        {"nothing, not graded", "7", {}, false, false, 0, 0, 58, 58},
        {"blank text", "3", {{"finishContent", " \t "}}, false, false, 0, 0, 58, 58},
        {"short text", "3", {{"finishContent", "读完了"}}, false, false, 0, shortH, shortH + 58, shortH + 58},
        {"short text unfolded", "3", {{"finishContent", "读完了"}}, true, false, 0, shortH, shortH + 58, shortH + 58},
        {"long text folded", "3", {{"finishContent", kLongAnswer}}, false, false, 0, 40, 116, 116},
        {"long text unfolded", "3", {{"finishContent", kLongAnswer}}, true, false, 0, longH, longH + 76, longH + 76},
        // Under the top part: the badge 77, the recording 10 down and 60 high, then 20 of margin.
        {"score booster with a score", "2", {{"score", "105"}}, false, false, 0, 0, 58, 58 + 77 + 20},
        {"score without a booster", "7", {{"score", "88"}}, false, false, 0, 0, 58, 58},
        {"recording", "3", {}, false, true, 0, 0, 58, 58 + 70 + 20},
        // Two pictures in 320 − 115: side 100.5.
        {"two pictures", "3", {}, false, false, 2, 0, 58, 58 + 10 + 100.5 + 20},
    };
    // The grade's row of preview and electronic homework once the teacher has graded.
    auto graded = ZVMyWorkFrames::framesFromWork(*detail(QStringLiteral("4"), {}, QStringLiteral("2")));
    // Type "4" graded "2" adds a 35-point grade row under the 58-point top part. Type 4 with no
    // grade, in the first case, adds nothing.
    EXPECT_DOUBLE_EQ(graded->cellHeight, 58 + 35);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = detail(QString::fromLatin1(c.type), c.finish);
        // The fold flag has to be on the model before framesFromWork runs, because the frames are
        // computed from it.
        d->finishInfo->isUnFold = c.unfold;
        if (c.audio)
            d->finishInfo->audioStr = QStringLiteral("http://files.local/answer.mp3");
        for (int i = 0; i < c.pictures; ++i)
            d->finishInfo->photoOrVideoFiles.append(std::make_shared<ZVResourceModel>());
        // Recording and pictures are appended after the model is built. framesFromWork must see
        // them here, not through the JSON.
        auto f = ZVMyWorkFrames::framesFromWork(*d);
        EXPECT_DOUBLE_EQ(f->contentHeight, c.content);
        EXPECT_DOUBLE_EQ(f->firstViewHeight, c.firstView);
        EXPECT_DOUBLE_EQ(f->cellHeight, c.cell);
        // A file-show frame exists only when there is at least one picture. Booster and recording
        // cases keep it empty.
        EXPECT_EQ(bool(f->fileShowFrame), c.pictures > 0);
    }
}

class Recorder : public ZVMyWorkTableViewCellDelegate {
public:
    // Records each delegate call as an (event, index) pair, in order. Tests compare the whole
    // vector, so any extra event fails them.
    void handleEvent(ZVMyWorkTableViewCell*, qint64 event, qint64 index) override { sent.push_back({event, index}); }
    std::vector<std::pair<qint64, qint64>> sent;
};

class MyWork : public HomeworkCards::RowScreen {
protected:
    ZVMyWorkTableViewCell* show(const std::shared_ptr<ZVWorkDetailModel>& d)
    {
        // Frames are recomputed on every show. That way a model changed between calls, such as by
        // unfolding, is laid out again.
        d->myWorkframes = ZVMyWorkFrames::framesFromWork(*d);
        // The cell is created once per fixture and then reused. Later show calls exercise a reused
        // cell that must clear what the previous model drew. Its tag 1000 comes back as the index
        // of every delegate event.
        if (!cell) {
            cell = ZVMyWorkTableViewCell::createInstance();
            cell->setTag(1000);
            cell->setDelegate(&recorder);
            vc->view()->addSubview(cell);
        }
        // The row is given the height that the frames computed, as a table view would. Tests then
        // compare subviews against this frame.
        cell->setFrame({0, 0, 320, d->myWorkframes->cellHeight});
        // The audio view is reset before each configure, so a recording from the previous model
        // does not carry over.
        cell->resetAudioView();
        cell->configWithWork(*d);
        // Lets layout and pending display work finish before anything is read.
        h.settle();
        return cell;
    }

    ZVMyWorkTableViewCell* cell = nullptr;
    Recorder recorder;
};

TEST_F(MyWork, EmptyAnswerIsItsTopPartWithTheFinishTimeToTheMinute)
{
    auto d = detail(QStringLiteral("3"), {{"finishTime", "1457062925999"}});
    show(d);
    EXPECT_EQ(cell->frame().height(), 58);
    EXPECT_EQ(cell->firstPartView()->frame().height(), 58);
    // The finish time is shown to the minute; seconds and milliseconds of the timestamp are
    // dropped.
    EXPECT_EQ(cell->finishTimeLabel()->text(), QStringLiteral("作业完成时间：2016-03-04 11:42"));
    EXPECT_FALSE(cell->answerContentLabel()->isVisibleOnScreen());
    EXPECT_FALSE(cell->flodButton()->isVisibleOnScreen());
    EXPECT_FALSE(cell->bestScoreView()->isVisibleOnScreen());
    EXPECT_FALSE(cell->secondPartView()->isVisibleOnScreen());
    EXPECT_FALSE(cell->audioView()->isVisibleOnScreen());
    EXPECT_FALSE(cell->imageShowView()->isVisibleOnScreen());
    EXPECT_FALSE(cell->scoreView()->isVisibleOnScreen());
}

TEST_F(MyWork, LongAnswerFoldsTo40AndUnfoldsOnTap)
{
    // Type "4" graded "2" also shows a grade row. The top part is still 116, because the grade
    // sits below it.
    auto d = detail(QStringLiteral("4"), {{"finishContent", kLongAnswer}}, QStringLiteral("2"));
    show(d);
    EXPECT_EQ(cell->firstPartViewHeight(), 116);
    EXPECT_EQ(cell->firstPartView()->frame().height(), 116);
    EXPECT_EQ(cell->answerContentLabel()->frame().height(), 40);
    ASSERT_TRUE(cell->flodButton()->isVisibleOnScreen());
    // Tag 1 marks the folded state. Tapping sends event 2 for the row, and the tag becomes 2.
    EXPECT_EQ(cell->flodButton()->tag(), 1);
    EXPECT_FALSE(cell->flodButton()->isSelected());
    h.screenshot(QStringLiteral("homework_own_answer_folded"));

    h.tap(cell->flodButton());
    EXPECT_EQ(recorder.sent, (std::vector<std::pair<qint64, qint64>>{{2, 1000}}));
    EXPECT_EQ(cell->flodButton()->tag(), 2);

    // The detail screen unfolds the record and shows it again.
    d->finishInfo->isUnFold = true;
    // The tap only reports to the delegate. The cell expands only when the model's flag is set and
    // it is configured again, as done here.
    show(d);
    const double whole = answerHeight(kLongAnswer, 320);
    EXPECT_EQ(cell->firstPartView()->frame().height(), whole + 76);
    EXPECT_EQ(cell->answerContentLabel()->frame().height(), whole);
    EXPECT_TRUE(cell->flodButton()->isSelected());
    EXPECT_EQ(cell->flodButton()->currentTitle(), QStringLiteral("收起"));
    h.tap(cell->flodButton());
    // Tapping in the unfolded state reports event 1, still with index 1000.
    EXPECT_EQ(recorder.sent.back(), (std::pair<qint64, qint64>{1, 1000}));
}

// An answer of that many lines at the row's width (320).
QString answerOfLines(int lines)
{
    // One line's height, with the 2-point padding that answerHeight adds taken off.
    const double line = answerHeight(QStringLiteral("读"), 320) - 2;
    QString text;
    // Adds characters until the next one would reach the height of lines − 0.5 lines. The returned
    // text is the shortest that fills the asked number of lines. For 1, this is a single
    // character.
    while (answerHeight(text + u'读', 320) - 2 < line * (lines - 0.5))
        text += u'读';
    return text + u'读';
}

// "全文" is there only where folding cuts the text: under an answer of two lines (taller than
// 40 in this font) it would unfold nothing.
TEST_F(MyWork, OnlyAnAnswerThatTwoLinesCutOffersItsWholeText)
{
    // Two lines already exceed 40 points. That makes this the case where a naive "taller than the
    // fold" rule would show a button that unfolds nothing.
    ASSERT_GT(answerHeight(answerOfLines(2), 320), 40) << "two lines are taller than the fold";
    const struct {
        int lines;
        bool folds;
    } cases[] = {{1, false}, {2, false}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const QString text = answerOfLines(c.lines);
        const double whole = answerHeight(text, 320);
        auto d = detail(QStringLiteral("3"), {{"finishContent", text}});
        show(d);
        EXPECT_EQ(cell->flodButton()->isVisibleOnScreen(), c.folds);
        EXPECT_EQ(cell->answerContentLabel()->frame().height(), c.folds ? 40 : whole);
        // A non-folding answer shows its whole height over the 58-point base. A folding one is
        // capped at 40 + 76.
        EXPECT_EQ(cell->firstPartView()->frame().height(), c.folds ? 116 : whole + 58);
        // The record unfolded (as after a tap) shows no more room than it needs either.
        d->finishInfo->isUnFold = true;
        show(d);
        EXPECT_EQ(cell->flodButton()->isVisibleOnScreen(), c.folds);
        // The 18 points for the fold button are added only when the answer actually folds,
        // whatever the unfold flag says.
        EXPECT_EQ(cell->firstPartView()->frame().height(), whole + (c.folds ? 76 : 58));
    }
}

TEST_F(MyWork, ShortAnswerIsNeverCutAndHasNoFoldButton)
{
    show(detail(QStringLiteral("3"), {{"finishContent", "读完了"}}));
    EXPECT_TRUE(cell->answerContentLabel()->isVisibleOnScreen());
    EXPECT_FALSE(cell->flodButton()->isVisibleOnScreen());
    EXPECT_EQ(cell->answerContentLabel()->frame().height(), answerHeight(QStringLiteral("读完了"), 320));
}

TEST_F(MyWork, GradeLettersForPreviewAndElectronicHomework)
{
    const struct {
        const char* type;
        const char* grade;
        bool shown;
        const char* letter;
    } cases[] = {{"4", "1", true, "A"}, {"4", "2", true, "B"}, {"1", "3", true, "C"}, {"1", "4", true, "D"},
                 // No grade given yet: no "老师评分：" with nothing after it.
                 {"4", "0", false, ""}, {"4", "", false, ""},  {"4", "7", false, ""}, {"3", "2", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.grade);
        // Grades "1" to "4" become A to D only for types "1" and "4". Grades that are empty, "0"
        // or out of range, and any other type, hide the row and leave the label empty.
        show(detail(QString::fromLatin1(c.type), {}, QString::fromLatin1(c.grade)));
        EXPECT_EQ(cell->scoreView()->isVisibleOnScreen(), c.shown);
        EXPECT_EQ(cell->scoreLabel()->text(), QString::fromLatin1(c.letter));
        if (c.shown) {
            // A shown grade row ends exactly at the bottom of the cell.
            EXPECT_EQ(cell->scoreView()->frame().maxY(), cell->frame().height());
        }
    }
}

// The row ends under what it shows: an electronic homework not graded yet keeps no room for the
// grade it does not show; once graded, the grade sits at the bottom of the row.
TEST_F(MyWork, TheRowIsAsTallAsWhatItShowsWithOrWithoutAGrade)
{
    for (const char* grade : {"", "0", "3"}) {
        for (int pictures : {0, 2}) {
            SCOPED_TRACE(std::string("grade '") + grade + "', pictures " + std::to_string(pictures));
            auto d = detail(QStringLiteral("4"), {{"finishContent", "读完了"}}, QString::fromLatin1(grade));
            for (int i = 0; i < pictures; ++i)
                d->finishInfo->photoOrVideoFiles.append(std::make_shared<ZVResourceModel>());
            show(d);
            double bottom = 0;
            // The lowest edge of anything drawn in the content view, measured from the cell's top.
            for (ui::View* v : HomeworkCards::drawnViews(cell->contentView()))
                bottom = std::max(bottom, v->frameInWindow().maxY() - cell->frameInWindow().minY());
            // The picture view's own frame is also taken into account, so its full height counts.
            if (cell->imageShowView()->isVisibleOnScreen())
                bottom = std::max(bottom, cell->imageShowView()->frame().maxY());
            EXPECT_LE(bottom, cell->frame().height());
            // The row may keep at most a 20-point bottom margin, plus half a point, under its
            // lowest content.
            EXPECT_LE(cell->frame().height() - bottom, 20.5) << "a blank band under the answer";
        }
    }
}

TEST_F(MyWork, BadgeBestScoreRecordingAndPictures)
{
    // A score booster with a score shows its badge; the recording goes under it.
    auto d = detail(QStringLiteral("2"), {{"score", "105"}, {"scorecontext", "挑战成功"}});
    d->finishInfo->audioStr = QStringLiteral("http://files.local/answer.mp3");
    // Two files, the second given file type "4". Its tile must show the default video cover.
    d->finishInfo->photoOrVideoFiles = {std::make_shared<ZVResourceModel>(), std::make_shared<ZVResourceModel>()};
    d->finishInfo->photoOrVideoFiles[1]->fileType = QStringLiteral("4");
    show(d);
    EXPECT_TRUE(cell->secondPartView()->isVisibleOnScreen());
    EXPECT_EQ(cell->challengeLogo()->image().name(), ZVCommonMethod::chagllengeImageNameWithIndex(105));
    EXPECT_EQ(cell->levelLabel()->text(), QStringLiteral("挑战成功"));
    EXPECT_FALSE(cell->bestScoreView()->isVisibleOnScreen());
    const double below = cell->firstPartView()->frame().maxY();
    // The recording starts 77 below the top part, the badge's height. It is inset 15 and is 60
    // narrower than the row.
    EXPECT_EQ(cell->audioView()->frame(), Rect(15, below + 77, 320 - 60, 60));
    EXPECT_TRUE(cell->audioView()->isVisibleOnScreen());
    // The pictures start 75 below the recording's top: its 60 plus 15. They span the full row, one
    // tile row 100.5 high.
    EXPECT_EQ(cell->imageShowView()->frame(), Rect(0, below + 77 + 75, 320, 100.5));
    EXPECT_EQ(cell->imageShowView()->tag(), 1);
    ASSERT_EQ(cell->imageShowView()->tiles().size(), 2);
    EXPECT_EQ(cell->imageShowView()->pictureOfTile(cell->imageShowView()->tiles()[1])->image().name(),
              QStringLiteral("default_videoCover"));
    // Total height is 58 + 77 + 75 + 100.5 + 20 = 330.5.
    EXPECT_EQ(cell->frame().height(), 58 + 77 + 75 + 100.5 + 20);
    h.screenshot(QStringLiteral("homework_own_answer_booster"));

    h.tap(cell->audioView()->playButton());
    // The play button reports event 6 for the row, and this is the only event sent so far.
    EXPECT_EQ(recorder.sent, (std::vector<std::pair<qint64, qint64>>{{6, 1000}}));

    // A spoken-English answer shows its best score in the top part; the same row reused
    // without pictures shows none of the earlier ones.
    show(detail(QStringLiteral("7"), {{"score", "92"}}));
    EXPECT_TRUE(cell->bestScoreView()->isVisibleOnScreen());
    EXPECT_EQ(cell->bestScoreLabel()->text(), QStringLiteral("92"));
    EXPECT_FALSE(cell->secondPartView()->isVisibleOnScreen());
    EXPECT_FALSE(cell->imageShowView()->isVisibleOnScreen());
    // A spoken-English best score sits inside the 58-point top part, so the reused row shrinks
    // back to 58.
    EXPECT_EQ(cell->frame().height(), 58);
}

} // namespace ZVMyWorkTableViewCellTest
