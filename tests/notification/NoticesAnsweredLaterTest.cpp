// Notices answered after the teacher has left their screen (the school was slow): a notice from
// the composer, and an outbox entry sent again from its detail. The window tells how it went,
// the outbox and the centre learn of it, and a resend whose answer never came is, from the
// entry's next detail, the same request.
#include "BarButtonItem.h"
#include "Button.h"
#include "ComposeTest.h"
#include "NavigationItem.h"
#include "TextView.h"
#include "UnreliableNetwork.h"
#include "ZVError.h"
#include "ZVSendMessageViewController.h"
#include "ZVSendNotificationDetailViewController.h"
#include "changeValueDelegate.h"

#include <QPointer>

namespace NoticesAnsweredLaterTest {

using namespace notificationtest;

const QString kSend = QStringLiteral("notify/SendNotification");

enum class Answer { Taken, Refused, Lost };

struct CentreStandIn : changeValueDelegate {
    void changeValue(const QString& notficId) override { calls.append(notficId); }
    QStringList calls;
};

class NoticesAnsweredLater : public ComposeTest {
protected:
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
    void prepare(zvtest::UnreliableNetwork& network, Answer answer)
    {
        network.holdAnswers(kSend);
        if (answer == Answer::Refused)
            server().queueAnswer(kSend, {{"state", "0"}, {"message", "服务器繁忙"}});
        if (answer == Answer::Lost)
            network.cutAnswer(kSend, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
    }
    // Once the send is held, the screen is popped and goes; then the answer is let go.
    void leaveThenRelease(zvtest::UnreliableNetwork& network, QPointer<ui::ViewController> screen, int asked, bool heldByItsRequest)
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

TEST_F(NoticesAnsweredLater, FromTheComposerAreToldOnTheWindowAndKeptInTheOutbox)
{
    struct Case {
        const char* name;
        Answer answer;
        const char16_t* toast;
    };
    const Case cases[] = {
        {"taken", Answer::Taken, u"发送成功"},
        {"refused", Answer::Refused, u"发送失败"},
        {"lost", Answer::Lost, u"发送失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sentPosts.clear();
        const QStringList before = outboxIds();
        auto* vc = new ZVSendMessageViewController();
        vc->setTitleNotification(QStringLiteral("通知同事"));
        vc->setType(QStringLiteral("3"));
        show(vc);
        vc->changeTeacherId({"10002"}, {}, {"陈静"});
        h.typeText(vc->notDetailTextView(), QStringLiteral("下午开会"));
        zvtest::UnreliableNetwork network(server());
        prepare(network, c.answer);
        const int asked = server().requestCount(kSend);
        QPointer<ui::ViewController> composer(vc);
        ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
        // The composer stays until its answer: it is what stores a refused notice.
        leaveThenRelease(network, composer, asked, true);
        // An accepted notice is told after the two seconds of "正在发送...", a refused one at once.
        if (c.answer == Answer::Taken)
            h.advance(2.1);
        h.settle();
        EXPECT_TRUE(h.hudTexts().contains(QString::fromUtf16(c.toast))) << h.hudTexts().join(u',').toStdString();
        EXPECT_EQ(nav->topViewController(), root) << "no centre opens over where the teacher is";
        const QStringList after = outboxIds();
        EXPECT_EQ(after.size(), before.size() + (c.answer == Answer::Taken ? 0 : 1));
        EXPECT_EQ(sentPosts.size(), c.answer == Answer::Taken ? 1 : 0);
        EXPECT_TRUE(zvtest::waitUntil([&] { return composer.isNull(); }));
        h.advance(5);
    }
}

TEST_F(NoticesAnsweredLater, SentAgainFromTheOutboxLeaveItAndTellTheCentreOrAreTheSameRequestNextTime)
{
    CentreStandIn centre;
    const qint64 id = ZVNotificaOutbox::storeEntry(QStringLiteral("10001"), QStringLiteral("通知学生"), QStringLiteral("明天春游"), msAgo(1),
                                                   QJsonArray{receiver("301", "110", "100")}, QJsonArray{"三年级一班"});
    const QString entry = QString::number(id);
    settleStore();
    qint64 firstTime = 0;
    // Lost first: the entry stays for the second try, from a new detail, which the school takes.
    for (const Answer answer : {Answer::Lost, Answer::Taken}) {
        const bool taken = answer == Answer::Taken;
        SCOPED_TRACE(taken ? "taken" : "lost");
        sentPosts.clear();
        auto* d = new ZVSendNotificationDetailViewController();
        d->setSendFailureOrSuccess(false);
        d->setNotficId(entry);
        d->setNotTitle(QStringLiteral("通知学生"));
        show(d);
        d->setDelegate(&centre);
        zvtest::UnreliableNetwork network(server());
        prepare(network, answer);
        const int asked = server().requestCount(kSend);
        QPointer<ui::ViewController> detail(d);
        ASSERT_TRUE(h.tap(d->resendButton()));
        leaveThenRelease(network, detail, asked, false);
        h.settle();
        settleStore();
        const QString time = last("notify/SendNotification").value("time").toString();
        if (!taken) {
            firstTime = time.toLongLong();
            EXPECT_TRUE(h.hudTexts().contains(ZVError::unansweredChangeText())) << h.hudTexts().join(u',').toStdString();
            EXPECT_TRUE(outboxIds().contains(entry));
            EXPECT_TRUE(centre.calls.isEmpty());
            EXPECT_TRUE(sentPosts.isEmpty());
        } else {
            EXPECT_EQ(time.toLongLong(), firstTime) << "the same request as the one whose answer never came";
            EXPECT_TRUE(server().lastRequest(kSend).repeated);
            EXPECT_TRUE(h.hudTexts().contains(QStringLiteral("发送成功"))) << h.hudTexts().join(u',').toStdString();
            EXPECT_FALSE(outboxIds().contains(entry));
            EXPECT_EQ(centre.calls, QStringList{entry});
            EXPECT_EQ(sentPosts.size(), 1);
        }
        h.advance(5);
    }
}

} // namespace NoticesAnsweredLaterTest
