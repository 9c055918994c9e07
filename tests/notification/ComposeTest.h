#pragma once
// Composing against the in-process local server as the demo teacher: a screen pushed onto a real
// navigation stack, with the outbox store open, and the waits the composing tests share.
#include "CentreTest.h"
#include "NotificationCenter.h"
#include "ZVHUD.h"

#include <QJsonArray>

namespace notificationtest {

class ComposeTest : public CentreTest {
protected:
    void SetUp() override
    {
        CentreTest::SetUp();
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        auto& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(&m_observer, QStringLiteral("begainSendPost"), [this](const platform::Notification&) {
            sentPosts.append(nav ? nav->topViewController() : nullptr);
        });
    }
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(&m_observer);
        CentreTest::TearDown();
    }

    // The screen on a new stack over a plain root, shown.
    template <class Screen>
    Screen* show(Screen* screen)
    {
        root = new ui::ViewController();
        nav = new ZVNavigationController(root);
        h.open(nav);
        nav->pushViewController(screen, false);
        h.settle();
        return screen;
    }
    // A sent detail of a parents' notification (content type "3") set up as the centre sets up a
    // row of its server part, shown.
    template <class Detail>
    Detail* showSentDetail(Detail* detail, const QString& notificationId)
    {
        detail->setSendFailureOrSuccess(true);
        detail->setNotificationid(notificationId);
        detail->setContentType(QStringLiteral("3"));
        detail->setNotTitle(QStringLiteral("通知家长"));
        return show(detail);
    }
    // Waits until the path has been asked n times in all and its answer handled.
    void waitFor(const char* path, int n = 1)
    {
        answered(path, n);
        if (::testing::Test::HasFailure())
            ADD_FAILURE() << path << " asked " << server().requestCount(path) << " times";
    }
    QJsonObject last(const char* path) { return server().lastRequest(path).keys; }
    // The centre on a stack of its own, on that list, as the signed-in user opens it; waits until
    // both lists have come from the school and the outbox has been read.
    ZVReceiveNotViewController* openCentre(qint64 index)
    {
        const int received = server().requestCount("notify/GetReceiveNotification");
        const int sent = server().requestCount("notify/GetSendNotification");
        root = new ui::ViewController();
        nav = new ZVNavigationController(root);
        h.open(nav);
        auto* c = new ZVReceiveNotViewController();
        c->setIndex(index);
        nav->pushViewController(c, false);
        h.advance(0.5);
        answered("notify/GetReceiveNotification", received + 1);
        answered("notify/GetSendNotification", sent + 1);
        settleStore();
        h.settle();
        return c;
    }
    void pop()
    {
        nav->popViewControllerAnimated(false);
        h.settle();
    }

    // The screen on top when each "begainSendPost" came.
    QList<ui::ViewController*> sentPosts;

private:
    QObject m_observer;
};

inline QJsonObject receiver(const QString& id, const char* rangeType, const char* receiverType)
{
    return {{"rangeId", id}, {"rangeType", rangeType}, {"receiverType", receiverType}, {"userList", ""}};
}

} // namespace notificationtest
