// The side menu: rows by role from the side-menu table, one kept stack per row brought back to
// its root when chosen again, and the rebuild after a role switch.
#include "Label.h"
#include "NotificationCenter.h"
#include "ZVPendingViewController.h"
#include "ReleasePool.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ZVLeftMenuTableViewCell.h"

#include <QJsonArray>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// An empty screen to push onto a kept stack, so choosing the row again can be shown to pop back to
// the root.
class Detail : public ui::ViewController {};

class SideMenu : public ::testing::Test {};

TEST_F(SideMenu, EachRolesRowsAndTitlesAreThoseOfTheSideMenuTable)
{
    // Each case gives the duty and status to sign in with, and the side-menu table key the menu
    // must match. A parent with status "0" uses the USERLEFT entries.
    const struct {
        const char* duty;
        const char* status;
        const char* key;
    } cases[] = {{"TEACHER", "1", "TEACHER"}, {"STUDENT", "1", "STUDENT"}, {"PARENT", "1", "PARENT"}, {"PARENT", "0", "USERLEFT"}};
    // Each role key in this table holds an array of two sections. Each section is an array of
    // entries with title, icon and destVC.
    const QJsonObject table = ZVCommonVariable::sharedZVCommonVariable().leftMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        shelltest::signInLocally(QLatin1String(c.duty), QLatin1String(c.status));
        // A fresh harness per case means each role's menu is built from its own sign-in.
        zvtest::ScreenHarness h{{320, 568}};
        const auto home = shelltest::openHome(h);
        const QJsonArray sections = table.value(QLatin1String(c.key)).toArray();
        ASSERT_EQ(home.menu->tableView()->numberOfSections(), 2);
        for (int s = 0; s < 2; ++s) {
            const QJsonArray rows = sections.at(s).toArray();
            ASSERT_EQ(home.menu->tableView()->numberOfRowsInSection(s), rows.size());
            for (int r = 0; r < rows.size(); ++r) {
                const QJsonObject entry = rows.at(r).toObject();
                const auto model = home.menu->modelWithIndexPath({r, s});
                EXPECT_EQ(model->title, entry.value("title").toString());
                EXPECT_EQ(model->icon, entry.value("icon").toString());
                EXPECT_EQ(model->destVC, entry.value("destVC").toString());
                auto* cell = static_cast<ZVLeftMenuTableViewCell*>(home.menu->tableView()->cellForRowAtIndexPath({r, s}));
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->titleLabel()->text(), entry.value("title").toString());
                EXPECT_EQ(cell->check(), s == 0 && r == 0) << "the first row carries the dot";
            }
        }
        // Every row opens a screen under its title, built or not yet.
        const int lastSection = 1;
        // The menu keeps each row's stack in controllerDict under "section-row", so row 0 of
        // section 1 is stored as "1-0".
        shelltest::chooseMenuRow(h, home, lastSection, 0);
        auto* stack = home.menu->controllerDict().value(QStringLiteral("1-0"));
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(home.container->contentViewController(), stack);
        // For every role, this row's root screen is titled 我的信息.
        EXPECT_EQ(stack->viewControllers().first()->title(), QStringLiteral("我的信息"));
    }
}

TEST_F(SideMenu, ChoosingARowAgainGivesBackTheSameStackAtItsRoot)
{
    shelltest::signInLocally(QStringLiteral("TEACHER"));
    zvtest::ScreenHarness h{{320, 568}};
    const auto home = shelltest::openHome(h);

    shelltest::chooseMenuRow(h, home, 0, 1);
    ZVNavigationController* manage = home.menu->controllerDict().value(QStringLiteral("0-1"));
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(home.container->contentViewController(), manage);
    EXPECT_FALSE(home.container->isMenuVisible());
    ui::ViewController* list = manage->viewControllers().first();
    EXPECT_EQ(list->title(), QStringLiteral("作业管理"));
    // The transition is run to its end so the stack really holds two screens before another row is
    // chosen.
    manage->pushViewController(new Detail(), true);
    h.advance(ui::ViewController::transitionDuration);

    // The start-up's stack serves the first row; no second one is made.
    shelltest::chooseMenuRow(h, home, 0, 0);
    EXPECT_EQ(home.container->contentViewController(), home.firstStack);
    EXPECT_EQ(home.menu->controllerDict().value(QStringLiteral("0-0")), home.firstStack);
    // The menu's index path follows the chosen row.
    EXPECT_EQ(home.menu->indexPath(), ui::IndexPath(0, 0));

    shelltest::chooseMenuRow(h, home, 0, 1);
    EXPECT_EQ(home.container->contentViewController(), manage);
    // Coming back pops the stack to its root: one screen, and the very list object from before.
    ASSERT_EQ(manage->viewControllers().size(), 1);
    EXPECT_EQ(manage->viewControllers().first(), list) << "the same list screen, with its state";
    // At its root, the stack has its pan gesture attached.
    EXPECT_TRUE(manage->isPanGestureAttached());
    // The check mark moves to row 1 of section 0; index {1, 0} is row 1, section 0.
    EXPECT_TRUE(home.menu->modelWithIndexPath({1, 0})->check);
    EXPECT_FALSE(home.menu->modelWithIndexPath({0, 0})->check);

    // The selected row with a one-screen stack only closes the menu.
    shelltest::chooseMenuRow(h, home, 0, 1);
    EXPECT_EQ(home.container->contentViewController(), manage);
    EXPECT_FALSE(home.container->isMenuVisible());
    // Only two stacks exist, "0-0" and "0-1", because choosing a row again makes no new one.
    EXPECT_EQ(home.menu->controllerDict().size(), 2);
}

TEST_F(SideMenu, ReceivedPushNoticeHandsThePendingPushToTheShownRootScreen)
{
    shelltest::signInLocally(QStringLiteral("TEACHER"));
    zvtest::ScreenHarness h{{320, 568}};
    const auto home = shelltest::openHome(h);
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    // The pending notice waits in shared state; posting the notification is what hands it over.
    state.setNotication(ZVPushNotication::modelFromDictionary(
        QJsonObject{{"notificationType", "2"}, {"notificationId", "n3"}, {"userId", "10001"}}));
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("ZVReceivePushNotication"));
    // The notice is cleared once handed over, so a second post finds nothing to deliver.
    EXPECT_EQ(state.notication(), nullptr);
    ASSERT_EQ(home.firstStack->viewControllers().size(), 2);
    auto* detail = qobject_cast<ZVPendingViewController*>(home.firstStack->topViewController());
    ASSERT_NE(detail, nullptr);
    // This notice opens a pending screen named ZVAppointTeacherViewController, and the notice id
    // travels in its args.
    EXPECT_EQ(detail->className(), QStringLiteral("ZVAppointTeacherViewController"));
    EXPECT_EQ(detail->args().notificationId, QStringLiteral("n3"));
}

} // namespace
