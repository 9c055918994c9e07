// The teacher's cloud-teaching home against the local server: the menu row opens it, the
// paging keys it sends, its empty page, the cards' actions (delete, classes, pictures,
// completion detail, quick correction) and the add panel's roads.
#include "ZVCloudTeachViewController.h"
#include "AlertController.h"
#include "Button.h"
#include "CloudTeachScreens.h"
#include "ZVError.h"
#include "SchoolWrites.h"
#include "UnreliableNetwork.h"
#include "FakeMoviePlayer.h"
#include "ImageView.h"
#include "NotificationCenter.h"
#include "PhotoBrowser.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "ReloadPages.h"
#include "RowPlaces.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TextView.h"
#include "ZVAccessoryViewController.h"
#include "ZVAudioPlayController.h"
#include "ZVAuidoPlayView.h"
#include "ZVCloudTeachStandIn.h"
#include "ZVConfig.h"
#include "ZVDefaultPageView.h"
#include "ZVHomeworkScreens.h"
#include "ZVQuickCheckWorkViewController.h"
#include "ZVResourceHomeViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVSentClassesOverlay.h"
#include "ZVWorkChange.h"
#include "ZVWorkFinshDetailViewController.h"
#include "ZVWorkInfoView.h"
#include "ZVWorkListTableViewCell.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace ZVCloudTeachViewControllerTest {

using cloudteachtest::CloudTeachTest;

const QString kTasks = QStringLiteral("cloudteach/GetMyTasks");
const QString kDelete = QStringLiteral("cloudteach/DeleteTask");

// Builds one task record in the shape the list request returns. The content is derived from the
// id, so task("a1", …) reads "任务a1". An undefined publishTime leaves the key out of the record
// entirely, which is how these tests model a task with no time. Any other value, a string
// included, is stored as given.
QJsonObject task(const QString& id, const QString& type, const QJsonValue& publishTime, const QJsonArray& classes = {})
{
    QJsonObject t{{"taskId", id},
                  {"taskType", type},
                  {"content", QStringLiteral("任务%1").arg(id)},
                  {"userId", "10001"},
                  {"userName", QStringLiteral("王老师")},
                  {"courseName", QStringLiteral("语文")},
                  {"classes", classes}};
    if (!publishTime.isUndefined())
        t.insert("publishTime", publishTime);
    return t;
}

// Wraps items in a successful answer: state "1" with the items under taskItems. An empty array is
// still a success, so it models a teacher with nothing published rather than a failed load.
QJsonObject page(const QJsonArray& items) { return {{"state", "1"}, {"taskItems", items}}; }

// Fixture for the home screen. Each helper waits on the table's own refresh controls instead of
// sleeping, so each assertion runs only after the controller has applied the server's answer.
class Home : public CloudTeachTest {
protected:
    // Makes a new controller on every call and waits out its first load, so each test starts with
    // the first page already listed. The previous vc pointer is simply replaced.
    void open()
    {
        vc = new ZVCloudTeachViewController();
        openScreen(vc);
        waitLoaded();
    }
    void waitLoaded()
    {
        // The first load and every pull-down run under the header's refresh. The header stopping
        // means the answer, or the failure, has been applied to the list.
        waitFor([&] { return !vc->tableView()->refreshHeader()->isRefreshing(); });
    }
    void loadMore(int expected)
    {
        vc->tableView()->refreshFooter()->beginRefreshing();
        // expected is the total number of list requests, the first page's included, so loadMore(2)
        // waits for exactly one more page. The count check keeps the wait from passing before the
        // footer has even started refreshing.
        waitFor([&] { return server().requestCount(kTasks) >= expected && !vc->tableView()->refreshFooter()->isRefreshing(); });
    }
    ZVWorkListTableViewCell* card(int row)
    {
        // Rows only get cells while in view, so the row is scrolled to the top without animation
        // and the layout settled first. Without this, cellForRowAtIndexPath could return null for
        // rows further down.
        vc->tableView()->scrollToRowAtIndexPath({row, 0}, ui::TableViewScrollPosition::Top, false);
        h->settle();
        return static_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({row, 0}));
    }
    ZVCloudTeachViewController* vc = nullptr;
};

TEST_F(Home, TheTeachersFirstMenuRowOpensTheHomeWithThePublishedTasks)
{
    // This test builds its own 375×667 harness and goes through sign-in and the shell home, so the
    // screen is reached the way a teacher reaches it, not through open().
    h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const shelltest::Home home = shelltest::openHome(*h);
    vc = qobject_cast<ZVCloudTeachViewController*>(shelltest::shownScreen(home));
    ASSERT_NE(vc, nullptr);
    waitLoaded();
    EXPECT_EQ(vc->title(), QStringLiteral("云教学"));
    // No answer is queued here, so the server answers with its own list for this teacher, three
    // tasks. Other tests below lean on the same default list.
    ASSERT_EQ(vc->lists().size(), 3);
    EXPECT_EQ(vc->lists().first()->taskId(), QStringLiteral("5003"));
    EXPECT_EQ(vc->lists().first()->role, 1);
    EXPECT_EQ(vc->lists().first()->scene, ZVWorkSceneList);
    // The first page always sends timeline "0"; after it, the timeline becomes the publishTime of
    // the last listed task.
    EXPECT_EQ(server().lastRequest(kTasks).keys.value("timeline").toString(), QStringLiteral("0"));
    EXPECT_EQ(vc->timeline(), vc->lists().last()->publishTime);
    // The spacing is what is left of the 375-point width after 288 points, split in three: (375 −
    // 288) / 3 = 87 / 3 = 29.
    EXPECT_EQ(vc->spacing(), (375 - 288) / 3);
    h->screenshot(QStringLiteral("cloudteach_home"));
}

TEST_F(Home, TheNextPageSendsTheLastTasksTimeOrTheEmptyText)
{
    struct Case {
        QJsonValue lastTime;
        QString sent;
    };
    // The second task is the last one on the first page, so its time becomes the next page's key.
    // With a time, that time is sent unchanged; with no publishTime at all, the key is still sent,
    // but as the empty string rather than being dropped or sent as "0".
    const Case cases[]
        = {{QStringLiteral("1480000000000"), QStringLiteral("1480000000000")}, {QJsonValue::Undefined, QStringLiteral("")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        // Requests are cleared so that sent[0] and sent[1] belong to this case only.
        server().clearRequests();
        server().queueAnswer(kTasks, page({task("a1", "1", "1490000000000"), task("a2", "4", c.lastTime)}));
        open();
        server().queueAnswer(kTasks, page({task("a3", "1", "1470000000000")}));
        loadMore(2);
        const auto sent = server().requests(kTasks);
        ASSERT_EQ(sent.size(), 2u);
        // The key must stay a JSON string in both cases, never a number or null.
        EXPECT_TRUE(sent[1].keys.value("timeline").isString());
        EXPECT_EQ(sent[1].keys.value("timeline").toString(), c.sent);
        EXPECT_EQ(vc->lists().size(), 3);
        // After the second page the timeline moves on to that page's last task, a3, whichever key
        // was sent for it.
        EXPECT_EQ(vc->timeline(), QStringLiteral("1470000000000"));
        // Dropping the harness ends this case's screen, so the next case opens on a fresh one.
        h.reset();
    }
}

TEST_F(Home, ANextPageAskedBeforeAnyFirstPageSendsZero)
{
    signInTeacher();
    vc = new ZVCloudTeachViewController();
    // The server holds both requests: the first page is still out when more rows are asked.
    server().withState([&](dev::DevState&) {
        openScreen(vc);
        vc->tableView()->refreshFooter()->beginRefreshing();
        h->settle();
    });
    waitFor([&] { return server().requestCount(kTasks) == 2 && !vc->tableView()->refreshHeader()->isRefreshing(); });
    for (const auto& r : server().requests(kTasks))
        EXPECT_EQ(r.keys.value("timeline").toString(), QStringLiteral("0"));
}

TEST_F(Home, AnEmptyListShowsTheEmptyPageAndAFailedOneSaysWhyAndNeitherCoversTasksShown)
{
    struct Case {
        const char* name;
        bool fault;
    };
    // One case answers with an empty list and the other drops the connection. The same steps then
    // check both the first load and a later refresh over rows already shown.
    for (const Case c : {Case{"empty", false}, Case{"transport", true}}) {
        SCOPED_TRACE(c.name);
        if (c.fault)
            server().queueFault(kTasks, dev::Fault::Drop);
        else
            server().queueAnswer(kTasks, page({}));
        open();
        // An empty list says there is nothing; one that could not be loaded says why instead.
        EXPECT_EQ(h->hasText(QStringLiteral("暂无云教学内容")), !c.fault);
        // Only the transport failure puts up the reload page with its network text; the empty
        // answer shows the empty-page text instead. Neither case shows both.
        EXPECT_EQ(zvtest::shownReloadPage(*h) != nullptr, c.fault);
        EXPECT_EQ(h->hasText(QStringLiteral("网络异常")), c.fault);
        if (!c.fault)
            h->screenshot(QStringLiteral("cloudteach_home_empty"));

        // Over rows already shown the same answer changes nothing and shows no page.
        vc->tableView()->refreshHeader()->beginRefreshing();
        waitLoaded();
        ASSERT_EQ(vc->lists().size(), 3);
        EXPECT_FALSE(h->hasText(QStringLiteral("暂无云教学内容")));
        if (c.fault)
            server().queueFault(kTasks, dev::Fault::Drop);
        else
            server().queueAnswer(kTasks, page({}));
        // The same empty or dropped answer now arrives over shown rows. The rows must stay at
        // three, and no empty page may cover them.
        vc->tableView()->refreshHeader()->beginRefreshing();
        waitLoaded();
        EXPECT_EQ(vc->lists().size(), 3);
        EXPECT_FALSE(h->hasText(QStringLiteral("暂无云教学内容")));
        h.reset();
    }
}

TEST_F(Home, DeletingATaskSendsTheSignedInUserAndRemovesItsRow)
{
    open();
    // Row 1 is taken from the server's default list. Its id is kept so the later checks can prove
    // exactly that task left.
    const QString doomed = vc->lists()[1]->taskId();
    ZVWorkListTableViewCell* cell = card(1);
    ASSERT_NE(cell, nullptr);
    h->tap(cell->workInfoView()->operateButton());
    // Gives the action sheet time to appear before its 删除 action is tapped.
    h->advance(1);
    ASSERT_TRUE(h->tapAlertAction(QStringLiteral("删除")));
    waitFor([&] { return h->hudText() == QStringLiteral("操作成功!"); });
    const QJsonObject keys = server().lastRequest(kDelete).keys;
    EXPECT_EQ(keys.value("userId").toString(), QStringLiteral("10001"));
    EXPECT_FALSE(keys.value("token").toString().isEmpty());
    EXPECT_EQ(keys.value("taskId").toString(), doomed);
    // Whatever the card's own type, the delete request is expected to send taskType "7".
    EXPECT_EQ(keys.value("taskType").toString(), QStringLiteral("7"));
    // Both the model list and the table must drop the row, so that they keep the same row count.
    ASSERT_EQ(vc->lists().size(), 2);
    EXPECT_EQ(vc->tableView()->numberOfRowsInSection(0), 2);
    for (const auto& w : vc->lists())
        EXPECT_NE(w->taskId(), doomed);

    // A refusal keeps the row and shows the server's text, or "加载失败" without one.
    h->advance(2);
    for (const QString& message : {QStringLiteral("任务不存在"), QString()}) {
        // state "0" is a refusal. The first pass carries a message and the second carries an empty
        // one, which must fall back to "加载失败". In both, the list stays at two.
        server().queueAnswer(kDelete, {{"state", "0"}, {"message", message}});
        h->tap(card(0)->workInfoView()->operateButton());
        h->advance(1);
        ASSERT_TRUE(h->tapAlertAction(QStringLiteral("删除")));
        const QString shown = message.isEmpty() ? QStringLiteral("加载失败") : message;
        waitFor([&] { return h->hudText() == shown; });
        EXPECT_EQ(vc->lists().size(), 2);
        h->advance(2);
    }
}

// A deletion whose answer is lost is settled by the teacher's list of tasks: the task the school
// no longer lists leaves the home, told as deleted, at once or, when the list could not be read,
// on the next 删除, which sends nothing again (the school would refuse it as of no task).
TEST_F(Home, ALostDeletionIsSettledByTheTeachersList)
{
    using Loss = zvtest::UnreliableNetwork::Loss;
    struct Case {
        const char* name;
        // true: the list request after the lost answer succeeds. false: that request fails with a
        // server error too, so the outcome has to wait for the next tap.
        bool listRead;  // the list answers the question asked at once
    };
    const Case cases[] = {{"settled at once", true}, {"settled on the next tap", false}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = vc->lists().size();
        ASSERT_GE(before, 1);
        const QString doomed = vc->lists()[0]->taskId();
        const int sent = server().requestCount(kDelete);
        // Only the next delete answer is cut, after its head, so the request reaches the server
        // and the delete is done there, but the app never reads the result.
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kDelete, 1, Loss::CutAfterHead);
        if (!c.listRead)
            network.cutAnswer(kTasks, 1, Loss::ServerError);
        const auto tapDelete = [&] {
            h->tap(card(0)->workInfoView()->operateButton());
            h->advance(1);
            return h->tapAlertAction(QStringLiteral("删除"));
        };
        const int read = server().requestCount(kTasks);
        ASSERT_TRUE(tapDelete());
        // After the lost answer the controller asks for the teacher's list, and the test waits
        // until that answer, good or failed, has arrived.
        waitFor([&] { return answeredSince(kTasks, read); });
        if (!c.listRead) {
            // With the list unread, the deletion is reported as unanswered and the row stays. The
            // second 删除 then settles it from a list read that succeeds.
            EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
            EXPECT_EQ(vc->lists().size(), before);
            h->advance(2);
            ASSERT_TRUE(tapDelete());
        }
        waitFor([&] { return h->hudText() == QStringLiteral("操作成功!"); });
        // Exactly one delete request per case, even when 删除 was tapped twice; the settled case
        // sends nothing again.
        EXPECT_EQ(server().requestCount(kDelete), sent + 1);
        EXPECT_EQ(vc->lists().size(), before - 1);
        for (const auto& w : vc->lists())
            EXPECT_NE(w->taskId(), doomed);
        // The server's own table must show the task as deleted, so the row left the home because
        // the deletion really happened.
        EXPECT_EQ(zvtest::rowCount(server(), QStringLiteral("SELECT deleted FROM homework WHERE work_id = '%1'").arg(doomed)), 1);
        h->advance(2);
    }
}

// Tasks that carry the teacher's two action buttons, newest first, one class each.
QJsonArray checkableTasks(int count)
{
    // Every task goes to one class and has type "4", which gives the card its two action buttons.
    // The times fall 1000 ms apart, so k0 is the newest.
    const QJsonArray oneClass{QJsonObject{{"classId", "301"}, {"className", QStringLiteral("三年级1班")}}};
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(
            task(QStringLiteral("k%1").arg(i), QStringLiteral("4"), QString::number(1490000000000LL - i * 1000), oneClass));
    return items;
}

TEST_F(Home, DeletingACardKeepsTheCardsAroundItWhereTheyWere)
{
    server().queueAnswer(kTasks, page(checkableTasks(8)));
    open();
    ui::TableView* table = vc->tableView();
    // A card in the middle of the screen, its neighbour above partly in view.
    for (int row : {2, 4}) {
        SCOPED_TRACE(row);
        // The offset puts the row's top 150 points below the top of the visible area, so the row
        // above is partly in view.
        const double top = table->rectForRowAtIndexPath({row, 0}).y();
        table->setContentOffset({0, top - 150});
        h->settle();
        const ui::Point offset = table->contentOffset();
        auto* doomed = static_cast<ZVWorkListTableViewCell*>(table->cellForRowAtIndexPath({row, 0}));
        auto* above = table->cellForRowAtIndexPath({row - 1, 0});
        ASSERT_NE(doomed, nullptr);
        ASSERT_NE(above, nullptr);
        // Window frames are taken before the delete, so the checks afterwards compare real
        // on-screen positions, not the table's own coordinates.
        const ui::Rect doomedAt = doomed->frameInWindow(), aboveAt = above->frameInWindow();
        const QString next = vc->lists()[row + 1]->taskId();

        server().queueAnswer(kDelete, {{"state", "1"}});
        h->tap(doomed->workInfoView()->operateButton());
        h->advance(1);
        ASSERT_TRUE(h->tapAlertAction(QStringLiteral("删除")));
        waitFor([&] { return h->hudText() == QStringLiteral("操作成功!"); });
        h->advance(1);

        // The scroll offset may not move: the card above stays exactly where it was, and the next
        // card slides up into the deleted card's y position.
        EXPECT_EQ(table->contentOffset().y, offset.y);
        ASSERT_NE(table->cellForRowAtIndexPath({row - 1, 0}), nullptr);
        EXPECT_EQ(table->cellForRowAtIndexPath({row - 1, 0})->frameInWindow(), aboveAt);
        // The card that followed takes the deleted one's place.
        EXPECT_EQ(vc->lists()[row]->taskId(), next);
        ASSERT_NE(table->cellForRowAtIndexPath({row, 0}), nullptr);
        EXPECT_EQ(table->cellForRowAtIndexPath({row, 0})->frameInWindow().y(), doomedAt.y());
        h->advance(2);
    }
}

TEST_F(Home, AtTheEndOfTheListTheLastCardsButtonsLieClearOfTheAddButton)
{
    server().queueAnswer(kTasks, page(checkableTasks(4)));
    open();
    ui::TableView* table = vc->tableView();
    // Four tasks must be taller than the table, or reaching the end would not scroll and the
    // footer check below would mean nothing.
    ASSERT_GT(table->contentSize().height, table->height());
    // Reaching the end asks for more: there is none.
    server().queueAnswer(kTasks, page({}));
    const int before = server().requestCount(kTasks);
    table->setContentOffset(table->maximumContentOffset());
    waitFor([&] { return answeredSince(kTasks, before) && !table->refreshFooter()->isRefreshing(); });
    // The test scrolls to the end a second time, after the footer has finished, so the last card
    // sits at the true bottom of the content.
    table->setContentOffset(table->maximumContentOffset());
    h->settle();

    const int last = int(vc->lists().size()) - 1;
    auto* cell = static_cast<ZVWorkListTableViewCell*>(table->cellForRowAtIndexPath({last, 0}));
    ASSERT_NE(cell, nullptr);
    const ui::Rect plus = vc->addButton()->frameInWindow();
    const ui::Rect list = table->frameInWindow();
    for (ui::Button* button : {cell->fastCheck(), cell->checkWork()}) {
        SCOPED_TRACE(button->currentTitle().toStdString());
        ASSERT_FALSE(button->isHidden());
        const ui::Rect at = button->frameInWindow();
        // Neither action button may lie under the floating add button, and both must end above the
        // bottom of the table.
        EXPECT_FALSE(at.intersects(plus));
        EXPECT_LE(at.maxY(), list.maxY());
    }
    h->screenshot(QStringLiteral("cloudteach_home_end"));

    // A tap on 检查作业 opens the completion detail, not the add panel.
    const ui::Rect check = cell->checkWork()->frameInWindow();
    // The test taps by point rather than by button, so whichever view is on top at that spot gets
    // the touch. This proves the add button does not take it.
    h->tapAt({check.midX(), check.midY()});
    h->advance(1);
    EXPECT_TRUE(vc->addView()->isHidden());
    EXPECT_NE(qobject_cast<ZVWorkFinshDetailViewController*>(nav->topViewController()), nullptr);
}

TEST_F(Home, TheClassChipOpensTheOverlayOnlyForTwoClassesOrMore)
{
    open();
    // Row 0 went to one class, row 1 to two.
    ASSERT_EQ(vc->lists()[0]->classes.size(), 1);
    ASSERT_EQ(vc->lists()[1]->classes.size(), 2);
    // One class gives the overlay nothing to show, so tapping the chip must leave it closed.
    h->tap(card(0)->grade());
    EXPECT_FALSE(vc->classOverlay()->isShown());
    h->tap(card(1)->grade());
    ASSERT_TRUE(vc->classOverlay()->isShown());
    EXPECT_TRUE(h->hasText(QStringLiteral("查看发送的班级")));
    for (const auto& c : vc->lists()[1]->classes)
        EXPECT_TRUE(h->hasText(c->className)) << c->className.toStdString();
    h->screenshot(QStringLiteral("cloudteach_home_classes"));
    // The point lies outside the overlay's content, so the tap is a tap on its backdrop, which
    // closes it.
    h->tapAt({5, 640});
    EXPECT_FALSE(vc->classOverlay()->isShown());
}

TEST_F(Home, TheCheckButtonOpensTheCompletionDetailOfTheFirstClass)
{
    open();
    const auto work = vc->lists()[1];
    h->tap(card(1)->checkWork());
    h->advance(1);
    auto* detail = qobject_cast<ZVWorkFinshDetailViewController*>(nav->topViewController());
    ASSERT_NE(detail, nullptr);
    // The pushed detail must get exactly what paramForFinishDetail builds for this task. It takes
    // its classId from the task's first class, and all of the task's classes are handed over.
    EXPECT_EQ(detail->param(), ZVCloudTeachViewController::paramForFinishDetail(*work));
    EXPECT_EQ(detail->param().value("classId").toString(), work->classes.first()->classId);
    EXPECT_EQ(detail->classes().size(), 2);
}

TEST_F(Home, DetailParametersStopAtTheFirstMissingValue)
{
    struct Case {
        QJsonObject record;
        QStringList keys;
    };
    const QJsonArray oneClass{QJsonObject{{"classId", "302"}, {"className", QStringLiteral("三年级2班")}}};
    // Parameters are filled in the order workId, workType, classId with className, and userId, and
    // they stop at the first value that is missing. In the third case taskType is missing, so only
    // workId is set even though classes are present. In the fourth case userId is missing, so four
    // keys remain.
    const Case cases[] = {
        {{{"taskId", "t1"}, {"taskType", "4"}, {"userId", "10001"}, {"classes", oneClass}},
         {"workId", "workType", "classId", "className", "userId"}},
        {{{"taskId", "t1"}, {"taskType", "4"}, {"userId", "10001"}}, {"workId", "workType"}},
        {{{"taskId", "t1"}, {"userId", "10001"}, {"classes", oneClass}}, {"workId"}},
        {{{"taskId", "t1"}, {"taskType", "4"}, {"classes", oneClass}}, {"workId", "workType", "classId", "className"}},
    };
    for (const Case& c : cases) {
        auto work = ZVModel::objectWithKeyValues<ZVWork>(c.record);
        // QJsonObject returns its keys in sorted order, so the expected list is sorted before the
        // two are compared.
        EXPECT_EQ(ZVCloudTeachViewController::paramForFinishDetail(*work).keys(), [&] {
            QStringList sorted = c.keys;
            sorted.sort();
            return sorted;
        }());
    }
}

TEST_F(Home, PicturesOpenFullSizeExceptForCourseware)
{
    const QString base = ZVConfig::fileURL() + QStringLiteral("/");
    // Both pictures are given under the file server's base. Only the first sits under images/dl/,
    // so only its address has a thumbnail part to rewrite.
    const QJsonArray pictures{
        QJsonObject{{"fileType", "6"}, {"url", base + "images/dl/a.png"}, {"smallUrl", base + "images/dl/a.png"}},
        QJsonObject{{"fileType", "6"}, {"url", base + "files/images/board.png"}, {"smallUrl", base + "files/images/board.png"}}};
    // The two tasks carry the same pictures. Type "6" opens its pictures, and type "5",
    // courseware, is expected not to open them.
    QJsonObject board = task("b1", "6", "1490000000000");
    board.insert("resources", pictures);
    QJsonObject courseware = task("c1", "5", "1480000000000");
    courseware.insert("resources", pictures);
    server().queueAnswer(kTasks, page({board, courseware}));
    open();

    ZVWorkListTableViewCell* cell = card(1);
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->imageShowView()->tiles().isEmpty());
    h->tap(cell->imageShowView()->tiles().first());
    h->advance(1);
    // Tapping a courseware picture presents nothing at all.
    EXPECT_EQ(nav->presentedViewController(), nullptr);

    cell = card(0);
    ASSERT_EQ(cell->imageShowView()->tiles().size(), 2);
    h->tap(cell->imageShowView()->tiles()[1]);
    h->advance(1);
    auto* browser = qobject_cast<ui::PhotoBrowser*>(nav->presentedViewController());
    ASSERT_NE(browser, nullptr);
    // The browser opens at the tapped tile, index 1, and holds every picture of the task.
    EXPECT_EQ(browser->currentIndex(), 1);
    ASSERT_EQ(browser->count(), 2);
    // images/dl/a.png is shown as images/a.png. The board picture had no dl part and keeps its
    // address unchanged.
    EXPECT_EQ(browser->photos()[0].url, base + "images/a.png");
    EXPECT_EQ(browser->photos()[1].url, base + "files/images/board.png");
}

TEST_F(Home, AQuickCorrectionMarksOnlyTheFirstTaskWithThatId)
{
    // The times are "3", "2" and "1", so the order stays 7, 07, 8. Ids "7" and "07" differ as
    // text.
    server().queueAnswer(kTasks, page({task("7", "1", "3"), task("07", "4", "2"), task("8", "1", "1")}));
    open();
    h->tap(card(0)->fastCheck());
    h->advance(1);
    auto* quick = qobject_cast<ZVCloudTeachStandIn*>(nav->topViewController());
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->className(), QStringLiteral("ZVQuickCheckWorkViewController"));
    EXPECT_EQ(quick->given().value("workId").toString(), QStringLiteral("7"));
    EXPECT_EQ(quick->given().value("workType").toString(), QStringLiteral("1"));
    nav->popViewControllerAnimated(false);
    // The callback is fed "007". The test expects it to mark row 0, whose id is "7", and to leave
    // row 1 ("07") and row 2 unmarked. A correction status of "2" is the mark.
    vc->didFastCheckWithWorkId(nullptr, QStringLiteral("007"));
    EXPECT_EQ(vc->lists()[0]->correctStatus, QStringLiteral("2"));
    EXPECT_NE(vc->lists()[1]->correctStatus, QStringLiteral("2"));
    EXPECT_NE(vc->lists()[2]->correctStatus, QStringLiteral("2"));
}

TEST_F(Home, WithTheHomeworkScreensRegisteredQuickCorrectionIsTheRealScreen)
{
    registerHomeworkScreens();
    // The registry outlives the test: the other tests expect the stand-in.
    const auto forget = qScopeGuard([] {
        ZVScreenRegistry::unregisterScreen(QStringLiteral("ZVQuickCheckWorkViewController"));
        ZVScreenRegistry::unregisterScreen(QStringLiteral("ZVWorkManageViewController"));
    });
    server().queueAnswer(kTasks, page({task("7", "4", "3"), task("8", "1", "1")}));
    open();
    h->tap(card(0)->fastCheck());
    h->advance(1);
    auto* quick = qobject_cast<ZVQuickCheckWorkViewController*>(nav->topViewController());
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->workId(), QStringLiteral("7"));
    EXPECT_EQ(quick->workType(), QStringLiteral("4"));
    // The controller must be set as the real screen's delegate; otherwise a finished correction
    // could not mark its card.
    EXPECT_EQ(quick->delegate(), static_cast<ZVQuickCheckWorkViewControllerDelegate*>(vc));

    const QString path = QStringLiteral("workManager/quicklyCorrect");
    server().queueAnswer(path, {{"state", "1"}});
    h->typeText(quick->textView(), QStringLiteral("很认真"));
    h->tap(quick->rightButton());
    // Sending the comment pops back to the home. The checks below then show that only the card
    // whose id was sent gets status "2".
    waitFor([&] { return nav->topViewController() == vc; });
    EXPECT_EQ(server().lastRequest(path).keys.value("workId").toString(), QStringLiteral("7"));
    EXPECT_EQ(vc->lists()[0]->correctStatus, QStringLiteral("2"));
    EXPECT_NE(vc->lists()[1]->correctStatus, QStringLiteral("2"));
}

TEST_F(Home, TheAddPanelsButtonsOpenTheLessonPickerOrTheResourceHome)
{
    open();
    EXPECT_TRUE(vc->addView()->isHidden());
    // The panel is added to the navigation view, so it lies over the whole navigation screen
    // rather than inside the list.
    EXPECT_EQ(vc->addView()->superview(), nav->view());
    for (int tag = 0; tag < ZVCloudTeachViewController::kKindButtonCount; ++tag) {
        SCOPED_TRACE(tag);
        h->tap(vc->addButton());
        h->advance(0.5);
        ASSERT_FALSE(vc->addView()->isHidden());
        if (tag == 0)
            h->screenshot(QStringLiteral("cloudteach_home_add_panel"));
        // Each kind button's tag is its index. The next screen is chosen by that tag.
        EXPECT_EQ(vc->kindButton(tag)->tag(), tag);
        h->tap(vc->kindButton(tag));
        h->advance(1);
        EXPECT_TRUE(vc->addView()->isHidden());
        // Tags 0 to 5 open the lesson picker with the tag as its kind. Any higher tag opens the
        // resource home, whose list must load before going back.
        if (tag < 6) {
            auto* lessons = qobject_cast<ZVAccessoryViewController*>(nav->topViewController());
            ASSERT_NE(lessons, nullptr);
            EXPECT_EQ(lessons->accessoryType(), unsigned(tag));
            waitForAnswer();
        } else {
            auto* resources = qobject_cast<ZVResourceHomeViewController*>(nav->topViewController());
            ASSERT_NE(resources, nullptr);
            waitFor([&] { return !resources->dataSource().isEmpty(); });
        }
        nav->popViewControllerAnimated(false);
        h->advance(1);
    }
    // The cancel control closes the panel.
    h->tap(vc->addButton());
    h->advance(0.5);
    h->tap(vc->cancelButton());
    h->advance(0.5);
    EXPECT_TRUE(vc->addView()->isHidden());
}

TEST_F(Home, APublishedTaskReloadsTheList)
{
    open();
    const int before = server().requestCount(kTasks);
    // Posting this name behaves like a publication. It reloads from the first page, so the
    // timeline is sent as "0" again.
    platform::NotificationCenter::defaultCenter().post(QLatin1String(ZVCloudTeachViewController::kRequestCloudTeachData));
    waitFor([&] { return server().requestCount(kTasks) == before + 1 && !vc->tableView()->refreshHeader()->isRefreshing(); });
    EXPECT_EQ(server().lastRequest(kTasks).keys.value("timeline").toString(), QStringLiteral("0"));
}

// Tasks t1…tN, one a minute apart, the newest first, from `from` on.
QJsonArray tasks(int from, int to)
{
    QJsonArray list;
    for (int i = from; i <= to; ++i)
        list.append(task(QStringLiteral("t%1").arg(i), QStringLiteral("1"), QString::number(1765500000000 - i * 60000)));
    return list;
}

// a is taken by value, so the callers' arrays are left unchanged.
QJsonArray joined(QJsonArray a, const QJsonArray& b)
{
    for (const QJsonValue& v : b)
        a.append(v);
    return a;
}

// The teacher reads the list well down when a change reloads it in view: the cards in view stay
// where they were, whatever came or went above them, and cards loaded past the first page stay
// listed. A published task shows where the teacher reads too.
TEST_F(Home, AReloadInViewKeepsTheTeachersPlace)
{
    struct Case {
        const char* name;
        QJsonArray first; // the first page
        QJsonArray more; // the next page the teacher loaded, if any
        QList<QJsonArray> again; // what the school answers to the reload, page by page
        // A publication posts a change and then this name, and both together must cause only one
        // reload.
        bool published; // "RequestCloudTeachData" after the change, as a publication posts both
        double readAt; // how far the teacher has scrolled
    };
    // readAt is far enough down that the rows in view lie below the changed ones. In the last
    // case, 2200 lies past the first ten cards, so the reload has to ask for both pages again to
    // keep the teacher's rows listed.
    const Case cases[] = {
        {"the same tasks", tasks(1, 8), {}, {tasks(1, 8)}, false, 700},
        {"a task published above", tasks(1, 8), {}, {joined(tasks(0, 0), tasks(1, 8))}, true, 700},
        {"a task above deleted", tasks(1, 8), {}, {joined(tasks(1, 1), tasks(3, 8))}, false, 700},
        {"a second page loaded", tasks(1, 10), tasks(11, 13), {tasks(1, 10), tasks(11, 13)}, false, 2200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearRequests();
        server().queueAnswer(kTasks, page(c.first));
        open();
        if (!c.more.isEmpty()) {
            server().queueAnswer(kTasks, page(c.more));
            loadMore(2);
        }
        ASSERT_EQ(vc->lists().size(), c.first.size() + c.more.size());
        vc->tableView()->setContentOffset({0, c.readAt});
        h->settle();
        const auto taskOf = [&](int row) { return vc->lists()[row]->taskId(); };
        const auto rowOf = [&](const QString& id) {
            for (int row = 0; row < vc->lists().size(); ++row)
                if (vc->lists()[row]->taskId() == id)
                    return row;
            return -1;
        };
        // Records the top of each card in view, by task id. The check after the reload finds each
        // card by that id, so rows that moved index still compare correctly.
        const QHash<QString, double> seen = zvtest::rowTopsInView(vc->tableView(), taskOf);
        ASSERT_GE(seen.size(), 2);

        for (const QJsonArray& answer : c.again)
            server().queueAnswer(kTasks, page(answer));
        const int before = server().requestCount(kTasks);
        // A publication tells its change, then the published task: one reload.
        ZVWorkChange::post(nullptr);
        if (c.published)
            platform::NotificationCenter::defaultCenter().post(QLatin1String(ZVCloudTeachViewController::kRequestCloudTeachData));
        waitFor([&] { return answeredSince(kTasks, before); });
        h->advance(1);
        // One request per page the reload must fetch: one for a single page, two when a second
        // page was loaded. A published task adds none.
        EXPECT_EQ(server().requestCount(kTasks), before + int(c.again.size()));
        qsizetype listed = 0;
        for (const QJsonArray& answer : c.again)
            listed += answer.size();
        ASSERT_EQ(vc->lists().size(), listed);
        zvtest::expectRowsWhereTheyWere(vc->tableView(), seen, rowOf);
        h.reset();
    }
}

TEST_F(Home, ThumbnailAddressesBecomeFullSize)
{
    const QString base = ZVConfig::fileURL() + QStringLiteral("/");
    const std::pair<QString, QString> cases[] = {
        {base + "images/dl/x.png", base + "images/x.png"},
        {base + "images/x.png", base + "images/x.png"},
        {QStringLiteral("http://elsewhere/images/dl/x.png"), QStringLiteral("http://elsewhere/images/dl/x.png")},
    };
    // Only addresses under the file server's base with images/dl/ lose the dl part. An address
    // already full-size, or one on another host, passes through unchanged.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ZVCloudTeachViewController::fullSizeAddress(in), out);
}

TEST_F(Home, ACardsVoiceNotePlaysAndStopsAndStopsWhenItsTaskIsDeleted)
{
    // The fake player records each URL it is given. The factory is reset at the end of the test.
    zvtest::FakeMoviePlayer::install();
    const QString audio = ZVConfig::fileURL() + QStringLiteral("/files/work/voice.mp3");
    QJsonObject voiced = task(QStringLiteral("t1"), QStringLiteral("2"), QStringLiteral("1765500000000"));
    voiced.insert("audio", audio);
    server().queueAnswer(kTasks,
                         page({voiced, task(QStringLiteral("t2"), QStringLiteral("2"), QStringLiteral("1765400000000"))}));
    open();
    ZVWorkListTableViewCell* cell = card(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->audioView()->isHidden());
    h->tap(cell->audioView()->playButton());
    zvtest::FakeMoviePlayer* played = zvtest::FakeMoviePlayer::last();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->contentURL(), audio);
    // Playing is tracked by row index, 0 here, and the play button shows its selected state for as
    // long as it plays.
    EXPECT_TRUE(vc->player()->isPlayingWithIndex(0));
    EXPECT_TRUE(cell->audioView()->playButton()->isSelected());

    // The playing strip again stops the play.
    h->tap(cell->audioView()->playButton());
    EXPECT_FALSE(vc->player()->isPlayingWithIndex(0));
    EXPECT_FALSE(cell->audioView()->playButton()->isSelected());

    // Deleting the task whose note plays stops it first.
    h->tap(cell->audioView()->playButton());
    ASSERT_TRUE(vc->player()->isPlayingWithIndex(0));
    server().queueAnswer(kDelete, {{"state", "1"}});
    h->tap(cell->workInfoView()->operateButton());
    h->advance(1);
    ASSERT_TRUE(h->tapAlertAction(QStringLiteral("删除")));
    waitFor([&] { return h->hudText() == QStringLiteral("操作成功!"); });
    EXPECT_FALSE(vc->player()->isPlayingWithIndex(0));
    EXPECT_EQ(vc->lists().size(), 1);

    // A note playing when a change reloads the list in view, and its task has gone with every
    // other: it stops with its card.
    voiced.insert("taskId", QStringLiteral("t3"));
    server().queueAnswer(kTasks, page({voiced}));
    vc->tableView()->refreshHeader()->beginRefreshing();
    waitFor([&] {
        return !vc->tableView()->refreshHeader()->isRefreshing() && vc->lists().size() == 1 && vc->lists()[0]->taskId() == u"t3";
    });
    h->settle();
    cell = card(0);
    ASSERT_NE(cell, nullptr);
    h->tap(cell->audioView()->playButton());
    ASSERT_TRUE(vc->player()->isPlayingWithIndex(0));
    const int before = server().requestCount(kTasks);
    // An empty answer to the change's reload removes every card, the playing one too, and its play
    // must stop with it.
    server().queueAnswer(kTasks, page({}));
    ZVWorkChange::post(nullptr);
    waitFor([&] { return answeredSince(kTasks, before); });
    h->settle();
    EXPECT_TRUE(vc->lists().isEmpty());
    EXPECT_FALSE(vc->player()->isPlayingWithIndex(0));
    platform::MoviePlayer::setFactory({});
}

} // namespace ZVCloudTeachViewControllerTest
