// The student comments on classmates' answers in a real window: back on 作业交流 the list shows
// the comment under its answer where the list was, and the screen is what a fresh paint of the
// window draws, whatever the order (a comment and back, one left unsent, the school's answer
// coming once the list shows again).
#include "RealWindow.h"

#include "Button.h"
#include "GrowingTextView.h"
#include "HUDView.h"
#include "Label.h"
#include "TableView.h"
#include "TextView.h"
#include "UnreliableNetwork.h"
#include "ZVCloudWorkScreens.h"
#include "ZVCmtController.h"
#include "ZVCmtTableViewCell.h"
#include "ZVCommituser.h"
#include "ZVHomeWorkDetailViewController.h"
#include "ZVNavigationController.h"
#include "ZVWorkDetailTableViewCell.h"
#include "ZVWorkDetailViewController.h"
#include "SchoolWrites.h"
#include "TableDrag.h"

#include <algorithm>

namespace {

using windowtest::OwnWindow;

// Sending from an answer's reply button makes this request; the test counts it to tell when a
// comment was answered, and holds its answers in the last step.
const QString kComment = QStringLiteral("cloudWork/comment");
// Opening an answer's screen from its comment button makes this request; openAndType waits for its
// answer before typing.
const QString kMore = QStringLiteral("workManager/moreComment");

class OwnCommentReturn : public OwnWindow {
protected:
    // Signs in, writes four answers to the school, opens the work detail and switches it to 作业交流.
    // Each test starts from a list that runs past the screen, with no toast showing.
    void SetUp() override
    {
        OwnWindow::SetUp();
        registerCloudWorkScreens();
        ASSERT_TRUE(signIn(QStringLiteral("student")));
        // The student's own answer, which opens the classmates' answers, and three classmates'
        // answers more, so that the list runs past the screen.
        zvtest::handInAnswersTo9001(server(), {{QStringLiteral("20001"), QStringLiteral("读了三遍")},
                                               {QStringLiteral("20004"), QStringLiteral("抄写了三遍。")},
                                               {QStringLiteral("230201"), QStringLiteral("读了两遍，还背了第一段。")},
                                               {QStringLiteral("230202"), QStringLiteral("完成。")}});
        vc = new ZVWorkDetailViewController();
        vc->setParam({{"workId", "9001"}, {"workType", "4"}, {"pubUserId", "10001"}, {"studentId", "20001"}});
        stack = new ZVNavigationController(vc);
        openOwnWindow({375, 667}, stack);
        ASSERT_TRUE(waitUntil([&] { return vc->hasData(); }));
        tap(vc->workExchangeButton());
        // Frames run while polling so the list can load and lay out. It waits for six listed
        // answers and for any toast to be gone, so later pictures of the screen start from a quiet
        // window.
        ASSERT_TRUE(waitUntil([&] {
            frames(0.1);
            return vc->commits().size() == 6 && ui::HUDView::visibleHUDs(window()).isEmpty();
        }));
        frames(0.5);
    }

    // Returns -1 when no listed answer is the user's; callers then get a null cell and treat the
    // answer as not shown.
    int rowOf(const QString& userId) const
    {
        for (int row = 0; row < vc->commits().size(); ++row)
            if (vc->commits()[row]->userId == userId)
                return row;
        return -1;
    }
    ZVWorkDetailTableViewCell* answerCell(const QString& userId)
    {
        return dynamic_cast<ZVWorkDetailTableViewCell*>(vc->mainTableView()->cellForRowAtIndexPath({rowOf(userId), 0}));
    }
    // Drags the list until the answer's comment button lies in the upper half of the list.
    void bringCommentButtonUp(const QString& userId)
    {
        // The row and the button are passed as functions rather than values. dragIntoUpperHalf
        // reads them again after each drag, because the cell shown for a row can change once the
        // list moves.
        const bool there = zvtest::dragIntoUpperHalf(
            vc->mainTableView(), [&] { return rowOf(userId); },
            [&]() -> ui::View* {
                ZVWorkDetailTableViewCell* cell = answerCell(userId);
                return cell ? cell->cmtButton() : nullptr;
            },
            [&](ui::Point from, ui::Point to) {
                // Each drag takes ten steps, and a second of frames lets the list come to rest
                // before the button is looked for again.
                drag(from, to, 10);
                frames(1);
            });
        ASSERT_TRUE(there) << "the comment button does not come into the upper half of the list";
    }
    // Opens the answer's screen from its comment button and types the text into its bar.
    ZVHomeWorkDetailViewController* openAndType(const QString& userId, const QString& text)
    {
        // The count is taken before the tap, so answeredSince only sees the load this opening
        // starts.
        const int loads = server().requestCount(kMore);
        ZVWorkDetailTableViewCell* cell = answerCell(userId);
        if (!cell)
            return nullptr;
        tap(cell->cmtButton());
        frames(0.6);
        auto* answer = qobject_cast<ZVHomeWorkDetailViewController*>(stack->topViewController());
        // Null either when the comment button pushed no answer screen or when its load was never
        // answered; the test asserts on that.
        if (!answer || !waitUntil([&] { return answeredSince(kMore, loads); }))
            return nullptr;
        ui::TextView* input = answer->inputView()->replyInputView()->internalTextView();
        tap(input);
        frames(platform::Keyboard::animationDuration + 0.1);
        h->typeText(input, text);
        frames(0.2);
        return answer;
    }
    void back()
    {
        settle();
        ASSERT_TRUE(h->tapBack(stack));
        frames(0.6);
        ASSERT_EQ(stack->topViewController(), vc);
    }
    QStringList commentTexts(const QString& userId)
    {
        QStringList texts;
        ZVWorkDetailTableViewCell* cell = answerCell(userId);
        // A hidden comment list counts as no comments, which gives an empty list rather than stale
        // rows.
        if (!cell || cell->cmtController()->view()->isHidden())
            return texts;
        ui::TableView* listed = cell->cmtController()->view();
        for (int row = 0; row < listed->numberOfRowsInSection(0); ++row)
            if (auto* c = dynamic_cast<ZVCmtTableViewCell*>(listed->cellForRowAtIndexPath({row, 0})))
                texts.append(c->content()->isVisibleOnScreen() ? c->content()->text() : QString());
        return texts;
    }

    ZVWorkDetailViewController* vc = nullptr;
    ZVNavigationController* stack = nullptr;
};

TEST_F(OwnCommentReturn, TheListComesBackWithTheCommentWhereItWasWhateverTheOrder)
{
    expectFresh(QStringLiteral("classmates' answers"));
    struct Step {
        const char* name;
        const char* userId;
        const char16_t* text;
        enum { Sent, Unsent, AnsweredOnTheList } how;
    };
    const Step steps[] = {
        {"a comment and back", "20004", u"你抄得真工整", Step::Sent},
        {"a comment left unsent", "20003", u"这条不发了", Step::Unsent},
        {"a comment on a second answer", "20002", u"朗读得真好听", Step::Sent},
        {"a comment answered once the list shows", "20003", u"我也喜欢最后一段", Step::AnsweredOnTheList},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const QString userId = QLatin1String(step.userId), text = QString::fromUtf16(step.text);
        ASSERT_NO_FATAL_FAILURE(bringCommentButtonUp(userId));
        // The offset and the comments are taken only once the window is quiet. They are the base
        // that the list must come back to after the round trip.
        quiesce();
        const double offset = vc->mainTableView()->contentOffset().y;
        const QStringList before = commentTexts(userId);
        std::unique_ptr<zvtest::UnreliableNetwork> network;
        // Only the last step holds the school's answers to the comment, so it is still unanswered
        // when the student goes back.
        if (step.how == Step::AnsweredOnTheList) {
            network = std::make_unique<zvtest::UnreliableNetwork>(server());
            network->holdAnswers(kComment);
        }
        ZVHomeWorkDetailViewController* answer = openAndType(userId, text);
        ASSERT_NE(answer, nullptr);
        // The unsent step never taps the reply button: its text is typed and left behind by going
        // back.
        if (step.how != Step::Unsent) {
            const int tries = server().requestCount(kComment);
            tap(answer->inputView()->replyButton());
            if (step.how == Step::Sent) {
                ASSERT_TRUE(waitUntil([&] { return answeredSince(kComment, tries) && pendingReplies().isEmpty(); }));
                // The extra frames let the toast and the screen's animations finish before going
                // back.
                frames(2.5);
            } else {
                // Here the test waits only until the one comment is held, not answered.
                ASSERT_TRUE(waitUntil([&] { return network->answersHeld() == 1; }));
            }
        }
        answer = nullptr;
        ASSERT_NO_FATAL_FAILURE(back());
        // With the answer held, the list must still show the earlier comments. Once the answer is
        // released, exactly one more row must appear.
        if (network) {
            // The list as it was, until the answer comes.
            EXPECT_EQ(commentTexts(userId), before);
            network->releaseAnswers();
            ASSERT_TRUE(waitUntil([&] { return commentTexts(userId).size() == before.size() + 1 && pendingReplies().isEmpty(); }));
            frames(0.5);
        }
        // The offset is compared exactly: the list must come back where it was, not merely near
        // it.
        EXPECT_EQ(vc->mainTableView()->contentOffset().y, offset);
        // The new comment is expected after the earlier ones. For example, 20003's last step
        // expects its comments from before that step plus 我也喜欢最后一段, since the unsent 这条不发了 added
        // nothing.
        EXPECT_EQ(commentTexts(userId), step.how == Step::Unsent ? before : before + QStringList{text});
        expectFresh(QLatin1String(step.name));
        // The network is dropped at the end of each step, so the next step's requests are answered
        // normally.
        network.reset();
    }
}

} // namespace
