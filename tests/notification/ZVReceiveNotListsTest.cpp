// The notification centre's two lists: how it is opened, what each role sees, the outbox rows
// above the server's sent rows, the reloads, and where a row tap leads.
#include "BarButtonItem.h"
#include "Button.h"
#include "CentreTest.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "RefreshFooter.h"
#include "SegmentedControl.h"
#include "View.h"
#include "ZVAppointTeacherViewController.h"
#include "ZVContentViewController.h"
#include "ZVHomeInviteViewController.h"
#include "ZVHUD.h"
#include "ZVPendingViewController.h"
#include "ZVReceiveNotTableViewCell.h"
#include "ZVSchoolNotificationViewController.h"
#include "ZVSendNot1TableViewCell.h"
#include "ZVSendNotificationDetailInput.h"

namespace ZVReceiveNotListsTest {

using namespace notificationtest;

// Stands in for the sent detail, which is made by its class name: it keeps what the centre
// hands it.
class FakeSentDetail : public ui::ViewController, public ZVSendNotificationDetailInput {
public:
    // FakeSentDetail's setters only record what the centre passes in, so the test can read each
    // field back once the row tap has pushed this screen.
    void setNotificationid(const QString& v) override { notificationid = v; }
    void setContentType(const QString& v) override { contentType = v; }
    void setNotficId(const QString& v) override { notficId = v; }
    void setSendFailureOrSuccess(bool v) override { sendFailureOrSuccess = v; }
    void setNotTitle(const QString& v) override { notTitle = v; }
    void setDelegate(changeValueDelegate* d) override
    {
        // Records whether the screen already sits in a navigation controller when it receives the
        // delegate. The check at 335 expects true, so the centre must push the detail before it
        // sets the delegate.
        delegateSetAfterPush = navigationController() != nullptr;
        delegate = d;
    }
    // All four strings start empty. For a server row the centre leaves notficId unset, and the
    // check at 333 relies on that.
    QString notificationid, contentType, notficId, notTitle;
    bool sendFailureOrSuccess = false;
    bool delegateSetAfterPush = false;
    changeValueDelegate* delegate = nullptr;
};

// The three ids a received notification's detail screen was given.
ZVScreenArgs givenIds(ui::ViewController* vc)
{
    // Tries the three received-detail classes in turn with qobject_cast. Any other screen, or
    // nullptr, gives back a ZVScreenArgs whose three ids are all empty.
    ZVScreenArgs out;
    // A generic lambda serves all three classes because they share the accessor names, not a
    // common type.
    const auto take = [&out](const auto* screen) {
        out.notificationId = screen->notificationid();
        out.contentType = screen->contentType();
        out.inboxId = screen->inboxId();
    };
    if (const auto* invite = qobject_cast<ZVHomeInviteViewController*>(vc))
        take(invite);
    else if (const auto* appoint = qobject_cast<ZVAppointTeacherViewController*>(vc))
        take(appoint);
    else if (const auto* school = qobject_cast<ZVSchoolNotificationViewController*>(vc))
        take(school);
    return out;
}

// The fixture builds on CentreTest, which supplies centre, nav, h, server(), open() and the row
// helpers used below.
class Lists : public CentreTest {
protected:
    void TearDown() override
    {
        // Removes the sent-detail factory that a test may register (see 316), so that later tests
        // do not get a FakeSentDetail. This runs before the base class tears down.
        ZVScreenRegistry::unregisterScreen(QLatin1String(ZVSendNotificationDetailInput::kClassName));
        CentreTest::TearDown();
    }
    // Section 0 of the sent table holds the outbox rows and section 1 the server's rows (see 147
    // and 154). The cast gives nullptr when there is no cell of this type at that index.
    ZVReceiveNotTableViewCell* sentCell(int row, int section)
    {
        return qobject_cast<ZVReceiveNotTableViewCell*>(centre->sendTableView()->cellForRowAtIndexPath({row, section}));
    }
};

TEST_F(Lists, TheDrawersReadButtonOpensTheCentreOnTheReceivedListAndBothFirstPagesAreAskedFor)
{
    // The drawer path needs the notification screens registered and a local teacher session before
    // the content screen is opened.
    registerNotificationScreens();
    shelltest::signInLocally(QStringLiteral("TEACHER"));
    auto* screen = new ZVContentViewController();
    auto* stack = new ZVNavigationController(screen);
    h.open(stack);
    // Only the received page is queued here. For the sent list the test checks just the keys of
    // its request.
    server().queueAnswer("notify/GetReceiveNotification", page({receivedRow("b1", "3")}));
    // Posting this name is what opens the centre. Half a second later it is expected on top of the
    // stack.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("AlreadyRightHidden"));
    h.advance(0.5);
    auto* shown = qobject_cast<ZVReceiveNotViewController*>(stack->topViewController());
    ASSERT_NE(shown, nullptr);
    // Index 0, segment 0 and a content offset of 0 each mean the received tab.
    EXPECT_EQ(shown->index(), 0);
    EXPECT_EQ(shown->seg()->selectedSegmentIndex(), 0);
    EXPECT_EQ(shown->scrollerView()->contentOffset().x, 0);
    // The page comes back asynchronously, so the test waits for the row. After that the
    // pull-to-refresh header must have stopped.
    ASSERT_TRUE(zvtest::waitUntil([&] { return shown->receiveArray().size() == 1; }));
    EXPECT_FALSE(shown->receiveTableView()->refreshHeader()->isRefreshing());

    const QJsonObject received = server().lastRequest("notify/GetReceiveNotification").keys;
    // A first page is asked for with receiveTime "0" and state "1". The userid and token come from
    // the local sign-in.
    EXPECT_EQ(received, (QJsonObject{{"userid", "10001"}, {"receiveTime", "0"}, {"token", "local-token"}, {"state", "1"}}));
    // The sent list's first page is requested as well, with sendTime "0" and no state key.
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount("notify/GetSendNotification") == 1; }));
    EXPECT_EQ(server().lastRequest("notify/GetSendNotification").keys,
              (QJsonObject{{"userid", "10001"}, {"sendTime", "0"}, {"token", "local-token"}}));
    // Back leads to the root of the stack.
    ASSERT_TRUE(h.tapBarItem(shown->navigationItem()->leftBarButtonItem()));
    h.advance(0.5);
    EXPECT_EQ(stack->topViewController(), screen);
}

// Students and parents have no sent list: no tabs, the title "收到通知", though the sent list is
// still asked for.
TEST_F(Lists, StudentsAndParentsSeeTheReceivedListAloneUnderItsTitle)
{
    // Each case pairs a duty with whether the two tabs should show. TEACHER is the control case
    // that has them.
    struct Case {
        QString duty;
        bool tabs;
    };
    for (const Case& c : {Case{"STUDENT", false}, Case{"PARENT", false}, Case{"TEACHER", true}}) {
        SCOPED_TRACE(c.duty.toStdString());
        // Clears the request log so that the count at 120 only covers this case's open.
        server().clearRequests();
        // The second argument to open asks for tab 1, the sent list. Per the comment at 125,
        // students and parents still end up on their received rows.
        open(c.duty, 1, page({receivedRow("b1", "3")}), page({sentRow("9001", msAgo(3))}));
        EXPECT_EQ(server().requestCount("notify/GetSendNotification"), 1);
        EXPECT_EQ(h.hasText(QStringLiteral("收到的通知")), c.tabs);
        EXPECT_EQ(h.hasText(QStringLiteral("发出的通知")), c.tabs);
        EXPECT_EQ(h.hasText(QStringLiteral("收到通知")), !c.tabs);
        // The sent table is on screen only when the tabs are.
        EXPECT_EQ(centre->sendTableView()->isVisibleOnScreen(), c.tabs);
        // Asked for the sent list, they still get their received rows.
        EXPECT_EQ(centre->scrollerView()->contentOffset().x, c.tabs ? 320 : 0);
        if (!c.tabs) {
            // With no tabs the segmented control holds zero segments.
            EXPECT_EQ(centre->seg()->numberOfSegments(), 0);
            h.screenshot(QStringLiteral("notification-centre-") + c.duty.toLower());
        }
        // Pops back to the root so that each case opens a fresh centre.
        nav->popToRootViewControllerAnimated(false);
        h.settle();
    }
}

TEST_F(Lists, OutboxRowsOfTheSignedInUserComeFirstWithTheRedFailureMark)
{
    // storeEntry returns the outbox id that the rows are later matched against. This entry belongs
    // to the signed-in user 10001.
    const qint64 mine = ZVNotificaOutbox::storeEntry(QStringLiteral("10001"), QStringLiteral("通知学生"),
                                                     QStringLiteral("明天语文课进行第三单元小测验,请复习两课的生字词,带好文具,按时到校,不要迟到。"), msAgo(0.5), {}, {});
    // This entry belongs to 10002 and must not appear (157): the outbox rows are filtered by the
    // signed-in user.
    ZVNotificaOutbox::storeEntry(QStringLiteral("10002"), QStringLiteral("通知同事"), QStringLiteral("别人的"), msAgo(0.5), {}, {});
    // Opens on the sent tab with two server rows, stamped three and thirty back by msAgo.
    open("TEACHER", 1, page({}), page({sentRow("9001", msAgo(3)), sentRow("9002", msAgo(30))}));
    EXPECT_EQ(centre->seg()->selectedSegmentIndex(), 1);
    EXPECT_EQ(centre->scrollerView()->contentOffset().x, 320);
    // localArr holds the outbox entries and arr the server's sent rows, each in its own section.
    EXPECT_EQ(ids(centre->localArr()), QStringList{QString::number(mine)});
    EXPECT_EQ(ids(centre->arr()), QStringList({"9001", "9002"}));

    ZVReceiveNotTableViewCell* outbox = sentCell(0, 0);
    ASSERT_NE(outbox, nullptr);
    // typeView is the failure mark. It is visible on outbox rows and hidden on server rows
    // (155–156).
    EXPECT_TRUE(outbox->typeView()->isVisibleOnScreen());
    EXPECT_EQ(outbox->failureLabel()->text(), QStringLiteral("发送失败"));
    EXPECT_EQ(outbox->failureLabel()->textColor(), QColor(0xff, 0x3b, 0x30));
    EXPECT_EQ(outbox->titleLabel()->text(), QStringLiteral("通知学生"));
    EXPECT_EQ(outbox->detailsLabel()->text(), QStringLiteral("明天语文课进行第三单元小测验,请复习两课的生字词,带好文具,按时到校,不要迟到。"));
    // The outbox row lies above the first server row in the same table.
    EXPECT_LT(outbox->frame().y(), sentCell(0, 1)->frame().y());
    EXPECT_FALSE(sentCell(0, 1)->typeView()->isVisibleOnScreen());
    EXPECT_FALSE(sentCell(1, 1)->typeView()->isVisibleOnScreen());
    EXPECT_FALSE(h.hasText(QStringLiteral("别人的")));
    h.screenshot(QStringLiteral("notification-centre-sent"));

    // "begainSendPost" reloads the server's rows only.
    server().queueAnswer("notify/GetSendNotification", page({sentRow("9003", msAgo(0.1))}));
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("begainSendPost"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return ids(centre->arr()) == QStringList{"9003"}; }));
    // The reload starts again from sendTime "0" instead of paging on from the last row.
    EXPECT_EQ(server().lastRequest("notify/GetSendNotification").keys.value("sendTime").toString(), QStringLiteral("0"));
    EXPECT_EQ(ids(centre->localArr()), QStringList{QString::number(mine)});
    // Even after the store settles, localArr is unchanged, so the outbox is not read again on the
    // reload.
    settleStore();
    EXPECT_EQ(ids(centre->localArr()), QStringList{QString::number(mine)}) << "the outbox is read once";
}

// A title shows whole where the row has room for it (past the failure mark only on outbox
// rows), and the back arrow keeps its own shape.
TEST_F(Lists, TitlesTakeTheRowsRoomAndTheBackArrowIsNotStretched)
{
    // The same title is used for a received row, an outbox row and a server sent row, so all three
    // layouts are measured against one string.
    const QString title = QStringLiteral("关于期末考试安排的通知");
    ZVNotificaOutbox::storeEntry(QStringLiteral("10001"), title, QStringLiteral("内容"), msAgo(0.5), {}, {});
    QJsonObject received = receivedRow("b1", "3");
    received.insert("title", title);
    open("TEACHER", 1, page({received}), page({sentRow("9001", msAgo(3), title)}));
    struct Row {
        const char* name;
        ZVNotListTableViewCell* cell;
    };
    // The received cell comes from the receive table. The outbox and sent cells come from sections
    // 0 and 1 of the send table.
    const Row rows[] = {
        {"received", qobject_cast<ZVNotListTableViewCell*>(centre->receiveTableView()->cellForRowAtIndexPath({0, 0}))},
        {"outbox", sentCell(0, 0)},
        {"sent", sentCell(0, 1)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(r.cell, nullptr);
        ui::Label* label = r.cell->titleLabel();
        EXPECT_EQ(label->text(), title);
        // The label is at least as wide as its fitting width, so the title is not cut short.
        EXPECT_GE(label->frame().width(), label->sizeThatFits({0, 0}).width);
        // The label's right edge stays at least 9 points inside the cell's content view.
        EXPECT_LE(label->frame().maxX(), r.cell->contentView()->bounds().width() - 9);
    }
    ZVReceiveNotTableViewCell* outbox = sentCell(0, 0);
    const ui::Rect mark = outbox->typeView()->frame();
    // On an outbox row the title ends more than 71 points (56 + 15) short of the mark's right
    // edge, which leaves the mark its own room.
    EXPECT_LT(outbox->titleLabel()->frame().maxX(), mark.maxX() - 56 - 15);

    auto* back = qobject_cast<ui::Button*>(centre->navigationItem()->leftBarButtonItem()->customView());
    ASSERT_NE(back, nullptr);
    back->layoutIfNeeded();
    const ui::Image arrow = ui::Image::named(QStringLiteral("navigationbar_back"));
    // The arrow is set as the button's image, not its background. So the image view keeps the
    // image's own size (206) instead of being stretched to the button.
    EXPECT_TRUE(back->currentBackgroundImage().isNull());
    EXPECT_EQ(back->currentImage().qimage(), arrow.qimage());
    EXPECT_EQ(back->imageView()->frame().size, arrow.size());
    h.screenshot(QStringLiteral("notification-centre-long-titles"));
}

TEST_F(Lists, RowsShowTheirTimeAsLocalMinutesAndAReceivedRowWithoutPictureShowsThePlaceholder)
{
    // The first row's time is in milliseconds since the epoch. The second row's time, "later", is
    // not a number.
    open("TEACHER", 0, page({receivedRow("b1", "3", "1765500000000"), receivedRow("b2", "3", "later")}), page({}));
    auto* cell = qobject_cast<ZVSendNot1TableViewCell*>(centre->receiveTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    // 1765500000000 ms is 2025-12-12 00:40 UTC. Showing 08:40 means the test runs with a local
    // zone eight hours ahead of UTC.
    EXPECT_EQ(cell->timeLabel()->text(), QStringLiteral("2025-12-12 08:40"));
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("通知b1"));
    // A received row without a picture shows the default role head.
    EXPECT_EQ(cell->avatarImageView()->image().qimage(), ui::Image::named(QStringLiteral("menu_role_header_default")).qimage());
    auto* second = qobject_cast<ZVSendNot1TableViewCell*>(centre->receiveTableView()->cellForRowAtIndexPath({1, 0}));
    // The unparsable time reads as 0, which is the epoch shown in the same +8 zone.
    EXPECT_EQ(second->timeLabel()->text(), QStringLiteral("1970-01-01 08:00")) << "a time that is no number reads as 0";
    h.screenshot(QStringLiteral("notification-centre-received"));
}

TEST_F(Lists, PagesFollowTheLastRowsTimeAndEmptyListsAskNothingMore)
{
    open("TEACHER", 0, page({}), page({}));
    // Pulling the footer on an empty list stops at once and sends nothing. The request counts stay
    // at the one request each made on open.
    centre->receiveTableView()->refreshFooter()->beginRefreshing();
    centre->sendTableView()->refreshFooter()->beginRefreshing();
    h.settle();
    EXPECT_FALSE(centre->receiveTableView()->refreshFooter()->isRefreshing());
    EXPECT_FALSE(centre->sendTableView()->refreshFooter()->isRefreshing());
    EXPECT_EQ(server().requestCount("notify/GetReceiveNotification"), 1);
    EXPECT_EQ(server().requestCount("notify/GetSendNotification"), 1);

    // A refused received page shows the server's message and keeps the rows; a refused sent page
    // shows nothing.
    server().queueAnswer("notify/GetReceiveNotification", page({receivedRow("b1", "3", "500")}));
    centre->receiveTableView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(zvtest::waitUntil([&] { return centre->receiveArray().size() == 1; }));
    server().queueAnswer("notify/GetReceiveNotification", page({receivedRow("b2", "3", "400")}));
    // The footer page then asks with receiveTime taken from the last row, "500", and appends its
    // row.
    centre->receiveTableView()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(zvtest::waitUntil([&] { return centre->receiveArray().size() == 2; }));
    EXPECT_EQ(server().lastRequest("notify/GetReceiveNotification").keys.value("receiveTime").toString(), QStringLiteral("500"));

    // A state "0" answer is a refusal, and its message is shown as a toast.
    server().queueAnswer("notify/GetReceiveNotification", {{"state", "0"}, {"message", "登录已失效"}});
    centre->receiveTableView()->refreshHeader()->beginRefreshing();
    // Waits for the fourth received answer: open, header, footer, and this header.
    answered("notify/GetReceiveNotification", 4);
    EXPECT_EQ(h.hudText(), QStringLiteral("登录已失效"));
    // The refusal keeps both rows loaded before it.
    EXPECT_EQ(centre->receiveArray().size(), 2);
    // Waits out the toast so that the empty hudText check at 258 is not reading this one.
    h.advance(ZVHUD::minimumToastDuration);   // the toast has gone

    server().queueAnswer("notify/GetSendNotification", page({sentRow("9001", "900")}));
    // postSendNot reloads the sent list straight away, without any pull.
    centre->postSendNot();
    ASSERT_TRUE(zvtest::waitUntil([&] { return centre->arr().size() == 1; }));
    server().queueAnswer("notify/GetSendNotification", {{"state", "0"}, {"message", "出错了"}});
    centre->sendTableView()->refreshFooter()->beginRefreshing();
    // Waits for the third sent answer: open, postSendNot, and the footer.
    answered("notify/GetSendNotification", 3);
    // The footer asked with sendTime taken from the last sent row, "900".
    EXPECT_EQ(server().lastRequest("notify/GetSendNotification").keys.value("sendTime").toString(), QStringLiteral("900"));
    // A refused sent page shows no toast and keeps its row.
    EXPECT_EQ(h.hudText(), QString());
    EXPECT_EQ(centre->arr().size(), 1);
}

TEST_F(Lists, AReceivedRowOpensTheDetailOfItsContentTypeWithItsIds)
{
    struct Case {
        QString contentType, className;
    };
    // Content types 1 to 4 map to three detail classes; 3 and 4 share one. Type 7 and the empty
    // type open nothing.
    const QList<Case> cases{{"1", "ZVHomeInviteViewController"},
                            {"2", "ZVAppointTeacherViewController"},
                            {"3", "ZVSchoolNotificationViewController"},
                            {"4", "ZVSchoolNotificationViewController"},
                            {"7", ""},
                            {"", ""}};
    QJsonArray rows;
    // Each row's inbox id is "box" plus its content type. The check at 295 expects the
    // notification id "n" plus that inbox id.
    for (const Case& c : cases)
        rows.append(receivedRow("box" + c.contentType, c.contentType));
    open("TEACHER", 0, page(rows), page({}));
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].contentType.toStdString());
        // Scrolls the row to the middle first so that cellForRowAtIndexPath returns a cell to tap.
        centre->receiveTableView()->scrollToRowAtIndexPath({i, 0}, ui::TableViewScrollPosition::Middle, false);
        h.settle();
        ASSERT_TRUE(h.tap(centre->receiveTableView()->cellForRowAtIndexPath({i, 0})));
        h.advance(0.5);
        if (cases[i].className.isEmpty()) {
            // For an unmapped type the centre stays on top and the loop moves on.
            EXPECT_EQ(nav->topViewController(), centre);
            continue;
        }
        // On a loaded machine the push may take a few more turns of the event loop.
        zvtest::waitUntil([&] {
            h.advance(0.1);
            return nav->topViewController() != centre;
        }, 3000);
        ui::ViewController* shown = nav->topViewController();
        // The screen's class is compared by its meta-object name.
        ASSERT_EQ(QLatin1String(shown->metaObject()->className()), cases[i].className);
        const ZVScreenArgs given = givenIds(shown);
        EXPECT_EQ(given.notificationId, "nbox" + cases[i].contentType);
        EXPECT_EQ(given.contentType, cases[i].contentType);
        EXPECT_EQ(given.inboxId, "box" + cases[i].contentType);
        nav->popViewControllerAnimated(false);
        // Past the toast of the detail's refused load (the test's token is not the server's),
        // which may come late on a loaded machine and must not cover the next tap.
        zvtest::waitUntil([&] {
            h.advance(0.1);
            return !h.hudText().isEmpty();
        }, 1500);
        zvtest::waitUntil([&] {
            h.advance(0.5);
            return h.hudText().isEmpty();
        }, 5000);
    }
    // No MarkHaveReadMessage request is sent for any of the taps.
    EXPECT_EQ(server().requestCount("notify/MarkHaveReadMessage"), 0) << "opening here marks nothing read";
}

TEST_F(Lists, ASentRowHandsTheDetailItsIdsAndAnOutboxRowLeavesWhenTheDetailSaysSo)
{
    FakeSentDetail* detail = nullptr;
    // The factory hands out a fresh FakeSentDetail and keeps a pointer to it, so the test can
    // inspect it after the push.
    ZVScreenRegistry::registerScreen(QLatin1String(ZVSendNotificationDetailInput::kClassName), [&](const ZVScreenArgs&) {
        detail = new FakeSentDetail();
        return detail;
    });
    // Two outbox entries for the signed-in user. The id of the second one is used for its removal
    // at 346.
    const qint64 first = ZVNotificaOutbox::storeEntry("10001", "通知家长", "一", msAgo(1), {}, {});
    const qint64 second = ZVNotificaOutbox::storeEntry("10001", "通知同事", "二", msAgo(1), {}, {});
    open("TEACHER", 1, page({}), page({sentRow("9001", msAgo(3), "通知学生")}));
    ASSERT_EQ(centre->localArr().size(), 2);

    // Row 0 of section 1 is the server row.
    ASSERT_TRUE(h.tap(sentCell(0, 1)));
    h.advance(0.5);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(nav->topViewController(), detail);
    // sendFailureOrSuccess is true for a server row and false for an outbox row (343).
    EXPECT_TRUE(detail->sendFailureOrSuccess);
    EXPECT_EQ(detail->notificationid, QStringLiteral("9001"));
    EXPECT_EQ(detail->contentType, QStringLiteral("3"));
    EXPECT_EQ(detail->notTitle, QStringLiteral("通知学生"));
    // A server row passes no outbox id.
    EXPECT_TRUE(detail->notficId.isEmpty());
    EXPECT_EQ(detail->delegate, centre);
    EXPECT_TRUE(detail->delegateSetAfterPush);
    nav->popViewControllerAnimated(false);
    h.settle();

    // Clears the pointer so that 342 proves a second detail was made.
    detail = nullptr;
    // Row 1 of section 0 is the second outbox entry, in the order the entries were stored.
    ASSERT_TRUE(h.tap(sentCell(1, 0)));
    h.advance(0.5);
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->sendFailureOrSuccess);
    EXPECT_EQ(detail->notficId, QString::number(second));
    EXPECT_EQ(detail->notTitle, QStringLiteral("通知同事"));
    // The centre is the delegate, and calling changeValue with an outbox id drops that row from
    // localArr.
    detail->delegate->changeValue(QString::number(second));
    nav->popViewControllerAnimated(false);
    h.settle();
    EXPECT_EQ(ids(centre->localArr()), QStringList{QString::number(first)});
    // Section 0 now has the one remaining outbox row.
    EXPECT_EQ(centre->sendTableView()->numberOfRowsInSection(0), 1);
    // The entry is still in the outbox store; only the list has changed.
    EXPECT_EQ(ZVNotificaOutbox::entriesWithID(QString::number(second)).size(), 1) << "the centre leaves the store alone";
}

} // namespace ZVReceiveNotListsTest
