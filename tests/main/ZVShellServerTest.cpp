// Against the local server as the demo teacher: the drawer lists the unread notifications and
// marks one read. Also the pictures of the side menu, the drawer and the role list.
#include "Button.h"
#include "Label.h"
#include "NavigationItem.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ZVContentViewController.h"
#include "ZVNotificationTableViewCell.h"
#include "ZVNotificationViewController.h"
#include "ZVRoleListViewController.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Each test starts from the ServerTest setup and then signs in as "teacher". The harness draws
// every screen at 320×568, so the screenshots taken here share one size.
class ShellAgainstServer : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        // An ASSERT in SetUp ends the test when the sign-in fails. The test bodies can therefore
        // assume a signed-in teacher.
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    }
    zvtest::ScreenHarness h{{320, 568}};
};

// Collects the inBoxId of each record in the drawer's dataArray, in list order. The result is
// compared with notIDArr, and it is compared again after one record has been marked read.
QStringList inboxIds(ZVNotificationViewController* drawer)
{
    QStringList ids;
    for (const auto& n : drawer->dataArray())
        ids << n->inBoxId;
    return ids;
}

TEST_F(ShellAgainstServer, TeachersDrawerListsTheUnreadNotificationsAndMarksOneRead)
{
    const auto home = shelltest::openHome(h);
    auto* screen = qobject_cast<ZVContentViewController*>(home.firstStack->viewControllers().first());
    ASSERT_NE(screen, nullptr);
    ZVNotificationViewController* drawer = screen->noVC();
    // Opening the home screen alone must not fetch the notifications. The count stays 0 until the
    // drawer is first shown by the tap below.
    EXPECT_EQ(server().requestCount("notify/GetReceiveNotification"), 0) << "the list loads when first shown";

    // Tapping the right bar item shows the drawer, and showing it starts the list request.
    // waitUntil then polls until the first records have arrived.
    ASSERT_TRUE(h.tapBarItem(screen->navigationItem()->rightBarButtonItem()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !drawer->dataArray().isEmpty(); }));
    // Advancing by kSlideDuration lets the drawer finish sliding in. Without it, the text check
    // and the screenshot would catch it mid-slide.
    h.advance(ZVContentViewController::kSlideDuration);
    const QStringList before = inboxIds(drawer);
    EXPECT_EQ(drawer->notIDArr(), before);
    EXPECT_TRUE(drawer->label()->isHidden());
    // The list request must ask for state "0" (the unread list) for user id "10001", which is the
    // teacher signed in by the fixture.
    const QJsonObject listKeys = server().lastRequest("notify/GetReceiveNotification").keys;
    EXPECT_EQ(listKeys.value("state").toString(), QStringLiteral("0"));
    EXPECT_EQ(listKeys.value("userid").toString(), QStringLiteral("10001"));
    EXPECT_TRUE(h.hasText(drawer->dataArray().first()->title));
    EXPECT_FALSE(drawer->sendNotButton()->isHidden()) << "a teacher may send";
    const QString shot = h.screenshot(QStringLiteral("shell_notification_drawer"));
    EXPECT_TRUE(QFileInfo::exists(shot));

    // Row 0 of section 0 holds the first record, whose id is before.first(). Tapping its
    // alreadyButton must send exactly that id in notificationIds. The wait requires the list to
    // shrink by one, for example from 3 records to 2.
    auto* cell = static_cast<ZVNotificationTableViewCell*>(drawer->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(h.tap(cell->alreadyButton()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return drawer->dataArray().size() == before.size() - 1; }));
    EXPECT_EQ(server().lastRequest("notify/MarkHaveReadMessage").keys.value("notificationIds").toString(), before.first());
    EXPECT_FALSE(inboxIds(drawer).contains(before.first()));
    EXPECT_EQ(drawer->notIDArr(), inboxIds(drawer));
}

TEST_F(ShellAgainstServer, PicturesOfTheSideMenuAndTheRoleList)
{
    const auto home = shelltest::openHome(h);
    // The side menu is opened through the container directly, not by a gesture. advance(1) lets it
    // lay out before its text is looked for.
    home.container->presentMenuViewController();
    h.advance(1);
    EXPECT_TRUE(h.hasText(QStringLiteral("作业管理")));
    EXPECT_TRUE(QFileInfo::exists(h.screenshot(QStringLiteral("shell_side_menu"))));

    ASSERT_TRUE(h.tap(h.findViewWithText(QStringLiteral("切换"))));
    ZVRoleListViewController* list = home.menu->roleListVC();
    // The role list loads after the switch button is tapped. The test waits for the two entries
    // the local server holds for this account before taking the picture.
    ASSERT_TRUE(zvtest::waitUntil([&] { return list->dataArray().size() == 2; }));
    h.advance(1);
    EXPECT_TRUE(h.hasText(QStringLiteral("选择角色")));
    EXPECT_TRUE(QFileInfo::exists(h.screenshot(QStringLiteral("shell_role_list"))));
}

} // namespace
