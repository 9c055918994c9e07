// The appointment notice: the demo teacher's notice as the server gives it, loads that fail, and
// the silent delete that leaves the screen open.
#include "Button.h"
#include "DetailTest.h"
#include "ImageView.h"
#include "Label.h"
#include "ReloadPages.h"
#include "TextView.h"
#include "WebImage.h"
#include "ZVAppointTeacherViewController.h"
#include "ZVHUD.h"
#include "ZVNotTextDetailView.h"

#include <QDateTime>

namespace ZVAppointTeacherTest {

using namespace notificationtest;
using Screen = ZVAppointTeacherViewController;

// Opens the appointment notice by registry name and deletes it through the more sheet.
class AppointDetail : public DetailTest {
protected:
    // The default inbox id is what the delete request sends as notificationIds; an empty inbox
    // sends an empty value.
    Screen* open(const QString& inbox = QStringLiteral("9102010001"))
    {
        return push<Screen>(QStringLiteral("ZVAppointTeacherViewController"), ids("9102", "2", inbox), "notify/GetNotificationDetail");
    }
    // The sheet is expected to have no title; confirming deletes, and half a second lets the sheet
    // and any reply settle.
    void deleteFromMore(Screen* screen)
    {
        ASSERT_TRUE(h.tap(screen->moreButton()));
        h.advance(0.5);
        ASSERT_NE(h.visibleAlert(), nullptr);
        EXPECT_EQ(h.visibleAlert()->title(), QString()) << "the sheet has no title";
        confirmDelete();
        h.advance(0.5);
    }
};

TEST_F(AppointDetail, TheDemoTeacherSeesTheSenderTheTimeAsTextAndTheWholeText)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    const QString token = ZVCommonVariable::sharedZVCommonVariable().token();
    // The keys are lower-case (userid, notificationid) and carry no content type, unlike the
    // invitation's request.
    EXPECT_EQ(lastKeys("notify/GetNotificationDetail"), (QJsonObject{{"userid", "10001"}, {"token", token}, {"notificationid", "9102"}}))
        << "the content type goes nowhere";
    EXPECT_EQ(screen->title(), QStringLiteral("任课教师任命通知"));
    EXPECT_EQ(screen->page()->nameLabel()->text(), QStringLiteral("周建国"));
    EXPECT_EQ(screen->page()->nameLabel()->textColor(), QColor(0x54, 0x77, 0xa7));
    const QString time = screen->page()->timeLabel()->text();
    // The time must parse as "yyyy-MM-dd HH:mm" and equal the model's time, so the model stores
    // the formatted text.
    EXPECT_TRUE(QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm")).isValid()) << "a time as the other notices show it: " << time.toStdString();
    EXPECT_EQ(time, screen->notModel()->time);
    const QString content = screen->notModel()->content;
    EXPECT_EQ(screen->page()->textView()->text(), content);
    // The text width is the screen width less 40; the detail height must equal heightForString at
    // font size 14 for that width.
    const double width = screenWidth() - 40;
    EXPECT_EQ(screen->detailHeight(), Screen::heightForString(content, 14, float(width)));
    // Taller than one character's height, so the content wraps onto several lines.
    EXPECT_GT(screen->detailHeight(), Screen::heightForString(QStringLiteral("一"), 14, float(width))) << "the text takes several lines";
    EXPECT_EQ(screen->page()->textView()->frame().height(), screen->detailHeight());
    EXPECT_EQ(h.hudText(), QString());
    h.screenshot(QStringLiteral("appoint_teacher_demo"));

    // A successful delete posts once, shows no toast and leaves the screen on top.
    deleteFromMore(screen);
    EXPECT_EQ(lastKeys("notify/DeleteReceiveNotification"),
              (QJsonObject{{"userId", "10001"}, {"token", token}, {"notificationIds", "9102010001"}}));
    EXPECT_EQ(receivePosts, 1);
    EXPECT_EQ(h.hudText(), QString()) << "no toast";
    EXPECT_EQ(nav->topViewController(), screen) << "the screen stays open";
}

// A refusal shows nothing as if it had loaded: the page over the empty fields says why.
TEST_F(AppointDetail, ARefusalSaysWhyOverTheEmptyFieldsAndARefusedDeleteDoesNothing)
{
    shelltest::signInLocally(QStringLiteral("TEACHER"));
    server().queueAnswer("notify/GetNotificationDetail", {{"state", "0"}, {"message", "通知不存在"}});
    // With an empty inbox id, the later delete sends an empty notificationIds.
    auto* screen = open(QString());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QString());
    EXPECT_EQ(screen->page()->nameLabel()->text(), QString());
    EXPECT_EQ(screen->page()->timeLabel()->text(), QString());
    EXPECT_EQ(screen->page()->textView()->text(), QString());
    EXPECT_EQ(ui::WebImage::imageURL(screen->page()->avatarImageView()), QString()) << "no sender: the placeholder";
    EXPECT_EQ(h.hudText(), QStringLiteral("通知不存在"));
    EXPECT_EQ(zvtest::shownReloadReason(h), QStringLiteral("通知不存在"));
    // Waits out the toast before the delete, so the no-toast check after it is not fooled by this
    // one.
    h.advance(ZVHUD::maximumToastDuration + 1);

    // A refused delete posts nothing, shows nothing and leaves the screen open.
    server().queueFault("notify/DeleteReceiveNotification", dev::Fault::Refusal, QStringLiteral("删除失败"));
    deleteFromMore(screen);
    EXPECT_EQ(lastKeys("notify/DeleteReceiveNotification").value("notificationIds"), QJsonValue(QStringLiteral("")));
    EXPECT_EQ(receivePosts, 0);
    EXPECT_EQ(h.hudText(), QString());
    EXPECT_EQ(nav->topViewController(), screen);

    // "取消" sends nothing.
    const int deletes = server().requestCount("notify/DeleteReceiveNotification");
    ASSERT_TRUE(h.tap(screen->moreButton()));
    h.advance(0.5);
    ASSERT_TRUE(h.tapAlertAction(QStringLiteral("取消")));
    h.advance(0.5);
    EXPECT_EQ(server().requestCount("notify/DeleteReceiveNotification"), deletes);
}

TEST_F(AppointDetail, ATransportFailureSaysWhyOverTheEmptyFields)
{
    shelltest::signInLocally(QStringLiteral("TEACHER"));
    // A dropped answer leaves the fields empty and is reported as "网络异常" in both the toast and the
    // page.
    server().queueFault("notify/GetNotificationDetail", dev::Fault::Drop);
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->page()->nameLabel()->text(), QString());
    EXPECT_EQ(screen->notModel()->title, QString());
    EXPECT_EQ(h.hudText(), QStringLiteral("网络异常"));
    EXPECT_EQ(zvtest::shownReloadReason(h), QStringLiteral("网络异常"));
    EXPECT_TRUE(h.hasText(QStringLiteral("点击重新加载")));
}

} // namespace ZVAppointTeacherTest
