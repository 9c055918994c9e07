// The homework list of students and parents against the local server: the menu row opens it,
// the keys each tab sends, the empty pages, the parent's children and the answers that arrive
// too late to count.
#include "Button.h"
#include "NavigationController.h"
#include "RefreshHeader.h"
#include "ShellSupport.h"
#include "TabOffsets.h"
#include "TestSupport.h"
#include "ZVCloudHomeworkViewController.h"
#include "ZVCloudWorkScreens.h"
#include "ZVDefaultPageView.h"
#include "ZVSelectController.h"
#include "ZVSubmitHomeWorkViewController.h"
#include "ZVWorkTextView.h"
#include "model/DevHomeworkStore.h"
#include "ZVWorkDetailViewController.h"
#include "ZVWorkListTableViewCell.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace ZVCloudHomeworkViewControllerTest {

const QString kList = QStringLiteral("cloudWork/GetCloudWorks");
const QString kChildren = QStringLiteral("member/getChildByParentId");

QJsonObject work(const QString& id, const QString& type, const QString& publishTime)
{
    return {{"workId", id},      {"workType", type},      {"context", QStringLiteral("作业%1").arg(id)},
            {"userId", "10001"}, {"userName", "王老师"}, {"publishTime", publishTime}};
}
QJsonObject page(const QJsonArray& works) { return {{"state", "1"}, {"works", works}}; }

class CloudHomework : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        registerCloudWorkScreens();
    }
    // Signs in and opens the home, whose first menu screen is this list.
    void open(const QString& account)
    {
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        ASSERT_TRUE(signIn(account));
        home = shelltest::openHome(*h);
        vc = qobject_cast<ZVCloudHomeworkViewController*>(shelltest::shownScreen(home));
        ASSERT_NE(vc, nullptr);
    }
    void waitRequests(int n)
    {
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kList) >= n; }));
        ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->tableView()->refreshHeader()->isRefreshing(); }));
        h->settle();
    }
    std::unique_ptr<zvtest::ScreenHarness> h;
    shelltest::Home home;
    ZVCloudHomeworkViewController* vc = nullptr;
};

TEST_F(CloudHomework, AStudentsListLoadsOnceWithTheFirstTabAndTheOwnId)
{
    open(QStringLiteral("student"));
    waitRequests(1);
    EXPECT_EQ(vc->title(), QStringLiteral("云作业"));
    EXPECT_EQ(vc->navConButton(), nullptr);
    ASSERT_EQ(server().requestCount(kList), 1);
    const QJsonObject keys = server().lastRequest(kList).keys;
    EXPECT_EQ(keys.value(QStringLiteral("workStatus")), QJsonValue(QStringLiteral("1")));
    EXPECT_EQ(keys.value(QStringLiteral("timeline")), QJsonValue(QStringLiteral("0")));
    EXPECT_EQ(keys.value(QStringLiteral("studentId")).toString(), vc->currentStudentId());
    EXPECT_FALSE(vc->currentStudentId().isEmpty());
    EXPECT_FALSE(vc->listOfTab(0).isEmpty());
    EXPECT_TRUE(h->hasText(QStringLiteral("待完成")));
    h->screenshot(QStringLiteral("cloudwork_list_student"));
}

TEST_F(CloudHomework, EachTabSendsItsCodeAndShowsItsEmptyPage)
{
    struct Case {
        int tab;
        const char* status;
        const char16_t* empty;
    };
    const Case cases[] = {{1, "2", u"还没有预习题目"}, {2, "3", u"暂无作业"}, {0, "1", u"近期没有作业"}};
    open(QStringLiteral("student"));
    waitRequests(1);
    int expected = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        server().queueAnswer(kList, page({}));
        if (c.tab == 0) {
            // The first tab holds records: it comes back without a request until pulled down.
            h->tap(vc->columnTab()->buttons()[0]);
            h->settle();
            EXPECT_EQ(server().requestCount(kList), expected);
            vc->tableView()->refreshHeader()->beginRefreshing();
        } else {
            h->tap(vc->columnTab()->buttons()[c.tab]);
        }
        waitRequests(++expected);
        const QJsonObject keys = server().lastRequest(kList).keys;
        EXPECT_EQ(keys.value(QStringLiteral("workStatus")), QJsonValue(QLatin1String(c.status)));
        EXPECT_EQ(keys.value(QStringLiteral("timeline")), QJsonValue(QStringLiteral("0")));
        EXPECT_TRUE(vc->listOfTab(c.tab).isEmpty());
        EXPECT_TRUE(h->hasText(QString::fromUtf16(c.empty)));
    }
}

// The tabs share one table: a tab opens at its top the first time, and afterwards where that
// tab itself was left, never where another tab was scrolled to.
TEST_F(CloudHomework, EachTabOpensAtItsTopOrWhereItWasLeft)
{
    open(QStringLiteral("student"));
    waitRequests(1);
    int page = 0;
    ASSERT_NO_FATAL_FAILURE(zvtest::expectTabsOpenWhereTheyWereLeft(*h, vc->columnTab(), vc->tableView(), 1, 2, [&] {
        server().queueAnswer(kList, zvtest::longPageOfWorks(QString::number(7 + page++)));
    }));
    EXPECT_EQ(vc->listOfTab(1).size(), 10);
    EXPECT_EQ(vc->listOfTab(2).size(), 10);
    EXPECT_EQ(server().requestCount(kList), 3);
}

TEST_F(CloudHomework, ASynchronousClassroomTaskShowsOnlyTheHint)
{
    server().queueAnswer(kList, page({work("1", "3", "1490000000000"), work("2", "1", "1480000000000")}));
    open(QStringLiteral("student"));
    waitRequests(1);
    ASSERT_EQ(vc->listOfTab(0).size(), 2);
    EXPECT_TRUE(h->hasText(QStringLiteral("同步课堂,请到网页端交作业")));
    EXPECT_EQ(dynamic_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({0, 0})), nullptr);
    EXPECT_NE(dynamic_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({1, 0})), nullptr);
    // The detail is opened with the record's keys and the student's id, in this order.
    const QJsonObject param = vc->paramForFinishDetailWithIndex(1);
    EXPECT_EQ(param.value(QStringLiteral("workId")).toString(), QStringLiteral("2"));
    EXPECT_EQ(param.value(QStringLiteral("workType")).toString(), QStringLiteral("1"));
    EXPECT_EQ(param.value(QStringLiteral("pubUserId")).toString(), QStringLiteral("10001"));
    EXPECT_EQ(param.value(QStringLiteral("studentId")).toString(), vc->currentStudentId());
    h->screenshot(QStringLiteral("cloudwork_list_classroom"));

    // The card's detail button opens the detail with those keys.
    auto* card = static_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({1, 0}));
    ui::Button* open = card->checkDetail()->isHidden() ? card->startLearn() : card->checkDetail();
    ASSERT_TRUE(h->tap(open));
    h->advance(1);
    auto* detail = qobject_cast<ZVWorkDetailViewController*>(vc->navigationController()->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->param(), param);
}

TEST_F(CloudHomework, AParentsListFollowsTheFirstChildAndTheChosenOne)
{
    server().queueAnswer(kChildren, {{"state", "1"},
                                     {"childs", QJsonArray{QJsonObject{{"studentId", "s1"}, {"studentName", "小明"}},
                                                           QJsonObject{{"studentId", "s2"}, {"studentName", "小红"}}}}});
    open(QStringLiteral("parent"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->currentStudentId() == u"s1"; }));
    waitRequests(1);
    // No list goes out before the children are known: the one list asked for is the first child's.
    const auto requests = server().requests(kList);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().keys.value(QStringLiteral("studentId")).toString(), QStringLiteral("s1"));
    EXPECT_EQ(server().lastRequest(kChildren).keys.value(QStringLiteral("parentId")).toString(),
              server().lastRequest(kChildren).keys.value(QStringLiteral("userId")).toString());
    ASSERT_NE(vc->navConButton(), nullptr);
    EXPECT_TRUE(h->hasText(QStringLiteral("小明")));
    EXPECT_EQ(vc->selectController()->datas(), QStringList({QStringLiteral("小明"), QStringLiteral("小红")}));
    h->screenshot(QStringLiteral("cloudwork_list_parent"));

    h->tap(vc->navConButton());
    h->advance(1);
    EXPECT_FALSE(vc->selectController()->view()->isHidden());
    server().queueAnswer(kList, page({work("9", "1", "1490000000000")}));
    h->tap(vc->selectController()->view()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->listOfTab(0).size() == 1; }));
    h->advance(1);
    EXPECT_TRUE(vc->selectController()->view()->isHidden());
    EXPECT_EQ(server().lastRequest(kList).keys.value(QStringLiteral("studentId")).toString(), QStringLiteral("s2"));
    EXPECT_TRUE(h->hasText(QStringLiteral("小红")));
    ASSERT_EQ(vc->listOfTab(0).size(), 1);
    EXPECT_EQ(vc->listOfTab(0)[0]->taskId(), QStringLiteral("9"));
}

// The demo parent has two children in two classes: each one chosen brings that child's homework.
TEST_F(CloudHomework, TheDemoParentSwitchesBetweenTwoChildrenAndSeesEachOnesList)
{
    open(QStringLiteral("parent"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->currentStudentId() == u"20001"; }));
    waitRequests(1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->listOfTab(0).isEmpty(); }));
    const auto ids = [&] {
        QStringList out;
        for (const auto& w : vc->listOfTab(0))
            out.append(w->taskId());
        return out;
    };
    EXPECT_TRUE(ids().contains(QStringLiteral("9001")));
    EXPECT_FALSE(ids().contains(QStringLiteral("9009")));
    EXPECT_EQ(vc->selectController()->datas(), QStringList({QStringLiteral("李小明"), QStringLiteral("李小雨")}));

    h->tap(vc->navConButton());
    h->advance(1);
    h->tap(vc->selectController()->view()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(zvtest::waitUntil([&] { return ids() == QStringList{QStringLiteral("9009")}; })) << ids().join(u',').toStdString();
    h->advance(1);
    EXPECT_EQ(server().lastRequest(kList).keys.value(QStringLiteral("studentId")).toString(), QStringLiteral("240106"));
    EXPECT_TRUE(h->hasText(QStringLiteral("李小雨")));
    h->screenshot(QStringLiteral("cloudwork_list_parent_second_child"));

    h->tap(vc->navConButton());
    h->advance(1);
    h->tap(vc->selectController()->view()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(zvtest::waitUntil([&] { return ids().contains(QStringLiteral("9001")); }));
    EXPECT_FALSE(ids().contains(QStringLiteral("9009")));
}

// The demo parent's two children are in different classes: 9009 is 李小雨's alone. However the
// parent moves between tabs and children, each tab lists only the homework of the child named in
// the title, and its first card opens that child's homework.
TEST_F(CloudHomework, EveryTabListsOnlyTheNamedChildsHomeworkWhichOpens)
{
    const QString xiaoming = QStringLiteral("李小明"), xiaoyu = QStringLiteral("李小雨");
    struct Step {
        const char* what;
        int tab;             // the tab tapped, or −1
        const QString* child; // the child chosen from the title, or null
    };
    const Step steps[] = {
        {"李小雨 on 待完成", -1, &xiaoyu},      {"her 作业", 2, nullptr},           {"her 预习", 1, nullptr},
        {"李小明 on 预习", -1, &xiaoming},     {"his 作业", 2, nullptr},           {"his 待完成", 0, nullptr},
        {"李小雨 on 待完成", -1, &xiaoyu},      {"her 作业 again", 2, nullptr},     {"李小明 on 作业", -1, &xiaoming},
        {"his 预习", 1, nullptr},
    };
    open(QStringLiteral("parent"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->currentStudentId() == u"20001"; }));
    waitRequests(1);
    const auto shownTab = [&] { return vc->columnTab()->selectedIndex(); };
    // Loaded: the tab holds records or says it has none.
    const auto loaded = [&] {
        return !vc->tableView()->refreshHeader()->isRefreshing()
               && (!vc->listOfTab(int(shownTab())).isEmpty() || (vc->pageView() && vc->pageView()->superview()));
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.child) {
            h->tap(vc->navConButton());
            h->advance(1);
            h->tap(vc->selectController()->view()->cellForRowAtIndexPath({*step.child == xiaoming ? 0 : 1, 0}));
        } else {
            h->tap(vc->columnTab()->buttons()[step.tab]);
        }
        h->advance(1);
        ASSERT_TRUE(zvtest::waitUntil([&] { return loaded(); }));
        h->settle();
        const bool her = vc->navConButton()->currentTitle() == xiaoyu;
        EXPECT_EQ(vc->currentStudentId(), her ? QStringLiteral("240106") : QStringLiteral("20001"));
        const auto& list = vc->listOfTab(int(shownTab()));
        for (const auto& w : list)
            EXPECT_EQ(w->taskId() == u"9009", her) << w->taskId().toStdString();
        if (list.isEmpty() || list[0]->taskType() == u"3")
            continue;
        // The first card opens its homework for the child named.
        auto* card = dynamic_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(h->tap(card->checkDetail()->isHidden() ? card->startLearn() : card->checkDetail()));
        h->advance(1);
        auto* detail = qobject_cast<ZVWorkDetailViewController*>(vc->navigationController()->topViewController());
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(zvtest::waitUntil([&] { return detail->hasData() || (!h->hudText().isEmpty() && h->hudText() != u"加载中..."); }));
        EXPECT_TRUE(detail->hasData()) << h->hudText().toStdString();
        EXPECT_EQ(detail->param().value(QStringLiteral("studentId")).toString(), vc->currentStudentId());
        vc->navigationController()->popViewControllerAnimated(false);
        h->advance(1);
    }
}

// A student hands in from the detail, by way of its classmates' tab: coming back, both tabs of
// the detail and the list show the homework handed in, without a pull.
TEST_F(CloudHomework, AHandInShowsInTheDetailsTabsAndInTheListItReturnsTo)
{
    // A text-only homework of the student's class, the newest of all.
    server().withState([](dev::DevState& s) {
        dev::DevHomework w;
        w.workId = QStringLiteral("7701");
        w.publisherId = QStringLiteral("10001");
        w.workType = QStringLiteral("4");
        w.subjectId = QStringLiteral("1");
        w.content = QStringLiteral("写一句秋天的话");
        w.requireCommitType = QStringLiteral("0");
        w.classIds = {QStringLiteral("302")};
        w.publishTime = s.now() - 60 * 1000;
        w.deadline = s.now() + 24 * 3600 * 1000;
        dev::DevHomeworkStore(s).add(w);
    });
    open(QStringLiteral("student"));
    waitRequests(1);
    ASSERT_FALSE(vc->listOfTab(0).isEmpty());
    ASSERT_EQ(vc->listOfTab(0)[0]->taskId(), QStringLiteral("7701"));
    auto* card = dynamic_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(h->tap(card->startLearn()));
    h->advance(1);
    auto* nav = vc->navigationController();
    auto* detail = qobject_cast<ZVWorkDetailViewController*>(nav->topViewController());
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return detail->hasData(); }));
    h->settle();

    // Classmates' answers wait for one's own: the prompt leads to the hand-in.
    h->tap(detail->workExchangeButton());
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h->advance(0.5);
        return detail->mainTableView()->isHidden();
    }));
    ASSERT_TRUE(h->tap(detail->startButton()));
    h->advance(1);
    auto* handIn = qobject_cast<ZVSubmitHomeWorkViewController*>(nav->topViewController());
    ASSERT_NE(handIn, nullptr);
    h->typeText(handIn->textView()->textView(), QStringLiteral("秋天的雨是一把钥匙"));
    h->tap(handIn->submitButton());
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h->advance(0.5);
        return nav->topViewController() == detail && detail->isFinish();
    }));
    // The toasts ("提交成功", "加载中...") are gone before the tabs are tapped.
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h->advance(0.5);
        return (!detail->mainTableView()->refreshHeader() || !detail->mainTableView()->refreshHeader()->isRefreshing())
               && h->hudText().isEmpty();
    }));
    h->settle();
    // The classmates' tab no longer asks for the hand-in (its prompt lies behind the list): it
    // lists the own answer, which nobody else's follows yet.
    EXPECT_FALSE(detail->mainTableView()->isHidden());
    ASSERT_EQ(detail->commits().size(), 1);
    EXPECT_EQ(detail->commits().first()->userId, QStringLiteral("20001"));
    EXPECT_FALSE(h->hasText(QStringLiteral("同学的作业")));
    h->screenshot(QStringLiteral("cloudwork_detail_classmates_after_hand_in"));
    ASSERT_TRUE(h->tap(detail->writeWorkButton()));
    h->settle();
    EXPECT_TRUE(h->hasText(QStringLiteral("【我提交的作业】")));
    EXPECT_TRUE(h->hasText(QStringLiteral("秋天的雨是一把钥匙")));
    EXPECT_FALSE(h->hasText(QStringLiteral("交作业")));

    // Back on the list: it is no longer to be done, and "作业" offers its detail.
    nav->popViewControllerAnimated(false);
    h->advance(1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->tableView()->refreshHeader()->isRefreshing() && !vc->listOfTab(0).isEmpty(); }));
    h->settle();
    for (const auto& w : vc->listOfTab(0))
        EXPECT_NE(w->taskId(), QStringLiteral("7701"));
    h->tap(vc->columnTab()->buttons()[2]);
    waitRequests(server().requestCount(kList));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->listOfTab(2).isEmpty(); }));
    h->settle();
    ASSERT_EQ(vc->listOfTab(2)[0]->taskId(), QStringLiteral("7701"));
    card = dynamic_cast<ZVWorkListTableViewCell*>(vc->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->checkDetail()->isVisibleOnScreen());
    EXPECT_FALSE(card->startLearn()->isVisibleOnScreen());
}

TEST_F(CloudHomework, PagesAskedForTwoChildrenAtOnceLeaveTheChosenChildsPage)
{
    server().queueAnswer(kChildren, {{"state", "1"},
                                     {"childs", QJsonArray{QJsonObject{{"studentId", "s1"}, {"studentName", "小明"}},
                                                           QJsonObject{{"studentId", "s2"}, {"studentName", "小红"}}}}});
    open(QStringLiteral("parent"));
    // The first child's page, asked for once the children are in, is answered before the test
    // asks again: a page still on its way would be the one the refresh waits for.
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, 0); }));
    waitRequests(1);
    // Before the children came no list was asked for: a parent's list is a child's.
    EXPECT_EQ(server().requestCount(kList), 1);
    EXPECT_EQ(server().lastRequest(kList).keys.value("studentId").toString(), QStringLiteral("s1"));
    // Each page names the child it was asked for. The local server answers in the order asked,
    // so this checks the end state, not a reply overtaken by a later one.
    server().registerHandler(kList, [](const dev::DevRequest& r, dev::DevState&) {
        const QString child = r.keys.value(QStringLiteral("studentId")).toString();
        return dev::DevResponse::json(page({work(child, "1", "1490000000000")}));
    });
    // Both requests are out before the server answers the first.
    server().withState([&](dev::DevState&) {
        vc->tableView()->refreshHeader()->beginRefreshing();
        h->settle();
        h->tap(vc->navConButton());
        h->advance(1);
        h->tap(vc->selectController()->view()->cellForRowAtIndexPath({1, 0}));
        h->settle();
    });
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kList) == 3; }));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->tableView()->refreshHeader()->isRefreshing(); }));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->listOfTab(0).isEmpty() && vc->listOfTab(0)[0]->taskId() == u"s2"; }));
    h->advance(1);
    ASSERT_EQ(vc->listOfTab(0).size(), 1);
    EXPECT_EQ(vc->listOfTab(0)[0]->taskId(), QStringLiteral("s2"));
}

} // namespace ZVCloudHomeworkViewControllerTest
