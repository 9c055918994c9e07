// The submission row and its layout record: heights by answer, parts shown by work type and
// role, and the events the controls send.
#include "Button.h"
#include "Font.h"
#include "HomeworkCards.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "Screen.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "ZVCommitFrames.h"
#include "ZVAuidoPlayView.h"
#include "ZVCommituser.h"
#include "ZVRaiseScoreView.h"
#include "ZVSyncClassController.h"
#include "ZVWorkDetailTableViewCell.h"
#include "ZVTouchArea.h"
#include "ZVWorkInfoView.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace ZVWorkDetailTableViewCellTest {

// Merges keys over the defaults (insert replaces a default that has the same key), sets role and
// scene, then builds the layout record last, because the frames depend on those fields. Any later
// field change needs framesFromCommituser run again, as the tests below do.
std::shared_ptr<ZVCommituser> answer(const QJsonObject& keys, qint64 role = 1, qint64 scene = 1)
{
    QJsonObject all{{"studentName", "张小红"}, {"subTime", "1457056800000"}, {"answerId", "5001"}, {"workType", "4"}};
    for (auto it = keys.begin(); it != keys.end(); ++it)
        all.insert(it.key(), it.value());
    auto c = ZVModel::objectWithKeyValues<ZVCommituser>(all);
    c->role = role;
    c->scene = scene;
    c->frames = ZVCommitFrames::framesFromCommituser(*c);
    return c;
}

TEST(CommitFrames, InfoViewHeightByAnswerText)
{
    // The answer text starts 66 down the head (under the head picture, name and time); the fold
    // button takes 30 more under it.
    EXPECT_EQ(ZVCommitFrames::infoViewHeight(0, false), 66);
    // 40 points of answer text added to the 66 of the head give 106; the fold button's 30 more
    // make 136.
    EXPECT_EQ(ZVCommitFrames::infoViewHeight(40, false), 106);
    EXPECT_EQ(ZVCommitFrames::infoViewHeight(40, true), 136);
}

TEST(CommitFrames, RowHeightAddsEachPartShown)
{
    // The layout record takes its widths from the main screen, so 375 here is why
    // workInfoViewFrame below is 375 wide.
    ui::Screen::mainScreen().setSize({375, 667});
    // A blank answer: the gap, the head to its answer text, the button row of a list and the margin.
    auto blank = answer({{"content", ""}});
    EXPECT_EQ(blank->frames->workInfoViewFrame, ui::Rect(0, 20, 375, 66));
    // 20 + 66 + 40 + 15 = 141 for a blank answer in a list.
    EXPECT_EQ(blank->frames->contentHeight, 20 + 66 + 40 + 15);

    // With a section head the gap is 40; the one-answer screen's head keeps the button row too.
    auto head = answer({});
    head->hasSectionHead = true;
    head->scene = 3;
    // The record is rebuilt after hasSectionHead and scene change; otherwise contentHeight would
    // still be that of the plain list row.
    head->frames = ZVCommitFrames::framesFromCommituser(*head);
    EXPECT_EQ(head->frames->seperateFrame, ui::Rect(0, 0, 375, 40));
    // 40 + 66 + 40 + 15 = 161: only the gap grows from 20 to 40.
    EXPECT_EQ(head->frames->contentHeight, 40 + 66 + 40 + 15);

    // A score booster: the badge 15 under the recording, 60 high.
    auto booster = answer({{"workType", "2"}, {"tapeFileUrl", "http://files.local/a.mp3"}});
    // y = 20 + 66 + 75 + 15 = 176: the badge starts 15 under a 75-point recording block.
    EXPECT_EQ(booster->frames->raiseScoreFrame, ui::Rect(0, 20 + 66 + 75 + 15, 335, 60));
    // 20 + 66 + 75 + 75 + 40 + 15 = 291; the second 75 is the badge's 60 plus its 15 gap.
    EXPECT_EQ(booster->frames->contentHeight, 20 + 66 + 75 + 75 + 40 + 15);

    // A synchronous classroom with three games: 130 of table 15 under the answer.
    QJsonArray games;
    for (int i = 0; i < 3; ++i)
        games.append(QJsonObject{{"gameName", QStringLiteral("游戏%1").arg(i)}, {"maxScore", "90"}});
    auto sync = answer({{"workType", "3"}, {"synClassScores", games}});
    // y = 20 + 66 + 15 = 101, so the table ends at 101 + 130 = 231, the figure the next line
    // builds on.
    EXPECT_EQ(sync->frames->syncClassFrame, ui::Rect(15, 101, 290, 130));
    EXPECT_EQ(sync->frames->contentHeight, 231 + 40 + 15);

    // Comments take their own heights, 10 under the buttons.
    auto commented = answer({{"comments", QJsonArray{QJsonObject{{"userName", "王老师"}, {"commentContent", "写得好"}}}}});
    // The comment's own measured height (the pair's second value) is read back, so the test holds
    // for any font and only requires it to exceed 60.
    const double row = commented->comments.first()->frame.second;
    EXPECT_GT(row, 60);
    // The comments start at 20 + 66 + 40 + 10 = 136, ten under the button row.
    EXPECT_EQ(commented->frames->cmtFrame, ui::Rect(0, 20 + 66 + 40 + 10, 375, row));
    EXPECT_EQ(commented->frames->contentHeight, 136 + row + 15);
}

// The fixture is the cell's delegate: events records each (event, row) and scores each (row,
// index), in the order they arrive.
class DetailCell : public HomeworkCards::RowScreen, public ZVWorkDetailTableViewCellDelegate {
protected:
    void handleEvent(ZVWorkDetailTableViewCell*, qint64 event, qint64 row) override { events.append({event, row}); }
    void didSelectScoreAtRow(ZVWorkDetailTableViewCell*, qint64 row, qint64 index) override { scores.append({row, index}); }

    ZVWorkDetailTableViewCell* show(const std::shared_ptr<ZVCommituser>& c)
    {
        auto* cell = ZVWorkDetailTableViewCell::createInstance();
        // The cell is always 320 wide, whatever the screen width; its height is the layout
        // record's contentHeight.
        cell->setFrame({0, 0, 320, c->frames->contentHeight});
        // Tag 2 is the row the cell reports, so every recorded event and score carries row 2.
        cell->setTag(2);
        cell->setDelegate(this);
        cell->configWithWork(c);
        vc->view()->addSubview(cell);
        h.settle();
        return cell;
    }

    QList<QPair<qint64, qint64>> events;
    QList<QPair<qint64, qint64>> scores;
};

TEST_F(DetailCell, GradeButtonShowsTheGradeAndOpensThePanel)
{
    struct Case {
        const char* workType;
        const char* score;
        qint64 role;
        bool gradeShown;
        const char* title;
    };
    // Only teacher role 1 on workType 4 or 1 shows the button: score 3 reads "C" and an empty
    // score reads "评分". Role 2, role 3 and workType 2 hide it.
    const Case cases[] = {{"4", "3", 1, true, "C"}, {"1", "", 1, true, "评分"}, {"4", "1", 2, false, ""},
                          {"2", "2", 1, false, ""}, {"4", "2", 3, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workType + std::string(" ") + c.score + " " + std::to_string(c.role));
        ZVWorkDetailTableViewCell* cell = show(answer({{"workType", c.workType}, {"score", c.score}}, c.role));
        ui::Button* grade = cell->workInfoView()->operateButton();
        EXPECT_EQ(grade->isHidden(), !c.gradeShown);
        if (c.gradeShown) {
            EXPECT_EQ(grade->currentTitle(), QString::fromUtf8(c.title));
        }
        // Each case's cell is removed, so the next case's cell is the only one on screen.
        cell->removeFromSuperview();
    }

    auto graded = answer({{"score", "3"}, {"praiseCount", "2"}, {"praiseStatus", "1"}});
    ZVWorkDetailTableViewCell* cell = show(graded);
    EXPECT_EQ(cell->upButton()->currentTitle(), QStringLiteral("鼓励(2)"));
    EXPECT_TRUE(cell->upButton()->isSelected());
    EXPECT_TRUE(cell->leftScoreLable()->isVisibleOnScreen());
    ZVWorkInfoView* info = cell->workInfoView();
    // The grade options stay hidden until the grade button opens the panel.
    EXPECT_FALSE(info->scores()[0]->isVisibleOnScreen());
    h.tap(info->operateButton());
    ASSERT_TRUE(info->scores()[1]->isVisibleOnScreen());
    h.screenshot(QStringLiteral("homework_submission_grade_panel"));
    // Choosing grade B goes to didSelectScoreAtRow as (row 2, index 1), not to handleEvent.
    h.tap(info->scores()[1]);
    h.tap(info->operateButton());
    h.tap(cell->upButton());
    h.tap(cell->cmtButton());
    // The four taps send events 0 (open the panel), 1 (grade button again), 7 (praise) and 8
    // (comment), each with the cell's tag 2.
    const QList<QPair<qint64, qint64>> expected{{0, 2}, {1, 2}, {7, 2}, {8, 2}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(scores, (QList<QPair<qint64, qint64>>{{2, 1}}));
}

// The classmates' heading stands off the screen's edge, in line with the head pictures below it.
TEST_F(DetailCell, TheClassmatesHeadingStartsInLineWithTheHeadPictures)
{
    auto c = answer({});
    c->hasSectionHead = true;
    // Frames are rebuilt after setting hasSectionHead, since show sizes the cell from
    // contentHeight.
    c->frames = ZVCommitFrames::framesFromCommituser(*c);
    ZVWorkDetailTableViewCell* cell = show(c);
    ASSERT_EQ(cell->titleLable()->text(), QStringLiteral("同学的作业"));
    const ui::Rect heading = cell->titleLable()->frameInWindow();
    EXPECT_GE(heading.minX(), 10);
    EXPECT_EQ(heading.minX(), cell->workInfoView()->head()->frameInWindow().minX());
    EXPECT_LE(heading.maxX(), cell->frameInWindow().maxX());
    // A width of 0 asks for the heading's natural width, so this checks that no part of the title
    // is cut.
    EXPECT_LE(cell->titleLable()->sizeThatFits({0, 0}).width, heading.width());
}

// A finger reaches the grade, praise and comment buttons within about 44 × 44 points around them,
// though they are drawn smaller; what is drawn keeps its size.
// On the one-answer screen "全文" is offered only for an answer that two lines really cut.
TEST_F(DetailCell, TheWholeAnswerIsOfferedOnlyWhenTwoLinesCutIt)
{
    const QFontMetricsF metrics(ui::Font::systemFont(14));
    // Characters per line in 320 − 15 points at 14 points: with a 14-point advance, int(305 / 14)
    // = 21, giving cases of 10, 41, 44 and 84 characters.
    const int perLine = int((320 - 15) / metrics.horizontalAdvance(u'字'));
    const struct {
        int chars;
        bool fold;
    } cases[] = {{perLine / 2, false}, {2 * perLine - 1, false}, {2 * perLine + 2, true}, {4 * perLine, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chars);
        // Scene 3 is the one-answer screen, where the fold offer is tested.
        ZVWorkDetailTableViewCell* cell = show(answer({{"content", QString(c.chars, u'字')}}, 1, 3));
        ZVWorkInfoView* info = cell->workInfoView();
        EXPECT_EQ(info->allButton()->isVisibleOnScreen(), c.fold);
        ui::Label* text = info->descripte();
        // With unlimited lines the label measures the whole answer; it is set back to 2 before the
        // comparison, the limit the fold rule is about.
        text->setNumberOfLines(0);
        const double whole = text->sizeThatFits({text->frame().width(), 0}).height;
        text->setNumberOfLines(2);
        EXPECT_EQ(text->frame().height() < whole, c.fold) << "what is shown is the whole answer unless the rest is offered";
        cell->removeFromSuperview();
    }
}

TEST_F(DetailCell, ATouchBesideTheSmallButtonsReachesThem)
{
    ZVWorkDetailTableViewCell* cell = show(answer({{"score", "3"}, {"praiseCount", "2"}}));
    ZVWorkInfoView* info = cell->workInfoView();
    // Returns a window point offset from the view's centre, so dx and dy measure from the middle
    // of the drawn button.
    const auto beside = [](ui::View* v, double dx, double dy) {
        const ui::Rect r = v->frameInWindow();
        return ui::Point{r.midX() + dx, r.midY() + dy};
    };
    // Four points below the grade button, drawn 50 × 36.
    ASSERT_EQ(info->operateButton()->size(), ui::Size(50, 36));
    // Half of 36 is 18, so + 3 lands 3 points under the button's lower edge.
    ASSERT_TRUE(h.tapAt(beside(info->operateButton(), 0, 18 + 3)));
    h.settle();
    ASSERT_TRUE(info->scores()[1]->isVisibleOnScreen()) << "the grades open";
    // Three points left of grade B's oval (smaller than a finger; on this narrow phone it sits
    // beside the name, clear of the time), in the gap between two grades.
    EXPECT_EQ(info->scores()[1]->size().width, info->scores()[1]->size().height);
    EXPECT_LT(info->scores()[1]->size().width, ZVTouchArea::kMinimumSide);
    // Half the oval's width plus 3 puts the tap 3 points left of its left edge.
    ASSERT_TRUE(h.tapAt(beside(info->scores()[1], -info->scores()[1]->size().width / 2 - 3, 0)));
    h.settle();
    EXPECT_EQ(scores, (QList<QPair<qint64, qint64>>{{2, 1}}));
    // Ten points above and below the 20-point-high praise and comment buttons.
    EXPECT_EQ(cell->upButton()->height(), 20);
    // Half of the 20-point height is 10, so − 10 − 10 is 10 points above the top edge.
    ASSERT_TRUE(h.tapAt(beside(cell->upButton(), 0, -10 - 10)));
    ASSERT_TRUE(h.tapAt(beside(cell->cmtButton(), 0, 10 + 10)));
    h.settle();
    // No event 1 here, because the grade button is not tapped a second time.
    EXPECT_EQ(events, (QList<QPair<qint64, qint64>>{{0, 2}, {7, 2}, {8, 2}}));
}

TEST_F(DetailCell, PartsHangUnderTheAnswerInOrder)
{
    QJsonArray pictures;
    for (int i = 0; i < 2; ++i)
        pictures.append(QJsonObject{{"fileType", "6"}, {"url", ""}});
    QJsonArray comments{QJsonObject{{"userName", "王老师"}, {"userPosition", "语文老师"}, {"commentContent", "很认真"}}};
    auto c = answer({{"content", HomeworkCards::longText()}, {"tapeFileUrl", "http://files.local/a.mp3"}, {"files", pictures},
                     {"comments", comments}, {"score", "1"}});
    ZVWorkDetailTableViewCell* cell = show(c);
    EXPECT_TRUE(cell->audioView()->isVisibleOnScreen());
    EXPECT_TRUE(cell->imageShowView()->isVisibleOnScreen());
    EXPECT_LT(cell->audioView()->frame().maxY(), cell->imageShowView()->frame().y());
    EXPECT_LT(cell->imageShowView()->frame().maxY(), cell->cmtButton()->frame().y());
    EXPECT_EQ(cell->cmtButton()->frame().y(), cell->leftScoreLable()->frame().y());
    // The praise button ends exactly 5 points left of the comment button.
    EXPECT_EQ(cell->upButton()->frame().maxX(), cell->cmtButton()->frame().x() - 5);
    EXPECT_LE(cell->cmtButton()->frame().maxY(), c->frames->cmtFrame.y());
    EXPECT_TRUE(h.hasText(QStringLiteral("王老师 - 语文老师")));
    EXPECT_FALSE(cell->raiseScoreView()->isVisibleOnScreen());
    h.screenshot(QStringLiteral("homework_submission_row"));
}

// The row is as tall as what the cell draws in it: its lowest part ends a margin above the
// row's bottom, whatever the answer holds, in a list and as the one-answer screen's head.
TEST_F(DetailCell, TheRowIsAsTallAsWhatItDraws)
{
    // A 320-wide screen makes the record's widths match the 320-wide cell that show builds,
    // checked below.
    ui::Screen::mainScreen().setSize({320, 568});
    QJsonArray pictures, games;
    for (int i = 0; i < 4; ++i)
        pictures.append(QJsonObject{{"fileType", "6"}, {"url", ""}});
    for (int i = 0; i < 2; ++i)
        games.append(QJsonObject{{"gameName", QStringLiteral("游戏%1").arg(i)}, {"maxScore", "90"}});
    const QJsonArray comments{QJsonObject{{"userName", "王老师"}, {"commentContent", "很认真"}},
                              QJsonObject{{"userName", "李小明"}, {"commentContent", HomeworkCards::longText()}}};
    const QJsonValue tape(QStringLiteral("http://files.local/a.mp3"));
    const struct {
        const char* what;
        QJsonObject keys;
        qint64 scene;
        bool expand, sectionHead;
    } cases[] = {
        {"blank", {{"content", ""}}, 1, false, false},
        {"short", {{"content", "读完了"}}, 1, false, false},
        {"long", {{"content", HomeworkCards::longText()}}, 1, false, false},
        {"long, section head", {{"content", HomeworkCards::longText()}}, 1, false, true},
        {"pictures and recording", {{"content", "读完了"}, {"files", pictures}, {"tapeFileUrl", tape}}, 1, false, false},
        {"pictures, recording, comments", {{"content", "读完了"}, {"files", pictures}, {"tapeFileUrl", tape}, {"comments", comments}}, 1, false, false},
        {"booster", {{"workType", "2"}, {"score", "3"}, {"tapeFileUrl", tape}}, 1, false, false},
        {"classroom games", {{"workType", "3"}, {"synClassScores", games}}, 1, false, false},
        {"spoken English", {{"workType", "7"}, {"score", "88"}, {"tapeFileUrl", tape}}, 1, false, false},
        {"head, long folded", {{"content", HomeworkCards::longText()}, {"files", pictures}}, 3, false, false},
        {"head, long unfolded", {{"content", HomeworkCards::longText()}, {"files", pictures}}, 3, true, false},
        {"head, short, comments", {{"content", "读完了"}, {"comments", comments}}, 3, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = answer(c.keys, 2, c.scene);
        r->contentExpand = c.expand;
        r->hasSectionHead = c.sectionHead;
        // Rebuilt after contentExpand and hasSectionHead, so contentHeight matches what the cell
        // will draw.
        r->frames = ZVCommitFrames::framesFromCommituser(*r);
        ZVWorkDetailTableViewCell* cell = show(r);
        ASSERT_EQ(cell->frame().width(), 320);
        double bottom = 0;
        for (ui::View* v : HomeworkCards::drawnViews(cell->contentView()))
            bottom = std::max(bottom, v->frameInWindow().maxY() - cell->frameInWindow().minY());
        const double height = r->frames->contentHeight;
        EXPECT_LE(bottom, height) << "drawn below the row";
        // The margin below the lowest part must be at least 10 and at most kBottomMargin + 0.5.
        EXPECT_GE(height - bottom, 10) << "the last part touches the next row";
        EXPECT_LE(height - bottom, ZVCommitFrames::kBottomMargin + 0.5) << "a blank band under the row's last part";
        cell->removeFromSuperview();
    }
}

TEST(SyncClassScores, AReusedRowShowsOnlyItsOwnScore)
{
    zvtest::ScreenHarness h({320, 568});
    auto* vc = new ui::ViewController();
    h.open(vc);
    ZVSyncClassController controller;
    controller.createViewWithWidth(235);
    // The score column starts two thirds into the width: 235 / 3 × 2 ≈ 156.67.
    EXPECT_EQ(controller.left(), 235.0 / 3 * 2);
    controller.view()->setFrame({15, 20, 235, 130});
    vc->view()->addSubview(controller.view());
    const auto scores = [](std::initializer_list<const char*> names) {
        QList<std::shared_ptr<ZVSynClassScore>> list;
        for (const char* n : names) {
            auto s = std::make_shared<ZVSynClassScore>();
            s->gameName = QString::fromUtf8(n);
            s->maxScore = QStringLiteral("88");
            list.append(s);
        }
        return list;
    };
    controller.reloadScores(scores({"汉字连连看大挑战", "拼音", "组词"}));
    h.settle();
    EXPECT_TRUE(h.hasText(QStringLiteral("  汉字连连看大挑战")));
    // The same controller is reloaded with a shorter first name, so the long name from the first
    // load must disappear.
    controller.reloadScores(scores({"算", "拼音", "组词"}));
    h.settle();
    EXPECT_TRUE(h.hasText(QStringLiteral("  算")));
    EXPECT_FALSE(h.hasText(QStringLiteral("  汉字连连看大挑战")));
    // Each of the three games shows its 88 with two leading spaces, the same padding as the names.
    EXPECT_EQ(h.findViewsWithText(QStringLiteral("  88")).size(), 3);
    h.screenshot(QStringLiteral("homework_sync_class_scores"));
    controller.view()->removeFromSuperview();
}

} // namespace ZVWorkDetailTableViewCellTest
