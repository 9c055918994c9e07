// The school and area picker: the demo teacher's cities, the districts a tapped row adds, the
// filter tabs, failed loads, and the title-bar buttons.
#include "BarButtonItem.h"
#include "Button.h"
#include "DetailTest.h"
#include "Label.h"
#include "NavigationItem.h"
#include "ReloadPages.h"
#include "ZVChooseAreaTableViewCell.h"
#include "ZVHUD.h"
#include "TextField.h"
#include "ZVPendingViewController.h"
#include "ZVSearchViewController.h"
#include "ZVSendSchoolViewController.h"

namespace ZVSendSchoolTest {

using namespace notificationtest;
using Screen = ZVSendSchoolViewController;

class SchoolPicker : public DetailTest {
protected:
    // Pushes the picker by class name with no arguments, naming member/GetGroups as the request
    // its opening makes.
    Screen* open() { return push<Screen>(QStringLiteral("ZVSendSchoolViewController"), {}, "member/GetGroups"); }
    // Scrolls each row to the middle before reading it so that every row has a cell even past the
    // screen's end; a row without a ZVChooseAreaTableViewCell reads "?". It scrolls back to the
    // top so a later tap on row 0 finds its cell.
    QStringList rows(Screen* screen)
    {
        QStringList out;
        for (int i = 0; i < screen->tableView()->numberOfRowsInSection(0); ++i) {
            screen->tableView()->scrollToRowAtIndexPath({i, 0}, ui::TableViewScrollPosition::Middle, false);
            h.settle();
            auto* cell = qobject_cast<ZVChooseAreaTableViewCell*>(screen->tableView()->cellForRowAtIndexPath({i, 0}));
            out << (cell ? cell->nameLabel()->text() : QStringLiteral("?"));
        }
        screen->tableView()->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
        h.settle();
        return out;
    }
    // Taps a row and waits for one more member/GetGroups request than before, the load a row tap
    // makes for its districts.
    void tapRow(Screen* screen, int row)
    {
        const int before = server().requestCount("member/GetGroups");
        ASSERT_TRUE(h.tap(screen->tableView()->cellForRowAtIndexPath({row, 0})));
        answered("member/GetGroups", before + 1);
    }
};

TEST_F(SchoolPicker, TheDemoTeacherListsCitiesAndEachTappedRowAddsItsDistricts)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    const QString token = ZVCommonVariable::sharedZVCommonVariable().token();
    // The first load sends empty duty and groupid with type "1".
    EXPECT_EQ(lastKeys("member/GetGroups"),
              (QJsonObject{{"userid", "10001"}, {"duty", ""}, {"groupid", ""}, {"type", "1"}, {"token", token}}));
    EXPECT_EQ(screen->title(), QStringLiteral("选择学校"));
    EXPECT_EQ(rows(screen), QStringList({"杭州市", "宁波市"}));
    auto* cell = qobject_cast<ZVChooseAreaTableViewCell*>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    // Rows are 40 high, with a 150 by 15 name label centred in the cell.
    EXPECT_EQ(cell->frame().height(), 40);
    EXPECT_EQ(cell->nameLabel()->frame().size, ui::Size(150, 15));
    EXPECT_EQ(cell->nameLabel()->center(), cell->contentView()->bounds().center());
    EXPECT_TRUE(screen->cityButton()->isSelected());
    // The underline's x under the second tab.
    const double half = screenWidth() / 2;

    // "所有区" takes no tap before a row has been chosen.
    ASSERT_TRUE(h.tap(screen->zoneButton()));
    EXPECT_FALSE(screen->zoneButton()->isSelected());
    EXPECT_EQ(screen->underline()->frame().x(), 0);
    h.screenshot(QStringLiteral("send_school_cities"));

    // Tapping the first row sends its groupid, a330100, appends three districts after the two
    // cities and switches to 所有区.
    tapRow(screen, 0);
    EXPECT_EQ(lastKeys("member/GetGroups").value("groupid"), QJsonValue(QStringLiteral("a330100")));
    EXPECT_TRUE(screen->zoneCover()->isHidden());
    EXPECT_TRUE(screen->zoneButton()->isSelected());
    EXPECT_FALSE(screen->cityButton()->isSelected());
    EXPECT_EQ(screen->underline()->frame().x(), half);
    EXPECT_EQ(rows(screen), QStringList({"杭州市", "宁波市", "西湖区", "上城区", "滨江区"}));

    // The same row again lists its districts twice; "所有区" stays on.
    tapRow(screen, 0);
    // Two cities plus three districts twice makes 8 groups.
    EXPECT_EQ(screen->groupsArr().size(), 8);
    EXPECT_TRUE(screen->zoneButton()->isSelected());
    h.screenshot(QStringLiteral("send_school_districts"));

    // Tapping a tab toggles it: the first tap on 城市 selects it and the second clears it, and 所有区
    // can then be selected alone.
    ASSERT_TRUE(h.tap(screen->cityButton()));
    EXPECT_TRUE(screen->cityButton()->isSelected());
    EXPECT_FALSE(screen->zoneButton()->isSelected());
    EXPECT_EQ(screen->underline()->frame().x(), 0);
    ASSERT_TRUE(h.tap(screen->cityButton()));
    EXPECT_FALSE(screen->cityButton()->isSelected()) << "a tab flips";
    ASSERT_TRUE(h.tap(screen->zoneButton()));
    EXPECT_TRUE(screen->zoneButton()->isSelected());
    EXPECT_EQ(screen->underline()->frame().x(), half);
}

// A refusal is no list, whatever groups it carries; a row's districts that fail to come leave the
// rows as they were and say why.
TEST_F(SchoolPicker, ARefusalIsNoListAndARowWhoseDistrictsFailSaysWhyAndKeepsTheRows)
{
    shelltest::signInLocally(QStringLiteral("TEACHER"));
    // A state of "0" fills no rows even though groups come with it; its message becomes the reload
    // page's reason.
    server().queueAnswer("member/GetGroups", {{"state", "0"}, {"message", "忙"}, {"groups", QJsonArray{QJsonObject{{"groupId", "g1"}, {"groupName", "甲市"}}}}});
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(rows(screen), QStringList());
    EXPECT_EQ(zvtest::shownReloadReason(h), QStringLiteral("忙"));

    server().queueAnswer("member/GetGroups", {{"state", "1"}, {"groups", QJsonArray{QJsonObject{{"groupId", "g1"}, {"groupName", "甲市"}}}}});
    // Tapping the reload page asks again; state "1" gives one row and the page goes away.
    ASSERT_TRUE(zvtest::tapShownReloadPage(h));
    answered("member/GetGroups", 2);
    EXPECT_EQ(rows(screen), QStringList({"甲市"}));
    EXPECT_EQ(zvtest::shownReloadPage(h), nullptr);
    // Waits past the longest toast so the next hudText read is the one the following step causes.
    h.advance(ZVHUD::maximumToastDuration + 1);

    // An HTTP 500 on a district load is reported as a toast and the rows already listed stay.
    server().queueFault("member/GetGroups", dev::Fault::Http500);
    tapRow(screen, 0);
    EXPECT_EQ(rows(screen), QStringList({"甲市"}));
    EXPECT_EQ(h.hudText(), QStringLiteral("网络异常"));
    EXPECT_EQ(zvtest::shownReloadPage(h), nullptr) << "the rows shown stay";
    h.advance(ZVHUD::maximumToastDuration + 1);

    // A refused district load shows its message as a toast and adds none of the groups it carries.
    server().queueAnswer("member/GetGroups", {{"state", "0"}, {"message", "忙"}, {"groups", QJsonArray{QJsonObject{{"groupId", "g2"}, {"groupName", "乙区"}}}}});
    tapRow(screen, 0);
    EXPECT_EQ(rows(screen), QStringList({"甲市"}));
    EXPECT_EQ(h.hudText(), QStringLiteral("忙"));
}

TEST_F(SchoolPicker, DoneDoesNothingSearchOpensTheNameSearchAndCancelLeaves)
{
    // Signed in at the local server, so that the name search is answered.
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    // The right bar button leaves the picker on top.
    ASSERT_TRUE(h.tapBarItem(screen->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), screen);

    ASSERT_TRUE(h.tap(screen->searchButton()));
    h.advance(0.5);
    // Search pushes a third screen, the name search, and not ZVPendingViewController.
    ASSERT_EQ(nav->viewControllers().size(), 3);
    EXPECT_EQ(qobject_cast<ZVPendingViewController*>(nav->topViewController()), nullptr);
    auto* search = qobject_cast<ZVSearchViewController*>(nav->topViewController());
    ASSERT_NE(search, nullptr) << nav->topViewController()->metaObject()->className();
    // It searches colleagues by name; with no one to hand its picks to, its button just leaves.
    h.typeText(search->searchBar(), QStringLiteral("陈"));
    h.pressReturn(search->searchBar());
    answered("member/SearchUserByName", 1);
    const QJsonObject keys = lastKeys("member/SearchUserByName");
    EXPECT_EQ(keys.value("username").toString(), QStringLiteral("陈"));
    EXPECT_EQ(keys.value("searchtype").toString(), QStringLiteral("1"));
    // The search names the signed-in user.
    EXPECT_FALSE(keys.value("userid").toString().isEmpty());
    h.settle();
    ASSERT_GE(search->tableView()->numberOfRowsInSection(0), 1) << h.hudText().toStdString();
    ASSERT_TRUE(h.tap(search->tableView()->cellForRowAtIndexPath({0, 0})));
    h.settle();
    // Picking a result sets the right button's title to 完成.
    EXPECT_EQ(search->rightButton()->currentTitle(), QStringLiteral("完成"));
    h.screenshot(QStringLiteral("school_picker_name_search"));
    ASSERT_TRUE(h.tap(search->rightButton()));
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), screen);

    // The left bar button pops back to root.
    ASSERT_TRUE(h.tapBarItem(screen->navigationItem()->leftBarButtonItem()));
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
}

} // namespace ZVSendSchoolTest
