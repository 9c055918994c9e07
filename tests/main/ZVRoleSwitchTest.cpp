// Role switching against the local server: the role list over the menu, the switch that
// rebuilds the menu and drops every kept stack, and the failures that leave everything as it
// was so that the same account can be tried again.
#include "Button.h"
#include "ImageView.h"
#include "Label.h"
#include "ReleasePool.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ZVCommonVariable.h"
#include "ZVRoleListTableViewCell.h"
#include "ZVRoleListViewController.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Every test starts signed in as the teacher against the server, with the home shell open.
// `switched` counts the account switches that reach the handler.
class RoleSwitch : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        home = shelltest::openHome(h);
        // The handler captures `this`. TearDown clears it so that no later switch calls into a
        // fixture that has already been destroyed.
        ZVRoleListViewController::setAccountSwitchedHandler([this] { ++switched; });
    }
    void TearDown() override
    {
        ZVRoleListViewController::setAccountSwitchedHandler({});
        zvtest::ServerTest::TearDown();
    }

    // "切换" in the menu's header, and the accounts loaded.
    ZVRoleListViewController* openRoleList()
    {
        home.container->presentMenuViewController();
        h.advance(ui::SideMenuContainer::animationDuration);
        // The count is taken before the tap, so waiting for loads + 1 proves this opening sent its
        // own request instead of reusing an earlier load.
        const int loads = server().requestCount("member/GetRoles");
        EXPECT_TRUE(h.tap(h.findViewWithText(QStringLiteral("切换"))));
        ZVRoleListViewController* list = home.menu->roleListVC();
        // The list is ready only when three things hold: the request has been answered, both
        // accounts are in dataArray, and the busy HUD is gone.
        EXPECT_TRUE(zvtest::waitUntil([&] {
            return server().requestCount("member/GetRoles") == loads + 1 && list->dataArray().size() == 2
                && !h.hudTexts().contains(QStringLiteral("数据请求中..."));
        }));
        h.advance(1);   // the busy message goes
        return list;
    }
    // This is a linear search by userId that returns -1 when no row matches. Callers
    // ASSERT_GE(row, 0) before using the result.
    int rowOf(ZVRoleListViewController* list, const QString& userId)
    {
        for (int i = 0; i < list->dataArray().size(); ++i)
            if (list->dataArray().at(i)->userId == userId)
                return i;
        return -1;
    }
    void tapRow(ZVRoleListViewController* list, int row)
    {
        // Accounts are all in section 0. A null cell, for example from a row of -1, fails the
        // assertion instead of tapping nothing.
        ui::TableViewCell* cell = list->tableView()->cellForRowAtIndexPath({row, 0});
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(h.tap(cell));
    }
    QString signedInUserId() { return ZVCommonVariable::sharedZVCommonVariable().user()->userId; }

    // The harness is a member built before SetUp, so openHome and every helper share one 320×568
    // window.
    zvtest::ScreenHarness h{{320, 568}};
    shelltest::Home home;
    int switched = 0;
};

TEST_F(RoleSwitch, SwitchToTheLinkedParentRebuildsTheMenuAndDropsEveryStack)
{
    // A second row's stack, kept in the cache.
    home.menu->didSelectRowAtIndexPath(home.menu->tableView(), {1, 0});
    // QPointer turns null once its object is deleted. The end of the test relies on that to prove
    // the old stacks were freed.
    QPointer<ZVNavigationController> oldFirst = home.firstStack;
    // Cache keys are "section-row". Selecting {row 1, section 0} above stores its stack under
    // "0-1".
    QPointer<ZVNavigationController> oldSecond = home.menu->controllerDict().value(QStringLiteral("0-1"));
    ASSERT_TRUE(oldSecond);
    const QString oldToken = ZVCommonVariable::sharedZVCommonVariable().token();

    ZVRoleListViewController* list = openRoleList();
    const int teacherRow = rowOf(list, QStringLiteral("10001"));
    const int parentRow = rowOf(list, QStringLiteral("30001"));
    ASSERT_GE(teacherRow, 0);
    ASSERT_GE(parentRow, 0);
    // checkIndex marks the signed-in teacher's row, not the first row.
    EXPECT_EQ(list->checkIndex(), teacherRow);
    const QJsonObject roles = server().lastRequest("member/GetRoles").keys;
    // QJsonObject::keys() is sorted, so this compares the exact set of fields the roles request
    // sends.
    EXPECT_EQ(roles.keys(), (QStringList{"token", "userId"}));
    EXPECT_EQ(roles.value("userId").toString(), QStringLiteral("10001"));
    EXPECT_EQ(roles.value("token").toString(), oldToken);
    auto* teacherCell = static_cast<ZVRoleListTableViewCell*>(list->tableView()->cellForRowAtIndexPath({teacherRow, 0}));
    EXPECT_FALSE(teacherCell->checkView()->isHidden());
    EXPECT_EQ(teacherCell->nameLabel()->text(), QStringLiteral("王老师 | 语文老师"));
    auto* parentCell = static_cast<ZVRoleListTableViewCell*>(list->tableView()->cellForRowAtIndexPath({parentRow, 0}));
    EXPECT_EQ(parentCell->nameLabel()->text(), QStringLiteral("李爸爸")) << "no position: no bar";
    EXPECT_EQ(parentCell->detailLabel()->text(), QStringLiteral("李小明"));

    tapRow(list, parentRow);
    // The switch finishes only after the server's replies arrive, so the test waits on the shared
    // user instead of checking right after the tap.
    ASSERT_TRUE(zvtest::waitUntil([&] { return signedInUserId() == u"30001"; }));
    h.settle();
    EXPECT_NE(ZVCommonVariable::sharedZVCommonVariable().token(), oldToken);
    EXPECT_EQ(switched, 1);
    // The switch names the signed-in account only as "currentUserId"; the user information asks
    // with the new account's id and token.
    const QJsonObject change = server().lastRequest("system/changeRole").keys;
    EXPECT_EQ(change.keys(), (QStringList{"changeUserId", "currentUserId", "token"}));
    EXPECT_EQ(change.value("currentUserId").toString(), QStringLiteral("10001"));
    EXPECT_EQ(change.value("changeUserId").toString(), QStringLiteral("30001"));
    EXPECT_EQ(change.value("token").toString(), oldToken);
    const QJsonObject info = server().lastRequest("member/getUserInfo").keys;
    EXPECT_EQ(info.keys(), (QStringList{"token", "userId"}));
    EXPECT_EQ(info.value("userId").toString(), QStringLiteral("30001"));
    EXPECT_EQ(info.value("token").toString(), ZVCommonVariable::sharedZVCommonVariable().token());
    EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().user()->relativeName, QStringLiteral("李小明"));

    // The parent's rows, a new stack of its first row as the content, the list gone.
    EXPECT_EQ(home.menu->modelWithIndexPath({0, 0})->title, QStringLiteral("云作业"));
    EXPECT_EQ(home.menu->modelWithIndexPath({1, 0})->title, QStringLiteral("云学习"));
    // Only the parent's first row is cached, so the teacher's "0-1" stack is gone from the
    // dictionary.
    const auto kept = home.menu->controllerDict();
    EXPECT_EQ(kept.keys(), QList<QString>{QStringLiteral("0-0")});
    ZVNavigationController* fresh = kept.value(QStringLiteral("0-0"));
    EXPECT_EQ(home.container->contentViewController(), fresh);
    EXPECT_NE(fresh, oldFirst.data());
    EXPECT_EQ(fresh->viewControllers().first()->title(), QStringLiteral("云作业"));
    EXPECT_EQ(list->parentViewController(), nullptr);
    EXPECT_FALSE(list->view()->superview());
    // The menu is reopened so the header's new account and relative names can be found as visible
    // text.
    home.container->presentMenuViewController();
    h.advance(ui::SideMenuContainer::animationDuration);
    EXPECT_TRUE(h.hasText(QStringLiteral("李爸爸"))) << h.visibleTexts().join(u'|').toStdString();
    EXPECT_TRUE(h.hasText(QStringLiteral("李小明")));

    // The pool is drained on both sides of an event pass, so anything released during that pass is
    // also freed before the QPointers are checked.
    ui::ReleasePool::shared().drain();
    zvtest::processEvents();
    ui::ReleasePool::shared().drain();
    EXPECT_FALSE(oldFirst) << "the former account's stacks are let go";
    EXPECT_FALSE(oldSecond);
}

TEST_F(RoleSwitch, TappingTheSignedInAccountOrDoneClosesTheListAndChangesNothing)
{
    ZVRoleListViewController* list = openRoleList();
    // Choosing the account already signed in only closes the list; no changeRole request is sent.
    tapRow(list, rowOf(list, QStringLiteral("10001")));
    EXPECT_EQ(list->parentViewController(), nullptr);
    EXPECT_EQ(server().requestCount("system/changeRole"), 0);

    list = openRoleList();
    // Two loads means the first opening and this one each asked the server.
    EXPECT_EQ(server().requestCount("member/GetRoles"), 2) << "each opening reloads the accounts";
    ASSERT_TRUE(h.tap(h.findViewWithText(QStringLiteral("完成"))));
    EXPECT_EQ(list->parentViewController(), nullptr);
    EXPECT_EQ(signedInUserId(), QStringLiteral("10001"));
}

TEST_F(RoleSwitch, FailedSwitchSaysWhyKeepsTheAccountAndCanBeTriedAgain)
{
    // `arrange` queues one failure for the next request only. `text` is the HUD message that
    // failure must show.
    const struct {
        const char* name;
        std::function<void(dev::DevServer&)> arrange;
        const char* text;
    } cases[] = {
        {"refused", [](dev::DevServer& s) { s.queueAnswer("system/changeRole", {{"state", "0"}, {"message", ""}}); }, "请求错误"},
        {"changeRole unreachable", [](dev::DevServer& s) { s.queueFault("system/changeRole", dev::Fault::Http500); }, "切换失败"},
        {"user info unreachable", [](dev::DevServer& s) { s.queueFault("member/getUserInfo", dev::Fault::Http500); }, "获取个人信息失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZVRoleListViewController* list = openRoleList();
        const int teacherRow = rowOf(list, QStringLiteral("10001"));
        const int parentRow = rowOf(list, QStringLiteral("30001"));
        // The token is read inside the loop because every case ends with a fresh sign-in that
        // issues a new one.
        const QString token = ZVCommonVariable::sharedZVCommonVariable().token();
        c.arrange(server());
        const int tries = server().requestCount("system/changeRole");
        tapRow(list, parentRow);
        ASSERT_TRUE(zvtest::waitUntil([&] { return h.hudText() == QString::fromUtf8(c.text); }))
            << h.hudTexts().join(u'|').toStdString();
        EXPECT_EQ(signedInUserId(), QStringLiteral("10001"));
        EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().token(), token);
        EXPECT_EQ(list->checkIndex(), teacherRow) << "the mark goes back to the signed-in account";
        auto* teacherCell = static_cast<ZVRoleListTableViewCell*>(list->tableView()->cellForRowAtIndexPath({teacherRow, 0}));
        EXPECT_FALSE(teacherCell->checkView()->isHidden());
        EXPECT_NE(list->parentViewController(), nullptr) << "the list stays open";
        EXPECT_EQ(switched, 0);
        // Time is advanced so the failure message is gone before the same row is tapped again.
        h.advance(1);

        // The same account again is a new attempt, which now goes through.
        tapRow(list, parentRow);
        ASSERT_TRUE(zvtest::waitUntil([&] { return signedInUserId() == u"30001"; }));
        // In the user-info case, changeRole itself succeeded the first time, so the retry sends
        // changeRole again instead of only refetching the user.
        EXPECT_GT(server().requestCount("system/changeRole"), tries + 1);
        EXPECT_EQ(switched, 1);
        // The counter is reset so the next case's EXPECT_EQ(switched, 0) sees only its own
        // switches.
        switched = 0;
        h.advance(1);
        // The teacher again for the next case (the parent account links to no other).
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    }
}

} // namespace
