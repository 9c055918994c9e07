// Quick correction against the local server: grades by type, the grade buttons, praise and the
// placeholder, the send button that wakes on the first change, one request per send, and the
// management list that opens it and hears back.
#include "Button.h"
#include "Label.h"
#include "LostWithItsCheck.h"
#include "NavigationController.h"
#include "RefreshHeader.h"
#include "ScreenHarness.h"
#include "SchoolWrites.h"
#include "UnreliableNetwork.h"
#include "TableView.h"
#include "TestSupport.h"
#include "TextView.h"
#include "WorkManageList.h"
#include "ZVNavigationController.h"
#include "ZVQuickCheckWorkViewController.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkManageViewController.h"
#include "ZVError.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace ZVQuickCheckWorkViewControllerTest {

const QString kQuick = QStringLiteral("workManager/quicklyCorrect");

struct Listener : ZVQuickCheckWorkViewControllerDelegate {
    void didFastCheckWithWorkId(ZVQuickCheckWorkViewController*, const QString& workId) override { heard.append(workId); }
    QStringList heard;
};

class QuickCheck : public zvtest::ServerTest {
protected:
    void open(const QString& workType)
    {
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        nav = new ZVNavigationController(new ui::ViewController());
        h->open(nav);
        push(workType);
    }
    // The screen opened anew for 9001 over what the window shows.
    void push(const QString& workType)
    {
        vc = new ZVQuickCheckWorkViewController();
        vc->setWorkId(QStringLiteral("9001"));
        vc->setWorkType(workType);
        vc->setDelegate(&listener);
        nav->pushViewController(vc, false);
        h->settle();
    }
    QJsonObject sendAndWait(int count)
    {
        h->tap(vc->rightButton());
        EXPECT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kQuick) == count && pendingReplies().isEmpty() && h->hudText() != QStringLiteral("加载中..."); }));
        h->settle();
        return server().lastRequest(kQuick).keys;
    }
    void backspace() { QTest::keyClick(vc->textView()->editor(), Qt::Key_Backspace); }

    std::unique_ptr<zvtest::ScreenHarness> h;
    ZVQuickCheckWorkViewController* vc = nullptr;
    ZVNavigationController* nav = nullptr;
    Listener listener;
};

TEST_F(QuickCheck, TypesWithoutGradesHideThemAndSendScoreZero)
{
    struct Case {
        const char* type;
        bool grades;
    };
    const Case cases[] = {{"1", true}, {"2", false}, {"3", false}, {"4", true}, {"5", true}, {"7", false}};
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        open(QLatin1String(c.type));
        EXPECT_EQ(h->hasText(QStringLiteral("快速批改")), true);
        EXPECT_EQ(vc->levelLabel()->isHidden(), !c.grades);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(vc->gradeButton(i)->isHidden(), !c.grades);
        }
        EXPECT_EQ(vc->topSpace(), c.grades ? 15 : -50);
        if (QLatin1String(c.type) == u"7") {
            h->advance(1);
            h->screenshot(QStringLiteral("homework_quick_check_no_grades"));
        }
        server().queueAnswer(kQuick, {{"state", "0"}});
        h->typeText(vc->textView(), QStringLiteral("完成得不错"));
        const QJsonObject keys = sendAndWait(++sent);
        EXPECT_EQ(keys.value("score").toString(), QStringLiteral("0"));
        EXPECT_EQ(keys.value("workType").toString(), QLatin1String(c.type));
        EXPECT_EQ(keys.value("workId").toString(), QStringLiteral("9001"));
        EXPECT_EQ(keys.value("content").toString(), QStringLiteral("完成得不错"));
        EXPECT_EQ(keys.value("praiseStatus").toString(), QStringLiteral("0"));
    }
}

// What the teacher types starts where the placeholder's words did.
TEST_F(QuickCheck, TypedTextStartsWhereThePlaceholderDoes)
{
    open(QStringLiteral("1"));
    EXPECT_NEAR(zvtest::textStartInWindow(vc->textView()), vc->placeLabel()->frameInWindow().x(), 1.0);
}

TEST_F(QuickCheck, TheLastGradeTappedIsSentEvenWhenItsMarkIsTakenAway)
{
    open(QStringLiteral("4"));
    h->tap(vc->gradeButton(0));
    h->tap(vc->gradeButton(1));
    EXPECT_FALSE(vc->gradeButton(0)->isSelected());
    EXPECT_TRUE(vc->gradeButton(1)->isSelected());
    EXPECT_EQ(vc->score(), QStringLiteral("2"));
    h->advance(1);
    h->screenshot(QStringLiteral("homework_quick_check"));
    h->tap(vc->gradeButton(1));
    EXPECT_FALSE(vc->gradeButton(1)->isSelected());
    EXPECT_EQ(vc->score(), QStringLiteral("2"));
    server().queueAnswer(kQuick, {{"state", "1"}});
    EXPECT_EQ(sendAndWait(1).value("score").toString(), QStringLiteral("2"));
}

TEST_F(QuickCheck, TheSendButtonWakesOnTheFirstChangeAndStaysAwake)
{
    open(QStringLiteral("4"));
    EXPECT_EQ(vc->rightButton()->currentTitle(), QStringLiteral("提交"));
    EXPECT_EQ(vc->rightButton()->currentTitleColor(), QColor(0xff, 0xba, 0x99));
    h->tap(vc->rightButton());
    h->settle();
    EXPECT_EQ(server().requestCount(kQuick), 0);

    // One character typed and taken back: the placeholder returns, the button stays awake.
    h->typeText(vc->textView(), QStringLiteral("好"));
    EXPECT_TRUE(vc->placeLabel()->isHidden());
    EXPECT_EQ(vc->rightButton()->currentTitleColor(), QColor(255, 255, 255));
    backspace();
    EXPECT_FALSE(vc->placeLabel()->isHidden());

    // Praise alone.
    h->tap(vc->encourageButton());
    EXPECT_EQ(vc->encourageLabel()->text(), QStringLiteral("已鼓励该学生"));
    server().queueAnswer(kQuick, {{"state", "0"}});
    QJsonObject keys = sendAndWait(1);
    EXPECT_EQ(keys.value("content").toString(), QStringLiteral(""));
    EXPECT_EQ(keys.value("praiseStatus").toString(), QStringLiteral("1"));
    EXPECT_EQ(keys.value("score").toString(), QStringLiteral("0"));
    h->advance(2);
    h->tap(vc->encourageButton());
    EXPECT_EQ(vc->encourageLabel()->text(), QStringLiteral("鼓励该学生"));
    EXPECT_EQ(vc->praiseStatus(), QStringLiteral("0"));

    // Only a single backspace on the last character brings the placeholder back.
    h->typeText(vc->textView(), QStringLiteral("很好"));
    backspace();
    EXPECT_TRUE(vc->placeLabel()->isHidden());
    backspace();
    EXPECT_FALSE(vc->placeLabel()->isHidden());
}

TEST_F(QuickCheck, OneSendAtATimeThenTheListenerHearsOnceAndTheScreenGoes)
{
    open(QStringLiteral("4"));
    h->tap(vc->gradeButton(2));
    // Two taps before any answer: one correction.
    // A refusal tells the server's reason.
    server().queueAnswer(kQuick, {{"state", "0"}, {"message", "服务器忙"}});
    vc->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    vc->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == QStringLiteral("服务器忙"); }));
    h->settle();
    EXPECT_EQ(server().requestCount(kQuick), 1);
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_TRUE(listener.heard.isEmpty());
    h->advance(2);

    // A refusal without a reason is a failure without one, and a dropped connection one that
    // may be tried again safely; the screen can send again after each.
    server().queueAnswer(kQuick, {{"state", "0"}, {"message", " "}});
    sendAndWait(2);
    EXPECT_EQ(h->hudText(), QStringLiteral("操作失败!"));
    h->advance(2);
    server().queueFault(kQuick, dev::Fault::Drop);
    sendAndWait(3);
    EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
    h->advance(2);

    server().queueAnswer(kQuick, {{"state", "1"}});
    vc->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    vc->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !listener.heard.isEmpty(); }));
    h->advance(1);
    EXPECT_EQ(listener.heard, QStringList{QStringLiteral("9001")});
    EXPECT_EQ(server().requestCount(kQuick), 4);
    EXPECT_NE(nav->topViewController(), vc);
}

// A correction whose answer the network loses: the transport sends it again, and the school
// answers as the first time rather than "没有需要批改的作业"; the teacher hears of one correction.
TEST_F(QuickCheck, ACorrectionWhoseAnswerIsLostOnTheWayCorrectsOnceAndSucceedsOnce)
{
    open(QStringLiteral("4"));
    h->tap(vc->gradeButton(2));
    const QString left = QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = '9001' AND corrected = 0");
    ASSERT_GT(zvtest::rowCount(server(), left), 0);
    zvtest::UnreliableNetwork network(server());
    network.cutAnswer(kQuick);
    vc->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kQuick) == 2 && pendingReplies().isEmpty(); }));
    h->settle();
    EXPECT_EQ(network.answersCut(), 1);
    EXPECT_TRUE(server().lastRequest(kQuick).repeated);
    EXPECT_EQ(h->hudTexts(), QStringList());
    EXPECT_EQ(listener.heard, QStringList{QStringLiteral("9001")});
    EXPECT_NE(nav->topViewController(), vc);
    EXPECT_EQ(zvtest::rowCount(server(), left), 0);
}

// A correction (A, "都很认真") whose answer is lost while the homework's completion cannot be read
// either: the teacher is told trying again is safe, and the school holds it. Whichever road leads
// back to 提交 (the same screen, a new opening of it, twenty minutes later), a form changed since
// (B, "，继续加油") would be another correction, which the school does not take over one it holds:
// nothing is sent, the teacher is told what the school holds, and the screen stays with the form
// as typed; a 提交 after that is the teacher's knowing try, which the school answers itself. The
// same form is the correction held: nothing is sent, and the screen goes as after one taken.
TEST_F(QuickCheck, ACorrectionChangedAfterALostOneTheSchoolHoldsIsToldAndKept)
{
    using Road = zvtest::CorrectionRoad;
    const QString kStatus = QStringLiteral("workManager/getWorkFinishStatus");
    ASSERT_TRUE(zvtest::openAppDatabase());
    // Hand-ins of 9001 not holding the lost correction.
    const QString notHeld = QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = '9001'"
                                           " AND (corrected = 0 OR score <> '1' OR correction <> '都很认真')");
    for (const zvtest::CorrectionRetry& c : zvtest::kCorrectionRetries) {
        SCOPED_TRACE(c.name);
        server().withState([](dev::DevState& s) {
            dev::Sql::run(s, QStringLiteral("UPDATE submissions SET corrected = 0, score = '', correction = '' WHERE work_id = '9001'"));
        });
        listener.heard.clear();
        open(QStringLiteral("4"));
        h->tap(vc->gradeButton(0));
        h->typeText(vc->textView(), QStringLiteral("都很认真"));
        const int reads = server().requestCount(kStatus);
        ASSERT_NO_FATAL_FAILURE(zvtest::loseWithItsCheck(server(), kQuick, kStatus, [&] { h->tap(vc->rightButton()); },
                                                         [&] { return answeredSince(kStatus, reads) && pendingReplies().isEmpty(); }));
        h->settle();
        EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
        EXPECT_EQ(nav->topViewController(), vc);
        EXPECT_EQ(zvtest::rowCount(server(), notHeld), 0);
        h->advance(5);

        if (c.road == Road::AnotherOpening || c.road == Road::AfterRestart) {
            if (c.road == Road::AnotherOpening) {
                h->tap(vc->leftButton());
                h->advance(1);
            } else {
                ASSERT_NO_FATAL_FAILURE(zvtest::restartWithoutScreens(*h));
                nav = new ZVNavigationController(new ui::ViewController());
                h->open(nav);
            }
            push(QStringLiteral("4"));
            h->tap(vc->gradeButton(0));
            h->typeText(vc->textView(), QStringLiteral("都很认真"));
        } else if (c.road == Road::AfterWindow) {
            zvtest::moveClocksAhead(server(), 20 * 60 * 1000);
        }
        if (c.changed) {
            h->tap(vc->gradeButton(1));
            h->typeText(vc->textView(), QStringLiteral("，继续加油"));
        }
        const int sent = server().requestCount(kQuick);
        const int asked = server().requestCount(kStatus);
        h->tap(vc->rightButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kStatus, asked) && h->hudText() != QStringLiteral("加载中..."); }));
        h->settle();
        EXPECT_EQ(server().requestCount(kQuick), sent) << "nothing sent";
        EXPECT_EQ(zvtest::rowCount(server(), notHeld), 0);
        if (!c.changed) {
            EXPECT_NE(nav->topViewController(), vc);
            EXPECT_EQ(listener.heard, QStringList{QStringLiteral("9001")});
            continue;
        }
        EXPECT_EQ(h->hudText(), QStringLiteral("学校已收到上次的批改（等级A，评语“都很认真”），这次的修改未发送"));
        EXPECT_EQ(nav->topViewController(), vc);
        EXPECT_TRUE(listener.heard.isEmpty());
        EXPECT_EQ(vc->textView()->text(), QStringLiteral("都很认真，继续加油"));
        EXPECT_TRUE(vc->gradeButton(1)->isSelected());
        EXPECT_EQ(vc->score(), QStringLiteral("2"));
        if (c.road == Road::SameScreen) {
            h->advance(0.5);
            h->screenshot(QStringLiteral("homework_quick_check_changed_after_lost"));
        }
        h->advance(5);

        // Sent knowingly now: the school has nothing left to correct and says so.
        const QJsonObject keys = sendAndWait(sent + 1);
        EXPECT_EQ(keys.value("content").toString(), QStringLiteral("都很认真，继续加油"));
        EXPECT_EQ(h->hudText(), QStringLiteral("没有需要批改的作业"));
        EXPECT_EQ(nav->topViewController(), vc);
        EXPECT_EQ(zvtest::rowCount(server(), notHeld), 0);
        h->advance(5);
    }
}

TEST_F(QuickCheck, CancelLeavesWithoutSending)
{
    open(QStringLiteral("4"));
    h->tap(vc->gradeButton(0));
    h->tap(vc->leftButton());
    h->advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_EQ(server().requestCount(kQuick), 0);
}

class QuickCheckFromList : public WorkManageListTest {};

TEST_F(QuickCheckFromList, TheCardsButtonOpensItAndASuccessMarksTheCard)
{
    ASSERT_NO_FATAL_FAILURE(openList());
    int row = -1;
    const auto work = uncorrected(&row);
    ASSERT_GE(row, 0);
    h->tap(card(row)->fastCheck());
    h->advance(1);
    auto* quick = qobject_cast<ZVQuickCheckWorkViewController*>(nav->topViewController());
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->workId(), work->taskId());
    EXPECT_EQ(quick->workType(), work->taskType());
    EXPECT_EQ(quick->delegate(), static_cast<ZVQuickCheckWorkViewControllerDelegate*>(list));

    // The local server's own answer: it corrects every open hand-in of the homework.
    h->typeText(quick->textView(), QStringLiteral("都很认真"));
    h->tap(quick->rightButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == list; }));
    h->advance(1);
    EXPECT_EQ(work->correctStatus, QStringLiteral("2"));

    // The card shows the correction made, now and after the list has asked the server again.
    const QString taskId = work->taskId();
    const auto cardOf = [&]() -> ZVWorkListTableViewCell* {
        for (int r = 0; r < list->listOfTab(0).size(); ++r)
            if (list->listOfTab(0)[r]->taskId() == taskId) {
                list->tableView()->scrollToRowAtIndexPath({r, 0}, ui::TableViewScrollPosition::Top, false);
                h->settle();
                return card(r);
            }
        return nullptr;
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as reported" : "reloaded");
        ZVWorkListTableViewCell* shown = cardOf();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->fastCheck()->isEnabled());
        EXPECT_EQ(shown->fastCheck()->currentTitle(), QStringLiteral("已批阅"));
        if (pass == 0) {
            const int loads = server().requestCount(QStringLiteral("workManager/getMyWorks"));
            list->tableView()->refreshHeader()->beginRefreshing();
            ASSERT_TRUE(zvtest::waitUntil([&] {
                return server().requestCount(QStringLiteral("workManager/getMyWorks")) > loads
                       && !list->tableView()->refreshHeader()->isRefreshing();
            }));
            h->settle();
        }
    }

    // Asked again for the same homework, the server has nothing left to correct and says so.
    auto* again = new ZVQuickCheckWorkViewController();
    again->setWorkId(taskId);
    again->setWorkType(work->taskType());
    nav->pushViewController(again, false);
    h->settle();
    h->typeText(again->textView(), QStringLiteral("再批一次"));
    h->tap(again->rightButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == QStringLiteral("没有需要批改的作业"); }));
    EXPECT_EQ(nav->topViewController(), again);
}

} // namespace ZVQuickCheckWorkViewControllerTest
