// Every list and page of the notifications whose first load fails: the page says why with
// "点击重新加载" where the content would be, each way of trying again (a tap, a pull-down, the tab
// chosen again) shows what a first load shows, and a list the school answered as empty keeps its
// own empty look.
#include "Button.h"
#include "ComposeTest.h"
#include "Label.h"
#include "RefreshHeader.h"
#include "ReloadPages.h"
#include "SegmentedControl.h"
#include "TextField.h"
#include "TextView.h"
#include "UnreliableNetwork.h"
#include "ZVAppointTeacherViewController.h"
#include "ZVConfig.h"
#include "ZVHomeInviteViewController.h"
#include "ZVHomeWorkViewController.h"
#include "ZVNotTextDetailView.h"
#include "ZVSchoolNotificationViewController.h"
#include "ZVSearchViewController.h"
#include "ZVSendNotParentsViewController.h"
#include "ZVSendNotificationDetailViewController.h"
#include "ZVSendSchoolViewController.h"
#include "ZVSendTeacherViewController.h"

#include <functional>
#include <utility>
#include <vector>

namespace NotificationFailedLoadsTest {

using namespace notificationtest;

// Routes of the local server that these tests fail or answer; each case counts requests on one of
// them to tell that exactly one retry went out.
const QString kReceived = QStringLiteral("notify/GetReceiveNotification");
const QString kSent = QStringLiteral("notify/GetSendNotification");
const QString kDetail = QStringLiteral("notify/GetNotificationDetail");
const QString kClasses = QStringLiteral("member/GetClasses");
const QString kGroups = QStringLiteral("member/GetGroups");
const QString kSearch = QStringLiteral("member/SearchUserByName");

using Way = zvtest::Retry;

// Every detail screen gets the same notification and inbox ids, and only the content type differs:
// "3" for a school notice, "2" for an appointment and "1" for a family invitation.
ZVScreenArgs detailIds(const QString& contentType)
{
    ZVScreenArgs args;
    args.notificationId = QStringLiteral("n5");
    args.contentType = contentType;
    args.inboxId = QStringLiteral("b5");
    return args;
}

// A successful detail answer whose sender, member and event fields are fixed, so a `shows` check
// can look for the sender "周建国" whatever title and content it was given.
QJsonObject detailOf(const QString& title, const QString& content)
{
    return {{"state", "1"},
            {"notificationId", "n5"},
            {"title", title},
            {"userName", "周建国"},
            {"userPosition", "教务处"},
            {"userIcon", ""},
            {"sendType", "1"},
            {"time", "1765500000000"},
            {"content", content},
            {"eventId", "e5"},
            {"eventStatus", "3"},
            {"familyInfos", QJsonArray{QJsonObject{{"userName", "周建国"}, {"userHead", ""}}}}};
}

// `shown` holds a strong reference to the screen under test, so the cast checks in the cases reach
// it; the loop resets it after each case.
class FailedLoads : public ComposeTest {
protected:
    // The centre as the account signed in opens it, on that list.
    void openCentre(qint64 index) { pushCentre(index, false); }
    // Sets `shown` before handing the screen on, so a check that casts `shown.get()` finds this
    // screen even while the screen's own load is still answering.
    template <class Screen>
    Screen* showNew(Screen* screen)
    {
        shown = screen;
        return show(screen);
    }
    // A failed ASSERT here returns only from this helper; the failure is still recorded, and
    // callers wrap their calls in ASSERT_NO_FATAL_FAILURE where they must stop.
    void chooseSegment(int index) { ASSERT_TRUE(h.tap(centre->seg()->segmentButton(index))); }
    // The failed page of the window says `reason` and offers another try, under no busy message.
    void expectFailedPage(const QString& reason)
    {
        // Waits out the longest toast first, so the empty-HUD check below means no busy message or
        // toast is left over the page, not just one that is fading.
        h.advance(ZVHUD::maximumToastDuration + 1);
        // Stops here when there is no page, so the reason is never read from a null page.
        ASSERT_NE(zvtest::shownReloadPage(h), nullptr) << "no page says the load failed";
        EXPECT_EQ(zvtest::shownReloadReason(h), reason);
        EXPECT_TRUE(h.hasText(QStringLiteral("点击重新加载")));
        EXPECT_TRUE(h.hudTexts().isEmpty());
    }
    // The page lookup and its retry text are checked separately, so either one left over fails the
    // check.
    void expectNoFailedPage()
    {
        EXPECT_EQ(zvtest::shownReloadPage(h), nullptr);
        EXPECT_FALSE(h.hasText(QStringLiteral("点击重新加载")));
    }
    // The search is typed and then sent with return; callers queue the server's answer before
    // calling this and wait on the search route afterwards.
    void typeSearch(ZVSearchViewController* search, const QString& name)
    {
        h.typeText(search->searchBar(), name);
        h.pressReturn(search->searchBar());
    }

    ui::Strong<ui::ViewController> shown;
};

// A screen whose first load is made to fail: how it is opened up to that load, the ways it can
// be tried again, and what shows once a try succeeded.
struct Screen {
    // Label for SCOPED_TRACE, combined with the retry way's name.
    const char* what;
    // Route of the failing load; each try must raise its request count by exactly one.
    QString path;
    // Orders the failure of the path's next answer.
    std::function<void()> fail;
    // Text the failed page must say; after a successful try it must be gone from the window.
    QString reason;
    // Each way reruns the whole case from `open`, so one screen with four ways is opened four
    // times.
    std::vector<Way> ways;
    // Opens the screen, calling `fail` just before the load that is to fail goes out.
    std::function<void(const std::function<void()>& fail)> open;
    // Where a pull-down goes, and how the tab is chosen again or anew.
    std::function<ui::View*()> pulled;
    // With true, the other tab is chosen first and then this one; with false, the same tab is
    // chosen again.
    std::function<void(bool viaOtherTab)> tabAgain;
    // Queued before the try, what that try's answer shows; then whether it shows.
    std::function<void()> prepare;
    // Polled after the try together with the request count, so it must turn true only once the
    // retried answer has been applied.
    std::function<bool()> shows;
    // What the page leaves in view above it (outbox entries), checked while it shows.
    std::function<void()> besidePage;
};

// For each screen and way: open with a failure queued, check the page, queue the retry's answer,
// try again, check the data shows and the page is gone, then return to the root and clear the
// outbox and request history.
TEST_F(FailedLoads, AFailedFirstLoadSaysWhyAndEachWayOfTryingAgainShowsTheData)
{
    const std::vector<Way> centreWays{Way::Tap, Way::PullDown, Way::TabAgain, Way::OtherTabAndBack};
    // Builds a tabAgain for centre segment `index`; because there are two segments, 1 - index is
    // the other one, so for index 1 the other-tab way goes 1 → 0 → 1.
    const auto centreTab = [&](int index) {
        return std::function<void(bool)>([&, index](bool viaOtherTab) {
            if (viaOtherTab) {
                chooseSegment(1 - index);
                // Lets the switch to the other tab finish before switching back, so the return is
                // a real second choice of the tab.
                h.settle();
            }
            chooseSegment(index);
        });
    };
    // Also requires that the header has stopped refreshing, so a try that is still loading does
    // not count as shown.
    const auto receivedShown = [&] {
        return h.hasText(QStringLiteral("通知r1")) && !centre->receiveTableView()->refreshHeader()->isRefreshing();
    };
    // Needs both the fetched row and the outbox entry "通知学生", so the entry must survive the retry
    // as well as the failure.
    const auto sentShown = [&] {
        return h.hasText(QStringLiteral("发出的一条")) && h.hasText(QStringLiteral("通知学生"))
            && !centre->sendTableView()->refreshHeader()->isRefreshing();
    };
    // Set by one case's `open` and read by that case's later lambdas; all of them capture by
    // reference, so they see the current value.
    ZVSendNotificationDetailViewController* detail = nullptr;
    ZVSearchViewController* search = nullptr;
    // Id of the outbox entry the sent-list case stores; a non-zero value tells the loop to delete
    // the entry after the case.
    qint64 outboxEntry = 0;
    ZVHomeWorkViewController* reminder = nullptr;

    // A failure the local server makes, and a refusal without a message, which it never makes.
    const auto faulted = [&](const QString& path, dev::Fault fault, const QString& message = {}) {
        // Copies path, fault and message into the returned function, because these arguments no
        // longer exist once `faulted` returns.
        return std::function<void()>([&, path, fault, message] { server().queueFault(path, fault, message); });
    };
    const auto refused = [&](const QString& path) {
        // A refusal with an empty message is queued as an ordinary answer with state "0", because
        // the local server's faults never produce one.
        return std::function<void()>([&, path] { server().queueAnswer(path, {{"state", "0"}, {"message", ""}}); });
    };
    // The demo teacher first; the accounts that follow leave the teacher's sign-in.
    std::vector<Screen> screens = {
        {"通知中心 收到的通知, refused", kReceived, faulted(kReceived, dev::Fault::Refusal, QStringLiteral("登录已失效")), QStringLiteral("登录已失效"),
         centreWays,
         [&](const std::function<void()>& fail) {
             // The failure is queued before the centre opens, so the first request of the received
             // list meets it.
             fail();
             openCentre(0);
         },
         [&] { return static_cast<ui::View*>(centre->receiveTableView()); }, centreTab(0),
         [&] { server().queueAnswer(kReceived, page({receivedRow("r1", "3")})); }, receivedShown, {}},
        {"通知中心 发出的通知 under an outbox entry, the answer dropped", kSent, faulted(kSent, dev::Fault::Drop), QStringLiteral("网络异常"), centreWays,
         [&](const std::function<void()>& fail) {
             // Stored before the centre opens, so the sent tab starts with the entry and the page
             // has to sit below it.
             outboxEntry = ZVNotificaOutbox::storeEntry(QStringLiteral("10001"), QStringLiteral("通知学生"), QStringLiteral("明天春游"), msAgo(1),
                                          QJsonArray{receiver("301", "110", "100")}, QJsonArray{"三年级一班"});
             // Lets the store's background work finish, so the entry is in place before the list
             // reads the outbox.
             settleStore();
             fail();
             openCentre(1);
         },
         [&] { return static_cast<ui::View*>(centre->sendTableView()); }, centreTab(1),
         [&] { server().queueAnswer(kSent, page({sentRow("9001", msAgo(3), QStringLiteral("发出的一条"))})); }, sentShown,
         [&] {
             // The outbox entry is data shown: it stays in view above the page.
             ASSERT_EQ(centre->localArr().size(), 1);
             // With exactly one local entry, row 0 of section 0 is that entry's cell.
             ui::TableViewCell* entry = centre->sendTableView()->cellForRowAtIndexPath({0, 0});
             ASSERT_NE(entry, nullptr);
             EXPECT_TRUE(entry->isVisibleOnScreen());
             EXPECT_TRUE(h.hasText(QStringLiteral("通知学生")));
             // The page's top must be at or below the entry's bottom; half a point is allowed for
             // rounding.
             EXPECT_GE(zvtest::shownReloadPage(h)->frameInWindow().minY(), entry->frameInWindow().maxY() - 0.5);
         }},
        {"a school notice, refused", kDetail, faulted(kDetail, dev::Fault::Refusal, QStringLiteral("通知不存在")), QStringLiteral("加载失败"),
         {Way::Tap},
         [&](const std::function<void()>& fail) {
             // The refusal carries a message, yet the page is expected to say "加载失败"; with a 500
             // in the next case it is "加载失败...".
             fail();
             showNew(ZVScreenRegistry::create(QStringLiteral("ZVSchoolNotificationViewController"), detailIds(QStringLiteral("3"))));
         },
         {}, {}, [&] { server().queueAnswer(kDetail, detailOf(QStringLiteral("运动会通知"), QStringLiteral("下周三举行运动会"))); },
         [&] { return h.hasText(QStringLiteral("周建国")) && h.hasText(QStringLiteral("正文")); }, {}},
        {"a school notice, the school away", kDetail, faulted(kDetail, dev::Fault::Http500), QStringLiteral("加载失败..."), {Way::Tap},
         [&](const std::function<void()>& fail) {
             fail();
             showNew(ZVScreenRegistry::create(QStringLiteral("ZVSchoolNotificationViewController"), detailIds(QStringLiteral("3"))));
         },
         {}, {}, [&] { server().queueAnswer(kDetail, detailOf(QStringLiteral("运动会通知"), QStringLiteral("下周三举行运动会"))); },
         [&] { return h.hasText(QStringLiteral("周建国")) && h.hasText(QStringLiteral("正文")); }, {}},
        {"a homework reminder, refused without a message", kDetail, refused(kDetail), QStringLiteral("加载失败"),
         {Way::Tap},
         [&](const std::function<void()>& fail) {
             // Shown before the failure is queued; `fail` runs just before postNotDetail, so the
             // request count taken in it refers to the load postNotDetail sends.
             reminder = showNew(new ZVHomeWorkViewController());
             fail();
             reminder->postNotDetail();
         },
         {}, {}, [&] { server().queueAnswer(kDetail, detailOf(QStringLiteral("作业提醒"), QStringLiteral("记得交作业"))); },
         [&] { return reminder->page()->nameLabel()->text() == u"周建国"; }, {}},
        {"a sent notification's detail, refused", kDetail, faulted(kDetail, dev::Fault::Refusal, QStringLiteral("通知已撤回")), QStringLiteral("通知已撤回"),
         {Way::Tap, Way::TabAgain},
         [&](const std::function<void()>& fail) {
             fail();
             // Assigned to `shown` directly because showSentDetail presents it rather than
             // showNew.
             detail = new ZVSendNotificationDetailViewController();
             shown = detail;
             showSentDetail(detail, QStringLiteral("9001"));
         },
         {}, [&](bool) { ASSERT_TRUE(h.tap(detail->objectButton())); },
         [&] {
             // The retry's answer has an empty receiverList; `shows` checks only the body text and
             // that a model was set.
             server().queueAnswer(kDetail, {{"state", "1"}, {"title", "通知家长"}, {"content", "家长会改到周六"}, {"time", msAgo(3)},
                                            {"receiverList", QJsonArray{}}});
         },
         [&] { return detail->detailModel() && detail->mainBobyDetailTextView()->text() == u"家长会改到周六"; }, {}},
        {"the class picker, the school away", kClasses, faulted(kClasses, dev::Fault::Http500), QStringLiteral("网络异常"), {Way::Tap},
         [&](const std::function<void()>& fail) {
             // This case, the next two pickers and the search queue nothing in `prepare`; the
             // retry gets the local server's usual answer, and `shows` checks that data appeared.
             fail();
             auto* picker = new ZVSendNotParentsViewController();
             picker->setTitleString(QStringLiteral("选择家长"));
             showNew(picker);
         },
         {}, {}, [] {},
         [&] { return !static_cast<ZVSendNotParentsViewController*>(shown.get())->gradeArr().isEmpty() && h.hasText(QStringLiteral("所有班级")); },
         {}},
        {"the colleague picker, refused", kGroups, faulted(kGroups, dev::Fault::Refusal, QStringLiteral("无权查看")), QStringLiteral("无权查看"), {Way::Tap},
         [&](const std::function<void()>& fail) {
             fail();
             showNew(new ZVSendTeacherViewController());
         },
         {}, {}, [] {}, [&] { return !static_cast<ZVSendTeacherViewController*>(shown.get())->groupArr().isEmpty(); }, {}},
        {"the school picker, the answer dropped", kGroups, faulted(kGroups, dev::Fault::Drop), QStringLiteral("网络异常"), {Way::Tap},
         [&](const std::function<void()>& fail) {
             fail();
             showNew(ZVScreenRegistry::create(QStringLiteral("ZVSendSchoolViewController"), {}));
         },
         {}, {}, [] {}, [&] { return h.hasText(QStringLiteral("杭州市")); }, {}},
        {"a name search, refused", kSearch, refused(kSearch), QStringLiteral("加载失败"), {Way::Tap},
         [&](const std::function<void()>& fail) {
             // The search screen opens first; the failing request goes out only when the name is
             // typed and sent, after `fail` has run.
             search = showNew(new ZVSearchViewController());
             fail();
             typeSearch(search, QStringLiteral("陈"));
         },
         {}, {}, [] {}, [&] { return search->userArr().size() == 1 && search->tableView()->numberOfRowsInSection(0) == 1; }, {}},
        {"an appointment notice, the answer dropped", kDetail, faulted(kDetail, dev::Fault::Drop), QStringLiteral("网络异常"), {Way::Tap},
         [&](const std::function<void()>& fail) {
             fail();
             showNew(ZVScreenRegistry::create(QStringLiteral("ZVAppointTeacherViewController"), detailIds(QStringLiteral("2"))));
         },
         {}, {}, [&] { server().queueAnswer(kDetail, detailOf(QStringLiteral("任命通知"), QStringLiteral("任命您为班主任"))); },
         [&] {
             auto* appoint = static_cast<ZVAppointTeacherViewController*>(shown.get());
             return appoint->page()->nameLabel()->text() == u"周建国" && appoint->title() == u"任命通知";
         },
         {}},
        {"a family invitation, the school away", kDetail, faulted(kDetail, dev::Fault::Http500), QStringLiteral("网络错误"), {Way::Tap},
         [&](const std::function<void()>& fail) {
             // Signs in as a parent; the account stays signed in for the cases that follow until
             // one signs in again.
             shelltest::signInLocally(QStringLiteral("PARENT"));
             fail();
             showNew(ZVScreenRegistry::create(QStringLiteral("ZVHomeInviteViewController"), detailIds(QStringLiteral("1"))));
         },
         {}, {}, [&] { server().queueAnswer(kDetail, detailOf(QStringLiteral("家庭邀请"), QStringLiteral("邀请您加入家庭"))); },
         [&] { return h.hasText(QStringLiteral("马上加入")) && h.hasText(QStringLiteral("周建国")); }, {}},
        {"收到通知 of a student, the school away", kReceived, faulted(kReceived, dev::Fault::Http500), QStringLiteral("网络异常"),
         {Way::Tap, Way::PullDown},
         [&](const std::function<void()>& fail) {
             // The student's list has no tabAgain, so only a tap and a pull-down are tried here.
             ASSERT_TRUE(signIn(QStringLiteral("student")));
             fail();
             openCentre(0);
         },
         [&] { return static_cast<ui::View*>(centre->receiveTableView()); }, {},
         [&] { server().queueAnswer(kReceived, page({receivedRow("r1", "3")})); }, receivedShown, {}},
    };
    for (const Screen& s : screens) {
        for (const Way way : s.ways) {
            SCOPED_TRACE(std::string(s.what) + ", tried again by " + zvtest::retryName(way));
            // Filled inside the fail callback, so it counts requests made up to the failing load
            // and excludes earlier loads made while opening.
            int before = 0;
            // `open` may assert (sign-in, tab choice), so a fatal failure inside it stops this
            // case.
            ASSERT_NO_FATAL_FAILURE(s.open([&] {
                s.fail();
                before = server().requestCount(s.path);
            }));
            // Waits until the failed load has an answer before looking for the page.
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(s.path, before); }));
            h.settle();
            ASSERT_NO_FATAL_FAILURE(expectFailedPage(s.reason));
            if (s.besidePage) {
                ASSERT_NO_FATAL_FAILURE(s.besidePage());
            }
            // The screenshot name uses the case's position in `screens`, taken from the pointer
            // difference, so the first case is 0.
            if (way == Way::Tap)
                h.screenshot(QStringLiteral("notification_failed_load_%1").arg(&s - screens.data()));

            // The retry's answer is queued before the count is taken, so `tries` is the count just
            // before the try.
            s.prepare();
            const int tries = server().requestCount(s.path);
            // Performs the way and polls until exactly one more request has gone out, no reply is
            // pending and the data shows; on failure the message reports how many requests the try
            // made.
            ASSERT_TRUE(zvtest::triedAgain(h, way, s.pulled, s.tabAgain, [&] {
                return server().requestCount(s.path) == tries + 1 && pendingReplies().isEmpty() && s.shows();
            })) << "asked " << server().requestCount(s.path) - tries << " times";
            h.advance(ZVHUD::maximumToastDuration + 1);
            expectNoFailedPage();
            EXPECT_FALSE(h.hasText(s.reason));
            EXPECT_TRUE(h.hudTexts().isEmpty());
            // Returning to the root without animation leaves the navigation clean for the next
            // case.
            nav->popToRootViewControllerAnimated(false);
            h.settle();
            shown.reset();
            if (outboxEntry) {
                // std::exchange reads the id and zeroes `outboxEntry` in one step, so the next
                // case starts with no entry.
                ZVNotificaOutbox::deleteEntriesWithID(QString::number(std::exchange(outboxEntry, 0)));
                settleStore();
            }
            // Request history is cleared, so each case's counts start again from zero.
            server().clearRequests();
        }
    }
}

// A slow school: each list of the centre shows its spinner while its first page is on its way,
// not a white list, and the page once the load has failed; the other tab, answered, shows its rows.
TEST_F(FailedLoads, TheCentreShowsItsListsLoadingThenWhyTheyFailed)
{
    // Answers to the sent route are held by this network until released; the app is pointed at its
    // URL on the next line.
    zvtest::HeldRoute slow = zvtest::heldRoute(server(), kSent);
    ZVConfig::setOpenApiURL(slow.url);
    // The held answer will be a 500 once it is released.
    server().queueFault(kSent, dev::Fault::Http500);
    server().queueAnswer(kReceived, page({receivedRow("r1", "3")}));
    openCentre(1);
    // One held answer means the sent request has gone out and is still waiting for its answer.
    ASSERT_TRUE(zvtest::waitUntil([&] { return slow.network->answersHeld() == 1; }));
    // One second on, the header must be refreshing and visible with its text, with no failed page
    // yet.
    h.advance(1);
    ui::RefreshHeader* header = centre->sendTableView()->refreshHeader();
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_TRUE(header->isVisibleOnScreen());
    EXPECT_TRUE(h.hasText(QStringLiteral("正在刷新数据中...")));
    expectNoFailedPage();
    h.screenshot(QStringLiteral("notification_centre_sent_loading"));

    slow.network->releaseAnswers();
    // The failure is checked only once no reply is pending and the header has stopped.
    ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty() && !header->isRefreshing(); }));
    h.settle();
    ASSERT_NO_FATAL_FAILURE(expectFailedPage(QStringLiteral("网络异常")));
    // The received tab has its own answer: its rows, and no page of the other tab's failure.
    chooseSegment(0);
    h.advance(1);
    EXPECT_TRUE(h.hasText(QStringLiteral("通知r1")));
    EXPECT_EQ(zvtest::shownReloadPage(h), nullptr);
    // Releases the held network at the end of the test.
    slow.network.reset();
}

// A list the school answered as empty keeps its own empty look, also when a reload of it fails.
TEST_F(FailedLoads, AListAnsweredEmptyKeepsItsEmptyLook)
{
    // Both lists are answered with empty pages; empty means answered, not failed.
    server().queueAnswer(kReceived, page({}));
    server().queueAnswer(kSent, page({}));
    openCentre(0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kReceived, 0) && answeredSince(kSent, 0); }));
    h.advance(1);
    expectNoFailedPage();
    // Each tab is checked in turn; the sent tab has to be chosen first.
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        if (tab == 1) {
            chooseSegment(1);
            h.settle();
        }
        ui::TableView* list = tab == 0 ? centre->receiveTableView() : centre->sendTableView();
        const QString path = tab == 0 ? kReceived : kSent;
        EXPECT_EQ(list->numberOfRowsInSection(tab), 0);
        expectNoFailedPage();
        // A failed reload of a list already answered as empty is reported as a toast, and the list
        // keeps its empty look with no page.
        server().queueFault(path, dev::Fault::Http500);
        const int before = server().requestCount(path);
        zvtest::pullDownOn(h, list);
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(path, before); }));
        h.settle();
        EXPECT_EQ(h.hudText(), QStringLiteral("网络异常")) << "the reload's failure is told";
        h.advance(ZVHUD::maximumToastDuration + 1);
        expectNoFailedPage();
        EXPECT_EQ(list->numberOfRowsInSection(tab), 0);
    }
    nav->popToRootViewControllerAnimated(false);
    h.settle();

    // Pickers and a search the school answered with nothing.
    server().queueAnswer(kClasses, {{"state", "1"}, {"grades", QJsonArray{}}});
    // Each picker gets an answer with an empty list and must show neither a page nor a toast.
    auto* classes = new ZVSendNotParentsViewController();
    show(classes);
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kClasses, 0); }));
    h.advance(1);
    expectNoFailedPage();
    EXPECT_TRUE(h.hudTexts().isEmpty());
    pop();

    server().queueAnswer(kGroups, {{"state", "1"}, {"groups", QJsonArray{}}});
    show(new ZVSendTeacherViewController());
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kGroups, 0); }));
    h.advance(1);
    expectNoFailedPage();
    pop();

    auto* search = new ZVSearchViewController();
    // Holds the search screen for the rest of the test; the two pickers are popped instead.
    ui::Strong<ZVSearchViewController> keep(search);
    show(search);
    // Queued after the screen is shown and before typing, as the search goes out when return is
    // pressed.
    server().queueAnswer(kSearch, {{"state", "1"}, {"users", QJsonArray{}}});
    typeSearch(search, QStringLiteral("无此人"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kSearch, 0); }));
    h.advance(1);
    EXPECT_TRUE(search->userArr().isEmpty());
    expectNoFailedPage();
    EXPECT_TRUE(h.hudTexts().isEmpty());
}

} // namespace NotificationFailedLoadsTest
