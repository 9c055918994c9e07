// The other changes of the notification screens with their answer lost after the school made
// them: revoking or deleting a sent notice from its detail, and answering a family invitation.
// Each is settled by what the school holds (the sent list, the invitation read again), at once or
// on the next try, however the user tries again; nothing says 失败 before the school was asked.
#include "DetailTest.h"
#include "LostAnswers.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "ScrollView.h"
#include "NavigationItem.h"
#include "ZVCommonVariable.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVHomeInviteViewController.h"
#include "ZVUnansweredRequests.h"
#include "ZVReceiveNot2TableViewCell.h"
#include "ZVReceiveNotViewController.h"
#include "ZVSendNot2TableViewCell.h"
#include "ZVSendNotificationDetailViewController.h"
#include "ZVNavigationController.h"
#include "model/DevDatabase.h"
#include "model/DevNotificationStore.h"

namespace ChangesAnsweredLaterTest {

using namespace notificationtest;
using Loss = zvtest::UnreliableNetwork::Loss;
using Detail = ZVSendNotificationDetailViewController;

const QString kList = QStringLiteral("notify/GetSendNotification");
const QString kRead = QStringLiteral("notify/GetNotificationDetail");

// How the user tries again after the first answer was lost: not at all (the screen asks the school
// at once and it answers), or, the school's list not to be had at once, as each of kRetries.
struct Try {
    const char* name;
    bool settledAtOnce;
    zvtest::LostRetry retry;
};
std::vector<Try> tries()
{
    std::vector<Try> out{{"settled at once", true, zvtest::LostRetry::Same}};
    for (const auto& [name, retry] : zvtest::kRetries)
        out.push_back({name, false, retry});
    return out;
}

class ChangesAnsweredLater : public DetailTest {
protected:
    // A notice of 王老师 (10001) to 陈静 sent that many hours ago, at the school.
    QString noticeSent(const QString& text, double hoursAgo)
    {
        QString id;
        server().withState([&](dev::DevState& s) {
            dev::DevNotification n;
            n.senderId = QStringLiteral("10001");
            n.title = QStringLiteral("通知同事");
            n.content = text;
            n.contentType = QStringLiteral("3");
            n.sendType = QStringLiteral("1");
            n.kind = QStringLiteral("3");
            n.ranges = {{QStringLiteral("10002"), QStringLiteral("400"), QStringLiteral("400")}};
            id = dev::DevNotificationStore(s).send(n);
            const qint64 age = qint64(hoursAgo * 3600 * 1000);
            dev::Sql::run(s, QStringLiteral("UPDATE notifications SET sent_at = sent_at - ? WHERE notification_id = ?"), {age, id.toLongLong()});
            dev::Sql::run(s, QStringLiteral("UPDATE notification_receivers SET sent_at = sent_at - ? WHERE notification_id = ?"),
                          {age, id.toLongLong()});
        });
        return id;
    }
    // Whether the sender's sent list still holds it: neither revoked nor deleted.
    bool stillSent(const QString& id)
    {
        bool held = false;
        server().withState([&](dev::DevState& s) {
            held = dev::Sql::scalar(s, QStringLiteral("SELECT 1 FROM notifications WHERE notification_id = ? AND revoked = 0 AND sender_deleted = 0"),
                                    {id.toLongLong()})
                       .isValid();
        });
        return held;
    }
    Detail* openSent(const QString& id)
    {
        const int before = server().requestCount(kRead);
        auto* d = new Detail();
        d->setSendFailureOrSuccess(true);
        d->setNotificationid(id);
        d->setContentType(QStringLiteral("3"));
        d->setNotTitle(QStringLiteral("通知同事"));
        root = new ui::ViewController();
        nav = new ZVNavigationController(root);
        h.open(nav);
        nav->pushViewController(d, false);
        h.settle();
        answered(kRead.toLatin1().constData(), before + 1);
        return d;
    }
    // The more button, then the sheet's button; waits until the path's answer and the sent list's
    // reads that follow have been handled.
    void choose(Detail* d, const QString& button, const QString& path)
    {
        const int asked = server().requestCount(path);
        ASSERT_TRUE(h.tapBarItem(d->navigationItem()->rightBarButtonItem()));
        h.advance(0.5);
        ASSERT_NE(h.visibleAlert(), nullptr);
        ASSERT_TRUE(h.tapAlertAction(button));
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(path, asked) && pendingReplies().isEmpty(); }));
        h.settle();
    }
};

TEST_F(ChangesAnsweredLater, ARevokeOrDeleteWithItsAnswerLostIsToldAsTheSentListHoldsIt)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    int sentPosts = 0;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("begainSendPost"),
                                                              [&](const platform::Notification&) { ++sentPosts; });
    struct Action {
        const char* name;
        double hoursAgo;
        QString button, path;
        // The screen's own text, or the school's when it answered (a repeat, as it did the first).
        QStringList toasts;
    };
    const Action actions[] = {
        {"revoke", 1, QStringLiteral("确定"), QStringLiteral("notify/CancelSendNotification"), {QStringLiteral("撤销成功"), QStringLiteral("撤回成功")}},
        {"delete", 3, QStringLiteral("删除"), QStringLiteral("notify/DeleteSendNotification"), {QStringLiteral("删除成功")}},
    };
    for (const Action& a : actions) {
        for (const Try& t : tries()) {
            // A notice is not changed before it is revoked or deleted again.
            if (t.retry == zvtest::LostRetry::Changed)
                continue;
            SCOPED_TRACE(std::string(a.name) + ", " + t.name);
            zvtest::beforeFirstSend(server(), t.retry);
            sentPosts = 0;
            const QString id = noticeSent(QStringLiteral("教研活动改期 %1 %2").arg(QLatin1String(a.name), QLatin1String(t.name)), a.hoursAgo);
            Detail* d = openSent(id);
            {
                zvtest::UnreliableNetwork network(server());
                network.cutAnswer(a.path, 1, Loss::CutAfterHead);
                if (!t.settledAtOnce)
                    network.cutAnswer(kList, 1, Loss::CutAfterHead);
                choose(d, a.button, a.path);
            }
            if (!t.settledAtOnce) {
                EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
                EXPECT_EQ(nav->topViewController(), d) << "the screen stays, to try again";
                EXPECT_EQ(sentPosts, 0);
                zvtest::beforeRetry(server(), t.retry);
                choose(d, a.button, a.path);
            }
            EXPECT_TRUE(a.toasts.contains(h.hudText())) << h.hudText().toStdString();
            EXPECT_FALSE(stillSent(id));
            h.advance(0.5);
            EXPECT_EQ(nav->topViewController(), root);
            EXPECT_EQ(sentPosts, 1);
            h.advance(2);
        }
    }
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
    server().setKeepsAnswers(true);
}

// The demo parent answers 李妈妈's invitation with 马上加入, the answer lost. Tried again with the
// same answer, the school's own answer (or its refusal, "该邀请已处理") is settled by the invitation
// read again: joined. Tried with the other answer, the invitation shows what the school holds:
// joined, not refused.
TEST_F(ChangesAnsweredLater, AnInvitationAnsweredWithTheAnswerLostShowsTheAnswerTheSchoolTook)
{
    const QString answerPath = QStringLiteral("notify/doFamilyInvite");
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    const QString user = ZVCommonVariable::sharedZVCommonVariable().user()->userId;
    for (const Try& t : tries()) {
        SCOPED_TRACE(t.name);
        zvtest::beforeFirstSend(server(), t.retry);
        // The invitation open again, and the lost answer of the case before no try of this one.
        server().withState([&](dev::DevState& s) {
            dev::Sql::run(s, QStringLiteral("UPDATE notifications SET event_status = '3' WHERE notification_id = 9301"));
        });
        ZVUnansweredRequests::clear();
        auto* screen = push<ZVHomeInviteViewController>(QStringLiteral("ZVHomeInviteViewController"),
                                                        ids(QStringLiteral("9301"), "1", QStringLiteral("93010") + user), "notify/GetNotificationDetail");
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->addButton()->currentTitle(), QStringLiteral("马上加入"));
        // The buttons lie at the bottom of the page.
        screen->scrollView()->setContentOffset({0, 200});
        h.settle();
        auto tapAndWait = [&](ui::Button* button) {
            const int asked = server().requestCount(answerPath);
            ASSERT_TRUE(h.tap(button));
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(answerPath, asked) && pendingReplies().isEmpty(); }));
            h.settle();
        };
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(answerPath, 1, Loss::CutAfterHead);
            if (!t.settledAtOnce)
                network.cutAnswer(kRead, 1, Loss::CutAfterHead);
            tapAndWait(screen->addButton());
        }
        ui::Button* again = screen->addButton();
        if (!t.settledAtOnce) {
            EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
            EXPECT_FALSE(screen->refuseButton()->isHidden()) << "still open, as far as the phone knows";
            EXPECT_FALSE(screen->isAnswering());
            zvtest::beforeRetry(server(), t.retry);
            if (t.retry == zvtest::LostRetry::Changed)
                again = screen->refuseButton();
            tapAndWait(again);
        }
        if (t.retry == zvtest::LostRetry::Changed && !t.settledAtOnce) {
            EXPECT_EQ(h.hudText(), QStringLiteral("该邀请已处理：已加入"));
            EXPECT_EQ(screen->addButton()->currentTitle(), QStringLiteral("已加入"));
            EXPECT_TRUE(screen->refuseButton()->isHidden());
            EXPECT_EQ(nav->topViewController(), screen);
        } else {
            EXPECT_EQ(h.hudText(), QStringLiteral("加入成功"));
            h.advance(0.5);
            EXPECT_EQ(nav->topViewController(), root);
        }
        QString status;
        server().withState([&](dev::DevState& s) {
            status = dev::Sql::scalar(s, QStringLiteral("SELECT event_status FROM notifications WHERE notification_id = 9301")).toString();
        });
        EXPECT_EQ(status, QStringLiteral("1"));
        h.advance(2);
    }
    server().setKeepsAnswers(true);
}

// Deleting from the centre's lists, the answer lost after the school deleted: "网络异常，可放心重试"
// (deleting again is the same), and the list loaded again shows what the school holds, without the
// rows deleted. Before, a lost answer said nothing and left the rows as they were.
TEST_F(ChangesAnsweredLater, DeletingFromTheCentreWithTheAnswerLostShowsTheListAsTheSchoolHoldsIt)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    for (const bool sent : {true, false}) {
        SCOPED_TRACE(sent ? "sent list" : "received list");
        root = new ui::ViewController();
        nav = new ZVNavigationController(root);
        h.open(nav);
        auto* c = new ZVReceiveNotViewController();
        c->setIndex(sent ? 1 : 0);
        nav->pushViewController(c, false);
        h.advance(0.5);
        ASSERT_TRUE(zvtest::waitUntil([&] { return c->arr().size() >= 2 && !c->receiveArray().isEmpty(); }));
        h.settle();
        ASSERT_TRUE(h.tap(c->editButton()));
        h.settle();
        // The sent notice of 25 hours (a fresher one may not be deleted), or the first received.
        const QString chosen = sent ? c->arr().at(1)->notificationId : c->receiveArray().first()->inBoxId;
        const QString path = sent ? QStringLiteral("notify/DeleteSendNotification") : QStringLiteral("notify/DeleteReceiveNotification");
        const QString list = sent ? kList : QStringLiteral("notify/GetReceiveNotification");
        ui::Button* choose = sent ? qobject_cast<ZVReceiveNot2TableViewCell*>(c->sendTableView()->cellForRowAtIndexPath({1, 1}))->chooseButton()
                                  : qobject_cast<ZVSendNot2TableViewCell*>(c->receiveTableView()->cellForRowAtIndexPath({0, 0}))->sureButton();
        ASSERT_TRUE(h.tap(choose));
        h.settle();
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(path, 1, Loss::CutAfterHead);
        const int lists = server().requestCount(list);
        const int asked = server().requestCount(path);
        ASSERT_TRUE(h.tap(sent ? c->repealButton() : c->receiveCanelButton()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(path) > asked && network.answersCut() > 0; }));
        ASSERT_TRUE(zvtest::waitUntil([&] { return h.hudText() == ZVError::unansweredChangeText(); })) << h.hudText().toStdString();
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h.advance(0.1);
            return answeredSince(list, lists);
        }));
        h.settle();
        QStringList shown;
        if (sent) {
            for (const auto& row : c->arr())
                shown << row->notificationId;
        } else {
            for (const auto& row : c->receiveArray())
                shown << row->inBoxId;
        }
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_FALSE(shown.contains(chosen)) << shown.join(u',').toStdString();
        h.open(new ui::ViewController());
        h.advance(1);
    }
}

} // namespace ChangesAnsweredLaterTest
