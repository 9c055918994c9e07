// The content-screen base: the drawer's geometry and slide, the tap-away strip, the hand-off
// of a tapped drawer row and of a pending push, and the drawer's foot buttons.
#include "BarButtonItem.h"
#include "Button.h"
#include "Label.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ZVContentViewController.h"
#include "ZVNotificationTableViewCell.h"
#include "ZVNotificationViewController.h"
#include "ZVPendingViewController.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// Tests the content screen's notification drawer (noVC), which slides in from the right edge, and
// the strip (smallerView) whose tap closes it. row and page build notification lists in the shape
// the drawer loads, queued on the dev server before the drawer opens. ContentScreen signs in
// locally as TEACHER, open roots a new stack at a titled content screen, and openDrawerAndLoad
// taps the right bar item, waits for the expected row count and lets the slide end. Tapped rows, a
// pending push and the foot buttons hand off to screens named by class, which appear as
// ZVPendingViewController unless a test registers a factory; TearDown removes those factories.
QJsonObject row(const QString& id, const QString& type, const QString& inbox, const QString& title)
{
    return {{"notificationId", id}, {"contentType", type}, {"inBoxId", inbox}, {"title", title},
            {"content", QStringLiteral("请各位家长按时参加本周五的家长会。")}, {"time", "1700000000000"}, {"img", ""}};
}

// A page with state 1 carries its rows under notifications.
QJsonObject page(const QJsonArray& rows) { return {{"state", "1"}, {"message", ""}, {"notifications", rows}}; }

class ContentScreen : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        shelltest::signInLocally(QStringLiteral("TEACHER"));
    }
    void TearDown() override
    {
        // Factories added by a test are unregistered, so they cannot change what later tests are
        // handed.
        for (const QString& name : m_registered)
            ZVScreenRegistry::unregisterScreen(name);
        zvtest::ServerTest::TearDown();
    }
    // Opens a content screen in its stack.
    ZVContentViewController* open()
    {
        auto* screen = new ZVContentViewController();
        screen->setTitle(QStringLiteral("云教学"));
        nav = new ZVNavigationController(screen);
        h.open(nav);
        return screen;
    }
    // Opens the drawer and waits for its first page.
    void openDrawerAndLoad(ZVContentViewController* screen, int rows)
    {
        ASSERT_TRUE(h.tapBarItem(screen->navigationItem()->rightBarButtonItem()));
        // The drawer has loaded once its data array reaches the expected size, and the slide
        // duration then lets it finish opening.
        ASSERT_TRUE(zvtest::waitUntil([&] { return screen->noVC()->dataArray().size() == rows; }));
        h.advance(ZVContentViewController::kSlideDuration);
    }
    void registerScreen(const QString& name, ZVScreenRegistry::Factory f)
    {
        ZVScreenRegistry::registerScreen(name, std::move(f));
        m_registered << name;
    }

    zvtest::ScreenHarness h{{320, 568}};
    ZVNavigationController* nav = nullptr;
    QStringList m_registered;
};

TEST_F(ContentScreen, DrawerOpensFromOutsideTheRightEdgeAndTheStripMovesOnlyAfterTheSlide)
{
    server().queueAnswer("notify/GetReceiveNotification", page({}));
    auto* screen = open();
    ui::View* drawer = screen->noVC()->view();
    ui::View* strip = screen->smallerView();
    // Closed, the drawer sits at x 380, the 320-point screen plus the 60-point strip, with 548 =
    // 568 - 20 of height under the top 20.
    EXPECT_EQ(drawer->frame(), ui::Rect(380, 20, 260, 548));
    EXPECT_TRUE(strip->isHidden());

    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_TRUE(h.tapBarItem(screen->navigationItem()->rightBarButtonItem()));
        EXPECT_EQ(drawer->superview(), nav->view());
        // Open, the drawer sits at 60 = 320 - 260, against the right edge.
        EXPECT_EQ(drawer->frame(), ui::Rect(60, 20, 260, 548)) << "open drawer, opening " << opening;
        EXPECT_FALSE(strip->isHidden());
        EXPECT_EQ(strip->frame(), ui::Rect(320, 20, 60, 548)) << "the strip waits for the slide";
        EXPECT_FALSE(nav->isPanGestureAttached()) << "no swipe opens the menu over the drawer";
        // The strip stays parked at x 320 through 0.49 s and moves over the left 60 points only at
        // 0.5 s, after the slide.
        h.advance(0.49);
        EXPECT_EQ(strip->frame(), ui::Rect(320, 20, 60, 548));
        h.advance(0.01);
        EXPECT_EQ(strip->frame(), ui::Rect(0, 20, 60, 568));

        // A tap on the strip closes the drawer and gives the menu its swipe back.
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount("notify/GetReceiveNotification") == 1; }));
        ASSERT_TRUE(h.tap(strip));
        EXPECT_EQ(drawer->frame(), ui::Rect(380, 20, 260, 548)) << "closing " << opening;
        EXPECT_TRUE(strip->isHidden());
        EXPECT_TRUE(nav->isPanGestureAttached());
        h.advance(ZVContentViewController::kSlideDuration);
    }
}

TEST_F(ContentScreen, SchoolNotificationRowPushesItsScreenWithItsIdsAndTheDrawerGoesAtOnce)
{
    server().queueAnswer("notify/GetReceiveNotification",
                         page({row("n7", "3", "box7", QStringLiteral("期中考试安排")),
                               row("n8", "5", "box8", QStringLiteral("俱乐部邀请"))}));
    auto* screen = open();
    openDrawerAndLoad(screen, 2);
    auto* list = screen->noVC()->tableView();
    server().clearRequests();

    // A row of a type the drawer does not route opens nothing and marks nothing.
    list->tapAtPoint({10, ZVNotificationTableViewCell::kRowHeight * 1.5});
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_EQ(screen->noVC()->view()->superview(), nav->view());

    // The first row is of type 3, and a tap on it routes to the school notification screen.
    list->tapAtPoint({10, ZVNotificationTableViewCell::kRowHeight * 0.5});
    EXPECT_EQ(screen->noVC()->view()->superview(), nullptr) << "the drawer leaves without sliding";
    EXPECT_EQ(screen->smallerView()->superview(), nullptr);
    ASSERT_EQ(nav->viewControllers().size(), 2);
    auto* detail = qobject_cast<ZVPendingViewController*>(nav->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->className(), QStringLiteral("ZVSchoolNotificationViewController"));
    EXPECT_EQ(detail->args().notificationId, QStringLiteral("n7"));
    EXPECT_EQ(detail->args().contentType, QStringLiteral("3"));
    EXPECT_EQ(detail->args().inboxId, QStringLiteral("box7"));
    EXPECT_TRUE(nav->isTransitioning()) << "the detail slides in";

    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount("notify/MarkHaveReadMessage") == 1; }));
    const QJsonObject keys = server().lastRequest("notify/MarkHaveReadMessage").keys;
    // The row is marked read by its inbox id, box7, not by its notification id.
    EXPECT_EQ(keys.value("notificationIds").toString(), QStringLiteral("box7"));
    EXPECT_EQ(keys.value("userId").toString(), QStringLiteral("10001"));
}

TEST_F(ContentScreen, HandOffUsesTheRegisteredScreenOfEachContentType)
{
    struct Seen {
        QString screen, id, type, box;
    } seen;
    for (const QString& name : {QStringLiteral("ZVHomeInviteViewController"), QStringLiteral("ZVAppointTeacherViewController"),
                                QStringLiteral("ZVSchoolNotificationViewController")}) {
        // Each factory records the name it was registered under and the arguments it got, then
        // returns an empty screen.
        registerScreen(name, [&seen, name](const ZVScreenArgs& a) {
            seen = {name, a.notificationId, a.contentType, a.inboxId};
            return new ui::ViewController();
        });
    }
    // Content types 1, 2 and 4 each map to one registered screen.
    const struct {
        const char* type;
        const char* screen;
    } cases[] = {{"1", "ZVHomeInviteViewController"},
                 {"2", "ZVAppointTeacherViewController"},
                 {"4", "ZVSchoolNotificationViewController"}};
    for (const auto& c : cases) {
        server().queueAnswer("notify/GetReceiveNotification", page({row("id" + QString(c.type), c.type, "box", "t")}));
        auto* screen = open();
        openDrawerAndLoad(screen, 1);
        // seen is reset so that a tap which hands off nothing fails on an empty name.
        seen = {};
        screen->noVC()->tableView()->tapAtPoint({10, 50});
        EXPECT_EQ(seen.screen, QLatin1String(c.screen)) << c.type;
        EXPECT_EQ(seen.id, "id" + QString(c.type));
        EXPECT_EQ(seen.type, QLatin1String(c.type));
        EXPECT_EQ(seen.box, QStringLiteral("box"));
        EXPECT_EQ(nav->viewControllers().size(), 2);
    }
}

TEST_F(ContentScreen, PendingPushOfTheSignedInUserOpensItsScreenWithoutAnInboxIdAndIsCleared)
{
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    // The pending push is of type 3 for user 10001, the teacher signed in by SetUp.
    state.setNotication(ZVPushNotication::modelFromDictionary(
        QJsonObject{{"notificationType", "3"}, {"notificationId", "n9"}, {"userId", "10001"}}));
    open();
    // Opening the screen consumes the pending push, whether or not it is acted on.
    EXPECT_EQ(state.notication(), nullptr);
    ASSERT_EQ(nav->viewControllers().size(), 2);
    auto* detail = qobject_cast<ZVPendingViewController*>(nav->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->className(), QStringLiteral("ZVSchoolNotificationViewController"));
    EXPECT_EQ(detail->args().notificationId, QStringLiteral("n9"));
    EXPECT_EQ(detail->args().contentType, QStringLiteral("3"));
    EXPECT_EQ(detail->args().inboxId, QString()) << "a push carries no inbox id; the user id is not one";
}

TEST_F(ContentScreen, PendingPushOfAnotherUserIsOnlyCleared)
{
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    // This push is for user 30001, not the signed-in user, so it is dropped without a push.
    state.setNotication(ZVPushNotication::modelFromDictionary(
        QJsonObject{{"notificationType", "1"}, {"notificationId", "n9"}, {"userId", "30001"}}));
    open();
    EXPECT_EQ(state.notication(), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(ContentScreen, DrawerFootButtonsOpenTheCentreAndTheComposerAndStudentsHaveNoSendButton)
{
    server().queueAnswer("notify/GetReceiveNotification", page({}));
    auto* screen = open();
    openDrawerAndLoad(screen, 0);
    // An empty first page shows the 暂无通知 label.
    EXPECT_FALSE(screen->noVC()->label()->isHidden()) << "暂无通知";
    EXPECT_TRUE(h.hasText(QStringLiteral("暂无通知")));

    ASSERT_TRUE(h.tap(screen->noVC()->alreadyNotButton()));
    EXPECT_EQ(screen->noVC()->view()->superview(), nullptr);
    auto* centre = qobject_cast<ZVPendingViewController*>(nav->topViewController());
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->className(), QStringLiteral("ZVReceiveNotViewController"));
    // The push is allowed to finish before popping, so the stack is back to the content screen
    // alone.
    h.advance(ui::ViewController::transitionDuration);
    nav->popToRootViewControllerAnimated(false);

    // The drawer is opened again for the second foot button, and no new page is awaited.
    ASSERT_TRUE(h.tapBarItem(screen->navigationItem()->rightBarButtonItem()));
    h.advance(ZVContentViewController::kSlideDuration);
    ASSERT_TRUE(h.tap(screen->noVC()->sendNotButton()));
    auto* composer = qobject_cast<ZVPendingViewController*>(nav->topViewController());
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->className(), QStringLiteral("ZVSendCharacterViewController"));

    // After switching to a student, a freshly loaded drawer hides its send button.
    shelltest::signInLocally(QStringLiteral("STUDENT"));
    ui::Strong<ZVNotificationViewController> student(new ZVNotificationViewController());
    student->view();
    EXPECT_TRUE(student->sendNotButton()->isHidden());
}

TEST_F(ContentScreen, DrawerListWidthFollowsTheScreenWidth)
{
    const struct {
        double width, cut;
    } cases[] = {{320, 115}, {375, 60}, {414, 21}};
    for (const auto& c : cases) {
        ui::Screen::mainScreen().setSize({c.width, 667});
        ui::Strong<ZVNotificationViewController> drawer(new ZVNotificationViewController());
        EXPECT_EQ(drawer->view()->width() - drawer->tableView()->width(), c.cut) << c.width;
        EXPECT_EQ(drawer->tableView()->height(), 667 - 119);
    }
}

} // namespace
