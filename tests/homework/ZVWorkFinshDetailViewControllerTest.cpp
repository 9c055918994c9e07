// The completion detail against the local server: the counts and the missing names, the
// header as the list folds and unfolds, grading, the class switch, media addresses and the
// items tab.
#include "ZVWorkFinshDetailViewController.h"
#include "Button.h"
#include "ContrastSupport.h"
#include "GameTiles.h"
#include "HUDView.h"
#include "HomeworkCards.h"
#include "LostWithItsCheck.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "SchoolWrites.h"
#include "ScreenHarness.h"
#include "TabOffsets.h"
#include "TableView.h"
#include "TestSupport.h"
#include "UnreliableNetwork.h"
#include "Window.h"
#include "ZVAudioPlayController.h"
#include "ZVAuidoPlayView.h"
#include "ZVConfig.h"
#include "ZVDefaultPageView.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVHomeWorkDetailViewController.h"
#include "ZVImageShowView.h"
#include "ZVMoviePlayerViewController.h"
#include "ZVNavigationController.h"
#include "ZVNotSubmitView.h"
#include "ZVPendingViewController.h"
#include "ZVPreviewWorkContext.h"
#include "ZVScreenRegistry.h"
#include "ZVSelectController.h"
#include "ZVSyncClassController.h"
#include "ZVWorkDetailTableViewCell.h"
#include "ZVWorkInfoView.h"
#include "ZVWorkItemTableViewCell.h"
#include "ZVWorkListTableViewCell.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QNetworkReply>
#include <algorithm>
#include <gtest/gtest.h>

namespace ZVWorkFinshDetailViewControllerTest {

const QString kStatus = QStringLiteral("workManager/getWorkFinishStatus");
const QString kScore = QStringLiteral("workManager/score");
const QString kItems = QStringLiteral("workManager/getWorkItems");
// The text of the demo's homework 9001, on the card of 作业题目.
const QString kDemoHomework = QStringLiteral("朗读课文《秋天的雨》三遍，把你最喜欢的段落抄写在作业本上，拍照上传。");

QJsonArray missing(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"userId", QString::number(20100 + i)}, {"userName", QStringLiteral("学生%1").arg(i)}});
    return list;
}

QJsonArray handedIn(int count, const QJsonObject& extra = {})
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i) {
        QJsonObject a{{"answerId", QString::number(5100 + i)}, {"studentName", QStringLiteral("交了%1").arg(i)}, {"workType", "4"},
                      {"content", "答案"}, {"subTime", "1457056800000"}, {"praiseCount", "0"}, {"praiseStatus", "0"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            a.insert(it.key(), it.value());
        list.append(a);
    }
    return list;
}

QJsonObject status(int done, int notDone, const QJsonObject& extra = {})
{
    return {{"state", "1"}, {"commitUsers", handedIn(done, extra)}, {"unCommitUsers", missing(notDone)}};
}

TEST(MissingNames, FewNamesThenTheCount)
{
    struct Case {
        int missing;
        qint64 shown;
        const char* text;
    };
    const Case cases[] = {
        {10, 4, "学生1、学生2、学生3、学生4等10人未交作业"},
        {10, 3, "学生1、学生2、学生3等10人未交作业"},
        {4, 4, "学生1、学生2、学生3、学生4等未交作业"},
        {5, 4, "学生1、学生2、学生3、学生4等5人未交作业"},
        {2, 4, "学生1、学生2等未交作业"},
        {3, 3, "学生1、学生2、学生3等未交作业"},
    };
    for (const Case& c : cases) {
        QList<std::shared_ptr<ZVUncommituser>> list;
        for (const QJsonValue v : missing(c.missing))
            list.append(ZVModel::objectWithKeyValues<ZVUncommituser>(v));
        EXPECT_EQ(ZVWorkFinshDetailViewController::detailTextFromUncommiters(list, c.shown), QString::fromUtf8(c.text));
    }
}

class FinishDetail : public zvtest::ServerTest {
protected:
    void open(ui::Size size = {375, 667}, int classes = 2, const QString& workType = QStringLiteral("4"),
              const QString& account = QStringLiteral("teacher"))
    {
        h = std::make_unique<zvtest::ScreenHarness>(size);
        ASSERT_TRUE(signIn(account));
        vc = new ZVWorkFinshDetailViewController();
        QList<std::shared_ptr<ZVClassModel>> list;
        for (int i = 1; i <= classes; ++i) {
            auto c = std::make_shared<ZVClassModel>();
            c->classId = QString::number(300 + i);
            c->className = i == 1 ? QStringLiteral("三年级一班") : QStringLiteral("三年级二班");
            list.append(c);
        }
        vc->setClasses(list);
        vc->setParam({{"workId", "9001"}, {"workType", workType}, {"classId", "301"}, {"className", "三年级一班"}, {"userId", "10001"}});
        nav = new ZVNavigationController(new ui::ViewController());
        h->open(nav);
        nav->pushViewController(vc, false);
        h->settle();
    }
    // One of the demo's homework of 三年级二班, as its teacher opens it.
    void openDemo(const QString& workId, const QString& workType)
    {
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        nav = new ZVNavigationController(new ui::ViewController());
        h->open(nav);
        pushDemo(workId, workType);
    }
    // The same, opened anew in the window open.
    void pushDemo(const QString& workId, const QString& workType)
    {
        vc = new ZVWorkFinshDetailViewController();
        auto c = std::make_shared<ZVClassModel>();
        c->classId = QStringLiteral("302");
        c->className = QStringLiteral("三年级二班");
        vc->setClasses({c});
        vc->setParam({{"workId", workId}, {"workType", workType}, {"classId", "302"}, {"className", "三年级二班"}, {"userId", "10001"}});
        nav->pushViewController(vc, false);
        h->settle();
    }
    // The first answer's own screen, opened by its row's comment button, its loads answered.
    ZVHomeWorkDetailViewController* openFirstAnswer()
    {
        vc->tableView()->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Bottom, false);
        h->settle();
        EXPECT_TRUE(h->tap(row(0)->cmtButton()));
        h->advance(1);
        auto* own = qobject_cast<ZVHomeWorkDetailViewController*>(nav->topViewController());
        EXPECT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        h->settle();
        return own;
    }
    void waitStatus(int count)
    {
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kStatus) == count && h->hudText().isEmpty(); }));
        h->settle();
    }
    // The class chosen from the title's drop-down.
    void chooseClass(const QString& name)
    {
        h->tap(vc->navConButton());
        h->advance(1);
        ASSERT_TRUE(h->tap(h->findViewWithText(name)));
        h->advance(1);
    }
    // The school's next answer on the path: a refusal that says `says`, or an HTTP 500.
    void failNext(const QString& path, bool refused, const QString& says)
    {
        if (refused)
            server().queueFault(path, dev::Fault::Refusal, says);
        else
            server().queueFault(path, dev::Fault::Http500);
    }
    // A load failed with that text: once its toast has gone, the page under the tabs still says
    // it, and how to try again.
    void expectFailedPage(const QString& says)
    {
        EXPECT_EQ(h->hudTexts(), QStringList({says}));
        h->advance(ZVHUD::maximumToastDuration + 1);
        EXPECT_TRUE(h->hudTexts().isEmpty());
        ASSERT_NE(vc->failedPage(), nullptr);
        EXPECT_TRUE(vc->failedPage()->isVisibleOnScreen());
        EXPECT_TRUE(h->hasText(says));
        EXPECT_TRUE(h->hasText(QStringLiteral("点击重新加载")));
        EXPECT_TRUE(vc->tableView()->isHidden());
        EXPECT_FALSE(vc->columnTab()->isHidden());
    }
    bool failedPageShown() const { return vc->failedPage() != nullptr && vc->failedPage()->isVisibleOnScreen(); }
    ZVWorkDetailTableViewCell* row(int r)
    {
        return static_cast<ZVWorkDetailTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({r, 0}));
    }

    std::unique_ptr<zvtest::ScreenHarness> h;
    ZVWorkFinshDetailViewController* vc = nullptr;
    ZVNavigationController* nav = nullptr;
};

// The demo's synchronous-classroom homework: each hand-in shows its table of game scores.
TEST_F(FinishDetail, TheDemoSynchronousClassroomShowsEachHandInsScoreTable)
{
    ASSERT_NO_FATAL_FAILURE(openDemo(QStringLiteral("9008"), QStringLiteral("3")));
    waitStatus(1);
    ZVWorkDetailTableViewCell* first = row(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->syncClassController(), nullptr);
    EXPECT_FALSE(first->syncClassController()->view()->isHidden());
    QStringList texts;
    for (const QString& t : h->visibleTexts())
        texts.append(t.trimmed());
    for (const char16_t* shown : {u"同步课堂", u"动物单词连连看", u"95", u"听音选词", u"80"})
        EXPECT_TRUE(texts.contains(QString::fromUtf16(shown))) << texts.join(u'|').toStdString();
}

// Under "点击图片进入课堂游戏" each tile of the demo's synchronous classroom opens its game, as
// the student's detail does: the address of the tile's picture serves the game's page.
TEST_F(FinishDetail, AGameTileOfTheSynchronousClassroomOpensItsGame)
{
    ASSERT_NO_FATAL_FAILURE(openDemo(QStringLiteral("9008"), QStringLiteral("3")));
    waitStatus(1);
    h->tap(vc->columnTab()->buttons()[1]);
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->workItems() != nullptr; }));
    h->settle();
    auto* items = dynamic_cast<ZVWorkItemTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(h->hasText(QStringLiteral("点击图片进入课堂游戏")));
    const QList<ui::Button*> tiles = items->imageShowView()->tiles();
    ASSERT_EQ(tiles.size(), 2);
    const char16_t* names[] = {u"动物单词连连看", u"听音选词"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        h->tap(tiles[i]);
        h->advance(1);
        auto* game = qobject_cast<ZVPendingViewController*>(nav->topViewController());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->className(), QStringLiteral("ZVCloudWorkWebViewController"));
        EXPECT_TRUE(game->property("urlStr").toString().endsWith(QStringLiteral(".png")))
            << game->property("urlStr").toString().toStdString();
        EXPECT_EQ(game->property("fileName").toString(), QString::fromUtf16(names[i]));
        nav->popViewControllerAnimated(false);
        h->settle();
    }
}

// A synchronous classroom published from a lesson's games, whose pictures are larger than the
// tiles and whose names longer than a tile is wide: on 作业题目 each picture shows whole and
// each name reads in its own column.
TEST_F(FinishDetail, ALessonsGameTilesShowTheirPicturesWholeAndTheirNamesInTheirColumns)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const QString workId = zvtest::publishLessonGames(server());
    ASSERT_FALSE(workId.isEmpty());
    ASSERT_NO_FATAL_FAILURE(openDemo(workId, QStringLiteral("3")));
    waitStatus(1);
    h->tap(vc->columnTab()->buttons()[1]);
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->workItems() != nullptr && h->hudText().isEmpty(); }));
    h->settle();
    auto* items = dynamic_cast<ZVWorkItemTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_NE(items, nullptr);
    ASSERT_NO_FATAL_FAILURE(zvtest::expectGameTilesRead(
        *h, items->imageShowView(), ZVWorkItemTableViewCell::tileFiles(vc->workItems()->workItems, QStringLiteral("3"))));
    h->screenshot(QStringLiteral("homework_finish_detail_lesson_game_tiles"));
}

TEST_F(FinishDetail, CountsAndTheHeaderAsTheMissingListFoldsAndUnfolds)
{
    server().queueAnswer(kStatus, status(1, 2));
    open();
    waitStatus(1);
    EXPECT_EQ(vc->previewWork()->finishLabel()->text(), QStringLiteral("已完成(1/3)"));
    EXPECT_EQ(vc->previewWork()->progressLabel()->text(), QStringLiteral("33%"));
    EXPECT_EQ(vc->tableHeadView()->frame().height(), 280);
    EXPECT_EQ(vc->submitView()->detailLabel()->text(), QStringLiteral("学生1、学生2等未交作业"));
    EXPECT_TRUE(h->hasText(QStringLiteral("完成详情")));
    EXPECT_TRUE(h->hasText(QStringLiteral("已完成(1/3)")));
    EXPECT_TRUE(h->hasText(QStringLiteral("交了1")));
    h->advance(1);
    h->screenshot(QStringLiteral("homework_finish_detail"));

    h->tap(vc->submitView()->moreButton());
    const double bar = vc->submitView()->frame().height();
    EXPECT_EQ(vc->tableHeadView()->frame().height(), bar + 120);
    EXPECT_EQ(vc->submitView()->moreButton()->currentTitle(), QStringLiteral("收起  "));
    h->tap(vc->submitView()->moreButton());
    EXPECT_EQ(vc->tableHeadView()->frame().height(), 280);

    // The reminder goes out for the class shown, and the button stays: each tap once the last
    // one was answered is a reminder the school pushes, and only such a tap is told 操作成功!.
    const QString kWarn = QStringLiteral("workManager/warnSub");
    const QString pushed = QStringLiteral("SELECT COALESCE(SUM(count), 0) FROM homework_reminders WHERE work_id = '9001'");
    const qint64 before = zvtest::rowCount(server(), pushed);
    for (int tap = 1; tap <= 2; ++tap) {
        SCOPED_TRACE(tap);
        const int sent = server().requestCount(kWarn);
        h->tap(vc->submitView()->warnButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kWarn, sent); }));
        h->settle();
        EXPECT_EQ(h->hudText(), QStringLiteral("操作成功!"));
        EXPECT_EQ(server().requestCount(kWarn), sent + 1);
        EXPECT_EQ(server().lastRequest(kWarn).keys.value("classId").toString(), QStringLiteral("301"));
        EXPECT_EQ(zvtest::rowCount(server(), pushed), before + tap);
        h->advance(5);
    }
}

// A reminder whose answer is lost: the school pushed it, and tells nobody that it did, so the
// teacher is told it is not known whether it went. The next tap while the envelope is good, from
// this opening of the screen or another, after a restart too, goes in it and the school answers as it did the first:
// one reminder, 操作成功!. Past the window the tap sends nothing and tells the teacher it may
// have gone; the tap after that reminds again, knowingly.
TEST_F(FinishDetail, ALostReminderIsPushedOnceOrToldItMayHaveGone)
{
    const QString kWarn = QStringLiteral("workManager/warnSub");
    const QString pushed = QStringLiteral("SELECT COALESCE(SUM(count), 0) FROM homework_reminders WHERE work_id = '9001'");
    enum class Road { SameScreen, AnotherOpening, AfterWindow, AfterRestart };
    struct Case {
        const char* name;
        Road road;
        // The app's database cannot be written: the lost reminder is known in memory only, and
        // the teacher is told that a restart would not know of it.
        bool unwritable = false;
    };
    const Case cases[] = {{"the same screen", Road::SameScreen},
                          {"another opening", Road::AnotherOpening},
                          {"after the window", Road::AfterWindow},
                          {"after a restart", Road::AfterRestart},
                          {"another opening, the database not to be written", Road::AnotherOpening, true}};
    ASSERT_TRUE(zvtest::openAppDatabase());
    // Its completion loaded, the missing students under the reminder's button; `again`: the
    // teacher has left it (or the app, with `restart`) and opens it anew.
    const auto open9001 = [&](bool again, bool restart = false) {
        const int loads = server().requestCount(kStatus);
        if (restart) {
            ASSERT_NO_FATAL_FAILURE(zvtest::restartWithoutScreens(*h));
            nav = new ZVNavigationController(new ui::ViewController());
            h->open(nav);
            pushDemo(QStringLiteral("9001"), QStringLiteral("4"));
        } else if (again) {
            nav->popViewControllerAnimated(false);
            pushDemo(QStringLiteral("9001"), QStringLiteral("4"));
        } else {
            ASSERT_NO_FATAL_FAILURE(openDemo(QStringLiteral("9001"), QStringLiteral("4")));
        }
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kStatus, loads) && h->hudText().isEmpty(); }));
        h->settle();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open9001(false));
        const qint64 before = zvtest::rowCount(server(), pushed);
        const auto remind = [&] { vc->submitView()->warnButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside); };
        if (c.unwritable) {
            ASSERT_TRUE(zvtest::refuseAppDatabaseWrites(true));
        }
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(kWarn, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            const int sent = server().requestCount(kWarn);
            remind();
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kWarn, sent); }));
        }
        h->settle();
        EXPECT_EQ(h->hudText(), QString::fromUtf16(ZVWorkFinshDetailViewController::kReminderUnknown)
                                    + (c.unwritable ? QStringLiteral("。手机存储无法写入：关闭应用前可放心重试，重新打开后请先查看是否已收到")
                                                    : QString()));
        EXPECT_EQ(zvtest::rowCount(server(), pushed), before + 1);
        h->advance(5);

        if (c.road == Road::AnotherOpening || c.road == Road::AfterRestart) {
            ASSERT_NO_FATAL_FAILURE(open9001(true, c.road == Road::AfterRestart));
        } else if (c.road == Road::AfterWindow) {
            zvtest::moveClocksAhead(server(), 20 * 60 * 1000);
        }
        int sent = server().requestCount(kWarn);
        remind();
        h->settle();
        if (c.road == Road::AfterWindow) {
            EXPECT_EQ(h->hudText(), QString::fromUtf16(ZVWorkFinshDetailViewController::kReminderMayHaveGone));
            EXPECT_EQ(server().requestCount(kWarn), sent) << "nothing sent";
            h->advance(5);
            remind();
        }
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kWarn, sent); }));
        h->settle();
        EXPECT_EQ(h->hudText(), QStringLiteral("操作成功!"));
        EXPECT_EQ(server().requestCount(kWarn), sent + 1);
        EXPECT_EQ(server().lastRequest(kWarn).repeated, c.road != Road::AfterWindow);
        EXPECT_EQ(zvtest::rowCount(server(), pushed), c.road == Road::AfterWindow ? before + 2 : before + 1);
        if (c.unwritable) {
            ASSERT_TRUE(zvtest::refuseAppDatabaseWrites(false));
        }
        h->advance(5);
    }
}

// The fold button's arrow follows its text and is never drawn over it; neither is cut by the
// button's edges.
TEST_F(FinishDetail, TheFoldButtonsArrowFollowsItsTitle)
{
    server().queueAnswer(kStatus, status(1, 2));
    open();
    waitStatus(1);
    for (const QString& title : {QStringLiteral("查看全部"), QStringLiteral("收起  ")}) {
        SCOPED_TRACE(title.toStdString());
        ui::Button* more = vc->submitView()->moreButton();
        ASSERT_EQ(more->currentTitle(), title);
        more->layoutIfNeeded();
        const ui::Rect text = more->titleLabel()->frame();
        const ui::Rect arrow = more->imageView()->frame();
        EXPECT_FALSE(text.intersects(arrow)) << "text " << text.x() << "-" << text.maxX() << ", arrow " << arrow.x();
        EXPECT_GE(arrow.x(), text.maxX());
        for (const ui::Rect& part : {text, arrow}) {
            EXPECT_GE(part.x(), 0);
            EXPECT_GE(part.y(), 0);
            EXPECT_LE(part.maxX(), more->width());
            EXPECT_LE(part.maxY(), more->height());
        }
        h->advance(1);
        h->screenshot(QStringLiteral("homework_finish_detail_more_%1").arg(more->isSelected() ? "up" : "down"));
        h->tap(more);
        h->settle();
    }
}

// Which way an arrow drawn in the picture points: 1 down, -1 up, 0 neither (a box, a tick, …).
// Down: the middle column is inked only low, the outer columns only high; up the other way.
int arrowDirection(const QImage& picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    // Ink: what is drawn, neither see-through nor the white of the bar under it.
    const auto ink = [&](int x, int y) {
        const QRgb p = img.pixel(x, y);
        return qAlpha(p) > 128 && std::min({qRed(p), qGreen(p), qBlue(p)}) < 200;
    };
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (ink(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right - left < 3 || bottom - top < 3)
        return 0;
    const int quarter = (bottom - top + 1) / 4;
    const auto inkedBetween = [&](int x, int from, int to) {
        for (int y = from; y <= to; ++y)
            if (ink(x, y))
                return true;
        return false;
    };
    const auto high = [&](int x) { return inkedBetween(x, top, top + quarter); };
    const auto low = [&](int x) { return inkedBetween(x, bottom - quarter, bottom); };
    const int middle = (left + right) / 2;
    if (!high(middle) && low(middle) && high(left) && !low(left) && high(right) && !low(right))
        return 1;
    if (high(middle) && !low(middle) && !high(left) && low(left) && !high(right) && low(right))
        return -1;
    return 0;
}

TEST(FoldArrows, TheArrowTellsOfArrowsAndNotOfBoxes)
{
    QImage down(20, 20, QImage::Format_ARGB32), up(20, 20, QImage::Format_ARGB32), box(20, 20, QImage::Format_ARGB32);
    for (QImage* img : {&down, &up, &box})
        img->fill(Qt::transparent);
    for (int i = 0; i <= 6; ++i) {
        for (int t = 0; t < 2; ++t) {
            down.setPixel(4 + i, 7 + i + t, 0xff000000);
            down.setPixel(16 - i, 7 + i + t, 0xff000000);
            up.setPixel(4 + i, 13 - i + t, 0xff000000);
            up.setPixel(16 - i, 13 - i + t, 0xff000000);
        }
    }
    for (int i = 2; i < 18; ++i)
        for (int j : {2, 17}) {
            box.setPixel(i, j, 0xff000000);
            box.setPixel(j, i, 0xff000000);
        }
    EXPECT_EQ(arrowDirection(down), 1);
    EXPECT_EQ(arrowDirection(up), -1);
    EXPECT_EQ(arrowDirection(box), 0);
}

// "查看全部" unfolds and "收起" folds: a down arrow and an up arrow, not a ticked and an empty box.
TEST_F(FinishDetail, TheFoldButtonShowsADownArrowToUnfoldAndAnUpArrowToFold)
{
    server().queueAnswer(kStatus, status(1, 6));
    open();
    waitStatus(1);
    ui::Button* more = vc->submitView()->moreButton();
    for (const auto& [title, direction] : {std::pair{QStringLiteral("查看全部"), 1}, std::pair{QStringLiteral("收起  "), -1}}) {
        SCOPED_TRACE(title.toStdString());
        ASSERT_EQ(more->currentTitle(), title);
        ASSERT_FALSE(more->currentImage().isNull());
        EXPECT_EQ(arrowDirection(more->currentImage().qimage()), direction);
        // Drawn on the bar: what the teacher sees beside the text.
        more->layoutIfNeeded();
        const QImage shown = more->imageView()->QWidget::grab().toImage();
        EXPECT_EQ(arrowDirection(shown), direction);
        h->tap(more);
        h->settle();
    }
}

// Folded, the line shows as many whole names as fit before the count of all who have not
// handed in, never a name cut short; as loaded and folded again.
TEST_F(FinishDetail, FoldedMissingNamesShowTheWholeNamesThatFit)
{
    const QStringList demo{QStringLiteral("郑佳怡"), QStringLiteral("冯宇航"), QStringLiteral("何雨欣"), QStringLiteral("许博文"),
                           QStringLiteral("韩诗涵")};
    const QStringList longNames{QStringLiteral("司马相如"), QStringLiteral("欧阳修文"), QStringLiteral("诸葛孔明"),
                                QStringLiteral("上官婉儿"), QStringLiteral("慕容复兴"), QStringLiteral("东方明珠"),
                                QStringLiteral("皇甫嵩山"), QStringLiteral("令狐冲天")};
    const QStringList shortNames{QStringLiteral("王一"), QStringLiteral("李二"), QStringLiteral("张三"), QStringLiteral("赵四"),
                                 QStringLiteral("钱五"), QStringLiteral("孙六"), QStringLiteral("周七"), QStringLiteral("吴八")};
    const QStringList tooLong{QStringLiteral("阿卜杜热合曼·买买提明·艾合买提江"), QStringLiteral("王一")};
    struct Case {
        const char* name;
        ui::Size size;
        QStringList names;
        const char* text;
    };
    const QList<Case> cases{
        {"demo class", {375, 667}, demo, "郑佳怡、冯宇航、何雨欣等5人未交作业"},
        {"demo class, narrow", {320, 568}, demo, "郑佳怡、冯宇航、何雨欣等5人未交作业"},
        {"long names", {375, 667}, longNames, "司马相如、欧阳修文、诸葛孔明等8人未交作业"},
        {"long names, narrow", {320, 568}, longNames, "司马相如、欧阳修文等8人未交作业"},
        {"short names: more than four fit", {375, 667}, shortNames, "王一、李二、张三、赵四、钱五等8人未交作业"},
        {"short names, narrow", {320, 568}, shortNames, "王一、李二、张三、赵四等8人未交作业"},
        {"few names all fit", {375, 667}, {QStringLiteral("学生1"), QStringLiteral("学生2"), QStringLiteral("学生3")}, "学生1、学生2、学生3等未交作业"},
        {"few names all fit, narrow", {320, 568}, {QStringLiteral("学生1"), QStringLiteral("学生2")}, "学生1、学生2等未交作业"},
        {"no name fits", {320, 568}, tooLong, "2人未交作业"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray missingList;
        for (qsizetype i = 0; i < c.names.size(); ++i)
            missingList.append(QJsonObject{{"userId", QString::number(20200 + i)}, {"userName", c.names[i]}});
        server().queueAnswer(kStatus, {{"state", "1"}, {"commitUsers", handedIn(1)}, {"unCommitUsers", missingList}});
        ASSERT_NO_FATAL_FAILURE(open(c.size));
        waitStatus(1);
        ZVNotSubmitView* bar = vc->submitView();
        ui::Label* label = bar->detailLabel();
        for (const bool foldedAgain : {false, true}) {
            SCOPED_TRACE(foldedAgain ? "folded again" : "as loaded");
            EXPECT_EQ(label->text().toStdString(), c.text);
            // Drawn whole on its one line of 19: nothing of it is cut by the label or wraps.
            EXPECT_EQ(label->numberOfLines(), 1);
            EXPECT_LE(label->sizeThatFits({1e6, 0}).width, label->width());
            // And one name more would not have fitted.
            const auto shown = std::count_if(c.names.begin(), c.names.end(), [&](const QString& n) { return label->text().contains(n); });
            if (shown < c.names.size()) {
                ui::Label longer;
                longer.setFont(label->font());
                longer.setText(c.names.mid(0, shown + 1).join(QStringLiteral("、")) + QStringLiteral("等%1人未交作业").arg(c.names.size()));
                EXPECT_GT(longer.sizeThatFits({1e6, 0}).width, label->width());
            }
            EXPECT_EQ(label->height(), 19);
            EXPECT_LE(label->frame().maxY(), bar->moreButton()->frame().y());
            EXPECT_LE(bar->warnButton()->frame().maxY(), bar->height());
            EXPECT_DOUBLE_EQ(vc->tableHeadView()->height(), 280);
            h->advance(1);
            h->screenshot(QStringLiteral("homework_finish_detail_names_%1_%2_%3")
                              .arg(&c - cases.constData())
                              .arg(c.size.width)
                              .arg(foldedAgain ? "folded" : "loaded"));
            h->tap(bar->moreButton());
            h->settle();
            ASSERT_TRUE(bar->moreButton()->isSelected());
            EXPECT_EQ(QString(label->text()).remove(u'\n'), c.names.join(QStringLiteral("、")) + QStringLiteral("等未交作业"));
            h->tap(bar->moreButton());
            h->settle();
            ASSERT_FALSE(bar->moreButton()->isSelected());
        }
        h.reset();
        server().clearRequests();
    }
}

// Folding the list back gives the screen as it was first laid out: the header, the bar and its
// parts, the first answer's row and the empty page all where they were.
TEST_F(FinishDetail, FoldingBackRestoresTheFirstLayout)
{
    struct Case {
        const char* name;
        ui::Size size;
        int done;
        int notDone;
    };
    const Case cases[] = {{"answers", {375, 667}, 2, 9}, {"answers, narrow", {320, 568}, 2, 9}, {"no answers", {375, 667}, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().queueAnswer(kStatus, status(c.done, c.notDone));
        ASSERT_NO_FATAL_FAILURE(open(c.size));
        waitStatus(1);
        const auto layout = [&] {
            h->advance(1);
            h->settle();
            ZVNotSubmitView* bar = vc->submitView();
            QList<QRectF> frames{vc->tableHeadView()->frameInWindow().toQt(), bar->frameInWindow().toQt(),
                                 bar->detailLabel()->frameInWindow().toQt(), bar->moreButton()->frameInWindow().toQt(),
                                 bar->warnButton()->frameInWindow().toQt()};
            if (c.done > 0) {
                ui::TableViewCell* first = vc->tableView()->cellForRowAtIndexPath({0, 0});
                frames.append(first ? first->frameInWindow().toQt() : QRectF());
            } else {
                frames.append(vc->pageView() && vc->pageView()->isVisibleOnScreen() ? vc->pageView()->frameInWindow().toQt() : QRectF());
            }
            return std::pair{frames, bar->detailLabel()->text()};
        };
        const auto first = layout();
        h->tap(vc->submitView()->moreButton());
        h->settle();
        ASSERT_TRUE(vc->submitView()->moreButton()->isSelected());
        h->tap(vc->submitView()->moreButton());
        h->settle();
        ASSERT_FALSE(vc->submitView()->moreButton()->isSelected());
        const auto again = layout();
        EXPECT_EQ(again.second, first.second);
        const char* parts[] = {"header", "bar", "names", "fold button", "reminder", "first row or empty page"};
        for (qsizetype i = 0; i < first.first.size(); ++i)
            EXPECT_EQ(again.first[i], first.first[i]) << parts[i];
        h.reset();
        server().clearRequests();
    }
}

TEST_F(FinishDetail, MissingNamesByScreenWidthAndEveryoneDone)
{
    for (const auto& [size, text] : {std::pair{ui::Size{375, 667}, "学生1、学生2、学生3、学生4等10人未交作业"},
                                     std::pair{ui::Size{320, 568}, "学生1、学生2、学生3等10人未交作业"}}) {
        SCOPED_TRACE(size.width);
        server().queueAnswer(kStatus, status(0, 10));
        open(size);
        waitStatus(1);
        EXPECT_EQ(vc->submitView()->detailLabel()->text(), QString::fromUtf8(text));
        EXPECT_EQ(vc->previewWork()->progressLabel()->text(), QStringLiteral("0%"));
        // No answers: the reminder's page sits under the header.
        ASSERT_NE(vc->pageView(), nullptr);
        EXPECT_TRUE(vc->pageView()->isVisibleOnScreen());
        h->advance(1);
        h->screenshot(QStringLiteral("homework_finish_detail_none_%1").arg(size.width));
        h.reset();
        server().clearRequests();
    }
    server().queueAnswer(kStatus, status(3, 0));
    open();
    waitStatus(1);
    EXPECT_EQ(vc->tableHeadView()->frame().height(), 120);
    EXPECT_EQ(vc->previewWork()->finishLabel()->text(), QStringLiteral("已完成(3/3)"));
    EXPECT_EQ(vc->previewWork()->progressLabel()->text(), QStringLiteral("100%"));
    EXPECT_FALSE(vc->submitView() && vc->submitView()->isVisibleOnScreen());
}

TEST_F(FinishDetail, GradesGoAsOneToFourAndAFailureKeepsTheOldGrade)
{
    server().queueAnswer(kStatus, status(1, 0));
    open();
    waitStatus(1);
    ZVWorkInfoView* info = row(0)->workInfoView();
    EXPECT_EQ(info->operateButton()->currentTitle(), QStringLiteral("评分"));

    server().queueFault(kScore, dev::Fault::Http500);
    h->tap(info->operateButton());
    h->tap(info->scores()[3]);
    ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == ZVError::unansweredChangeText(); }));
    EXPECT_EQ(server().lastRequest(kScore).keys.value("score").toString(), QStringLiteral("4"));
    EXPECT_EQ(row(0)->workInfoView()->operateButton()->currentTitle(), QStringLiteral("评分"));
    h->advance(2);

    for (int k = 0; k < 4; ++k) {
        info = row(0)->workInfoView();
        server().queueAnswer(kScore, {{"state", "1"}});
        h->tap(info->operateButton());
        h->tap(info->scores()[k]);
        ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == QStringLiteral("操作成功!"); }));
        const QJsonObject keys = server().lastRequest(kScore).keys;
        EXPECT_EQ(keys.value("score").toString(), QString::number(k + 1));
        EXPECT_EQ(keys.value("answerId").toString(), QStringLiteral("5101"));
        h->settle();
        EXPECT_EQ(row(0)->workInfoView()->operateButton()->currentTitle(), QString(QChar(u'A' + k)));
        h->advance(2);
    }

    // Praise goes out with the homework's type and counts up.
    server().queueAnswer(QStringLiteral("workManager/praise"), {{"state", "1"}});
    h->tap(row(0)->upButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == QStringLiteral("操作成功!"); }));
    EXPECT_EQ(server().lastRequest(QStringLiteral("workManager/praise")).keys.value("workType").toString(), QStringLiteral("4"));
    h->settle();
    EXPECT_EQ(row(0)->upButton()->currentTitle(), QStringLiteral("鼓励(1)"));
}

// A grade or praise whose answer is lost is settled by reading the answers again at once: the
// row shows what the school holds, told as taken when it is the change; when they cannot be
// read either, the row keeps what it showed and the teacher is told trying again is safe.
TEST_F(FinishDetail, ALostGradeOrPraiseShowsWhatTheSchoolHolds)
{
    using Loss = zvtest::UnreliableNetwork::Loss;
    const QString kPraise = QStringLiteral("workManager/praise");
    struct Case {
        const char* name;
        bool praise;    // else a grade
        bool readBack;  // the answers can be read again
        bool ownScreen = false;  // given on the answer's own screen, opened from the list
    };
    const Case cases[] = {
        {"grade, read back", false, true},
        {"grade, not read back", false, false},
        {"praise, read back", true, true},
        {"praise withdrawn, not read back", true, false},
        {"praise again, read back", true, true},
        {"grade on the answer's screen, read back", false, true, true},
        {"praise on the answer's screen, read back", true, true, true},
        {"praise on the answer's screen, not read back", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openDemo(QStringLiteral("9001"), QStringLiteral("4"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return vc->finishWork() && !vc->finishWork()->commitUsers.isEmpty() && pendingReplies().isEmpty(); }));
        h->settle();
        const auto answer = vc->finishWork()->commitUsers[0];
        ZVWorkDetailTableViewCell* cell = row(0);
        if (c.ownScreen) {
            auto* own = openFirstAnswer();
            ASSERT_NE(own, nullptr);
            cell = own->cell();
        }
        const QString grade = answer->score, praised = answer->praiseStatus, count = answer->praiseCount;
        zvtest::UnreliableNetwork network(server());
        // Praise, or its withdrawal where the answer has it.
        const bool praise = praised != u"1";
        network.cutAnswer(!c.praise ? kScore : praise ? kPraise : QStringLiteral("workManager/unPraise"), 1, Loss::CutAfterHead);
        if (!c.readBack)
            network.cutAnswer(kStatus, 1, Loss::ServerError);
        const int read = server().requestCount(kStatus);
        // A grade other than the one it has.
        const QString newGrade = grade == u"2" ? QStringLiteral("3") : QStringLiteral("2");
        if (c.praise) {
            // The answer's buttons lie at the foot of its row.
            if (!c.ownScreen) {
                vc->tableView()->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Bottom, false);
                h->settle();
                cell = row(0);
            }
            ASSERT_TRUE(h->tap(cell->upButton()));
        } else {
            h->tap(cell->workInfoView()->operateButton());
            h->tap(cell->workInfoView()->scores()[newGrade.toInt() - 1]);
        }
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kStatus, read); }));
        h->settle();
        if (c.readBack) {
            EXPECT_EQ(h->hudText(), QStringLiteral("操作成功!"));
            if (c.praise) {
                const int now = count.toInt() + (praise ? 1 : -1);
                EXPECT_EQ(answer->praiseStatus, praise ? QStringLiteral("1") : QStringLiteral("0"));
                EXPECT_EQ(answer->praiseCount, QString::number(now));
                EXPECT_EQ(cell->upButton()->currentTitle(), QStringLiteral("鼓励(%1)").arg(now));
            } else {
                EXPECT_EQ(answer->score, newGrade);
                EXPECT_EQ(cell->workInfoView()->operateButton()->currentTitle(), QString(QChar(u'A' + newGrade.toInt() - 1)));
            }
        } else {
            EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
            EXPECT_EQ(answer->score, grade);
            EXPECT_EQ(answer->praiseStatus, praised);
            EXPECT_EQ(answer->praiseCount, count);
        }
        h->advance(2);
    }
}

// On the answer's own screen, a grade whose answer was lost and which the school was found to
// hold, then another grade, then the first one again: the last is a change of its own, which the
// school applies, not the lost one's envelope, which it would answer as the first and leave the
// grade as it stood.
TEST_F(FinishDetail, AGradeGivenAgainOnTheAnswersScreenAfterALostOneTheSchoolHeldIsApplied)
{
    openDemo(QStringLiteral("9001"), QStringLiteral("4"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->finishWork() && !vc->finishWork()->commitUsers.isEmpty() && pendingReplies().isEmpty(); }));
    h->settle();
    const auto answer = vc->finishWork()->commitUsers[0];
    const QString held = QStringLiteral("SELECT score FROM submissions WHERE answer_id = '%1'").arg(answer->answerId);
    auto* own = openFirstAnswer();
    ASSERT_NE(own, nullptr);
    const QString first = answer->score == u"2" ? QStringLiteral("3") : QStringLiteral("2");
    const QString second = first == u"2" ? QStringLiteral("4") : QStringLiteral("1");
    const auto grade = [&](const QString& score, bool lost) {
        zvtest::UnreliableNetwork network(server());
        if (lost)
            network.cutAnswer(kScore, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        const int sent = server().requestCount(kScore), read = server().requestCount(kStatus);
        h->tap(own->cell()->workInfoView()->operateButton());
        h->tap(own->cell()->workInfoView()->scores()[score.toInt() - 1]);
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(lost ? kStatus : kScore, lost ? read : sent) && pendingReplies().isEmpty(); }));
        h->settle();
        EXPECT_EQ(h->hudText(), QStringLiteral("操作成功!"));
        EXPECT_EQ(zvtest::scalarText(server(), held), score);
        h->advance(2);
    };
    ASSERT_NO_FATAL_FAILURE(grade(first, true));
    ASSERT_NO_FATAL_FAILURE(grade(second, false));
    ASSERT_NO_FATAL_FAILURE(grade(first, false));
    EXPECT_FALSE(server().lastRequest(kScore).repeated);
    EXPECT_EQ(answer->score, first);
}

TEST_F(FinishDetail, ClassSwitchReplacesOnlyTheClassId)
{
    server().queueAnswer(kStatus, status(1, 5));
    open();
    waitStatus(1);
    h->tap(vc->submitView()->moreButton());
    ASSERT_TRUE(vc->submitView()->moreButton()->isSelected());
    h->tap(vc->navConButton());
    h->advance(1);
    ASSERT_TRUE(vc->isSelect());
    h->screenshot(QStringLiteral("homework_finish_detail_classes"));
    server().queueAnswer(kStatus, status(2, 1));
    ASSERT_TRUE(h->tap(h->findViewWithText(QStringLiteral("三年级二班"))));
    waitStatus(2);
    EXPECT_FALSE(vc->isSelect());
    EXPECT_EQ(vc->navConButton()->currentTitle(), QStringLiteral("三年级二班"));
    const QJsonObject keys = server().lastRequest(kStatus).keys;
    EXPECT_EQ(keys.value("classId").toString(), QStringLiteral("302"));
    EXPECT_EQ(keys.value("className").toString(), QStringLiteral("三年级一班"));
    EXPECT_EQ(keys.value("workId").toString(), QStringLiteral("9001"));
    EXPECT_EQ(keys.value("workType").toString(), QStringLiteral("4"));
    // The list folded again for the new class.
    EXPECT_FALSE(vc->submitView()->moreButton()->isSelected());
    EXPECT_EQ(vc->previewWork()->finishLabel()->text(), QStringLiteral("已完成(2/3)"));
}

// Back on 完成详情 the answers are those of the class in the title. A visit to 作业题目 keeps
// the unfolded list as it was; a class chosen there brings the new class's answers, folded, as a
// switch on 完成详情 itself does.
TEST_F(FinishDetail, BackOnTheAnswersTheyAreThoseOfTheClassInTheTitle)
{
    struct Case {
        const char* name;
        bool switchClass;
        int statusRequests;
        const char* title;
        const char* counts;
        bool unfolded;
        const char* shownAnswer;
    };
    const Case cases[] = {
        {"a visit only", false, 1, "三年级一班", "已完成(1/6)", true, "交了1"},
        {"a class switch", true, 2, "三年级二班", "已完成(2/3)", false, "交了2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().queueAnswer(kStatus, status(1, 5));
        ASSERT_NO_FATAL_FAILURE(open());
        waitStatus(1);
        h->tap(vc->submitView()->moreButton());
        ASSERT_TRUE(vc->submitView()->moreButton()->isSelected());
        h->tap(vc->columnTab()->buttons()[1]);
        ASSERT_TRUE(zvtest::waitUntil([&] { return vc->workItems() != nullptr && h->hudText().isEmpty(); }));
        h->settle();
        if (c.switchClass) {
            h->tap(vc->navConButton());
            h->advance(1);
            server().queueAnswer(kStatus, status(2, 1));
            ASSERT_TRUE(h->tap(h->findViewWithText(QStringLiteral("三年级二班"))));
            h->advance(1);
        }
        h->tap(vc->columnTab()->buttons()[0]);
        waitStatus(c.statusRequests);
        h->advance(1);
        EXPECT_EQ(server().lastRequest(kStatus).keys.value("classId").toString(),
                  c.switchClass ? QStringLiteral("302") : QStringLiteral("301"));
        EXPECT_EQ(vc->navConButton()->currentTitle(), QString::fromUtf8(c.title));
        EXPECT_FALSE(vc->tableView()->isHidden());
        EXPECT_TRUE(h->hasText(QString::fromUtf8(c.counts)));
        EXPECT_EQ(vc->submitView()->moreButton()->isSelected(), c.unfolded);
        EXPECT_TRUE(h->hasText(QString::fromUtf8(c.shownAnswer)));
        EXPECT_EQ(h->visibleTexts().join(u'|').contains(QStringLiteral("学生5")), c.unfolded);
        h.reset();
        server().clearRequests();
    }
}

// The two tabs share one table: 作业题目 opens at its top however far the answers were
// scrolled, and 完成详情 opens again where it was left.
TEST_F(FinishDetail, EachTabOpensAtItsTopOrWhereItWasLeft)
{
    server().queueAnswer(kStatus, status(10, 2));
    open();
    waitStatus(1);
    ui::TableView* table = vc->tableView();
    const double top = table->minimumContentOffset().y;
    const double answersLeft = zvtest::scrollTableBy(*h, table, 400);
    ASSERT_GT(answersLeft, top + 200);
    h->tap(vc->columnTab()->buttons()[1]);
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->workItems() != nullptr && h->hudText().isEmpty(); }));
    h->advance(1);
    EXPECT_EQ(table->contentOffset().y, top);
    h->tap(vc->columnTab()->buttons()[0]);
    h->advance(1);
    EXPECT_EQ(table->contentOffset().y, answersLeft);
    EXPECT_EQ(server().requestCount(kStatus), 1);
}

// The class button's arrow sits beside its white title, clear of it and inside the button,
// for the first class and after a switch to a class with a longer name.
TEST_F(FinishDetail, TheClassArrowShowsBesideTheTitle)
{
    server().queueAnswer(kStatus, status(1, 0));
    open();
    waitStatus(1);
    vc->classes()[1]->className = QStringLiteral("三年级二班(实验)");
    const auto check = [&](const QString& title) {
        SCOPED_TRACE(title.toStdString());
        ui::Button* button = vc->navConButton();
        button->layoutIfNeeded();
        ASSERT_EQ(button->currentTitle(), title);
        ASSERT_FALSE(button->currentImage().isNull());
        const ui::Rect arrow = button->imageView()->frame();
        const ui::Rect text = button->titleLabel()->frame();
        EXPECT_GE(text.width(), button->titleLabel()->sizeThatFits({0, 0}).width - 0.5);
        EXPECT_GT(arrow.x(), text.maxX());
        EXPECT_LT(arrow.x(), text.maxX() + 12);
        EXPECT_GE(arrow.x(), 0);
        EXPECT_LE(arrow.maxX(), button->bounds().width());
        EXPECT_FALSE(button->imageView()->isHidden());
        // And it reads on the bar's orange.
        h->settle();
        const QImage shot = h->window()->grab().toImage();
        EXPECT_GE(zvtest::strongestContrast(shot, button->imageView()->frameInWindow(), nav->navigationBar()->barTintColor()), 2.5);
    };
    check(QStringLiteral("三年级一班"));
    h->tap(vc->navConButton());
    h->advance(1);
    server().queueAnswer(kStatus, status(1, 0));
    // The drop-down keeps the names it was given; the button takes the class's name now.
    ASSERT_TRUE(h->tap(h->findViewWithText(QStringLiteral("三年级二班"))));
    waitStatus(2);
    check(QStringLiteral("三年级二班(实验)"));
    h->screenshot(QStringLiteral("homework_finish_detail_class_arrow"));
}

TEST_F(FinishDetail, OneClassShowsNoArrowAndDoesNotReact)
{
    server().queueAnswer(kStatus, status(1, 0));
    open({375, 667}, 1);
    waitStatus(1);
    EXPECT_TRUE(vc->navConButton()->currentImage().isNull());
    h->tap(vc->navConButton());
    h->advance(1);
    EXPECT_FALSE(vc->isSelect());
}

TEST_F(FinishDetail, VideoAddressesPlainAndSecureAreAcceptedOthersRefused)
{
    struct Case {
        const char* url;
        bool refused;
    };
    const Case cases[] = {{"http://files.local/v.mp4", false}, {"https://files.local/v.mp4", false},
                          {"ftp://files.local/v.mp4", true}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        QJsonArray files{QJsonObject{{"fileType", "4"}, {"url", c.url}, {"smallUrl", ""}, {"fileName", "v.mp4"}}};
        server().queueAnswer(kStatus, status(1, 0, {{"files", files}}));
        open();
        waitStatus(1);
        ASSERT_EQ(row(0)->imageShowView()->tiles().size(), 1);
        h->tap(row(0)->imageShowView()->tiles().first());
        EXPECT_EQ(h->hudText() == QStringLiteral("播放链接无效"), c.refused);
        h->advance(1);
        auto* movie = qobject_cast<ZVMoviePlayerViewController*>(nav->presentedViewController());
        EXPECT_EQ(movie != nullptr, !c.refused);
        if (movie) {
            EXPECT_EQ(movie->url(), QLatin1String(c.url));
            // Back from the movie, the screen asks for the status again.
            nav->dismissViewControllerAnimated(false);
            waitStatus(2);
        }
        h.reset();
        server().clearRequests();
    }
}

TEST_F(FinishDetail, ItemsTabShowsTheHomeworkAndKeepsItsAnswer)
{
    server().queueAnswer(kStatus, status(1, 1));
    open();
    waitStatus(1);
    h->tap(vc->columnTab()->buttons()[1]);
    const QString items = QStringLiteral("workManager/getWorkItems");
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->workItems() != nullptr; }));
    h->settle();
    EXPECT_EQ(vc->tableView()->numberOfRowsInSection(0), 2);
    const QJsonObject keys = server().lastRequest(items).keys;
    EXPECT_EQ(keys.value("workId").toString(), QStringLiteral("9001"));
    EXPECT_EQ(keys.value("userId").toString(), QStringLiteral("10001"));
    h->advance(1);
    h->screenshot(QStringLiteral("homework_finish_detail_items"));
    // Back and forth: the items are not asked for again.
    h->tap(vc->columnTab()->buttons()[0]);
    h->tap(vc->columnTab()->buttons()[1]);
    h->settle();
    EXPECT_EQ(server().requestCount(items), 1);
    EXPECT_EQ(vc->tableView()->numberOfRowsInSection(0), 2);
}

// The demo's preview of 《秋天的雨》 has no items: its card shows the homework's own text, and
// every row of the card lies inside the row the tab gives it.
TEST_F(FinishDetail, AHomeworkWithoutItemsShowsItsTextWholeInItsCard)
{
    ASSERT_NO_FATAL_FAILURE(openDemo(QStringLiteral("5003"), QStringLiteral("1")));
    waitStatus(1);
    h->tap(vc->columnTab()->buttons()[1]);
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->workItems() != nullptr && h->hudText().isEmpty(); }));
    h->settle();
    auto* card = dynamic_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->workInfoView()->descripte()->text(), QStringLiteral("预习《秋天的雨》,圈出文中的生字,朗读课文三遍。"));
    EXPECT_TRUE(card->workInfoView()->descripte()->isVisibleOnScreen());
    EXPECT_TRUE(h->hasText(QStringLiteral("6 秋天的雨")));
    const ui::Rect row = card->frameInWindow();
    for (ui::View* v : HomeworkCards::drawnViews(card->contentView()))
        EXPECT_LE(v->frameInWindow().maxY(), row.maxY() + 0.5) << v->metaObject()->className() << " " << v->frameInWindow().minY() - row.minY();
    h->screenshot(QStringLiteral("homework_finish_detail_items_without_items"));
}

// The card names who published the homework, not who is looking at it.
TEST_F(FinishDetail, TheItemsCardNamesTheHomeworksOwnPublisher)
{
    server().queueAnswer(kStatus, status(1, 1));
    open();
    waitStatus(1);
    QJsonObject items{{"state", "1"}, {"context", "读一读"}, {"taskType", "4"}, {"publishTime", "1457056800000"},
                      {"user", QJsonObject{{"userId", "10077"}, {"userName", "李校长"}, {"userIcon", ""}}}};
    server().queueAnswer(QStringLiteral("workManager/getWorkItems"), items);
    h->tap(vc->columnTab()->buttons()[1]);
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->workItems() != nullptr && h->hudText().isEmpty(); }));
    h->settle();
    auto* card = dynamic_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->workInfoView()->name()->text(), QStringLiteral("李校长"));
    EXPECT_TRUE(h->hasText(QStringLiteral("李校长")));
}

// An elite class's homework opens here for its students and their parents too: the invitation
// to remind those who have not handed in is for a teacher alone, and "提交方式：" with no form
// after it is shown to nobody.
TEST_F(FinishDetail, OnlyATeacherIsInvitedToRemindAndAnEmptyFormsLabelIsNotShown)
{
    const QString items = QStringLiteral("workManager/getWorkItems");
    const QString invitation = QStringLiteral("您可以发送一个交作业的提醒，让他们别太贪玩啦");
    const struct {
        const char* account;
        bool invited;
    } cases[] = {{"teacher", true}, {"student", false}, {"parent", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        server().queueAnswer(kStatus, status(0, 0));
        server().queueAnswer(items, {{"state", "1"},
                                     {"taskType", "4"},
                                     {"context", "读一读课文"},
                                     {"requireCommitType", ""},
                                     {"workItems", QJsonArray{QJsonObject{{"itemId", "1"}, {"itemContext", "读一读课文"}}}}});
        open({375, 667}, 1, QStringLiteral("4"), QLatin1String(c.account));
        waitStatus(1);
        EXPECT_TRUE(h->hasText(QStringLiteral("暂时还没有学生交作业")));
        EXPECT_EQ(h->hasText(invitation), c.invited);
        h->tap(vc->columnTab()->buttons()[1]);
        ASSERT_TRUE(zvtest::waitUntil([&] { return vc->workItems() != nullptr; }));
        h->settle();
        EXPECT_EQ(vc->tableView()->numberOfRowsInSection(0), 2);
        EXPECT_FALSE(h->hasText(QStringLiteral("提交方式："))) << h->visibleTexts().join(u'|').toStdString();
        h.reset();
        server().clearRequests();
    }
}

TEST_F(FinishDetail, TheCommentButtonOpensTheAnswerItselfWhichComesBackChanged)
{
    server().queueAnswer(kStatus, status(1, 0));
    open();
    waitStatus(1);
    ASSERT_NE(row(0), nullptr);
    h->tap(row(0)->cmtButton());
    h->advance(1);
    auto* answer = qobject_cast<ZVHomeWorkDetailViewController*>(nav->topViewController());
    ASSERT_NE(answer, nullptr);
    ASSERT_EQ(answer->commit(), vc->finishWork()->commitUsers[0]);
    EXPECT_EQ(answer->commit()->answerId, QStringLiteral("5101"));

    // Praised there: the list's own record changes, and it goes back to the list's scene.
    const auto record = vc->finishWork()->commitUsers[0];
    server().queueAnswer(QStringLiteral("workManager/praise"), {{"state", "1"}});
    h->tap(answer->cell()->upButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == QStringLiteral("操作成功!"); }));
    EXPECT_EQ(record->praiseStatus, QStringLiteral("1"));
    EXPECT_EQ(record->praiseCount, QStringLiteral("1"));
    EXPECT_EQ(record->scene, ZVWorkSceneSubmission);
    h->advance(2);
    h->tapBack(nav);
    h->advance(1);
    ASSERT_EQ(nav->topViewController(), vc);
    EXPECT_EQ(record->scene, ZVWorkSceneList);
    // The completion screen asks for the status again as it comes back.
    waitStatus(2);
}

// A grade, praise or comment given on the answer's own screen and answered only after the teacher
// came back: the list the way back loaded predates the change, so it is asked for again once the
// school has taken it, and shows it; a change the school refused asks for nothing more.
TEST_F(FinishDetail, AChangeAnsweredAfterComingBackFromTheAnswerIsShownInTheList)
{
    struct Case {
        const char* name;
        const char* path;
        bool taken;
        int statusRequests;
    };
    const Case cases[] = {
        {"praise taken", "workManager/praise", true, 3},
        {"grade taken", "workManager/score", true, 3},
        {"praise refused", "workManager/praise", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromUtf8(c.path);
        const int before = server().requestCount(kStatus);
        server().queueAnswer(kStatus, status(1, 0));
        ASSERT_NO_FATAL_FAILURE(open());
        waitStatus(before + 1);
        ASSERT_NE(row(0), nullptr);
        h->tap(row(0)->cmtButton());
        h->advance(1);
        auto* answer = qobject_cast<ZVHomeWorkDetailViewController*>(nav->topViewController());
        ASSERT_NE(answer, nullptr);
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));

        zvtest::UnreliableNetwork network(server());
        network.holdAnswers(path);
        server().queueAnswer(path, {{"state", c.taken ? "1" : "0"}});
        const int asked = server().requestCount(path);
        if (path.endsWith(u"praise")) {
            h->tap(answer->cell()->upButton());
        } else {
            h->tap(answer->cell()->workInfoView()->operateButton());
            h->tap(answer->cell()->workInfoView()->scores()[2]);
        }
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }));
        // Back on the list, which the school answers as it stood before the change.
        server().queueAnswer(kStatus, status(1, 0));
        h->tapBack(nav);
        h->advance(1);
        ASSERT_EQ(nav->topViewController(), vc);
        waitStatus(before + 2);
        EXPECT_EQ(vc->finishWork()->commitUsers[0]->praiseStatus, QStringLiteral("0"));

        // The change is in by the time the list is asked again.
        if (c.taken)
            server().queueAnswer(kStatus, status(1, 0, {{"praiseStatus", "1"}, {"praiseCount", "1"}, {"score", "3"}}));
        network.releaseAnswers();
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(path, asked); }));
        h->settle();
        EXPECT_TRUE(h->hudTexts().contains(c.taken ? QStringLiteral("操作成功!") : QStringLiteral("操作失败!")));
        if (!c.taken) {
            EXPECT_FALSE(pendingReplies().contains(kStatus));
        }
        h->advance(ZVHUD::maximumToastDuration + 1);
        ASSERT_NO_FATAL_FAILURE(waitStatus(before + c.statusRequests));
        const auto record = vc->finishWork()->commitUsers[0];
        if (!c.taken) {
            EXPECT_EQ(record->praiseStatus, QStringLiteral("0"));
        } else if (path.endsWith(u"praise")) {
            EXPECT_EQ(record->praiseStatus, QStringLiteral("1"));
        } else {
            EXPECT_EQ(record->score, QStringLiteral("3"));
        }
    }
}

TEST_F(FinishDetail, DocumentsAndExercisesOpenByNameWithWhatTheyNeed)
{
    const QString web = QStringLiteral("ZVCloudWorkWebViewController");
    QJsonArray files{QJsonObject{{"fileType", "1"}, {"url", "http://files.local/a.doc"}, {"smallUrl", ""}, {"fileName", "a.doc"}}};
    for (bool registered : {true, false}) {
        SCOPED_TRACE(registered);
        if (registered) {
            ZVScreenRegistry::registerScreen(web, [](const ZVScreenArgs&) -> ui::ViewController* {
                auto* screen = new ui::ViewController();
                screen->setObjectName(QStringLiteral("registered"));
                return screen;
            });
        }
        server().queueAnswer(kStatus, status(1, 0, {{"files", files}}));
        open();
        waitStatus(1);
        h->tap(row(0)->imageShowView()->tiles().first());
        h->advance(1);
        ui::ViewController* top = nav->topViewController();
        ASSERT_NE(top, vc);
        EXPECT_EQ(top->objectName() == QStringLiteral("registered"), registered);
        auto* pending = qobject_cast<ZVPendingViewController*>(top);
        EXPECT_EQ(pending != nullptr, !registered);
        if (pending) {
            EXPECT_EQ(pending->className(), web);
        }
        EXPECT_EQ(top->property("urlStr").toString(), QStringLiteral("http://files.local/a.doc"));
        EXPECT_EQ(top->property("fileName").toString(), QStringLiteral("a.doc"));
        ZVScreenRegistry::unregisterScreen(web);
        h.reset();
        server().clearRequests();
    }

    // The exercises of a score booster, for viewing.
    server().queueAnswer(kStatus, status(1, 0));
    server().queueAnswer(QStringLiteral("workManager/getWorkItems"),
                         {{"state", "1"}, {"unitId", "77"}, {"bankId", "88"}, {"requireCommitType", "3"}, {"taskType", "2"},
                          {"workItems", QJsonArray{QJsonObject{{"context", "练习一"}}}}});
    open({375, 667}, 2, QStringLiteral("2"));
    waitStatus(1);
    h->tap(vc->columnTab()->buttons()[1]);
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->workItems() != nullptr; }));
    h->settle();
    h->tap(vc->tableView()->cellForRowAtIndexPath({1, 0}));
    h->advance(1);
    auto* items = qobject_cast<ZVPendingViewController*>(nav->topViewController());
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->className(), QStringLiteral("ZVImproveItemViewController"));
    const QVariantMap expected{{"unitId", "77"}, {"workId", "9001"}, {"statse", "4"}, {"bankId", "88"}, {"workType", "2"}, {"requireCommitType", "3"}};
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        EXPECT_EQ(items->property(it.key().toUtf8().constData()).toString(), it.value().toString()) << it.key().toStdString();
    }
}

TEST_F(FinishDetail, AnAnswersRecordingPlaysInItsRowUntilTappedAgainOrTheTabChanges)
{
    const QString url = QStringLiteral("http://files.local/read.mp3");
    QJsonArray files{QJsonObject{{"fileType", "5"}, {"url", url}, {"fileName", "read.mp3"}}};
    server().queueAnswer(kStatus, status(2, 0, {{"files", files}}));
    open();
    waitStatus(1);
    ASSERT_FALSE(row(0)->audioView()->isHidden());
    h->tap(row(0)->audioView()->playButton());
    EXPECT_TRUE(vc->player()->isPlayingWithIndex(0));
    EXPECT_EQ(vc->player()->url(), url);
    // Another row's recording takes over; tapping the playing one stops it.
    vc->tableView()->scrollToRowAtIndexPath({1, 0}, ui::TableViewScrollPosition::Top, false);
    h->settle();
    h->tap(row(1)->audioView()->playButton());
    EXPECT_TRUE(vc->player()->isPlayingWithIndex(1));
    h->tap(row(1)->audioView()->playButton());
    EXPECT_FALSE(vc->player()->isPlayingWithIndex(1));

    h->tap(row(1)->audioView()->playButton());
    EXPECT_TRUE(vc->player()->isPlayingWithIndex(1));
    h->tap(vc->columnTab()->buttons()[1]);
    EXPECT_FALSE(vc->player()->isPlayingWithIndex(1));
}

// The busy messages laid on the screen's own view.
int hudViewsOn(ui::View* view)
{
    int n = 0;
    for (ui::View* v : view->subviews())
        n += qobject_cast<ui::HUDView*>(v) != nullptr;
    return n;
}

// Completion requests still waiting for their answers, whichever way they went to the school.
int repliesOnTheirWay()
{
    int n = 0;
    for (const QNetworkReply* reply : QCoreApplication::instance()->findChildren<QNetworkReply*>())
        n += !reply->isFinished() && reply->url().path() == u'/' + kStatus;
    return n;
}

// The teacher switches the class twice while the school is slow to answer: one veil, as dark
// as one, until the answer for the class now in the title, whichever answer comes first. The
// other class's answer never shows, and the veil neither goes with it nor waits for it.
TEST_F(FinishDetail, AClassSwitchedTwiceOnASlowSchoolShowsOneVeilUntilTheLatestAnswer)
{
    for (const bool latestFirst : {false, true}) {
        SCOPED_TRACE(latestFirst ? "the latest answer first" : "the other class's answer first");
        server().queueAnswer(kStatus, status(1, 5));
        ASSERT_NO_FATAL_FAILURE(open());
        waitStatus(1);
        // A spot of the list far from the message's box and from the class drop-down.
        const QPoint spot(10, 640);
        const auto grey = [&] {
            h->settle();
            return qGray(h->window()->grab().toImage().pixel(spot));
        };
        h->advance(1);
        const int clear = grey();
        const auto counts = [&] { return vc->previewWork()->finishLabel()->text(); };

        // Each request on a network of its own, whose answers wait until let through; both are
        // set up before either request goes out.
        zvtest::HeldRoute toSecond = zvtest::heldRoute(server(), kStatus);
        zvtest::HeldRoute backToFirst = zvtest::heldRoute(server(), kStatus);
        server().queueAnswer(kStatus, status(2, 1));
        server().queueAnswer(kStatus, status(3, 2));
        ZVConfig::setOpenApiURL(toSecond.url);
        ASSERT_NO_FATAL_FAILURE(chooseClass(QStringLiteral("三年级二班")));
        ASSERT_TRUE(zvtest::waitUntil([&] { return toSecond.network->answersHeld() == 1; }));
        h->advance(1);
        const int oneVeil = grey();
        EXPECT_LT(oneVeil, clear - 60);
        ZVConfig::setOpenApiURL(backToFirst.url);
        ASSERT_NO_FATAL_FAILURE(chooseClass(QStringLiteral("三年级一班")));
        ASSERT_TRUE(zvtest::waitUntil([&] { return backToFirst.network->answersHeld() == 1; }));
        h->advance(1);
        EXPECT_EQ(hudViewsOn(vc->view()), 1);
        EXPECT_EQ(h->hudTexts(), QStringList({QStringLiteral("加载中...")}));
        EXPECT_NEAR(grey(), oneVeil, 2);
        EXPECT_EQ(counts(), QStringLiteral("已完成(1/6)"));
        if (!latestFirst)
            h->screenshot(QStringLiteral("homework_finish_detail_slow_switches"));

        const QString latest = QStringLiteral("已完成(3/5)");
        if (latestFirst) {
            backToFirst.network->releaseAnswers();
            ASSERT_TRUE(zvtest::waitUntil([&] { return counts() == latest; }));
            h->settle();
            EXPECT_TRUE(h->hudTexts().isEmpty()) << "the veil waits for the other class's answer";
            toSecond.network->releaseAnswers();
            ASSERT_TRUE(zvtest::waitUntil([&] { return repliesOnTheirWay() == 0; }));
        } else {
            toSecond.network->releaseAnswers();
            ASSERT_TRUE(zvtest::waitUntil([&] { return repliesOnTheirWay() == 1; }));
            h->advance(1);
            EXPECT_EQ(h->hudTexts(), QStringList({QStringLiteral("加载中...")})) << "the veil went with the other class's answer";
            EXPECT_NEAR(grey(), oneVeil, 2);
            EXPECT_EQ(counts(), QStringLiteral("已完成(1/6)"));
            backToFirst.network->releaseAnswers();
            ASSERT_TRUE(zvtest::waitUntil([&] { return repliesOnTheirWay() == 0; }));
        }
        h->advance(1);
        EXPECT_EQ(counts(), latest);
        EXPECT_TRUE(h->hudTexts().isEmpty());
        EXPECT_EQ(hudViewsOn(vc->view()), 0);
        EXPECT_GT(grey(), oneVeil + 60);
        EXPECT_EQ(vc->navConButton()->currentTitle(), QStringLiteral("三年级一班"));
        EXPECT_EQ(server().lastRequest(kStatus).keys.value("classId").toString(), QStringLiteral("301"));
        EXPECT_EQ(vc->tableView()->numberOfRowsInSection(0), 3);
        backToFirst.network.reset();
        toSecond.network.reset();
        h.reset();
        server().clearRequests();
    }
}

// The answers could not be loaded: the page says so and how to try again, and each way of
// trying again reaches the school and shows what it answers.
TEST_F(FinishDetail, AFailedLoadOffersAnotherTryThatShowsTheAnswers)
{
    enum class Retry { TapThePage, TapTheTab, VisitTheItems };
    struct Case {
        const char* name;
        bool refused;
        const char* says;
        Retry retry;
    };
    const Case cases[] = {
        {"no answer, the page tapped", false, "网络异常", Retry::TapThePage},
        {"refused, the page tapped", true, "服务器繁忙", Retry::TapThePage},
        {"no answer, 完成详情 tapped again", false, "网络异常", Retry::TapTheTab},
        {"no answer, back from 作业题目", false, "网络异常", Retry::VisitTheItems},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failNext(kStatus, c.refused, QString::fromUtf8(c.says));
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kStatus, 0); }));
        h->settle();
        ASSERT_NO_FATAL_FAILURE(expectFailedPage(QString::fromUtf8(c.says)));
        h->screenshot(QStringLiteral("homework_finish_detail_failed_%1").arg(&c - cases));

        server().queueAnswer(kStatus, status(1, 2));
        switch (c.retry) {
        case Retry::TapThePage:
            h->tap(vc->failedPage()->titleLabel());
            break;
        case Retry::TapTheTab:
            h->tap(vc->columnTab()->buttons()[0]);
            break;
        case Retry::VisitTheItems:
            h->tap(vc->columnTab()->buttons()[1]);
            ASSERT_TRUE(zvtest::waitUntil([&] { return vc->workItems() != nullptr && h->hudText().isEmpty(); }));
            h->settle();
            EXPECT_FALSE(vc->failedPage()->isVisibleOnScreen());
            EXPECT_EQ(server().requestCount(kStatus), 1);
            h->tap(vc->columnTab()->buttons()[0]);
            break;
        }
        waitStatus(2);
        h->advance(1);
        EXPECT_FALSE(vc->failedPage()->isVisibleOnScreen());
        EXPECT_FALSE(h->hasText(QStringLiteral("点击重新加载")));
        EXPECT_FALSE(vc->tableView()->isHidden());
        EXPECT_TRUE(h->hasText(QStringLiteral("已完成(1/3)")));
        EXPECT_TRUE(h->hasText(QStringLiteral("交了1")));
        EXPECT_EQ(server().lastRequest(kStatus).keys.value("classId").toString(), QStringLiteral("301"));
        // Nothing more is asked once the answers are in.
        h->tap(vc->columnTab()->buttons()[0]);
        h->advance(1);
        EXPECT_EQ(server().requestCount(kStatus), 2);
        h.reset();
        server().clearRequests();
    }
}

// 作业题目 could not be loaded: the page under the tabs says so and how to try again; a tap on
// it, low down and far from its words, or on 作业题目 again, reaches the school and shows the
// homework, and 完成详情 shows its answers as before.
TEST_F(FinishDetail, AFailedItemsLoadOffersAnotherTryThatShowsTheHomework)
{
    enum class Retry { TapThePage, TapTheTab };
    struct Case {
        const char* name;
        bool refused;
        const char* says;
        Retry retry;
    };
    const Case cases[] = {
        {"no answer, the page tapped", false, "网络异常", Retry::TapThePage},
        {"refused, the page tapped", true, "服务器繁忙", Retry::TapThePage},
        {"no answer, 作业题目 tapped again", false, "网络异常", Retry::TapTheTab},
        {"refused, 作业题目 tapped again", true, "服务器繁忙", Retry::TapTheTab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString says = QString::fromUtf8(c.says);
        server().queueAnswer(kStatus, status(1, 2));
        ASSERT_NO_FATAL_FAILURE(open());
        waitStatus(1);
        failNext(kItems, c.refused, says);
        h->tap(vc->columnTab()->buttons()[1]);
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kItems, 0); }));
        h->settle();
        ASSERT_NO_FATAL_FAILURE(expectFailedPage(says));
        EXPECT_EQ(vc->columnTab()->selectedIndex(), 1);
        EXPECT_FALSE(h->hasText(QStringLiteral("已完成(1/3)")));
        h->screenshot(QStringLiteral("homework_finish_detail_items_failed_%1").arg(&c - cases));

        switch (c.retry) {
        case Retry::TapThePage: {
            const ui::Rect page = vc->failedPage()->frameInWindow();
            h->tapAt({page.midX(), page.maxY() - 20});
            break;
        }
        case Retry::TapTheTab:
            h->tap(vc->columnTab()->buttons()[1]);
            break;
        }
        ASSERT_TRUE(zvtest::waitUntil([&] { return vc->workItems() != nullptr && h->hudText().isEmpty(); }));
        h->advance(1);
        EXPECT_EQ(server().requestCount(kItems), 2);
        EXPECT_FALSE(failedPageShown());
        EXPECT_FALSE(h->hasText(QStringLiteral("点击重新加载")));
        EXPECT_FALSE(vc->tableView()->isHidden());
        EXPECT_EQ(vc->tableView()->numberOfRowsInSection(0), 2);
        EXPECT_TRUE(h->hasText(kDemoHomework));

        h->tap(vc->columnTab()->buttons()[0]);
        h->advance(1);
        EXPECT_FALSE(failedPageShown());
        EXPECT_TRUE(h->hasText(QStringLiteral("已完成(1/3)")));
        EXPECT_TRUE(h->hasText(QStringLiteral("交了1")));
        EXPECT_EQ(server().requestCount(kStatus), 1);
        h.reset();
        server().clearRequests();
    }
}

// Each tab says only what it failed to load itself: 作业题目 failed, 完成详情 shows its answers;
// 完成详情 failed, 作业题目 shows the homework; and back on the tab that failed, it asks again.
TEST_F(FinishDetail, AFailedPageBelongsToTheTabThatFailed)
{
    for (const bool itemsFail : {true, false}) {
        SCOPED_TRACE(itemsFail ? "作业题目 failed" : "完成详情 failed");
        if (itemsFail) {
            server().queueAnswer(kStatus, status(1, 2));
            server().queueFault(kItems, dev::Fault::Http500);
        } else {
            server().queueFault(kStatus, dev::Fault::Http500);
        }
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kStatus, 0); }));
        h->advance(ZVHUD::maximumToastDuration + 1);
        h->tap(vc->columnTab()->buttons()[1]);
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kItems, 0); }));
        h->advance(ZVHUD::maximumToastDuration + 1);
        EXPECT_EQ(failedPageShown(), itemsFail);
        EXPECT_EQ(h->hasText(kDemoHomework), !itemsFail);

        h->tap(vc->columnTab()->buttons()[0]);
        waitStatus(itemsFail ? 1 : 2);
        h->advance(1);
        EXPECT_FALSE(failedPageShown());
        EXPECT_TRUE(h->hasText(QStringLiteral("已完成(1/3)")) || !itemsFail);
        EXPECT_FALSE(vc->tableView()->isHidden());

        h->tap(vc->columnTab()->buttons()[1]);
        ASSERT_TRUE(zvtest::waitUntil([&] { return vc->workItems() != nullptr && h->hudText().isEmpty(); }));
        h->advance(1);
        EXPECT_EQ(server().requestCount(kItems), itemsFail ? 2 : 1);
        EXPECT_FALSE(failedPageShown());
        EXPECT_TRUE(h->hasText(kDemoHomework));
        h.reset();
        server().clearRequests();
    }
}

// An answer's grade changed on its own screen: the answers are asked for again, and when the
// school does not give them, those shown stay with the toast that says why; no page covers them.
TEST_F(FinishDetail, AFailedReloadKeepsTheAnswersShown)
{
    server().queueAnswer(kStatus, status(1, 2));
    ASSERT_NO_FATAL_FAILURE(open());
    waitStatus(1);
    server().queueFault(kStatus, dev::Fault::Http500);
    platform::NotificationCenter::defaultCenter().post(QLatin1String(ZVHomeWorkDetailViewController::kAnswerDidChange));
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kStatus, 1); }));
    h->settle();
    EXPECT_EQ(h->hudTexts(), QStringList({QStringLiteral("网络异常")}));
    h->advance(ZVHUD::maximumToastDuration + 1);
    EXPECT_FALSE(failedPageShown());
    EXPECT_FALSE(h->hasText(QStringLiteral("点击重新加载")));
    EXPECT_FALSE(vc->tableView()->isHidden());
    EXPECT_TRUE(h->hasText(QStringLiteral("已完成(1/3)")));
    EXPECT_TRUE(h->hasText(QStringLiteral("交了1")));
}

// A class switched while the school is slow: the answer for the class shown before, stale,
// changes nothing whether it failed or not; the failed page is the latest load's alone.
TEST_F(FinishDetail, AStaleLoadNeitherLaysNorTakesAwayTheFailedPage)
{
    for (const bool latestFails : {false, true}) {
        SCOPED_TRACE(latestFails ? "the latest load fails" : "the stale load fails");
        server().queueAnswer(kStatus, status(1, 5));
        ASSERT_NO_FATAL_FAILURE(open());
        waitStatus(1);
        zvtest::HeldRoute stale = zvtest::heldRoute(server(), kStatus);
        zvtest::HeldRoute latest = zvtest::heldRoute(server(), kStatus);
        if (latestFails) {
            server().queueAnswer(kStatus, status(2, 1));
            server().queueFault(kStatus, dev::Fault::Http500);
        } else {
            server().queueFault(kStatus, dev::Fault::Http500);
            server().queueAnswer(kStatus, status(3, 2));
        }
        ZVConfig::setOpenApiURL(stale.url);
        ASSERT_NO_FATAL_FAILURE(chooseClass(QStringLiteral("三年级二班")));
        ASSERT_TRUE(zvtest::waitUntil([&] { return stale.network->answersHeld() == 1; }));
        ZVConfig::setOpenApiURL(latest.url);
        ASSERT_NO_FATAL_FAILURE(chooseClass(QStringLiteral("三年级一班")));
        ASSERT_TRUE(zvtest::waitUntil([&] { return latest.network->answersHeld() == 1; }));

        latest.network->releaseAnswers();
        ASSERT_TRUE(zvtest::waitUntil([&] { return repliesOnTheirWay() == 1; }));
        h->advance(1);
        stale.network->releaseAnswers();
        ASSERT_TRUE(zvtest::waitUntil([&] { return repliesOnTheirWay() == 0; }));
        h->settle();
        EXPECT_EQ(h->hudTexts(), latestFails ? QStringList({QStringLiteral("网络异常")}) : QStringList());
        h->advance(ZVHUD::maximumToastDuration + 1);
        EXPECT_EQ(failedPageShown(), latestFails);
        EXPECT_EQ(vc->tableView()->isHidden(), latestFails);
        EXPECT_EQ(h->hasText(QStringLiteral("已完成(3/5)")), !latestFails);
        EXPECT_FALSE(h->hasText(QStringLiteral("已完成(2/3)")));
        stale.network.reset();
        latest.network.reset();
        h.reset();
        server().clearRequests();
    }
}

// Unfolded, the names run line after line, and a line ends only after a name's "、": never
// inside a name, which would read as two other names, nor between the last name and its count.
// Each line holds as many names as fit.
TEST_F(FinishDetail, UnfoldedMissingNamesBreakOnlyBetweenNames)
{
    const QStringList demo{QStringLiteral("郑佳怡"), QStringLiteral("冯宇航"), QStringLiteral("何雨欣"), QStringLiteral("许博文"),
                           QStringLiteral("韩诗涵")};
    const QStringList mixed{QStringLiteral("王一"), QStringLiteral("欧阳修文"), QStringLiteral("冯宇航"), QStringLiteral("李二"),
                            QStringLiteral("司马相如"), QStringLiteral("何雨欣"), QStringLiteral("张三"), QStringLiteral("上官婉儿"),
                            QStringLiteral("许博文"), QStringLiteral("赵四"), QStringLiteral("诸葛孔明"), QStringLiteral("韩诗涵"),
                            QStringLiteral("钱五"), QStringLiteral("慕容复兴")};
    QStringList twos, fours;
    for (const char16_t* n : {u"王一", u"李二", u"张三", u"赵四", u"钱五", u"孙六", u"周七", u"吴八", u"郑九", u"冯十", u"陈明",
                              u"褚亮", u"卫东", u"蒋南", u"沈西", u"韩北", u"杨帆", u"朱红", u"秦岭", u"尤佳"})
        twos.append(QString::fromUtf16(n));
    for (const char16_t* n : {u"司马相如", u"欧阳修文", u"诸葛孔明", u"上官婉儿", u"慕容复兴", u"东方明珠", u"皇甫嵩山", u"令狐冲天",
                              u"西门吹雪", u"独孤求败", u"公孙大娘", u"长孙无忌"})
        fours.append(QString::fromUtf16(n));
    struct Case {
        const char* name;
        ui::Size size;
        QStringList names;
    };
    const QList<Case> cases{
        {"demo class", {375, 667}, demo},      {"demo class, narrow", {320, 568}, demo},
        {"mixed", {375, 667}, mixed},          {"mixed, narrow", {320, 568}, mixed},
        {"two characters", {375, 667}, twos},  {"two characters, narrow", {320, 568}, twos},
        {"four characters", {375, 667}, fours}, {"four characters, narrow", {320, 568}, fours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray missingList;
        for (qsizetype i = 0; i < c.names.size(); ++i)
            missingList.append(QJsonObject{{"userId", QString::number(20300 + i)}, {"userName", c.names[i]}});
        server().queueAnswer(kStatus, {{"state", "1"}, {"commitUsers", handedIn(1)}, {"unCommitUsers", missingList}});
        ASSERT_NO_FATAL_FAILURE(open(c.size));
        waitStatus(1);
        h->tap(vc->submitView()->moreButton());
        h->advance(1);
        ASSERT_TRUE(vc->submitView()->moreButton()->isSelected());
        ui::Label* label = vc->submitView()->detailLabel();
        // The lines as the label draws them in its frame.
        QStringList lines = label->shownText().split(u'\n');
        for (QString& line : lines)
            line.remove(QChar::LineSeparator);
        const QString ending = QStringLiteral("等未交作业");
        EXPECT_EQ(lines.join(QString()), c.names.join(QStringLiteral("、")) + ending);
        EXPECT_GE(lines.size(), c.names.size() > 5 ? 2 : 1);
        ui::Label measure;
        measure.setFont(label->font());
        const auto width = [&](const QString& text) {
            measure.setText(text);
            return measure.sizeThatFits({1e6, 0}).width;
        };
        qsizetype next = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].toStdString());
            const bool last = i == lines.size() - 1;
            EXPECT_TRUE(last ? lines[i].endsWith(ending) : lines[i].endsWith(QStringLiteral("、")));
            const QString names = last ? lines[i].chopped(ending.size()) : lines[i].chopped(1);
            // Whole names, in their order.
            for (const QString& name : names.split(QStringLiteral("、"))) {
                ASSERT_LT(next, c.names.size());
                EXPECT_EQ(name, c.names[next]);
                ++next;
            }
            EXPECT_LE(width(lines[i]), label->width());
            // The next name would not have fitted on it.
            if (!last) {
                const QString after = next + 1 < c.names.size() ? QStringLiteral("、") : ending;
                EXPECT_GT(width(lines[i] + c.names[next] + after), label->width());
            }
        }
        EXPECT_EQ(next, c.names.size());
        // All of it within the bar, over its buttons.
        EXPECT_GE(label->height(), label->sizeThatFits({label->width(), 0}).height);
        EXPECT_LE(label->frame().maxY(), vc->submitView()->moreButton()->frame().y());
        EXPECT_LE(vc->submitView()->warnButton()->frame().maxY(), vc->submitView()->height());
        EXPECT_DOUBLE_EQ(vc->tableHeadView()->height(), vc->submitView()->height() + 120);
        h->screenshot(QStringLiteral("homework_finish_detail_unfolded_%1_%2").arg(&c - cases.constData()).arg(c.size.width));
        h.reset();
        server().clearRequests();
    }
}

} // namespace ZVWorkFinshDetailViewControllerTest
