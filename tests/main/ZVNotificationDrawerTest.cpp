// The drawer's lists: pages, the inbox ids kept beside the rows, the three mark requests and
// what failures leave behind.
#include "Button.h"
#include "Label.h"
#include "NavigationItem.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ZVContentViewController.h"
#include "ZVHUD.h"
#include "ZVNavigationController.h"
#include "ZVNotificationTableViewCell.h"
#include "ZVNotificationViewController.h"

#include <QJsonArray>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QJsonObject row(const QString& inbox, const QString& time)
{
    return {{"notificationId", "n" + inbox}, {"contentType", "3"}, {"inBoxId", inbox},
            {"title", "通知" + inbox}, {"content", "内容"}, {"time", time}};
}

QJsonObject drawerPage(const QJsonArray& rows) { return {{"state", "1"}, {"notifications", rows}}; }

// Rows b<first>, b<first + 1>… more than the drawer's list shows, each older than the one before.
QJsonArray fullRows(int first = 1, int count = 5)
{
    QJsonArray rows;
    for (int i = first; i < first + count; ++i)
        rows.append(row(QStringLiteral("b%1").arg(i), QString::number(1000 - 100 * i)));
    return rows;
}

class Drawer : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        shelltest::signInLocally(QStringLiteral("TEACHER"));
        screen = new ZVContentViewController();
        h.open(new ZVNavigationController(screen));
        drawer = screen->noVC();
    }
    void openWith(const QJsonObject& first)
    {
        server().queueAnswer("notify/GetReceiveNotification", first);
        ASSERT_TRUE(h.tapBarItem(screen->navigationItem()->rightBarButtonItem()));
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount("notify/GetReceiveNotification") == 1; }));
        answered(1);
    }
    // Waits until the list request number n has been answered and handled.
    void answered(int n)
    {
        ASSERT_TRUE(zvtest::waitUntil([&] {
            return server().requestCount("notify/GetReceiveNotification") >= n
                && !drawer->tableView()->refreshHeader()->isRefreshing()
                && !drawer->tableView()->refreshFooter()->isRefreshing();
        }));
        h.settle();
    }
    QStringList boxes() const
    {
        QStringList ids;
        for (const auto& n : drawer->dataArray())
            ids << n->inBoxId;
        return ids;
    }

    zvtest::ScreenHarness h{{320, 568}};
    ZVContentViewController* screen = nullptr;
    ZVNotificationViewController* drawer = nullptr;
};

TEST_F(Drawer, EmptyFirstPageShowsTheEmptyTextAndMarkingAllSendsNoIds)
{
    openWith(drawerPage({}));
    EXPECT_TRUE(drawer->dataArray().isEmpty());
    EXPECT_FALSE(drawer->label()->isHidden());
    // Nothing to load more of: "暂无通知" stands alone.
    EXPECT_TRUE(h.hasText(QStringLiteral("暂无通知")));
    EXPECT_FALSE(h.hasText(QStringLiteral("点击或上拉加载更多")));
    const QJsonObject list = server().lastRequest("notify/GetReceiveNotification").keys;
    EXPECT_EQ(list.value("receiveTime").toString(), QString(""));
    EXPECT_EQ(list.value("notificationid").toString(), QString(""));
    EXPECT_EQ(list.value("token").toString(), QStringLiteral("local-token"));

    server().queueAnswer("notify/MarkHaveReadMessage", {{"state", "0"}});
    ASSERT_TRUE(h.tap(drawer->allSignButton()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount("notify/MarkHaveReadMessage") == 1; }));
    const QJsonObject mark = server().lastRequest("notify/MarkHaveReadMessage").keys;
    EXPECT_EQ(mark.value("notificationIds").toString(), QString(""));
    EXPECT_EQ(mark.value("userid").toString(), QStringLiteral("10001"));
    EXPECT_FALSE(mark.contains("userId"));

    // Loading more of an empty list asks nothing and offers nothing.
    drawer->postFootUrl();
    h.settle();
    EXPECT_EQ(server().requestCount("notify/GetReceiveNotification"), 1);
    EXPECT_FALSE(h.hasText(QStringLiteral("点击或上拉加载更多")));

    // A single row is not offered more: its end is in sight, and it may be all there is. Rows
    // beyond the drawer bring the offer; a list emptied again takes it away.
    server().queueAnswer("notify/GetReceiveNotification", drawerPage({row("b1", "300")}));
    drawer->tableView()->refreshHeader()->beginRefreshing();
    answered(2);
    EXPECT_FALSE(h.hasText(QStringLiteral("点击或上拉加载更多")));
    server().queueAnswer("notify/GetReceiveNotification", drawerPage(fullRows()));
    drawer->tableView()->refreshHeader()->beginRefreshing();
    answered(3);
    EXPECT_TRUE(h.hasText(QStringLiteral("点击或上拉加载更多")));
    server().queueAnswer("notify/GetReceiveNotification", drawerPage({}));
    drawer->tableView()->refreshHeader()->beginRefreshing();
    answered(4);
    EXPECT_FALSE(h.hasText(QStringLiteral("点击或上拉加载更多")));
    EXPECT_TRUE(h.hasText(QStringLiteral("暂无通知")));
}

// Under a single notification the foot of the list says nothing, yet a tap there still asks
// for what follows, and an empty page then says the list is whole.
TEST_F(Drawer, UnderASingleNotificationNothingIsOfferedButATapStillAsks)
{
    openWith(drawerPage({row("b1", "300")}));
    ui::RefreshFooter* footer = drawer->tableView()->refreshFooter();
    EXPECT_FALSE(footer->isHidden());
    EXPECT_EQ(footer->stateLabel()->text(), QString());
    h.advance(1);
    EXPECT_EQ(server().requestCount("notify/GetReceiveNotification"), 1) << "nothing asked by itself";
    server().queueAnswer("notify/GetReceiveNotification", drawerPage({}));
    ASSERT_TRUE(h.tap(footer));
    answered(2);
    EXPECT_EQ(server().lastRequest("notify/GetReceiveNotification").keys.value("receiveTime").toString(), QStringLiteral("300"));
    EXPECT_EQ(footer->stateLabel()->text(), QStringLiteral("已经全部加载完毕"));
}

TEST_F(Drawer, PagesKeepTheInboxIdsBesideTheRowsAndMarkingAllSendsEachOnceInOrder)
{
    openWith(drawerPage({row("b1", "300"), row("b2", "200")}));
    EXPECT_EQ(boxes(), QStringList({"b1", "b2"}));
    EXPECT_TRUE(drawer->label()->isHidden());

    server().queueAnswer("notify/GetReceiveNotification", drawerPage({row("b3", "100")}));
    drawer->tableView()->refreshFooter()->beginRefreshing();
    answered(2);
    EXPECT_EQ(server().lastRequest("notify/GetReceiveNotification").keys.value("receiveTime").toString(), QStringLiteral("200"));
    EXPECT_EQ(boxes(), QStringList({"b1", "b2", "b3"}));
    EXPECT_EQ(drawer->notIDArr(), boxes());

    // A pull-down replaces both lists.
    server().queueAnswer("notify/GetReceiveNotification", drawerPage({row("c1", "500"), row("b1", "300")}));
    drawer->tableView()->refreshHeader()->beginRefreshing();
    answered(3);
    EXPECT_EQ(boxes(), QStringList({"c1", "b1"}));
    EXPECT_EQ(drawer->notIDArr(), boxes());

    // "标为已读" on the second row marks the row shown there.
    server().queueAnswer("notify/MarkHaveReadMessage", {{"state", "0"}});
    auto* second = static_cast<ZVNotificationTableViewCell*>(drawer->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(h.tap(second->alreadyButton()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount("notify/MarkHaveReadMessage") == 1 && pendingReplies().isEmpty(); }));
    EXPECT_EQ(server().lastRequest("notify/MarkHaveReadMessage").keys.value("notificationIds").toString(), QStringLiteral("b1"));
    h.settle();
    EXPECT_EQ(server().requestCount("notify/GetReceiveNotification"), 3) << "a refused mark reloads nothing";
    EXPECT_EQ(boxes(), QStringList({"c1", "b1"}));

    server().queueAnswer("notify/MarkHaveReadMessage", {{"state", "1"}});
    server().queueAnswer("notify/GetReceiveNotification", drawerPage({}));
    ASSERT_TRUE(h.tap(drawer->allSignButton()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount("notify/MarkHaveReadMessage") == 2; }));
    EXPECT_EQ(server().lastRequest("notify/MarkHaveReadMessage").keys.value("notificationIds").toString(), QStringLiteral("c1,b1"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return drawer->dataArray().isEmpty(); })) << "an accepted mark reloads the first page";
    EXPECT_EQ(server().requestCount("notify/GetReceiveNotification"), 4);
    EXPECT_FALSE(drawer->label()->isHidden());
}

// A next page shorter than the first, or an empty one, is the end of the list: the footer says
// so and a tap or a pull asks nothing more, until a pull-down loads the list anew.
TEST_F(Drawer, AShortOrEmptyNextPageEndsTheListUntilAPullDown)
{
    ui::RefreshFooter* footer = drawer->tableView()->refreshFooter();
    for (const QJsonArray& last : {QJsonArray{row("b9", "100")}, QJsonArray{}}) {
        SCOPED_TRACE(last.size());
        const int before = server().requestCount("notify/GetReceiveNotification");
        const QJsonObject first = drawerPage(fullRows());
        if (before == 0) {
            openWith(first);
        } else {
            server().queueAnswer("notify/GetReceiveNotification", first);
            drawer->tableView()->refreshHeader()->beginRefreshing();
            answered(before + 1);
        }
        EXPECT_TRUE(h.hasText(QStringLiteral("点击或上拉加载更多")));
        server().queueAnswer("notify/GetReceiveNotification", drawerPage(last));
        footer->beginRefreshing();
        answered(before + 2);
        EXPECT_TRUE(h.hasText(QStringLiteral("已经全部加载完毕")));
        EXPECT_FALSE(h.hasText(QStringLiteral("点击或上拉加载更多")));
        // The list scrolled to its end, where the footer is.
        ui::TableView* list = drawer->tableView();
        list->setContentOffset({0, std::max(0.0, list->contentSize().height + ui::RefreshFooter::kHeight - list->height())});
        h.settle();
        ASSERT_TRUE(h.tap(footer));
        footer->beginRefreshing();
        h.advance(1);
        // A request is posted the moment it is made and stays pending until its answer is handled,
        // so one sent here is either still on its way (seen by the app) or already counted.
        EXPECT_TRUE(pendingReplies().filter(QStringLiteral("notify/GetReceiveNotification")).isEmpty())
            << pendingReplies().join(u' ').toStdString();
        EXPECT_EQ(server().requestCount("notify/GetReceiveNotification"), before + 2);
        EXPECT_FALSE(footer->isRefreshing());
        list->setContentOffset({0, 0});
        h.settle();
    }
}

// A reload refused or failed over rows keeps them, and never says "暂无通知" over them.
TEST_F(Drawer, RefusedFirstPageShowsTheServersMessageAndKeepsTheRowsWithoutTheEmptyText)
{
    openWith(drawerPage({row("b1", "300")}));
    struct Refusal {
        const char* message;
        const char16_t* told;
    };
    for (const Refusal& r : {Refusal{"登录已失效", u"登录已失效"}, Refusal{"", u"加载失败"}}) {
        SCOPED_TRACE(r.message);
        const int before = server().requestCount("notify/GetReceiveNotification");
        server().queueAnswer("notify/GetReceiveNotification", {{"state", "0"}, {"message", r.message}});
        drawer->tableView()->refreshHeader()->beginRefreshing();
        answered(before + 1);
        EXPECT_EQ(h.hudText(), QString::fromUtf16(r.told));
        EXPECT_EQ(boxes(), QStringList({"b1"}));
        EXPECT_TRUE(drawer->label()->isHidden());
        EXPECT_FALSE(h.hasText(QStringLiteral("暂无通知")));
        h.advance(ZVHUD::minimumToastDuration);   // the toast has gone
    }

    // A transport failure says nothing and keeps the rows too.
    server().queueFault("notify/GetReceiveNotification", dev::Fault::Http500);
    drawer->tableView()->refreshHeader()->beginRefreshing();
    answered(4);
    EXPECT_EQ(h.hudText(), QString());
    EXPECT_EQ(boxes(), QStringList({"b1"}));
    EXPECT_TRUE(drawer->label()->isHidden());
}

// On a wide phone the list has room for a whole title beside "标为已读".
class WideDrawer : public zvtest::ServerTest {
protected:
    zvtest::ScreenHarness h{{414, 736}};
};

TEST_F(WideDrawer, ATitleTakesTheRoomUpToTheReadButton)
{
    shelltest::signInLocally(QStringLiteral("TEACHER"));
    auto* screen = new ZVContentViewController();
    h.open(new ZVNavigationController(screen));
    ZVNotificationViewController* drawer = screen->noVC();
    QJsonObject first = row("b1", "300");
    first.insert("title", QStringLiteral("关于期末考试安排的通知"));
    server().queueAnswer("notify/GetReceiveNotification", drawerPage({first}));
    ASSERT_TRUE(h.tapBarItem(screen->navigationItem()->rightBarButtonItem()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return drawer->dataArray().size() == 1; }));
    h.settle();
    auto* cell = static_cast<ZVNotificationTableViewCell*>(drawer->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    ui::Label* title = cell->titleLabel();
    EXPECT_EQ(title->text(), QStringLiteral("关于期末考试安排的通知"));
    EXPECT_GE(title->frame().width(), title->sizeThatFits({0, 0}).width);
    EXPECT_LT(title->frame().maxX(), cell->alreadyButton()->frame().x());
}

} // namespace
