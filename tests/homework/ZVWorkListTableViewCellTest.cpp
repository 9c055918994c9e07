// The homework card: what each role sees in each scene, and the events its taps send.
#include "Button.h"
#include "Color.h"
#include "HomeworkCards.h"
#include "ImageView.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "ViewController.h"
#include "ZVAuidoPlayView.h"
#include "ZVImageShowView.h"
#include "ZVWorkInfoView.h"
#include "ZVWorkListTableViewCell.h"

#include <gtest/gtest.h>

using ui::Rect;

namespace ZVWorkListTableViewCellTest {

struct Sent {
    qint64 event;
    qint64 row;
    bool operator==(const Sent&) const = default;
};

class Recorder : public ZVWorkListTableViewCellDelegate {
public:
    void handleEvent(ZVWorkListTableViewCell*, qint64 event, qint64 row) override { events.push_back({event, row}); }
    void didSelectImageAtRow(ZVWorkListTableViewCell*, qint64 row, qint64 index) override { images.push_back({index, row}); }
    std::vector<Sent> events;
    std::vector<Sent> images; // {image index, row}
};

class Card : public HomeworkCards::RowScreen {
protected:
    // A card for the task at the top of the screen, as a list row 4 would show it.
    ZVWorkListTableViewCell* show(const std::shared_ptr<ZVWork>& work)
    {
        if (cell)
            cell->removeFromSuperview();
        cell = ZVWorkListTableViewCell::createInstance();
        cell->setTag(4);
        cell->setDelegate(&recorder);
        cell->setFrame({0, 0, 320, work->frames->contentHeight});
        vc->view()->addSubview(cell);
        cell->resetAudioView();
        cell->configWithWork(work);
        h.settle();
        return cell;
    }
    static bool shown(const ui::View* v) { return v->isVisibleOnScreen() && !v->frame().isEmpty(); }
    // Icons are shown resized, so they are told apart by their pictures.
    static bool showsIcon(ui::Button* chip, const char* name)
    {
        return chip->currentImage().qimage() == ui::Image::named(QLatin1String(name)).qimage();
    }

    ZVWorkListTableViewCell* cell = nullptr;
    Recorder recorder;
};

TEST_F(Card, TeacherListCardOfElectronicHomework)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    show(HomeworkCards::work({{"taskType", "4"}, {"content", HomeworkCards::longText()}, {"audio", "http://files.local/a.mp3"},
                              {"classes", HomeworkCards::classes(1)}, {"finishedCount", "12"}, {"studentCount", "30"}},
                             1, 1));
    EXPECT_TRUE(shown(cell->workInfoView()->operateButton()));
    EXPECT_FALSE(cell->workInfoView()->allButton()->isVisibleOnScreen());
    for (ui::Button* chip : cell->workDetails())
        EXPECT_TRUE(chip->isVisibleOnScreen());
    EXPECT_EQ(cell->stuPartedIn()->currentTitle(), QStringLiteral("已参与学生"));
    EXPECT_TRUE(showsIcon(cell->stuPartedIn(), "cloudTeach_button_class"));
    EXPECT_EQ(cell->stuPartedIn()->currentImage().size(), ui::Size(14, 14));
    EXPECT_EQ(cell->subject()->currentTitle(), QStringLiteral("语文"));
    EXPECT_EQ(cell->section()->currentTitle(), QStringLiteral("第三单元 春晓"));
    EXPECT_EQ(cell->type()->currentTitle(), QStringLiteral("电子作业"));
    EXPECT_EQ(cell->grade()->currentTitle(), QStringLiteral("三年级1班"));
    EXPECT_TRUE(cell->stuNum()->isVisibleOnScreen());
    EXPECT_EQ(cell->stuNum()->text(), QStringLiteral("12/30"));
    EXPECT_EQ(cell->stuNum()->frame().x(), cell->stuPartedIn()->frame().maxX() - 90);
    EXPECT_EQ(cell->stuNum()->frame().y(), cell->stuPartedIn()->frame().y() + 3);
    EXPECT_GE(cell->stuNum()->frame().x(), cell->stuPartedIn()->frame().x() + cell->stuPartedIn()->titleLabel()->frame().maxX());

    // The chips: left column, right column from half the width − 20; rows 0, 25 and 55.
    EXPECT_EQ(cell->stuPartedIn()->frame().x(), 320 / 2 - 20);
    const double rows[6] = {0, 25, 55, 0, 25, 55};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cell->workDetails()[i]->frame().y(), rows[i]) << i;

    // Voice note 17 under the description, chips 17 under the note.
    const ui::View* descripte = cell->workInfoView()->descripte();
    const double descBottom = cell->workInfoView()->frame().y() + descripte->frame().maxY();
    EXPECT_EQ(cell->audioView()->frame(), Rect(10, descBottom + 17, 300, 60));
    EXPECT_TRUE(cell->audioView()->isVisibleOnScreen());
    EXPECT_EQ(cell->buttonsBack()->frame(), Rect(0, cell->audioView()->frame().maxY() + 17, 320, 80));

    // The two teacher buttons side by side under the rule, the last 20 from the right.
    EXPECT_TRUE(shown(cell->dashLine()));
    EXPECT_EQ(cell->dashLine()->frame(), Rect(0, cell->buttonsBack()->frame().maxY() + 20, 320, 1));
    const double top = cell->dashLine()->frame().maxY() + 10;
    EXPECT_EQ(cell->checkWork()->frame(), Rect(320 - 20 - 110, top, 110, 40));
    EXPECT_EQ(cell->fastCheck()->frame(), Rect(320 - 20 - 110 - 20 - 110, top, 110, 40));
    EXPECT_TRUE(shown(cell->checkWork()));
    EXPECT_TRUE(shown(cell->fastCheck()));
    EXPECT_TRUE(cell->fastCheck()->isEnabled());
    EXPECT_EQ(cell->fastCheck()->currentTitle(), QStringLiteral("快速批改"));
    EXPECT_FALSE(cell->startLearn()->isVisibleOnScreen());
    EXPECT_FALSE(cell->checkDetail()->isVisibleOnScreen());
    EXPECT_LE(cell->fastCheck()->frame().maxY(), cell->frame().height());
    h.screenshot(QStringLiteral("homework_card_teacher_type4"));
}

TEST_F(Card, ClassChipNamesTheFirstClassAndHintsAtMore)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    const struct {
        int classes;
        const char* title;
    } cases[] = {{0, ""}, {1, "三年级1班"}, {2, "三年级1班···>>"}, {3, "三年级1班···>>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classes);
        show(HomeworkCards::work({{"taskType", "4"}, {"classes", HomeworkCards::classes(c.classes)}}, 1, 1));
        EXPECT_EQ(cell->grade()->currentTitle(), QString::fromUtf8(c.title));
    }
}

TEST_F(Card, ACorrectedHomeworkDisablesQuickCorrection)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    const struct {
        const char* status;
        bool corrected;
    } cases[] = {{"2", true}, {"1", false}, {"", false}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        show(HomeworkCards::work({{"taskType", "1"}, {"correctStatus", c.status}}, 1, 1));
        EXPECT_EQ(cell->fastCheck()->isEnabled(), !c.corrected);
        EXPECT_EQ(cell->fastCheck()->isSelected(), c.corrected);
        EXPECT_EQ(cell->fastCheck()->currentTitle(), c.corrected ? QStringLiteral("已批阅") : QStringLiteral("快速批改"));
        EXPECT_EQ(cell->fastCheck()->currentImage().size().width > 1, !c.corrected);
    }
}

TEST_F(Card, CoursewareShowsItsTilesUnderTheChipsAndNoTeacherButtons)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    show(HomeworkCards::work({{"taskType", "5"}, {"resources", HomeworkCards::resources(2, "2")}}, 1, 1));
    EXPECT_FALSE(cell->topicNum()->isVisibleOnScreen());
    EXPECT_FALSE(cell->stuPartedIn()->isVisibleOnScreen());
    EXPECT_FALSE(cell->stuNum()->isVisibleOnScreen());
    EXPECT_EQ(cell->subject()->frame().y(), 0);
    EXPECT_EQ(cell->section()->frame().y(), 0);
    EXPECT_EQ(cell->type()->frame().y(), 25);
    EXPECT_EQ(cell->grade()->frame().y(), 25);
    EXPECT_EQ(cell->type()->currentTitle(), QStringLiteral("网络课件"));
    ASSERT_TRUE(cell->imageShowView()->isVisibleOnScreen());
    EXPECT_EQ(cell->imageShowView()->frame(), Rect(0, cell->buttonsBack()->frame().maxY() + 10, 320, 87));
    ASSERT_EQ(cell->imageShowView()->tiles().size(), 2);
    EXPECT_EQ(cell->imageShowView()->tiles()[1]->frame(), Rect(109, 0, 80, 87));
    ZVImageShowView* grid = cell->imageShowView();
    EXPECT_EQ(grid->pictureOfTile(grid->tiles()[0])->image().name(), QStringLiteral("cloudTeach_img_course"));
    EXPECT_FALSE(cell->fastCheck()->isVisibleOnScreen());
    EXPECT_FALSE(cell->checkWork()->isVisibleOnScreen());
    EXPECT_FALSE(cell->dashLine()->isVisibleOnScreen());

    h.tap(cell->imageShowView()->tiles()[1]);
    EXPECT_EQ(recorder.images, (std::vector<Sent>{{1, 4}}));
}

TEST_F(Card, SynchronousClassroomWithoutLessonMovesTheTypeAndClassUp)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    show(HomeworkCards::work({{"taskType", "3"}, {"lessonName", ""}}, 1, 1));
    EXPECT_FALSE(cell->subject()->isVisibleOnScreen());
    EXPECT_FALSE(cell->section()->isVisibleOnScreen());
    EXPECT_EQ(cell->type()->frame().y(), 25);
    EXPECT_EQ(cell->grade()->frame().y(), 25);
    EXPECT_EQ(cell->type()->currentTitle(), QStringLiteral("同步课堂"));

    show(HomeworkCards::work({{"taskType", "3"}}, 1, 1));
    EXPECT_TRUE(cell->subject()->isVisibleOnScreen());
    EXPECT_EQ(cell->type()->frame().y(), 55);
}

TEST_F(Card, StudentSeesTheDeadlineAndStartOrDetails)
{
    HomeworkCards::signInAs(QStringLiteral("STUDENT"));
    const struct {
        const char* finish;
        const char* expire;
        bool start;
        const char* title;
    } cases[] = {{"0", "0", true, "已过期"}, {"0", "", true, "开始学习"}, {"0", "1", true, "开始学习"}, {"1", "0", false, "查看详情"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.finish) + "/" + c.expire);
        show(HomeworkCards::work({{"taskType", "4"}, {"finishStatus", c.finish}, {"expireStatus", c.expire},
                                  {"classes", HomeworkCards::classes(2)}},
                                 1, 2));
        ui::Button* shownButton = c.start ? cell->startLearn() : cell->checkDetail();
        ui::Button* other = c.start ? cell->checkDetail() : cell->startLearn();
        EXPECT_TRUE(shown(shownButton));
        EXPECT_FALSE(other->isVisibleOnScreen());
        EXPECT_EQ(shownButton->currentTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(shownButton->frame(), Rect(190, cell->dashLine()->frame().maxY() + 10, 110, 40));
        EXPECT_FALSE(cell->workInfoView()->operateButton()->isVisibleOnScreen());
        EXPECT_FALSE(cell->fastCheck()->isVisibleOnScreen());
        EXPECT_FALSE(cell->grade()->isVisibleOnScreen());
        EXPECT_FALSE(cell->stuNum()->isVisibleOnScreen());
        EXPECT_EQ(cell->stuPartedIn()->currentTitle(), QStringLiteral("最晚提交时间:2016-03-07"));
        EXPECT_TRUE(showsIcon(cell->stuPartedIn(), "childHomework_image_time"));
    }
    // "已过期" still starts.
    show(HomeworkCards::work({{"taskType", "4"}, {"finishStatus", "0"}, {"expireStatus", "0"}}, 1, 2));
    recorder.events.clear();
    h.tap(cell->startLearn());
    EXPECT_EQ(recorder.events, (std::vector<Sent>{{9, 4}}));
}

TEST_F(Card, ParentSeesDetailsOnlyInLists)
{
    HomeworkCards::signInAs(QStringLiteral("PARENT"));
    show(HomeworkCards::work({{"taskType", "4"}}, 1, 3));
    EXPECT_TRUE(shown(cell->checkDetail()));
    EXPECT_FALSE(cell->startLearn()->isVisibleOnScreen());
    show(HomeworkCards::work({{"taskType", "6"}}, 1, 3));
    EXPECT_FALSE(cell->checkDetail()->isVisibleOnScreen());
    show(HomeworkCards::work({{"taskType", "4"}}, 2, 3));
    EXPECT_FALSE(cell->checkDetail()->isVisibleOnScreen());
}

TEST_F(Card, DetailHeaderFoldsOnlyTextTallerThanFortyPoints)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    const struct {
        double height;
        bool expand;
        bool fold;
        int lines;
        double audioGap;
    } cases[] = {{40, false, false, 2, 17}, {41, false, true, 2, 35}, {41, true, true, 0, 35}, {40, true, false, 2, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        auto w = HomeworkCards::work({{"taskType", "4"}, {"content", HomeworkCards::longText()}, {"audio", "http://f/a.mp3"}}, 2, 1);
        w->contentExpand = c.expand;
        w->frames->workContentHeight = c.height;
        show(w);
        ZVWorkInfoView* header = cell->workInfoView();
        EXPECT_EQ(header->allButton()->isVisibleOnScreen(), c.fold);
        EXPECT_EQ(header->descripte()->numberOfLines(), c.lines);
        const double descBottom = header->frame().y() + header->descripte()->frame().maxY();
        EXPECT_EQ(cell->audioView()->frame().y(), descBottom + c.audioGap);
        EXPECT_EQ(cell->buttonsBack()->frame().y(), cell->audioView()->frame().maxY() + 35);
        // No work actions and no deleting in a header; the deadline instead of participation.
        EXPECT_FALSE(cell->fastCheck()->isVisibleOnScreen());
        EXPECT_FALSE(cell->checkWork()->isVisibleOnScreen());
        EXPECT_FALSE(cell->dashLine()->isVisibleOnScreen());
        EXPECT_FALSE(header->operateButton()->isVisibleOnScreen());
        EXPECT_FALSE(cell->type()->isVisibleOnScreen());
        EXPECT_FALSE(cell->grade()->isVisibleOnScreen());
        EXPECT_FALSE(cell->stuNum()->isVisibleOnScreen());
        EXPECT_EQ(cell->stuPartedIn()->currentTitle(), QStringLiteral("最晚提交时间:2016-03-07"));
    }
}

TEST_F(Card, SpokenEnglishShowsItsWordsAboveTheDescription)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    show(HomeworkCards::work({{"taskType", "7"}, {"englishWords", "Good morning!"}, {"content", "跟读两遍"}}, 1, 1));
    ZVWorkInfoView* header = cell->workInfoView();
    EXPECT_TRUE(header->english()->isVisibleOnScreen());
    EXPECT_TRUE(header->englishIcon()->isVisibleOnScreen());
    EXPECT_EQ(header->english()->text(), QStringLiteral("Good morning!"));
    EXPECT_EQ(header->descripteConstraint(), 20);
    EXPECT_EQ(header->descripte()->frame().y(), header->english()->frame().maxY() + 20);

    show(HomeworkCards::work({{"taskType", "4"}, {"englishWords", "Good morning!"}}, 1, 1));
    header = cell->workInfoView();
    EXPECT_FALSE(header->english()->isVisibleOnScreen());
    EXPECT_EQ(header->english()->text(), QString());
    EXPECT_EQ(header->descripteConstraint(), -23);
}

TEST_F(Card, EveryControlSendsItsEventWithTheRow)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    show(HomeworkCards::work({{"taskType", "4"}, {"content", HomeworkCards::longText()}, {"audio", "http://f/a.mp3"},
                              {"classes", HomeworkCards::classes(3)}},
                             1, 1));
    h.tap(cell->workInfoView()->operateButton());
    h.tap(cell->fastCheck());
    h.tap(cell->checkWork());
    h.tap(cell->audioView()->playButton());
    h.tap(cell->grade());
    EXPECT_EQ(recorder.events, (std::vector<Sent>{{2, 4}, {5, 4}, {6, 4}, {7, 4}, {11, 4}}));

    // The fold button lives in other scenes; each tap flips it and says which way.
    auto w = HomeworkCards::work({{"taskType", "4"}, {"content", HomeworkCards::longText()}}, 2, 1);
    show(w);
    recorder.events.clear();
    ui::Button* fold = cell->workInfoView()->allButton();
    ASSERT_TRUE(fold->isVisibleOnScreen());
    h.tap(fold);
    EXPECT_TRUE(fold->isSelected());
    EXPECT_EQ(fold->currentTitle(), QStringLiteral("收起"));
    h.tap(fold);
    EXPECT_EQ(fold->currentTitle(), QStringLiteral("全文"));
    EXPECT_EQ(recorder.events, (std::vector<Sent>{{3, 4}, {4, 4}}));
    EXPECT_FALSE(w->contentExpand);

    // Parent's details button.
    HomeworkCards::signInAs(QStringLiteral("PARENT"));
    show(HomeworkCards::work({{"taskType", "4"}}, 1, 3));
    recorder.events.clear();
    h.tap(cell->checkDetail());
    EXPECT_EQ(recorder.events, (std::vector<Sent>{{10, 4}}));

    // Without a delegate a tap goes nowhere.
    cell->setDelegate(nullptr);
    h.tap(cell->checkDetail());
    EXPECT_EQ(recorder.events.size(), 1u);
}

TEST_F(Card, EliteListHidesTheClassChip)
{
    HomeworkCards::signInAs(QStringLiteral("STUDENT"));
    show(HomeworkCards::work({{"taskType", "4"}, {"classes", HomeworkCards::classes(1)}}, 4, 2));
    EXPECT_FALSE(cell->grade()->isVisibleOnScreen());
    EXPECT_TRUE(shown(cell->startLearn()));
}

TEST(CardTypeNames, EveryCodeOfTheTable)
{
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"0", ""},         {"1", "预习"},     {"2", "Quilmo"},   {"3", "同步课堂"}, {"4", "电子作业"},
                 {"5", "网络课件"}, {"6", "黑板板书"}, {"7", "口语作业"}, {"", ""},         {"abc", ""},
                 {"8", ""},         {"-1", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ZVWorkTaskTypeName(QString::fromLatin1(c.code)), QString::fromUtf8(c.name)) << c.code;
}

} // namespace ZVWorkListTableViewCellTest
