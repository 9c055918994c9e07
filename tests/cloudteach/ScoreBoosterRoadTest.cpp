// A score-booster task from end to end against the local server, with nothing queued: the
// teacher publishes it from the add panel through the lesson picker, the accessory picker and the
// composer; the student opens it from the homework list, plays the challenge on the lesson's
// question bank, records the result and hands it in with that challenge.
#include "Button.h"
#include "CloudTeachScreens.h"
#include "Color.h"
#include "Label.h"
#include "NavigationItem.h"
#include "RefreshHeader.h"
#include "TextView.h"
#include "ToolCallTest.h"
#include "ZVAccessoryDetailViewController.h"
#include "ZVAccessoryViewController.h"
#include "ZVCloudTeachViewController.h"
#include "ZVCompareResultViewController.h"
#include "ZVGetEevaluatingResultViewController.h"
#include "ZVImproveItemViewController.h"
#include "ZVLearnScreens.h"
#include "ZVMAgicRecordModel.h"
#include "ZVSelectClassViewController.h"
#include "ZVSendAccessoryViewController.h"
#include "ZVSubmitHomeWorkViewController.h"
#include "ZVWorkDetailViewController.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkTextView.h"
#include "WebView.h"
#include "model/DevDatabase.h"

#include <gtest/gtest.h>

namespace ScoreBoosterRoadTest {

using cloudteachtest::CloudTeachTest;

// The publish request's path, used both to wait until the composer has sent its request and to
// read back the keys that request carried.
const QString kPublish = QStringLiteral("cloudteach/PublishTask");
// The description typed into the composer; the student's list and the final hand-in query both
// find the task by this exact content.
const QString kContent = QStringLiteral("完成《秒的认识》Quilmo挑战");

// Each test runs the teacher's road in the fixture's harness h and then the student's road in a
// harness of its own.
class ScoreBoosterRoad : public CloudTeachTest {
protected:
    // The teacher's road: add panel, Quilmo lesson picker, the lesson's one score-booster work,
    // the composer with the student's class and a description, "发布".
    void publishFromTheComposer()
    {
        // Signing in here marks the teacher as signed in, so openScreen below opens the home
        // without signing in again.
        signInTeacher();
        // The maths textbook as the main one: it has no synchronous classes, so the add panel's
        // fourth button is the score booster's.
        ASSERT_TRUE(zvtest::requestAccepted(QStringLiteral("member/ModifyMaterialForUser"), {{"bookId", "b3201"}, {"oldBookId", ""}, {"isMain", "1"}}));
        auto* home = new ZVCloudTeachViewController();
        openScreen(home);
        // Only the end of the refresh is awaited, not any cards: the road goes through the add
        // panel, not through the list.
        waitFor([&] { return !home->tableView()->refreshHeader()->isRefreshing(); });
        h->tap(home->addButton());
        h->advance(0.5);
        h->tap(home->kindButton(3));
        h->advance(1);
        auto* lessons = qobject_cast<ZVAccessoryViewController*>(nav->topViewController());
        ASSERT_NE(lessons, nullptr);
        waitFor([&] { return !lessons->unitArray().isEmpty(); });
        // Task type "2" is what this road publishes; the last check of this method reads the same
        // value back from the publish request.
        ASSERT_EQ(lessons->taskType(), QStringLiteral("2"));
        EXPECT_EQ(lessons->title(), QStringLiteral("Quilmo"));
        // The count is taken before the tap, so answeredSince waits for the getWork reply that
        // this tap causes and not for an earlier one.
        const int worksBefore = server().requestCount(QStringLiteral("cloudteach/getWork"));
        h->tap(lessons->mainTableView()->cellForRowAtIndexPath({0, 0}));
        ZVAccessoryDetailViewController* works = lessons->accessoryDetailVC();
        ASSERT_NE(works, nullptr);
        h->advance(1.1);
        waitFor([&] { return answeredSince(QStringLiteral("cloudteach/getWork"), worksBefore); });
        // waitForAnswer also waits for the busy message to go, so the works array has been filled
        // from the reply before its size is checked.
        waitForAnswer();
        ASSERT_EQ(works->arrayForRequestData().size(), 1);
        h->tap(works->mainTableView()->cellForRowAtIndexPath({0, 0}));
        h->settle();
        h->tap(works->accessoryOneButton());
        h->advance(1);
        auto* composer = qobject_cast<ZVSendAccessoryViewController*>(nav->topViewController());
        ASSERT_NE(composer, nullptr);

        // Same pattern as for getWork: count first, then wait for a reply newer than that count.
        const int classesBefore = server().requestCount(QStringLiteral("member/GetClasses"));
        h->tap(composer->classView());
        h->advance(0.5);
        auto* classes = qobject_cast<ZVSelectClassViewController*>(nav->topViewController());
        ASSERT_NE(classes, nullptr);
        waitFor([&] { return answeredSince(QStringLiteral("member/GetClasses"), classesBefore); });
        // Row 1 is the demo student's class, so the published task reaches the student's list
        // later.
        h->tap(classes->mainTableView()->cellForRowAtIndexPath({1, 0}));  // 三年级二班, the demo student's class
        // Confirming the class picker pops back to the composer, which the next assertion checks.
        h->tapBarItem(classes->navigationItem()->rightBarButtonItem());
        h->advance(0.5);
        ASSERT_EQ(nav->topViewController(), composer);
        h->tap(composer->placeholderView());
        h->typeText(composer->describeTextView(), kContent);
        h->tapBarItem(composer->navigationItem()->rightBarButtonItem());
        // Each poll that finds no publish request yet advances the clock by 0.05 s, so a request
        // sent only after some delay still goes out; the wait ends as soon as the server has
        // counted any publish request.
        ASSERT_TRUE(zvtest::waitUntil([&] {
            if (server().requestCount(kPublish) > 0)
                return true;
            zvtest::advance(0.05);
            return false;
        }));
        waitForAnswer();
        EXPECT_EQ(h->hudText(), QStringLiteral("发布成功"));
        // After the success message, 1.5 s lets the composer pop back to the home.
        h->advance(1.5);
        EXPECT_EQ(nav->topViewController(), home);
        EXPECT_EQ(server().lastRequest(kPublish).keys.value("taskType").toString(), QStringLiteral("2"));
    }

    // Waits for the screen of that class on top of the stack.
    template <class Screen>
    Screen* topOf(ui::NavigationController* stack)
    {
        // Polls until the top screen casts to Screen; on timeout it records a non-fatal failure
        // and returns null, so callers follow it with ASSERT_NE.
        Screen* screen = nullptr;
        EXPECT_TRUE(zvtest::waitUntil([&] {
            screen = qobject_cast<Screen*>(stack->topViewController());
            return screen != nullptr;
        }));
        return screen;
    }
};

TEST_F(ScoreBoosterRoad, PublishedFromTheComposerPlayedAndHandedInByTheStudent)
{
    // Fatal assertions inside the helper only leave the helper; this wrapper stops the test there
    // as well.
    ASSERT_NO_FATAL_FAILURE(publishFromTheComposer());
    // Closes the teacher's window before the student's window opens.
    h.reset();

    // Registers the learning screens, which the challenge, compare and result screens pushed below
    // come from.
    registerLearnScreens();
    auto student = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
    ZVCloudHomeworkViewController* list = openStudentsList(*student);
    ASSERT_NE(list, nullptr);
    // The scan keeps the last row whose content matches, or -1 when none does.
    int row = -1;
    for (int i = 0; i < list->listOfTab(0).size(); ++i)
        if (list->listOfTab(0)[i]->content() == kContent)
            row = i;
    ASSERT_GE(row, 0);
    list->tableView()->scrollToRowAtIndexPath({row, 0}, ui::TableViewScrollPosition::Top, false);
    student->settle();
    auto* card = dynamic_cast<ZVWorkListTableViewCell*>(list->tableView()->cellForRowAtIndexPath({row, 0}));
    ASSERT_NE(card, nullptr);
    // A card shows either its detail button or its start button; whichever is visible is tapped.
    ASSERT_TRUE(student->tap(card->checkDetail()->isHidden() ? card->startLearn() : card->checkDetail()));
    student->advance(1);
    // The stack is the student list's own, because the fixture's nav belongs to the closed teacher
    // window.
    ui::NavigationController* stack = list->navigationController();
    auto* detail = topOf<ZVWorkDetailViewController>(stack);
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return detail->hasData(); }));
    student->settle();

    // The hand-in footer opens the challenge on the lesson's bank.
    ASSERT_TRUE(student->tap(detail->commitButton()));
    student->advance(1);
    auto* challenge = topOf<ZVImproveItemViewController>(stack);
    ASSERT_NE(challenge, nullptr);
    EXPECT_FALSE(challenge->bankId().isEmpty());
    EXPECT_EQ(challenge->statse(), QStringLiteral("1"));
    // Both values are filled once the challenge page has started, which can take longer, hence the
    // page wait.
    ASSERT_TRUE(zvtest::waitUntil([&] { return !challenge->beganTime().isEmpty() && !challenge->orderNum().isEmpty(); }, zvtest::kPageWaitMs));
    // The student answers every question of the bank right (the lesson's questions, whose right
    // answers the school gives with them).
    bool answered = false;
    // The script reads bankId from the page's URL and fetches that bank synchronously from the
    // local server. It checks each input whose value equals its question's answer and fires a
    // bubbling change event so the page registers it. The script's last expression is the number
    // of checked inputs, passed to the callback.
    challenge->webView()->evaluateJavaScript(
        QStringLiteral("var bank = new URLSearchParams(location.search).get('bankId'), right = {};"
                       "var x = new XMLHttpRequest(); x.open('POST', '/cloudteach/mobileApp/bank', false);"
                       "x.setRequestHeader('Content-Type', 'application/x-www-form-urlencoded'); x.send('bankId=' + encodeURIComponent(bank));"
                       "JSON.parse(x.responseText).questions.forEach(function (q) { right[q.id] = q.answer; });"
                       "document.querySelectorAll('.q input').forEach(function (i) {"
                       "  if (i.value === right[i.name]) { i.checked = true; i.dispatchEvent(new Event('change', {bubbles: true})); }"
                       "}); document.querySelectorAll('input:checked').length"),
        [&](const QVariant& checked) {
            EXPECT_GT(checked.toInt(), 0);
            answered = true;
        });
    ASSERT_TRUE(zvtest::waitUntil([&] { return answered; }, zvtest::kPageWaitMs));
    // Simulated time advances in one-second steps, at most 120 of them, until the challenge
    // reports ready.
    for (int second = 0; second < 120 && !challenge->isReady(); ++second)
        student->advance(1);
    ASSERT_TRUE(challenge->isReady());
    student->screenshot(QStringLiteral("score_booster_road_challenge"));
    student->tapBarItem(challenge->navigationItem()->rightBarButtonItem());
    student->advance(0.5);
    auto* check = topOf<ZVCompareResultViewController>(stack);
    ASSERT_NE(check, nullptr);
    // The compare screen's right button is tapped only once its title has turned white.
    ASSERT_TRUE(zvtest::waitUntil([&] { return check->rightButton()->currentTitleColor() == ui::colors::white(); }, zvtest::kPageWaitMs));
    student->tapBarItem(check->navigationItem()->rightBarButtonItem());
    student->advance(0.5);

    // The result is recorded on the server and handed in with its challenge.
    auto* result = topOf<ZVGetEevaluatingResultViewController>(stack);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return result->model() != nullptr; }));
    student->settle();
    const QString challengeId = result->model()->challengeId;
    EXPECT_FALSE(challengeId.isEmpty());
    // With every question answered right, the result shows "名校水平".
    EXPECT_EQ(result->detailLabel()->text(), QStringLiteral("名校水平"));
    // The record request must carry the bank the challenge was played on.
    EXPECT_EQ(server().lastRequest(QStringLiteral("cloudWork/GenerateMagicRecord")).keys.value("bankId").toString(), challenge->bankId());
    student->screenshot(QStringLiteral("score_booster_road_result"));
    ASSERT_TRUE(student->tap(result->submitButton()));
    student->advance(1);
    auto* handIn = topOf<ZVSubmitHomeWorkViewController>(stack);
    ASSERT_NE(handIn, nullptr);
    student->typeText(handIn->textView()->textView(), QStringLiteral("挑战完成"));
    student->tap(handIn->submitButton());
    QString handedIn;
    // Each poll advances the student's clock by 0.1 s and then looks up the challenge id of the
    // demo student's hand-in for the task with this content. The wait ends once that id is
    // non-empty.
    ASSERT_TRUE(zvtest::waitUntil([&] {
        student->advance(0.1);
        server().withState([&](dev::DevState& s) {
            handedIn = dev::Sql::scalar(s, QStringLiteral("SELECT a.challenge_id FROM submissions a JOIN homework h ON h.work_id = a.work_id"
                                                          " WHERE h.content = ? AND a.student_id = '20001'"),
                                        {kContent})
                           .toString();
        });
        return !handedIn.isEmpty();
    }));
    // The hand-in must carry the same challenge the result screen recorded.
    EXPECT_EQ(handedIn, challengeId);
}

} // namespace ScoreBoosterRoadTest
