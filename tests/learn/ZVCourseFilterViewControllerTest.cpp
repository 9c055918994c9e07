// The course filter: the subjects loaded once and handed back, the check mark, what each tap
// tells the opener, "取消", and failed loads.
#include "BarButtonItem.h"
#include "Label.h"
#include "LearnTest.h"
#include "NavigationItem.h"
#include "ZVCourseFilterViewController.h"
#include "ZVCourseFilterViewControllerDelegate.h"

namespace ZVCourseFilterViewControllerTest {

using namespace learntest;

// Drives the course filter through an opener that records every delegate callback, presenting each
// filter in its own navigation stack over an empty root controller. The fixture keeps one Opener
// for the whole test. The subject list it receives from the first successful load is passed back
// through setDataArray on every later present, which is how a second opening avoids a request.
// present waits until the HUD no longer shows "加载中..." before returning, so each check reads
// settled rows.
const QString kSubjectPath = QStringLiteral("appCenter/findSubjectBySchoolAndClass");

// Keeps what the filter tells its opener.
class Opener : public ZVCourseFilterViewControllerDelegate {
public:
    void courseVC(ZVCourseFilterViewController*, qint64 didSelectIndex) override { calls << QStringLiteral("select %1").arg(didSelectIndex); }
    void allCourse() override { calls << QStringLiteral("all"); }
    void courseVC(ZVCourseFilterViewController*, const QList<std::shared_ptr<ZVSubjectModel>>& list) override
    {
        calls << QStringLiteral("list");
        subjects = list;
    }
    // Each callback in order, as "select N", "all" or "list"; tests compare the whole sequence, so
    // an extra or missing call fails.
    QStringList calls;
    // Stays empty until the filter hands a list back; present forwards it, so an empty optional
    // makes the next filter load its own list.
    std::optional<QList<std::shared_ptr<ZVSubjectModel>>> subjects;
};

class CourseFilter : public LearnScreenTest {
protected:
    void SetUp() override
    {
        LearnScreenTest::SetUp();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(signIn("student"));
        nav = new ZVNavigationController(new ui::ViewController());
        h.open(nav);
    }
    // Presents a filter as the class timeline does and waits until its list has settled.
    ZVCourseFilterViewController* present(qint64 index, const QString& classId = QStringLiteral("302"))
    {
        auto* filter = new ZVCourseFilterViewController();
        filter->setDelegate(&opener);
        // -1 checks "全部"; any other value checks that subject, e.g. 2 checks the third subject,
        // "英语".
        filter->setIndex(index);
        filter->setDataArray(opener.subjects);
        filter->setClassId(classId);
        nav->presentViewController(new ZVNavigationController(filter), true);
        // The half second lets the presentation run and the loading HUD appear before waiting for
        // its text to change.
        h.advance(0.5);
        EXPECT_TRUE(zvtest::waitUntil([&] { return h.hudText() != QStringLiteral("加载中..."); }));
        h.settle();
        return filter;
    }
    QStringList rows(ZVCourseFilterViewController* filter)
    {
        return rowTexts(filter->tableView(), [](ui::TableViewCell* c) {
            // A checked row is marked by appending "✓" whenever the cell has an accessory view.
            return c->textLabel()->text() + (c->accessoryView() ? QStringLiteral("✓") : QString());
        });
    }
    Opener opener;
};

TEST_F(CourseFilter, TheFirstOpeningLoadsTheSubjectsAndHandsThemBackSoTheNextNeedsNoRequest)
{
    ZVCourseFilterViewController* filter = present(-1);
    EXPECT_EQ(filter->title(), QStringLiteral("科目筛选"));
    // One request, carrying the class id given to present ("302" by default).
    EXPECT_EQ(server().requestCount(kSubjectPath), 1);
    EXPECT_EQ(server().lastRequest(kSubjectPath).keys.value("classId").toString(), QStringLiteral("302"));
    EXPECT_EQ(rows(filter), QStringList({"全部✓", "语文", "数学", "英语"}));
    EXPECT_EQ(filter->tableView()->rectForRowAtIndexPath({0, 0}).height(), 53);
    EXPECT_EQ(opener.calls, QStringList({"list"}));
    h.screenshot(QStringLiteral("learn-course-filter"));

    // "取消" closes without telling anything.
    ASSERT_TRUE(h.tapBarItem(filter->navigationItem()->leftBarButtonItem()));
    h.advance(0.5);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(opener.calls, QStringList({"list"}));

    // This filter gets the list handed back by the first one, so the request count must still be
    // 1.
    filter = present(2);
    EXPECT_EQ(server().requestCount(kSubjectPath), 1);
    EXPECT_EQ(rows(filter), QStringList({"全部", "语文", "数学", "英语✓"}));
}

TEST_F(CourseFilter, EachTapTellsTheOpenerWhatChangedAndClosesTheFilter)
{
    // A first opening fills opener.subjects, so no case below loads anything; its "list" call is
    // then cleared.
    present(-1);
    nav->dismissViewControllerAnimated(false);
    h.settle();
    opener.calls.clear();
    struct Case {
        const char* name;
        qint64 index;
        ui::IndexPath row;
        QStringList told;
    };
    // Section 0 holds "全部" and section 1 the subjects; the reported index is the row within
    // section 1, e.g. {1, 1} reports "select 1". Tapping the row already checked reports nothing
    // but still closes the filter.
    const QList<Case> cases{
        {"a subject while all are chosen", -1, {0, 1}, {"select 0"}},
        {"another subject", 2, {1, 1}, {"select 1"}},
        {"the chosen subject", 2, {2, 1}, {}},
        {"all while a subject is chosen", 2, {0, 0}, {"all"}},
        {"all while all are chosen", -1, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opener.calls.clear();
        ZVCourseFilterViewController* filter = present(c.index);
        tapRow(filter->tableView(), c.row);
        EXPECT_EQ(opener.calls, c.told);
        EXPECT_EQ(nav->presentedViewController(), nullptr);
    }
}

TEST_F(CourseFilter, WithoutAListOrAClassOnlyAllIsOfferedAndAFailedLoadIsAskedAgainNextTime)
{
    // With an empty class id and no handed-back list, no request is sent and only "全部" is offered.
    ZVCourseFilterViewController* filter = present(-1, QString());
    EXPECT_EQ(server().requestCount(kSubjectPath), 0);
    EXPECT_EQ(rows(filter), QStringList({"全部✓"}));
    nav->dismissViewControllerAnimated(false);
    h.settle();

    // Each failure must send one request per opening, show its toast, offer only "全部" and hand
    // nothing back, so the next opening asks again.
    for (const FailedAnswer& f : failedAnswers(kSubjectPath, QStringLiteral("班级不存在"), QStringLiteral("加载失败"))) {
        SCOPED_TRACE(f.name);
        f.arrange(server());
        const int before = server().requestCount(kSubjectPath);
        filter = present(-1);
        EXPECT_EQ(server().requestCount(kSubjectPath), before + 1);
        EXPECT_EQ(h.hudText(), f.toast);
        EXPECT_EQ(rows(filter), QStringList({"全部✓"}));
        EXPECT_FALSE(opener.subjects.has_value());
        // Lets the toast time out before the filter is dismissed for the next case.
        h.advance(1);
        nav->dismissViewControllerAnimated(false);
        h.settle();
    }
}

} // namespace ZVCourseFilterViewControllerTest
