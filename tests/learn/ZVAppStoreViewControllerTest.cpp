// The app centre: the list of a child's apps, the detail page's title, rows and folding
// descriptions, and the app its open button starts for each type.
#include "Button.h"
#include "Label.h"
#include "LearnTest.h"
#include "ZVAppStoreDetailViewController.h"
#include "ZVAppStoreListTableViewCell.h"
#include "ZVAppStoreViewController.h"
#include "ZVEliteClassHomeViewController.h"
#include "ZVEnglishLearnViewController.h"
#include "ZVHUD.h"

namespace ZVAppStoreViewControllerTest {

using namespace learntest;

// The request path the list screen loads from; the failure cases queue their answers under it and
// openList counts requests to it.
const QString kStorePath = QStringLiteral("appCenter/getStudentApplyStore");

// A child with an id and a name but no school. Its id 20001 is what the list's request is expected
// to carry as studentId.
std::shared_ptr<ZVChildrenInfo> storeChild()
{
    auto c = std::make_shared<ZVChildrenInfo>();
    c->studentId = QStringLiteral("20001");
    c->studentName = QStringLiteral("李小明");
    return c;
}

// One store record. Its type decides which app the detail's open button starts, and
// eliteSchoolInfo's id 3001 is what the class home is expected to receive. The default description
// is one HTML paragraph.
std::shared_ptr<ZVStoreInfo> storeApp(const QString& type, const QString& name = QStringLiteral("名校课堂"), const QString& desc = QStringLiteral("<p>名师直播课。</p>"))
{
    auto app = std::make_shared<ZVStoreInfo>();
    app->storeId = QStringLiteral("s9");
    app->storeName = name;
    app->title = QStringLiteral("一句话介绍");
    app->applyDesc = desc;
    app->type = type;
    app->eliteSchoolInfo = std::make_shared<ZVSchoolClassInfo>();
    app->eliteSchoolInfo->eliteId = QStringLiteral("3001");
    app->eliteSchoolInfo->classAbstract = QStringLiteral("<p>班级介绍</p>");
    return app;
}

class AppStore : public LearnScreenTest {
protected:
    // The record and the child are set before the push, so the detail has both by the time its
    // view loads; nothing is awaited because the detail sends no request here.
    ZVAppStoreDetailViewController* openDetail(const std::shared_ptr<ZVStoreInfo>& app)
    {
        auto* detail = new ZVAppStoreDetailViewController();
        detail->setStoreInfo(app);
        detail->setChildrenInfo(storeChild());
        push(detail);
        return detail;
    }
    ZVAppStoreViewController* openList()
    {
        auto* list = new ZVAppStoreViewController();
        list->setChildrenInfo(storeChild());
        // Counting before the push means answeredSince only accepts the answer to this screen's
        // own request, not one left over from an earlier case in the same test.
        const int before = server().requestCount(kStorePath);
        push(list);
        // Waiting until the loading HUD has gone leaves whatever the HUD shows next (a failure
        // toast, or nothing) for the caller to read.
        EXPECT_TRUE(zvtest::waitUntil([&] { return answeredSince(kStorePath, before) && h.hudText() != QStringLiteral("加载中..."); }));
        h.settle();
        return list;
    }
};

TEST_F(AppStore, TheListShowsTheChildsAppsUnderTheBannerAndARowOpensItsDetail)
{
    struct Case {
        const char* account;
        QString title;
    };
    // A student's title is the plain centre name, and a parent's adds "|" and the child's name.
    for (const Case& c : QList<Case>{{"student", "应用中心"}, {"parent", "应用中心|李小明"}}) {
        SCOPED_TRACE(c.account);
        ASSERT_TRUE(signIn(QLatin1String(c.account)));
        ZVAppStoreViewController* list = openList();
        EXPECT_EQ(list->title(), c.title);
        EXPECT_EQ(server().lastRequest(kStorePath).keys.value("studentId").toString(), QStringLiteral("20001"));
        // The three apps are those the server holds for student 20001.
        ASSERT_EQ(list->dataSource().size(), 3);
        // The banner is 160 points tall over rows 86 points tall.
        EXPECT_EQ(list->topView()->frame(), ui::Rect(0, 0, 320, 160));
        EXPECT_EQ(list->tableView()->rectForRowAtIndexPath({0, 0}).height(), 86);
        // rowTexts calls the lambda once for each cell. The lambda also checks that the list's
        // rows keep their open button hidden.
        const QStringList names = rowTexts(list->tableView(), [](ui::TableViewCell* cell) {
            auto* row = static_cast<ZVAppStoreListTableViewCell*>(cell);
            EXPECT_TRUE(row->openButton()->isHidden());
            return row->titleLabel()->text() + "/" + row->detailLabel()->text();
        });
        EXPECT_EQ(names, QStringList({"英语口语/英语口语跟读", "Quilmo/同步提分练习", "名校课堂/北城外国语小学 英语精品班"}));
    }
    h.screenshot(QStringLiteral("learn-app-centre"));
    // Each openList pushes onto a fresh stack, so nav is the stack from the last (parent) case and
    // its top is that case's list.
    auto* list = top<ZVAppStoreViewController>();
    tapRow(list->tableView(), {2, 0});
    auto* detail = top<ZVAppStoreDetailViewController>();
    ASSERT_NE(detail, nullptr);
    // The detail gets the same shared record and child as the list holds, not copies.
    EXPECT_EQ(detail->storeInfo(), list->dataSource()[2]);
    EXPECT_EQ(detail->childrenInfo(), list->childrenInfo());
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 4);
    h.screenshot(QStringLiteral("learn-app-centre-detail"));
}

TEST_F(AppStore, AFailedListSaysWhyAndStaysEmpty)
{
    ASSERT_TRUE(signIn("student"));
    // The three cases are a refusal carrying "暂无应用", a silent refusal that falls back to "加载失败",
    // and a lost answer. Each arrange queues one response, which the next openList's request
    // consumes.
    for (const FailedAnswer& f : failedAnswers(kStorePath, QStringLiteral("暂无应用"), QStringLiteral("加载失败"))) {
        SCOPED_TRACE(f.name);
        f.arrange(server());
        ZVAppStoreViewController* list = openList();
        EXPECT_EQ(h.hudText(), f.toast);
        EXPECT_TRUE(list->dataSource().isEmpty());
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
        // Lets the toast fade before the next case opens its list.
        h.advance(1);
    }
}

TEST_F(AppStore, TheOpenButtonStartsTheAppOfItsTypeAndOnlyAnUpperCaseMOpensTheClass)
{
    ASSERT_TRUE(signIn("student"));
    // Only the score-improvement screen is faked. Type "T" pushes a FakeAppScreen, while "E" and
    // "M" open the real screens.
    fakeScreen(QStringLiteral("ZVImproveScoreViewController"));
    struct Case {
        const char* type;
        int rows;
        const char* opens; // nullptr: nothing
    };
    // Matching is case-sensitive for opening: "m", "e", an unknown "X" and an empty type open
    // nothing. The extra fourth row still appears for "m" as well as "M".
    const QList<Case> cases{
        {"E", 3, "ZVEnglishLearnViewController"},  {"T", 3, "ZVImproveScoreViewController"}, {"M", 4, "ZVEliteClassHomeViewController"},
        {"m", 4, nullptr},                          {"e", 3, nullptr},                         {"X", 3, nullptr},
        {"", 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ZVAppStoreDetailViewController* detail = openDetail(storeApp(QLatin1String(c.type)));
        EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), c.rows);
        auto* row = static_cast<ZVAppStoreListTableViewCell*>(detail->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(row, nullptr);
        // Unlike the list's rows, the detail's top row shows its open button.
        EXPECT_FALSE(row->openButton()->isHidden());
        EXPECT_EQ(row->bottomRightLayout(), 60);
        ASSERT_TRUE(h.tap(row->openButton()));
        h.advance(0.5);
        ui::ViewController* shown = nav->topViewController();
        // A type that opens nothing leaves the detail on top of the stack.
        if (!c.opens) {
            EXPECT_EQ(shown, detail);
            continue;
        }
        ASSERT_NE(shown, detail);
        // A real screen is matched by its meta class name, and a fake by the name it was
        // registered under. On failure the message shows the class that was actually shown.
        EXPECT_EQ(QLatin1String(shown->metaObject()->className()) == QLatin1String(c.opens) ||
                      (dynamic_cast<FakeAppScreen*>(shown) && dynamic_cast<FakeAppScreen*>(shown)->className == QLatin1String(c.opens)),
                  true)
            << shown->metaObject()->className();
        // The class home gets the elite id from eliteSchoolInfo (3001 here), the detail's own
        // child pointer, and type 2.
        if (auto* timeline = dynamic_cast<ZVEliteClassHomeViewController*>(shown)) {
            EXPECT_EQ(timeline->eliteId(), QStringLiteral("3001"));
            EXPECT_EQ(timeline->childrenInfo(), detail->childrenInfo());
            EXPECT_EQ(timeline->type(), 2);
        }
        if (auto* english = dynamic_cast<ZVEnglishLearnViewController*>(shown)) {
            EXPECT_EQ(english->childrenInfo(), detail->childrenInfo());
        }
        if (auto* fake = dynamic_cast<FakeAppScreen*>(shown)) {
            EXPECT_EQ(fake->childrenInfo, detail->childrenInfo());
        }
    }
}

// A student sees at most the first eight characters of the app's name: the nine-character name
// loses its last character, while eight or fewer stay whole. A parent sees the centre title with
// the child's name whatever the app is called.
TEST_F(AppStore, TheDetailTitleIsTheChildForAParentAndTheAppsFirstEightCharactersForAStudent)
{
    struct Case {
        const char* account;
        QString name;
        QString title;
    };
    const QList<Case> cases{
        {"student", "一二三四五六七八九", "一二三四五六七八"},
        {"student", "一二三四五六七八", "一二三四五六七八"},
        {"student", "英语口语", "英语口语"},
        {"parent", "一二三四五六七八九", "应用中心|李小明"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + c.account);
        ASSERT_TRUE(signIn(QLatin1String(c.account)));
        EXPECT_EQ(openDetail(storeApp("E", c.name))->title(), c.title);
    }
}

TEST_F(AppStore, ADescriptionOfThreeLinesOrFewerHasNoUnfoldButtonAndALongerOneFoldsAndUnfolds)
{
    ASSERT_TRUE(signIn("student"));
    const QString line = QStringLiteral("<p>标准发音示范,智能评分。</p>");
    struct Case {
        const char* name;
        QString desc;
        bool folds;
    };
    const QList<Case> cases{
        {"one line", line, false},
        {"empty", QString(), false},
        {"many lines", line.repeated(12), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZVAppStoreDetailViewController* detail = openDetail(storeApp("E", QStringLiteral("英语口语"), c.desc));
        ui::TableView* table = detail->tableView();
        // Scrolling the description row (row 2) into view makes its cell exist before
        // cellForRowAtIndexPath is asked for it, and settle lets the layout finish.
        table->scrollToRowAtIndexPath({2, 0}, ui::TableViewScrollPosition::Top, false);
        h.settle();
        ui::TableViewCell* cell = table->cellForRowAtIndexPath({2, 0});
        ASSERT_NE(cell, nullptr);
        // The label and the toggle are found by the tags the controller exposes.
        auto* text = static_cast<ui::Label*>(cell->contentView()->viewWithTag(ZVAppStoreDetailViewController::kTextTag));
        auto* toggle = static_cast<ui::Button*>(cell->contentView()->viewWithTag(ZVAppStoreDetailViewController::kToggleTag));
        // isPass1 is set only when the text runs past three lines. Otherwise the toggle has no
        // title.
        EXPECT_EQ(detail->isPass1(), c.folds);
        EXPECT_EQ(toggle->titleForState(ui::ControlState::Normal), c.folds ? QStringLiteral("展开") : QString());
        // The HTML is turned into plain text, so a "<" in the label means the tags were shown as
        // they are.
        EXPECT_FALSE(text->text().contains(u'<')) << "the description shows as text, not as tags";
        const double height = table->rectForRowAtIndexPath({2, 0}).height();
        if (!c.folds) {
            // 70 points more than the text's own height.
            EXPECT_EQ(height > 70, !c.desc.isEmpty()) << height;
            // At most three lines' worth of text fits, allowing 20 points a line.
            EXPECT_LT(height, 70 + 3 * 20);
            continue;
        }
        // Folded, the label is cut to three lines and the toggle sits 5 points below it.
        EXPECT_EQ(text->numberOfLines(), 3);
        EXPECT_EQ(toggle->frame().y(), text->frame().maxY() + 5);
        h.screenshot(QStringLiteral("learn-app-centre-folded"));
        ASSERT_TRUE(h.tap(toggle));
        h.settle();
        EXPECT_TRUE(detail->isOpen1());
        // After the tap the row is reloaded, so the cell and its subviews are fetched again rather
        // than reused.
        cell = table->cellForRowAtIndexPath({2, 0});
        ASSERT_NE(cell, nullptr);
        toggle = static_cast<ui::Button*>(cell->contentView()->viewWithTag(ZVAppStoreDetailViewController::kToggleTag));
        text = static_cast<ui::Label*>(cell->contentView()->viewWithTag(ZVAppStoreDetailViewController::kTextTag));
        const double open = table->rectForRowAtIndexPath({2, 0}).height();
        EXPECT_GT(open, height);
        // Zero lines lifts the limit, and the toggle moves to the bottom edge of the taller row.
        EXPECT_EQ(text->numberOfLines(), 0);
        EXPECT_EQ(toggle->titleForState(ui::ControlState::Normal), QStringLiteral("收起"));
        EXPECT_EQ(toggle->frame().y(), open - toggle->frame().height());
        h.screenshot(QStringLiteral("learn-app-centre-unfolded"));
        ASSERT_TRUE(h.tap(toggle));
        h.settle();
        EXPECT_FALSE(detail->isOpen1());
        // Folding again returns the row to exactly its folded height.
        EXPECT_EQ(table->rectForRowAtIndexPath({2, 0}).height(), height);
    }
}

TEST_F(AppStore, AnAppWithoutPicturesHasAnEmptyPictureRowAndPicturesLieSideBySide)
{
    ASSERT_TRUE(signIn("student"));
    auto bare = storeApp("E");
    // With no images, the picture row collapses to zero height.
    EXPECT_EQ(openDetail(bare)->tableView()->rectForRowAtIndexPath({1, 0}).height(), 0);
    auto pictured = storeApp("E");
    // Three pictures, all of the same file served by the local server.
    for (int i = 0; i < 3; ++i) {
        auto image = std::make_shared<ZVRemoteImage>();
        image->url = server().baseURL() + QStringLiteral("/files/images/elite_class1.png");
        pictured->images.append(image);
    }
    ZVAppStoreDetailViewController* detail = openDetail(pictured);
    EXPECT_EQ(detail->tableView()->rectForRowAtIndexPath({1, 0}).height(), ZVAppStoreDetailViewController::kPictureRowHeight);
    ui::TableViewCell* cell = detail->tableView()->cellForRowAtIndexPath({1, 0});
    ASSERT_NE(cell, nullptr);
    auto* strip = cell->contentView()->findChild<ui::ScrollView*>();
    ASSERT_NE(strip, nullptr);
    // Each picture takes 211 points of width and the strip adds 16: three pictures give 16 + 633 =
    // 649 by 408.
    EXPECT_EQ(strip->contentSize(), ui::Size(16 + 211 * 3, 408));
    h.screenshot(QStringLiteral("learn-app-centre-pictures"));
}

} // namespace ZVAppStoreViewControllerTest
