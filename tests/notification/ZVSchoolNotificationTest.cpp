// The school notification detail: what the demo teacher sees of the school's notice, the
// attachments strip and the full-size picture, the separator rule, failed loads and deleting.
#include "BarButtonItem.h"
#include "Button.h"
#include "ContrastSupport.h"
#include "DetailTest.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "ReloadPages.h"
#include "ScrollView.h"
#include "TextView.h"
#include "WebImage.h"
#include "Window.h"
#include "ZVSchoolNotificationViewController.h"
#include "ZVError.h"

namespace ZVSchoolNotificationTest {

using namespace notificationtest;
using Screen = ZVSchoolNotificationViewController;

QJsonObject detailReply(const QString& name, const QString& sendType, int attachments)
{
    QJsonArray resources;
    for (int i = 0; i < attachments; ++i)
        resources.append(QJsonObject{{"fileType", "6"},
                                     {"smallUrl", QStringLiteral("http://127.0.0.1:9/s%1.png").arg(i)},
                                     {"url", QStringLiteral("http://127.0.0.1:9/u%1.png").arg(i)}});
    return {{"state", "1"},   {"notificationId", "n5"}, {"title", "运动会通知"}, {"userName", name},
            {"userPosition", "体育组"}, {"userIcon", ""}, {"sendType", sendType}, {"time", "1765500000000"},
            {"content", "下周三举行秋季运动会。"}, {"resources", resources}};
}

class SchoolDetail : public DetailTest {
protected:
    // open signs in locally, queues the reply and then pushes the screen with ids n5, 3 and the
    // inbox id. The reply is queued before the push because the screen asks for the detail as it
    // opens. An empty inbox argument gives a screen with no inbox id, which the delete test relies
    // on.
    Screen* open(const QJsonObject& reply, const QString& inbox = QStringLiteral("box5"))
    {
        signInLocally();
        server().queueAnswer("notify/GetNotificationDetail", reply);
        return push<Screen>(QStringLiteral("ZVSchoolNotificationViewController"), ids("n5", "3", inbox), "notify/GetNotificationDetail");
    }
    // Shared by open and by the failed-load test, which queues faults itself instead of a reply.
    static void signInLocally() { shelltest::signInLocally(QStringLiteral("TEACHER")); }
};

// This test queues nothing; it signs in for real, and the title, sender, position and single
// attachment checked below come from the server's own data.
TEST_F(SchoolDetail, TheDemoTeacherReadsTheSchoolsNoticeAndDeletesItsCopy)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    auto* screen = push<Screen>(QStringLiteral("ZVSchoolNotificationViewController"), ids("9101", "4", "9101010001"),
                                "notify/GetNotificationDetail");
    ASSERT_NE(screen, nullptr);
    const QString token = ZVCommonVariable::sharedZVCommonVariable().token();
    // The detail request carries the signed-in user id and token, the first pushed id as
    // notificationid and the second as contentType; the third, the inbox id, is not sent here.
    EXPECT_EQ(lastKeys("notify/GetNotificationDetail"),
              (QJsonObject{{"userid", "10001"}, {"token", token}, {"notificationid", "9101"}, {"contentType", "4"}}));
    EXPECT_EQ(screen->title(), QStringLiteral("关于期末考试安排的通知"));
    EXPECT_EQ(screen->nameLabel()->text(), QStringLiteral("学校管理员"));
    EXPECT_EQ(screen->positionLabel()->text(), QStringLiteral("教务处"));
    // The sender here is exactly 学校管理员, one of the names for which the separator test expects the
    // line hidden.
    EXPECT_TRUE(screen->lineView()->isHidden());
    EXPECT_EQ(screen->attachmentsLabel()->text(), QStringLiteral("附件(1)"));
    EXPECT_TRUE(ui::WebImage::imageURL(screen->thumbnails().value(0)).endsWith(QStringLiteral("/files/images/exam_schedule.png")));
    EXPECT_TRUE(screen->contentTextView()->text().startsWith(QStringLiteral("全体教师")));
    EXPECT_EQ(h.hudText(), QString()) << "the busy message has gone";
    EXPECT_EQ(server().requestCount("notify/MarkHaveReadMessage"), 0) << "opening marks nothing read";
    h.screenshot(QStringLiteral("school_notification_demo"));

    // Deleting asks first: the half-second advance lets the confirmation alert appear before its
    // title is read and confirmDelete answers it.
    ASSERT_TRUE(h.tap(screen->deleteButton()));
    h.advance(0.5);
    ASSERT_NE(h.visibleAlert(), nullptr);
    EXPECT_EQ(h.visibleAlert()->title(), QStringLiteral("确定删除吗?"));
    confirmDelete();
    // The delete request sends the third pushed id, 9101010001, as notificationIds, not the
    // notification id 9101.
    EXPECT_EQ(lastKeys("notify/DeleteReceiveNotification"),
              (QJsonObject{{"userId", "10001"}, {"token", token}, {"notificationIds", "9101010001"}}));
    EXPECT_EQ(h.hudText(), QStringLiteral("删除成功"));
    // After a successful delete the fixture's receivePosts count rises to one, and half a second
    // later the screen has been popped back to the root.
    EXPECT_EQ(receivePosts, 1);
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
}

// The delete button of the title bar reads on the bar's orange.
TEST_F(SchoolDetail, TheDeleteIconStandsOutOnTheTitleBar)
{
    Screen* screen = open(detailReply(QStringLiteral("学校管理员"), QStringLiteral("1"), 0));
    ASSERT_NE(screen, nullptr);
    // Layout and painting have to finish before the window is grabbed, or the button's pixels
    // would not be in the shot.
    h.settle();
    const QImage shot = h.window()->grab().toImage();
    const QColor bar = nav->navigationBar()->barTintColor();
    ASSERT_TRUE(bar.isValid());
    // The best contrast found between the bar colour and the pixels inside the delete button's
    // window frame must reach at least 2.5.
    EXPECT_GE(zvtest::strongestContrast(shot, screen->deleteButton()->frameInWindow(), bar), 2.5);
}

TEST_F(SchoolDetail, ThreeAttachmentsMakeA273PointStripAndATappedOneOpensFullSizeUntilTapped)
{
    auto* screen = open(detailReply(QStringLiteral("王老师"), QStringLiteral("1"), 3));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->attachmentsView()->isHidden());
    EXPECT_EQ(screen->attachmentsView()->frame().y(), Screen::kAttachmentsTop);
    EXPECT_EQ(screen->attachmentsLabel()->text(), QStringLiteral("附件(3)"));
    // Each thumbnail takes a 91-point step, 81 wide plus a 10-point gap, and the content width
    // counts the gap after the last one too: 3 × 91 = 273.
    EXPECT_EQ(screen->attachmentsScrollView()->contentSize().width, 273);
    ASSERT_EQ(screen->thumbnails().size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Worked: thumbnails sit at x = 0, 91 and 182, each 81 by 87.
        EXPECT_EQ(screen->thumbnails()[i]->frame(), ui::Rect(91.0 * i, 0, 81, 87));
        EXPECT_EQ(ui::WebImage::imageURL(screen->thumbnails()[i]), QStringLiteral("http://127.0.0.1:9/s%1.png").arg(i));
    }
    EXPECT_EQ(screen->bodyView()->frame().y(), Screen::kAttachmentsTop + Screen::kAreaHeight) << "the body follows the strip";
    EXPECT_EQ(screen->contentTextView()->text(), QStringLiteral("下周三举行秋季运动会。"));
    EXPECT_FALSE(screen->contentTextView()->isEditable());
    h.screenshot(QStringLiteral("school_notification_attachments"));

    // The second thumbnail is tapped so that the full-size URL u1 proves the tap opens its own
    // resource and not the first one.
    ASSERT_TRUE(h.tap(screen->thumbnails()[1]));
    ui::ImageView* full = screen->avaImageView();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(ui::WebImage::imageURL(full), QStringLiteral("http://127.0.0.1:9/u1.png"));
    // The full-size view spans the screen's width and the screen's height less 64 points.
    EXPECT_EQ(full->frame(), ui::Rect(0, 0, screenWidth(), ui::Screen::mainScreen().size().height - 64));
    // The picture keeps its shape in that frame.
    EXPECT_EQ(full->contentMode(), ui::ContentMode::ScaleAspectFit);
    // The picture is added to view1; once it closes, avaImageView returns null.
    EXPECT_EQ(full->superview(), screen->view1());
    ASSERT_TRUE(h.tap(full));
    h.settle();
    EXPECT_EQ(screen->avaImageView(), nullptr) << "a tap on the picture closes it";
}

TEST_F(SchoolDetail, TheSeparatorHidesForAnAdministratorOrSendType0)
{
    struct Case {
        QString name, sendType;
        bool hidden;
    };
    // The cases pin the rule down. The line is hidden when the name is exactly 学校管理员 or 管理员, or
    // when sendType is "0" or empty. 管理员老师 contains 管理员 but keeps the line, so the name must match
    // whole, and 王老, 王 and an empty name keep it too.
    const QList<Case> cases{{"学校管理员", "1", true}, {"管理员", "1", true}, {"王老", "1", false}, {"王", "1", false},
                            {"", "1", false},         {"王老师", "0", true}, {"王老师", "", true}, {"管理员老师", "1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + "/" + c.sendType).toStdString());
        // Each case opens a fresh screen, and each open signs in again and queues its own reply.
        auto* screen = open(detailReply(c.name, c.sendType, 0));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->lineView()->isHidden(), c.hidden);
        EXPECT_EQ(screen->nameLabel()->text(), c.name);
        // Without attachments the body starts 20 points below the time.
        EXPECT_TRUE(screen->attachmentsView()->isHidden());
        EXPECT_EQ(screen->bodyView()->frame().y(), screen->timeLabel()->frame().maxY() + 20);
    }
}

// Nothing is laid out as if it had loaded: the page says why, in the screen's own words.
TEST_F(SchoolDetail, AFailedLoadSaysWhyAndLaysOutNothing)
{
    signInLocally();
    // A refusal carries the server's message 通知不存在, so the checks below can show that this message
    // is not what the page displays.
    server().queueFault("notify/GetNotificationDetail", dev::Fault::Refusal, QStringLiteral("通知不存在"));
    auto* refused = push<Screen>(QStringLiteral("ZVSchoolNotificationViewController"), ids("n5", "3", "box5"), "notify/GetNotificationDetail");
    ASSERT_NE(refused, nullptr);
    // On a refusal the HUD and the reload page both say 加载失败. notModel stays null and the labels
    // are never created.
    EXPECT_EQ(h.hudText(), QStringLiteral("加载失败")) << "the server's message is not shown";
    EXPECT_EQ(zvtest::shownReloadReason(h), QStringLiteral("加载失败"));
    EXPECT_EQ(refused->notModel(), nullptr);
    EXPECT_EQ(refused->nameLabel(), nullptr) << "nothing is laid out";
    EXPECT_EQ(refused->timeLabel(), nullptr);

    // A transport failure reads differently from a refusal: the same words with a trailing "...".
    server().queueFault("notify/GetNotificationDetail", dev::Fault::Http500);
    auto* failed = push<Screen>(QStringLiteral("ZVSchoolNotificationViewController"), ids("n5", "3", "box5"), "notify/GetNotificationDetail");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(h.hudText(), QStringLiteral("加载失败..."));
    EXPECT_EQ(zvtest::shownReloadReason(h), QStringLiteral("加载失败..."));
    EXPECT_EQ(failed->nameLabel(), nullptr) << "nothing is laid out";
    // The delete button exists and shows even though nothing loaded.
    EXPECT_FALSE(failed->deleteButton()->isHidden());
}

TEST_F(SchoolDetail, DeleteFailuresKeepTheScreenAndAMissingInboxIdGoesEmpty)
{
    struct Case {
        dev::Fault fault;
        QString message, shown;
    };
    // Unlike a failed load, a refused delete shows the server's own message. With an empty message
    // it falls back to 删除失败, and an HTTP 500 shows ZVError's unanswered-change text.
    const QList<Case> cases{{dev::Fault::Refusal, "已删除过了", "已删除过了"},
                            {dev::Fault::Refusal, "", "删除失败"},
                            {dev::Fault::Http500, "", ZVError::unansweredChangeText()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // The empty inbox argument leaves the screen without an inbox id, so the delete request
        // below sends notificationIds as an empty string.
        auto* screen = open(detailReply(QStringLiteral("王老师"), QStringLiteral("1"), 0), QString());
        ASSERT_NE(screen, nullptr);
        server().queueFault("notify/DeleteReceiveNotification", c.fault, c.message);
        ASSERT_TRUE(h.tap(screen->deleteButton()));
        h.advance(0.5);
        confirmDelete();
        EXPECT_EQ(lastKeys("notify/DeleteReceiveNotification").value("notificationIds"), QJsonValue(QStringLiteral("")));
        EXPECT_EQ(h.hudText(), c.shown);
        h.advance(0.5);
        // After any failed delete the screen stays on top.
        EXPECT_EQ(nav->topViewController(), screen);
    }
    // Only the lost answer's: the received list loads again, to show what the school holds.
    EXPECT_EQ(receivePosts, 1);
}

} // namespace ZVSchoolNotificationTest
