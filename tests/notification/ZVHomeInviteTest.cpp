// The family invitation: the demo parent joins, the states of an answered or ended invitation,
// the member tiles, a failed load, answers that may not be sent twice, and deleting by the
// notification's own id.
#include "Button.h"
#include "DetailTest.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationBar.h"
#include "ReloadPages.h"
#include "ScrollView.h"
#include "ZVHomeInviteViewController.h"
#include "ZVNotPageHeaderView.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVReloadPageView.h"

namespace ZVHomeInviteTest {

using namespace notificationtest;
using Screen = ZVHomeInviteViewController;

// The inviter comes first, then `members` people named 成员1, 成员2 and so on; with an undefined
// status the reply has no eventStatus key at all.
QJsonObject inviteReply(const QJsonValue& status, int members)
{
    QJsonArray people{QJsonObject{{"userName", "张妈妈"}, {"userHead", ""}}};
    for (int i = 0; i < members; ++i)
        people.append(QJsonObject{{"userName", QStringLiteral("成员%1").arg(i + 1)}, {"userHead", ""}});
    QJsonObject reply{{"state", "1"},       {"notificationId", "n77"}, {"eventId", "e5"}, {"time", "1765500000000"},
                      {"content", "张妈妈邀请您加入家庭"}, {"familyInfos", people}};
    if (!status.isUndefined())
        reply.insert("eventStatus", status);
    return reply;
}

class InviteDetail : public DetailTest {
protected:
    // Each call signs in locally as a parent and queues `reply` as the next detail answer.
    Screen* open(const QJsonObject& reply)
    {
        shelltest::signInLocally(QStringLiteral("PARENT"));
        server().queueAnswer("notify/GetNotificationDetail", reply);
        return openAsIs();
    }
    // Content type "1"; the default ids match the notificationId "n77" that inviteReply returns.
    Screen* openAsIs(const QString& id = QStringLiteral("n77"), const QString& box = QStringLiteral("box77"))
    {
        return push<Screen>(QStringLiteral("ZVHomeInviteViewController"), ids(id, "1", box), "notify/GetNotificationDetail");
    }
};

TEST_F(InviteDetail, TheDemoParentJoinsAndTheInvitationThenShowsJoined)
{
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    const QString user = ZVCommonVariable::sharedZVCommonVariable().user()->userId;
    const QString token = ZVCommonVariable::sharedZVCommonVariable().token();
    // The inbox id is "93010" followed by the user id.
    auto* screen = openAsIs(QStringLiteral("9301"), QStringLiteral("93010") + user);
    ASSERT_NE(screen, nullptr);
    // Unlike the appointment request, the keys are camel case and include contentType.
    EXPECT_EQ(lastKeys("notify/GetNotificationDetail"),
              (QJsonObject{{"userId", user}, {"token", token}, {"notificationId", "9301"}, {"contentType", "1"}}));
    EXPECT_TRUE(nav->isNavigationBarHidden()) << "the page has its own header";
    EXPECT_EQ(screen->headerTitleLabel()->text(), QStringLiteral("家庭邀请"));
    EXPECT_EQ(screen->nameLabel()->text(), QStringLiteral("李妈妈"));
    EXPECT_EQ(screen->eventId(), QStringLiteral("7001"));
    ASSERT_EQ(screen->memberTiles().size(), 2);
    EXPECT_TRUE(h.hasText(QStringLiteral("李小明")));
    EXPECT_TRUE(h.hasText(QStringLiteral("李奶奶")));
    EXPECT_EQ(screen->addButton()->currentTitle(), QStringLiteral("马上加入"));
    EXPECT_FALSE(screen->refuseButton()->isHidden());
    EXPECT_EQ(screen->scrollView()->contentSize(), ui::Size(screenWidth(), 667));
    h.screenshot(QStringLiteral("home_invite_demo"));

    // Scrolls down before tapping so the answer buttons are in view.
    screen->scrollView()->setContentOffset({0, 200});
    h.settle();
    ASSERT_TRUE(h.tap(screen->addButton()));
    answered("notify/doFamilyInvite", 1);
    // type "1" means join; the user key is lower-case userid here.
    EXPECT_EQ(lastKeys("notify/doFamilyInvite"), (QJsonObject{{"userid", user}, {"token", token}, {"eventId", "7001"}, {"type", "1"}}));
    EXPECT_EQ(h.hudText(), QStringLiteral("加入成功"));
    h.advance(0.5);
    // After the success toast the screen closes by itself, back to the root.
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(receivePosts, 0) << "answering posts nothing";

    // Reopening the same invitation now shows "已加入" with the refuse button hidden.
    auto* again = openAsIs(QStringLiteral("9301"), QStringLiteral("93010") + user);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->addButton()->currentTitle(), QStringLiteral("已加入"));
    EXPECT_TRUE(again->refuseButton()->isHidden());
}

TEST_F(InviteDetail, TheEventStatusSetsTheButtons)
{
    struct Case {
        QJsonValue status;
        QString title;  // empty: the invitation is open
    };
    // "1", "2" and "0" each show an ended state, and so does a missing status, like "0"; "3" and
    // "7" are both shown as open.
    const QList<Case> cases{{"1", "已加入"}, {"2", "已拒绝"}, {"0", "已解除关系"}, {QJsonValue(QJsonValue::Undefined), "已解除关系"},
                            {"3", ""},      {"7", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toString().toStdString());
        auto* screen = open(inviteReply(c.status, 1));
        ASSERT_NE(screen, nullptr);
        screen->scrollView()->setContentOffset({0, 200});
        h.settle();
        const int answers = server().requestCount("notify/doFamilyInvite");
        if (c.title.isEmpty()) {
            EXPECT_EQ(screen->addButton()->currentTitle(), QStringLiteral("马上加入"));
            EXPECT_EQ(screen->refuseButton()->currentTitle(), QStringLiteral("拒绝邀请"));
            EXPECT_FALSE(screen->refuseButton()->isHidden());
            // An open invitation has the green add button; every ended state has the grey one and
            // a hidden refuse button.
            EXPECT_EQ(screen->addButton()->backgroundColor(), QColor(0x06, 0xbc, 0x04));
            continue;
        }
        EXPECT_EQ(screen->addButton()->currentTitle(), c.title);
        EXPECT_EQ(screen->addButton()->backgroundColor(), QColor(128, 128, 128));
        EXPECT_TRUE(screen->refuseButton()->isHidden());
        // Tapping the grey button must send no answer.
        ASSERT_TRUE(h.tap(screen->addButton()));
        h.settle();
        EXPECT_EQ(server().requestCount("notify/doFamilyInvite"), answers) << "a settled invitation takes no answer";
    }
}

TEST_F(InviteDetail, MembersAfterTheInviterFillTwoRowsOfFiveAtMost)
{
    struct Case {
        int members, tiles;
    };
    // Five tiles per row with 15 points left, between and right add up to 90 points of margins, so
    // for a width of 375 each side is (375 − 90) / 5 = 57.
    const double side = (screenWidth() - 90) / 5;
    // Members beyond the inviter become tiles, at most ten: 0 gives 0, 6 gives 6, and 12 gives 10.
    for (const Case c : {Case{0, 0}, Case{6, 6}, Case{12, 10}}) {
        SCOPED_TRACE(c.members);
        auto* screen = open(inviteReply("3", c.members));
        ASSERT_NE(screen, nullptr);
        const QList<ui::View*> tiles = screen->memberTiles();
        ASSERT_EQ(tiles.size(), c.tiles);
        const double top = screen->membersLabel()->frame().maxY() + 15;
        for (int k = 0; k < tiles.size(); ++k)
            EXPECT_EQ(tiles[k]->frame(), ui::Rect(15 + (k % 5) * (side + 15), top + (k / 5) * 115, side, 85)) << k;
        if (c.members == 12) {
            // Only the first ten members are shown: 成员10 is there, 成员11 is not.
            EXPECT_TRUE(h.hasText(QStringLiteral("成员10")));
            EXPECT_FALSE(h.hasText(QStringLiteral("成员11")));
            h.screenshot(QStringLiteral("home_invite_ten_members"));
        }
    }
}

// Nothing is known of the invitation: the page under the header says why, and no answer is
// offered; the header still leads back.
TEST_F(InviteDetail, AFailedLoadSaysWhyUnderTheHeaderAndOffersNoAnswer)
{
    struct Case {
        std::function<void(dev::DevServer&)> fail;
        QString toast;
    };
    // A refusal's message is shown as it is, an empty message becomes "加载失败", and a 500 becomes
    // "网络错误".
    const QList<Case> cases{
        {[](dev::DevServer& s) { s.queueFault("notify/GetNotificationDetail", dev::Fault::Refusal, QStringLiteral("通知不存在")); }, "通知不存在"},
        {[](dev::DevServer& s) { s.queueFault("notify/GetNotificationDetail", dev::Fault::Refusal, QStringLiteral("")); }, "加载失败"},
        {[](dev::DevServer& s) { s.queueFault("notify/GetNotificationDetail", dev::Fault::Http500); }, "网络错误"}};
    shelltest::signInLocally(QStringLiteral("PARENT"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast.toStdString());
        c.fail(server());
        auto* screen = openAsIs();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(h.hudText(), c.toast);
        EXPECT_EQ(zvtest::shownReloadReason(h), c.toast);
        EXPECT_TRUE(h.hasText(QStringLiteral("点击重新加载")));
        // The page starts below the header image, which stays visible, so the back button can
        // still be reached.
        EXPECT_GE(screen->failedPage()->frameInWindow().minY(), screen->headerImageView()->frameInWindow().maxY());
        EXPECT_TRUE(screen->headerImageView()->isVisibleOnScreen());
        // No answer controls or time label are made for a failed load.
        EXPECT_EQ(screen->addButton(), nullptr);
        EXPECT_EQ(screen->refuseButton(), nullptr);
        EXPECT_FALSE(h.hasText(QStringLiteral("马上加入")));
        EXPECT_TRUE(screen->memberTiles().isEmpty());
        EXPECT_EQ(screen->timeLabel(), nullptr);
        h.advance(ZVHUD::maximumToastDuration + 1);
        // Only the last case is screenshot.
        if (&c == &cases.last())
            h.screenshot(QStringLiteral("home_invite_failed_load"));
        ASSERT_TRUE(h.tap(screen->backButton()));
        h.advance(0.5);
        EXPECT_EQ(nav->topViewController(), root);
    }
    EXPECT_EQ(server().requestCount("notify/doFamilyInvite"), 0);
}

TEST_F(InviteDetail, WhileAnAnswerIsPendingFurtherTapsSendNothingAndAFailedAnswerMayBeRetried)
{
    auto* screen = open(inviteReply("3", 1));
    ASSERT_NE(screen, nullptr);
    screen->scrollView()->setContentOffset({0, 200});
    h.settle();

    server().queueFault("notify/doFamilyInvite", dev::Fault::Refusal, QStringLiteral("该邀请已处理"));
    // The buttons' actions one after the other, with no chance for the reply to arrive between.
    screen->refuseClick();
    EXPECT_TRUE(screen->isAnswering());
    screen->refuseClick();
    screen->addClick();
    answered("notify/doFamilyInvite", 1);
    EXPECT_EQ(server().requestCount("notify/doFamilyInvite"), 1);
    // The refusal's own message "该邀请已处理" is replaced by "操作失败", and the screen stays open so the
    // answer can be tried again.
    EXPECT_EQ(h.hudText(), QStringLiteral("操作失败")) << "the server's message is not used";
    EXPECT_FALSE(screen->isAnswering());
    EXPECT_EQ(nav->topViewController(), screen);
    h.advance(1);

    // A 500 on an answer is reported with ZVError's text for a change that got no answer.
    server().queueFault("notify/doFamilyInvite", dev::Fault::Http500);
    ASSERT_TRUE(h.tap(screen->refuseButton()));
    answered("notify/doFamilyInvite", 2);
    EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
    h.advance(1);

    // After an answer that got none, the invitation is read first: still open, the answer goes.
    server().queueAnswer("notify/GetNotificationDetail", inviteReply("3", 1));
    server().queueAnswer("notify/doFamilyInvite", {{"state", "1"}, {"message", "已拒绝邀请"}});
    ASSERT_TRUE(h.tap(screen->refuseButton()));
    answered("notify/doFamilyInvite", 3);
    // type "0" means refuse; the eventId comes from the detail's "e5".
    EXPECT_EQ(lastKeys("notify/doFamilyInvite").value("type"), QJsonValue(QStringLiteral("0")));
    EXPECT_EQ(lastKeys("notify/doFamilyInvite").value("eventId"), QJsonValue(QStringLiteral("e5")));
    EXPECT_EQ(h.hudText(), QStringLiteral("拒绝成功"));
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(InviteDetail, DeleteUsesTheNotificationIdOfTheDetailAndLeaves)
{
    auto* screen = open(inviteReply("3", 1));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(h.tap(screen->moreButton()));
    h.advance(0.5);
    ASSERT_NE(h.visibleAlert(), nullptr);
    EXPECT_EQ(h.visibleAlert()->title(), QStringLiteral("确定删除吗?"));
    server().queueAnswer("notify/DeleteReceiveNotification", {{"state", "1"}, {"message", ""}});
    confirmDelete();
    // The delete sends the detail's notificationId "n77", not the inbox id "box77".
    EXPECT_EQ(lastKeys("notify/DeleteReceiveNotification").value("notificationIds"), QJsonValue(QStringLiteral("n77")))
        << "not the inbox id";
    EXPECT_EQ(h.hudText(), QStringLiteral("删除成功"));
    EXPECT_EQ(receivePosts, 1);
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);

    // The back button leaves as well.
    auto* other = open(inviteReply("1", 0));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(h.tap(other->backButton()));
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
}

// The header's small buttons answer a finger as far around them as a title bar's back button
// does, 22 points each way from their middle, and are drawn where and as they were.
TEST_F(InviteDetail, TheHeadersButtonsAnswerATapBesideThemAsTheTitleBarsDo)
{
    struct Case {
        bool back; // else "more"
        double dx, dy;
    };
    // Each offset is within 22 points of the button's middle on both axes, (18, 18) at a corner
    // included; the "more" button is only 5 points high, so 17 points below its middle is still
    // accepted.
    const Case cases[]
        = {{true, 0, 17}, {true, -10, 17}, {true, 17, 0}, {true, 0, -17}, {true, 18, 18}, {false, 0, 17}, {false, -17, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.back) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        auto* screen = open(inviteReply("1", 0));
        ASSERT_NE(screen, nullptr);
        ui::Button* button = c.back ? screen->backButton() : screen->moreButton();
        // Frames are fixed: back at (15, 25) 20 × 20; more at 45 points from the right edge, 25 ×
        // 5.
        EXPECT_EQ(button->frame(), c.back ? ui::Rect(15, 25, 20, 20) : ui::Rect(screenWidth() - 45, 30, 25, 5));
        const ui::Rect drawn = button->frameInWindow();
        ASSERT_TRUE(h.tapAt({drawn.midX() + c.dx, drawn.midY() + c.dy}));
        h.advance(0.5);
        if (c.back) {
            EXPECT_EQ(nav->topViewController(), root);
        } else {
            ASSERT_NE(h.visibleAlert(), nullptr);
            EXPECT_EQ(h.visibleAlert()->title(), QStringLiteral("确定删除吗?"));
            ASSERT_TRUE(h.tapAlertAction(QStringLiteral("取消")));
            h.advance(0.5);
            // After cancelling the sheet, the invitation is closed so each case opens a fresh one.
            nav->popToRootViewControllerAnimated(false);
            h.settle();
        }
    }
    // Beyond that reach the page takes the tap: it stays.
    auto* screen = open(inviteReply("1", 0));
    ASSERT_NE(screen, nullptr);
    const ui::Rect drawn = screen->backButton()->frameInWindow();
    // 30 points below the middle is beyond the 22-point reach, so the screen stays on top.
    h.tapAt({drawn.midX(), drawn.midY() + 30});
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), screen);
}

} // namespace ZVHomeInviteTest
