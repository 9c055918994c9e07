// The teacher's homework management list and its filter against the local server: what the
// first load asks, the filter's grid and choice, the filtered empty page, the class overlay,
// the completion detail it opens, and answers that arrive too late to count.
#include "ZVWorkManageViewController.h"
#include "Button.h"
#include "ContrastSupport.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "RefreshHeader.h"
#include "RowPlaces.h"
#include "Screen.h"
#include "ScreenHarness.h"
#include "TabOffsets.h"
#include "TestSupport.h"
#include "Window.h"
#include "ZVAudioPlayController.h"
#include "ZVAuidoPlayView.h"
#include "ZVDefaultPageView.h"
#include "ZVNavigationController.h"
#include "ZVSelectController.h"
#include "ZVWorkChange.h"
#include "ZVWorkFiltrateViewController.h"
#include "ZVWorkFinshDetailViewController.h"
#include "ZVWorkInfoView.h"
#include "ZVWorkListTableViewCell.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace ZVWorkManageViewControllerTest {

// Every test builds a fresh fixture that signs in as the teacher, wraps a new
// ZVWorkManageViewController in a ZVNavigationController and opens it in a ScreenHarness of the
// chosen size. A test queues its canned answers for kList, kFilter or delWork before the action
// that asks for them. It then drives the screen with taps and checks two things: the keys the
// server recorded, and the controller's per-tab lists and table rows. open must run before
// anything else, because h is null until it does, and waitLoaded is the point after which lists
// can be read. Looping tests call h.reset() at the end of each case so the next open starts from a
// new harness.
const QString kList = QStringLiteral("workManager/getMyWorks");
const QString kFilter = QStringLiteral("member/findTeacherClassAndSubject");

class ManageList : public zvtest::ServerTest {
protected:
    // Each call replaces any earlier harness, so looping tests can reopen per case. The ASSERT on
    // sign-in only returns from this helper, so on failure the caller goes on with vc still null.
    void open(ui::Size size = {375, 667})
    {
        h = std::make_unique<zvtest::ScreenHarness>(size);
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        vc = new ZVWorkManageViewController();
        nav = new ZVNavigationController(vc);
        h->open(nav);
    }
    void waitLoaded()
    {
        // A load counts as finished once the table's refresh header stops refreshing. settle then
        // lets layout run, so rows, text and cells read afterwards reflect the answer.
        ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->tableView()->refreshHeader()->isRefreshing(); }));
        h->settle();
    }
    // The filter is reached by a push, so one frame is advanced before reading the top controller.
    // The wait on class buttons covers the kFilter answer, which fills them after the push. On a
    // failed push the result is null with only a non-fatal failure, which is why callers ASSERT_NE
    // on it.
    ZVWorkFiltrateViewController* openFilter()
    {
        h->tap(vc->filtrateButton());
        h->advance(1);
        auto* filter = qobject_cast<ZVWorkFiltrateViewController*>(nav->topViewController());
        EXPECT_NE(filter, nullptr);
        if (filter) {
            EXPECT_TRUE(zvtest::waitUntil([&] { return !filter->classButtons().isEmpty(); }));
        }
        h->settle();
        return filter;
    }

    // Set by open and dropped by h.reset(). vc and nav are only meaningful while this harness
    // lives.
    std::unique_ptr<zvtest::ScreenHarness> h;
    ZVWorkManageViewController* vc = nullptr;
    ZVNavigationController* nav = nullptr;
};

TEST_F(ManageList, FirstLoadAsksForTheFirstTabWithoutIds)
{
    open();
    waitLoaded();
    // Opening the screen asks exactly once. The keys checked next show the unfiltered first tab:
    // workStatus is the number 1 rather than a string, timeline is the string "0", and no subject
    // or class id is sent.
    ASSERT_EQ(server().requestCount(kList), 1);
    const QJsonObject keys = server().lastRequest(kList).keys;
    EXPECT_TRUE(keys.value(QStringLiteral("workStatus")).isDouble());
    EXPECT_EQ(keys.value(QStringLiteral("workStatus")).toInt(), 1);
    EXPECT_EQ(keys.value(QStringLiteral("timeline")).toString(), QStringLiteral("0"));
    EXPECT_FALSE(keys.contains(QStringLiteral("subjectId")));
    EXPECT_FALSE(keys.contains(QStringLiteral("classId")));
    EXPECT_FALSE(vc->listOfTab(0).isEmpty());
    EXPECT_TRUE(h->hasText(QStringLiteral("进行中")));
    h->screenshot(QStringLiteral("homework_manage_list"));

    // The second tab loads when first shown, as a number again.
    h->tap(vc->columnTab()->buttons()[1]);
    // Tab 1 is not loaded at open; the tap is what raises the count from 1 to 2.
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kList) == 2; }));
    waitLoaded();
    EXPECT_EQ(server().lastRequest(kList).keys.value(QStringLiteral("workStatus")).toInt(), 2);
}

// The three tabs share one table: each opens at its top, or where that tab itself was left.
TEST_F(ManageList, EachTabOpensAtItsTopOrWhereItWasLeft)
{
    open();
    waitLoaded();
    int page = 0;
    // The helper checks tabs 1 and 2 and calls the lambda once per load. page counts those loads,
    // so the first queued long page is built from "7" and the second from "8", each page with its
    // own argument.
    ASSERT_NO_FATAL_FAILURE(zvtest::expectTabsOpenWhereTheyWereLeft(*h, vc->columnTab(), vc->tableView(), 1, 2, [&] {
        server().queueAnswer(kList, zvtest::longPageOfWorks(QString::number(7 + page++)));
    }));
    // Each long page holds ten works, and neither tab's list is changed by the scrolling the
    // helper does.
    EXPECT_EQ(vc->listOfTab(1).size(), 10);
    EXPECT_EQ(vc->listOfTab(2).size(), 10);
}

// Homework h<from>…h<to> of a tab, one a minute apart, the newest first.
QJsonObject worksPage(int from, int to, int skip = -1)
{
    QJsonArray works;
    // Each work's publishTime is the base minus i minutes in milliseconds: h1 is base−60000 and h2
    // is base−120000, so lower numbers come first. skip removes exactly one index; the default −1
    // matches no i in these calls, since from is 1.
    for (int i = from; i <= to; ++i)
        if (i != skip)
            works.append(QJsonObject{{"taskId", QStringLiteral("h%1").arg(i)},
                                     {"taskType", "4"},
                                     {"content", QStringLiteral("作业%1").arg(i)},
                                     {"userId", "10001"},
                                     {"userName", "王老师"},
                                     {"publishTime", QString::number(1490000000000 - i * 60000)}});
    return {{"state", "1"}, {"works", works}};
}

// A change answered while 作业管理 is in view, the teacher well down a tab: the cards in view stay
// where they were, and a tab chosen after the change shows where it was left and reloads there.
TEST_F(ManageList, AReloadInViewKeepsTheTeachersPlace)
{
    // One case is one reopen of the screen, one pass through the loop with its own harness.
    struct Case {
        const char* name;
        int tab; // the tab read when the change comes
        int deleted; // the homework gone at the school, or -1
        bool chosenAfter; // the tab is chosen after the change, from another
    };
    // In the third case tab 1 is read, and h1 is gone from the answer that comes after the change.
    const Case cases[] = {
        {"the tab in view", 0, -1, false},
        {"a homework above deleted", 0, 2, false},
        {"a tab chosen after the change", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearRequests();
        // Queued before open because opening asks for tab 0 at once.
        server().queueAnswer(kList, worksPage(1, 8));
        open();
        waitLoaded();
        // Choosing another tab loads it, so that tab needs its own eight-work page.
        if (c.tab != 0) {
            server().queueAnswer(kList, worksPage(1, 8));
            h->tap(vc->columnTab()->buttons()[c.tab]);
            waitLoaded();
        }
        zvtest::scrollTableBy(*h, vc->tableView(), 300);
        // Two scrolls of 300. The second call's result must exceed 400 so the rows recorded next
        // are well down the tab, not near its top.
        ASSERT_GT(zvtest::scrollTableBy(*h, vc->tableView(), 300), 400);
        // idOf and rowOf translate between rows of the tested tab and task ids. rowOf returns −1
        // for an id no longer listed, so places can be compared by homework even after a deletion
        // shifts the rows.
        const auto idOf = [&](int row) { return vc->listOfTab(c.tab)[row]->taskId(); };
        const auto rowOf = [&](const QString& id) {
            for (int row = 0; row < vc->listOfTab(c.tab).size(); ++row)
                if (vc->listOfTab(c.tab)[row]->taskId() == id)
                    return row;
            return -1;
        };
        // These are the tops of the rows in view, keyed by task id. At least two are needed for
        // the later place check to say anything.
        const QHash<QString, double> seen = zvtest::rowTopsInView(vc->tableView(), idOf);
        ASSERT_GE(seen.size(), 2);

        if (c.chosenAfter) {
            h->tap(vc->columnTab()->buttons()[0]);
            h->advance(1);
        }
        // This answer serves whichever load the change starts. With deleted = 2 it lists seven
        // works and leaves out h2.
        server().queueAnswer(kList, worksPage(1, 8, c.deleted));
        int before = server().requestCount(kList);
        // The change is posted with no payload. before is taken first so answeredSince waits for
        // the reload that this post starts.
        ZVWorkChange::post(nullptr);
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, before); }));
        h->advance(1);
        if (c.chosenAfter) {
            EXPECT_EQ(server().lastRequest(kList).keys.value("workStatus").toInt(), 1);
            server().queueAnswer(kList, worksPage(1, 8, c.deleted));
            before = server().requestCount(kList);
            h->tap(vc->columnTab()->buttons()[c.tab]);
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, before); }));
            h->advance(1);
        }
        EXPECT_EQ(server().requestCount(kList), before + 1);
        EXPECT_EQ(server().lastRequest(kList).keys.value("workStatus").toInt(), c.tab + 1);
        EXPECT_EQ(vc->listOfTab(c.tab).size(), c.deleted < 0 ? 8 : 7);
        EXPECT_FALSE(vc->tableView()->refreshHeader()->isRefreshing());
        zvtest::expectRowsWhereTheyWere(vc->tableView(), seen, rowOf);
        // Dropping the harness here makes the next case's open start clean.
        h.reset();
    }
}

TEST_F(ManageList, FilterSectionHeightByRowsOfButtons)
{
    // Per the checks below, the 320-wide screen lays out 3 subject buttons per row and the
    // 375-wide screen 4.
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(size.width);
        open(size);
        waitLoaded();
        QJsonArray subjects;
        for (int i = 1; i <= 4; ++i)
            subjects.append(QJsonObject{{"subjectId", QString::number(10 + i)}, {"subjectName", QStringLiteral("科目%1").arg(i)}});
        // Four subjects and no classes. openFilter still waits on class buttons, so the filter
        // must make at least one of its own.
        server().queueAnswer(kFilter, {{"state", "1"}, {"subjects", subjects}, {"classes", QJsonArray()}});
        ZVWorkFiltrateViewController* filter = openFilter();
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->line(), size.width == 320 ? 3 : 4);
        // Five buttons fill two rows at either width (4+1 or 3+2), so the section is 153 high in
        // both cases.
        EXPECT_EQ(filter->subjectSection()->frame().height(), 153);
        const auto buttons = filter->subjectButtons();
        // Four subjects plus one more button at index 0, which carries tag 100. Later tests treat
        // that first button as "全部".
        ASSERT_EQ(buttons.size(), 5);
        EXPECT_EQ(buttons[0]->tag(), 100);
        const int perRow = size.width == 320 ? 3 : 4;
        // The first button of the second row sits under the first, 46 lower.
        EXPECT_NEAR(buttons[perRow]->frame().x(), buttons[0]->frame().x(), 1);
        // perRow indexes the first button of row two, and perRow−1 the last button of row one.
        EXPECT_EQ(buttons[perRow]->frame().y(), buttons[0]->frame().y() + 46);
        EXPECT_EQ(buttons[perRow - 1]->frame().y(), buttons[0]->frame().y());
        h->screenshot(QStringLiteral("homework_filter_%1").arg(size.width));
        h.reset();
    }
}

// The filter's "完成" reads on the title bar's orange.
TEST_F(ManageList, TheFiltersDoneStandsOutOnTheTitleBar)
{
    open();
    waitLoaded();
    ZVWorkFiltrateViewController* filter = openFilter();
    ASSERT_NE(filter, nullptr);
    // The title sits in a custom view on the right bar item. qobject_cast yields null if that view
    // is not a ui::Button.
    auto* done = qobject_cast<ui::Button*>(filter->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_NE(done, nullptr);
    ASSERT_EQ(done->currentTitle(), QStringLiteral("完成"));
    const QImage shot = h->window()->grab().toImage();
    // The threshold is measured on the drawn pixels of the title's frame against the bar's tint,
    // at least 2.5.
    EXPECT_GE(zvtest::strongestContrast(shot, done->titleLabel()->frameInWindow(), nav->navigationBar()->barTintColor()), 2.5);
}

// 批改全部, 快速批改 and 检查作业 read as live on their orange: their titles stand out from it
// as text must (4.5:1), as drawn.
TEST_F(ManageList, TheOrangeButtonsTitlesReadOnTheirOrange)
{
    open();
    waitLoaded();
    // The check-all button comes from the controller. The loop then adds the fast-check and check
    // buttons of the first card whose fast check is shown and enabled, which brings the list to
    // exactly three and ends the loop.
    QList<ui::Button*> buttons{vc->checkAllButton()};
    for (int row = 0; row < vc->tableView()->numberOfRowsInSection(0) && buttons.size() < 3; ++row) {
        auto* card = qobject_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({row, 0}));
        if (card && !card->fastCheck()->isHidden() && card->fastCheck()->isEnabled())
            buttons << card->fastCheck() << card->checkWork();
    }
    ASSERT_EQ(buttons.size(), 3);
    const QImage shot = h->window()->grab().toImage();
    for (ui::Button* button : buttons) {
        SCOPED_TRACE(button->currentTitle().toStdString());
        // The orange is sampled at the centre of the button's background image.
        const QImage back = button->currentBackgroundImage().qimage();
        ASSERT_FALSE(back.isNull());
        const QColor orange = back.pixelColor(back.width() / 2, back.height() / 2);
        // Both the declared title colour and the pixels drawn inside the title frame must reach
        // 4.5 against that orange.
        EXPECT_GE(zvtest::contrastRatio(orange, button->currentTitleColor()), 4.5);
        EXPECT_GE(zvtest::strongestContrast(shot, button->titleLabel()->frameInWindow(), orange), 4.5);
    }
}

TEST_F(ManageList, ChoosingAllAndAClassAsksOnlyForTheClassAndShowsTheFilteredEmptyPage)
{
    open();
    waitLoaded();
    ZVWorkFiltrateViewController* filter = openFilter();
    ASSERT_NE(filter, nullptr);
    // A subject alone is not enough.
    h->tap(filter->subjectButtons()[1]);
    h->tapBarItem(filter->navigationItem()->rightBarButtonItem());
    // The HUD must name the missing choice, and the filter stays on screen.
    EXPECT_EQ(h->hudText(), QStringLiteral("请先选择班级或科目"));
    // Two seconds let the HUD clear before the next taps.
    h->advance(2);
    // "全部" keeps the choice open; tapping the chosen button again keeps it chosen.
    h->tap(filter->subjectButtons()[0]);
    h->tap(filter->subjectButtons()[0]);
    EXPECT_TRUE(filter->subjectButtons()[0]->isSelected());
    EXPECT_FALSE(filter->subjectButtons()[1]->isSelected());
    h->tap(filter->classButtons()[2]);
    // The third class button carries tag 502. Its classId is read from classArr at the same index.
    ASSERT_EQ(filter->classButtons()[2]->tag(), 502);
    const QString classId = filter->classArr()[2]->classId;
    // An empty answer for the filtered load, so the filtered empty page can be checked.
    server().queueAnswer(kList, {{"state", "1"}, {"works", QJsonArray()}});
    h->tapBarItem(filter->navigationItem()->rightBarButtonItem());
    h->advance(1);
    EXPECT_EQ(nav->topViewController(), vc);
    // A count of 2 means the first load plus the filtered one, asked after the filter pops back to
    // the list.
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kList) == 2; }));
    waitLoaded();
    const QJsonObject keys = server().lastRequest(kList).keys;
    EXPECT_EQ(keys.value(QStringLiteral("classId")).toString(), classId);
    // With "全部" chosen for subject, no subjectId key is sent at all.
    EXPECT_FALSE(keys.contains(QStringLiteral("subjectId")));
    EXPECT_TRUE(h->hasText(QStringLiteral("没有符合条件的作业")));
    h->screenshot(QStringLiteral("homework_manage_filtered_empty"));

    // The next empty tab shows its own page, and asks under the same filter.
    server().queueAnswer(kList, {{"state", "1"}, {"works", QJsonArray()}});
    h->tap(vc->columnTab()->buttons()[1]);
    // A third request, so tab 1 is loaded fresh under the filter rather than reused.
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kList) == 3; }));
    waitLoaded();
    EXPECT_EQ(server().lastRequest(kList).keys.value(QStringLiteral("classId")).toString(), classId);
    EXPECT_TRUE(h->hasText(QStringLiteral("您还没有布置过预习作业")));
}

// Each tab keeps its list for the screen's life: a filter choice reloads the tab on show and
// leaves the others' lists as they were, so showing one again asks nothing.
TEST_F(ManageList, AFilterChoiceKeepsTheOtherTabsLists)
{
    open();
    waitLoaded();
    h->tap(vc->columnTab()->buttons()[1]);
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kList) == 2; }));
    waitLoaded();
    const qsizetype second = vc->listOfTab(1).size();
    ASSERT_GT(second, 0);
    h->tap(vc->columnTab()->buttons()[0]);
    h->settle();
    // Returning to an already loaded tab sends nothing; the count stays at 2.
    ASSERT_EQ(server().requestCount(kList), 2);

    server().queueAnswer(kList, {{"state", "1"}, {"works", QJsonArray()}});
    // This calls the filter callback directly, with a default subject model in the "全部" role and
    // class 3002, skipping the filter screen.
    auto all = std::make_shared<ZVSubjectModel>();
    auto cls = std::make_shared<ZVClassModel>();
    cls->classId = QStringLiteral("3002");
    vc->workFiltrateDic(all, cls);
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kList) == 3; }));
    waitLoaded();
    // Only the tab in view (status 1) is reloaded, and its list is emptied by the empty answer.
    EXPECT_EQ(server().lastRequest(kList).keys.value(QStringLiteral("workStatus")).toInt(), 1);
    EXPECT_TRUE(vc->listOfTab(0).isEmpty());
    EXPECT_EQ(vc->listOfTab(1).size(), second);

    h->tap(vc->columnTab()->buttons()[1]);
    h->settle();
    // Tab 1 is shown from its kept list, with no request and the same row count as before.
    EXPECT_EQ(server().requestCount(kList), 3);
    EXPECT_EQ(vc->tableView()->numberOfRowsInSection(0), second);
}

TEST_F(ManageList, AReplyForTheChoiceBeforeTheFilterIsDropped)
{
    open();
    waitLoaded();
    // One answer is queued for each of the two requests held below.
    server().queueAnswer(kList, {{"state", "1"}, {"works", QJsonArray()}});
    server().queueAnswer(kList, {{"state", "1"}, {"works", QJsonArray()}});
    // The server answers nothing while the test holds it: both requests are out at once.
    server().withState([&](dev::DevState&) {
        vc->tableView()->refreshHeader()->beginRefreshing();
        h->settle();
        auto all = std::make_shared<ZVSubjectModel>();
        auto cls = std::make_shared<ZVClassModel>();
        cls->classId = QStringLiteral("302");
        vc->workFiltrateDic(all, cls);
        h->settle();
    });
    // Three requests in all: the first load, the refresh and the filtered load.
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kList) == 3; }));
    waitLoaded();
    // Whichever came back first, only the filtered answer counts: its empty page is the filter's.
    EXPECT_TRUE(h->hasText(QStringLiteral("没有符合条件的作业")));
    EXPECT_FALSE(h->hasText(QStringLiteral("暂无进行中的作业")));
    // Once the filtered answer has been handled, the controller is no longer selecting.
    EXPECT_FALSE(vc->isSelecting());
}

TEST_F(ManageList, ADeletionAnsweredAroundAReloadRemovesTheHomeworkWhereverItIsNow)
{
    open();
    waitLoaded();
    const qsizetype before = vc->listOfTab(0).size();
    ASSERT_GE(before, 2);
    // The last homework is the one deleted. Scrolling to its row puts the card on screen, so
    // cellForRowAtIndexPath returns it.
    const QString doomed = vc->listOfTab(0).last()->taskId();
    const int lastRow = int(before - 1);
    vc->tableView()->scrollToRowAtIndexPath({lastRow, 0}, ui::TableViewScrollPosition::Bottom, false);
    h->settle();
    auto* cell = static_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({lastRow, 0}));
    ASSERT_NE(cell, nullptr);
    // The card's operate button raises the alert whose "删除" action sends delWork.
    h->tap(cell->workInfoView()->operateButton());
    h->advance(1);
    // The deletion and a reload are out together; the server takes them in either order.
    server().withState([&](dev::DevState&) {
        ASSERT_TRUE(h->tapAlertAction(QStringLiteral("删除")));
        h->advance(1);
        vc->tableView()->refreshHeader()->beginRefreshing();
        h->settle();
    });
    // Success is seen through the HUD. waitLoaded then covers the reload sent alongside the
    // deletion.
    ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == QStringLiteral("操作成功!"); }));
    waitLoaded();
    EXPECT_EQ(server().lastRequest(QStringLiteral("workManager/delWork")).keys.value(QStringLiteral("workId")).toString(), doomed);
    const auto& list = vc->listOfTab(0);
    // The homework is gone from the list and from the table, whichever order the server used. The
    // row count matches the list exactly.
    EXPECT_EQ(list.size(), before - 1);
    for (const auto& w : list)
        EXPECT_NE(w->taskId(), doomed);
    EXPECT_EQ(vc->tableView()->numberOfRowsInSection(0), list.size());
}

TEST_F(ManageList, ClassChipListsTheClassesAndTheCheckButtonOpensTheDetail)
{
    open();
    waitLoaded();
    const auto& list = vc->listOfTab(0);
    qint64 row = -1;
    // Keeps the last row that has two or more classes, so the overlay has several names to show.
    for (qint64 i = 0; i < list.size(); ++i)
        if (list[i]->classes.size() >= 2)
            row = i;
    ASSERT_GE(row, 0);
    vc->tableView()->scrollToRowAtIndexPath({int(row), 0}, ui::TableViewScrollPosition::Top, false);
    h->settle();
    auto* cell = static_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({int(row), 0}));
    ASSERT_NE(cell, nullptr);
    h->tap(cell->grade());
    // The class overlay counts as shown while it has a superview.
    ASSERT_NE(vc->classView()->superview(), nullptr);
    EXPECT_TRUE(h->hasText(QStringLiteral("查看发送的班级")));
    for (const auto& c : list[row]->classes)
        EXPECT_TRUE(h->hasText(c->className)) << c->className.toStdString();
    h->screenshot(QStringLiteral("homework_manage_classes"));
    // A tap at (5, 600) lands outside the overlay's content and must remove the overlay.
    h->tapAt({5, 600});
    EXPECT_EQ(vc->classView()->superview(), nullptr);

    // Scrolling to the bottom brings the card's check button into view before it is tapped.
    vc->tableView()->scrollToRowAtIndexPath({int(row), 0}, ui::TableViewScrollPosition::Bottom, false);
    h->settle();
    cell = static_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({int(row), 0}));
    ASSERT_NE(cell, nullptr);
    h->tap(cell->checkWork());
    h->advance(1);
    auto* detail = qobject_cast<ZVWorkFinshDetailViewController*>(nav->topViewController());
    ASSERT_NE(detail, nullptr);
    const QJsonObject param = detail->param();
    EXPECT_EQ(param.value(QStringLiteral("workId")).toString(), list[row]->taskId());
    // The detail opens on the homework's first class and is also handed the full list of classes.
    EXPECT_EQ(param.value(QStringLiteral("classId")).toString(), list[row]->classes.first()->classId);
    EXPECT_EQ(param.value(QStringLiteral("className")).toString(), list[row]->classes.first()->className);
    EXPECT_EQ(param.value(QStringLiteral("userId")).toString(), QStringLiteral("10001"));
    EXPECT_EQ(detail->classes().size(), list[row]->classes.size());
}

TEST_F(ManageList, ACardsVoiceNotePlaysUntilTappedAgainOrTheTabChanges)
{
    const QString url = QStringLiteral("http://files.local/note.mp3");
    QJsonArray works;
    for (int i = 1; i <= 2; ++i)
        works.append(QJsonObject{{"taskId", QString::number(700 + i)}, {"taskType", "4"}, {"content", QStringLiteral("作业%1").arg(i)},
                                 {"audio", url}, {"publishTime", QString::number(1457056800000 - i)}, {"userId", "10001"}});
    server().queueAnswer(kList, {{"state", "1"}, {"works", works}});
    open();
    waitLoaded();
    auto* card = static_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(card->audioView()->isHidden());
    h->tap(card->audioView()->playButton());
    EXPECT_TRUE(vc->player()->isPlayingWithIndex(0));
    EXPECT_EQ(vc->player()->url(), url);
    // The second tap on the same note stops it and the third starts it again, all at row 0.
    h->tap(card->audioView()->playButton());
    EXPECT_FALSE(vc->player()->isPlayingWithIndex(0));
    h->tap(card->audioView()->playButton());
    EXPECT_TRUE(vc->player()->isPlayingWithIndex(0));
    h->tap(vc->columnTab()->buttons()[1]);
    // Switching tabs stops the note without touching its play button.
    EXPECT_FALSE(vc->player()->isPlayingWithIndex(0));
}

TEST_F(ManageList, ADeletedRowAboveThePlayingNoteKeepsItPlayingAndTheDeletedNoteStops)
{
    const QString url = QStringLiteral("http://files.local/note.mp3");
    QJsonArray works;
    for (int i = 1; i <= 3; ++i)
        works.append(QJsonObject{{"taskId", QString::number(700 + i)}, {"taskType", "4"}, {"content", QStringLiteral("作业%1").arg(i)},
                                 {"audio", url}, {"publishTime", QString::number(1457056800000 - i)}, {"userId", "10001"}});
    server().queueAnswer(kList, {{"state", "1"}, {"works", works}});
    open();
    waitLoaded();
    // Only rows on screen have cells, so the row is scrolled to the top before it is fetched.
    const auto cardAt = [&](int row) {
        vc->tableView()->scrollToRowAtIndexPath({row, 0}, ui::TableViewScrollPosition::Top, false);
        h->settle();
        return static_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({row, 0}));
    };
    // Each deletion gets its own queued success answer, confirmed through the alert. The two extra
    // seconds let the HUD clear before the next step.
    const auto remove = [&](int row) {
        h->tap(cardAt(row)->workInfoView()->operateButton());
        h->advance(1);
        server().queueAnswer(QStringLiteral("workManager/delWork"), {{"state", "1"}});
        ASSERT_TRUE(h->tapAlertAction(QStringLiteral("删除")));
        ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == QStringLiteral("操作成功!"); }));
        h->advance(2);
    };
    h->tap(cardAt(2)->audioView()->playButton());
    ASSERT_TRUE(vc->player()->isPlayingWithIndex(2));
    // Deleting row 0 moves the playing note from row 2 to row 1. It is still 703 and still
    // playing.
    remove(0);
    EXPECT_TRUE(vc->player()->isPlayingWithIndex(1));
    EXPECT_EQ(vc->listOfTab(0)[1]->taskId(), QStringLiteral("703"));
    remove(1);
    // Deleting the playing row leaves the player's userInfo empty, so the player no longer points
    // at any card.
    EXPECT_TRUE(vc->player()->userInfo().isEmpty());
}

} // namespace ZVWorkManageViewControllerTest
