// The score-improvement home and a course: the hub row that opens the home, subjects and
// courses, the lesson list with its header and rows, what the rows open, and failed loads.
#include "Button.h"
#include "ImageView.h"
#include "Label.h"
#include "LearnTest.h"
#include "ProgressView.h"
#include "UISampleScoreView.h"
#include "ZVChallengeRecordViewController.h"
#include "ZVCloudLearnViewController.h"
#include "ZVImproveCourseTableViewCell.h"
#include "ZVImproveCourseTopView.h"
#include "ZVImproveCourseViewController.h"
#include "ZVImproveItemViewController.h"
#include "ZVImproveScoreTableViewCell.h"
#include "ZVImproveScoreViewController.h"

namespace ZVImproveScoreViewControllerTest {

using namespace learntest;

// Builds one course as the home's reply lists it. Grade, semester, 12 lessons in all and 5 done
// are fixed, so a course shown with percent "40" reads "40%(5/12)" in the course header; only
// subject, bookId, percent and the tier records vary.
QJsonObject course(const QString& subject, const QString& bookId, const QString& percent, const QJsonArray& records = {})
{
    return {{"subjectName", subject}, {"gradeName", "三年级"}, {"semesterDesc", "上学期"}, {"workAmount", "12"},
            {"userWorkAmount", "5"},  {"percent", percent},    {"bookId", bookId},         {"records", records}};
}

// Builds one lesson of a course reply. scoreDesc and questionCount are fixed, and the tests expect
// them back on the row tip and the challenge screen; bankId defaults to "b1" unless a test needs
// to tell rows apart.
QJsonObject lesson(const QString& name, const QString& hour, const QString& score, const QString& bankId = QStringLiteral("b1"))
{
    return {{"lessonName", name}, {"lessonClassHour", hour}, {"score", score}, {"scoreDesc", "继续加油"},
            {"bankId", bankId},   {"questionCount", "10"},   {"unitId", "u1"}};
}

class Improve : public LearnScreenTest {
protected:
    // Pushes a home for the child and returns once its load is done. Any reply queued before the
    // call is the one the home receives.
    ZVImproveScoreViewController* openHome(std::shared_ptr<ZVChildrenInfo> child = demoChild())
    {
        auto* screen = new ZVImproveScoreViewController();
        screen->setChildrenInfo(std::move(child));
        push(screen);
        // Both halves are needed: the request count turns positive while the loading hud is still
        // up, and the empty hud alone is also true before the request goes out.
        EXPECT_TRUE(zvtest::waitUntil([&] { return server().requestCount("appCenter/userMagicWorkInfo") > 0 && h.hudText().isEmpty(); }));
        h.settle();
        return screen;
    }
    // Queues the lesson reply before the screen exists, so its first request gets these lessons.
    // The default workInfo has percent 40, while the course handed over at setLessonInfo has 10,
    // so a test can tell whose totals are shown.
    ZVImproveCourseViewController* openCourse(const QJsonArray& lessons, const QJsonObject& workInfo = course("数学", "m1", "40"))
    {
        server().queueAnswer("appCenter/userMagicWorkLessonInfo",
                             {{"state", "1"}, {"message", ""}, {"magicWorkLessonInfos", lessons}, {"workInfo", workInfo}});
        auto* screen = new ZVImproveCourseViewController();
        screen->setChildrenInfo(demoChild());
        screen->setLessonInfo(ZVModel::objectWithKeyValues<ZVLessonWorkInfo>(course("数学", "m1", "10")));
        push(screen);
        EXPECT_TRUE(zvtest::waitUntil([&] { return server().requestCount("appCenter/userMagicWorkLessonInfo") > 0 && h.hudText().isEmpty(); }));
        h.advance(0.5);
        return screen;
    }
    // Casts without a check and returns whatever the table gives. Callers assert it is non-null or
    // first scroll the row into view.
    ZVImproveCourseTableViewCell* lessonRow(ZVImproveCourseViewController* screen, int row)
    {
        return static_cast<ZVImproveCourseTableViewCell*>(screen->tableView()->cellForRowAtIndexPath({row, 0}));
    }
};

TEST_F(Improve, TheHubRowOpensTheHomeWithTheChildAndItsCourses)
{
    ASSERT_TRUE(signIn("student"));
    auto* hub = new ZVCloudLearnViewController();
    nav = new ZVNavigationController(hub);
    h.open(nav);
    // The hub row is tapped only after the hub holds the child, whose student and school ids the
    // home's request is then checked for.
    ASSERT_TRUE(zvtest::waitUntil([&] { return hub->children().has_value() && h.hudText().isEmpty(); }));
    h.settle();
    tapRow(hub->tableView(), {0, 0});
    auto* home = top<ZVImproveScoreViewController>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return home->dataSource().has_value(); }));
    h.settle();
    // A student sees the bare title, while a parent's title adds the child's name after a bar.
    EXPECT_EQ(home->title(), QStringLiteral("Quilmo"));
    const QJsonObject keys = server().lastRequest("appCenter/userMagicWorkInfo").keys;
    EXPECT_EQ(keys.value("studentId").toString(), QStringLiteral("20001"));
    EXPECT_EQ(keys.value("schoolId").toString(), QStringLiteral("5001"));
    // The demo data has two subjects: the strip shows them above the list.
    ASSERT_EQ(home->columnTab()->buttons().size(), 2);
    // With two or more subjects the strip sits above the list and pushes it down by kTabHeight.
    // With one subject the list starts at 0.
    EXPECT_EQ(home->tableView()->frame().y(), ZVImproveScoreViewController::kTabHeight);
    h.screenshot("improve_home");
}

TEST_F(Improve, TheChosenSubjectListsItsCoursesAndARowOpensItsCourse)
{
    ASSERT_TRUE(signIn("student"));
    // Math has one course and Chinese has three, so switching subjects changes the section count
    // from 1 to 3.
    server().queueAnswer("appCenter/userMagicWorkInfo",
                         {{"state", "1"},
                          {"message", ""},
                          {"magicWorkInfos", QJsonArray{QJsonObject{{"subjectName", "数学"}, {"workInfos", QJsonArray{course("数学", "m1", "10")}}},
                                                        QJsonObject{{"subjectName", "语文"},
                                                                    {"workInfos", QJsonArray{course("语文", "c1", "20"), course("语文", "c2", "40"),
                                                                                             course("语文", "c3", "60")}}}}}});
    auto* home = openHome();
    EXPECT_EQ(home->tableView()->numberOfSections(), 1);
    home->columnTab()->selectTabAtIndex(1);
    h.settle();
    EXPECT_EQ(home->index(), 1);
    // Each course is its own section of one row, so the index path {0, 1} is row 0 of section 1:
    // the second Chinese course, c2 at 40 percent.
    ASSERT_EQ(home->tableView()->numberOfSections(), 3);
    auto* row = static_cast<ZVImproveScoreTableViewCell*>(home->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(row, nullptr);
    // The title joins subject, a full-width bar, grade and semester. The period comes from
    // workAmount 12, and the percent label from percent 40.
    EXPECT_EQ(row->titleLabel()->text(), QStringLiteral("语文｜三年级上学期"));
    EXPECT_EQ(row->periodLabel()->text(), QStringLiteral("共12课时"));
    EXPECT_EQ(row->percentLabel()->text(), QStringLiteral("已完成40%"));
    tapRow(home->tableView(), {0, 1});
    auto* opened = top<ZVImproveCourseViewController>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->lessonInfo()->bookId, QStringLiteral("c2"));
    // The course screen is given the same child object the home holds, not merely an equal one.
    EXPECT_EQ(opened->childrenInfo(), home->childrenInfo());
}

TEST_F(Improve, OneSubjectCoversTheStripAndAParentSeesTheChildsName)
{
    ASSERT_TRUE(signIn("parent"));
    // This reply has no "message" key, and the load still succeeds.
    server().queueAnswer("appCenter/userMagicWorkInfo",
                         {{"state", "1"},
                          {"magicWorkInfos", QJsonArray{QJsonObject{{"subjectName", "数学"}, {"workInfos", QJsonArray{course("数学", "m1", "10")}}}}}});
    auto* home = openHome();
    EXPECT_EQ(home->title(), QStringLiteral("Quilmo|李小明"));
    EXPECT_EQ(home->tableView()->frame().y(), 0);
    EXPECT_EQ(home->tableView()->numberOfSections(), 1);
}

TEST_F(Improve, FailedLoadsOfTheHomeAndTheCourseSayWhy)
{
    ASSERT_TRUE(signIn("student"));
    for (const char* path : {"appCenter/userMagicWorkInfo", "appCenter/userMagicWorkLessonInfo"}) {
        // Each failure kind arranges the server to fail in its own way and names the toast it
        // expects. The home and the course are each checked against every kind.
        for (const FailedAnswer& failure : failedAnswers(QLatin1String(path), QStringLiteral("课程不存在"), QStringLiteral("加载失败"))) {
            SCOPED_TRACE(std::string(path) + " " + failure.name);
            failure.arrange(server());
            // The count is taken before the push, so the wait below sees only the answer to this
            // screen's own request.
            const int before = server().requestCount(QLatin1String(path));
            ui::ViewController* screen = nullptr;
            if (QLatin1String(path) == u"appCenter/userMagicWorkInfo") {
                auto* home = new ZVImproveScoreViewController();
                home->setChildrenInfo(demoChild());
                screen = home;
            } else {
                auto* lessons = new ZVImproveCourseViewController();
                lessons->setChildrenInfo(demoChild());
                lessons->setLessonInfo(ZVModel::objectWithKeyValues<ZVLessonWorkInfo>(course("数学", "m3201", "10")));
                screen = lessons;
            }
            push(screen);
            // Waiting for the answer alone is not enough: the toast is read only once the loading
            // text has been replaced.
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(QLatin1String(path), before) && h.hudText() != u"加载中..."; }));
            EXPECT_EQ(h.hudText(), failure.toast);
            // Two seconds pass before the next case pushes its screen.
            h.advance(2);
        }
    }
}

TEST_F(Improve, TheCourseHeaderCountsTiersTenToFiveAndIgnoresTierFour)
{
    ASSERT_TRUE(signIn("student"));
    struct Case {
        const char* name;
        QJsonArray records;
        QStringList counters;
    };
    // Counter slot p shows the records for score 10 − p. In the first case, tier 10 with 2 records
    // lands in slot 0 and tier 5 with 1 record lands in slot 5, while tier 4's 9 records appear
    // nowhere.
    const QList<Case> cases{
        {"10x2 5x1 4x9",
         {QJsonObject{{"score", "10"}, {"recordCount", "2"}}, QJsonObject{{"score", "5"}, {"recordCount", "1"}},
          QJsonObject{{"score", "4"}, {"recordCount", "9"}}},
         {"x2", "x0", "x0", "x0", "x0", "x1"}},
        {"later record of a tier wins",
         {QJsonObject{{"score", "8"}, {"recordCount", "3"}}, QJsonObject{{"score", "8"}, {"recordCount", "4"}},
          QJsonObject{{"score", "11"}, {"recordCount", "7"}}},
         {"x0", "x0", "x4", "x0", "x0", "x0"}},
        {"no records", {}, {"x0", "x0", "x0", "x0", "x0", "x0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh course screen, so counters from an earlier case cannot leak into
        // the next.
        auto* screen = openCourse({lesson("时间", "1", "0")}, course("数学", "m1", "40", c.records));
        QStringList shown;
        for (int p = 0; p < ZVImproveCourseTopView::kCounters; ++p)
            shown << screen->topView()->counter(p)->numLabel()->text();
        EXPECT_EQ(shown, c.counters);
        EXPECT_EQ(screen->topView()->counter(0)->imageView()->image().name(), QStringLiteral("zarvo_elite_university_small"));
        EXPECT_EQ(screen->topView()->counter(5)->imageView()->image().name(), QStringLiteral("zarvo_pass_university_small"));
        // The reply's totals replace what the home gave.
        EXPECT_EQ(screen->topView()->progressLabel()->text(), QStringLiteral("40%(5/12)"));
        // Percent 40 is drawn as progress 0.4, a fraction of 1.
        EXPECT_DOUBLE_EQ(screen->topView()->progressView()->progress(), 0.4);
    }
    h.screenshot("improve_course");
}

TEST_F(Improve, LessonRowsShowTheirNameNumberAndBadge)
{
    ASSERT_TRUE(signIn("student"));
    struct Case {
        QJsonObject lesson;
        QString title, number;
        double height;
        QString badge;  // empty: no badge shown
    };
    // Per the cases, a name starting with a lesson word and a space is shown by its next word
    // only: "第3课时 两位数 加法" becomes "两位数". Any other name is shown whole. A bare number as the hour
    // is wrapped as "第N课时", and any other hour is shown as given.
    const QList<Case> cases{
        {lesson("第3课时 两位数 加法", "3", "7"), "两位数", "第3课时", 130, "zarvo_two_university_small"},
        {lesson("时间的计算", "第1课时", "0"), "时间的计算", "第1课时", 74, ""},
        {lesson("第一 单元", "2", "10"), "第一 单元", "第2课时", 130, "zarvo_elite_university_small"},
        {lesson("第2课时", "5课时", "9"), "第2课时", "5课时", 130, "zarvo_key_university_small"},
    };
    QJsonArray lessons;
    for (const Case& c : cases)
        lessons.append(c.lesson);
    auto* screen = openCourse(lessons);
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Each row is scrolled to the top before it is read, since lessonRow asks the table for a
        // cell that may not exist for a row out of view.
        screen->tableView()->scrollToRowAtIndexPath({i, 0}, ui::TableViewScrollPosition::Top, false);
        h.settle();
        ZVImproveCourseTableViewCell* row = lessonRow(screen, i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->titleLabel()->text(), cases[i].title);
        EXPECT_EQ(row->nameLabel()->text(), cases[i].number);
        EXPECT_EQ(row->tipLabel()->text(), QStringLiteral("继续加油"));
        // Both the height the screen reports and the cell's laid-out frame must agree with the
        // case.
        EXPECT_EQ(screen->heightForRowAtIndexPath(screen->tableView(), {i, 0}), cases[i].height);
        EXPECT_EQ(row->frame().height(), cases[i].height);
        EXPECT_EQ(row->iconView()->isHidden(), cases[i].badge.isEmpty());
        EXPECT_EQ(row->highLabel()->isHidden(), cases[i].badge.isEmpty());
        if (!cases[i].badge.isEmpty()) {
            EXPECT_EQ(row->iconView()->image().name(), cases[i].badge);
        }
    }
}

TEST_F(Improve, AStudentsRowOpensTheChallengeAndTheRecordsOfItsLesson)
{
    ASSERT_TRUE(signIn("student"));
    auto* screen = openCourse({lesson("第1课时 时间", "1", "8", "qa"), lesson("第2课时 长度", "2", "9", "qb")});
    h.screenshot("improve_course_rows");
    // Row 1 carries bankId qb, so the challenge must open that lesson's bank rather than row 0's.
    ASSERT_TRUE(h.tap(lessonRow(screen, 1)->challengeButton()));
    h.advance(0.5);
    auto* item = top<ZVImproveItemViewController>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->bankId(), QStringLiteral("qb"));
    EXPECT_EQ(item->statse(), QStringLiteral("1"));
    EXPECT_TRUE(item->workId().isNull());
    EXPECT_EQ(item->questionCount(), QStringLiteral("10"));
    // The URL carries the signed-in user 20001, an empty workId, the bank, status 1 and platform
    // 1.
    EXPECT_EQ(item->url().toString(QUrl::FullyEncoded),
              server().baseURL() + QStringLiteral("/cloudteach/mobileApp/magic?userId=20001&workId=&bankId=qb&status=1&platform=1"));
    // The challenge is popped without animation, so the course is back on top before its badge is
    // tapped.
    nav->popViewControllerAnimated(false);
    h.settle();

    ASSERT_TRUE(h.tap(lessonRow(screen, 0)->iconView()));
    h.advance(0.5);
    auto* records = top<ZVChallengeRecordViewController>();
    ASSERT_NE(records, nullptr);
    // Exactly one request: opening the records screen asks once. Type 2, an empty workId and row
    // 0's bankId qa are then checked.
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount("cloudWork/GetMyChallengeRecord") == 1; }));
    const QJsonObject keys = server().lastRequest("cloudWork/GetMyChallengeRecord").keys;
    EXPECT_EQ(keys.value("type").toString(), QStringLiteral("2"));
    EXPECT_EQ(keys.value("bankId").toString(), QStringLiteral("qa"));
    EXPECT_EQ(keys.value("workId").toString(), QStringLiteral(""));
}

TEST_F(Improve, AParentGetsNoChallengeButtonAndTheBadgeOpensNothing)
{
    ASSERT_TRUE(signIn("parent"));
    auto* screen = openCourse({lesson("第1课时 时间", "1", "8")});
    // A parent's course title joins subject, grade and semester from the reply with the child's
    // name after a full-width bar.
    EXPECT_EQ(screen->title(), QStringLiteral("数学三年级上学期｜李小明"));
    ZVImproveCourseTableViewCell* row = lessonRow(screen, 0);
    EXPECT_TRUE(row->challengeButton()->isHidden());
    h.tap(row->iconView());
    h.advance(0.5);
    // The badge tap leaves the course on top, so for a parent it opens no records screen.
    EXPECT_EQ(nav->topViewController(), screen);
}

} // namespace ZVImproveScoreViewControllerTest
