// Corrections answered after the teacher has left their screen (the school was slow): quick
// correction and 批改全部, opened from 作业管理. The teacher, back on the list, is told how it went
// on the window, and a correction the school took shows on the list without a pull-down.
#include "Button.h"
#include "LostWithItsCheck.h"
#include "RefreshHeader.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TestSupport.h"
#include "TextView.h"
#include "UnreliableNetwork.h"
#include "SchoolWrites.h"
#include "WorkManageList.h"
#include "ZVCheckAllWorkViewController.h"
#include "ZVError.h"
#include "ZVNavigationController.h"
#include "ZVQuickCheckWorkViewController.h"
#include "ZVWorkInfoView.h"
#include "ZVWorkListTableViewCell.h"
#include "ZVWorkManageViewController.h"

#include <QPointer>
#include <algorithm>
#include <gtest/gtest.h>

namespace CorrectionsAnsweredLaterTest {

const QString kQuick = QStringLiteral("workManager/quicklyCorrect");
const QString kAll = QStringLiteral("workManager/quicklyAllCorrect");
const QString kList = QStringLiteral("workManager/getMyWorks");

class CorrectionsAnsweredLater : public WorkManageListTest {
protected:
    qsizetype correctedCount() const
    {
        return std::count_if(list->listOfTab(0).begin(), list->listOfTab(0).end(),
                             [](const auto& w) { return w && w->correctStatus == u"2"; });
    }
    QString correctStatusOf(const QString& taskId) const
    {
        for (const auto& w : list->listOfTab(0))
            if (w && w->taskId() == taskId)
                return w->correctStatus;
        return QString();
    }
};

TEST_F(CorrectionsAnsweredLater, AreToldOnTheWindowAndShownOnTheListWithoutAPullDown)
{
    enum class Screen { Quick, All };
    enum class Answer { Taken, Refused, Lost };
    struct Case {
        const char* name;
        Screen screen;
        Answer answer;
        const char16_t* toast;
    };
    const Case cases[] = {
        {"quick, taken", Screen::Quick, Answer::Taken, u"操作成功!"},
        {"quick, refused", Screen::Quick, Answer::Refused, u"没有需要批改的作业"},
        // A lost answer is settled by what the school holds: the correction went through.
        {"quick, lost", Screen::Quick, Answer::Lost, u"操作成功!"},
        {"all, refused", Screen::All, Answer::Refused, u"没有需要批改的作业"},
        {"all, taken", Screen::All, Answer::Taken, u"操作成功!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openList());
        int row = -1;
        const auto work = uncorrected(&row);
        ASSERT_TRUE(work);
        const qsizetype corrected = correctedCount();
        const QString path = c.screen == Screen::Quick ? kQuick : kAll;
        QPointer<ui::ViewController> screen;
        if (c.screen == Screen::Quick) {
            h->tap(card(row)->fastCheck());
            h->advance(1);
            auto* quick = qobject_cast<ZVQuickCheckWorkViewController*>(nav->topViewController());
            ASSERT_NE(quick, nullptr);
            h->typeText(quick->textView(), QStringLiteral("都很认真"));
            screen = quick;
        } else {
            // The button lies in the list's header, scrolled away while the card was looked for.
            list->checkAllButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
            h->advance(1);
            auto* all = qobject_cast<ZVCheckAllWorkViewController*>(nav->topViewController());
            ASSERT_NE(all, nullptr);
            h->typeText(all->textView(), QStringLiteral("都很认真"));
            screen = all;
        }

        zvtest::UnreliableNetwork network(server());
        network.holdAnswers(path);
        if (c.answer == Answer::Refused)
            server().queueAnswer(path, {{"state", "0"}, {"message", "没有需要批改的作业"}});
        if (c.answer == Answer::Lost)
            network.cutAnswer(path, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        const int asked = server().requestCount(path);
        ui::Button* send = c.screen == Screen::Quick ? static_cast<ZVQuickCheckWorkViewController*>(screen.data())->rightButton()
                                                     : static_cast<ZVCheckAllWorkViewController*>(screen.data())->rightButton();
        h->tap(send);
        int loads = 0;
        ASSERT_TRUE(answerOnceGone(network, path, asked, screen, [&] {
            nav->popViewControllerAnimated(true);
            h->advance(0.5);
            ASSERT_EQ(nav->topViewController(), list);
            loads = server().requestCount(kList);
        }));
        EXPECT_TRUE(h->hudTexts().contains(QString::fromUtf16(c.toast))) << h->hudTexts().join(u',').toStdString();
        if (c.answer != Answer::Refused) {
            // The list in view loads again and shows the homework corrected.
            waitLoaded();
            EXPECT_GT(server().requestCount(kList), loads);
            EXPECT_GT(correctedCount(), corrected);
            if (c.screen == Screen::Quick) {
                EXPECT_EQ(correctStatusOf(work->taskId()), QStringLiteral("2"));
            }
        } else if (c.answer == Answer::Refused) {
            EXPECT_EQ(correctedCount(), corrected);
        }
        h->advance(5);
        h.reset();
    }
}

// 批改全部 whose answer is lost while the teacher's homework cannot be read either: the teacher
// is told trying again is safe and the comment stays; the next send reads the homework first,
// finds nothing left to correct, and goes back to the list as after a correction taken, without
// a second request.
TEST_F(CorrectionsAnsweredLater, ALostCheckAllIsSettledByTheTeachersHomeworkOnTheNextSend)
{
    using Loss = zvtest::UnreliableNetwork::Loss;
    ASSERT_NO_FATAL_FAILURE(openList());
    list->checkAllButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    h->advance(1);
    auto* all = qobject_cast<ZVCheckAllWorkViewController*>(nav->topViewController());
    ASSERT_NE(all, nullptr);
    h->typeText(all->textView(), QStringLiteral("都很认真"));
    zvtest::UnreliableNetwork network(server());
    network.cutAnswer(kAll, 1, Loss::CutAfterHead);
    network.cutAnswer(kList, 1, Loss::ServerError);
    const int read = server().requestCount(kList);
    h->tap(all->rightButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, read); }));
    h->settle();
    EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
    EXPECT_EQ(nav->topViewController(), all);
    EXPECT_EQ(all->textView()->text(), QStringLiteral("都很认真"));
    const qint64 open = zvtest::rowCount(server(), QStringLiteral("SELECT COUNT(*) FROM submissions WHERE corrected = 0"));
    h->advance(2);

    const int sent = server().requestCount(kAll);
    h->tap(all->rightButton());
    // As after a correction taken while the screen is there: back on the list, which shows it.
    ASSERT_TRUE(zvtest::waitUntil([&] {
        zvtest::advance(0.05);
        return nav->topViewController() == list && pendingReplies().isEmpty();
    }));
    waitLoaded();
    EXPECT_EQ(server().requestCount(kAll), sent);
    EXPECT_EQ(zvtest::rowCount(server(), QStringLiteral("SELECT COUNT(*) FROM submissions WHERE corrected = 0")), open);
    EXPECT_EQ(open, 0);
    EXPECT_FALSE(h->hudTexts().contains(ZVError::unansweredChangeText()));
    h->advance(5);
}

// A deletion from 作业管理 whose answer is lost is settled by the teacher's homework: what the
// school no longer lists leaves the list, told as deleted, at once or, when the homework could
// not be read, on the next 删除, which sends nothing again (the school would refuse it). After a
// restart the list, read anew, no longer shows it, and nothing is sent again.
class DeletionsAnsweredLater : public WorkManageListTest {};

TEST_F(DeletionsAnsweredLater, ALostDeletionIsSettledByTheTeachersHomework)
{
    using Loss = zvtest::UnreliableNetwork::Loss;
    const QString kDelete = QStringLiteral("workManager/delWork");
    struct Case {
        const char* name;
        bool listRead;  // the homework answers the question asked at once
        bool restart = false;  // the app closed and started again before the next tap
    };
    const Case cases[] = {{"settled at once", true}, {"settled on the next tap", false}, {"after a restart", false, true}};
    ASSERT_TRUE(zvtest::openAppDatabase());
    ASSERT_NO_FATAL_FAILURE(openList());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = list->listOfTab(0).size();
        ASSERT_GE(before, 1);
        const QString doomed = list->listOfTab(0).first()->taskId();
        const int sent = server().requestCount(kDelete);
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kDelete, 1, Loss::CutAfterHead);
        if (!c.listRead)
            network.cutAnswer(kList, 1, Loss::ServerError);
        const auto tapDelete = [&] {
            list->tableView()->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
            h->settle();
            h->tap(card(0)->workInfoView()->operateButton());
            h->advance(1);
            return h->tapAlertAction(QStringLiteral("删除"));
        };
        const int read = server().requestCount(kList);
        ASSERT_TRUE(tapDelete());
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, read); }));
        h->settle();
        if (!c.listRead) {
            EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
            EXPECT_EQ(list->listOfTab(0).size(), before);
            h->advance(2);
        }
        if (c.restart) {
            ASSERT_NO_FATAL_FAILURE(zvtest::restartWithoutScreens(*h));
            ASSERT_NO_FATAL_FAILURE(showList());
            EXPECT_FALSE(h->hudTexts().contains(ZVError::unansweredChangeText()));
        } else {
            if (!c.listRead) {
                ASSERT_TRUE(tapDelete());
            }
            ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == QStringLiteral("操作成功!") && pendingReplies().isEmpty(); }));
        }
        h->settle();
        EXPECT_EQ(server().requestCount(kDelete), sent + 1);
        for (const auto& w : list->listOfTab(0))
            EXPECT_NE(w->taskId(), doomed);
        EXPECT_EQ(zvtest::rowCount(server(), QStringLiteral("SELECT deleted FROM homework WHERE work_id = '%1'").arg(doomed)), 1);
        h->advance(2);
    }
}

} // namespace CorrectionsAnsweredLaterTest
