// Every list and page of the teacher's homework screens whose first load the school does not
// give: the page says why with 点击重新加载 where the content would be, each way of trying again
// (a tap on it, a pull-down where the list has one, the tab chosen again) shows the content as a
// first load does and takes the page away, and a list the school answers as empty keeps its own
// empty look.
#include "Button.h"
#include "ColumnTab.h"
#include "FailedLoadCases.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ZVCommitFrames.h"
#include "ZVCommituser.h"
#include "ZVCommonMethod.h"
#include "ZVHUD.h"
#include "ZVHomeWorkDetailViewController.h"
#include "ZVNavigationController.h"
#include "ZVWorkDetailTableViewCell.h"
#include "ZVWorkFiltrateViewController.h"
#include "ZVWorkManageViewController.h"

#include <QJsonArray>
#include <gtest/gtest.h>
#include <ostream>

namespace HomeworkFailedLoadTest {

const QString kList = QStringLiteral("workManager/getMyWorks");

using zvtest::Retry;

// The window the screens open in.
class HomeworkScreens : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    }

    std::unique_ptr<zvtest::ScreenHarness> h;
};

class FailedLoad;
using Screen = zvtest::FailedLoadCase<FailedLoad>;

class FailedLoad : public zvtest::FailedLoadTable<HomeworkScreens, FailedLoad> {
public:
    void openAsRoot(ui::ViewController* vc)
    {
        screen = vc;
        nav = new ZVNavigationController(vc);
        h->open(nav);
        h->settle();
    }
    void push(ui::ViewController* vc)
    {
        screen = vc;
        nav = new ZVNavigationController(new ui::ViewController());
        h->open(nav);
        nav->pushViewController(vc, false);
        h->settle();
    }
    // 作业管理 with its first tab loaded.
    void openManage()
    {
        openAsRoot(new ZVWorkManageViewController());
        ASSERT_TRUE(zvtest::waitUntil(
            [&] { return answeredSince(kList, 0) && !manage()->tableView()->refreshHeader()->isRefreshing(); }));
        h->settle();
    }
    void chooseTab(int tab)
    {
        h->tap(manage()->columnTab()->buttons()[tab]);
        h->settle();
    }
    ZVWorkManageViewController* manage() const { return qobject_cast<ZVWorkManageViewController*>(screen.data()); }
    template <class T> T* shown() const { return qobject_cast<T*>(screen.data()); }
    static bool rowsInView(const ui::TableView* table) { return !table->visibleCells().isEmpty(); }

    zvtest::ScreenHarness& window() { return *h; }
    ZVNavigationController* nav = nullptr;
    QPointer<ui::ViewController> screen;
};

TEST_P(FailedLoad, AFailedFirstLoadSaysWhyAndEachWayOfTryingAgainShowsTheContent)
{
    expectEachFailureTriedAgain(QStringLiteral("homework"));
}

TEST_P(FailedLoad, AListAnsweredEmptyKeepsItsOwnLook) { expectEmptyLook(); }

// Tried again, the list or page lays out as a first load does.
TEST_P(FailedLoad, WhatATryAgainShowsLaysOutAsAFirstLoad) { expectTriedAgainLaysOutAsAFirstLoad(); }

// A long answer of the demo's that has comments, as the completion detail hands it over.
std::shared_ptr<ZVCommituser> demoAnswer()
{
    auto commit = ZVModel::objectWithKeyValues<ZVCommituser>(QJsonValue(QJsonObject{{"answerId", "5001"},
                                                                                    {"workType", "4"},
                                                                                    {"studentName", "王小明"},
                                                                                    {"content", "我最喜欢第二段。"},
                                                                                    {"subTime", "1457056800000"}}));
    commit->role = ZVCommonMethod::currentRole();
    commit->scene = ZVWorkSceneList;
    commit->frames = ZVCommitFrames::framesFromCommituser(*commit);
    return commit;
}

// A tab of 作业管理, which tells every failure as "网络异常".
Screen manageTab(const char* name, int tab, const char16_t* empty)
{
    Screen s{name,
             "workManager/getMyWorks",
             u"网络异常",
             u"网络异常",
             {Retry::Tap, Retry::PullDown, Retry::TabAgain},
             {},
             [](FailedLoad& f) { f.openAsRoot(new ZVWorkManageViewController()); },
             [tab](FailedLoad& f) {
                 return !f.manage()->listOfTab(tab).isEmpty() && f.manage()->columnTab()->selectedIndex() == tab
                     && FailedLoad::rowsInView(f.manage()->tableView());
             },
             QJsonObject{{"state", "1"}, {"works", QJsonArray()}},
             [empty](FailedLoad& f) { return f.window().hasText(QString::fromUtf16(empty)); },
             [tab](FailedLoad& f) { f.chooseTab(tab); }};
    if (tab != 0) {
        s.before = [](FailedLoad& f) { f.openManage(); };
        s.open = [tab](FailedLoad& f) { f.chooseTab(tab); };
    }
    return s;
}

const Screen kScreens[] = {
    manageTab("manage_in_progress", 0, u"暂无进行中的作业"),
    manageTab("manage_preview", 1, u"您还没有布置过预习作业"),
    manageTab("manage_after_class", 2, u"您还没有布置过课后作业"),

    {"filter",
     "member/findTeacherClassAndSubject",
     u"网络异常",
     nullptr,
     {Retry::Tap},
     {},
     [](FailedLoad& f) { f.push(new ZVWorkFiltrateViewController()); },
     [](FailedLoad& f) {
         auto* vc = f.shown<ZVWorkFiltrateViewController>();
         return vc->subjectButtons().size() > 1 && vc->classButtons().size() > 1
             && vc->subjectButtons().last()->isVisibleOnScreen();
     },
     QJsonObject{{"state", "1"}, {"subjects", QJsonArray()}, {"classes", QJsonArray()}},
     [](FailedLoad& f) {
         // "全部" alone in each section.
         auto* vc = f.shown<ZVWorkFiltrateViewController>();
         return vc->subjectButtons().size() == 1 && vc->classButtons().size() == 1
             && f.window().findViewsWithText(QStringLiteral("全部")).size() == 2;
     }},

    {"answer_comments",
     "workManager/moreComment",
     u"网络异常",
     nullptr,
     {Retry::Tap},
     {},
     [](FailedLoad& f) {
         auto* vc = new ZVHomeWorkDetailViewController();
         vc->setCommit(demoAnswer());
         f.push(vc);
     },
     [](FailedLoad& f) {
         auto* vc = f.shown<ZVHomeWorkDetailViewController>();
         return !vc->comments().isEmpty() && FailedLoad::rowsInView(vc->tableView()) && vc->cell()->isVisibleOnScreen();
     },
     QJsonObject{{"state", "1"}, {"moreCommentList", QJsonArray()}},
     [](FailedLoad& f) {
         // The answer with no comment under it.
         auto* vc = f.shown<ZVHomeWorkDetailViewController>();
         return vc->tableView()->numberOfRowsInSection(0) == 0 && vc->cell()->isVisibleOnScreen()
             && f.window().hasText(QStringLiteral("王小明"));
     }},
};

INSTANTIATE_TEST_SUITE_P(HomeworkLists, FailedLoad, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

// A tab says only what it failed to load itself: the others show their homework, and back on
// it, it asks again.
class ManageTabs : public HomeworkScreens {
protected:
    void chooseTab(int tab)
    {
        h->tap(manage->columnTab()->buttons()[tab]);
        h->settle();
    }
    ZVWorkManageViewController* manage = nullptr;
};

TEST_F(ManageTabs, ATabsFailureShowsOnThatTabAlone)
{
    h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
    manage = new ZVWorkManageViewController();
    h->open(new ZVNavigationController(manage));
    ASSERT_TRUE(
        zvtest::waitUntil([&] { return answeredSince(kList, 0) && !manage->tableView()->refreshHeader()->isRefreshing(); }));
    server().queueFault(kList, dev::Fault::Http500);
    int before = server().requestCount(kList);
    chooseTab(1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, before); }));
    h->advance(ZVHUD::maximumToastDuration + 1);
    ASSERT_NE(zvtest::shownReloadPage(*h), nullptr);

    chooseTab(0);
    h->advance(1);
    EXPECT_EQ(zvtest::shownReloadPage(*h), nullptr);
    EXPECT_FALSE(h->hasText(QStringLiteral("点击重新加载")));
    EXPECT_FALSE(manage->tableView()->visibleCells().isEmpty());

    before = server().requestCount(kList);
    chooseTab(1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kList, before); }));
    h->advance(1);
    EXPECT_EQ(zvtest::shownReloadPage(*h), nullptr);
    EXPECT_FALSE(manage->listOfTab(1).isEmpty());
    EXPECT_EQ(server().lastRequest(kList).keys.value("workStatus").toInt(), 2);
}

} // namespace HomeworkFailedLoadTest
