// One notification from end to end on the local server's own records: the teacher writes it in
// the composer to the parents of a class, and the parent of that class, signed in next, finds it
// in the received list and opens it.
#include "Button.h"
#include "ComposeTest.h"
#include "Label.h"
#include "NavigationItem.h"
#include "TableView.h"
#include "ZVCommonVariable.h"
#include "TextView.h"
#include "ZVSchoolNotificationViewController.h"
#include "ZVSendMessageViewController.h"
#include "ZVSendNotParentsViewController.h"

namespace ZVNotificationRoundTripTest {

using namespace notificationtest;

using RoundTrip = ComposeTest;

TEST_F(RoundTrip, TheTeachersNotificationToAClassesParentsReachesTheParentsReceivedList)
{
    const QString text = QStringLiteral("本周五下午三点开家长会,请准时到班");
    auto* vc = new ZVSendMessageViewController();
    vc->setTitleNotification(QStringLiteral("通知家长"));
    vc->setType(QStringLiteral("2"));
    show(vc);

    // 三年级二班 (the parent's child's class) in the parents' picker.
    ASSERT_TRUE(h.tap(vc->view1()));
    h.advance(0.5);
    auto* picker = qobject_cast<ZVSendNotParentsViewController*>(nav->topViewController());
    ASSERT_NE(picker, nullptr);
    waitFor("member/GetClasses");
    ASSERT_TRUE(h.tap(picker->tableView()->cellForRowAtIndexPath({1, 0})));
    h.settle();
    ASSERT_TRUE(h.tapBarItem(picker->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    ASSERT_EQ(nav->topViewController(), vc);
    ASSERT_EQ(vc->classidArr(), QStringList{"302"});
    h.typeText(vc->notDetailTextView(), text);
    ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem()));
    waitFor("notify/SendNotification");
    h.advance(2.5);

    // The centre opens on the sent list, which the server now heads with it.
    auto* sentCentre = qobject_cast<ZVReceiveNotViewController*>(nav->topViewController());
    ASSERT_NE(sentCentre, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !sentCentre->arr().isEmpty() && sentCentre->arr().first()->content == text; }));
    const QString notificationId = sentCentre->arr().first()->notificationId;
    h.settle();

    // The parent, signed in on the same phone next.
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    ZVReceiveNotViewController* centre = openCentre(0);
    ASSERT_FALSE(centre->receiveArray().isEmpty());
    EXPECT_EQ(centre->receiveArray().first()->notificationId, notificationId);
    EXPECT_EQ(centre->receiveArray().first()->content, text);
    EXPECT_EQ(centre->receiveArray().first()->title, QStringLiteral("通知家长"));
    ui::TableViewCell* cell = centre->receiveTableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(h.hasText(QStringLiteral("通知家长")));
    h.screenshot(QStringLiteral("notification-parent-received-from-composer"));

    // Opened, it shows the teacher's text under the teacher's name.
    const int details = server().requestCount("notify/GetNotificationDetail");
    ASSERT_TRUE(h.tap(cell));
    h.advance(0.5);
    answered("notify/GetNotificationDetail", details + 1);
    auto* detail = qobject_cast<ZVSchoolNotificationViewController*>(nav->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->contentTextView()->text(), text);
    EXPECT_EQ(detail->nameLabel()->text(), QStringLiteral("王老师"));
    EXPECT_EQ(server().lastRequest("notify/GetNotificationDetail").keys.value("userid"), QJsonValue("30001"));
}

} // namespace ZVNotificationRoundTripTest
