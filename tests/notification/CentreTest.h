#pragma once
// The notification centre pushed onto a real navigation stack over the in-process local server,
// with the outbox store open, and the waits its tests share.
#include "HUDView.h"
#include "ImageView.h"
#include "NavigationController.h"
#include "NotificationStore.h"
#include "RefreshHeader.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TableView.h"
#include "TestSupport.h"
#include "Window.h"
#include "ZVNavigationController.h"
#include "ZVNotificaOutbox.h"
#include "ZVNotificationScreens.h"
#include "ZVReceiveNotViewController.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <functional>
#include <gtest/gtest.h>

namespace notificationtest {

// The icon of the toast showing that text: "success", "error", or empty when none shows it.
inline QString toastIcon(const QString& text)
{
    for (ui::Window* w : ui::Window::windows())
        for (ui::HUDView* hud : ui::HUDView::visibleHUDs(w))
            if (hud->labelText() == text)
                if (auto* icon = qobject_cast<ui::ImageView*>(hud->customView())) {
                    for (const char* name : {"success.png", "error.png"})
                        if (icon->image() == ui::Image::named(QLatin1String(name)))
                            return QString::fromLatin1(name).chopped(4);
                }
    return {};
}

inline QString msAgo(double hours)
{
    return QString::number(QDateTime::currentMSecsSinceEpoch() - qint64(hours * 3600 * 1000));
}

inline QJsonObject sentRow(const QString& id, const QString& time, const QString& title = QStringLiteral("通知家长"))
{
    return {{"notificationId", id}, {"title", title}, {"content", "内容" + id}, {"time", time}, {"contentType", "3"}};
}

inline QJsonObject receivedRow(const QString& box, const QString& contentType, const QString& time = QStringLiteral("1765500000000"))
{
    return {{"notificationId", "n" + box}, {"title", "通知" + box}, {"content", "内容" + box}, {"time", time},
            {"img", ""}, {"contentType", contentType}, {"inBoxId", box}};
}

inline QJsonObject page(const QJsonArray& rows) { return {{"state", "1"}, {"notifications", rows}}; }

class CentreTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        ASSERT_TRUE(openStore());
        registerNotificationScreens();
    }
    void TearDown() override
    {
        h.settle();
        closeStore();
        zvtest::ServerTest::TearDown();
    }

    // Opens the centre as the duty's user over a root screen, with the two first pages the
    // server gives, and waits until both have arrived and the outbox has been read.
    void open(const QString& duty, qint64 index, const QJsonObject& received, const QJsonObject& sent)
    {
        shelltest::signInLocally(duty);
        const int receivedBefore = server().requestCount("notify/GetReceiveNotification");
        const int sentBefore = server().requestCount("notify/GetSendNotification");
        server().queueAnswer("notify/GetReceiveNotification", received);
        server().queueAnswer("notify/GetSendNotification", sent);
        pushCentre(index, true);
        ASSERT_TRUE(zvtest::waitUntil([&] {
            return server().requestCount("notify/GetReceiveNotification") == receivedBefore + 1
                && server().requestCount("notify/GetSendNotification") == sentBefore + 1;
        }));
        answered("notify/GetSendNotification", sentBefore + 1);
        settleStore();
        h.settle();
    }
    // The centre on that list, pushed over a root screen of a new stack, a moment after.
    void pushCentre(qint64 index, bool animated)
    {
        root = new ui::ViewController();
        nav = new ZVNavigationController(root);
        h.open(nav);
        centre = new ZVReceiveNotViewController();
        centre->setIndex(index);
        nav->pushViewController(centre, animated);
        h.advance(0.5);
    }
    // Waits until the path has been asked n times and every answer of this test's server has
    // been handled: a reply is marked finished just before its handler runs, within the same
    // call. A request an earlier test left to its server, gone since, is none of this test's.
    void answered(const char* path, int n)
    {
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(path) >= n && pendingReplies().isEmpty(); }))
            << path << " asked " << server().requestCount(path) << " times; unanswered: " << pendingReplies().join(u' ').toStdString();
        h.settle();
    }
    // The centre, having failed to ask the school, asks the sent list again by itself a while
    // later: in view, or as it comes back (`comeBack` brings it back), having asked nothing out
    // of view. Waits for the list's answer.
    void askedAgainByTheCentre(const std::function<void()>& comeBack = {})
    {
        const char* list = "notify/GetSendNotification";
        const int lists = server().requestCount(list);
        if (comeBack) {
            h.advance(ZVReceiveNotViewController::kLostRetryDelay + 0.5);
            EXPECT_EQ(server().requestCount(list), lists) << "nothing is asked out of view";
            comeBack();
        } else {
            h.advance(ZVReceiveNotViewController::kLostRetryDelay);
        }
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h.advance(0.1);
            return answeredSince(list, lists) && pendingReplies().isEmpty();
        }));
        h.settle();
    }
    QStringList ids(const QList<std::shared_ptr<ZVSendNotListModel>>& rows) const
    {
        QStringList out;
        for (const auto& row : rows)
            out << row->notificationId;
        return out;
    }

    zvtest::ScreenHarness h{{320, 568}};
    ui::ViewController* root = nullptr;
    ZVNavigationController* nav = nullptr;
    ZVReceiveNotViewController* centre = nullptr;
};

} // namespace notificationtest
