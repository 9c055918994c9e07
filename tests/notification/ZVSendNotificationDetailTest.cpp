// The sent detail: its two pages, the receivers with their read counts, and revoking, deleting and
// sending again, each with the two-hour rule and what it tells the centre.
#include "AlertController.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "ComposeTest.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "ScrollView.h"
#include "TextView.h"
#include "ZVSendNotificationDetailViewController.h"
#include "ZVSendObjectTableViewCell.h"

#include <QDateTime>

#include <cstdlib>

namespace ZVSendNotificationDetailTest {

using namespace notificationtest;
using Detail = ZVSendNotificationDetailViewController;

// Records each notification id passed to changeValue, in call order, so a test can check whether
// the detail told its delegate of a change and with which id; an empty list means it was never
// called.
struct CentreStandIn : changeValueDelegate {
    void changeValue(const QString& notficId) override { calls.append(notficId); }
    QStringList calls;
};

// Builds a successful detail answer (state "1") dated hoursAgo before now, so one text can be
// shown as young or old against the two-hour rule; receivers defaults to an empty list.
QJsonObject detailAnswer(double hoursAgo, const QJsonArray& receivers = {})
{
    return {{"state", "1"}, {"title", "通知家长"}, {"content", "家长会改到周六"}, {"time", msAgo(hoursAgo)}, {"receiverList", receivers}};
}

class DetailTest : public ComposeTest {
protected:
    // Queues the answer before the controller exists so its first load meets it, then shows the
    // sent detail for id 9001; keep holds the controller for the rest of the test.
    Detail* openSent(const QJsonObject& answer)
    {
        server().queueAnswer("notify/GetNotificationDetail", answer);
        auto* d = new Detail();
        keep = d;
        showSentDetail(d, QStringLiteral("9001"));
        d->setDelegate(&centreStandIn);
        // The count rises with every open, so a test that opens the detail several times waits for
        // its own load and not one an earlier open already made.
        waitFor("notify/GetNotificationDetail", ++detailLoads);
        return d;
    }
    // Opens the detail as an outbox entry is shown, by its stored id and a title, and queues no
    // detail answer.
    Detail* openOutbox(qint64 id, const QString& title)
    {
        auto* d = new Detail();
        keep = d;
        // false selects the failed-send view, which the outbox tests check as status 发布失败, a
        // visible resend button and the Outbox sheet.
        d->setSendFailureOrSuccess(false);
        d->setNotficId(QString::number(id));
        d->setNotTitle(title);
        show(d);
        d->setDelegate(&centreStandIn);
        return d;
    }
    // Stores an entry for user 10001 dated an hour ago, with two receivers and two class names,
    // and returns the id the outbox gives it; the resend test expects rangeType "100" and these
    // class names back.
    qint64 storeStudentsEntry()
    {
        return ZVNotificaOutbox::storeEntry(QStringLiteral("10001"), QStringLiteral("通知学生"), QStringLiteral("明天春游"), msAgo(1),
                                            QJsonArray{receiver("301", "110", "100"), receiver("302", "110", "100")},
                                            QJsonArray{"三年级一班", "三年级二班"});
    }
    // Taps the more button and then the sheet's button of that title.
    void choose(Detail* d, const QString& button)
    {
        ASSERT_TRUE(h.tapBarItem(d->navigationItem()->rightBarButtonItem()));
        // Half a second of virtual time lets the sheet show before it is looked up, and the same
        // wait after the tap lets the chosen action run.
        h.advance(0.5);
        ASSERT_NE(h.visibleAlert(), nullptr);
        ASSERT_TRUE(h.tapAlertAction(button));
        h.advance(0.5);
    }
    // The detail text of a row in section 0, where a group's read count or a person's read mark is
    // shown; an empty string means no mark.
    QString rowDetail(Detail* d, int row) { return d->tableView()->cellForRowAtIndexPath({row, 0})->detailTextLabel()->text(); }

    ui::Strong<Detail> keep;
    CentreStandIn centreStandIn;
    // Running count of detail requests the fixture has waited for; openSent raises it before each
    // wait.
    int detailLoads = 0;
};

TEST_F(DetailTest, ASentNotificationShowsItsTextAndPerRangeReadCounts)
{
    // One group row with read and send counts, then two people whose state is "1" and "0".
    Detail* d = openSent(detailAnswer(0.5, QJsonArray{
        QJsonObject{{"rangeType", "110"}, {"rangName", "三年级二班"}, {"readCount", "3"}, {"sendCount", "40"}},
        QJsonObject{{"rangeType", "400"}, {"rangName", "陈静"}, {"headUrl", "http://127.0.0.1:1/none.png"}, {"state", "1"}},
        QJsonObject{{"rangeType", "400"}, {"rangName", "刘洋"}, {"headUrl", "http://127.0.0.1:1/none.png"}, {"state", "0"}}}));
    // The load names the signed-in user, the current token and the id passed to showSentDetail.
    EXPECT_EQ(last("notify/GetNotificationDetail"), (QJsonObject{{"userid", "10001"},
                                                                 {"token", ZVCommonVariable::sharedZVCommonVariable().token()},
                                                                 {"notificationid", "9001"},
                                                                 {"contentType", "3"}}));
    EXPECT_EQ(d->title(), QStringLiteral("通知家长"));
    EXPECT_EQ(d->statusLabel()->text(), QStringLiteral("成功发布"));
    EXPECT_FALSE(d->resendButton()->isVisibleOnScreen());
    EXPECT_EQ(d->mainBobyDetailTextView()->text(), QStringLiteral("家长会改到周六"));
    // Half an hour old, so the more button offers revoke.
    EXPECT_EQ(d->actionSheet(), Detail::Sheet::Revoke);
    h.advance(0.5);
    h.screenshot(QStringLiteral("notification-sent-detail"));

    ASSERT_TRUE(h.tap(d->objectButton()));
    h.advance(0.5);
    // The receivers are the scroller's second page, one screen width (320) to the right, and the
    // underline moves from the detail tab to the receivers tab.
    EXPECT_EQ(d->scrollerView()->contentOffset().x, 320);
    EXPECT_FALSE(d->lineDetailView()->isVisibleOnScreen());
    EXPECT_TRUE(d->lineObjectView()->isVisibleOnScreen());
    EXPECT_TRUE(h.hasText(QStringLiteral("班级"))) << "titled by the first row's range type";
    EXPECT_EQ(d->tableView()->cellForRowAtIndexPath({0, 0})->textLabel()->text(), QStringLiteral("三年级二班"));
    // A group row reads 已读 followed by readCount/sendCount, here 3 and 40.
    EXPECT_EQ(rowDetail(d, 0), QStringLiteral("已读3/40"));
    // A person row is a ZVSendObjectTableViewCell; state "1" gives 已读 and state "0" an empty mark.
    auto* person = qobject_cast<ZVSendObjectTableViewCell*>(d->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->nameLabel()->text(), QStringLiteral("陈静"));
    EXPECT_EQ(rowDetail(d, 1), QStringLiteral("已读"));
    EXPECT_EQ(rowDetail(d, 2), QString());
    h.screenshot(QStringLiteral("notification-sent-detail-receivers"));

    // The three known codes map to their words; any other code, the empty one included, maps to an
    // empty string.
    for (const auto& [code, text] : {std::pair{"400", "教师"}, {"300", "家长"}, {"100", "学生"}, {"700", ""}, {"", ""}})
        EXPECT_EQ(Detail::rangeTypeText(QLatin1String(code)), QString::fromUtf8(text)) << code;
}

// Over the local school's own answer, the demo notice to colleagues lists each colleague as one
// person with their avatar, read or not, and none of them as a group of one.
TEST_F(DetailTest, ColleaguesOfTheSchoolsAnswerArePersonsWithTheirAvatarAndReadMark)
{
    // No answer is queued, so the detail of 9003 comes from the local server's own data.
    auto* d = new Detail();
    keep = d;
    showSentDetail(d, QStringLiteral("9003"));
    waitFor("notify/GetNotificationDetail", ++detailLoads);
    ASSERT_TRUE(h.tap(d->objectButton()));
    h.advance(0.5);
    EXPECT_TRUE(h.hasText(QStringLiteral("教师")));
    // 已读0/1 is the mark a one-person group row would carry.
    EXPECT_FALSE(h.hasText(QStringLiteral("已读0/1")));
    const struct {
        const char* name;
        const char* mark;
    } rows[] = {{"陈静", ""}, {"刘洋", ""}, {"周建国", "已读"}};
    ASSERT_EQ(d->tableView()->numberOfRowsInSection(0), 3);
    // The bundled default head image; an avatar still equal to it has not been replaced by the
    // downloaded picture.
    const QImage placeholder = ui::Image::named(QStringLiteral("menu_role_header_default")).qimage();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].name);
        auto* person = qobject_cast<ZVSendObjectTableViewCell*>(d->tableView()->cellForRowAtIndexPath({i, 0}));
        ASSERT_NE(person, nullptr) << "a person row, not a group's";
        EXPECT_EQ(person->nameLabel()->text(), QString::fromUtf8(rows[i].name));
        // The name sits beside the avatar's middle, not at its top.
        EXPECT_DOUBLE_EQ(person->nameLabel()->frameInWindow().midY(), person->avatarImageView()->frameInWindow().midY());
        EXPECT_EQ(rowDetail(d, i), QString::fromUtf8(rows[i].mark));
        // Moves the clock on in steps of 0.1 s until the avatar is no longer the placeholder, so a
        // row stuck on the default fails here.
        EXPECT_TRUE(zvtest::waitUntil([&] {
            h.advance(0.1);
            return person->avatarImageView()->image().qimage() != placeholder;
        })) << "the avatar's address answers a picture";
    }
}

// The sheet follows the age when the detail came; the tap is judged again by the age at that
// moment, and a revoke confirmed too late is refused here instead of turning into a delete.
TEST_F(DetailTest, RevokeWithinTwoHoursDeleteAfterAndALateConfirmationSendsNothing)
{
    // waitBeforeConfirming is the virtual time between the sheet showing and the tap; an empty
    // path means no request may be made and none is answered.
    struct Case {
        const char* what;
        double hoursAgo;
        double waitBeforeConfirming;
        QString sheetTitle, button, path, toast;
    };
    const QString revokeTitle = QStringLiteral("提示\n若撤销通知,所有收到通知的用户都会同步删除,确定吗?");
    // 119 minutes is one minute inside two hours; waiting 120 seconds with the sheet open takes it
    // to 121 minutes, so the tap is refused although the sheet showed the revoke title. At three
    // hours the sheet has no title and offers 删除.
    const Case cases[] = {
        {"young, confirmed in time", 119.0 / 60, 0, revokeTitle, "确定", "notify/CancelSendNotification", "撤销成功"},
        {"young, confirmed too late", 119.0 / 60, 120, revokeTitle, "确定", "", "超过两个小时的通知无法撤回"},
        {"three hours old", 3, 0, "", "删除", "notify/DeleteSendNotification", "删除成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no posts, no recorded requests and a zero load count, so the
        // counts below belong to this case alone.
        sentPosts.clear();
        server().clearRequests();
        detailLoads = 0;
        Detail* d = openSent(detailAnswer(c.hoursAgo));
        ASSERT_TRUE(h.tapBarItem(d->navigationItem()->rightBarButtonItem()));
        h.advance(0.5);
        ui::AlertController* sheet = h.visibleAlert();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->title(), c.sheetTitle);
        EXPECT_EQ(sheet->actions().size(), 2);
        h.advance(c.waitBeforeConfirming);
        // Only a case that expects a request queues an answer; the late case must be refused
        // before anything is sent.
        if (!c.path.isEmpty())
            server().queueAnswer(c.path, {{"state", "1"}, {"message", ""}});
        ASSERT_TRUE(h.tapAlertAction(c.button));
        h.advance(0.3);
        if (!c.path.isEmpty()) {
            waitFor(c.path.toLatin1().constData());
            // Revoke and delete name the user as userId with a capital I, unlike the detail load's
            // userid.
            EXPECT_EQ(last(c.path.toLatin1().constData()), (QJsonObject{{"userId", "10001"},
                                                                      {"token", ZVCommonVariable::sharedZVCommonVariable().token()},
                                                                      {"notificationIds", "9001"}}));
        }
        EXPECT_EQ(h.hudText(), c.toast);
        // Revoke and delete together make exactly one request when one is expected and none when
        // the tap is refused.
        EXPECT_EQ(server().requestCount("notify/CancelSendNotification") + server().requestCount("notify/DeleteSendNotification"),
                  c.path.isEmpty() ? 0 : 1);
        h.advance(0.5);
        // Success adds exactly one entry to sentPosts and pops back to root; the refused case
        // leaves the detail on top.
        EXPECT_EQ(sentPosts.size(), c.path.isEmpty() ? 0 : 1);
        EXPECT_EQ(nav->topViewController(), c.path.isEmpty() ? static_cast<ui::ViewController*>(d) : root);
        // In none of these cases is the delegate told, however the notification ends.
        EXPECT_TRUE(centreStandIn.calls.isEmpty());
        h.advance(1);
    }
}

// Revoke and delete read the state as a number, the resend as the text "1".
TEST_F(DetailTest, AStateOf01IsSuccessForRevokeAndDeleteAndFailureForResend)
{
    struct Case {
        const char* what;
        double hoursAgo;
        QString button, path, toast;
        bool closes;
    };
    // Ages 1 and 3 pick the revoke and delete sheets; age 0 marks the outbox case, opened from a
    // stored entry rather than the server.
    const Case cases[] = {
        {"revoke", 1, "确定", "notify/CancelSendNotification", "撤销成功", true},
        {"delete", 3, "删除", "notify/DeleteSendNotification", "删除成功", true},
        {"resend", 0, "再次发送", "notify/SendNotification", "发送失败", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sentPosts.clear();
        const bool outbox = c.hoursAgo == 0;
        const qint64 id = outbox ? storeStudentsEntry() : 0;
        Detail* d = outbox ? openOutbox(id, QStringLiteral("通知学生")) : openSent(detailAnswer(c.hoursAgo));
        // The same "01" answer for all three: read as a number it is 1 and counts as success, read
        // as text it is not "1" and counts as failure.
        server().queueAnswer(c.path, {{"state", "01"}, {"message", ""}});
        // Taken before the tap, since earlier cases' requests are still on record here.
        const int before = server().requestCount(c.path);
        choose(d, c.button);
        waitFor(c.path.toLatin1().constData(), before + 1);
        EXPECT_EQ(h.hudText(), c.toast);
        h.advance(0.5);
        // Success pops to root and adds one post; the failed resend stays on the detail and posts
        // nothing.
        EXPECT_EQ(nav->topViewController() == root, c.closes);
        EXPECT_EQ(sentPosts.size(), c.closes ? 1 : 0);
        if (outbox) {
            settleStore();
            EXPECT_EQ(ZVNotificaOutbox::entriesWithID(QString::number(id)).size(), 1) << "a failed resend keeps the entry";
            EXPECT_TRUE(centreStandIn.calls.isEmpty());
        }
        h.advance(1);
    }
}

TEST_F(DetailTest, AMissingOutboxEntryOffersNoActions)
{
    // No entry was stored under 4242, so the outbox has nothing to show for it.
    Detail* d = openOutbox(4242, QStringLiteral("通知学生"));
    h.settle();
    EXPECT_EQ(h.hudText(), QStringLiteral("该通知已不存在"));
    EXPECT_EQ(d->actionSheet(), Detail::Sheet::None);
    EXPECT_FALSE(d->resendButton()->isVisibleOnScreen());
    // The more button is still there; with Sheet::None its tap opens no sheet.
    ASSERT_TRUE(h.tapBarItem(d->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    EXPECT_EQ(h.visibleAlert(), nullptr);
    h.advance(1);
}

// A notification the server no longer describes says so, shows nothing as if it had loaded, and
// can still be deleted from the more button.
TEST_F(DetailTest, ARefusedDetailSaysSoAndCanStillBeDeleted)
{
    // A state of "0" is a refusal; with no time in the answer to judge, the sheet is Delete.
    Detail* d = openSent({{"state", "0"}, {"message", ""}});
    h.settle();
    EXPECT_EQ(h.hudText(), QStringLiteral("加载失败"));
    EXPECT_EQ(d->detailModel(), nullptr);
    EXPECT_EQ(d->mainBobyDetailTextView()->text(), QString());
    EXPECT_EQ(d->actionSheet(), Detail::Sheet::Delete);
    h.advance(1);

    // The delete still names the id the detail was opened with, 9001.
    server().queueAnswer("notify/DeleteSendNotification", {{"state", "1"}, {"message", ""}});
    choose(d, QStringLiteral("删除"));
    waitFor("notify/DeleteSendNotification");
    EXPECT_EQ(last("notify/DeleteSendNotification"),
              (QJsonObject{{"userId", "10001"},
                           {"token", ZVCommonVariable::sharedZVCommonVariable().token()},
                           {"notificationIds", "9001"}}));
    EXPECT_EQ(h.hudText(), QStringLiteral("删除成功"));
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(sentPosts.size(), 1);
}

// An entry stored before a restart is shown from the outbox and sent again by "重发" (one request
// however often it is tapped); once accepted it leaves the outbox and the centre hears of it.
TEST_F(DetailTest, AnOutboxEntryIsSentAgainAfterARestartAndLeavesTheOutbox)
{
    const qint64 id = storeStudentsEntry();
    // The entry is written out, the store closed and reopened, so the detail must read it back
    // from storage.
    settleStore();
    closeStore();
    ASSERT_TRUE(openStore());
    Detail* d = openOutbox(id, QStringLiteral("通知学生"));
    EXPECT_EQ(d->title(), QStringLiteral("通知学生"));
    EXPECT_EQ(d->statusLabel()->text(), QStringLiteral("发布失败"));
    EXPECT_TRUE(d->resendButton()->isVisibleOnScreen());
    EXPECT_EQ(d->mainBobyDetailTextView()->text(), QStringLiteral("明天春游"));
    // Matches the "100" given to each stored receiver.
    EXPECT_EQ(d->rangeType(), QStringLiteral("100"));
    EXPECT_EQ(d->classNameArr(), QStringList({"三年级一班", "三年级二班"}));
    EXPECT_EQ(d->actionSheet(), Detail::Sheet::Outbox);
    h.advance(0.5);
    h.screenshot(QStringLiteral("notification-outbox-detail"));

    // The server answers nothing while the test holds it, so the second tap meets the first
    // request still out however fast the machine is.
    server().withState([&](dev::DevState&) {
        ASSERT_TRUE(h.tap(d->resendButton()));
        ASSERT_TRUE(h.tap(d->resendButton()));
    });
    waitFor("notify/SendNotification");
    EXPECT_EQ(server().requestCount("notify/SendNotification"), 1);
    // The stored receivers go back as they were, with type "1" and a time equal to the detail's
    // timeInt().
    EXPECT_EQ(last("notify/SendNotification"),
              (QJsonObject{{"userid", "10001"},
                           {"content", "明天春游"},
                           {"type", "1"},
                           {"time", QString::number(d->timeInt())},
                           {"token", ZVCommonVariable::sharedZVCommonVariable().token()},
                           {"receivers", QJsonArray{receiver("301", "110", "100"), receiver("302", "110", "100")}}}));
    EXPECT_EQ(h.hudText(), QStringLiteral("发送成功"));
    // Stored an hour ago, the entry goes in an envelope made as it is sent: the school refuses
    // one a quarter of an hour old.
    QByteArray stamped;
    // Reads the raw form value, so the check is on what was sent and not on timeInt().
    for (const auto& [key, value] : server().lastRequest("notify/SendNotification").form)
        if (key == "time")
            stamped = value;
    // Within a minute of now; the stored hour-old time would be about 3 600 000 ms off.
    EXPECT_LT(std::abs(QDateTime::currentMSecsSinceEpoch() - stamped.toLongLong()), 60 * 1000);
    h.advance(0.5);
    settleStore();
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_TRUE(ZVNotificaOutbox::entriesWithID(QString::number(id)).isEmpty());
    // The delegate hears the entry's id exactly once.
    EXPECT_EQ(centreStandIn.calls, QStringList{QString::number(id)});
    EXPECT_EQ(sentPosts.size(), 1);
}

TEST_F(DetailTest, DeletingAnOutboxEntryTellsTheCentreAndPostsNothing)
{
    const qint64 id = storeStudentsEntry();
    Detail* d = openOutbox(id, QStringLiteral("通知同事"));
    ASSERT_TRUE(h.tapBarItem(d->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    ASSERT_NE(h.visibleAlert(), nullptr);
    // An outbox entry's sheet has three actions, one more than a sent notification's.
    EXPECT_EQ(h.visibleAlert()->actions().size(), 3);
    ASSERT_TRUE(h.tapAlertAction(QStringLiteral("删除")));
    h.advance(0.5);
    settleStore();
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_TRUE(ZVNotificaOutbox::entriesWithID(QString::number(id)).isEmpty());
    EXPECT_EQ(centreStandIn.calls, QStringList{QString::number(id)});
    // Deleting an outbox entry removes it locally and pops to root, with no post and no send
    // request.
    EXPECT_TRUE(sentPosts.isEmpty());
    EXPECT_EQ(server().requestCount("notify/SendNotification"), 0);
}

} // namespace ZVSendNotificationDetailTest
