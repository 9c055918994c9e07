// The homework card: what each role sees in each scene, and the events its taps send.
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "HomeworkCards.h"
#include "ZVCommonFunctions.h"
#include "ImageView.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "ViewController.h"
#include "Window.h"
#include "ZVAuidoPlayView.h"
#include "ZVImageShowView.h"
#include "ZVWorkInfoView.h"
#include "ZVWorkListTableViewCell.h"

#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

using ui::Rect;

namespace ZVWorkListTableViewCellTest {

// One delegate call. For events it is the event code and the row (the cell's tag). Default
// equality lets whole vectors of calls be compared at once.
struct Sent {
    qint64 event;
    qint64 row;
    bool operator==(const Sent&) const = default;
};

// Records both delegate callbacks in order. Image selections reuse Sent with the image index in
// the first field and the row in the second.
class Recorder : public ZVWorkListTableViewCellDelegate {
public:
    void handleEvent(ZVWorkListTableViewCell*, qint64 event, qint64 row) override { events.push_back({event, row}); }
    void didSelectImageAtRow(ZVWorkListTableViewCell*, qint64 row, qint64 index) override { images.push_back({index, row}); }
    std::vector<Sent> events;
    std::vector<Sent> images; // {image index, row}
};

// Each show throws the previous cell away and builds a new one, so no state from the previous card
// carries into the next.
class Card : public HomeworkCards::RowScreen {
protected:
    // A card for the task at the top of the screen, as a list row 4 would show it.
    ZVWorkListTableViewCell* show(const std::shared_ptr<ZVWork>& work)
    {
        if (cell)
            cell->removeFromSuperview();
        cell = ZVWorkListTableViewCell::createInstance();
        // Tag 4 is the row that every recorded event and image selection is expected to carry.
        cell->setTag(4);
        cell->setDelegate(&recorder);
        // The card is given the height its work's frames computed before it is configured, so
        // checks against the cell's height test contentHeight.
        cell->setFrame({0, 0, 320, work->frames->contentHeight});
        vc->view()->addSubview(cell);
        cell->resetAudioView();
        cell->configWithWork(work);
        h.settle();
        return cell;
    }
    // Visible and with a non-empty frame. A view can be unhidden but sized to nothing, and that
    // does not count as shown.
    static bool shown(const ui::View* v) { return v->isVisibleOnScreen() && !v->frame().isEmpty(); }
    // Icons are shown resized, so they are told apart by their pictures.
    static bool showsIcon(ui::Button* chip, const char* name)
    {
        // Compares the chip's picture pixel for pixel with the named image, since the chip shows
        // it at another size and the name alone is not kept.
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
    // In the list scene the teacher gets the operate button, while the fold button stays hidden
    // even for a long description.
    EXPECT_TRUE(shown(cell->workInfoView()->operateButton()));
    EXPECT_FALSE(cell->workInfoView()->allButton()->isVisibleOnScreen());
    for (ui::Button* chip : cell->workDetails())
        EXPECT_TRUE(chip->isVisibleOnScreen());
    EXPECT_EQ(cell->stuPartedIn()->currentTitle(), QStringLiteral("已参与学生"));
    // The class icon, in the chips' grey: drawn white, it would not show on the white card.
    EXPECT_EQ(cell->stuPartedIn()->currentImage().qimage(),
              ui::Image::named(QStringLiteral("cloudTeach_button_class")).tinted(ZVColorFromHexString(QStringLiteral("#999999"))).qimage());
    // The icon is drawn at 14 by 14 points.
    EXPECT_EQ(cell->stuPartedIn()->currentImage().size(), ui::Size(14, 14));
    EXPECT_EQ(cell->subject()->currentTitle(), QStringLiteral("语文"));
    EXPECT_EQ(cell->section()->currentTitle(), QStringLiteral("第三单元 春晓"));
    EXPECT_EQ(cell->type()->currentTitle(), QStringLiteral("电子作业"));
    EXPECT_EQ(cell->grade()->currentTitle(), QStringLiteral("三年级1班"));
    EXPECT_TRUE(cell->stuNum()->isVisibleOnScreen());
    EXPECT_EQ(cell->stuNum()->text(), QStringLiteral("12/30"));
    // The participation count starts 90 points left of the chip's right edge and 3 points lower.
    // The next check makes sure it does not run over the chip's title.
    EXPECT_EQ(cell->stuNum()->frame().x(), cell->stuPartedIn()->frame().maxX() - 90);
    EXPECT_EQ(cell->stuNum()->frame().y(), cell->stuPartedIn()->frame().y() + 3);
    EXPECT_GE(cell->stuNum()->frame().x(), cell->stuPartedIn()->frame().x() + cell->stuPartedIn()->titleLabel()->frame().maxX());

    // The chips: left column, right column from half the width − 20; rows 0, 25 and 55.
    EXPECT_EQ(cell->stuPartedIn()->frame().x(), 320 / 2 - 20);
    // Chips 0 to 2 form the left column and 3 to 5 the right column. Both use the rows 0, 25 and
    // 55.
    const double rows[6] = {0, 25, 55, 0, 25, 55};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cell->workDetails()[i]->frame().y(), rows[i]) << i;

    // Voice note 17 under the description, chips 17 under the note.
    const ui::View* descripte = cell->workInfoView()->descripte();
    // The description's bottom in the cell's coordinates: the header's y plus the label's maxY
    // inside the header.
    const double descBottom = cell->workInfoView()->frame().y() + descripte->frame().maxY();
    // The voice note is inset 10 points on each side: 320 − 2·10 = 300 wide, and 60 high.
    EXPECT_EQ(cell->audioView()->frame(), Rect(10, descBottom + 17, 300, 60));
    EXPECT_TRUE(cell->audioView()->isVisibleOnScreen());
    // The chip area spans the full width, is 80 points high and starts 17 points under the voice
    // note.
    EXPECT_EQ(cell->buttonsBack()->frame(), Rect(0, cell->audioView()->frame().maxY() + 17, 320, 80));

    // The two teacher buttons side by side under the rule, the last 20 from the right.
    EXPECT_TRUE(shown(cell->dashLine()));
    // The dashed rule is 1 point high and lies 20 points under the chips.
    EXPECT_EQ(cell->dashLine()->frame(), Rect(0, cell->buttonsBack()->frame().maxY() + 20, 320, 1));
    const double top = cell->dashLine()->frame().maxY() + 10;
    // The buttons are 110 wide: checkWork at 320 − 20 − 110 = 190 and fastCheck 20 points further
    // left at 60, both 10 points under the rule.
    EXPECT_EQ(cell->checkWork()->frame(), Rect(320 - 20 - 110, top, 110, 40));
    EXPECT_EQ(cell->fastCheck()->frame(), Rect(320 - 20 - 110 - 20 - 110, top, 110, 40));
    EXPECT_TRUE(shown(cell->checkWork()));
    EXPECT_TRUE(shown(cell->fastCheck()));
    EXPECT_TRUE(cell->fastCheck()->isEnabled());
    EXPECT_EQ(cell->fastCheck()->currentTitle(), QStringLiteral("快速批改"));
    EXPECT_FALSE(cell->startLearn()->isVisibleOnScreen());
    EXPECT_FALSE(cell->checkDetail()->isVisibleOnScreen());
    // The lowest button must fit inside the cell, whose height came from contentHeight.
    EXPECT_LE(cell->fastCheck()->frame().maxY(), cell->frame().height());
    h.screenshot(QStringLiteral("homework_card_teacher_type4"));
}

TEST_F(Card, ClassChipNamesTheFirstClassAndHintsAtMore)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    // No classes gives an empty title. Two or more show the first class followed by "···>>",
    // whatever the count.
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
    // Only correctStatus "2" counts as corrected. "1", "0" and an empty status all leave quick
    // correction enabled.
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
        // A corrected card keeps no visible icon, at most 1 point wide. An uncorrected one shows
        // its icon.
        EXPECT_EQ(cell->fastCheck()->currentImage().size().width > 1, !c.corrected);
    }
}

TEST_F(Card, CoursewareShowsItsTilesUnderTheChipsAndNoTeacherButtons)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    show(HomeworkCards::work({{"taskType", "5"}, {"resources", HomeworkCards::resources(2, "2")}}, 1, 1));
    // Courseware hides the topic count and participation, so subject and section move up to row 0,
    // and type and class move up to row 25.
    EXPECT_FALSE(cell->topicNum()->isVisibleOnScreen());
    EXPECT_FALSE(cell->stuPartedIn()->isVisibleOnScreen());
    EXPECT_FALSE(cell->stuNum()->isVisibleOnScreen());
    EXPECT_EQ(cell->subject()->frame().y(), 0);
    EXPECT_EQ(cell->section()->frame().y(), 0);
    EXPECT_EQ(cell->type()->frame().y(), 25);
    EXPECT_EQ(cell->grade()->frame().y(), 25);
    EXPECT_EQ(cell->type()->currentTitle(), QStringLiteral("网络课件"));
    ASSERT_TRUE(cell->imageShowView()->isVisibleOnScreen());
    // The courseware tiles sit 10 points under the chip area, one 87-point row across the width.
    EXPECT_EQ(cell->imageShowView()->frame(), Rect(0, cell->buttonsBack()->frame().maxY() + 10, 320, 87));
    ASSERT_EQ(cell->imageShowView()->tiles().size(), 2);
    // The second tile starts at x 109.
    EXPECT_EQ(cell->imageShowView()->tiles()[1]->frame(), Rect(109, 0, 80, 87));
    ZVImageShowView* grid = cell->imageShowView();
    EXPECT_EQ(grid->pictureOfTile(grid->tiles()[0])->image().name(), QStringLiteral("cloudTeach_img_course"));
    EXPECT_FALSE(cell->fastCheck()->isVisibleOnScreen());
    EXPECT_FALSE(cell->checkWork()->isVisibleOnScreen());
    EXPECT_FALSE(cell->dashLine()->isVisibleOnScreen());

    // Tapping the second tile reports image index 1 on row 4.
    h.tap(cell->imageShowView()->tiles()[1]);
    EXPECT_EQ(recorder.images, (std::vector<Sent>{{1, 4}}));
}

TEST_F(Card, SynchronousClassroomWithoutLessonMovesTheTypeAndClassUp)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    // An empty lesson name hides subject and section and lifts type and class to row 25. With a
    // lesson, type is back in the third row at 55.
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
    // finishStatus "0" shows startLearn, titled 已过期 only when expireStatus is "0"; an empty status
    // or "1" gives 开始学习. finishStatus "1" shows checkDetail.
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
        // Both student buttons take the teacher's checkWork slot: x 190 = 320 − 20 − 110, 10
        // points under the rule.
        EXPECT_EQ(shownButton->frame(), Rect(190, cell->dashLine()->frame().maxY() + 10, 110, 40));
        EXPECT_FALSE(cell->workInfoView()->operateButton()->isVisibleOnScreen());
        EXPECT_FALSE(cell->fastCheck()->isVisibleOnScreen());
        // With two classes the class chip is still hidden for a student, and the chip that shows
        // participation shows the deadline instead.
        EXPECT_FALSE(cell->grade()->isVisibleOnScreen());
        EXPECT_FALSE(cell->stuNum()->isVisibleOnScreen());
        EXPECT_EQ(cell->stuPartedIn()->currentTitle(), QStringLiteral("最晚提交时间:2016-03-07"));
        EXPECT_TRUE(showsIcon(cell->stuPartedIn(), "childHomework_image_time"));
    }
    // "已过期" still starts.
    show(HomeworkCards::work({{"taskType", "4"}, {"finishStatus", "0"}, {"expireStatus", "0"}}, 1, 2));
    recorder.events.clear();
    h.tap(cell->startLearn());
    // Tapping start on an expired task still sends event 9 with row 4.
    EXPECT_EQ(recorder.events, (std::vector<Sent>{{9, 4}}));
}

TEST_F(Card, ParentSeesDetailsOnlyInLists)
{
    HomeworkCards::signInAs(QStringLiteral("PARENT"));
    // A parent's details button appears only for list scene 1 and not for type 6. The second and
    // third cards check both exclusions.
    show(HomeworkCards::work({{"taskType", "4"}}, 1, 3));
    EXPECT_TRUE(shown(cell->checkDetail()));
    EXPECT_FALSE(cell->startLearn()->isVisibleOnScreen());
    show(HomeworkCards::work({{"taskType", "6"}}, 1, 3));
    EXPECT_FALSE(cell->checkDetail()->isVisibleOnScreen());
    show(HomeworkCards::work({{"taskType", "4"}}, 2, 3));
    EXPECT_FALSE(cell->checkDetail()->isVisibleOnScreen());
}

// A text of that many lines when laid out as the card lays out its description.
QString textOfLines(int lines)
{
    // perLine is how many '字' fit across 305 points (320 − 15). One line is half a line of them,
    // and n lines are n − 1 full lines plus half a line. If 20 fit, 3 lines give 40 + 10 = 50
    // characters.
    const QFontMetricsF metrics(ui::Font::systemFont(14));
    const int perLine = int((320 - 15) / metrics.horizontalAdvance(u'字'));
    return QString(lines == 1 ? perLine / 2 : (lines - 1) * perLine + perLine / 2, u'字');
}

TEST_F(Card, DetailHeaderOffersTheWholeTextOnlyWhenTwoLinesCutIt)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    const struct {
        int lines;
        bool expand;
        bool fold;
        int shownLines;
        double audioGap;
    } cases[] = {{1, false, false, 2, 17}, {2, false, false, 2, 17}, {2, true, false, 2, 17}, {3, false, true, 2, 35}, {3, true, true, 0, 35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + (c.expand ? " expanded" : " folded"));
        auto w = HomeworkCards::work({{"taskType", "4"}, {"content", textOfLines(c.lines)}, {"audio", "http://f/a.mp3"}}, 2, 1);
        w->contentExpand = c.expand;
        w->frames = ZVWorkFrames::framesFromWork(*w);
        show(w);
        ZVWorkInfoView* header = cell->workInfoView();
        EXPECT_EQ(header->allButton()->isVisibleOnScreen(), c.fold);
        EXPECT_EQ(header->descripte()->numberOfLines(), c.shownLines);
        // The text shown is the whole text unless the card offers the rest.
        if (!c.fold) {
            ui::Label* text = header->descripte();
            // Lifts the line limit to measure the whole text at the label's width, then puts the
            // limit back so the rest of the test sees the card as configured.
            text->setNumberOfLines(0);
            const double whole = text->sizeThatFits({text->frame().width(), 0}).height;
            text->setNumberOfLines(c.shownLines);
            EXPECT_GE(text->frame().height(), whole);
        }
        const double descBottom = header->frame().y() + header->descripte()->frame().maxY();
        EXPECT_EQ(cell->audioView()->frame().y(), descBottom + c.audioGap);
        // The chips follow the voice note as in a list: the fold button is above it.
        EXPECT_EQ(cell->buttonsBack()->frame().y(), cell->audioView()->frame().maxY() + 17);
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
    // The test expects 20 with English words above the description, and -23 when the English label
    // is empty and hidden.
    EXPECT_EQ(header->descripteConstraint(), 20);
    EXPECT_EQ(header->descripte()->frame().y(), header->english()->frame().maxY() + 20);

    show(HomeworkCards::work({{"taskType", "4"}, {"englishWords", "Good morning!"}}, 1, 1));
    header = cell->workInfoView();
    EXPECT_FALSE(header->english()->isVisibleOnScreen());
    // For a type other than 7, the English label is emptied even if the keys carry English words.
    EXPECT_EQ(header->english()->text(), QString());
    EXPECT_EQ(header->descripteConstraint(), -23);
}

TEST_F(Card, EveryControlSendsItsEventWithTheRow)
{
    HomeworkCards::signInAs(QStringLiteral("TEACHER"));
    show(HomeworkCards::work({{"taskType", "4"}, {"content", HomeworkCards::longText()}, {"audio", "http://f/a.mp3"},
                              {"classes", HomeworkCards::classes(3)}},
                             1, 1));
    // The expected codes are 2 for the operate button, 5 for quick correction, 6 for checking the
    // work, 7 for playing the voice note and 11 for the class chip, all on row 4.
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
    // The first tap selects the fold button, shows 收起 and sends 3. The second tap shows 全文 again
    // and sends 4.
    h.tap(fold);
    EXPECT_TRUE(fold->isSelected());
    EXPECT_EQ(fold->currentTitle(), QStringLiteral("收起"));
    h.tap(fold);
    EXPECT_EQ(fold->currentTitle(), QStringLiteral("全文"));
    EXPECT_EQ(recorder.events, (std::vector<Sent>{{3, 4}, {4, 4}}));
    // Folding and unfolding leave the work's contentExpand as it was. Only the delegate is told.
    EXPECT_FALSE(w->contentExpand);

    // Parent's details button.
    HomeworkCards::signInAs(QStringLiteral("PARENT"));
    show(HomeworkCards::work({{"taskType", "4"}}, 1, 3));
    recorder.events.clear();
    // A parent's details button sends event 10.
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
    // In the elite list scene (4) a student sees no class chip, even for a task with a class.
    show(HomeworkCards::work({{"taskType", "4"}, {"classes", HomeworkCards::classes(1)}}, 4, 2));
    EXPECT_FALSE(cell->grade()->isVisibleOnScreen());
    EXPECT_TRUE(shown(cell->startLearn()));
}

// Every chip with a title draws its icon whole and visible on the white card; a chip without
// a title draws nothing at all.
TEST_F(Card, ChipIconsAreWholeVisibleAndOnlyBesideATitle)
{
    const struct {
        const char* duty;
        const char* type;
        qint64 scene, role;
    } cases[] = {{"TEACHER", "4", 1, 1}, {"TEACHER", "5", 1, 1}, {"TEACHER", "4", 2, 1}, {"STUDENT", "4", 1, 2}, {"PARENT", "1", 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.duty) + " type " + c.type + " scene " + std::to_string(c.scene));
        HomeworkCards::signInAs(QString::fromLatin1(c.duty));
        show(HomeworkCards::work({{"taskType", c.type}, {"content", "读课文"}, {"classes", HomeworkCards::classes(1)},
                                  {"resources", HomeworkCards::resources(1, "2")}},
                                 c.scene, c.role));
        // scale converts points to pixels of the captured image, so frames in window points can be
        // read from the screenshot.
        const QImage shot = h.shownImage();
        const double scale = shot.width() / h.window()->bounds().width();
        // Pixels of the area darker than the white card.
        const auto ink = [&](const ui::Rect& r) {
            // Counts the pixels in the rectangle whose grey level is under 220, skipping any that
            // fall outside the image.
            int n = 0;
            for (int y = int(r.minY() * scale); y < int(r.maxY() * scale); ++y)
                for (int x = int(r.minX() * scale); x < int(r.maxX() * scale); ++x)
                    if (x >= 0 && y >= 0 && x < shot.width() && y < shot.height() && qGray(shot.pixel(x, y)) < 220)
                        ++n;
            return n;
        };
        int titled = 0;
        for (int i = 0; i < 6; ++i) {
            ui::Button* chip = cell->workDetails()[i];
            if (!chip->isVisibleOnScreen())
                continue;
            SCOPED_TRACE(i);
            const ui::Rect area = chip->frameInWindow();
            // A chip with a blank title must leave its whole area white.
            if (chip->currentTitle().trimmed().isEmpty()) {
                EXPECT_EQ(ink(area), 0) << "a chip without a title";
                continue;
            }
            ++titled;
            ui::ImageView* icon = chip->imageView();
            ASSERT_TRUE(icon->isVisibleOnScreen());
            // The icon must lie inside the chip's bounds on both sides.
            EXPECT_GE(icon->frame().minX(), 0) << "cut on the left";
            EXPECT_LE(icon->frame().maxX(), chip->bounds().width());
            // At least 10 dark pixels under the icon means it is drawn in a colour that shows
            // against the white card.
            EXPECT_GE(ink(icon->frameInWindow()), 10) << "the icon cannot be seen";
        }
        // Each viewer must see at least two titled chips, so the icon checks never pass on an
        // empty card.
        EXPECT_GE(titled, 2);
    }
    h.screenshot(QStringLiteral("homework_card_chip_icons"));
}

// A task of that type for two classes, with that description (none when empty), a voice note
// or not, and the English words of a spoken-English task.
QJsonObject cardKeys(int type, const QString& text, bool audio, const QString& englishWords)
{
    // Two classes always. content is added only for a non-empty text, and the English words only
    // for type 7.
    QJsonObject keys{{"taskType", QString::number(type)}, {"classes", HomeworkCards::classes(2)}};
    if (!text.isEmpty())
        keys.insert("content", text);
    if (audio)
        keys.insert("audio", "http://files.local/a.mp3");
    if (type == 7)
        keys.insert("englishWords", englishWords);
    return keys;
}

TEST_F(Card, EverythingDrawnLiesInsideTheRowForEveryTypeSceneAndRole)
{
    const struct {
        qint64 scene, role;
        const char* duty;
    } viewers[] = {{1, 1, "TEACHER"}, {1, 2, "STUDENT"}, {1, 3, "PARENT"}, {4, 2, "STUDENT"}, {2, 1, "TEACHER"}, {2, 2, "STUDENT"}};
    const QString texts[] = {QString(), QStringLiteral("今天读课文。"), HomeworkCards::longText()};
    int checked = 0;
    for (const auto& viewer : viewers) {
        HomeworkCards::signInAs(QString::fromLatin1(viewer.duty));
        for (int type = 1; type <= 7; ++type) {
            // A synchronous classroom is a bare row of its own for students and parents; a
            // courseware or blackboard task opens no detail.
            if ((type == 3 && viewer.role != 1) || ((type == 5 || type == 6) && viewer.scene == ZVWorkSceneDetailHeader))
                continue;
            // Each kept type is tried with no text, one short line and the long text, each with
            // and without a voice note.
            for (const QString& text : texts) {
                for (bool audio : {false, true}) {
                    QJsonObject keys = cardKeys(type, text, audio, QStringLiteral("Good morning, Miss Li!"));
                    // Courseware and blackboard tasks get three resources, of kind "2" or "6", so
                    // their tile grids are drawn.
                    if (type == 5 || type == 6)
                        keys.insert("resources", HomeworkCards::resources(3, type == 5 ? "2" : "6"));
                    auto w = HomeworkCards::work(keys, viewer.scene, viewer.role);
                    const double height = w->frames->contentHeight; // in lists and at a detail's head alike
                    show(w);
                    cell->setFrame({0, 0, 320, height});
                    h.settle();
                    SCOPED_TRACE(QStringLiteral("type %1 scene %2 role %3 text %4 audio %5 row %6")
                                     .arg(type)
                                     .arg(viewer.scene)
                                     .arg(viewer.role)
                                     .arg(text.size())
                                     .arg(audio)
                                     .arg(height)
                                     .toStdString());
                    // Every drawn view must lie inside the row, within half a point above or
                    // below. The failure message names the view and its offset from the row's top.
                    const QList<ui::View*> drawn = HomeworkCards::drawnViews(cell->contentView());
                    const ui::Rect row = cell->frameInWindow();
                    for (ui::View* v : drawn) {
                        const ui::Rect r = v->frameInWindow();
                        EXPECT_LE(r.maxY(), row.maxY() + 0.5) << v->metaObject()->className() << " " << v->objectName().toStdString()
                                                              << " at " << r.minY() - row.minY();
                        EXPECT_GE(r.minY(), row.minY() - 0.5) << v->metaObject()->className();
                    }
                    ++checked;
                }
            }
        }
    }
    // More than 200 cards must be checked, so the skipped combinations cannot leave the test
    // nearly empty.
    EXPECT_GT(checked, 200);
}

// At the head of a detail the chips follow the description (or its fold button, or the voice
// note) as closely as in a list, and the card ends a margin under them: no blank band inside.
TEST_F(Card, ADetailsCardIsAsTallAsWhatItDraws)
{
    const struct {
        qint64 role;
        const char* duty;
    } viewers[] = {{1, "TEACHER"}, {2, "STUDENT"}, {3, "PARENT"}};
    const QString texts[] = {QString(), QStringLiteral("今天读课文。"), HomeworkCards::longText()};
    for (const auto& viewer : viewers) {
        HomeworkCards::signInAs(QString::fromLatin1(viewer.duty));
        for (int type : {1, 4, 7}) {
            for (const QString& text : texts) {
                for (bool expand : {false, true}) {
                    for (bool audio : {false, true}) {
                        const QJsonObject keys =
                            cardKeys(type, text, audio, QStringLiteral("Good morning, Miss Li! How are you today? Fine, thank you."));
                        auto w = HomeworkCards::work(keys, ZVWorkSceneDetailHeader, viewer.role);
                        w->contentExpand = expand;
                        w->frames = ZVWorkFrames::framesFromWork(*w);
                        show(w);
                        SCOPED_TRACE(QStringLiteral("role %1 type %2 text %3 unfolded %4 audio %5")
                                         .arg(viewer.role)
                                         .arg(type)
                                         .arg(text.size())
                                         .arg(expand)
                                         .arg(audio)
                                         .toStdString());
                        const double top = cell->frameInWindow().minY();
                        // above is the lowest bottom among the description, the fold button and
                        // the voice note, counted only when each is visible, measured from the
                        // card's top.
                        double above = cell->workInfoView()->descripte()->frameInWindow().maxY() - top;
                        for (ui::View* v : {static_cast<ui::View*>(cell->workInfoView()->allButton()), static_cast<ui::View*>(cell->audioView())})
                            if (v->isVisibleOnScreen())
                                above = std::max(above, v->frameInWindow().maxY() - top);
                        // chips is the top of the highest chip button in buttonsBack, and bottom
                        // is the lowest edge of any drawn view.
                        double chips = 1e9, bottom = 0;
                        for (ui::View* v : HomeworkCards::drawnViews(cell->contentView())) {
                            bottom = std::max(bottom, v->frameInWindow().maxY() - top);
                            if (qobject_cast<ui::Button*>(v) && v->superview() == cell->buttonsBack())
                                chips = std::min(chips, v->frameInWindow().minY() - top);
                        }
                        // The gap between the text block and the chips must be at least 4.5 and at
                        // most kPartGap, give or take half a point.
                        EXPECT_LE(chips - above, ZVWorkFrames::kPartGap + 0.5) << "a band between the text and the chips";
                        EXPECT_GE(chips - above, 4.5);
                        // contentHeight must end kDetailHeaderMargin under the lowest drawn view,
                        // within half a point.
                        EXPECT_NEAR(w->frames->contentHeight - bottom, ZVWorkFrames::kDetailHeaderMargin, 0.5);
                    }
                }
            }
        }
    }
}

TEST(CardTypeNames, EveryCodeOfTheTable)
{
    // Codes 1 to 7 have names. Anything else, including 0, 8, -1, an empty code and non-digits,
    // gives an empty name.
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
