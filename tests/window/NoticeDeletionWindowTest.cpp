// The centre's 删除 in a real window, behind a network that loses the school's answer: the
// teacher's oldest sent notice, chosen in edit mode and deleted, the answer cut after the school
// deleted it. The list read again no longer holds it, though it holds the newer ones: "删除成功",
// edit mode left, and at each step the window shows what a fresh paint draws. With the list's
// answer lost too, the rows stay under the edit bar until the centre asks again by itself.
#include "RealWindow.h"

#include "Button.h"
#include "UnreliableNetwork.h"
#include "ZVReceiveNot2TableViewCell.h"
#include "ZVError.h"
#include "ZVReceiveNotViewController.h"
#include "model/DevDatabase.h"

namespace {

using windowtest::OwnWindow;

const QString kDelete = QStringLiteral("notify/DeleteSendNotification");
const QString kList = QStringLiteral("notify/GetSendNotification");

class NoticeDeletionWindow : public OwnWindow {
protected:
    // The centre on the sent list with the oldest notice chosen in edit mode.
    void chooseOldest()
    {
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        ASSERT_NO_FATAL_FAILURE(openOwnWindow({375, 667}, new ui::ViewController(), true));
        centre = new ZVReceiveNotViewController();
        centre->setIndex(1);
        nav->pushViewController(centre, false);
        ASSERT_TRUE(waitUntil([&] {
            frames(0.1);
            return centre->arr().size() > 1 && pendingReplies().isEmpty();
        }));
        oldest = centre->arr().last()->notificationId;
        row = int(centre->arr().size()) - 1;
        tap(centre->editButton());
        frames(0.3);
        auto* cell = qobject_cast<ZVReceiveNot2TableViewCell*>(centre->sendTableView()->cellForRowAtIndexPath({row, 1}));
        ASSERT_NE(cell, nullptr);
        tap(cell->chooseButton());
        frames(0.3);
        expectFresh(QStringLiteral("the oldest chosen"));
    }
    // 删除 with its answer cut after the school deleted, and that many answers of the list read
    // again lost too; waits for the list's answer.
    void deleteLost(int listsLost)
    {
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kDelete, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        if (listsLost > 0)
            network.cutAnswer(kList, listsLost, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        const int lists = server().requestCount(kList);
        tap(centre->repealButton());
        ASSERT_TRUE(waitUntil([&] {
            frames(0.1);
            return network.answersCut() == 1 + listsLost && answeredSince(kList, lists) && pendingReplies().isEmpty();
        }));
    }
    QStringList shown() const
    {
        QStringList ids;
        for (const auto& notice : centre->arr())
            ids << notice->notificationId;
        return ids;
    }
    // Told deleted, edit mode left, the newer rows kept: as the school holds the list.
    void expectDeleted()
    {
        frames(ui::HUDView::animationDuration + 0.1);
        EXPECT_EQ(h->hudText(), QStringLiteral("删除成功"));
        EXPECT_EQ(centre->integerButton(), 1) << "edit mode is left";
        EXPECT_EQ(centre->editButton()->currentTitle(), QStringLiteral("编辑"));
        bool held = true;
        server().withState([&](dev::DevState& s) {
            held = dev::Sql::scalar(s, QStringLiteral("SELECT 1 FROM notifications WHERE notification_id = ? AND sender_deleted = 0"),
                                    {oldest.toLongLong()})
                       .isValid();
        });
        EXPECT_FALSE(held) << "the school deleted it";
        EXPECT_FALSE(shown().contains(oldest));
        EXPECT_EQ(shown().size(), row) << "the newer ones stay";
        expectFresh(QStringLiteral("told deleted"));
        frames(ZVHUD::maximumToastDuration + ui::HUDView::animationDuration);
        expectFresh(QStringLiteral("the list as the school holds it"));
    }

    ZVReceiveNotViewController* centre = nullptr;
    QString oldest;
    int row = 0;
};

TEST_F(NoticeDeletionWindow, TheOldestNoticeDeletedWithTheAnswerLostIsToldDeleted)
{
    ASSERT_NO_FATAL_FAILURE(chooseOldest());
    ASSERT_NO_FATAL_FAILURE(deleteLost(0));
    expectDeleted();
}

TEST_F(NoticeDeletionWindow, WithTheListLostTooTheRowsStayUntilTheCentreAsksAgain)
{
    ASSERT_NO_FATAL_FAILURE(chooseOldest());
    ASSERT_NO_FATAL_FAILURE(deleteLost(1));
    frames(ui::HUDView::animationDuration + 0.1);
    EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
    EXPECT_EQ(centre->integerButton(), 2);
    EXPECT_TRUE(shown().contains(oldest)) << "the rows stay";
    EXPECT_FALSE(h->hasText(QStringLiteral("点击重新加载")));
    expectFresh(QStringLiteral("not known yet"));
    frames(ZVHUD::maximumToastDuration + ui::HUDView::animationDuration);
    const int lists = server().requestCount(kList);
    zvtest::advance(ZVReceiveNotViewController::kLostRetryDelay);
    ASSERT_TRUE(waitUntil([&] {
        frames(0.1);
        return answeredSince(kList, lists) && pendingReplies().isEmpty();
    }));
    expectDeleted();
}

} // namespace
