// The learning hub: opened from the "云学习" menu row, the apps each child's flags list, what a
// student without children hands the apps, the parent's child choice, and failed loads.
#include "BarButtonItem.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "LearnTest.h"
#include "NavigationItem.h"
#include "ZVAllChildViewController.h"
#include "ZVCloudLearnViewController.h"
#include "ZVEnglishLearnViewController.h"
#include "ZVFilterResultView.h"

namespace ZVCloudLearnViewControllerTest {

using namespace learntest;

// The spoken-English flag is always "0" here, yet its row is still listed. The other two flags are
// inserted only when not Undefined, so a case can leave them out entirely.
QJsonObject child(const QString& id, const QString& name, const QJsonValue& magic, const QJsonValue& elite)
{
    QJsonObject c{{"studentId", id}, {"studentName", name}, {"schoolId", "5001"}, {"isHaveSpokenEnglish", "0"}};
    if (!magic.isUndefined())
        c.insert("isHaveMagicWork", magic);
    if (!elite.isUndefined())
        c.insert("isHaveEliteSchool", elite);
    return c;
}

// An answer with state "1", which the hub accepts and reads its children from.
QJsonObject childrenAnswer(const QJsonArray& students) { return {{"state", "1"}, {"message", ""}, {"students", students}}; }

class Hub : public LearnScreenTest {
protected:
    void SetUp() override
    {
        LearnScreenTest::SetUp();
        // These app screens open as fakes that record what they were handed. The spoken-English
        // screen stays real.
        for (const char* name : {"ZVImproveScoreViewController", "ZVEliteClassListViewController", "ZVRecurrenceViewController",
                                 "ZVAppStoreViewController"})
            fakeScreen(QLatin1String(name));
    }
    // The hub at the root of its stack, as the side menu makes it, once its list has been answered.
    void openHub()
    {
        // Counting before the hub is built ties the wait to this hub's own request.
        const int before = server().requestCount("appCenter/getUserLearnApp");
        hub = new ZVCloudLearnViewController();
        // The hub is the root of its stack, so no push animation needs to finish.
        nav = new ZVNavigationController(hub);
        h.open(nav);
        ASSERT_TRUE(zvtest::waitUntil([&] {
            return answeredSince("appCenter/getUserLearnApp", before) && h.hudText() != QStringLiteral("加载中...");
        }));
        h.settle();
    }
    // rows() reads every section, while sectionZero() reads only the first.
    QStringList rows() { return rowTexts(hub->tableView(), [](ui::TableViewCell* c) { return c->textLabel()->text(); }); }
    QStringList sectionZero()
    {
        QStringList out;
        for (int r = 0; r < hub->tableView()->numberOfRowsInSection(0); ++r)
            out << hub->tableView()->cellForRowAtIndexPath({r, 0})->textLabel()->text();
        return out;
    }
    // What the app screen a row pushed was handed, kept after the screen itself is gone.
    struct OpenedApp {
        QString className;
        std::shared_ptr<ZVChildrenInfo> childrenInfo;
        bool childBeforeLoad = false;
    };
    // Taps a row and returns what the app screen it pushed was handed (null when it pushed none),
    // then goes back to the hub; going back frees the screen, so only a copy is returned.
    std::shared_ptr<const OpenedApp> openApp(const ui::IndexPath& path)
    {
        tapRow(hub->tableView(), path);
        std::shared_ptr<const OpenedApp> opened;
        // Null when the row pushed a real screen or pushed nothing.
        if (auto* app = top<FakeAppScreen>())
            opened = std::make_shared<const OpenedApp>(OpenedApp{app->className, app->childrenInfo, app->childBeforeLoad});
        // Popping without animation puts the hub back on top before the next tap.
        nav->popViewControllerAnimated(false);
        h.settle();
        return opened;
    }
    ZVCloudLearnViewController* hub = nullptr;
};

TEST_F(Hub, TheMenuRowOpensTheHubAndAStudentWithoutChildrenOpensEveryAppAsThemself)
{
    ASSERT_TRUE(signIn("student"));
    const auto home = shelltest::openHome(h);
    // Queued before the menu row is chosen, so the hub's first request gets a list with no
    // children.
    server().queueAnswer("appCenter/getUserLearnApp", childrenAnswer({}));
    ASSERT_TRUE(shelltest::chooseMenuRow(h, home, QStringLiteral("云学习")));
    hub = qobject_cast<ZVCloudLearnViewController*>(shelltest::shownScreen(home));
    ASSERT_NE(hub, nullptr);
    nav = hub->navigationController();
    // children() holds a value once the answer has arrived, even an empty list.
    ASSERT_TRUE(zvtest::waitUntil([&] { return hub->children().has_value(); }));
    h.settle();
    EXPECT_EQ(hub->title(), QStringLiteral("云学习"));
    // The request carries only the token and the user's id.
    EXPECT_EQ(server().lastRequest("appCenter/getUserLearnApp").keys.keys(), QStringList({"token", "userId"}));
    EXPECT_EQ(server().lastRequest("appCenter/getUserLearnApp").keys.value("userId").toString(), QStringLiteral("20001"));
    EXPECT_EQ(hub->tableView()->tableHeaderView(), nullptr) << "no child filter for a student";
    // A student with no children gets spoken English, class replay and the app centre, but no
    // Quilmo or elite row.
    EXPECT_EQ(rows(), QStringList({"语音评测", "课堂重现", "应用中心"}));
    EXPECT_EQ(hub->tableView()->rectForRowAtIndexPath({0, 0}).height(), 50);
    EXPECT_EQ(hub->tableView()->frame(), ui::Rect(0, 0, 320, 504));
    h.screenshot(QStringLiteral("learn-hub-student"));

    // Each tap hands a fresh record that carries only the student's own id.
    const auto replay = openApp({0, 1});
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->className, QStringLiteral("ZVRecurrenceViewController"));
    // The child was set before the screen's view loaded.
    EXPECT_TRUE(replay->childBeforeLoad);
    ASSERT_NE(replay->childrenInfo, nullptr);
    EXPECT_EQ(replay->childrenInfo->studentId, QStringLiteral("20001"));
    // The made-up record carries only the id, with no name or school.
    EXPECT_TRUE(replay->childrenInfo->studentName.isEmpty());
    EXPECT_TRUE(replay->childrenInfo->schoolId.isEmpty());
    const auto store = openApp({0, 2});
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->className, QStringLiteral("ZVAppStoreViewController"));
    // Each tap makes a new record, so the two screens hold different pointers.
    EXPECT_NE(store->childrenInfo, replay->childrenInfo);
    EXPECT_EQ(store->childrenInfo->studentId, QStringLiteral("20001"));
    EXPECT_TRUE(hub->children()->isEmpty()) << "the made-up record is kept nowhere";

    // The spoken-English row opens the real categories, which ask for the student's own.
    tapRow(hub->tableView(), {0, 0});
    auto* english = top<ZVEnglishLearnViewController>();
    ASSERT_NE(english, nullptr);
    ASSERT_NE(english->childrenInfo(), nullptr);
    EXPECT_EQ(english->childrenInfo()->studentId, QStringLiteral("20001"));
    // The real screen loads its two categories with the student's own id.
    ASSERT_TRUE(zvtest::waitUntil([&] { return english->dataSource().size() == 2; }));
    EXPECT_EQ(server().lastRequest("appCenter/getSpokenEnglishType").keys.value("studentId").toString(), QStringLiteral("20001"));
}

TEST_F(Hub, OnlyAFlagThatIsTheText1ListsItsApp)
{
    ASSERT_TRUE(signIn("parent"));
    struct Case {
        const char* name;
        QJsonValue magic, elite;
        QStringList first;
    };
    // Only the string "1" lists an app. Numbers, other strings and missing flags all hide it. The
    // order is Quilmo, then spoken English, then the elite class.
    const QList<Case> cases{
        {"score improvement only", "1", "0", {"Quilmo", "语音评测"}},
        {"both", "1", "1", {"Quilmo", "语音评测", "名校课堂"}},
        {"elite only", "0", "1", {"语音评测", "名校课堂"}},
        {"a number", 2, 11, {"语音评测"}},
        {"another text", "yes", "true", {"语音评测"}},
        {"missing", QJsonValue::Undefined, QJsonValue::Undefined, {"语音评测"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().queueAnswer("appCenter/getUserLearnApp", childrenAnswer({child("20001", "李小明", c.magic, c.elite)}));
        openHub();
        EXPECT_EQ(sectionZero(), c.first);
        // Sections 1 and 2 keep one row each whatever the flags are.
        EXPECT_EQ(hub->tableView()->numberOfRowsInSection(1), 1);
        EXPECT_EQ(hub->tableView()->numberOfRowsInSection(2), 1);
    }
    // The last listed row of section 0 opens the elite list when the elite app is the second row.
    server().queueAnswer("appCenter/getUserLearnApp", childrenAnswer({child("20001", "李小明", "0", "1")}));
    openHub();
    h.screenshot(QStringLiteral("learn-hub-parent"));
    const auto elite = openApp({1, 0});
    ASSERT_NE(elite, nullptr);
    EXPECT_EQ(elite->className, QStringLiteral("ZVEliteClassListViewController"));
    // The elite list is handed the pointer the hub stores for this child, unlike the record made
    // up for a student.
    EXPECT_EQ(elite->childrenInfo, hub->children()->at(0)) << "the hub's own record, not a copy";
}

// Each app's icon sits inside its 50-point row with room above and below, so the icons of two
// rows never touch, and is drawn at the size it is shown (no bitmap blown up).
TEST_F(Hub, EveryIconHasRoomInItsRowAndIsDrawnAtItsShownSize)
{
    ASSERT_TRUE(signIn("parent"));
    server().queueAnswer("appCenter/getUserLearnApp", childrenAnswer({child("20001", "李小明", "1", "1")}));
    openHub();
    ui::TableView* table = hub->tableView();
    // -1 stands for no previous icon, so the first icon's gap is measured from the window's top.
    double lastBottom = -1;
    int icons = 0;
    for (int section = 0; section < 3; ++section) {
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
            ui::TableViewCell* cell = table->cellForRowAtIndexPath({row, section});
            ASSERT_NE(cell, nullptr);
            SCOPED_TRACE(cell->textLabel()->text().toStdString());
            ui::ImageView* icon = cell->imageView();
            const ui::Rect frame = icon->frameInWindow(), rowFrame = cell->frameInWindow();
            EXPECT_EQ(rowFrame.height(), 50);
            EXPECT_GE(frame.minY() - rowFrame.minY(), 6) << "the icon touches the row's top";
            EXPECT_GE(rowFrame.maxY() - frame.maxY(), 6) << "the icon touches the row's bottom";
            // Window coordinates let the gap be measured across section boundaries as well as
            // between rows.
            EXPECT_GE(frame.minY() - lastBottom, 12) << "two icons nearly touch";
            lastBottom = frame.maxY();
            EXPECT_EQ(icon->image().size(), frame.size) << "the picture is scaled to be shown";
            EXPECT_GE(icon->image().scale(), ui::Image::namedScale);
            ++icons;
        }
    }
    // With both flags set, section 0 has three rows and sections 1 and 2 one each, so five icons
    // in all.
    EXPECT_EQ(icons, 5);
    h.screenshot(QStringLiteral("learn-hub-icons"));
}

TEST_F(Hub, AParentChoosesTheChildWhoseAppsTheHubListsAndHandsOver)
{
    ASSERT_TRUE(signIn("parent"));
    // The first child has no flags, the third has both.
    server().queueAnswer("appCenter/getUserLearnApp",
                         childrenAnswer({child("21", "大宝", "0", "0"), child("22", "二宝", "1", "0"), child("23", "三宝", "1", "1")}));
    openHub();
    ZVFilterResultView* bar = hub->topView();
    // The child filter is the table's header, 50 points tall.
    EXPECT_EQ(hub->tableView()->tableHeaderView(), bar);
    EXPECT_EQ(bar->frame(), ui::Rect(0, 0, 320, 50));
    EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("孩子筛选"));
    // The first child is chosen when the hub opens.
    EXPECT_EQ(bar->textLabel()->text(), QStringLiteral("大宝"));
    EXPECT_EQ(rows(), QStringList({"语音评测", "课堂重现", "应用中心"}));

    ASSERT_TRUE(h.tap(bar->textLabel()));
    h.advance(0.5);
    // The choice is presented inside its own navigation controller, above the hub's stack.
    auto* presented = qobject_cast<ui::NavigationController*>(nav->presentedViewController());
    ASSERT_NE(presented, nullptr);
    auto* choice = qobject_cast<ZVAllChildViewController*>(presented->topViewController());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->title(), QStringLiteral("孩子筛选"));
    EXPECT_EQ(choice->dataSource(), QStringList({"大宝", "二宝", "三宝"}));
    const auto checks = rowTexts(choice->tableView(), [](ui::TableViewCell* c) {
        return c->textLabel()->text() + (c->accessoryView() ? QStringLiteral("✓") : QString());
    });
    // Only the current child's row has an accessory view, shown here as a check.
    EXPECT_EQ(checks, QStringList({"大宝✓", "二宝", "三宝"}));
    EXPECT_EQ(choice->tableView()->rectForRowAtIndexPath({0, 0}).height(), 53);
    h.screenshot(QStringLiteral("learn-hub-child-choice"));

    // Choosing the third child dismisses the choice, stores index 2, and relists the apps with
    // that child's two flags.
    tapRow(choice->tableView(), {2, 0});
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(hub->index(), 2);
    EXPECT_EQ(bar->textLabel()->text(), QStringLiteral("三宝"));
    EXPECT_EQ(rows(), QStringList({"Quilmo", "语音评测", "名校课堂", "课堂重现", "应用中心"}));
    const auto store = openApp({0, 2});
    ASSERT_NE(store, nullptr);
    // The app centre row now hands over the chosen child, with id 23.
    EXPECT_EQ(store->childrenInfo->studentId, QStringLiteral("23"));

    // The checked child, and "取消", close the choice and change nothing.
    ASSERT_TRUE(h.tap(bar));
    h.advance(0.5);
    choice = qobject_cast<ZVAllChildViewController*>(qobject_cast<ui::NavigationController*>(nav->presentedViewController())->topViewController());
    ASSERT_NE(choice, nullptr);
    // The choice opens with the current child, index 2, checked.
    EXPECT_EQ(choice->index(), 2);
    tapRow(choice->tableView(), {2, 0});
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    ASSERT_TRUE(h.tap(bar));
    h.advance(0.5);
    choice = qobject_cast<ZVAllChildViewController*>(qobject_cast<ui::NavigationController*>(nav->presentedViewController())->topViewController());
    ASSERT_NE(choice, nullptr);
    // The left bar button is the "取消" button.
    ASSERT_TRUE(h.tapBarItem(choice->navigationItem()->leftBarButtonItem()));
    h.advance(0.5);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(hub->index(), 2);
    EXPECT_EQ(bar->textLabel()->text(), QStringLiteral("三宝"));
}

TEST_F(Hub, AParentWhoseListFailedSeesTheEmptyFilterBarAndNoApps)
{
    ASSERT_TRUE(signIn("parent"));
    for (const FailedAnswer& c : failedAnswers("appCenter/getUserLearnApp", "无权查看", "加载失败")) {
        SCOPED_TRACE(c.name);
        c.arrange(server());
        openHub();
        EXPECT_EQ(h.hudText(), c.toast);
        // After a failure children() stays unset, which differs from the empty list a student
        // gets.
        EXPECT_FALSE(hub->children().has_value());
        // The three sections still exist but hold no rows.
        EXPECT_EQ(hub->tableView()->numberOfSections(), 3);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(hub->tableView()->numberOfRowsInSection(s), 0);
        EXPECT_EQ(hub->topView()->titleLabel()->text(), QStringLiteral("孩子筛选"));
        EXPECT_TRUE(hub->topView()->textLabel()->text().isEmpty());
        ASSERT_TRUE(h.tap(hub->topView()));
        h.advance(0.5);
        // With no children loaded, tapping the filter presents no choice.
        EXPECT_EQ(nav->presentedViewController(), nullptr);
        // Lets the toast fade before the next case opens a new hub.
        h.advance(1);
    }
    h.screenshot(QStringLiteral("learn-hub-parent-failed"));
}

} // namespace ZVCloudLearnViewControllerTest
