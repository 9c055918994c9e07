// The notification centre's edit mode: choosing rows, the delete button, deleting received
// notifications on the server, outbox entries locally and sent ones only after two hours.
#include "Button.h"
#include "CentreTest.h"
#include "RefreshFooter.h"
#include "SegmentedControl.h"
#include "ZVHUD.h"
#include "ZVReceiveNot2TableViewCell.h"
#include "ZVSendNot2TableViewCell.h"

namespace ZVReceiveNotEditTest {

using namespace notificationtest;

class Edit : public CentreTest {
protected:
    // Taps "编辑" and requires edit mode to have started; integerButton reads 2 while editing and 1
    // once the centre leaves edit mode, as the later checks show.
    void startEditing()
    {
        ASSERT_TRUE(h.tap(centre->editButton()));
        h.settle();
        ASSERT_EQ(centre->integerButton(), 2);
    }
    // A tap on the selection button of a sent row (section 0 outbox, 1 server).
    void chooseSent(int row, int section)
    {
        // In the sent list the cells are ZVReceiveNot2TableViewCell with a chooseButton, and in
        // the received list they are ZVSendNot2TableViewCell with a sureButton. The qobject_cast
        // yields null when no cell is shown at that index or the cell is of the other class. Being
        // an ASSERT in a void helper, a failure here returns from this helper only, so callers
        // keep running.
        auto* cell = qobject_cast<ZVReceiveNot2TableViewCell*>(centre->sendTableView()->cellForRowAtIndexPath({row, section}));
        ASSERT_NE(cell, nullptr) << row << "-" << section;
        ASSERT_TRUE(h.tap(cell->chooseButton()));
        h.settle();
    }
    void chooseReceived(int row)
    {
        auto* cell = qobject_cast<ZVSendNot2TableViewCell*>(centre->receiveTableView()->cellForRowAtIndexPath({row, 0}));
        ASSERT_NE(cell, nullptr) << row;
        ASSERT_TRUE(h.tap(cell->sureButton()));
        h.settle();
    }
    // Returns false instead of failing when the cell is absent, so tests can use it to check that
    // a row is not chosen.
    bool sentButtonSelected(int row, int section)
    {
        auto* cell = qobject_cast<ZVReceiveNot2TableViewCell*>(centre->sendTableView()->cellForRowAtIndexPath({row, section}));
        return cell && cell->chooseButton()->isSelected();
    }
    QJsonObject lastDeleteSent() { return server().lastRequest("notify/DeleteSendNotification").keys; }
};

TEST_F(Edit, TheDeleteButtonCountsTheChosenRowsAndDimsWithNone)
{
    // The tab index 1 opens the sent list. The two pages are the received and sent answers. The
    // msAgo argument counts hours, so these rows are three, four and five hours old.
    open("TEACHER", 1, page({}), page({sentRow("1", msAgo(3)), sentRow("2", msAgo(4)), sentRow("3", msAgo(5))}));
    EXPECT_TRUE(centre->bottomView()->isHidden());
    startEditing();
    EXPECT_EQ(centre->editButton()->currentTitle(), QStringLiteral("取消"));
    EXPECT_TRUE(centre->bottomView()->isVisibleOnScreen());
    EXPECT_TRUE(centre->receiveBottomView()->isHidden());
    EXPECT_TRUE(centre->sendTableView()->refreshHeader()->isHidden()) << "no pull-to-refresh while choosing";

    struct Step {
        int row;
        QString title;
        double alpha;
        bool all;
    };
    // Traced: choosing rows 0, 2, then 1 counts 1, 2, 3, and the third choice turns select-all on.
    // Letting go of rows 0, 2, then 1 counts back down; the first release turns select-all off,
    // and at zero the title drops its count and the button dims to alpha 0.3.
    for (const Step& s : {Step{0, "删除(1)", 1.0, false}, Step{2, "删除(2)", 1.0, false}, Step{1, "删除(3)", 1.0, true},
                          Step{0, "删除(2)", 1.0, false}, Step{2, "删除(1)", 1.0, false}, Step{1, "删除", 0.3, false}}) {
        SCOPED_TRACE(s.title.toStdString());
        chooseSent(s.row, 1);
        EXPECT_EQ(centre->repealButton()->currentTitle(), s.title);
        EXPECT_DOUBLE_EQ(centre->repealButton()->alpha(), s.alpha);
        EXPECT_EQ(centre->chooseAllButton()->isSelected(), s.all);
        // The counter and the id list must stay in step after every tap, since the delete request
        // is built from the list.
        EXPECT_EQ(centre->chooseButtonInteger(), centre->deleteSendNotID().size());
    }
    chooseSent(0, 1);
    chooseSent(2, 1);
    // Ids are kept in the order the rows were chosen, here rows 0 and 2.
    EXPECT_EQ(centre->deleteSendNotID(), QStringList({"1", "3"}));
    EXPECT_TRUE(sentButtonSelected(0, 1));
    EXPECT_FALSE(sentButtonSelected(1, 1));
    h.screenshot(QStringLiteral("notification-centre-edit"));

    // "取消" leaves edit mode with nothing chosen and pull-to-refresh back.
    ASSERT_TRUE(h.tap(centre->editButton()));
    h.settle();
    // Leaving edit mode must clear every trace of the choice: the counter, the send times, the
    // button title and each row's select flag.
    EXPECT_EQ(centre->integerButton(), 1);
    EXPECT_EQ(centre->editButton()->currentTitle(), QStringLiteral("编辑"));
    EXPECT_TRUE(centre->bottomView()->isHidden());
    EXPECT_FALSE(centre->sendTableView()->refreshHeader()->isHidden());
    EXPECT_EQ(centre->chooseButtonInteger(), 0);
    EXPECT_TRUE(centre->sendTimeArr().isEmpty());
    EXPECT_EQ(centre->repealButton()->currentTitle(), QStringLiteral("删除"));
    for (const auto& row : centre->arr())
        EXPECT_FALSE(row->select);
}

TEST_F(Edit, SentRowsAreDeletedOnTheServerOnlyWhenEveryChosenOneIsTwoHoursOld)
{
    struct Case {
        const char* name;
        QList<int> chosen;   // rows of the server section, in the order chosen
        bool refused;        // the too-young toast, and no request
        QString ids;         // what the one request names
    };
    // Rows: 0 one hour old, 1 three hours, 2 five hours, 3 ten minutes.
    const QList<Case> cases{{"one and three hours", {0, 1}, true, ""},
                            {"three and one hours", {1, 0}, true, ""},
                            {"three and five hours", {1, 2}, false, "h3,h5"},
                            {"five and three hours", {2, 1}, false, "h5,h3"},
                            {"ten minutes", {3}, true, ""}};
    // Each case opens a fresh centre and clears the recorded requests, so the counts below belong
    // to that case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearRequests();
        open("TEACHER", 1, page({}),
             page({sentRow("h1", msAgo(1)), sentRow("h3", msAgo(3)), sentRow("h5", msAgo(5)), sentRow("m10", msAgo(1.0 / 6))}));
        startEditing();
        for (int row : c.chosen)
            chooseSent(row, 1);
        // Answers are queued only when a request is expected; in the refused cases the test
        // requires that nothing reaches the server at all.
        if (!c.refused) {
            server().queueAnswer("notify/DeleteSendNotification", {{"state", "1"}, {"message", "删除成功"}});
            // After a successful delete the centre reloads the sent list's first page; this page
            // lets the wait below see that reload.
            server().queueAnswer("notify/GetSendNotification", page({sentRow("h1", msAgo(1))}));
        }
        ASSERT_TRUE(h.tap(centre->repealButton()));
        h.settle();
        if (c.refused) {
            EXPECT_EQ(h.hudText(), QStringLiteral("两个小时之内的通知无法删除"));
            EXPECT_EQ(server().requestCount("notify/DeleteSendNotification"), 0);
            EXPECT_EQ(centre->integerButton(), 2);
        } else {
            answered("notify/DeleteSendNotification", 1);
            EXPECT_EQ(server().requestCount("notify/DeleteSendNotification"), 1);
            // The ids are joined with commas in the order chosen, so choosing rows 2 then 1 sends
            // "h5,h3".
            EXPECT_EQ(lastDeleteSent(), (QJsonObject{{"userId", "10001"}, {"token", "local-token"}, {"notificationIds", c.ids}}));
            EXPECT_EQ(h.hudText(), QStringLiteral("删除成功"));
            EXPECT_EQ(centre->integerButton(), 1);
            ASSERT_TRUE(zvtest::waitUntil([&] { return ids(centre->arr()) == QStringList{"h1"}; })) << "the first page again";
            EXPECT_EQ(centre->chooseButtonInteger(), 0);
            EXPECT_EQ(centre->repealButton()->currentTitle(), QStringLiteral("删除"));
        }
        // Lets the toast's time pass and pops back to the root, so the next case's open starts
        // from a clean stack.
        h.advance(1);
        nav->popToRootViewControllerAnimated(false);
        h.settle();
    }
}

TEST_F(Edit, ChosenOutboxEntriesLeaveTheStoreAtOnceBeforeTheTwoHourCheck)
{
    // storeEntry returns the outbox entry's id. Both entries are 12 minutes old, under the
    // two-hour limit, which must not apply to outbox rows.
    const qint64 a = ZVNotificaOutbox::storeEntry("10001", "通知学生", "甲", msAgo(0.2), {}, {});
    const qint64 b = ZVNotificaOutbox::storeEntry("10001", "通知学生", "乙", msAgo(0.2), {}, {});
    open("TEACHER", 1, page({}), page({sentRow("m10", msAgo(1.0 / 6))}));
    ASSERT_EQ(centre->localArr().size(), 2);
    startEditing();

    // Only an outbox row: gone from list and store, no toast, still editing.
    chooseSent(0, 0);
    // Outbox rows are tracked by their entry id as a string, in a list separate from the server
    // ids.
    EXPECT_EQ(centre->localNotficID(), QStringList{QString::number(a)});
    EXPECT_TRUE(sentButtonSelected(0, 0));
    ASSERT_TRUE(h.tap(centre->repealButton()));
    h.settle();
    EXPECT_EQ(ids(centre->localArr()), QStringList{QString::number(b)});
    EXPECT_EQ(h.hudText(), QString());
    EXPECT_EQ(centre->integerButton(), 2);
    EXPECT_EQ(centre->repealButton()->currentTitle(), QStringLiteral("删除"));
    // Waits for the store to finish before reading it back, so the check sees the deletion and not
    // a pending write.
    settleStore();
    EXPECT_TRUE(ZVNotificaOutbox::entriesWithID(QString::number(a)).isEmpty());

    // An outbox row and a ten-minute-old server row: the entry goes, then the toast.
    chooseSent(0, 0);
    chooseSent(0, 1);
    EXPECT_EQ(centre->repealButton()->currentTitle(), QStringLiteral("删除(2)"));
    ASSERT_TRUE(h.tap(centre->repealButton()));
    h.settle();
    EXPECT_TRUE(centre->localArr().isEmpty());
    EXPECT_EQ(h.hudText(), QStringLiteral("两个小时之内的通知无法删除"));
    // What is still chosen is what the button counts.
    EXPECT_EQ(centre->repealButton()->currentTitle(), QStringLiteral("删除(1)"));
    settleStore();
    EXPECT_TRUE(ZVNotificaOutbox::entriesWithID(QString::number(b)).isEmpty());
    EXPECT_EQ(server().requestCount("notify/DeleteSendNotification"), 0);
}

TEST_F(Edit, SelectAllTwiceChoosesNothingAndDeletesNothing)
{
    ZVNotificaOutbox::storeEntry("10001", "通知学生", "甲", msAgo(0.2), {}, {});
    open("TEACHER", 1, page({}), page({sentRow("h3", msAgo(3))}));
    startEditing();
    // Select-all spans both sections, one outbox row plus one server row, giving a count of 2.
    ASSERT_TRUE(h.tap(centre->chooseAllButton()));
    h.settle();
    EXPECT_EQ(centre->repealButton()->currentTitle(), QStringLiteral("删除(2)"));
    EXPECT_TRUE(centre->chooseAllButton()->isSelected());
    // An outbox row can be let go right after select-all.
    chooseSent(0, 0);
    EXPECT_EQ(centre->repealButton()->currentTitle(), QStringLiteral("删除(1)"));
    EXPECT_FALSE(centre->chooseAllButton()->isSelected());
    // Choosing the outbox row again makes both rows chosen once more. The next select-all tap then
    // clears both, as the checks below show.
    chooseSent(0, 0);
    ASSERT_TRUE(h.tap(centre->chooseAllButton()));
    h.settle();
    EXPECT_EQ(centre->chooseButtonInteger(), 0);
    EXPECT_FALSE(sentButtonSelected(0, 0));
    EXPECT_FALSE(sentButtonSelected(0, 1));
    // With nothing chosen, "删除" neither removes the outbox entry nor sends a request.
    ASSERT_TRUE(h.tap(centre->repealButton()));
    h.settle();
    EXPECT_EQ(centre->localArr().size(), 1);
    EXPECT_EQ(server().requestCount("notify/DeleteSendNotification"), 0);
}

// What shows as chosen is what a delete would send: after a refused deletion the rows come back
// unchosen and nothing is chosen; a next page adds unchosen rows and leaves select-all as it was.
TEST_F(Edit, ARefusedDeletionComesBackWithNothingChosen)
{
    open("TEACHER", 1, page({}), page({sentRow("h3", msAgo(3)), sentRow("h5", msAgo(5)), sentRow("h7", msAgo(7))}));
    startEditing();
    chooseSent(2, 1);
    chooseSent(0, 1);
    // A state of "0" is a refusal. The reload queued next still runs after it and replaces the
    // rows.
    server().queueAnswer("notify/DeleteSendNotification", {{"state", "0"}, {"message", "删除失败"}});
    // h7 has gone meanwhile; h9 is new.
    server().queueAnswer("notify/GetSendNotification", page({sentRow("h3", msAgo(3)), sentRow("h5", msAgo(5)), sentRow("h9", msAgo(9))}));
    ASSERT_TRUE(h.tap(centre->repealButton()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return ids(centre->arr()).contains("h9"); }));
    h.settle();
    // Rows were chosen as 2 then 0, so the request names h7 before h3.
    EXPECT_EQ(lastDeleteSent().value("notificationIds").toString(), QStringLiteral("h7,h3"));
    EXPECT_EQ(h.hudText(), QString()) << "a refusal says nothing";
    EXPECT_EQ(centre->integerButton(), 2);
    // After the refused delete and reload, both the chosen ids and their send times are empty,
    // matching the unchosen rows.
    EXPECT_TRUE(centre->deleteSendNotID().isEmpty());
    EXPECT_TRUE(centre->sendTimeArr().isEmpty());
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(sentButtonSelected(row, 1)) << row;
    EXPECT_EQ(centre->repealButton()->currentTitle(), QStringLiteral("删除"));
    EXPECT_FALSE(centre->chooseAllButton()->isSelected());
    // A second "删除" sends nothing, as nothing shows chosen.
    ASSERT_TRUE(h.tap(centre->repealButton()));
    h.settle();
    EXPECT_EQ(server().requestCount("notify/DeleteSendNotification"), 1);

    // Select all, then a next page: the new row comes unchosen, the choice stays the three rows
    // shown chosen, and select-all keeps its state until the choice next changes.
    ASSERT_TRUE(h.tap(centre->chooseAllButton()));
    h.settle();
    EXPECT_EQ(centre->chooseButtonInteger(), 3);
    server().queueAnswer("notify/GetSendNotification", page({sentRow("h11", msAgo(11))}));
    // Pulling the footer appends the next page; h11 arrives unchosen, and the choice is not
    // widened to include it.
    centre->sendTableView()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(zvtest::waitUntil([&] { return centre->arr().size() == 4; }));
    h.settle();
    EXPECT_EQ(centre->deleteSendNotID(), QStringList({"h3", "h5", "h9"}));
    EXPECT_EQ(centre->repealButton()->currentTitle(), QStringLiteral("删除(3)"));
    EXPECT_TRUE(centre->chooseAllButton()->isSelected());
    EXPECT_FALSE(centre->arr().last()->select);
    // Letting go of the first row removes h3 from the front of the id list, and select-all turns
    // off because the choice changed.
    chooseSent(0, 1);
    EXPECT_EQ(centre->deleteSendNotID(), QStringList({"h5", "h9"}));
    EXPECT_EQ(centre->repealButton()->currentTitle(), QStringLiteral("删除(2)"));
    EXPECT_FALSE(centre->chooseAllButton()->isSelected());
}

TEST_F(Edit, ReceivedRowsAreDeletedByInboxIdAndARefusalKeepsTheChoice)
{
    // Tab 0 opens the received list. Received rows are deleted by the ids given here, b1 to b3.
    open("TEACHER", 0, page({receivedRow("b1", "3"), receivedRow("b2", "3"), receivedRow("b3", "3")}), page({}));
    startEditing();
    EXPECT_TRUE(centre->receiveBottomView()->isVisibleOnScreen());
    EXPECT_TRUE(centre->bottomView()->isHidden());
    chooseReceived(2);
    chooseReceived(0);
    EXPECT_EQ(centre->receiveCanelButton()->currentTitle(), QStringLiteral("删除(2)"));

    // Unlike a sent-list refusal, a refused received delete keeps the choice, so a second tap
    // resends b3 and b1.
    server().queueAnswer("notify/DeleteReceiveNotification", {{"state", "0"}, {"message", "删除失败"}});
    ASSERT_TRUE(h.tap(centre->receiveCanelButton()));
    answered("notify/DeleteReceiveNotification", 1);
    EXPECT_EQ(server().lastRequest("notify/DeleteReceiveNotification").keys,
              (QJsonObject{{"userId", "10001"}, {"token", "local-token"}, {"notificationIds", "b3,b1"}}));
    EXPECT_EQ(h.hudText(), QString());
    EXPECT_EQ(centre->integerButton(), 2);
    EXPECT_EQ(centre->deleteRecNotID(), QStringList({"b3", "b1"}));

    server().queueAnswer("notify/DeleteReceiveNotification", {{"state", "1"}, {"message", "删除成功"}});
    server().queueAnswer("notify/GetReceiveNotification", page({receivedRow("b2", "3")}));
    ASSERT_TRUE(h.tap(centre->receiveCanelButton()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return centre->receiveArray().size() == 1; }));
    h.settle();
    EXPECT_EQ(h.hudText(), QStringLiteral("删除成功"));
    EXPECT_EQ(centre->integerButton(), 1);
    EXPECT_EQ(centre->receiveChooseButtonInteger(), 0);
    EXPECT_TRUE(centre->receiveBottomView()->isHidden());
    // The reload after success asks from receiveTime "0", which is the start of the list.
    EXPECT_EQ(server().lastRequest("notify/GetReceiveNotification").keys.value("receiveTime").toString(), QStringLiteral("0"));
}

// With nothing chosen, "删除" still asks the server about received notifications, naming none.
TEST_F(Edit, StudentsEditTheReceivedListAndATabSwitchLeavesEditMode)
{
    // A student's centre has only the received list. Deleting with no row chosen still sends a
    // request, with an empty id string.
    open("STUDENT", 0, page({receivedRow("b1", "3")}), page({}));
    startEditing();
    EXPECT_TRUE(centre->receiveBottomView()->isVisibleOnScreen());
    EXPECT_TRUE(centre->receiveTableView()->refreshHeader()->isHidden());
    server().queueAnswer("notify/DeleteReceiveNotification", {{"state", "0"}});
    ASSERT_TRUE(h.tap(centre->receiveCanelButton()));
    answered("notify/DeleteReceiveNotification", 1);
    EXPECT_EQ(server().lastRequest("notify/DeleteReceiveNotification").keys.value("notificationIds").toString(), QString(""));
    nav->popToRootViewControllerAnimated(false);
    h.settle();

    open("TEACHER", 0, page({receivedRow("b1", "3")}), page({sentRow("h3", msAgo(3))}));
    startEditing();
    chooseReceived(0);
    // Switching to the second tab must end edit mode and clear the received choice; the checks
    // that follow confirm both.
    ASSERT_TRUE(h.tap(centre->seg()->segmentButton(1)));
    h.settle();
    EXPECT_EQ(centre->scrollerView()->contentOffset().x, 320);
    EXPECT_EQ(centre->integerButton(), 1);
    EXPECT_TRUE(centre->receiveBottomView()->isHidden());
    EXPECT_TRUE(centre->bottomView()->isHidden());
    EXPECT_FALSE(centre->receiveTableView()->refreshHeader()->isHidden());
    EXPECT_EQ(centre->receiveChooseButtonInteger(), 0);
    EXPECT_FALSE(centre->receiveArray().first()->select);
    // Edit mode now applies to the sent list.
    startEditing();
    EXPECT_TRUE(centre->bottomView()->isVisibleOnScreen());
    // The sent list's server rows sit in section 1, and they show the choosable cell once edit
    // mode is on.
    EXPECT_NE(qobject_cast<ZVReceiveNot2TableViewCell*>(centre->sendTableView()->cellForRowAtIndexPath({0, 1})), nullptr);
}

} // namespace ZVReceiveNotEditTest

namespace ZVReceiveNotDemoTest {

using namespace notificationtest;

// Against the local server's demo data: the demo teacher's sent notifications are 40 minutes,
// 25 hours and about three days old.
class Demo : public CentreTest {};

TEST_F(Demo, TheDemoTeacherDeletesAnOldSentNotificationButNotAFreshOne)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // The centre is pushed onto a stack that has its own root controller, so it has a page under
    // it as in normal use. setIndex(1) opens it on the sent tab.
    auto* stack = new ZVNavigationController(new ui::ViewController());
    h.open(stack);
    auto* shown = new ZVReceiveNotViewController();
    shown->setIndex(1);
    stack->pushViewController(shown, true);
    h.advance(0.5);
    // Waits for the three demo sent notifications and for a non-empty received list before any
    // tap.
    ASSERT_TRUE(zvtest::waitUntil([&] { return shown->arr().size() == 3 && !shown->receiveArray().isEmpty(); }));
    h.settle();
    EXPECT_EQ(ids(shown->arr()), QStringList({"9001", "9002", "9003"}));
    EXPECT_TRUE(h.hasText(QStringLiteral("通知家长")));

    ASSERT_TRUE(h.tap(shown->editButton()));
    h.settle();
    auto choose = [&](int row) {
        auto* cell = qobject_cast<ZVReceiveNot2TableViewCell*>(shown->sendTableView()->cellForRowAtIndexPath({row, 1}));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(h.tap(cell->chooseButton()));
        h.settle();
    };
    // Rows 0 and 1 are 9001 and 9002. 9001 is 40 minutes old, so the whole delete is refused.
    choose(0);
    choose(1);
    ASSERT_TRUE(h.tap(shown->repealButton()));
    h.settle();
    EXPECT_EQ(h.hudText(), QStringLiteral("两个小时之内的通知无法删除"));
    h.advance(1);
    // The refusal keeps the choice, so tapping row 0 again lets go of 9001 and leaves only the
    // 25-hour-old 9002.
    choose(0);
    ASSERT_TRUE(h.tap(shown->repealButton()));
    // The delete succeeds and the reloaded list no longer holds 9002.
    ASSERT_TRUE(zvtest::waitUntil([&] { return ids(shown->arr()) == QStringList({"9001", "9003"}); }));
    h.settle();
    EXPECT_EQ(server().lastRequest("notify/DeleteSendNotification").keys.value("notificationIds").toString(), QStringLiteral("9002"));
    EXPECT_EQ(shown->integerButton(), 1);
}

} // namespace ZVReceiveNotDemoTest
