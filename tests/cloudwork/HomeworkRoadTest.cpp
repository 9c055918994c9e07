// The student's homework screens against the local server's one model, with nothing queued:
// a task published with no answer form is handed in with text alone, the classmates' tab asks
// for the own answer first and then shows it above the classmates', a teacher's grade reaches
// the student and the parent, a quick correction's remark is read by the student, and a game
// tile shows its picture and opens its game.
#include "ToolCallTest.h"
#include "GameTiles.h"
#include "Button.h"
#include "model/DevDatabase.h"
#include "model/DevHomeworkStore.h"
#include "RefreshHeader.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ZVBaseHTTPTool.h"
#include "ZVCloudWorkScreens.h"
#include "ZVMyWorkTableViewCell.h"
#include "ZVCloudWorkWebViewController.h"
#include "ZVNavigationController.h"
#include "ZVQuickCheckWorkViewController.h"
#include "ZVWorkItemTableViewCell.h"
#include "ImageView.h"
#include "ZVSubmitHomeWorkViewController.h"
#include "WorkDetailTest.h"
#include "ZVWorkDetailViewController.h"
#include "ZVWorkTextView.h"
#include "Label.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace HomeworkRoadTest {

class HomeworkRoad : public WorkDetailTest {
protected:
    // Sends the request as the signed-in user; true when the server accepted it.
    bool request(const QString& path, const QJsonObject& keys)
    {
        return zvtest::requestAccepted(path, keys);
    }
    QString newestWork()
    {
        QString id;
        server().withState([&](dev::DevState& s) { id = dev::Sql::scalar(s, QStringLiteral("SELECT work_id FROM homework ORDER BY rowid DESC LIMIT 1")).toString(); });
        return id;
    }
    void waitExchangeAnswered(int count)
    {
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h->advance(0.5);
            return server().requestCount(QStringLiteral("cloudWork/GetWorkCommunation")) == count && !vc->mainTableView()->refreshHeader()->isRefreshing();
        }));
        h->settle();
    }
    // Types the answer on the hand-in screen the detail opened and hands it in.
    void handInText(const QString& text)
    {
        auto* handIn = qobject_cast<ZVSubmitHomeWorkViewController*>(nav->topViewController());
        ASSERT_NE(handIn, nullptr);
        h->typeText(handIn->textView()->textView(), text);
        h->tap(handIn->submitButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == vc; }));
        h->settle();
    }
};

TEST_F(HomeworkRoad, ATaskPublishedWithNoAnswerFormIsHandedInWithTextAlone)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ASSERT_TRUE(request(QStringLiteral("cloudteach/PublishTask"),
                        {{"unitId", "70007"}, {"taskType", "4"}, {"taskItemIds", ""}, {"publishTime", ""}, {"workType", ""}, {"requireCommitTime", "1"},
                         {"requireCommitType", ""}, {"needArchive", "0"}, {"panfileIds", ""}, {"englishWords", ""}, {"content", "写一段话"},
                         {"classes", QJsonArray{"302"}}}));
    const QString workId = newestWork();
    ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("student"), workId, QStringLiteral("4")));
    h->tap(vc->commitButton());
    h->advance(1);
    ASSERT_NO_FATAL_FAILURE(handInText(QStringLiteral("秋天的雨真美")));
    QString content;
    server().withState([&](dev::DevState& s) {
        content = dev::Sql::scalar(s, QStringLiteral("SELECT content FROM submissions WHERE work_id = ? AND student_id = '20001'"), {workId}).toString();
    });
    EXPECT_EQ(content, QStringLiteral("秋天的雨真美"));
}

TEST_F(HomeworkRoad, TheClassmatesTabAsksForTheOwnAnswerFirstThenListsTheClassmates)
{
    // A text-only task, which a classmate has handed in already.
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ASSERT_TRUE(request(QStringLiteral("cloudteach/PublishTask"),
                        {{"unitId", "70007"}, {"taskType", "4"}, {"requireCommitTime", "1"}, {"requireCommitType", "0"}, {"content", "说说秋天"},
                         {"classes", QJsonArray{"302"}}}));
    const QString workId = newestWork();
    server().withState([&](dev::DevState& s) {
        dev::DevSubmission a;
        a.workId = workId;
        a.studentId = QStringLiteral("20002");
        a.classId = QStringLiteral("302");
        a.subTime = s.now();
        a.content = QStringLiteral("秋天是金色的");
        dev::DevHomeworkStore(s).handIn(a);
    });
    ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("student"), workId, QStringLiteral("4")));
    h->tap(vc->workExchangeButton());
    ASSERT_NO_FATAL_FAILURE(waitExchangeAnswered(1));
    EXPECT_TRUE(vc->mainTableView()->isHidden());
    EXPECT_TRUE(h->hasText(QStringLiteral("开始交作业")));
    h->screenshot(QStringLiteral("cloudwork_road_classmates_prompt"));

    h->tap(vc->startButton());
    h->advance(1);
    ASSERT_NO_FATAL_FAILURE(handInText(QStringLiteral("我最喜欢第二段")));
    // Back on the tab, the own answer and the classmate's replace the prompt at once.
    ASSERT_NO_FATAL_FAILURE(waitExchangeAnswered(2));
    EXPECT_FALSE(vc->mainTableView()->isHidden());
    ASSERT_EQ(vc->commits().size(), 2);
    EXPECT_EQ(vc->commits().first()->userId, QStringLiteral("20001"));
    EXPECT_TRUE(h->hasText(QStringLiteral("秋天是金色的")));
    h.reset();
    ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("student"), workId, QStringLiteral("4")));
    h->tap(vc->workExchangeButton());
    ASSERT_NO_FATAL_FAILURE(waitExchangeAnswered(3));
    EXPECT_FALSE(vc->mainTableView()->isHidden());
    // The own answer heads the tab; the classmate's follows under its heading.
    ASSERT_EQ(vc->commits().size(), 2);
    EXPECT_EQ(vc->commits().first()->userId, QStringLiteral("20001"));
    EXPECT_TRUE(h->hasText(QStringLiteral("秋天是金色的")));
}

TEST_F(HomeworkRoad, TheQuickCorrectionRemarkIsReadByTheStudentInTheExchange)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    ASSERT_TRUE(request(QStringLiteral("cloudWork/CommitCloudWork"), {{"workId", "9001"}, {"workType", "4"}, {"content", "读了三遍"}, {"files", QJsonArray()}}));
    // The teacher corrects the homework at once from the quick-correction screen, with a remark.
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
    auto* quick = new ZVQuickCheckWorkViewController();
    quick->setWorkId(QStringLiteral("9001"));
    quick->setWorkType(QStringLiteral("4"));
    auto* teacherNav = new ZVNavigationController(new ui::ViewController());
    h->open(teacherNav);
    teacherNav->pushViewController(quick, false);
    h->settle();
    h->typeText(quick->textView(), QStringLiteral("朗读流利，继续加油"));
    h->tap(quick->rightButton());
    ASSERT_TRUE(zvtest::waitUntil([&] {
        return server().requestCount(QStringLiteral("workManager/quicklyCorrect")) == 1 && h->hudText() != QStringLiteral("加载中...");
    }));
    h.reset();

    ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("student"), QStringLiteral("9001"), QStringLiteral("4")));
    h->tap(vc->workExchangeButton());
    ASSERT_NO_FATAL_FAILURE(waitExchangeAnswered(1));
    EXPECT_TRUE(h->hasText(QStringLiteral("朗读流利，继续加油")));
    h->screenshot(QStringLiteral("cloudwork_road_quick_correction_remark"));
}

TEST_F(HomeworkRoad, AGameTileOfASynchronousClassroomTaskShowsItsPictureAndOpensTheGame)
{
    ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("student"), QStringLiteral("9008"), QStringLiteral("3")));
    auto* items = dynamic_cast<ZVWorkItemTableViewCell*>(vc->mainTableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_NE(items, nullptr);
    const QList<ui::Button*> tiles = items->imageShowView()->tiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(items->imageShowView()->nameOfTile(tiles[0])->text(), QStringLiteral("动物单词连连看"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !items->imageShowView()->pictureOfTile(tiles[0])->image().isNull(); }));
    h->screenshot(QStringLiteral("cloudwork_road_game_tiles"));
    h->tap(tiles[0]);
    h->advance(1);
    auto* game = qobject_cast<ZVCloudWorkWebViewController*>(nav->topViewController());
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->urlStr().endsWith(QStringLiteral(".png"))) << game->urlStr().toStdString();
    EXPECT_EQ(game->fileName(), QStringLiteral("动物单词连连看"));
}

// A synchronous classroom published from a lesson's games, whose pictures are larger than the
// tiles and whose names longer than a tile is wide: the student sees each picture whole and each
// name readable in its own column.
TEST_F(HomeworkRoad, ALessonsGameTilesShowTheirPicturesWholeAndTheirNamesInTheirColumns)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const QString workId = zvtest::publishLessonGames(server());
    ASSERT_FALSE(workId.isEmpty());
    ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("student"), workId, QStringLiteral("3")));
    auto* items = dynamic_cast<ZVWorkItemTableViewCell*>(vc->mainTableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_NE(items, nullptr);
    ASSERT_NO_FATAL_FAILURE(zvtest::expectGameTilesRead(
        *h, items->imageShowView(),
        ZVWorkItemTableViewCell::tileFiles(vc->workDetail()->pubInfo->workItems, QStringLiteral("3"))));
    h->screenshot(QStringLiteral("cloudwork_road_lesson_game_tiles"));
}

TEST_F(HomeworkRoad, ATeachersGradeShowsToTheStudentAndTheParent)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    ASSERT_TRUE(request(QStringLiteral("cloudWork/CommitCloudWork"), {{"workId", "9001"}, {"workType", "4"}, {"content", "读了三遍"}, {"files", QJsonArray()}}));
    QString answerId;
    server().withState([&](dev::DevState& s) {
        answerId = dev::Sql::scalar(s, QStringLiteral("SELECT answer_id FROM submissions WHERE work_id = '9001' AND student_id = '20001'")).toString();
    });
    // Not graded yet: no grade on the own answer.
    ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("student"), QStringLiteral("9001"), QStringLiteral("4")));
    auto* own = dynamic_cast<ZVMyWorkTableViewCell*>(vc->mainTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->scoreLabel()->text(), QString());
    h.reset();

    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ASSERT_TRUE(request(QStringLiteral("workManager/score"), {{"answerId", answerId}, {"score", "2"}}));
    for (const char* account : {"student", "parent"}) {
        SCOPED_TRACE(account);
        ASSERT_NO_FATAL_FAILURE(openDetail(QLatin1String(account), QStringLiteral("9001"), QStringLiteral("4")));
        own = dynamic_cast<ZVMyWorkTableViewCell*>(vc->mainTableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->scoreLabel()->text(), QStringLiteral("B"));
        h->screenshot(QStringLiteral("cloudwork_road_grade_") + QLatin1String(account));
        h.reset();
    }
}

} // namespace HomeworkRoadTest
