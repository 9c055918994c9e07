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
#include "ZVSchoolNotificationViewController.h"
#include "ZVUnansweredRequests.h"
#include "ZVReceiveNot2TableViewCell.h"
#include "ZVReceiveNotViewController.h"
#include "ZVSendNot2TableViewCell.h"
#include "ZVSendNotificationDetailViewController.h"
#include "ZVNavigationController.h"
#include "model/DevDatabase.h"
#include "model/DevNotificationStore.h"

#include <optional>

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

// A deletion whose answer is lost: the school deleted, or never had it, and the list read again
// after it may be lost too.
struct LostDeletion {
    const char* name;
    std::optional<Loss> loss;  // none: the connection drops before the school has the delete
    bool listLost;             // the list read again is lost too
    bool deleted;              // the school deleted the row
    QString told;
};
const LostDeletion kLostDeletions[] = {
    {"cut after the school deleted", Loss::CutAfterHead, false, true, QStringLiteral("删除成功")},
    {"a gateway's JSON without a state", Loss::NoState, false, true, QStringLiteral("删除成功")},
    {"dropped before the school had it", std::nullopt, false, false, ZVError::unansweredChangeText()},
    {"the list not to be had either", Loss::CutAfterHead, true, true, ZVError::unansweredChangeText()},
};

class ChangesAnsweredLater : public DetailTest {
protected:
    // Loses the deletion's answer (and the list's read after it) as the case says.
    void loseDeletion(zvtest::UnreliableNetwork& network, const QString& path, const QString& list, const LostDeletion& k)
    {
        if (k.loss)
            network.cutAnswer(path, 1, *k.loss);
        else  // the transport's own second send too
            for (int i = 0; i < 2; ++i)
                server().queueFault(path, dev::Fault::Drop);
        if (k.listLost)
            network.cutAnswer(list, 1, Loss::CutAfterHead);
    }
    // A colleague's notice from the sender to the receiver, sent that many hours ago, at the school.
    QString noticeOf(const char* sender, const char* receiver, const QString& text, double hoursAgo)
    {
        QString id;
        server().withState([&](dev::DevState& s) {
            dev::DevNotification n;
            n.senderId = QLatin1String(sender);
            n.title = QStringLiteral("通知同事");
            n.content = text;
            n.contentType = QStringLiteral("3");
            n.sendType = QStringLiteral("1");
            n.kind = QStringLiteral("3");
            n.ranges = {{QLatin1String(receiver), QStringLiteral("400"), QStringLiteral("400")}};
            id = dev::DevNotificationStore(s).send(n);
            const qint64 age = qint64(hoursAgo * 3600 * 1000);
            for (const char* table : {"notifications", "notification_receivers"})
                dev::Sql::run(s, QStringLiteral("UPDATE %1 SET sent_at = sent_at - ? WHERE notification_id = ?").arg(QLatin1String(table)),
                              {age, id.toLongLong()});
        });
        return id;
    }
    // A notice of 王老师 (10001) to 陈静 sent that many hours ago, at the school.
    QString noticeSent(const QString& text, double hoursAgo) { return noticeOf("10001", "10002", text, hoursAgo); }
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
    // The centre on its sent list, once that shows the notice; nullptr if it never does.
    ZVReceiveNotViewController* sentCentreShowing(const QString& id)
    {
        pushCentre(1, false);
        if (!zvtest::waitUntil([&] { return CentreTest::ids(centre->arr()).contains(id) && pendingReplies().isEmpty(); }))
            return nullptr;
        h.settle();
        return centre;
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

// The demo parent answers 李妈妈's invitation with 马上加入, the answer lost. Any try after that
// reads the invitation first and sends nothing, as the school holds the answer: tried with the
// same answer, it is told as taken (加入成功); tried with the other answer (拒绝邀请), the
// invitation shows what the school holds, joined, and the parent is told plainly, as a success,
// that the invitation was joined and the refusal not sent.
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
        // Waits for the answer sent, or for the invitation read in its place.
        auto tapAndWait = [&](ui::Button* button) {
            const int asked = server().requestCount(answerPath);
            const int reads = server().requestCount(kRead);
            ASSERT_TRUE(h.tap(button));
            ASSERT_TRUE(zvtest::waitUntil([&] {
                return (answeredSince(answerPath, asked) || answeredSince(kRead, reads)) && pendingReplies().isEmpty();
            }));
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
            const int answers = server().requestCount(answerPath);
            tapAndWait(again);
            EXPECT_EQ(server().requestCount(answerPath), answers) << "the school was asked first, and holds an answer";
        }
        if (t.retry == zvtest::LostRetry::Changed && !t.settledAtOnce) {
            EXPECT_EQ(h.hudText(), QStringLiteral("已加入成功，这次的拒绝未发送"));
            EXPECT_EQ(toastIcon(h.hudText()), QStringLiteral("success")) << "told as done, not as an error";
            EXPECT_EQ(screen->addButton()->currentTitle(), QStringLiteral("已加入"));
            EXPECT_TRUE(screen->refuseButton()->isHidden());
            EXPECT_FALSE(screen->isAnswering());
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
    // The relation ended at the school (已解除关系, "0"): before the answer came (its refusal lost),
    // or after a lost answer and before the next tap (the read before it lost too). Told plainly,
    // not as an error; the buttons go and nothing more is sent.
    struct Ended {
        const char* name;
        bool beforeTheAnswer;
        QString told;
    };
    const Ended endings[] = {
        {"ended before the answer", true, QStringLiteral("已解除关系，这次的加入未生效")},
        {"ended before the next tap", false, QStringLiteral("已解除关系，这次的拒绝未发送")},
    };
    for (const Ended& e : endings) {
        SCOPED_TRACE(e.name);
        const auto setStatus = [&](const char* status) {
            server().withState([&](dev::DevState& s) {
                dev::Sql::run(s, QStringLiteral("UPDATE notifications SET event_status = ? WHERE notification_id = 9301"), {QString::fromLatin1(status)});
            });
        };
        setStatus("3");
        ZVUnansweredRequests::clear();
        auto* screen = push<ZVHomeInviteViewController>(QStringLiteral("ZVHomeInviteViewController"),
                                                        ids(QStringLiteral("9301"), "1", QStringLiteral("93010") + user), "notify/GetNotificationDetail");
        ASSERT_NE(screen, nullptr);
        // The screen shows the invitation open, as it was when opened.
        if (e.beforeTheAnswer)
            setStatus("0");
        screen->scrollView()->setContentOffset({0, 200});
        h.settle();
        const auto tapAndWait = [&](ui::Button* button) {
            const int reads = server().requestCount(kRead);
            ASSERT_TRUE(h.tap(button));
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kRead, reads) && pendingReplies().isEmpty(); }));
            h.settle();
        };
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(answerPath, 1, Loss::CutAfterHead);
            if (!e.beforeTheAnswer)
                network.cutAnswer(kRead, 1, Loss::CutAfterHead);
            tapAndWait(screen->addButton());
        }
        const int answers = server().requestCount(answerPath);
        if (!e.beforeTheAnswer) {
            EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
            setStatus("0");
            tapAndWait(screen->refuseButton());
            EXPECT_EQ(server().requestCount(answerPath), answers) << "the school was asked first, and nothing sent";
        }
        EXPECT_EQ(h.hudText(), e.told);
        EXPECT_EQ(toastIcon(e.told), QStringLiteral("success")) << "told plainly, not as an error";
        EXPECT_EQ(screen->addButton()->currentTitle(), QStringLiteral("已解除关系"));
        EXPECT_TRUE(screen->refuseButton()->isHidden());
        EXPECT_FALSE(screen->isAnswering());
        EXPECT_EQ(nav->topViewController(), screen);
        QString status;
        server().withState([&](dev::DevState& s) {
            status = dev::Sql::scalar(s, QStringLiteral("SELECT event_status FROM notifications WHERE notification_id = 9301")).toString();
        });
        EXPECT_EQ(status, QStringLiteral("0"));
        h.advance(5);
    }
    server().setKeepsAnswers(true);
}

// Where the row deleted lies in its list: the newest; the oldest of a list of less than a page
// (the page read again is the whole list, though shorter); the oldest of a full page, with a
// notice sent to the list meanwhile (the page read again ends before it, and the next page tells).
enum class Place { Newest, OldestOfTheList, PastAFullPage };
const std::pair<const char*, Place> kPlaces[] = {
    {"the newest row", Place::Newest},
    {"the oldest row", Place::OldestOfTheList},
    {"the oldest row of a full page", Place::PastAFullPage},
};

// Deleting from the centre's lists with the answer lost: the list loaded again (and the pages after
// it where the row may lie) shows what the school holds, and the centre tells it. The school
// deleted the row (the answer cut, or a gateway's JSON without the school's state in its place):
// "删除成功", the row gone, edit mode left. The school never had the delete, or the list cannot be
// had either: "网络异常，可放心重试" (deleting again is the same), and the centre stays in edit mode.
TEST_F(ChangesAnsweredLater, DeletingFromTheCentreWithTheAnswerLostShowsTheListAsTheSchoolHoldsIt)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    int n = 0;
    // A notice of 王老师's old enough to be deleted, or one 陈静 sent to 王老师, that many hours ago:
    // its id in the list.
    const auto notice = [&](bool sent, const QString& text, double hoursAgo) {
        if (sent)
            return noticeSent(text, std::max(hoursAgo, 3.0));
        const QString notificationId = noticeOf("10002", "10001", text, hoursAgo);
        QString id;
        server().withState([&](dev::DevState& s) {
            id = dev::Sql::scalar(s, QStringLiteral("SELECT inbox_id FROM notification_receivers WHERE notification_id = ? AND user_id = '10001'"),
                                  {notificationId.toLongLong()})
                     .toString();
        });
        return id;
    };
    // The rows of the list at the school.
    const auto listed = [&](bool sent) {
        qint64 rows = 0;
        server().withState([&](dev::DevState& s) {
            rows = sent ? dev::Sql::scalar(s, QStringLiteral("SELECT COUNT(*) FROM notifications WHERE sender_id = '10001' AND revoked = 0 AND sender_deleted = 0")).toLongLong()
                        : dev::Sql::scalar(s, QStringLiteral("SELECT COUNT(*) FROM notification_receivers r JOIN notifications n ON n.notification_id = r.notification_id"
                                                             " WHERE r.user_id = '10001' AND r.deleted = 0 AND n.revoked = 0"))
                              .toLongLong();
        });
        return rows;
    };
    for (const bool sent : {true, false}) {
        for (const auto& [placeName, place] : kPlaces) {
            for (const LostDeletion& k : kLostDeletions) {
                SCOPED_TRACE(std::string(sent ? "sent list, " : "received list, ") + placeName + ", " + k.name);
                ZVUnansweredRequests::clear();
                const QString text = QStringLiteral("期中考试安排 %1").arg(++n);
                // Older than every row of the demo and of the cases before, newer ones each time.
                const QString id = notice(sent, text, place == Place::Newest ? 0 : 24 * 365 - n);
                if (place == Place::PastAFullPage) {
                    while (listed(sent) < dev::DevNotificationStore::kPageSize)
                        notice(sent, text + QStringLiteral(" 之前"), 10);
                }
                const auto held = [&] {
                    bool there = false;
                    server().withState([&](dev::DevState& s) {
                        there = sent ? dev::Sql::scalar(s, QStringLiteral("SELECT 1 FROM notifications WHERE notification_id = ? AND sender_deleted = 0"), {id.toLongLong()}).isValid()
                                     : dev::Sql::scalar(s, QStringLiteral("SELECT 1 FROM notification_receivers WHERE inbox_id = ? AND deleted = 0"), {id}).isValid();
                    });
                    return there;
                };
                const auto shown = [&](ZVReceiveNotViewController* c) {
                    QStringList ids;
                    if (sent) {
                        for (const auto& row : c->arr())
                            ids << row->notificationId;
                    } else {
                        for (const auto& row : c->receiveArray())
                            ids << row->inBoxId;
                    }
                    return ids;
                };
                root = new ui::ViewController();
                nav = new ZVNavigationController(root);
                h.open(nav);
                auto* c = new ZVReceiveNotViewController();
                c->setIndex(sent ? 1 : 0);
                nav->pushViewController(c, false);
                h.advance(0.5);
                ASSERT_TRUE(zvtest::waitUntil([&] { return shown(c).contains(id) && pendingReplies().isEmpty(); }));
                h.settle();
                if (place != Place::Newest) {
                    ASSERT_EQ(shown(c).last(), id);
                }
                ASSERT_TRUE(h.tap(c->editButton()));
                h.settle();
                const int row = int(shown(c).indexOf(id));
                ui::TableView* table = sent ? c->sendTableView() : c->receiveTableView();
                const ui::IndexPath at(row, sent ? 1 : 0);
                table->scrollToRowAtIndexPath(at, ui::TableViewScrollPosition::Top, false);
                h.settle();
                ui::Button* choose = sent ? qobject_cast<ZVReceiveNot2TableViewCell*>(table->cellForRowAtIndexPath(at))->chooseButton()
                                          : qobject_cast<ZVSendNot2TableViewCell*>(table->cellForRowAtIndexPath(at))->sureButton();
                ASSERT_TRUE(h.tap(choose));
                h.settle();
                // Another notice reaches the list meanwhile: the first page read again ends before the row.
                if (place == Place::PastAFullPage)
                    notice(sent, text + QStringLiteral(" 之后"), 0);
                const QString path = sent ? QStringLiteral("notify/DeleteSendNotification") : QStringLiteral("notify/DeleteReceiveNotification");
                const QString list = sent ? kList : QStringLiteral("notify/GetReceiveNotification");
                {
                    zvtest::UnreliableNetwork network(server());
                    loseDeletion(network, path, list, k);
                    const int lists = server().requestCount(list);
                    const int asked = server().requestCount(path);
                    ASSERT_TRUE(h.tap(sent ? c->repealButton() : c->receiveCanelButton()));
                    ASSERT_TRUE(zvtest::waitUntil([&] {
                        // The list's spinner asks for its first page once it has started.
                        h.advance(0.1);
                        return server().requestCount(path) > asked && answeredSince(list, lists) && pendingReplies().isEmpty();
                    }));
                    h.settle();
                }
                EXPECT_EQ(h.hudText(), k.told);
                EXPECT_EQ(toastIcon(k.told), k.deleted && !k.listLost ? QStringLiteral("success") : QStringLiteral("error"));
                EXPECT_EQ(held(), !k.deleted);
                if (!k.listLost) {
                    EXPECT_EQ(shown(c).contains(id), !k.deleted && place != Place::PastAFullPage) << shown(c).join(u',').toStdString();
                    EXPECT_FALSE(shown(c).isEmpty());
                }
                EXPECT_EQ(c->integerButton(), k.deleted && !k.listLost ? 1 : 2) << "edit mode is left once deleted";
                h.open(new ui::ViewController());
                h.advance(5);
                // Rows of this case left at the school go, as a user would delete them, for the next.
                server().withState([&](dev::DevState& s) {
                    dev::Sql::run(s, QStringLiteral("UPDATE notifications SET sender_deleted = 1 WHERE content LIKE ?"), {text + u'%'});
                    dev::Sql::run(s, QStringLiteral("UPDATE notification_receivers SET deleted = 1 WHERE notification_id IN"
                                                    " (SELECT notification_id FROM notifications WHERE content LIKE ?)"),
                                  {text + u'%'});
                });
            }
        }
    }
}

// A sent notice revoked from its detail (••• → 确定), or deleted in the centre's edit mode, with
// the answer lost and the sent list read after it lost too: "网络异常，可放心重试", and the centre
// keeps its rows meanwhile (no failed page under edit mode). Once the school answers again, the
// centre asks it by itself a while later (the detail left on top meanwhile: as the centre comes
// back into view) and shows the list as the school holds it: the notice gone, it tells so and a
// delete leaves edit mode; still there (the change never reached the school), it tells nothing new.
// Nothing is sent again.
TEST_F(ChangesAnsweredLater, ARemovalNotKnownIsToldOnceTheCentreCanAskTheSentList)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    struct Removal {
        const char* name;
        bool revoke;  // from the detail, the newest notice; else in edit mode, the oldest
        QString path, done;
    };
    const Removal removals[] = {
        {"revoke", true, QStringLiteral("notify/CancelSendNotification"), QStringLiteral("撤销成功")},
        {"delete", false, QStringLiteral("notify/DeleteSendNotification"), QStringLiteral("删除成功")},
    };
    // The sent list read after the change is lost too.
    const LostDeletion cases[] = {
        {"the school made it", Loss::CutAfterHead, true, true, ZVError::unansweredChangeText()},
        {"it never reached the school", std::nullopt, true, false, ZVError::unansweredChangeText()},
    };
    for (const Removal& r : removals) {
        for (const LostDeletion& k : cases) {
            SCOPED_TRACE(std::string(r.name) + ", " + k.name);
            ZVUnansweredRequests::clear();
            const QString text = QStringLiteral("家长会改期 %1 %2").arg(QLatin1String(r.name), QLatin1String(k.name));
            const QString id = noticeSent(text, r.revoke ? 1 : 24 * 365);
            ZVReceiveNotViewController* c = sentCentreShowing(id);
            ASSERT_NE(c, nullptr);
            const auto shown = [&] { return CentreTest::ids(c->arr()); };
            const ui::IndexPath at(int(shown().indexOf(id)), 1);
            if (!r.revoke) {
                ASSERT_EQ(at.row, c->arr().size() - 1);
            }
            ui::TableView* table = c->sendTableView();
            if (r.revoke) {
                const int reads = server().requestCount(kRead);
                ASSERT_TRUE(h.tap(table->cellForRowAtIndexPath(at)));
                h.advance(0.5);
                answered(kRead.toLatin1().constData(), reads + 1);
            } else {
                ASSERT_TRUE(h.tap(c->editButton()));
                h.settle();
                table->scrollToRowAtIndexPath(at, ui::TableViewScrollPosition::Top, false);
                h.settle();
                ASSERT_TRUE(h.tap(qobject_cast<ZVReceiveNot2TableViewCell*>(table->cellForRowAtIndexPath(at))->chooseButton()));
                h.settle();
            }
            const int before = server().requestCount(r.path);
            {
                zvtest::UnreliableNetwork network(server());
                loseDeletion(network, r.path, kList, k);
                if (auto* d = qobject_cast<Detail*>(nav->topViewController())) {
                    ASSERT_TRUE(r.revoke);
                    choose(d, QStringLiteral("确定"), r.path);
                } else {
                    const int lists = server().requestCount(kList);
                    ASSERT_TRUE(h.tap(c->repealButton()));
                    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists) && pendingReplies().isEmpty(); }));
                    h.settle();
                }
            }
            const int sent = server().requestCount(r.path);
            EXPECT_EQ(sent, before + (k.loss ? 1 : 2)) << "the transport sends a dropped request once more";
            EXPECT_EQ(h.hudText(), k.told);
            EXPECT_EQ(stillSent(id), !k.deleted);
            EXPECT_TRUE(shown().contains(id)) << "the list keeps its rows";
            EXPECT_TRUE(c->sendFailedPage() == nullptr || !c->sendFailedPage()->isShown());
            EXPECT_EQ(c->integerButton(), r.revoke ? 1 : 2);
            // The detail stays on top until the teacher goes back.
            ASSERT_NO_FATAL_FAILURE(askedAgainByTheCentre(r.revoke ? std::function<void()>([&] { ASSERT_TRUE(h.tapBack(nav)); }) : nullptr));
            EXPECT_EQ(nav->topViewController(), c);
            EXPECT_EQ(shown().contains(id), !k.deleted) << shown().join(u',').toStdString();
            EXPECT_FALSE(c->arr().isEmpty());
            EXPECT_EQ(h.hudTexts(), k.deleted ? QStringList{r.done} : QStringList{}) << "nothing new of a notice still there";
            if (k.deleted) {
                EXPECT_EQ(toastIcon(r.done), QStringLiteral("success"));
            }
            EXPECT_EQ(c->integerButton(), r.revoke || k.deleted ? 1 : 2) << "edit mode is left once deleted";
            EXPECT_EQ(server().requestCount(r.path), sent) << "nothing is sent again";
            // Settled: no more asking.
            const int settled = server().requestCount(kList);
            h.advance(ZVReceiveNotViewController::kLostRetryDelay * 2);
            EXPECT_EQ(server().requestCount(kList), settled);
            h.open(new ui::ViewController());
            h.advance(5);
            server().withState([&](dev::DevState& s) {
                dev::Sql::run(s, QStringLiteral("UPDATE notifications SET sender_deleted = 1 WHERE notification_id = ?"), {id.toLongLong()});
            });
        }
    }
}

// A sent notice revoked or deleted from its detail, opened from the centre: the school takes it,
// and the sent list read after it is lost. The teacher is told it is done, not "网络异常", and the
// centre shows the notice no more.
TEST_F(ChangesAnsweredLater, ARemovalTheSchoolTookLeavesTheCentresListThoughItsReadIsLost)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    struct Removal {
        const char* name;
        double hoursAgo;  // young enough to be revoked, or old enough to be deleted only
        QString button, path;
        QStringList done;  // the screen's own words, or the school's message
    };
    const Removal removals[] = {
        {"revoke", 1, QStringLiteral("确定"), QStringLiteral("notify/CancelSendNotification"), {QStringLiteral("撤销成功"), QStringLiteral("撤回成功")}},
        {"delete", 24 * 365, QStringLiteral("删除"), QStringLiteral("notify/DeleteSendNotification"), {QStringLiteral("删除成功")}},
    };
    for (const Removal& r : removals) {
        SCOPED_TRACE(r.name);
        const QString id = noticeSent(QStringLiteral("期末考试安排 %1").arg(QLatin1String(r.name)), r.hoursAgo);
        ZVReceiveNotViewController* c = sentCentreShowing(id);
        ASSERT_NE(c, nullptr);
        const auto shown = [&] { return CentreTest::ids(c->arr()); };
        const ui::IndexPath at(int(shown().indexOf(id)), 1);
        c->sendTableView()->scrollToRowAtIndexPath(at, ui::TableViewScrollPosition::Top, false);
        h.settle();
        const int reads = server().requestCount(kRead);
        ASSERT_TRUE(h.tap(c->sendTableView()->cellForRowAtIndexPath(at)));
        h.advance(0.5);
        answered(kRead.toLatin1().constData(), reads + 1);
        auto* d = qobject_cast<Detail*>(nav->topViewController());
        ASSERT_NE(d, nullptr);
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(kList, 1, Loss::CutAfterHead);
            const int lists = server().requestCount(kList);
            choose(d, r.button, r.path);
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists) && pendingReplies().isEmpty(); }));
            h.settle();
        }
        EXPECT_FALSE(stillSent(id));
        EXPECT_EQ(h.hudTexts().size(), 1) << h.hudTexts().join(u',').toStdString();
        EXPECT_TRUE(r.done.contains(h.hudText())) << h.hudText().toStdString();
        h.advance(0.5);
        EXPECT_EQ(nav->topViewController(), c);
        EXPECT_FALSE(shown().contains(id)) << shown().join(u',').toStdString();
        h.open(new ui::ViewController());
        h.advance(5);
    }
}

// The school's notice deleted from its own detail with the answer lost: the received list, read
// again, tells. The school deleted the copy (the answer cut, or a gateway's JSON without a state):
// "删除成功", the received list told to load, and the detail left, as a delete answered ends. The
// school never had it, or the list cannot be had either: "网络异常，可放心重试" and the detail stays.
TEST_F(ChangesAnsweredLater, AReceivedNoticeDeletedFromItsDetailWithTheAnswerLostIsToldAsTheReceivedListHoldsIt)
{
    const QString path = QStringLiteral("notify/DeleteReceiveNotification");
    const QString list = QStringLiteral("notify/GetReceiveNotification");
    const QString inbox = QStringLiteral("9101010001");
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const auto held = [&] {
        bool there = false;
        server().withState([&](dev::DevState& s) {
            there = dev::Sql::scalar(s, QStringLiteral("SELECT 1 FROM notification_receivers WHERE inbox_id = ? AND deleted = 0"), {inbox}).isValid();
        });
        return there;
    };
    for (const LostDeletion& k : kLostDeletions) {
        SCOPED_TRACE(k.name);
        ZVUnansweredRequests::clear();
        server().withState([&](dev::DevState& s) {
            dev::Sql::run(s, QStringLiteral("UPDATE notification_receivers SET deleted = 0 WHERE inbox_id = ?"), {inbox});
        });
        receivePosts = 0;
        auto* screen = push<ZVSchoolNotificationViewController>(QStringLiteral("ZVSchoolNotificationViewController"),
                                                                ids(QStringLiteral("9101"), "4", inbox), "notify/GetNotificationDetail");
        ASSERT_NE(screen, nullptr);
        {
            zvtest::UnreliableNetwork network(server());
            loseDeletion(network, path, list, k);
            const int lists = server().requestCount(list);
            const int asked = server().requestCount(path);
            ASSERT_TRUE(h.tap(screen->deleteButton()));
            h.advance(0.5);
            ASSERT_NE(h.visibleAlert(), nullptr);
            ASSERT_TRUE(h.tapAlertAction(QStringLiteral("删除")));
            ASSERT_TRUE(zvtest::waitUntil([&] {
                return server().requestCount(path) > asked && answeredSince(list, lists) && pendingReplies().isEmpty();
            }));
            h.settle();
        }
        EXPECT_EQ(held(), !k.deleted);
        EXPECT_EQ(h.hudText(), k.told);
        EXPECT_EQ(toastIcon(k.told), k.deleted && !k.listLost ? QStringLiteral("success") : QStringLiteral("error"));
        EXPECT_EQ(receivePosts, 1) << "the received list shows what the school holds";
        h.advance(0.5);
        EXPECT_EQ(nav->topViewController(), k.deleted && !k.listLost ? root : static_cast<ui::ViewController*>(screen));
        h.open(new ui::ViewController());
        h.advance(5);
    }
}

// A received notice deleted from its own page, opened by a tap on its row in the centre: the
// school's notice (the teacher) and the family invitation (the parent).
// - The delete answered, the centre's read after it lost: "删除成功", and back on the centre the
//   row is gone at once, without a pull-down, though the list could not be read.
// - The delete's answer and the page's own check lost too: the page's words stand, not covered by
//   the centre's failed read behind it, and the page stays. Back on the centre the row is still
//   listed, as the school's answer is not known; the centre asks its list again by itself, and
//   once the school answers the row goes and "删除成功" is told.
TEST_F(ChangesAnsweredLater, AReceivedNoticeDeletedOnItsPageLeavesTheCentresList)
{
    const QString path = QStringLiteral("notify/DeleteReceiveNotification");
    const QString list = QStringLiteral("notify/GetReceiveNotification");
    struct Who {
        const char* name;
        const char* account;
        QString notificationId;
        QString inboxSuffix;  // after the notification's id: the receiver's inbox id
    };
    const Who people[] = {
        {"the teacher's school notice", "teacher", QStringLiteral("9101"), QStringLiteral("010001")},
        {"the parent's family invitation", "parent", QStringLiteral("9301"), QStringLiteral("030001")},
    };
    struct Case {
        const char* name;
        bool answerLost;
        int listsLost;  // the page's own check, when it makes one, and the centre's read
    };
    const Case cases[] = {
        {"the delete answered, the centre's read lost", false, 1},
        {"the answer and the lists lost", true, 2},
    };
    for (const Who& who : people) {
        ASSERT_TRUE(signIn(QLatin1String(who.account)));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(who.name) + ", " + c.name);
            const QString inbox = who.notificationId + who.inboxSuffix;
            ZVUnansweredRequests::clear();
            server().withState([&](dev::DevState& s) {
                dev::Sql::run(s, QStringLiteral("UPDATE notification_receivers SET deleted = 0 WHERE inbox_id = ?"), {inbox});
            });
            const int firstLists = server().requestCount(list);
            pushCentre(0, false);
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(list, firstLists) && pendingReplies().isEmpty(); }));
            h.settle();
            const auto listed = [&] {
                for (const auto& row : centre->receiveArray())
                    if (row->inBoxId == inbox)
                        return true;
                return false;
            };
            ASSERT_TRUE(listed());
            int at = 0;
            while (centre->receiveArray().at(at)->inBoxId != inbox)
                ++at;
            centre->receiveTableView()->scrollToRowAtIndexPath({at, 0}, ui::TableViewScrollPosition::Top, false);
            h.settle();
            const int reads = server().requestCount(kRead);
            ASSERT_TRUE(h.tap(centre->receiveTableView()->cellForRowAtIndexPath({at, 0})));
            h.advance(0.5);
            answered(kRead.toLatin1().constData(), reads + 1);
            ui::ViewController* screen = nav->topViewController();
            ASSERT_NE(screen, centre);
            {
                zvtest::UnreliableNetwork network(server());
                if (c.answerLost)
                    network.cutAnswer(path, 1, Loss::CutAfterHead);
                network.cutAnswer(list, c.listsLost, Loss::CutAfterHead);
                const int asked = server().requestCount(path);
                if (auto* school = qobject_cast<ZVSchoolNotificationViewController*>(screen)) {
                    ASSERT_TRUE(h.tap(school->deleteButton()));
                } else {
                    auto* invitation = qobject_cast<ZVHomeInviteViewController*>(screen);
                    ASSERT_NE(invitation, nullptr);
                    ASSERT_TRUE(h.tap(invitation->moreButton()));
                }
                h.advance(0.5);
                ASSERT_NE(h.visibleAlert(), nullptr);
                ASSERT_TRUE(h.tapAlertAction(QStringLiteral("删除")));
                ASSERT_TRUE(zvtest::waitUntil([&] {
                    return answeredSince(path, asked) && network.answersCut() == (c.answerLost ? 1 : 0) + c.listsLost;
                }));
                ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
                h.settle();
            }
            EXPECT_EQ(h.hudTexts(), QStringList{c.answerLost ? ZVError::unansweredChangeText() : QStringLiteral("删除成功")});
            h.advance(0.5);
            if (c.answerLost) {
                ASSERT_EQ(nav->topViewController(), screen) << "the page stays";
                h.advance(ZVHUD::toastDuration(ZVError::unansweredChangeText()) + 0.5);
                nav->popViewControllerAnimated(true);
                h.advance(0.5);
            }
            ASSERT_EQ(nav->topViewController(), centre);
            if (c.answerLost) {
                EXPECT_TRUE(listed()) << "not known yet to be gone";
                const int lists = server().requestCount(list);
                ASSERT_TRUE(zvtest::waitUntil([&] {
                    h.advance(0.1);
                    return answeredSince(list, lists) && pendingReplies().isEmpty() && !listed();
                })) << "the centre asks by itself and learns the copy is gone";
                h.settle();
                EXPECT_TRUE(h.hudTexts().contains(QStringLiteral("删除成功"))) << h.hudTexts().join(u',').toStdString();
            }
            EXPECT_FALSE(listed()) << "no pull-down needed";
            EXPECT_FALSE(h.hasText(QStringLiteral("点击重新加载")));
            h.open(new ui::ViewController());
            h.advance(5);
        }
    }
}

} // namespace ChangesAnsweredLaterTest
