// The cloud-teaching home against the local server's one model, with nothing queued: each task
// card opens a completion detail that counts the card's class, a hand-in moves the card's
// count as it moves 作业管理's, a task deleted on the home leaves the student's list, and a
// task scheduled for later reaches the student's list only once the server's clock passes it.
#include "ToolCallTest.h"
#include "CloudTeachScreens.h"
#include "AlertController.h"
#include "Button.h"
#include "Label.h"
#include "RefreshHeader.h"
#include "ShellSupport.h"
#include "ZVBaseHTTPTool.h"
#include "ZVCheckAllWorkViewController.h"
#include "ZVCloudHomeworkViewController.h"
#include "ZVCloudTeachViewController.h"
#include "ZVCloudWorkScreens.h"
#include "ZVHomeworkScreens.h"
#include "ZVQuickCheckWorkViewController.h"
#include "ZVScreenRegistry.h"
#include "TextView.h"
#include "ZVPreviewWorkContext.h"
#include "ZVWorkFinshDetailViewController.h"
#include "ZVWorkInfoView.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkManageViewController.h"
#include "model/DevDatabase.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace CloudTeachHomeworkRoadTest {

using cloudteachtest::CloudTeachTest;

constexpr qint64 kHour = 3600 * 1000;

class HomeworkRoad : public CloudTeachTest {
protected:
    void openHome()
    {
        vc = new ZVCloudTeachViewController();
        openScreen(vc);
        waitFor([&] { return !vc->tableView()->refreshHeader()->isRefreshing() && !vc->lists().isEmpty(); });
    }
    ZVWorkListTableViewCell* card(int row)
    {
        vc->tableView()->scrollToRowAtIndexPath({row, 0}, ui::TableViewScrollPosition::Top, false);
        h->settle();
        return static_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({row, 0}));
    }
    // Opens the row's completion detail and waits for its numbers; the shown "已完成(x/y)".
    QString openCompletionDetail(int row)
    {
        h->tap(card(row)->checkWork());
        h->advance(1);
        auto* detail = qobject_cast<ZVWorkFinshDetailViewController*>(nav->topViewController());
        if (!detail)
            return QStringLiteral("no detail");
        EXPECT_TRUE(zvtest::waitUntil([&] { return detail->finishWork() && h->hudText().isEmpty(); }));
        h->settle();
        return detail->previewWork()->finishLabel()->text();
    }
    bool request(const QString& path, const QJsonObject& keys)
    {
        return zvtest::requestAccepted(path, keys);
    }
    bool publish(const QString& content, const QString& publishTime = {})
    {
        return request(QStringLiteral("cloudteach/PublishTask"),
                       {{"unitId", "70007"}, {"taskType", "4"}, {"taskItemIds", ""}, {"publishTime", publishTime}, {"workType", ""},
                        {"requireCommitTime", "1"}, {"requireCommitType", "1"}, {"needArchive", "0"}, {"panfileIds", ""}, {"englishWords", ""},
                        {"content", content}, {"classes", QJsonArray{"302"}}});
    }
    // The contents on the student's "云作业" list, as the student's home shows it.
    QStringList studentsList()
    {
        auto student = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        ZVCloudHomeworkViewController* list = openStudentsList(*student);
        if (!list)
            return {QStringLiteral("no list")};
        QStringList contents;
        for (const auto& w : list->listOfTab(0))
            contents << w->content();
        return contents;
    }
    ZVCloudTeachViewController* vc = nullptr;
};

TEST_F(HomeworkRoad, EveryDemoTaskOpensItsCompletionDetailCountingTheCardsClass)
{
    // 5003 (三年级二班: 3 of 11), 5002 (its first class, 三年级二班: 6 of 11), 5001 (8 of 11).
    const QStringList expected{QStringLiteral("已完成(3/11)"), QStringLiteral("已完成(6/11)"), QStringLiteral("已完成(8/11)")};
    int opened = 0;
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        openHome();
        ASSERT_EQ(vc->lists().size(), 3);
        // A courseware card (5001) offers no check button; the server's test opens its detail.
        if (card(row)->checkWork()->isHidden()) {
            h.reset();
            continue;
        }
        ++opened;
        EXPECT_EQ(openCompletionDetail(row), expected[row]);
        if (row == 0)
            h->screenshot(QStringLiteral("cloudteach_road_demo_task_detail"));
        h.reset();
    }
    EXPECT_GE(opened, 2);
}

TEST_F(HomeworkRoad, AHandInMovesTheCardsCountAsItMovesTheCompletionDetail)
{
    signInTeacher();
    ASSERT_TRUE(publish(QStringLiteral("朗读课文")));
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    QString taskId;
    server().withState([&](dev::DevState& s) {
        dev::Sql q(s, QStringLiteral("SELECT work_id FROM homework WHERE content = ?"));
        q.bind(QStringLiteral("朗读课文"));
        if (q.next())
            taskId = q.text(0);
    });
    ASSERT_FALSE(taskId.isEmpty());
    ASSERT_TRUE(request(QStringLiteral("cloudWork/CommitCloudWork"), {{"workId", taskId}, {"workType", "4"}, {"content", "读完了"}, {"files", QJsonArray()}}));
    signInTeacher();
    openHome();
    ASSERT_EQ(vc->lists().first()->taskId(), taskId);
    EXPECT_EQ(vc->lists().first()->finishedCount(), QStringLiteral("1"));
    EXPECT_EQ(vc->lists().first()->studentCount(), QStringLiteral("11"));
    EXPECT_EQ(openCompletionDetail(0), QStringLiteral("已完成(1/11)"));
}

// The home finds the card a quick correction reports by its id read as an integer: the demo
// tasks' ids tell their cards apart that way.
TEST_F(HomeworkRoad, AQuickCorrectionOfADemoTaskMarksItsOwnCard)
{
    registerHomeworkScreens();
    const auto forget = qScopeGuard([] {
        ZVScreenRegistry::unregisterScreen(QStringLiteral("ZVQuickCheckWorkViewController"));
        ZVScreenRegistry::unregisterScreen(QStringLiteral("ZVWorkManageViewController"));
    });
    openHome();
    ASSERT_GE(vc->lists().size(), 2);
    const QString firstBefore = vc->lists()[0]->correctStatus;
    ASSERT_FALSE(card(1)->fastCheck()->isHidden());
    h->tap(card(1)->fastCheck());
    h->advance(1);
    auto* quick = qobject_cast<ZVQuickCheckWorkViewController*>(nav->topViewController());
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->workId(), vc->lists()[1]->taskId());
    h->typeText(quick->textView(), QStringLiteral("读得很流利"));
    h->tap(quick->rightButton());
    waitFor([&] { return nav->topViewController() == vc; });
    h->advance(1);
    EXPECT_EQ(vc->lists()[1]->correctStatus, QStringLiteral("2"));
    EXPECT_EQ(vc->lists()[0]->correctStatus, firstBefore);
    // The card no longer offers the correction made, neither now nor once the home has asked
    // the server again.
    const QString corrected = vc->lists()[1]->taskId();
    const auto offersCorrection = [&] {
        for (int row = 0; row < vc->lists().size(); ++row) {
            if (vc->lists()[row]->taskId() != corrected)
                continue;
            ui::Button* button = card(row)->fastCheck();
            return button->isEnabled() || button->currentTitle() != QStringLiteral("已批阅");
        }
        ADD_FAILURE() << "the corrected task left the list";
        return true;
    };
    EXPECT_FALSE(offersCorrection());
    const int loads = server().requestCount(QStringLiteral("cloudteach/GetMyTasks"));
    vc->tableView()->refreshHeader()->beginRefreshing();
    waitFor([&] { return server().requestCount(QStringLiteral("cloudteach/GetMyTasks")) > loads
                         && !vc->tableView()->refreshHeader()->isRefreshing(); });
    h->settle();
    EXPECT_FALSE(offersCorrection());
}

TEST_F(HomeworkRoad, ATaskDeletedOnTheHomeLeavesTheStudentsList)
{
    ASSERT_TRUE(studentsList().contains(QStringLiteral("预习《秋天的雨》,圈出文中的生字,朗读课文三遍。")));
    signInTeacher();
    openHome();
    ASSERT_EQ(vc->lists().first()->taskId(), QStringLiteral("5003"));
    h->tap(card(0)->workInfoView()->operateButton());
    h->advance(1);
    ASSERT_TRUE(h->tapAlertAction(QStringLiteral("删除")));
    waitFor([&] { return h->hudText() == QStringLiteral("操作成功!"); });
    h.reset();
    EXPECT_FALSE(studentsList().contains(QStringLiteral("预习《秋天的雨》,圈出文中的生字,朗读课文三遍。")));
}

TEST_F(HomeworkRoad, AScheduledTaskReachesTheStudentsListOnlyOnceTheClockPassesIt)
{
    const qint64 start = server().now();
    server().setClock(start);
    signInTeacher();
    ASSERT_TRUE(publish(QStringLiteral("明天早上的预习"), QString::number(start + 12 * kHour)));
    EXPECT_FALSE(studentsList().contains(QStringLiteral("明天早上的预习")));
    server().advanceClock(12 * kHour);
    EXPECT_TRUE(studentsList().contains(QStringLiteral("明天早上的预习")));
}

// 云教学 and 作业管理 each keep their list of tasks in a stack of their own. A change made on one
// of them shows on the other when the teacher comes back to it, as the school has it: the list
// that comes back into view asks the school again.
TEST_F(HomeworkRoad, AChangeMadeOnOneListShowsOnTheOtherWhenTheTeacherComesBack)
{
    registerHomeworkScreens();
    const auto forget = qScopeGuard([] {
        ZVScreenRegistry::unregisterScreen(QStringLiteral("ZVQuickCheckWorkViewController"));
        ZVScreenRegistry::unregisterScreen(QStringLiteral("ZVWorkManageViewController"));
    });
    h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
    signInTeacher();
    // Enough tasks on both lists for every case to change one of its own, two of them with a
    // hand-in to correct.
    const QStringList contents{QStringLiteral("第一次的预习"), QStringLiteral("第二次的预习"), QStringLiteral("第三次的预习")};
    for (const QString& content : contents)
        ASSERT_TRUE(publish(content));
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    for (const QString& content : contents.mid(0, 2)) {
        QString taskId;
        server().withState([&](dev::DevState& s) {
            taskId = dev::Sql::scalar(s, QStringLiteral("SELECT work_id FROM homework WHERE content = ?"), {content}).toString();
        });
        ASSERT_TRUE(request(QStringLiteral("cloudWork/CommitCloudWork"),
                            {{"workId", taskId}, {"workType", "4"}, {"content", "读完了"}, {"files", QJsonArray()}}));
    }
    signInTeacher();
    const shelltest::Home home = shelltest::openHome(*h);
    struct List {
        QString title;
        ui::ViewController* screen = nullptr;
        ui::TableView* table = nullptr;
        std::function<QList<std::shared_ptr<ZVWork>>()> works;
    };
    List teach, manage;
    teach.title = QStringLiteral("云教学");
    manage.title = QStringLiteral("作业管理");
    // Brings the list into view and waits until it has what it asked for.
    const auto show = [&](List& list) {
        ASSERT_TRUE(shelltest::chooseMenuRow(*h, home, list.title));
        nav = qobject_cast<ZVNavigationController*>(home.container->contentViewController());
        ASSERT_NE(nav, nullptr);
        if (!list.screen) {
            list.screen = nav->viewControllers().first();
            if (auto* t = qobject_cast<ZVCloudTeachViewController*>(list.screen)) {
                list.table = t->tableView();
                list.works = [t] { return t->lists(); };
            } else if (auto* m = qobject_cast<ZVWorkManageViewController*>(list.screen)) {
                list.table = m->tableView();
                list.works = [m] { return m->listOfTab(0); };
            }
            ASSERT_NE(list.table, nullptr) << list.title.toStdString();
        }
        ASSERT_EQ(nav->topViewController(), list.screen);
        waitFor([&] {
            return pendingReplies().isEmpty() && !list.table->refreshHeader()->isRefreshing() && !list.works().isEmpty();
        });
    };
    const auto rowOf = [](const List& list, const QString& taskId) {
        const auto works = list.works();
        for (int row = 0; row < works.size(); ++row)
            if (works[row] && works[row]->taskId() == taskId)
                return row;
        return -1;
    };
    const auto cardOf = [&](const List& list, const QString& taskId) -> ZVWorkListTableViewCell* {
        const int row = rowOf(list, taskId);
        if (row < 0)
            return nullptr;
        list.table->scrollToRowAtIndexPath({row, 0}, ui::TableViewScrollPosition::Top, false);
        h->settle();
        return static_cast<ZVWorkListTableViewCell*>(list.table->cellForRowAtIndexPath({row, 0}));
    };
    const auto offersCorrection = [&](const List& list, const QString& taskId) {
        ZVWorkListTableViewCell* card = cardOf(list, taskId);
        return card && !card->fastCheck()->isHidden() && card->fastCheck()->isEnabled()
            && card->fastCheck()->currentTitle() != QStringLiteral("已批阅");
    };
    // A task of the list in view that the other list shows too; when asked for, one with
    // hand-ins that still wait for a correction.
    const auto sharedTask = [&](const List& shown, const List& other, bool uncorrected) {
        for (const auto& w : shown.works())
            if (w && rowOf(other, w->taskId()) >= 0
                && (!uncorrected || (w->finishedCount().toInt() > 0 && offersCorrection(shown, w->taskId()))))
                return w->taskId();
        return QString();
    };
    show(manage);
    show(teach);

    const auto quickCorrection = [&](List& list, const QString& taskId) {
        ASSERT_TRUE(offersCorrection(list, taskId));
        h->tap(cardOf(list, taskId)->fastCheck());
        h->advance(1);
        auto* quick = qobject_cast<ZVQuickCheckWorkViewController*>(nav->topViewController());
        ASSERT_NE(quick, nullptr);
        h->typeText(quick->textView(), QStringLiteral("读得很流利"));
        h->tap(quick->rightButton());
        waitFor([&] { return nav->topViewController() == list.screen; });
    };
    const auto deletion = [&](List& list, const QString& taskId) {
        ASSERT_NE(cardOf(list, taskId), nullptr);
        h->tap(cardOf(list, taskId)->workInfoView()->operateButton());
        h->advance(1);
        ASSERT_TRUE(h->tapAlertAction(QStringLiteral("删除")));
        waitFor([&] { return h->hudText() == QStringLiteral("操作成功!"); });
        EXPECT_LT(rowOf(list, taskId), 0);
    };
    const auto correctAll = [&](List& list, const QString&) {
        // The button sits in the list's header.
        list.table->setContentOffset({0, 0});
        h->settle();
        h->tap(static_cast<ZVWorkManageViewController*>(list.screen)->checkAllButton());
        h->advance(1);
        auto* all = qobject_cast<ZVCheckAllWorkViewController*>(nav->topViewController());
        ASSERT_NE(all, nullptr);
        h->typeText(all->textView(), QStringLiteral("本周作业都完成得很好"));
        h->tap(all->rightButton());
        waitFor([&] { return nav->topViewController() == list.screen && pendingReplies().isEmpty(); });
    };
    struct Case {
        const char* what;
        List* madeOn;
        List* seenOn;
        std::function<void(List&, const QString&)> change;
        bool uncorrectedTask; // the change needs hand-ins that wait for a correction
        bool stillListed;
    };
    const Case cases[] = {
        {"快速批改 on 云教学", &teach, &manage, quickCorrection, true, true},
        {"删除 on 云教学", &teach, &manage, deletion, false, false},
        {"删除 on 作业管理", &manage, &teach, deletion, false, false},
        {"批改全部 on 作业管理", &manage, &teach, correctAll, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show(*c.madeOn);
        const QString task = sharedTask(*c.madeOn, *c.seenOn, c.uncorrectedTask);
        ASSERT_FALSE(task.isEmpty());
        c.change(*c.madeOn, task);
        show(*c.seenOn);
        EXPECT_EQ(rowOf(*c.seenOn, task) >= 0, c.stillListed);
        if (c.stillListed) {
            EXPECT_FALSE(offersCorrection(*c.seenOn, task));
        }
    }
}

} // namespace CloudTeachHomeworkRoadTest
