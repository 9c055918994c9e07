// Screens no other screen opens yet, opened by their class names: the homework reminder, the
// club notice and the club invitation page it leads to.
#include "Button.h"
#include "DetailTest.h"
#include "ImageView.h"
#include "Label.h"
#include "TextView.h"
#include "ZVClubApplyViewController.h"
#include "ZVClubNotificationViewController.h"
#include "ZVHomeWorkViewController.h"
#include "ZVNotTextDetailView.h"

namespace ZVUnreachableScreensTest {

using namespace notificationtest;

// Adds nothing to the detail fixture; these tests use its sign-in, server and push helpers.
class Unreachable : public DetailTest {};

TEST_F(Unreachable, TheHomeworkReminderLoadsOnlyWhenAskedAndShowsTheSchoolsReply)
{
    shelltest::signInLocally(QStringLiteral("STUDENT"));
    // The ids are handed over in order: the first is sent as notificationid and the third becomes
    // inBoxId.
    auto* screen = push<ZVHomeWorkViewController>(QStringLiteral("ZVHomeWorkViewController"), ids("n3", "5", "box3"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->inBoxId(), QStringLiteral("box3"));
    EXPECT_EQ(screen->lookButton()->backgroundColor(), QColor(0x03, 0xa9, 0xf4));
    h.settle();
    // The screen makes no detail request of its own after settling.
    EXPECT_EQ(server().requestCount("notify/GetNotificationDetail"), 0) << "nothing starts the load";

    server().queueAnswer("notify/GetNotificationDetail", {{"state", "1"},
                                                          {"userName", "赵老师"},
                                                          {"userPosition", "数学老师"},
                                                          {"userIcon", ""},
                                                          {"time", "1765500000000"},
                                                          {"content", "请记得完成今天的数学作业,明天上课前交。"}});
    // Called directly, since nothing on the screen starts the load.
    screen->postNotDetail();
    answered("notify/GetNotificationDetail", 1);
    // Only userid, token and notificationid are sent; the token is the one the local sign-in
    // gives.
    EXPECT_EQ(lastKeys("notify/GetNotificationDetail"), (QJsonObject{{"userid", "10001"}, {"token", "local-token"}, {"notificationid", "n3"}}));
    EXPECT_EQ(screen->page()->nameLabel()->text(), QStringLiteral("赵老师"));
    EXPECT_EQ(screen->positionLabel()->text(), QStringLiteral("数学老师"));
    // The millisecond time is shown in UTC with seconds and a +0000 offset.
    EXPECT_EQ(screen->page()->timeLabel()->text(), QStringLiteral("2025-12-12 00:40:00 +0000"));
    // The text view takes the height heightForString gives for the content at size 15 and the
    // screen width less 40.
    EXPECT_EQ(screen->detailTextViewHeight(),
              ZVHomeWorkViewController::heightForString(screen->notModel()->content, 15, float(screenWidth() - 40)));
    EXPECT_EQ(screen->page()->textView()->text(), screen->notModel()->content);
    EXPECT_FALSE(screen->lookButton()->hasTargets(ui::ControlEvent::TouchUpInside)) << "the look button has no action yet";
    h.screenshot(QStringLiteral("homework_reminder"));
}

TEST_F(Unreachable, TheClubNoticeOpensTheInvitationPageWhichHidesTheBarAndLeadsBack)
{
    shelltest::signInLocally(QStringLiteral("STUDENT"));
    // The notice takes no arguments and shows a fixed text.
    auto* notice = push<ZVClubApplyViewController>(QStringLiteral("ZVClubApplyViewController"), {});
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    const QString text = QStringLiteral("布置给你一项新的作业");
    EXPECT_EQ(notice->page()->textView()->text(), text);
    // Its height comes from the same measure at size 15 and the screen width less 40.
    EXPECT_EQ(notice->detailHeight(), ZVClubApplyViewController::heightForString(text, 15, float(screenWidth() - 40)));
    EXPECT_EQ(notice->lookButton()->backgroundColor(), QColor(0x03, 0xa9, 0xf4));
    h.screenshot(QStringLiteral("club_apply"));

    ASSERT_TRUE(h.tap(notice->lookButton()));
    h.advance(0.5);
    auto* page = qobject_cast<ZVClubNotificationViewController*>(nav->topViewController());
    ASSERT_NE(page, nullptr);
    // The invitation page hides the navigation bar and turns off the back swipe, so its header's
    // back button is the way out.
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled());
    EXPECT_EQ(page->headerTitleLabel()->text(), QStringLiteral("社团邀请"));
    // A 100-wide title centred on the screen, 20 from the top.
    EXPECT_EQ(page->headerTitleLabel()->frame(), ui::Rect(screenWidth() / 2 - 50, 20, 100, 30));
    EXPECT_EQ(page->headerAvatarImageView()->cornerRadius(), 40);
    EXPECT_EQ(page->detailLabel()->numberOfLines(), 3);
    EXPECT_EQ(page->addClubButton()->backgroundColor(), QColor(0x06, 0xbc, 0x04));
    EXPECT_EQ(page->refuseButton()->backgroundColor(), QColor(0xea, 0x4f, 0x4f));
    h.screenshot(QStringLiteral("club_notification"));

    // Joining and refusing do nothing yet; the header's back button returns.
    ASSERT_TRUE(h.tap(page->addClubButton()));
    ASSERT_TRUE(h.tap(page->refuseButton()));
    h.advance(0.5);
    // Neither tap changes the screen on top.
    EXPECT_EQ(nav->topViewController(), page);
    ASSERT_TRUE(h.tap(page->backButton()));
    h.advance(0.5);
    // Back returns to the notice.
    EXPECT_EQ(nav->topViewController(), notice);
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "the notice shows the bar again";
}

} // namespace ZVUnreachableScreensTest
