// Notices answered after the teacher has left their screen (the school was slow), or not answered
// at all: a notice from the composer, and an outbox entry sent again from its detail. The window
// tells how it went, the outbox and the centre learn of it, and a send whose answer never came is
// sent again as the same request, from the entry's next detail or after a restart of the app.
#include "BarButtonItem.h"
#include "Button.h"
#include "ComposeTest.h"
#include "Keychain.h"
#include "NavigationItem.h"
#include "TextView.h"
#include "UnreliableNetwork.h"
#include "UserDefaults.h"
#include "ZVCommonVariable.h"
#include "ZVCoreData.h"
#include "ZVError.h"
#include "ZVReceiveNotTableViewCell.h"
#include "ZVSendCharacterViewController.h"
#include "ZVSendMessageViewController.h"
#include "ZVSendNotParentsViewController.h"
#include "ZVSendNotificationDetailViewController.h"
#include "ZVsendObjectView.h"
#include "changeValueDelegate.h"
#include "model/DevDatabase.h"
#include "model/DevNotificationStore.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <optional>

namespace NoticesAnsweredLaterTest {

using namespace notificationtest;

const QString kSend = QStringLiteral("notify/SendNotification");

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
        // The notice may have gone out: its next send is the same request.
        {"lost", Answer::Lost, u"网络异常，可放心重试"},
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
    for (const auto& [lossName, loss] : kLosses) {
        SCOPED_TRACE(lossName);
        CentreStandIn centre;
        const QString text = QStringLiteral("明天春游 ") + QLatin1String(lossName);
        const qint64 id = ZVNotificaOutbox::storeEntry(QStringLiteral("10001"), QStringLiteral("通知学生"), text, msAgo(1),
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
            prepare(network, answer, loss);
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
                EXPECT_EQ(noticesAtTheSchool(text), 1);
            }
            h.advance(5);
        }
    }
}

// The teacher, told "网络异常，可放心重试", goes back to the composer and publishes the notice
// again unchanged: the same request, which the school answers as it did, and the entry the
// first try left in the outbox goes.
TEST_F(NoticesAnsweredLater, PublishedAgainUnchangedANoticeWhoseAnswerWasLostIsTheSameRequest)
{
    for (const auto& [lossName, loss] : kLosses) {
        SCOPED_TRACE(lossName);
        sentPosts.clear();
        const QString text = QStringLiteral("下午三点开会，请带好教案 ") + QLatin1String(lossName);
        const QStringList before = outboxIds();
        auto* vc = colleagueComposer(text);
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kSend, 1, loss);
        for (const bool first : {true, false}) {
            SCOPED_TRACE(first ? "first" : "again");
            const int asked = server().requestCount(kSend);
            ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kSend, asked); }));
            h.advance(first ? 0.5 : ZVSendMessageViewController::kSentDelay + 0.5);
            ASSERT_NE(qobject_cast<ZVReceiveNotViewController*>(nav->topViewController()), nullptr);
            EXPECT_EQ(outboxIds().size(), before.size() + (first ? 1 : 0));
            if (first) {
                EXPECT_TRUE(h.hudTexts().contains(ZVError::unansweredChangeText())) << h.hudTexts().join(u',').toStdString();
                pop();
                ASSERT_EQ(nav->topViewController(), vc);
            }
        }
        EXPECT_TRUE(server().lastRequest(kSend).repeated);
        EXPECT_EQ(noticesAtTheSchool(text), 1);
        EXPECT_EQ(sentPosts.size(), 1);
        EXPECT_EQ(outboxIds(), before);
        pop();
        h.advance(5);
    }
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
        EXPECT_EQ(ZVNotificaOutbox::sendUnanswered(entry, lost), !c.sentMinutesAgo);
        if (c.signedOutSince) {
            ZVCommonVariable::sharedZVCommonVariable().forgetToken();
            ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        }
        settleStore();

        auto* d = new ZVSendNotificationDetailViewController();
        d->setSendFailureOrSuccess(false);
        d->setNotficId(entry);
        d->setNotTitle(QStringLiteral("通知学生"));
        show(d);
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

// A notice of the composer to the students of 三年级二班, told as the case has it, and the app
// restarted before the teacher sends it again from the outbox as they would: one notice at the
// school, one copy for each student, "发送成功", and the outbox empty.
class NoticesLostAcrossARestart : public NoticesAnsweredLater {
protected:
    // 发通知 → 发给学生, 三年级二班, the text, 发布, on the network given; waits until the answer
    // (or what came instead) has been handled.
    void compose(zvtest::UnreliableNetwork& network, Answer answer, const QString& text)
    {
        auto* kinds = show(new ZVSendCharacterViewController());
        ASSERT_TRUE(h.tap(kinds->tiles().at(0)));
        h.advance(0.5);
        auto* vc = qobject_cast<ZVSendMessageViewController*>(nav->topViewController());
        ASSERT_NE(vc, nullptr);
        const int classes = server().requestCount("member/GetClasses");
        ASSERT_TRUE(h.tap(vc->view1()));
        h.advance(0.5);
        auto* picker = qobject_cast<ZVSendNotParentsViewController*>(nav->topViewController());
        ASSERT_NE(picker, nullptr);
        waitFor("member/GetClasses", classes + 1);
        ASSERT_TRUE(h.tap(picker->tableView()->cellForRowAtIndexPath({1, 0})));
        h.settle();
        ASSERT_TRUE(h.tapBarItem(picker->navigationItem()->rightBarButtonItem()));
        h.advance(0.5);
        ASSERT_EQ(vc->classidArr(), QStringList{"302"});
        h.typeText(vc->notDetailTextView(), text);
        if (answer == Answer::Refused)
            server().queueAnswer(kSend, {{"state", "0"}, {"message", "服务器繁忙"}});
        if (answer == Answer::Lost)
            network.cutAnswer(kSend, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        const int asked = server().requestCount(kSend);
        ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kSend, asked); }));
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

TEST_F(NoticesLostAcrossARestart, ANoticeWhoseAnswerWasLostIsSentAgainFromTheOutboxAsTheRequestTheSchoolKnows)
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
            EXPECT_TRUE(h.hudTexts().contains(ZVError::unansweredChangeText())) << h.hudTexts().join(u',').toStdString();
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
        if (c.answer != Answer::Taken) {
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
            EXPECT_EQ(server().lastRequest(kSend).repeated, c.answer == Answer::Lost);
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

} // namespace NoticesAnsweredLaterTest
