// The shell's lists and pages whose first load fails: the drawer of unread notifications, the
// role list over the side menu and a parent's first set-up. Each says why with "点击重新加载"
// where its content would be, each way of trying again shows what a first load shows, and a list
// the school answered as empty keeps its own empty look.
#include "Label.h"
#include "NavigationItem.h"
#include "RefreshHeader.h"
#include "ReloadPages.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "SideMenuContainer.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ZVContentViewController.h"
#include "ZVHUD.h"
#include "ZVLeftMenuViewController.h"
#include "ZVNavigationController.h"
#include "ZVNotificationViewController.h"
#include "ZVParentsInitViewController.h"
#include "ZVRoleListViewController.h"
#include "ZVTextField.h"

#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>

namespace ZVShellFailedLoadsTest {

// These paths are used both to queue faults or answers and to count the requests a screen sent.
const QString kDrawer = QStringLiteral("notify/GetReceiveNotification");
const QString kRoles = QStringLiteral("member/GetRoles");
const QString kRelation = QStringLiteral("member/getRelationAndMobile");

using Way = zvtest::Retry;

// Each open helper replaces `h` with a new harness, so every loop pass starts from its own window.
// `screen`, `home` and `parentsInit` point into whichever helper ran last.
class ShellFailedLoads : public zvtest::ServerTest {
protected:
    // A content screen of a signed-in teacher, and its drawer asked for its first page.
    void openDrawer()
    {
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{320, 568});
        shelltest::signInLocally(QStringLiteral("TEACHER"));
        screen = new ZVContentViewController();
        h->open(new ZVNavigationController(screen));
        // Tapping the right bar item opens the drawer, which sends the drawer's first kDrawer
        // request.
        ASSERT_TRUE(h->tapBarItem(screen->navigationItem()->rightBarButtonItem()));
    }
    // The teacher's home, and 切换 in the side menu's header.
    void openRoleList()
    {
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{320, 568});
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        home = shelltest::openHome(*h);
        home.container->presentMenuViewController();
        h->advance(ui::SideMenuContainer::animationDuration);
        // Tapping 切换 opens the role list, whose first load is the kRoles request.
        ASSERT_TRUE(h->tap(h->findViewWithText(QStringLiteral("切换"))));
    }
    void openParentsInit()
    {
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{320, 568});
        ASSERT_TRUE(signIn(QStringLiteral("parent")));
        // In the table below this screen is paired with kRelation, and relationShown reads the
        // loaded phone number from its text field.
        parentsInit = new ZVParentsInitViewController();
        h->open(new ZVNavigationController(parentsInit));
    }

    std::unique_ptr<zvtest::ScreenHarness> h;
    ZVContentViewController* screen = nullptr;
    shelltest::Home home;
    ZVParentsInitViewController* parentsInit = nullptr;
};

// Each row describes one failing first load. `message` is passed to queueFault as the school's
// refusal text, `reason` is what the reload page must show, and `pulled` stays empty unless
// PullDown is among `ways`.
struct Screen {
    const char* what;
    QString path;
    dev::Fault fault;
    QString message; // the school's refusal
    QString reason;
    std::vector<Way> ways;
    std::function<void()> open;
    // The list a pull-down goes to.
    std::function<ui::View*()> pulled;
    // What a first load shows.
    std::function<bool()> shown;
};

TEST_F(ShellFailedLoads, AFailedFirstLoadSaysWhyAndEachWayOfTryingAgainShowsTheData)
{
    // These lambdas read fixture members when called, so they see the screen opened by the current
    // pass, not an earlier one.
    const auto drawer = [&] { return screen->noVC(); };
    const auto drawerShown = [&] {
        // The drawer counts as loaded only when the queued notification is visible and its refresh
        // header has stopped.
        return h->hasText(QStringLiteral("通知b1")) && !drawer()->tableView()->refreshHeader()->isRefreshing();
    };
    const auto roles = [&] { return home.menu->roleListVC(); };
    const auto rolesShown = [&] { return roles() && roles()->dataArray().size() == 2 && h->hudTexts().isEmpty(); };
    const auto relationShown = [&] {
        return parentsInit->phoneTextField()->text() == u"13800000003" && h->hudTexts().isEmpty();
    };
    // The dropped-answer drawer and every non-drawer row list only Tap, so their empty `pulled` is
    // never used.
    const Screen screens[] = {
        {"the drawer, the school away", kDrawer, dev::Fault::Http500, {}, QStringLiteral("网络异常"), {Way::Tap, Way::PullDown},
         [&] { openDrawer(); }, [&] { return static_cast<ui::View*>(drawer()->tableView()); }, drawerShown},
        {"the drawer, refused", kDrawer, dev::Fault::Refusal, QStringLiteral("登录已失效"), QStringLiteral("登录已失效"),
         {Way::Tap, Way::PullDown}, [&] { openDrawer(); }, [&] { return static_cast<ui::View*>(drawer()->tableView()); },
         drawerShown},
        {"the drawer, the answer dropped", kDrawer, dev::Fault::Drop, {}, QStringLiteral("网络异常"), {Way::Tap},
         [&] { openDrawer(); }, {}, drawerShown},
        {"the role list, the school away", kRoles, dev::Fault::Http500, {}, QStringLiteral("网络错误"), {Way::Tap},
         [&] { openRoleList(); }, {}, rolesShown},
        {"the role list, refused", kRoles, dev::Fault::Refusal, QStringLiteral("服务器繁忙"), QStringLiteral("服务器繁忙"),
         {Way::Tap}, [&] { openRoleList(); }, {}, rolesShown},
        {"a parent's set-up, the school away", kRelation, dev::Fault::Http500, {}, QStringLiteral("网络错误"), {Way::Tap},
         [&] { openParentsInit(); }, {}, relationShown},
        {"a parent's set-up, refused", kRelation, dev::Fault::Refusal, QStringLiteral("服务器繁忙"),
         QStringLiteral("服务器繁忙"), {Way::Tap}, [&] { openParentsInit(); }, {}, relationShown},
    };
    for (const Screen& s : screens) {
        for (const Way way : s.ways) {
            SCOPED_TRACE(std::string(s.what) + ", tried again by " + zvtest::retryName(way));
            // The fault is queued before the screen opens, so the very first load fails. `before`
            // lets the wait see this pass's answer.
            server().queueFault(s.path, s.fault, s.message);
            const int before = server().requestCount(s.path);
            ASSERT_NO_FATAL_FAILURE(s.open());
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(s.path, before); }));
            // Advancing past the longest toast lets the check below require an empty HUD while the
            // reload page stays up.
            h->advance(ZVHUD::maximumToastDuration + 1);
            ASSERT_NE(zvtest::shownReloadPage(*h), nullptr) << "no page says the load failed";
            EXPECT_EQ(zvtest::shownReloadReason(*h), s.reason);
            EXPECT_TRUE(h->hasText(QStringLiteral("点击重新加载")));
            EXPECT_FALSE(h->hasText(QStringLiteral("暂无通知")));
            EXPECT_TRUE(h->hudTexts().isEmpty());
            if (way == Way::Tap)
                h->screenshot(QStringLiteral("main_failed_load_%1").arg(&s - screens));

            const int tries = server().requestCount(s.path);
            // Only the drawer's retry is given an answer here, holding one notification whose
            // title drawerShown looks for.
            if (s.path == kDrawer)
                server().queueAnswer(kDrawer, {{"state", "1"}, {"notifications", QJsonArray{QJsonObject{
                    {"notificationId", "n1"}, {"contentType", "3"}, {"inBoxId", "b1"}, {"title", "通知b1"},
                    {"content", "内容"}, {"time", "300"}}}}});
            // triedAgain performs the chosen way and waits until a new request was sent, no reply
            // is pending, and the screen shows what a first load shows.
            ASSERT_TRUE(zvtest::triedAgain(*h, way, s.pulled, {}, [&] {
                return server().requestCount(s.path) > tries && pendingReplies().isEmpty() && s.shown();
            }));
            h->advance(1);
            EXPECT_EQ(zvtest::shownReloadPage(*h), nullptr);
            EXPECT_FALSE(h->hasText(QStringLiteral("点击重新加载")));
            EXPECT_FALSE(h->hasText(s.reason));
            // Dropping the harness closes this pass's window before the next one is opened.
            h.reset();
            server().clearRequests();
        }
    }
}

// The drawer answered as empty says "暂无通知", never that its load failed; a pull-down that
// fails then keeps what the school said.
TEST_F(ShellFailedLoads, AnEmptyDrawerKeepsItsEmptyText)
{
    // A successful answer with no notifications is what makes the drawer show 暂无通知.
    server().queueAnswer(kDrawer, {{"state", "1"}, {"notifications", QJsonArray{}}});
    ASSERT_NO_FATAL_FAILURE(openDrawer());
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kDrawer, 0); }));
    h->settle();
    EXPECT_TRUE(h->hasText(QStringLiteral("暂无通知")));
    EXPECT_EQ(zvtest::shownReloadPage(*h), nullptr);

    server().queueFault(kDrawer, dev::Fault::Http500);
    zvtest::pullDownOn(*h, screen->noVC()->tableView());
    // An index of 1 waits for an answer beyond the first load's, which is the pull-down's failed
    // reply.
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kDrawer, 1); }));
    h->settle();
    // After the failed pull-down the earlier empty answer still stands: no reload page replaces
    // 暂无通知.
    EXPECT_TRUE(h->hasText(QStringLiteral("暂无通知")));
    EXPECT_EQ(zvtest::shownReloadPage(*h), nullptr);
    EXPECT_FALSE(h->hasText(QStringLiteral("点击重新加载")));
}

} // namespace ZVShellFailedLoadsTest
