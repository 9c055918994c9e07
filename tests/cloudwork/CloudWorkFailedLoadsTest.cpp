// Every list and page of the students' and parents' homework whose first load fails: the page
// says why with "点击重新加载" where the rows would be, each way of trying again (a tap, a
// pull-down, the tab chosen again) shows what a first load shows, and a list the school answered
// as empty keeps its own empty look.
#include "Button.h"
#include "Label.h"
#include "NotificationCenter.h"
#include "RefreshHeader.h"
#include "ReloadPages.h"
#include "ShellSupport.h"
#include "TableView.h"
#include "TestSupport.h"
#include "UnreliableNetwork.h"
#include "WorkDetailTest.h"
#include "ZVCloudHomeworkViewController.h"
#include "ZVCloudWorkScreens.h"
#include "ZVConfig.h"
#include "ZVDefaultPageView.h"
#include "ZVHUD.h"
#include "ZVSelectController.h"
#include "ColumnTab.h"

#include <QJsonArray>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

namespace CloudWorkFailedLoadsTest {

const QString kList = QStringLiteral("cloudWork/GetCloudWorks");
const QString kChildren = QStringLiteral("member/getChildByParentId");
const QString kExchange = QStringLiteral("cloudWork/GetWorkCommunation");

QJsonObject listPage(const QString& id)
{
    const QJsonObject work{{"workId", id},      {"workType", "1"},        {"context", QStringLiteral("作业%1").arg(id)},
                           {"userId", "10001"}, {"userName", "王老师"}, {"publishTime", "1490000000000"}};
    return {{"state", "1"}, {"works", QJsonArray{work}}};
}

using Way = zvtest::Retry;

class CloudWorkFailedLoads : public WorkDetailTest {
protected:
    // The home of the account, whose first menu screen is 云作业.
    void openHomework(const QString& account)
    {
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        ASSERT_TRUE(signIn(account));
        home = shelltest::openHome(*h);
        list = qobject_cast<ZVCloudHomeworkViewController*>(shelltest::shownScreen(home));
        ASSERT_NE(list, nullptr);
    }
    void waitListIdle()
    {
        ASSERT_TRUE(zvtest::waitUntil([&] {
            return pendingReplies().isEmpty() && !list->tableView()->refreshHeader()->isRefreshing() && h->hudText() != u"加载中...";
        }));
        h->settle();
    }
    void chooseTab(int tab) { ASSERT_TRUE(h->tap(list->columnTab()->buttons().at(tab))); }
    void chooseChild(int row)
    {
        ASSERT_TRUE(h->tap(list->navConButton()));
        h->advance(1);
        ASSERT_TRUE(h->tap(list->selectController()->view()->cellForRowAtIndexPath({row, 0})));
    }
    // The student's own answer to 9001, once, so that 作业交流 lists answers.
    void handInBehind()
    {
        if (!std::exchange(handedIn, true))
            handInTheStudentsAnswer();
    }
    // The failed page of the window says `reason` and offers another try, under no busy message.
    void expectFailedPage(const QString& reason)
    {
        h->advance(ZVHUD::maximumToastDuration + 1);
        ASSERT_NE(zvtest::shownReloadPage(*h), nullptr) << "no page says the load failed";
        EXPECT_EQ(zvtest::shownReloadReason(*h), reason);
        EXPECT_TRUE(h->hasText(QStringLiteral("点击重新加载")));
        EXPECT_TRUE(h->hudTexts().isEmpty());
    }
    void expectNoFailedPage()
    {
        EXPECT_EQ(zvtest::shownReloadPage(*h), nullptr);
        EXPECT_FALSE(h->hasText(QStringLiteral("点击重新加载")));
    }

    shelltest::Home home;
    ZVCloudHomeworkViewController* list = nullptr;
    bool handedIn = false;
};

// A screen whose first load is made to fail: how it is opened up to that load, the ways it can
// be tried again, and what shows once a try succeeded.
struct Screen {
    const char* what;
    QString path;
    dev::Fault fault;
    QString reason;
    std::vector<Way> ways;
    // Opens the screen, calling `fail` just before the load that is to fail goes out.
    std::function<void(const std::function<void()>& fail)> open;
    // Where a pull-down and a choice of the tab again go.
    std::function<ui::View*()> pulled;
    std::function<void()> tabAgain;
    // Queued before the try, what that try's answer shows; then whether it shows.
    std::function<void()> prepare;
    std::function<bool()> shown;
};

TEST_F(CloudWorkFailedLoads, AFailedFirstLoadSaysWhyAndEachWayOfTryingAgainShowsTheData)
{
    const auto homeworkTab = [&](const char* what, const QString& account, int tab, dev::Fault fault) {
        return Screen{what, kList, fault, QStringLiteral("网络异常"), {Way::Tap, Way::PullDown, Way::TabAgain},
                      [&, account, tab](const std::function<void()>& fail) {
                          if (tab == 0) {
                              fail();
                              ASSERT_NO_FATAL_FAILURE(openHomework(account));
                              return;
                          }
                          // The tab's load fails; the first tab's, before it, came.
                          ASSERT_NO_FATAL_FAILURE(openHomework(account));
                          ASSERT_NO_FATAL_FAILURE(waitListIdle());
                          fail();
                          ASSERT_NO_FATAL_FAILURE(chooseTab(tab));
                      },
                      [&] { return static_cast<ui::View*>(list->tableView()); },
                      [&, tab] { chooseTab(tab); },
                      [&] { server().queueAnswer(kList, listPage(QStringLiteral("77"))); },
                      [&] { return h->hasText(QStringLiteral("作业77")) && !list->tableView()->refreshHeader()->isRefreshing(); }};
    };
    std::vector<Screen> screens = {
        homeworkTab("云作业 待完成, the school away", QStringLiteral("student"), 0, dev::Fault::Http500),
        homeworkTab("云作业 预习, refused", QStringLiteral("student"), 1, dev::Fault::Refusal),
        homeworkTab("云作业 作业, the answer dropped", QStringLiteral("student"), 2, dev::Fault::Drop),
        {"云作业's children of a parent", kChildren, dev::Fault::Http500, QStringLiteral("网络异常"),
         {Way::Tap, Way::PullDown, Way::TabAgain},
         [&](const std::function<void()>& fail) {
             fail();
             ASSERT_NO_FATAL_FAILURE(openHomework(QStringLiteral("parent")));
         },
         [&] { return static_cast<ui::View*>(list->tableView()); },
         [&] { chooseTab(0); },
         [] {},
         [&] {
             return h->hasText(QStringLiteral("李小明")) && !list->listOfTab(0).isEmpty()
                 && !list->tableView()->refreshHeader()->isRefreshing() && pendingReplies().isEmpty();
         }},
        {"云作业 of a parent's other child", kList, dev::Fault::Refusal, QStringLiteral("网络异常"),
         {Way::Tap, Way::PullDown, Way::TabAgain},
         [&](const std::function<void()>& fail) {
             ASSERT_NO_FATAL_FAILURE(openHomework(QStringLiteral("parent")));
             ASSERT_TRUE(zvtest::waitUntil([&] { return !list->listOfTab(0).isEmpty(); }));
             ASSERT_NO_FATAL_FAILURE(waitListIdle());
             fail();
             ASSERT_NO_FATAL_FAILURE(chooseChild(1));
         },
         [&] { return static_cast<ui::View*>(list->tableView()); },
         [&] { chooseTab(0); },
         [] {},
         [&] {
             // The other child's own homework, under that child's name.
             return h->hasText(QStringLiteral("李小雨")) && !list->listOfTab(0).isEmpty()
                 && list->listOfTab(0).first()->taskId() == u"9009" && !list->tableView()->refreshHeader()->isRefreshing();
         }},
        {"作业交流", kExchange, dev::Fault::Http500, QStringLiteral("网络异常"), {Way::Tap, Way::PullDown, Way::TabAgain},
         [&](const std::function<void()>& fail) {
             ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("student"), QStringLiteral("9001"), QStringLiteral("4")));
             handInBehind();
             fail();
             h->tap(vc->workExchangeButton());
         },
         [&] { return static_cast<ui::View*>(vc->mainTableView()); },
         [&] { h->tap(vc->workExchangeButton()); },
         [] {},
         [&] { return vc->commits().size() == 3 && h->hudText().isEmpty() && !vc->mainTableView()->refreshHeader()->isRefreshing(); }},
    };
    for (const Screen& s : screens) {
        for (const Way way : s.ways) {
            SCOPED_TRACE(std::string(s.what) + ", tried again by " + zvtest::retryName(way));
            int before = 0;
            ASSERT_NO_FATAL_FAILURE(s.open([&] {
                server().queueFault(s.path, s.fault, s.reason);
                before = server().requestCount(s.path);
            }));
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(s.path, before); }));
            h->settle();
            ASSERT_NO_FATAL_FAILURE(expectFailedPage(s.reason));
            if (way == Way::Tap)
                h->screenshot(QStringLiteral("cloudwork_failed_load_%1").arg(&s - screens.data()));

            s.prepare();
            const int tries = server().requestCount(s.path);
            ASSERT_TRUE(zvtest::triedAgain(*h, way, s.pulled, [&](bool) { s.tabAgain(); }, [&] {
                return server().requestCount(s.path) > tries && pendingReplies().isEmpty() && s.shown();
            }));
            h->advance(1);
            expectNoFailedPage();
            EXPECT_FALSE(h->hasText(s.reason));
            h.reset();
            server().clearRequests();
        }
    }
}

// A slow school: the child chosen shows that its list loads (the pull-down's spinner) rather
// than an empty list, and when it fails, the page under the new child's name says so.
TEST_F(CloudWorkFailedLoads, AChildChosenOnASlowSchoolShowsItsListLoadingThenWhyItFailed)
{
    ASSERT_NO_FATAL_FAILURE(openHomework(QStringLiteral("parent")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !list->listOfTab(0).isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(waitListIdle());
    zvtest::HeldRoute slow = zvtest::heldRoute(server(), kList);
    ZVConfig::setOpenApiURL(slow.url);
    server().queueFault(kList, dev::Fault::Http500);
    ASSERT_NO_FATAL_FAILURE(chooseChild(1));
    ASSERT_TRUE(zvtest::waitUntil([&] { return slow.network->answersHeld() == 1; }));
    h->advance(1);
    EXPECT_TRUE(list->tableView()->refreshHeader()->isRefreshing());
    EXPECT_TRUE(list->tableView()->refreshHeader()->isVisibleOnScreen());
    EXPECT_TRUE(list->listOfTab(0).isEmpty());
    EXPECT_TRUE(h->hasText(QStringLiteral("李小雨")));
    expectNoFailedPage();
    h->screenshot(QStringLiteral("cloudwork_child_loading"));

    slow.network->releaseAnswers();
    ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty() && !list->tableView()->refreshHeader()->isRefreshing(); }));
    h->settle();
    ASSERT_NO_FATAL_FAILURE(expectFailedPage(QStringLiteral("网络异常")));
    EXPECT_TRUE(h->hasText(QStringLiteral("李小雨")));
    slow.network.reset();
}

// A parent's list is a child's: while the children are on their way, a reload asked meanwhile (a
// hand-in told from elsewhere) waits for them and asks for no list without a child.
TEST_F(CloudWorkFailedLoads, AReloadWhileAParentsChildrenAreOnTheirWayAsksForTheChildsListOnly)
{
    zvtest::HeldRoute slow = zvtest::heldRoute(server(), kChildren);
    ZVConfig::setOpenApiURL(slow.url);
    ASSERT_NO_FATAL_FAILURE(openHomework(QStringLiteral("parent")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return slow.network->answersHeld() == 1; }));
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("RequestCloudWorkDetailData"));
    h->advance(1);
    EXPECT_TRUE(pendingReplies().filter(kList).isEmpty()) << pendingReplies().join(u' ').toStdString();
    EXPECT_EQ(server().requestCount(kList), 0);

    slow.network->releaseAnswers();
    ASSERT_TRUE(zvtest::waitUntil([&] { return !list->listOfTab(0).isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(waitListIdle());
    EXPECT_EQ(server().requestCount(kList), 1);
    EXPECT_FALSE(server().lastRequest(kList).keys.value("studentId").toString().isEmpty());
    expectNoFailedPage();
    slow.network.reset();
}

// A list the school answered as empty keeps its own empty look: no page of a failure.
TEST_F(CloudWorkFailedLoads, AListAnsweredEmptyKeepsItsEmptyLook)
{
    const QJsonObject none{{"state", "1"}, {"works", QJsonArray{}}};
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        if (tab == 0)
            server().queueAnswer(kList, none);
        ASSERT_NO_FATAL_FAILURE(openHomework(QStringLiteral("student")));
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, 0); }));
        ASSERT_NO_FATAL_FAILURE(waitListIdle());
        if (tab > 0) {
            server().queueAnswer(kList, none);
            ASSERT_NO_FATAL_FAILURE(chooseTab(tab));
            ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kList) >= 2; }));
            ASSERT_NO_FATAL_FAILURE(waitListIdle());
        }
        ASSERT_NE(list->pageView(), nullptr);
        EXPECT_TRUE(list->pageView()->isVisibleOnScreen());
        expectNoFailedPage();
        // A pull-down that fails leaves the empty look as the school gave it.
        server().queueFault(kList, dev::Fault::Http500);
        const int before = server().requestCount(kList);
        list->tableView()->refreshHeader()->beginRefreshing();
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, before); }));
        ASSERT_NO_FATAL_FAILURE(waitListIdle());
        EXPECT_TRUE(list->pageView()->isVisibleOnScreen());
        expectNoFailedPage();
        h.reset();
        server().clearRequests();
    }

    // Nobody else answered an open homework: 作业交流's own page.
    ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("student"), QStringLiteral("9001"), QStringLiteral("4")));
    server().queueAnswer(kExchange, {{"state", "1"}, {"theirWorks", QJsonArray{}}});
    h->tap(vc->workExchangeButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kExchange, 0) && h->hudText().isEmpty(); }));
    h->settle();
    ASSERT_NE(vc->pageView(), nullptr);
    EXPECT_TRUE(vc->pageView()->isVisibleOnScreen());
    expectNoFailedPage();
    server().queueFault(kExchange, dev::Fault::Http500);
    zvtest::pullDownOn(*h, vc->mainTableView());
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kExchange, 1) && h->hudText() != u"加载中..."; }));
    h->advance(ZVHUD::maximumToastDuration + 1);
    ASSERT_NE(vc->pageView(), nullptr);
    EXPECT_TRUE(vc->pageView()->isVisibleOnScreen());
    expectNoFailedPage();
}

} // namespace CloudWorkFailedLoadsTest
