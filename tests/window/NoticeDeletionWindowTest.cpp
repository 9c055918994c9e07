// The centre's 删除 in a real window, behind a network that loses the school's answer: the
// teacher's oldest sent notice, chosen in edit mode and deleted, the answer cut after the school
// deleted it. The list read again no longer holds it, though it holds the newer ones: "删除成功",
// edit mode left, and at each step the window shows what a fresh paint draws.
#include "RealWindow.h"

#include "Button.h"
#include "UnreliableNetwork.h"
#include "ZVReceiveNot2TableViewCell.h"
#include "ZVReceiveNotViewController.h"
#include "model/DevDatabase.h"

namespace {

using windowtest::OwnWindow;

const QString kDelete = QStringLiteral("notify/DeleteSendNotification");
const QString kList = QStringLiteral("notify/GetSendNotification");

class NoticeDeletionWindow : public OwnWindow {};

TEST_F(NoticeDeletionWindow, TheOldestNoticeDeletedWithTheAnswerLostIsToldDeleted)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ASSERT_NO_FATAL_FAILURE(openOwnWindow({375, 667}, new ui::ViewController(), true));
    auto* centre = new ZVReceiveNotViewController();
    centre->setIndex(1);
    nav->pushViewController(centre, false);
    ASSERT_TRUE(waitUntil([&] {
        frames(0.1);
        return centre->arr().size() > 1 && pendingReplies().isEmpty();
    }));
    const QString oldest = centre->arr().last()->notificationId;
    const int row = int(centre->arr().size()) - 1;
    tap(centre->editButton());
    frames(0.3);
    auto* cell = qobject_cast<ZVReceiveNot2TableViewCell*>(centre->sendTableView()->cellForRowAtIndexPath({row, 1}));
    ASSERT_NE(cell, nullptr);
    tap(cell->chooseButton());
    frames(0.3);
    expectFresh(QStringLiteral("the oldest chosen"));
    {
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kDelete, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        const int lists = server().requestCount(kList);
        tap(centre->repealButton());
        ASSERT_TRUE(waitUntil([&] {
            frames(0.1);
            return network.answersCut() == 1 && answeredSince(kList, lists) && pendingReplies().isEmpty();
        }));
    }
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
    QStringList shown;
    for (const auto& notice : centre->arr())
        shown << notice->notificationId;
    EXPECT_FALSE(shown.contains(oldest));
    EXPECT_EQ(shown.size(), row) << "the newer ones stay";
    expectFresh(QStringLiteral("told deleted"));
    frames(ZVHUD::maximumToastDuration + ui::HUDView::animationDuration);
    expectFresh(QStringLiteral("the list as the school holds it"));
}

} // namespace
