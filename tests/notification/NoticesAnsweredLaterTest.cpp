// Notices answered after the teacher has left their screen (the school was slow), or not answered
// at all: a notice from the composer, and an outbox entry sent again from its detail. The window
// tells how it went, the outbox and the centre learn of it, and a send whose answer never came is
// settled by what the school's sent list holds: before the next try, when the sent list loads, and
// after a restart of the app. Whatever the teacher tries, the school holds one notice.
#include "BarButtonItem.h"
#include "Button.h"
#include "ComposeTest.h"
#include "Keychain.h"
#include "Label.h"
#include "LostAnswers.h"
#include "NavigationItem.h"
#include "TextView.h"
#include "UnreliableNetwork.h"
#include "UserDefaults.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVCoreData.h"
#include "ZVError.h"
#include "ZVReloadPageView.h"
#include "ZVReceiveNotTableViewCell.h"
#include "ZVSendCharacterViewController.h"
#include "ZVSendMessageViewController.h"
#include "ZVSendNotParentsViewController.h"
#include "ZVSendNotificationDetailViewController.h"
#include "ZVsendObjectView.h"
#include "changeValueDelegate.h"
#include "model/DevDatabase.h"
#include "model/DevNotificationStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <optional>

namespace NoticesAnsweredLaterTest {

using namespace notificationtest;

const QString kSend = QStringLiteral("notify/SendNotification");
const QString kList = QStringLiteral("notify/GetSendNotification");
const QString kDetail = QStringLiteral("notify/GetNotificationDetail");

enum class Answer { Taken, Refused, Lost };
using Loss = zvtest::UnreliableNetwork::Loss;
// The ways an answer is lost after the school took the notice: cut short, or a gateway's own
// answer in its place (an error page, or JSON with no state of the school's).
const std::pair<const char*, Loss> kLosses[]
    = {{"cut", Loss::CutAfterHead}, {"gateway error", Loss::ServerError}, {"gateway JSON", Loss::NoState}};

struct CentreStandIn : changeValueDelegate {
    void changeValue(const QString& notficId) override { calls.append(notficId); }
    QStringList calls;
};

class NoticesAnsweredLater : public ComposeTest {
protected:
    // A step of the clock taken only while no answer is on its way: time passes for the app's
    // own delays, never for the network's, so that a slow machine sees what a fast one sees
    // (the toasts still up, no ask of the centre's own between a try and its answer).
    void stepWhileNothingIsAwaited()
    {
        if (pendingReplies().isEmpty())
            h.advance(0.1);
    }
    // The teacher's outbox entries, once the store has given them.
    QStringList outboxIds()
    {
        settleStore();
        bool done = false;
        QStringList ids;
        ZVNotificaOutbox::fetchRowsOfUser(QStringLiteral("10001"), [&](const ZVNotificaOutbox::Rows& rows) {
            for (const auto& row : rows)
                ids << row->notificationId;
            done = true;
        });
        EXPECT_TRUE(zvtest::waitUntil([&] { return done; }));
        return ids;
    }
    // Holds the answer to the send, as the case would have it, on the network given.
    void prepare(zvtest::UnreliableNetwork& network, Answer answer, Loss loss = Loss::CutAfterHead)
    {
        network.holdAnswers(kSend);
        if (answer == Answer::Refused)
            server().queueAnswer(kSend, {{"state", "0"}, {"message", "服务器繁忙"}});
        if (answer == Answer::Lost)
            network.cutAnswer(kSend, 1, loss);
    }
    // The teacher's notices at the school with that text.
    qint64 noticesAtTheSchool(const QString& text)
    {
        qint64 n = 0;
        server().withState([&](dev::DevState& s) {
            n = dev::Sql::scalar(
                    s, QStringLiteral("SELECT COUNT(*) FROM notifications WHERE sender_id = '10001' AND content = ?"), {text})
                    .toLongLong();
        });
        return n;
    }
    // What a try of the notice with that text, found held, tells: when the school got it (its
    // one notice with the text), by the phone's time zone.
    QString heldText(const QString& text)
    {
        qint64 sentAt = 0;
        server().withState([&](dev::DevState& s) {
            sentAt = dev::Sql::scalar(s, QStringLiteral("SELECT MAX(sent_at) FROM notifications WHERE sender_id = '10001' AND content = ?"),
                                      {text})
                         .toLongLong();
        });
        return QStringLiteral("通知已于%1发出，未重复发送").arg(QDateTime::fromMSecsSinceEpoch(sentAt).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    }
    // The rows of the school's part of the centre's sent list with that text.
    static QList<int> sentRowsWith(const ZVReceiveNotViewController* c, const QString& text)
    {
        QList<int> rows;
        for (int i = 0; i < c->arr().size(); ++i)
            if (c->arr().at(i)->content == text)
                rows << i;
        return rows;
    }
    // The centre on top of the stack shows the notice once, as the school's row and no outbox
    // entry, and that row's detail is the school's notice, sent.
    void expectSentOnce(const QString& text)
    {
        auto* c = qobject_cast<ZVReceiveNotViewController*>(nav->topViewController());
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(zvtest::waitUntil([&] {
            // The list's spinner asks for its first page once it has started.
            stepWhileNothingIsAwaited();
            return c->localArr().isEmpty() && sentRowsWith(c, text).size() == 1 && pendingReplies().isEmpty();
        })) << "outbox rows " << c->localArr().size() << ", school rows " << sentRowsWith(c, text).size();
        const int details = server().requestCount(kDetail);
        ASSERT_TRUE(h.tap(c->sendTableView()->cellForRowAtIndexPath({sentRowsWith(c, text).first(), 1})));
        h.advance(0.5);
        auto* detail = qobject_cast<ZVSendNotificationDetailViewController*>(nav->topViewController());
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kDetail, details); }));
        h.settle();
        EXPECT_TRUE(detail->sendFailureOrSuccess());
        EXPECT_EQ(detail->statusLabel()->text(), QStringLiteral("成功发布"));
        ASSERT_NE(detail->detailModel(), nullptr);
        EXPECT_EQ(detail->detailModel()->content, text);
        pop();
    }
    // A composer of a notice to 陈静, with the text typed, shown.
    ZVSendMessageViewController* colleagueComposer(const QString& text)
    {
        auto* vc = new ZVSendMessageViewController();
        vc->setTitleNotification(QStringLiteral("通知同事"));
        vc->setType(QStringLiteral("3"));
        show(vc);
        vc->changeTeacherId({"10002"}, {}, {"陈静"});
        h.typeText(vc->notDetailTextView(), text);
        return vc;
    }
    // 发布 of the text to 陈静 in a new composer; waits until what it asked and sent has been
    // answered, and the composer has told how it went and opened the centre.
    void publishToAColleague(const QString& text)
    {
        auto* vc = colleagueComposer(text);
        const int asked = server().requestCount(kList) + server().requestCount(kSend);
        ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
        ASSERT_TRUE(zvtest::waitUntil([&] {
            stepWhileNothingIsAwaited();
            return server().requestCount(kList) + server().requestCount(kSend) > asked && pendingReplies().isEmpty();
        }));
        h.settle();
        h.advance(ZVSendMessageViewController::kSentDelay + 0.5);
        settleStore();
    }
    // The sent detail of an outbox entry, shown, telling `centre` when given.
    ZVSendNotificationDetailViewController* entryDetail(const QString& entry, const QString& title, changeValueDelegate* centre = nullptr)
    {
        auto* d = new ZVSendNotificationDetailViewController();
        d->setSendFailureOrSuccess(false);
        d->setNotficId(entry);
        d->setNotTitle(title);
        show(d);
        if (centre)
            d->setDelegate(centre);
        return d;
    }
    // A try after a lost notice the school holds, unchanged: told, nothing sent again, and the
    // centre shows the notice once, sent.
    void expectHeld(const QString& text, int sends)
    {
        EXPECT_TRUE(h.hudTexts().contains(heldText(text))) << h.hudTexts().join(u',').toStdString();
        EXPECT_EQ(server().requestCount(kSend), sends) << "nothing is sent again";
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        expectSentOnce(text);
    }
    // The composer's notice changed after a lost one the school holds (`held`): the teacher is told,
    // nothing is sent, and the composer stays with the change.
    void expectKept(ZVSendMessageViewController* vc, const QString& held, const QString& changed, int sends)
    {
        EXPECT_EQ(h.hudText(), ZVSendMessageViewController::kKeptText);
        EXPECT_EQ(server().requestCount(kSend), sends) << "nothing is sent";
        EXPECT_EQ(noticesAtTheSchool(held), 1);
        EXPECT_EQ(noticesAtTheSchool(changed), 0);
        EXPECT_EQ(nav->topViewController(), vc) << "the composer stays, with what it shows";
        EXPECT_EQ(vc->notDetailTextView()->text(), changed);
    }
    // 发布 with its answer lost as `loss` has it (none: dropped before the school had it), and the
    // school's sent list not to be had for that many reads (the composer's ask, then the centre's
    // first page and its own ask, and any after them); waits until the composer's ask and the
    // centre's first page have been answered.
    void publishLost(zvtest::UnreliableNetwork& network, ZVSendMessageViewController* vc, std::optional<Loss> loss, int listsLost = 3)
    {
        if (loss) {
            network.cutAnswer(kSend, 1, *loss);
        } else {  // the transport's own second send too
            for (int i = 0; i < 2; ++i)
                server().queueFault(kSend, dev::Fault::Drop);
        }
        network.cutAnswer(kList, listsLost, Loss::CutAfterHead);
        const int lists = server().requestCount(kList);
        ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
        ASSERT_TRUE(zvtest::waitUntil([&] {
            stepWhileNothingIsAwaited();
            return answeredSince(kList, lists + 2) && pendingReplies().isEmpty();
        }));
        h.settle();
    }
    // Once the send is held, the screen is popped and goes; then the answer is let go.
    void leaveThenRelease(zvtest::UnreliableNetwork& network, QPointer<ui::ViewController> screen, int asked,
                          bool heldByItsRequest)
    {
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }));
        pop();
        h.advance(0.5);
        ASSERT_EQ(nav->topViewController(), root);
        if (!heldByItsRequest) {
            ASSERT_TRUE(zvtest::waitUntil([&] { return screen.isNull(); }));
        }
        network.releaseAnswers();
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kSend, asked); }));
    }
};

TEST_F(NoticesAnsweredLater, FromTheComposerAreToldOnTheWindowAndARefusedOneIsKeptInTheOutbox)
{
    struct Case {
        const char* name;
        Answer answer;
        const char16_t* toast;
    };
    const Case cases[] = {
        {"taken", Answer::Taken, u"发送成功"},
        {"refused", Answer::Refused, u"发送失败"},
        // The school made it: the sent list, asked at once, says so.
        {"lost", Answer::Lost, u"发送成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sentPosts.clear();
        const QStringList before = outboxIds();
        auto* vc = colleagueComposer(QStringLiteral("下午开会"));
        zvtest::UnreliableNetwork network(server());
        prepare(network, c.answer);
        const int asked = server().requestCount(kSend);
        QPointer<ui::ViewController> composer(vc);
        ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
        // The composer stays until its answer: it is what stores a refused notice.
        leaveThenRelease(network, composer, asked, true);
        // A notice sent is told after the two seconds of "正在发送...", a refused one at once.
        if (c.answer != Answer::Refused)
            h.advance(2.1);
        h.settle();
        EXPECT_TRUE(h.hudTexts().contains(QString::fromUtf16(c.toast))) << h.hudTexts().join(u',').toStdString();
        EXPECT_EQ(nav->topViewController(), root) << "no centre opens over where the teacher is";
        const QStringList after = outboxIds();
        EXPECT_EQ(after.size(), before.size() + (c.answer == Answer::Refused ? 1 : 0));
        EXPECT_EQ(sentPosts.size(), c.answer == Answer::Refused ? 0 : 1);
        EXPECT_TRUE(zvtest::waitUntil([&] { return composer.isNull(); }));
        h.advance(5);
    }
}

// The resend of an outbox entry answered after its detail was left, the answer lost on the way:
// the school's sent list, asked at once, holds the notice, so the entry leaves the outbox as sent
// and the centre is told.
TEST_F(NoticesAnsweredLater, SentAgainFromTheOutboxWithTheAnswerLostLeaveItAsSentAndTellTheCentre)
{
    for (const auto& [lossName, loss] : kLosses) {
        SCOPED_TRACE(lossName);
        CentreStandIn centre;
        sentPosts.clear();
        const QString text = QStringLiteral("明天春游 ") + QLatin1String(lossName);
        const QString entry = QString::number(ZVNotificaOutbox::storeEntry(
            QStringLiteral("10001"), QStringLiteral("通知学生"), text, msAgo(1), QJsonArray{receiver("301", "110", "100")},
            QJsonArray{"三年级一班"}));
        settleStore();
        auto* d = entryDetail(entry, QStringLiteral("通知学生"), &centre);
        zvtest::UnreliableNetwork network(server());
        prepare(network, Answer::Lost, loss);
        const int asked = server().requestCount(kSend);
        const int lists = server().requestCount(kList);
        QPointer<ui::ViewController> detail(d);
        ASSERT_TRUE(h.tap(d->resendButton()));
        leaveThenRelease(network, detail, asked, false);
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists); }));
        h.settle();
        settleStore();
        EXPECT_TRUE(h.hudTexts().contains(QStringLiteral("发送成功"))) << h.hudTexts().join(u',').toStdString();
        EXPECT_FALSE(outboxIds().contains(entry));
        EXPECT_EQ(centre.calls, QStringList{entry});
        EXPECT_EQ(sentPosts.size(), 1);
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        h.advance(5);
    }
}

// The answer to 发布 lost, and the school's sent list not to be had either when the composer asks
// at once (nor when the centre it opens loads): "网络异常，可放心重试", the outbox entry marked
// "未确认", the text kept. Then the teacher tries again from the same composer as the case has it:
// the school is asked first, holds the notice, and nothing is sent again. The school holds one
// notice, and the sent list shows it once, sent, with the school's detail. A text changed since
// would be a second notice: it is not sent either, the teacher is told so, and the composer keeps it.
TEST_F(NoticesAnsweredLater, ATryFromTheComposerAfterALostAnswerAsksTheSchoolFirstAndMakesOneNotice)
{
    for (const auto& [name, retry] : zvtest::kRetries) {
        SCOPED_TRACE(name);
        zvtest::beforeFirstSend(server(), retry);
        const QString text = QStringLiteral("周五下午家长会 ") + QLatin1String(name);
        auto* vc = colleagueComposer(text);
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(kSend, 1, Loss::CutAfterHead);
            // The composer's ask, then the centre's first page and its own ask.
            network.cutAnswer(kList, 3, Loss::CutAfterHead);
            const int lists = server().requestCount(kList);
            ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists + 2); }));
            h.settle();
        }
        // Nothing says 失败 before the school has been asked (the centre's own list tells its failure).
        EXPECT_FALSE(h.hudTexts().join(u',').contains(QStringLiteral("失败"))) << h.hudTexts().join(u',').toStdString();
        auto* firstCentre = qobject_cast<ZVReceiveNotViewController*>(nav->topViewController());
        ASSERT_NE(firstCentre, nullptr);
        ASSERT_EQ(firstCentre->localArr().size(), 1);
        auto* row = qobject_cast<ZVReceiveNotTableViewCell*>(firstCentre->sendTableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->failureLabel()->text(), QStringLiteral("未确认")) << "not 发送失败: the school was not asked";
        pop();
        ASSERT_EQ(nav->topViewController(), vc);
        EXPECT_EQ(vc->notDetailTextView()->text(), text);

        QString tried = text;
        if (retry == zvtest::LostRetry::Changed) {
            tried = text + QStringLiteral("，请准时到场");
            vc->notDetailTextView()->setText(tried);
        }
        zvtest::beforeRetry(server(), retry);
        const int sends = server().requestCount(kSend);
        const int lists = server().requestCount(kList);
        ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists); }));
        if (tried != text) {
            ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
            h.settle();
            EXPECT_EQ(h.hudText(), ZVSendMessageViewController::kKeptText);
            EXPECT_EQ(server().requestCount(kSend), sends) << "nothing is sent";
            EXPECT_EQ(noticesAtTheSchool(text), 1);
            EXPECT_EQ(noticesAtTheSchool(tried), 0);
            EXPECT_EQ(nav->topViewController(), vc);
            EXPECT_EQ(vc->notDetailTextView()->text(), tried);
            pop();
            h.advance(5);
            continue;
        }
        h.advance(ZVSendMessageViewController::kSentDelay + 0.5);
        expectHeld(text, sends);
        if (HasFatalFailure())
            return;
        pop();
        pop();
        h.advance(5);
    }
    server().setKeepsAnswers(true);
}

// 发布 with the answer lost, and the school's sent list not to be had at once: the composer's
// "网络异常，可放心重试" is what the teacher reads as the centre opens, although the centre's own
// loads fail too (its page says so under the outbox row). The teacher goes back, changes the text
// and taps 发布 again. The school holds the first notice, and the changed one would be a second:
// it is not sent, the teacher is told that the earlier one was kept and this one not sent, and the
// composer keeps the text and the receivers. Tapped once more, knowingly, it goes as a new notice.
TEST_F(NoticesAnsweredLater, ANoticeChangedAfterALostOneTheSchoolHeldIsKeptInTheComposerUnsent)
{
    const QString text = QStringLiteral("周三下午教研活动");
    const QString changed = QStringLiteral("周三下午教研活动改到三楼会议室");
    auto* vc = colleagueComposer(text);
    {
        zvtest::UnreliableNetwork network(server());
        // The sent list unanswered for the composer's ask, the centre's first page and its own
        // ask, the centre's own tries after them, and the teacher's.
        ASSERT_NO_FATAL_FAILURE(publishLost(network, vc, Loss::NoState, 100));
        auto* centre = qobject_cast<ZVReceiveNotViewController*>(nav->topViewController());
        ASSERT_NE(centre, nullptr);
        // What shows once the centre has loaded: the composer's message, not the centre's own.
        EXPECT_EQ(h.hudTexts(), QStringList{ZVError::unansweredChangeText()});
        EXPECT_EQ(toastIcon(ZVError::unansweredChangeText()), QStringLiteral("error"));
        ASSERT_NE(centre->sendFailedPage(), nullptr) << "the centre's list says its own failure where it lies";
        EXPECT_FALSE(centre->sendFailedPage()->isHidden());
        // Once read, the centre's next failure is told as ever (its own tries meanwhile say nothing).
        h.advance(ZVHUD::toastDuration(ZVError::unansweredChangeText()) + 0.5);
        EXPECT_TRUE(h.hudTexts().isEmpty());
        ASSERT_TRUE(zvtest::waitUntil([&] {
            stepWhileNothingIsAwaited();
            return centre->sendFailedPage()->isShown() && pendingReplies().isEmpty();
        }));
        EXPECT_TRUE(h.hudTexts().isEmpty());
        // The teacher's try is still on its way when the centre's own is due: the centre leaves
        // the list to it, and its failure is told.
        const int tried = server().requestCount(kList);
        network.holdAnswers(kList);
        ASSERT_TRUE(h.tap(centre->sendFailedPage()));
        ASSERT_TRUE(zvtest::waitUntil([&] {
            stepWhileNothingIsAwaited();
            return network.answersHeld() == 1;
        }));
        h.advance(ZVReceiveNotViewController::kLostRetryDelay + 1);
        network.releaseAnswers();
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, tried) && pendingReplies().isEmpty(); }));
        h.settle();
        EXPECT_EQ(h.hudText(), QStringLiteral("网络异常"));
        EXPECT_EQ(server().requestCount(kList), tried + 1) << "the centre's own try waited for the teacher's";
    }
    pop();
    h.advance(5);
    ASSERT_EQ(nav->topViewController(), vc);

    vc->notDetailTextView()->setText(changed);
    const int sends = server().requestCount(kSend);
    const int lists = server().requestCount(kList);
    ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists) && pendingReplies().isEmpty(); }));
    h.settle();
    expectKept(vc, text, changed, sends);
    EXPECT_EQ(vc->classidArr(), QStringList{QStringLiteral("10002")});
    EXPECT_EQ(vc->classNameArr(), QStringList{QStringLiteral("陈静")});
    EXPECT_EQ(sentPosts.size(), 1) << "the sent lists learn of the notice the school made";
    EXPECT_TRUE(outboxIds().isEmpty()) << "the first notice left the outbox as sent";
    h.advance(5);

    // Knowingly now: a notice of its own.
    ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kSend, sends) && pendingReplies().isEmpty(); }));
    h.advance(ZVSendMessageViewController::kSentDelay + 0.5);
    EXPECT_EQ(server().requestCount(kSend), sends + 1);
    EXPECT_EQ(noticesAtTheSchool(text), 1);
    EXPECT_EQ(noticesAtTheSchool(changed), 1);
    EXPECT_NE(qobject_cast<ZVReceiveNotViewController*>(nav->topViewController()), nullptr);

    // The first notice written again in a new composer: the change, not sent, did not spend its
    // memory, and it is not sent a second time.
    h.open(new ui::ViewController());
    h.advance(5);
    const int later = server().requestCount(kSend);
    publishToAColleague(text);
    expectHeld(text, later);
}

// 发布 with the answer lost, and the school's sent list not to be had at once either: the centre
// the composer opens says its list failed, with the notice's row 未确认. Once the school answers
// again, the centre asks by itself a while later, without a tap: the notice shows once, sent, and
// the failure is gone. Out of view meanwhile, it asks as it comes back.
TEST_F(NoticesAnsweredLater, TheCentreAsksAgainByItselfAfterALostNoticeOnceTheSchoolAnswers)
{
    for (const bool away : {false, true}) {
        SCOPED_TRACE(away ? "the centre out of view meanwhile" : "the centre in view");
        const QString text = away ? QStringLiteral("周四下午大扫除") : QStringLiteral("周四上午大扫除");
        auto* vc = colleagueComposer(text);
        {
            zvtest::UnreliableNetwork network(server());
            ASSERT_NO_FATAL_FAILURE(publishLost(network, vc, Loss::CutAfterHead));
        }
        auto* centre = qobject_cast<ZVReceiveNotViewController*>(nav->topViewController());
        ASSERT_NE(centre, nullptr);
        ASSERT_NE(centre->sendFailedPage(), nullptr);
        EXPECT_TRUE(centre->sendFailedPage()->isShown());
        EXPECT_EQ(centre->localArr().size(), 1);
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        if (away)
            nav->pushViewController(new ui::ViewController(), false);
        ASSERT_NO_FATAL_FAILURE(askedAgainByTheCentre(away ? std::function<void()>([&] { pop(); }) : nullptr));
        EXPECT_FALSE(centre->sendFailedPage()->isShown());
        EXPECT_FALSE(h.hasText(QStringLiteral("点击重新加载")));
        EXPECT_FALSE(h.hudTexts().contains(QStringLiteral("网络异常")));
        const int sends = server().requestCount(kSend);
        expectSentOnce(text);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(server().requestCount(kSend), sends);
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        EXPECT_TRUE(outboxIds().isEmpty());
        // Settled: no more asking.
        const int settled = server().requestCount(kList);
        h.advance(ZVReceiveNotViewController::kLostRetryDelay * 2);
        EXPECT_EQ(server().requestCount(kList), settled);
        pop();
        pop();
        h.advance(5);
    }
}

// 发布 whose answer is slow: the teacher leaves the composer and writes the notice again in a new
// one. While the first is on its way, nothing the school holds tells the second from it: the
// second is not sent, and the teacher is told to try again later. The school holds one notice.
TEST_F(NoticesAnsweredLater, ANoticeOnItsWayIsNotSentAgainFromANewComposer)
{
    const QString text = QStringLiteral("周五放学后开家长会");
    zvtest::UnreliableNetwork network(server());
    network.holdAnswers(kSend);
    auto* first = colleagueComposer(text);
    const int asked = server().requestCount(kSend);
    ASSERT_TRUE(h.tapBarItem(first->navigationItem()->rightBarButtonItem()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }));
    auto* second = colleagueComposer(text);
    ASSERT_TRUE(h.tapBarItem(second->navigationItem()->rightBarButtonItem()));
    h.settle();
    EXPECT_EQ(h.hudText(), ZVSendMessageViewController::kOnItsWayText);
    EXPECT_EQ(server().requestCount(kSend), asked + 1) << "the second is not sent";
    EXPECT_EQ(nav->topViewController(), second) << "the composer stays, with what it shows";
    network.releaseAnswers();
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kSend, asked) && pendingReplies().isEmpty(); }));
    h.advance(ZVSendMessageViewController::kSentDelay + 0.5);
    EXPECT_TRUE(h.hudTexts().contains(QStringLiteral("发送成功"))) << "the first is told on the window";
    EXPECT_EQ(noticesAtTheSchool(text), 1);
}

// The testers' way: 发布 with the answer lost, and nothing else in the way. The sent list shows the
// notice once, sent: no outbox row 发送失败 beside it, whether the composer's ask or the centre's
// load settled it.
TEST_F(NoticesAnsweredLater, TheSentListAfterALostAnswerShowsTheNoticeOnceAndSent)
{
    struct Case {
        const char* name;
        int listsLost;  // answers of the sent list lost after the notice's
    };
    const Case cases[] = {{"settled by the composer", 0}, {"settled by the centre's load", 1}};
    for (const Case& c : cases) {
        for (const bool keeps : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (keeps ? "" : ", school keeps no answers"));
            server().setKeepsAnswers(keeps);
            sentPosts.clear();
            const QString text = QStringLiteral("下周一升旗仪式 %1 %2").arg(QLatin1String(c.name)).arg(keeps);
            auto* vc = colleagueComposer(text);
            const int lists = server().requestCount(kList);
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(kSend, 1, Loss::CutAfterHead);
            if (c.listsLost)
                network.cutAnswer(kList, c.listsLost, Loss::CutAfterHead);
            ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists); }));
            h.advance(c.listsLost ? 0.5 : ZVSendMessageViewController::kSentDelay + 0.5);
            EXPECT_EQ(noticesAtTheSchool(text), 1);
            expectSentOnce(text);
            if (HasFatalFailure())
                return;
            EXPECT_TRUE(outboxIds().isEmpty());
            pop();
            pop();
            h.advance(5);
        }
    }
    server().setKeepsAnswers(true);
}

// An outbox entry whose resend got no answer, and whose school could not be asked at once: its
// next resend, from the same detail, asks the school first, which holds the notice: it leaves the
// outbox as sent, and nothing is sent again.
TEST_F(NoticesAnsweredLater, AResendAfterALostAnswerAsksTheSchoolFirstAndMakesOneNotice)
{
    for (const auto& [name, retry] : zvtest::kRetries) {
        // An entry of the outbox is not edited: its retries are the same notice.
        if (retry == zvtest::LostRetry::Changed)
            continue;
        SCOPED_TRACE(name);
        zvtest::beforeFirstSend(server(), retry);
        CentreStandIn centre;
        const QString text = QStringLiteral("期末考试安排 ") + QLatin1String(name);
        const QString entry = QString::number(ZVNotificaOutbox::storeEntry(
            QStringLiteral("10001"), QStringLiteral("通知同事"), text, msAgo(1), QJsonArray{receiver("10002", "400", "400")},
            QJsonArray{"陈静"}));
        settleStore();
        auto* d = entryDetail(entry, QStringLiteral("通知同事"), &centre);
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(kSend, 1, Loss::CutAfterHead);
            network.cutAnswer(kList, 1, Loss::CutAfterHead);
            const int lists = server().requestCount(kList);
            ASSERT_TRUE(h.tap(d->resendButton()));
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists); }));
            h.settle();
        }
        EXPECT_TRUE(h.hudTexts().contains(ZVError::unansweredChangeText())) << h.hudTexts().join(u',').toStdString();
        EXPECT_TRUE(outboxIds().contains(entry));
        EXPECT_EQ(nav->topViewController(), d);

        zvtest::beforeRetry(server(), retry);
        const int sends = server().requestCount(kSend);
        const int lists = server().requestCount(kList);
        ASSERT_TRUE(h.tap(d->resendButton()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists); }));
        h.advance(0.5);
        settleStore();
        EXPECT_TRUE(h.hudTexts().contains(heldText(text))) << h.hudTexts().join(u',').toStdString();
        EXPECT_EQ(server().requestCount(kSend), sends) << "nothing is sent again";
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        EXPECT_FALSE(outboxIds().contains(entry));
        EXPECT_EQ(centre.calls, QStringList{entry});
        EXPECT_EQ(nav->topViewController(), root);
        h.advance(5);
    }
    server().setKeepsAnswers(true);
}

// An outbox entry whose resend got no answer, opened again: "未确认" (not 发布失败) while the school
// is asked; the school holds the notice, so the entry leaves the outbox and the detail goes, telling
// the centre, which shows the school's notice.
TEST_F(NoticesAnsweredLater, AnEntryWhoseSendGotNoAnswerOpensUnconfirmedAndGoesOnceTheSchoolHoldsIt)
{
    CentreStandIn centre;
    const QString text = QStringLiteral("运动会报名截止");
    const QString entry = QString::number(ZVNotificaOutbox::storeEntry(
        QStringLiteral("10001"), QStringLiteral("通知同事"), text, msAgo(1), QJsonArray{receiver("10002", "400", "400")}, QJsonArray{"陈静"}));
    settleStore();
    auto openDetail = [&] { return entryDetail(entry, QStringLiteral("通知同事"), &centre); };
    auto* first = openDetail();
    EXPECT_EQ(first->statusLabel()->text(), QStringLiteral("发布失败")) << "a send refused or never tried";
    {
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kSend, 1, Loss::CutAfterHead);
        network.cutAnswer(kList, 1, Loss::CutAfterHead);
        const int lists = server().requestCount(kList);
        ASSERT_TRUE(h.tap(first->resendButton()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists); }));
        h.settle();
    }
    pop();
    settleStore();
    ASSERT_TRUE(outboxIds().contains(entry));

    sentPosts.clear();
    const int lists = server().requestCount(kList);
    auto* again = openDetail();
    EXPECT_EQ(again->statusLabel()->text(), QStringLiteral("未确认"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists); }));
    h.advance(0.5);
    settleStore();
    EXPECT_TRUE(h.hudTexts().contains(QStringLiteral("该通知已发出"))) << h.hudTexts().join(u',').toStdString();
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_FALSE(outboxIds().contains(entry));
    EXPECT_EQ(centre.calls, QStringList{entry});
    EXPECT_EQ(sentPosts.size(), 1);
    EXPECT_EQ(noticesAtTheSchool(text), 1);
}

// A send whose answer never came goes again as a new request once it cannot go as it went: the
// school refuses an envelope out of date (and has forgotten its answer), and the token of that
// send is let go when the teacher signs out.
TEST_F(NoticesAnsweredLater, AnUnansweredSendThatCannotGoAgainAsItWentGoesAsANewRequest)
{
    struct Case {
        const char* name;
        qint64 sentMinutesAgo;
        bool signedOutSince;
    };
    const Case cases[] = {{"out of date", 15, false}, {"signed out since", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("明天春游（%1）").arg(QLatin1String(c.name));
        const QJsonArray receivers{receiver("302", "110", "100")};
        const QString time = msAgo(c.sentMinutesAgo / 60.0);
        const QString entry = QString::number(ZVNotificaOutbox::storeEntry(QStringLiteral("10001"), QStringLiteral("通知学生"),
                                                                           text, time, receivers, QJsonArray{"三年级二班"}));
        ZVNotificaOutbox::Send lost = ZVNotificaOutbox::newSend(QStringLiteral("userId"), QStringLiteral("10001"),
                                                                ZVCommonVariable::sharedZVCommonVariable().token(), text,
                                                                QStringLiteral("1"), time, receivers);
        lost.param.time = time.toLongLong();
        // Kept on disk either way, so that the school can be asked about it; its token only while
        // the school may still take the envelope.
        EXPECT_TRUE(ZVNotificaOutbox::sendUnanswered(entry, lost));
        if (c.signedOutSince) {
            ZVCommonVariable::sharedZVCommonVariable().forgetToken();
            ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        }
        settleStore();

        auto* d = entryDetail(entry, QStringLiteral("通知学生"));
        const int asked = server().requestCount(kSend);
        ASSERT_TRUE(h.tap(d->resendButton()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kSend, asked); }));
        h.advance(0.5);
        settleStore();
        const dev::DevRequest sent = server().lastRequest(kSend);
        EXPECT_FALSE(sent.repeated);
        EXPECT_EQ(sent.keys.value("userid"), QJsonValue("10001"));
        EXPECT_EQ(sent.keys.value("token"), QJsonValue(ZVCommonVariable::sharedZVCommonVariable().token()));
        EXPECT_TRUE(h.hudTexts().contains(QStringLiteral("发送成功"))) << h.hudTexts().join(u',').toStdString();
        EXPECT_FALSE(outboxIds().contains(entry));
        h.advance(5);
    }
}

// The outbox entry of a notice whose send got no answer, deleted by the teacher from its detail
// (••• → 删除) or in the centre's edit mode. The school is asked first:
// - it holds the notice: nothing is deleted, the teacher is told so, and the notice is the sent
//   list's row, where it can be revoked; the same notice composed again is not sent twice;
// - the school cannot be asked: nothing is deleted, and the teacher is told why;
// - the school never had it: the entry goes, as before; the same notice composed again goes once.
TEST_F(NoticesAnsweredLater, AnEntryWhoseSendMayHaveGoneIsAskedAboutBeforeItIsDeleted)
{
    enum class School { Holds, NotToBeAsked, NeverHad };
    struct Case {
        const char* name;
        School school;
        bool fromTheDetail;
    };
    const Case cases[] = {
        {"held, from the detail", School::Holds, true},
        {"held, in edit mode", School::Holds, false},
        {"not to be asked, from the detail", School::NotToBeAsked, true},
        {"not to be asked, in edit mode", School::NotToBeAsked, false},
        {"never had, from the detail", School::NeverHad, true},
        {"never had, in edit mode", School::NeverHad, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sentPosts.clear();
        const QString text = QStringLiteral("周五下午停课（%1）").arg(QString::fromUtf8(c.name));
        auto* vc = colleagueComposer(text);
        {
            zvtest::UnreliableNetwork network(server());
            ASSERT_NO_FATAL_FAILURE(publishLost(network, vc, c.school == School::NeverHad ? std::nullopt : std::optional(Loss::CutAfterHead)));
        }
        auto* c0 = qobject_cast<ZVReceiveNotViewController*>(nav->topViewController());
        ASSERT_NE(c0, nullptr);
        ASSERT_EQ(c0->localArr().size(), 1);
        const QString entry = c0->localArr().first()->notificationId;
        h.advance(ZVHUD::toastDuration(ZVError::unansweredChangeText()) + 0.5);
        QStringList told;
        {
            zvtest::UnreliableNetwork network(server());
            // The detail's own ask as it opens is not answered: the delete is what asks.
            if (c.fromTheDetail)
                network.cutAnswer(kList, 1, Loss::CutAfterHead);
            if (c.school == School::NotToBeAsked)
                network.cutAnswer(kList, 100, Loss::CutAfterHead);
            const int lists = server().requestCount(kList);
            if (c.fromTheDetail) {
                ASSERT_TRUE(h.tap(c0->sendTableView()->cellForRowAtIndexPath({0, 0})));
                h.advance(0.5);
                auto* d = qobject_cast<ZVSendNotificationDetailViewController*>(nav->topViewController());
                ASSERT_NE(d, nullptr);
                ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists) && pendingReplies().isEmpty(); }));
                h.settle();
                EXPECT_EQ(d->statusLabel()->text(), QStringLiteral("未确认"));
                const int asked = server().requestCount(kList);
                ASSERT_TRUE(h.tapBarItem(d->navigationItem()->rightBarButtonItem()));
                h.advance(0.5);
                ASSERT_TRUE(h.tapAlertAction(QStringLiteral("删除")));
                ASSERT_TRUE(zvtest::waitUntil([&] {
                    told << h.hudTexts();
                    return (c.school == School::NeverHad || answeredSince(kList, asked)) && pendingReplies().isEmpty();
                }));
                h.settle();
                told << h.hudTexts();
                EXPECT_EQ(nav->topViewController() == d, c.school == School::NotToBeAsked) << "the detail stays only while not known";
                if (nav->topViewController() == d)
                    pop();
            } else {
                ASSERT_TRUE(h.tapBarItem(c0->navigationItem()->rightBarButtonItem()));
                c0->chooseClick1(0);
                ASSERT_TRUE(h.tap(c0->repealButton()));
                ASSERT_TRUE(zvtest::waitUntil([&] {
                    told << h.hudTexts();
                    return answeredSince(kList, lists) && pendingReplies().isEmpty();
                }));
                h.settle();
                told << h.hudTexts();
            }
            // A notice the school holds is read again into the sent list, on this network (its
            // cuts are spent): a read still on its way when the network goes would never end.
            if (c.school == School::Holds) {
                ASSERT_TRUE(zvtest::waitUntil([&] {
                    h.advance(0.1);
                    return sentRowsWith(c0, text).size() == 1 && pendingReplies().isEmpty();
                })) << "the sent list shows the notice, where it can be revoked";
            }
        }
        ASSERT_EQ(nav->topViewController(), c0);
        switch (c.school) {
        case School::Holds:
            EXPECT_TRUE(told.contains(ZVNotificaOutbox::kHeldNotDeletedText)) << told.join(u',').toStdString();
            EXPECT_TRUE(c0->localArr().isEmpty());
            break;
        case School::NotToBeAsked:
            EXPECT_TRUE(told.contains(ZVNotificaOutbox::kNotDeletedText)) << told.join(u',').toStdString();
            ASSERT_EQ(CentreTest::ids(c0->localArr()), QStringList{entry}) << "nothing is deleted";
            EXPECT_EQ(qobject_cast<ZVReceiveNotTableViewCell*>(c0->sendTableView()->cellForRowAtIndexPath({0, 0}))->failureLabel()->text(),
                      QStringLiteral("未确认"));
            // Trying again is for later; it goes from the outbox here.
            ZVNotificaOutbox::deleteEntriesWithID(entry);
            break;
        case School::NeverHad:
            EXPECT_FALSE(told.join(u',').contains(QStringLiteral("已发出"))) << told.join(u',').toStdString();
            EXPECT_TRUE(c0->localArr().isEmpty());
            break;
        }
        settleStore();
        EXPECT_TRUE(outboxIds().isEmpty());
        EXPECT_EQ(noticesAtTheSchool(text), c.school == School::NeverHad ? 0 : 1);
        h.open(new ui::ViewController());
        h.advance(5);

        // The same notice again, from a new composer.
        auto* again = colleagueComposer(text);
        const int sends = server().requestCount(kSend);
        const int lists = server().requestCount(kList);
        ASSERT_TRUE(h.tapBarItem(again->navigationItem()->rightBarButtonItem()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists) && pendingReplies().isEmpty(); }));
        h.advance(ZVSendMessageViewController::kSentDelay + 0.5);
        if (c.school == School::NeverHad) {
            EXPECT_EQ(server().requestCount(kSend), sends + 1) << "sent once, as the school never had it";
        } else {
            EXPECT_TRUE(h.hudTexts().contains(heldText(text))) << h.hudTexts().join(u',').toStdString();
            EXPECT_EQ(server().requestCount(kSend), sends) << "nothing is sent again";
        }
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        h.open(new ui::ViewController());
        h.advance(5);
    }
}

// A notice lost while the centre is open: the teacher leaves the composer while it says
// 正在发送..., opens 发出的通知, and the send's answer is lost. The centre shows the entry as the
// outbox now holds it, without being left and opened again: 未确认 while the school cannot be
// asked; once it can, the notice shows once, sent, and the teacher is told.
TEST_F(NoticesAnsweredLater, ANoticeLostWhileTheCentreIsOpenShowsThere)
{
    for (const bool listAnswers : {false, true}) {
        SCOPED_TRACE(listAnswers ? "the sent list answers" : "the sent list not to be had");
        const QString text = QStringLiteral("明早升旗（%1）").arg(listAnswers);
        zvtest::UnreliableNetwork network(server());
        auto* vc = colleagueComposer(text);
        network.holdAnswers(kSend);
        network.cutAnswer(kSend, 1, Loss::CutAfterHead);
        const int asked = server().requestCount(kSend);
        ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }));
        pop();
        if (!listAnswers)
            network.cutAnswer(kList, 100, Loss::CutAfterHead);
        const int firstLists = server().requestCount(kList);
        pushCentre(1, false);
        auto* c0 = centre;
        // Its first pages come; only the notice's answer is still awaited.
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h.advance(0.1);
            return server().requestCount(kList) > firstLists && pendingReplies().size() == 1;
        }));
        h.settle();
        EXPECT_TRUE(c0->localArr().isEmpty());
        const int lists = server().requestCount(kList);
        network.releaseAnswers();
        QStringList told;
        ASSERT_TRUE(zvtest::waitUntil([&] {
            told << h.hudTexts();
            return answeredSince(kSend, asked) && answeredSince(kList, lists) && pendingReplies().isEmpty();
        }));
        h.settle();
        settleStore();
        if (listAnswers) {
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h.advance(0.1);
                told << h.hudTexts();
                return sentRowsWith(c0, text).size() == 1 && pendingReplies().isEmpty();
            }));
            EXPECT_TRUE(c0->localArr().isEmpty());
            // The teacher hears that it went: from the composer, which tells how its notice went
            // after its own delay, or from the centre, when its ask found it first.
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h.advance(0.1);
                told << h.hudTexts();
                return told.contains(ZVNotificaOutbox::kSettledText) || told.contains(QStringLiteral("发送成功"));
            })) << told.join(u',').toStdString();
        } else {
            ASSERT_EQ(c0->localArr().size(), 1) << "the entry shows in the open centre";
            auto* row = qobject_cast<ZVReceiveNotTableViewCell*>(c0->sendTableView()->cellForRowAtIndexPath({0, 0}));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->failureLabel()->text(), QStringLiteral("未确认"));
            EXPECT_TRUE(row->isVisibleOnScreen());
        }
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        // The composer, left, tells how its notice went after its own delay, on this stack.
        h.advance(ZVSendMessageViewController::kSentDelay + 0.5);
        h.open(new ui::ViewController());
        h.advance(5);
        for (const QString& id : outboxIds())
            ZVNotificaOutbox::deleteEntriesWithID(id);
        settleStore();
    }
}

// A notice of the composer to the students of 三年级二班, told as the case has it, and the app
// restarted before the teacher sends it again from the outbox as they would: one notice at the
// school, one copy for each student, "发送成功", and the outbox empty.
class NoticesLostAcrossARestart : public NoticesAnsweredLater {
protected:
    // 发通知 → 发给学生, 三年级二班, the text: the composer, ready for 发布.
    ZVSendMessageViewController* composerTo302(const QString& text)
    {
        auto* kinds = show(new ZVSendCharacterViewController());
        EXPECT_TRUE(h.tap(kinds->tiles().at(0)));
        h.advance(0.5);
        auto* vc = qobject_cast<ZVSendMessageViewController*>(nav->topViewController());
        if (!vc) {
            ADD_FAILURE() << "no composer";
            return nullptr;
        }
        const int classes = server().requestCount("member/GetClasses");
        EXPECT_TRUE(h.tap(vc->view1()));
        h.advance(0.5);
        auto* picker = qobject_cast<ZVSendNotParentsViewController*>(nav->topViewController());
        if (!picker) {
            ADD_FAILURE() << "no class picker";
            return nullptr;
        }
        waitFor("member/GetClasses", classes + 1);
        EXPECT_TRUE(h.tap(picker->tableView()->cellForRowAtIndexPath({1, 0})));
        h.settle();
        EXPECT_TRUE(h.tapBarItem(picker->navigationItem()->rightBarButtonItem()));
        h.advance(0.5);
        EXPECT_EQ(vc->classidArr(), QStringList{"302"});
        h.typeText(vc->notDetailTextView(), text);
        return vc;
    }
    // 发通知 → 发给学生, 三年级二班, the text, 发布, on the network given; waits until the answer
    // (or what came instead) has been handled.
    void compose(zvtest::UnreliableNetwork& network, Answer answer, const QString& text)
    {
        auto* vc = composerTo302(text);
        ASSERT_NE(vc, nullptr);
        if (answer == Answer::Refused)
            server().queueAnswer(kSend, {{"state", "0"}, {"message", "服务器繁忙"}});
        // A lost answer, and the school's sent list not to be had before the app ends: by the
        // composer's ask, the centre's first page nor the centre's own ask.
        if (answer == Answer::Lost) {
            network.cutAnswer(kSend, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            network.cutAnswer(kList, 3, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        }
        const int asked = server().requestCount(kSend);
        const int lists = server().requestCount(kList);
        ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kSend, asked); }));
        if (answer == Answer::Lost) {
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists + 2); }));
        }
        h.advance(answer == Answer::Taken ? ZVSendMessageViewController::kSentDelay + 0.5 : 0.5);
        settleStore();
    }
    // How many copies of the text each student of 三年级二班 holds.
    QMap<QString, int> copiesAtTheReceivers(const QString& text)
    {
        QMap<QString, int> copies;
        server().withState([&](dev::DevState& s) {
            for (const QString& student : dev::DevNotificationStore(s).rangeMembers({"302", "110", "100"}))
                copies[student] = 0;
            dev::Sql q(s,
                       QStringLiteral("SELECT r.user_id FROM notification_receivers r JOIN notifications n USING(notification_id)"
                                      " WHERE n.content = ? AND r.deleted = 0"));
            q.bind(text).exec();
            while (q.next())
                ++copies[q.text(0)];
        });
        return copies;
    }
    // Every file of the app's data folder that holds the text.
    QStringList filesHolding(const QByteArray& secret)
    {
        QStringList found;
        for (const QString& folder :
             {ZVCoreData::applicationDocumentsDirectory(), QFileInfo(platform::UserDefaults::standard().filePath()).path()})
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
                QFile f(file.filePath());
                if (f.open(QIODevice::ReadOnly) && f.readAll().contains(secret)
                    && file.filePath() != platform::Keychain::shared().filePath())
                    found << file.filePath();
            }
        return found;
    }
};

TEST_F(NoticesLostAcrossARestart, ANoticeWhoseAnswerWasLostIsSettledByTheSentListAfterTheRestart)
{
    struct Case {
        const char* name;
        Answer answer;
    };
    const Case cases[] = {{"lost", Answer::Lost}, {"refused", Answer::Refused}, {"taken", Answer::Taken}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("明天春游，请带好水壶（%1）").arg(QLatin1String(c.name));
        auto network = std::make_unique<zvtest::UnreliableNetwork>(server());
        compose(*network, c.answer, text);
        if (HasFatalFailure())
            return;
        centre = qobject_cast<ZVReceiveNotViewController*>(nav->topViewController());
        ASSERT_NE(centre, nullptr) << "the centre opens on the sent list";
        if (c.answer == Answer::Lost) {
            EXPECT_FALSE(h.hudTexts().join(u',').contains(QStringLiteral("失败"))) << h.hudTexts().join(u',').toStdString();
        }
        EXPECT_EQ(noticesAtTheSchool(text), c.answer == Answer::Refused ? 0 : 1);
        EXPECT_EQ(outboxIds().size(), c.answer == Answer::Taken ? 0 : 1);

        // The app ends, and starts again: the automatic sign-in gets a new token.
        const QString tokenBefore = ZVCommonVariable::sharedZVCommonVariable().token();
        EXPECT_TRUE(filesHolding(tokenBefore.toUtf8()).isEmpty()) << filesHolding(tokenBefore.toUtf8()).join(u' ').toStdString();
        h.open(new ui::ViewController());
        h.settle();
        network.reset();
        ASSERT_TRUE(shelltest::restartApp(QStringLiteral("teacher")));
        EXPECT_NE(ZVCommonVariable::sharedZVCommonVariable().token(), tokenBefore);

        centre = openCentre(1);
        if (c.answer == Answer::Lost) {
            // The entry kept its lost send on disk: the centre's load asks the school, which holds
            // the notice. One row, the school's, sent; nothing is sent again.
            const int sends = server().requestCount(kSend);
            expectSentOnce(text);
            if (HasFatalFailure())
                return;
            EXPECT_EQ(server().requestCount(kSend), sends);
            EXPECT_TRUE(centre->localArr().isEmpty());
        }
        if (c.answer == Answer::Refused) {
            ASSERT_EQ(centre->localArr().size(), 1);
            auto* row = qobject_cast<ZVReceiveNotTableViewCell*>(centre->sendTableView()->cellForRowAtIndexPath({0, 0}));
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(row->typeView()->isVisibleOnScreen()) << "the red 发送失败";
            ASSERT_TRUE(h.tap(row));
            h.advance(0.5);
            auto* detail = qobject_cast<ZVSendNotificationDetailViewController*>(nav->topViewController());
            ASSERT_NE(detail, nullptr);
            const int asked = server().requestCount(kSend);
            ASSERT_TRUE(h.tap(detail->resendButton()));
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kSend, asked); }));
            h.advance(0.5);
            settleStore();
            EXPECT_TRUE(h.hudTexts().contains(QStringLiteral("发送成功"))) << h.hudTexts().join(u',').toStdString();
            EXPECT_EQ(nav->topViewController(), centre);
            EXPECT_TRUE(centre->localArr().isEmpty());
        }
        EXPECT_TRUE(outboxIds().isEmpty());
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        const QMap<QString, int> copies = copiesAtTheReceivers(text);
        EXPECT_FALSE(copies.isEmpty());
        for (auto it = copies.begin(); it != copies.end(); ++it) {
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
        }
        h.open(new ui::ViewController());
        h.advance(5);
    }
}

// 发布 with the answer lost and the school's sent list not to be had then; the teacher leaves the
// composer (and the centre it opened), or the app is restarted, and writes a notice of the same kind
// in a new composer. The same notice asks the school first: it holds it, so it is not sent again
// and the teacher is told when the school got it; a notice the school never had goes once, as the
// entry the outbox kept. Another notice is one of its own: it goes on its one 发布, whatever is
// unsettled, and the lost one, written again after it, is still asked about and not sent twice.
TEST_F(NoticesLostAcrossARestart, ANewComposerAfterALostNoticeAsksTheSchoolFirstAndMakesOneNotice)
{
    struct Case {
        const char* name;
        bool reachedTheSchool;
        bool another;
        bool restart;
    };
    const Case cases[] = {
        {"the same notice", true, false, false},
        {"another notice", true, true, false},
        {"the same notice the school never had", false, false, false},
        {"another notice while the one the school never had is unsettled", false, true, false},
        {"the same notice after a restart", true, false, true},
        {"another notice after a restart", true, true, true},
        {"the same notice the school never had, after a restart", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("下周二体检，请空腹（%1）").arg(QLatin1String(c.name));
        const QString other = QStringLiteral("下周一升旗仪式，穿校服（%1）").arg(QLatin1String(c.name));
        {
            zvtest::UnreliableNetwork network(server());
            auto* first = colleagueComposer(text);
            ASSERT_NO_FATAL_FAILURE(publishLost(network, first, c.reachedTheSchool ? std::optional(Loss::CutAfterHead) : std::nullopt));
            // The teacher leaves the composer and the centre.
            h.open(new ui::ViewController());
            h.advance(5);
        }
        EXPECT_EQ(noticesAtTheSchool(text), c.reachedTheSchool ? 1 : 0);
        ASSERT_EQ(outboxIds().size(), 1);
        if (c.restart) {
            ASSERT_TRUE(shelltest::restartApp(QStringLiteral("teacher")));
        }
        if (c.another) {
            const int sends = server().requestCount(kSend);
            publishToAColleague(other);
            EXPECT_EQ(server().requestCount(kSend), sends + 1) << "another notice goes on its one 发布";
            EXPECT_EQ(noticesAtTheSchool(other), 1);
            EXPECT_NE(qobject_cast<ZVReceiveNotViewController*>(nav->topViewController()), nullptr);
            h.open(new ui::ViewController());
            h.advance(5);
        }
        const int sends = server().requestCount(kSend);
        publishToAColleague(text);
        if (!c.reachedTheSchool) {
            EXPECT_EQ(server().requestCount(kSend), sends + 1) << "sent once, as the school never had it";
            EXPECT_EQ(noticesAtTheSchool(text), 1);
            EXPECT_NE(qobject_cast<ZVReceiveNotViewController*>(nav->topViewController()), nullptr);
        } else {
            expectHeld(text, sends);
            if (HasFatalFailure())
                return;
        }
        if (c.another) {
            EXPECT_EQ(noticesAtTheSchool(other), 1);
        }
        EXPECT_TRUE(outboxIds().isEmpty()) << "the entry left the outbox, settled";
        h.open(new ui::ViewController());
        h.advance(5);
    }
}

// A lost notice whose school could not be asked before the teacher left the composer and the centre
// it opened. Found at the school later, by a centre opened anew or as the next sign-in (after a
// sign-out, or as the app starts again) asks by itself, it is told once, wherever the teacher is:
// "未确认的通知已发出". Nothing is sent again, and no later centre tells it a second time.
TEST_F(NoticesLostAcrossARestart, ALostNoticeFoundAtTheSchoolLaterIsToldOnceOnEveryRoad)
{
    enum class Road { NewCentre, SignOutAndSignIn, Restart };
    const std::pair<const char*, Road> roads[]
        = {{"a new centre", Road::NewCentre}, {"a sign-out and sign-in", Road::SignOutAndSignIn}, {"a restart", Road::Restart}};
    for (const auto& [name, road] : roads) {
        SCOPED_TRACE(name);
        const QString text = QStringLiteral("周五下午开家长会（%1）").arg(QLatin1String(name));
        {
            auto network = std::make_unique<zvtest::UnreliableNetwork>(server());
            ASSERT_NO_FATAL_FAILURE(compose(*network, Answer::Lost, text));
            h.open(new ui::ViewController());
            h.advance(5);
        }
        ASSERT_EQ(outboxIds().size(), 1);
        const int sends = server().requestCount(kSend);
        const int lists = server().requestCount(kList);
        // Each toast that says it, however long it stays.
        QSet<const ui::HUDView*> toldBy;
        const auto watch = [&] {
            for (ui::Window* w : ui::Window::windows())
                for (ui::HUDView* hud : ui::HUDView::visibleHUDs(w))
                    if (hud->labelText() == ZVNotificaOutbox::kSettledText)
                        toldBy.insert(hud);
        };
        switch (road) {
        case Road::NewCentre:
            centre = openCentre(1);
            break;
        case Road::SignOutAndSignIn:
            ASSERT_TRUE(shelltest::signOutAndSignIn(h, QStringLiteral("teacher")));
            break;
        case Road::Restart:
            ASSERT_TRUE(shelltest::restartApp(QStringLiteral("teacher")));
            break;
        }
        ASSERT_TRUE(zvtest::waitUntil([&] {
            watch();
            stepWhileNothingIsAwaited();
            return answeredSince(kList, lists) && pendingReplies().isEmpty() && outboxIds().isEmpty();
        })) << "the entry left the outbox, found at the school";
        // What follows tells nothing more: the time the words stay, and a centre opened after.
        for (int i = 0; i < 50; ++i) {
            watch();
            h.advance(0.1);
        }
        centre = openCentre(1);
        for (int i = 0; i < 50; ++i) {
            watch();
            h.advance(0.1);
        }
        EXPECT_EQ(toldBy.size(), 1) << h.hudTexts().join(u',').toStdString();
        EXPECT_EQ(server().requestCount(kSend), sends);
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        EXPECT_EQ(sentRowsWith(centre, text).size(), 1);
        h.open(new ui::ViewController());
        h.advance(5);
    }
}

// Two notices of one kind lost one after the other: each is remembered on its own, and judging one
// never spends the other's memory. Written again in new composers (after a restart, or at once), in
// either order, each is found at the school and not sent again; written again after that, a notice
// goes, the teacher having been told. A notice lost longer ago than it is remembered is, written
// again, a notice of its own, as the same words a week later are.
TEST_F(NoticesLostAcrossARestart, EachLostNoticeIsRememberedOnItsOwnForADay)
{
    struct Case {
        const char* name;
        bool restart;
        bool laterFirst;  // the later lost notice written again first
        bool settledByTheCentre;  // the centre found both at the school before
    };
    const Case cases[] = {
        {"a restart, the later one first", true, true, false},
        {"a restart, the earlier one first", true, false, false},
        {"at once, the later one first", false, true, false},
        {"settled by the centre, a restart, the later one first", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString e1 = QStringLiteral("周三交作文（%1）").arg(QLatin1String(c.name));
        const QString d1 = QStringLiteral("周四大扫除（%1）").arg(QLatin1String(c.name));
        for (const QString& text : {e1, d1}) {
            zvtest::UnreliableNetwork network(server());
            auto* first = colleagueComposer(text);
            // Unsettled, the entries stay in the outbox; settled, the memories are all that is left.
            ASSERT_NO_FATAL_FAILURE(publishLost(network, first, Loss::CutAfterHead, c.settledByTheCentre ? 3 : 10));
            h.open(new ui::ViewController());
            h.advance(5);
        }
        ASSERT_EQ(outboxIds().size(), c.settledByTheCentre ? 0 : 2);
        if (c.restart) {
            ASSERT_TRUE(shelltest::restartApp(QStringLiteral("teacher")));
        }
        for (const QString& text : c.laterFirst ? QStringList{d1, e1} : QStringList{e1, d1}) {
            SCOPED_TRACE(text.toStdString());
            const int sends = server().requestCount(kSend);
            publishToAColleague(text);
            expectHeld(text, sends);
            if (HasFatalFailure())
                return;
            h.open(new ui::ViewController());
            h.advance(5);
        }
        EXPECT_EQ(noticesAtTheSchool(e1), 1);
        EXPECT_EQ(noticesAtTheSchool(d1), 1);
        // Told when the school got it, the teacher who meant a second one sends it.
        const int sends = server().requestCount(kSend);
        publishToAColleague(e1);
        EXPECT_EQ(server().requestCount(kSend), sends + 1);
        EXPECT_EQ(noticesAtTheSchool(e1), 2);
        h.open(new ui::ViewController());
        h.advance(5);
    }

    // Lost, left unsettled in the outbox, and written again past the day it is remembered: sent.
    struct ClocksRestored {
        dev::DevServer& server;
        ~ClocksRestored()
        {
            ZVCommonMethod::setClockOffset(0);
            server.setWallClockOffset(0);
        }
    } restored{server()};
    const QString text = QStringLiteral("明天带校服");
    {
        zvtest::UnreliableNetwork network(server());
        auto* first = colleagueComposer(text);
        ASSERT_NO_FATAL_FAILURE(publishLost(network, first, Loss::CutAfterHead));
        h.open(new ui::ViewController());
        h.advance(5);
    }
    const qint64 later = ZVNotificaOutbox::kRememberedForMs + 60 * 1000;
    ZVCommonMethod::setClockOffset(later);
    server().setWallClockOffset(later);
    ASSERT_TRUE(shelltest::restartApp(QStringLiteral("teacher")));
    const int sends = server().requestCount(kSend);
    publishToAColleague(text);
    EXPECT_EQ(server().requestCount(kSend), sends + 1);
    EXPECT_EQ(noticesAtTheSchool(text), 2);
}

// The app's database cannot take the outbox entry of a notice whose answer was lost and whose
// school could not be asked at once (the file not to be written, or no database to be opened):
// the teacher is told that a try is safe only before the app is closed, and the centre shows the
// entry 未确认 from memory. Tried again before the app is closed, from a new composer or by 重发
// on that row, the school is asked first and holds it: nothing is sent again, one notice, one copy
// for each student. Once the storage takes a write again, the entry is written with the next save
// (the centre's read), and the app restarted settles it by the sent list.
TEST_F(NoticesLostAcrossARestart, ALostNoticeTheDatabaseCannotTakeIsToldSoAndAskedAboutBeforeItGoesAgain)
{
    enum class Refusal { ReadOnly, NotOpened };
    enum class Then { NewComposer, Resend, StorageBackAndRestart };
    struct Case {
        const char* name;
        Refusal refusal;
        Then then;
    };
    const Case cases[] = {
        {"read-only file, a new composer", Refusal::ReadOnly, Then::NewComposer},
        {"read-only file, 重发", Refusal::ReadOnly, Then::Resend},
        {"no database, a new composer", Refusal::NotOpened, Then::NewComposer},
        {"no database, 重发", Refusal::NotOpened, Then::Resend},
        {"read-only file, then writable and a restart", Refusal::ReadOnly, Then::StorageBackAndRestart},
    };
    const QString store = QDir(ZVCoreData::applicationDocumentsDirectory()).filePath(QStringLiteral("Zarvo.xcdatamodeld"));
    const auto storedEntries = [] { return ZVNotificaModel::fetch(ZVPredicate::equal(QStringLiteral("userId"), QStringLiteral("10001"))); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeStore();
        QFile::remove(store);
        if (c.refusal == Refusal::NotOpened) {
            QFile other(store);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("not a database");
        }
        ASSERT_EQ(openStore(), c.refusal == Refusal::ReadOnly);
        if (c.refusal == Refusal::ReadOnly) {
            ASSERT_TRUE(zvtest::refuseAppDatabaseWrites(true));
        }

        const QString text = QStringLiteral("明天体检，请穿运动鞋（%1）").arg(QString::fromUtf8(c.name));
        {
            zvtest::UnreliableNetwork network(server());
            ASSERT_NO_FATAL_FAILURE(compose(network, Answer::Lost, text));
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 4 && pendingReplies().isEmpty(); }));
            h.settle();
        }
        EXPECT_TRUE(h.hudTexts().contains(ZVError::unkeptChangeText())) << h.hudTexts().join(u',').toStdString();
        EXPECT_FALSE(h.hudTexts().contains(QStringLiteral("网络异常，可放心重试")));
        EXPECT_EQ(ZVError::unansweredChangeText(), ZVError::unkeptChangeText()) << "every screen's words follow";
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        EXPECT_TRUE(storedEntries().isEmpty()) << "nothing on disk";
        centre = qobject_cast<ZVReceiveNotViewController*>(nav->topViewController());
        ASSERT_NE(centre, nullptr);
        ASSERT_EQ(centre->localArr().size(), 1);
        auto* row = qobject_cast<ZVReceiveNotTableViewCell*>(centre->sendTableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->failureLabel()->text(), QStringLiteral("未确认"));
        const int sends = server().requestCount(kSend);
        const int lists = server().requestCount(kList);

        switch (c.then) {
        case Then::NewComposer: {
            h.open(new ui::ViewController());
            h.advance(5);
            auto* vc = composerTo302(text);
            ASSERT_NE(vc, nullptr);
            ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists) && pendingReplies().isEmpty(); }));
            h.advance(ZVSendMessageViewController::kSentDelay + 0.5);
            settleStore();
            expectHeld(text, sends);
            break;
        }
        case Then::Resend: {
            zvtest::UnreliableNetwork network(server());
            // The detail's own ask as it opens, so that 重发 is what settles it.
            network.cutAnswer(kList, 1, Loss::CutAfterHead);
            ASSERT_TRUE(h.tap(row));
            h.advance(0.5);
            auto* detail = qobject_cast<ZVSendNotificationDetailViewController*>(nav->topViewController());
            ASSERT_NE(detail, nullptr);
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists) && pendingReplies().isEmpty(); }));
            h.settle();
            EXPECT_EQ(detail->statusLabel()->text(), QStringLiteral("未确认"));
            ASSERT_TRUE(h.tap(detail->resendButton()));
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists + 1) && pendingReplies().isEmpty(); }));
            h.advance(0.5);
            settleStore();
            EXPECT_TRUE(h.hudTexts().contains(heldText(text))) << h.hudTexts().join(u',').toStdString();
            EXPECT_EQ(server().requestCount(kSend), sends) << "nothing is sent again";
            break;
        }
        case Then::StorageBackAndRestart:
            ASSERT_TRUE(zvtest::refuseAppDatabaseWrites(false));
            h.open(new ui::ViewController());
            h.advance(5);
            {
                zvtest::UnreliableNetwork network(server());
                // The centre's first page and its ask about the entry: the school cannot be asked yet.
                network.cutAnswer(kList, 2, Loss::CutAfterHead);
                centre = openCentre(1);
                ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && pendingReplies().isEmpty(); }));
                h.settle();
            }
            EXPECT_EQ(storedEntries().size(), 1) << "written with the centre's read";
            EXPECT_TRUE(ZVNotificaModel::unsaved().isEmpty());
            h.open(new ui::ViewController());
            h.settle();
            ASSERT_TRUE(shelltest::restartApp(QStringLiteral("teacher")));
            centre = openCentre(1);
            expectSentOnce(text);
            EXPECT_EQ(server().requestCount(kSend), sends);
            break;
        }
        if (HasFatalFailure())
            return;
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        for (const auto& [student, copies] : copiesAtTheReceivers(text).asKeyValueRange()) {
            EXPECT_EQ(copies, 1) << student.toStdString();
        }
        EXPECT_TRUE(ZVNotificaModel::unsaved().isEmpty()) << "the entry left the outbox, settled";
        EXPECT_TRUE(outboxIds().isEmpty());
        h.open(new ui::ViewController());
        h.advance(5);
    }
    closeStore();
    QFile::remove(store);
    ASSERT_TRUE(openStore());
}

// A lost notice whose entry the app no longer holds when the teacher sends the same notice again
// minutes later: the centre found it at the school and took the entry out (in view, or while the
// teacher had left it, or before a restart of the app), or the entry was deleted while a send of
// it was on its way. The centre tells the teacher when it finds the notice sent. The same notice
// again, from a new composer or by 重发 of an older entry of it, asks the school first: one notice
// at the school, one copy for each student, and "通知已发出，未重复发送".
TEST_F(NoticesLostAcrossARestart, ALostNoticeIsRememberedByWhatItMakesAfterItsEntryGoes)
{
    enum class Goes { CentreInView, CentreLeft, CentreThenRestart, DeletedOnItsWay };
    enum class Again { NewComposer, ResendOfAnOlderEntry };
    struct Case {
        const char* name;
        Goes goes;
        Again again;
        bool storageRefuses = false;  // the app's database takes no write: all of it in memory
    };
    const Case cases[] = {
        {"settled by the centre in view, a new composer", Goes::CentreInView, Again::NewComposer},
        {"settled after the centre was left, a new composer", Goes::CentreLeft, Again::NewComposer},
        {"settled by the centre, a restart, a new composer", Goes::CentreThenRestart, Again::NewComposer},
        {"deleted while its resend was on its way, a new composer", Goes::DeletedOnItsWay, Again::NewComposer},
        {"settled by the centre in view, 重发 of an older entry", Goes::CentreInView, Again::ResendOfAnOlderEntry},
        {"the storage refusing writes, settled by the centre in view, a new composer", Goes::CentreInView, Again::NewComposer, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.storageRefuses) {
            ASSERT_TRUE(zvtest::refuseAppDatabaseWrites(true));
        }
        const QString text = QStringLiteral("周一交体检表（%1）").arg(QString::fromUtf8(c.name));
        QString older;
        if (c.goes == Goes::DeletedOnItsWay || c.again == Again::ResendOfAnOlderEntry) {
            // An earlier try the school refused: 发送失败 in the outbox.
            zvtest::UnreliableNetwork network(server());
            ASSERT_NO_FATAL_FAILURE(compose(network, Answer::Refused, text));
            ASSERT_EQ(outboxIds().size(), 1);
            older = outboxIds().first();
            h.open(new ui::ViewController());
            h.advance(5);
        }
        if (c.goes == Goes::DeletedOnItsWay) {
            // 重发 from its detail, slow; the teacher goes back and deletes the entry from the
            // centre meanwhile; the answer is lost, and the check after it too.
            zvtest::UnreliableNetwork network(server());
            centre = openCentre(1);
            ASSERT_EQ(centre->localArr().size(), 1);
            ASSERT_TRUE(h.tap(centre->sendTableView()->cellForRowAtIndexPath({0, 0})));
            h.advance(0.5);
            auto* detail = qobject_cast<ZVSendNotificationDetailViewController*>(nav->topViewController());
            ASSERT_NE(detail, nullptr);
            network.holdAnswers(kSend);
            network.cutAnswer(kSend, 1, Loss::CutAfterHead);
            network.cutAnswer(kList, 1, Loss::CutAfterHead);
            const int lists = server().requestCount(kList);
            ASSERT_TRUE(h.tap(detail->resendButton()));
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }));
            pop();
            ASSERT_EQ(nav->topViewController(), centre);
            ASSERT_TRUE(h.tapBarItem(centre->navigationItem()->rightBarButtonItem()));
            centre->chooseClick1(0);
            ASSERT_TRUE(h.tap(centre->repealButton()));
            h.settle();
            EXPECT_TRUE(centre->localArr().isEmpty());
            network.releaseAnswers();
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists) && pendingReplies().isEmpty(); }));
            h.settle();
            EXPECT_TRUE(h.hudTexts().contains(ZVError::unansweredChangeText())) << h.hudTexts().join(u',').toStdString();
            settleStore();
            EXPECT_TRUE(outboxIds().isEmpty());
        } else {
            // 发布 from a new composer with the answer lost, and the sent list not to be had at
            // once: the centre shows the entry 未确认; then the school answers again.
            {
                zvtest::UnreliableNetwork network(server());
                ASSERT_NO_FATAL_FAILURE(compose(network, Answer::Lost, text));
                ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 4 && pendingReplies().isEmpty(); }));
                h.settle();
            }
            centre = qobject_cast<ZVReceiveNotViewController*>(nav->topViewController());
            ASSERT_NE(centre, nullptr);
            ASSERT_EQ(centre->localArr().size(), c.again == Again::ResendOfAnOlderEntry ? 2 : 1);
            h.advance(ZVHUD::toastDuration(ZVError::unansweredChangeText()) + 0.5);
            QStringList told;
            if (c.goes == Goes::CentreLeft) {
                // Its own ask on its way as the teacher leaves it.
                zvtest::UnreliableNetwork network(server());
                network.holdAnswers(kList);
                h.advance(ZVReceiveNotViewController::kLostRetryDelay);
                ASSERT_TRUE(zvtest::waitUntil([&] {
                    h.advance(0.1);
                    return network.answersHeld() == 1;
                }));
                h.open(new ui::ViewController());
                h.settle();
                const int lists = server().requestCount(kList);
                network.releaseAnswers();
                ASSERT_TRUE(zvtest::waitUntil([&] {
                    told << h.hudTexts();
                    return answeredSince(kList, lists) && pendingReplies().isEmpty();
                }));
                told << h.hudTexts();
            } else {
                const int lists = server().requestCount(kList);
                ASSERT_TRUE(zvtest::waitUntil([&] {
                    h.advance(0.1);
                    told << h.hudTexts();
                    return answeredSince(kList, lists) && pendingReplies().isEmpty() && centre->localArr().size() == (older.isEmpty() ? 0 : 1);
                }));
            }
            EXPECT_TRUE(told.contains(ZVNotificaOutbox::kSettledText)) << told.join(u',').toStdString();
            EXPECT_EQ(outboxIds(), older.isEmpty() ? QStringList() : QStringList{older}) << "the lost one left the outbox, sent";
            h.open(new ui::ViewController());
            h.advance(5);
        }
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        if (c.goes == Goes::CentreThenRestart) {
            ASSERT_TRUE(shelltest::restartApp(QStringLiteral("teacher")));
        }
        // Minutes later, the same notice again.
        h.advance(180);
        const int sends = server().requestCount(kSend);
        const int lists = server().requestCount(kList);
        if (c.again == Again::NewComposer) {
            auto* vc = composerTo302(text);
            ASSERT_NE(vc, nullptr);
            ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists) && pendingReplies().isEmpty(); }));
            h.advance(ZVSendMessageViewController::kSentDelay + 0.5);
            settleStore();
            expectHeld(text, sends);
        } else {
            auto* d = entryDetail(older, QStringLiteral("通知学生"));
            ASSERT_TRUE(h.tap(d->resendButton()));
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, lists) && pendingReplies().isEmpty(); }));
            h.advance(0.5);
            settleStore();
            EXPECT_TRUE(h.hudTexts().contains(heldText(text))) << h.hudTexts().join(u',').toStdString();
            EXPECT_EQ(server().requestCount(kSend), sends) << "nothing is sent again";
            EXPECT_TRUE(outboxIds().isEmpty()) << "the older entry goes too: its notice was sent";
        }
        if (HasFatalFailure())
            return;
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        for (const auto& [student, copies] : copiesAtTheReceivers(text).asKeyValueRange()) {
            EXPECT_EQ(copies, 1) << student.toStdString();
        }
        h.open(new ui::ViewController());
        h.advance(5);
        if (c.storageRefuses) {
            ASSERT_TRUE(zvtest::refuseAppDatabaseWrites(false));
        }
    }
}

} // namespace NoticesAnsweredLaterTest
