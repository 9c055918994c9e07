// The class timeline and the class replay: what the first and later pages ask for, the empty
// pages, the pull that reloads, the fading bar, the rows, the pictures, the details a card opens,
// the subject filter and the header of each class type.
#include "ActivityIndicatorView.h"
#include "Button.h"
#include "ContrastSupport.h"
#include "ImageView.h"
#include "Label.h"
#include "LearnTest.h"
#include "PhotoBrowser.h"
#include "RefreshFooter.h"
#include "ZVAlphaNavigationBar.h"
#include "ZVConfig.h"
#include "ZVCourseFilterViewController.h"
#include "ZVDefaultPageView.h"
#include "ZVEliteClassAboutViewController.h"
#include "ZVEliteClassHomeViewController.h"
#include "ZVEliteClassInfoView.h"
#include "ZVEliteClassLoadView.h"
#include "ZVFilterResultView.h"
#include "ZVImageShowView.h"
#include "ZVRecurrenceViewController.h"
#include "ZVWorkDetailViewController.h"
#include "ZVWorkFinshDetailViewController.h"
#include "ZVWorkFrames.h"
#include "ZVWorkListTableViewCell.h"

#include <QFontMetricsF>
#include <QSemaphore>
#include <atomic>

namespace ZVEliteClassHomeViewControllerTest {

using namespace learntest;

// Exercises the class timeline screen and its replay subclass against a local server whose task
// path answers pages built by task and page, or its own default answer when nothing is queued. The
// Timeline fixture signs in as a student and pushes screens. waitForPages is the synchronisation
// point used everywhere: it waits for the request count to reach a total and for the loading view
// to leave state 1, the spinner. chooseSubject goes through the real filter presented from the
// bar, so subject tests cover the filter and the reload it triggers together. The remaining tests
// cover paging by timeline, the pull-to-reload marks, the bar's fading, the picture's growth, the
// contrast of bar content, detail navigation and each class type's header.
const QString kTaskPath = QStringLiteral("appCenter/getEliteSchoolClassTask");

// Builds one task record; every field is fixed except id, type, publish time and resources.
// publishTime is a millisecond string, and the last row's time becomes the screen's timeline, so
// tests give falling times to control what the next page asks with.
QJsonObject task(const QString& id, const QString& type, const QString& publishTime, const QJsonArray& resources = {})
{
    return {{"taskId", id},           {"taskType", type},     {"userId", "11001"},       {"userName", "林晓"},
            {"content", "读一读"},    {"courseName", "英语"}, {"lessonName", "Unit 1"},  {"publishTime", publishTime},
            {"endTime", "4102444800000"}, {"expireStatus", "1"}, {"finishStatus", "0"}, {"resources", resources}};
}

// Wraps tasks in a successful answer (state "1") with a fixed class heading. className feeds the
// bar title, and chargeName and schoolName feed the header labels, as TheHeaderOfEachClassType
// checks.
QJsonObject page(const QJsonArray& tasks)
{
    return {{"state", "1"},
            {"message", ""},
            {"taskItems", tasks},
            {"schoolAndClass",
             QJsonObject{{"schoolName", "北城外国语小学"}, {"classId", "9301"}, {"className", "英语精品班"}, {"chargeName", "林晓"},
                         {"years", "2021"}, {"userCount", "36"}}}};
}

class Timeline : public LearnScreenTest {
protected:
    void SetUp() override
    {
        LearnScreenTest::SetUp();
        ASSERT_TRUE(signIn("student"));
    }
    // An empty id is allowed; the first-page test still expects studentId "20001" in that case.
    std::shared_ptr<ZVChildrenInfo> child(const QString& id = QStringLiteral("20001"), const QString& name = QStringLiteral("李小明"))
    {
        auto c = std::make_shared<ZVChildrenInfo>();
        c->studentId = id;
        c->studentName = name;
        return c;
    }
    // Waits until n first pages in all have been asked for and the last one answered.
    void waitForPages(ZVEliteClassHomeViewController* screen, int n)
    {
        // Any loadType other than 1 means the answer has arrived, whether it succeeded or failed;
        // the request count is streamed so a timeout shows how far the screen got.
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kTaskPath) >= n && screen->loadingView()->loadType() != 1; }))
            << server().requestCount(kTaskPath);
        h.settle();
    }
    ZVEliteClassHomeViewController* openElite(const QString& eliteId = QStringLiteral("3001"))
    {
        auto* screen = new ZVEliteClassHomeViewController();
        screen->setEliteId(eliteId);
        screen->setChildrenInfo(child());
        // Counting before the push makes the wait cover exactly this screen's first page, whatever
        // earlier screens requested.
        const int before = server().requestCount(kTaskPath);
        push(screen);
        waitForPages(screen, before + 1);
        return screen;
    }
    // Opens the course filter from the bar and taps a row of it: section 0 "全部", 1 the subjects.
    void chooseSubject(ZVEliteClassHomeViewController* screen, const ui::IndexPath& row)
    {
        const int before = server().requestCount(kTaskPath);
        ASSERT_TRUE(h.tap(screen->filterView()));
        h.advance(0.5);
        auto* stack = qobject_cast<ui::NavigationController*>(nav->presentedViewController());
        ASSERT_NE(stack, nullptr);
        auto* filter = qobject_cast<ZVCourseFilterViewController*>(stack->topViewController());
        ASSERT_NE(filter, nullptr);
        // Waits for section 1 to have rows, meaning the subjects were loaded or handed back,
        // before tapping.
        ASSERT_TRUE(zvtest::waitUntil([&] { return filter->tableView()->numberOfRowsInSection(1) > 0; }));
        h.settle();
        tapRow(filter->tableView(), row);
        // The tap closes the filter and must trigger exactly one more first-page request.
        waitForPages(screen, before + 1);
    }
    // The row scrolled to the top of the list, and its cell.
    ui::TableViewCell* showRow(ZVEliteClassHomeViewController* screen, int row)
    {
        // Scrolls without animation, then advances 0.3 s so the cell exists before it is asked
        // for.
        screen->tableView()->scrollToRowAtIndexPath({row, 0}, ui::TableViewScrollPosition::Top, false);
        h.advance(0.3);
        return screen->tableView()->cellForRowAtIndexPath({row, 0});
    }
    QString emptyPageText(ZVEliteClassHomeViewController* screen)
    {
        // Returns empty when the screen shows no empty page.
        return screen->pageView() ? screen->pageView()->titleLabel()->text() : QString();
    }
};

TEST_F(Timeline, TheFirstPageAsksForTheClassTypeAndTheChildAndTheSubjectOnlyOnceOneIsChosen)
{
    struct Case {
        const char* name;
        bool replay;
        QStringList keys;
        QString type;
        QString childId; // null: no child handed over
    };
    // A null childId means setChildrenInfo is never called, while an empty one passes a child
    // without an id. Keys are compared as a sorted list because QJsonObject::keys returns them
    // sorted. The replay sends no eliteId and type "1", where the class sends "2".
    const QList<Case> cases{
        {"elite class, no child: the signed-in student", false, {"eliteId", "studentId", "timeline", "token", "type", "userId"}, "2", QString()},
        {"elite class, a child without id", false, {"eliteId", "studentId", "timeline", "token", "type", "userId"}, "2", ""},
        {"elite class", false, {"eliteId", "studentId", "timeline", "token", "type", "userId"}, "2", "20001"},
        {"class replay", true, {"studentId", "timeline", "token", "type", "userId"}, "1", "20001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZVEliteClassHomeViewController* screen = c.replay ? new ZVRecurrenceViewController() : new ZVEliteClassHomeViewController();
        screen->setEliteId(QStringLiteral("3001"));
        if (!c.childId.isNull())
            screen->setChildrenInfo(child(c.childId));
        const int before = server().requestCount(kTaskPath);
        push(screen);
        waitForPages(screen, before + 1);
        const QJsonObject keys = server().lastRequest(kTaskPath).keys;
        EXPECT_EQ(keys.keys(), c.keys);
        // A timeline of "0" marks a first page.
        EXPECT_EQ(keys.value("timeline").toString(), QStringLiteral("0"));
        EXPECT_EQ(keys.value("type").toString(), c.type);
        EXPECT_EQ(keys.value("studentId").toString(), QStringLiteral("20001"));
        EXPECT_FALSE(screen->dataSource().isEmpty());
        EXPECT_EQ(screen->filterView()->textLabel()->text(), QStringLiteral("全部"));
        // After a page, the screen's timeline is the last task's publishTime, which the next page
        // asks with.
        EXPECT_EQ(screen->timeline(), screen->dataSource().last()->publishTime);
    }
    // The last screen is the replay: its subjects come from its own class.
    auto* replay = top<ZVRecurrenceViewController>();
    ASSERT_NE(replay, nullptr);
    // {1, 1} is the second subject row; it must be sent as subjectId "2", give courseIndex 1 and
    // show "数学" in the bar.
    chooseSubject(replay, {1, 1});
    const QJsonObject keys = server().lastRequest(kTaskPath).keys;
    EXPECT_EQ(keys.value("timeline").toString(), QStringLiteral("0"));
    EXPECT_EQ(keys.value("subjectId").toString(), QStringLiteral("2"));
    EXPECT_EQ(replay->courseIndex(), 1);
    EXPECT_EQ(replay->filterView()->textLabel()->text(), QStringLiteral("数学"));
    // The subject request uses classId "302", not the heading's "9301".
    EXPECT_EQ(server().lastRequest("appCenter/findSubjectBySchoolAndClass").keys.value("classId").toString(), QStringLiteral("302"));
}

TEST_F(Timeline, AClassWithoutTasksAndASubjectWithoutTasksShowTheirOwnEmptyPages)
{
    // Only the first page is empty; later requests fall back to the server's default answer.
    server().queueAnswer(kTaskPath, page({}));
    ZVEliteClassHomeViewController* screen = openElite();
    EXPECT_EQ(emptyPageText(screen), QStringLiteral("暂无课堂动态"));
    EXPECT_EQ(screen->pageView()->frame(), ui::Rect(0, 296, 320, 200));
    // With no rows there is no footer, so no later page can be asked for.
    EXPECT_EQ(screen->tableView()->refreshFooter(), nullptr);
    EXPECT_EQ(screen->filterView()->textLabel()->text(), QStringLiteral("全部"));
    h.screenshot(QStringLiteral("learn-elite-timeline-empty"));

    // The filter stays reachable on an empty list; "全部" brings the tasks back.
    chooseSubject(screen, {0, 1});
    // The next request gets the default answer, which the test expects to hold three tasks.
    EXPECT_EQ(emptyPageText(screen), QString()) << "the class's only subject has tasks";
    ASSERT_EQ(screen->dataSource().size(), 3);
    EXPECT_NE(screen->tableView()->refreshFooter(), nullptr);
}

TEST_F(Timeline, ASubjectFilterThatEmptiesTheListSaysNothingMatchesAndAllSubjectsRestoreIt)
{
    ZVEliteClassHomeViewController* screen = openElite();
    ASSERT_EQ(screen->dataSource().size(), 3);
    server().queueAnswer(kTaskPath, page({}));
    // {0, 1} is the first subject row; on this class it shows as "英语" and is sent as subjectId
    // "3".
    chooseSubject(screen, {0, 1});
    EXPECT_TRUE(screen->dataSource().isEmpty());
    // Unlike a class with no tasks, a filter that empties the list gets its own text.
    EXPECT_EQ(emptyPageText(screen), QStringLiteral("没有符合条件的内容"));
    EXPECT_EQ(screen->filterView()->textLabel()->text(), QStringLiteral("英语"));
    EXPECT_EQ(server().lastRequest(kTaskPath).keys.value("subjectId").toString(), QStringLiteral("3"));
    EXPECT_EQ(screen->tableView()->refreshFooter(), nullptr);
    h.screenshot(QStringLiteral("learn-elite-timeline-no-match"));

    chooseSubject(screen, {0, 0});
    // "全部" sends no subjectId key at all, rather than an empty one.
    EXPECT_FALSE(server().lastRequest(kTaskPath).keys.contains("subjectId"));
    EXPECT_EQ(screen->dataSource().size(), 3);
    EXPECT_EQ(emptyPageText(screen), QString());
    EXPECT_EQ(screen->filterView()->textLabel()->text(), QStringLiteral("全部"));
    // Both filter openings share one subject request, because the second gets the list handed
    // back.
    EXPECT_EQ(server().requestCount("appCenter/findSubjectBySchoolAndClass"), 1) << "the subjects are asked for once";
}

TEST_F(Timeline, AFailedSubjectPageKeepsTheSubjectTheListAndTheHeader)
{
    ZVEliteClassHomeViewController* screen = openElite();
    // A refused first page for the chosen subject.
    server().queueAnswer(kTaskPath, {{"state", "0"}, {"message", "稍后再试"}});
    chooseSubject(screen, {0, 1});
    // A failed subject page keeps courseIndex at -1 and the bar's "全部" text, and shows no message.
    EXPECT_EQ(screen->courseIndex(), -1);
    EXPECT_EQ(screen->filterView()->textLabel()->text(), QStringLiteral("全部"));
    EXPECT_EQ(screen->dataSource().size(), 3);
    // State 0 is idle, with the load view hidden.
    EXPECT_EQ(screen->loadingView()->loadType(), 0u);
    EXPECT_TRUE(screen->loadingView()->isHidden());
    EXPECT_EQ(screen->tableView()->refreshFooter(), nullptr);
    EXPECT_EQ(h.hudText(), QString()) << "a failed first page shows no message";
}

TEST_F(Timeline, OnlyAPullPastTheSpinnerMarkThatIsStillThereOnReleaseReloads)
{
    ZVEliteClassHomeViewController* screen = openElite();
    // State 2 follows each loaded page and lasts 1.25 s, which is why the next step advances 1.3 s
    // before expecting 0.
    EXPECT_EQ(screen->loadingView()->loadType(), 2u);
    h.advance(1.3);
    EXPECT_EQ(screen->loadingView()->loadType(), 0u);
    EXPECT_TRUE(screen->loadingView()->isHidden());

    struct Case {
        const char* name;
        QList<double> pulls;
        bool reloads;
    };
    // Each drag sets contentOffset to minus the pull. The spinner starts once the pull passes a
    // mark between 30 and 50. Release reloads only while the pull is still past a lower mark
    // between 10 and 30: going back to 10 cancels the reload, while going back to 30 keeps it.
    const QList<Case> cases{
        {"30 points", {30}, false},
        {"50 points", {50}, true},
        {"50 then back to 10", {50, 10}, false},
        {"50 then back to 30 (between the marks)", {50, 30}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = server().requestCount(kTaskPath);
        ui::TableView* table = screen->tableView();
        table->beginDragging();
        for (double pull : c.pulls) {
            table->dragTo(ui::Point(0, pull));
            EXPECT_EQ(table->contentOffset().y, -pull);
        }
        const bool spinning = screen->loadingView()->loadType() == 1;
        EXPECT_EQ(spinning, c.reloads);
        if (spinning)
            h.screenshot(QStringLiteral("learn-elite-timeline-pull"));
        table->endDragging();
        // Release alone leaves isLoading false in every case.
        EXPECT_FALSE(screen->isLoading());
        if (c.reloads) {
            waitForPages(screen, before + 1);
            EXPECT_EQ(server().lastRequest(kTaskPath).keys.value("timeline").toString(), QStringLiteral("0"));
            EXPECT_EQ(screen->loadingView()->loadType(), 2u);
        }
        h.advance(1.3);
        // A reloading case costs exactly one request and any other case none, and every case ends
        // idle.
        EXPECT_EQ(server().requestCount(kTaskPath), before + (c.reloads ? 1 : 0));
        EXPECT_EQ(screen->loadingView()->loadType(), 0u);
    }
}

TEST_F(Timeline, TheReturnToIdleOfAnEarlierPageLeavesTheSpinnerOfALaterOneAlone)
{
    ZVEliteClassHomeViewController* screen = openElite();
    EXPECT_EQ(screen->loadingView()->loadType(), 2u);
    h.advance(1.0);
    // The next first page is held by the server until the earlier page's 1.25 s have passed.
    std::atomic<bool> entered{false};
    QSemaphore release;
    // Releases the semaphore when the test body exits, even after a failed ASSERT, so the blocked
    // handler can return.
    struct Releaser {
        QSemaphore& s;
        ~Releaser() { s.release(); }
    } releaser{release};
    server().registerHandler(kTaskPath, [&](const dev::DevRequest&, dev::DevState&) {
        entered = true;
        release.acquire();
        return dev::DevResponse::json(page({task("late", "1", "1700000000000")}));
    });
    // Asks for the first page of all subjects; the handler holds the answer until released.
    screen->loadDataWithIndex(-1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return entered.load(); }));
    // About 1.5 s have now passed since the earlier page, more than its 1.25 s, so its return to
    // idle has fired; the held page's spinner must still show.
    h.advance(0.5);
    EXPECT_EQ(screen->loadingView()->loadType(), 1u);
    EXPECT_FALSE(screen->loadingView()->isHidden());
    release.release();
    // Once released, the late page lands and state 2 replaces the spinner.
    ASSERT_TRUE(zvtest::waitUntil([&] { return screen->loadingView()->loadType() == 2; }));
    EXPECT_EQ(screen->dataSource().size(), 1);
    h.advance(1.3);
    EXPECT_EQ(screen->loadingView()->loadType(), 0u);
}

TEST_F(Timeline, TheBarTurnsSolidAbove136PointsAndThePulledPictureGrowsFromTheTop)
{
    ZVEliteClassHomeViewController* screen = openElite();
    ZVAlphaNavigationBar* bar = screen->navbar();
    EXPECT_EQ(bar->frame(), ui::Rect(0, 0, 320, 64));
    EXPECT_EQ(bar->text(), QStringLiteral("英语精品班"));
    EXPECT_TRUE(nav->isNavigationBarHidden());
    h.screenshot(QStringLiteral("learn-elite-timeline"));
    struct Case {
        double y;
        unsigned barType;
        ui::Rect picture;
    };
    // Type 1 is see-through up to offset 136, and type 0 is solid from 137. Below 0 the picture
    // grows from the top: at -40 it is 240 tall and widened by the same ratio, 1.2, to 384, with x
    // = -(384 - 320) / 2 = -32. At -100 it is 300 tall, 480 wide, at x = -80. The last case checks
    // that it shrinks back.
    const QList<Case> cases{
        {137, 0, {0, 0, 320, 200}},   {136, 1, {0, 0, 320, 200}},     {300, 0, {0, 0, 320, 200}},
        {0, 1, {0, 0, 320, 200}},     {-40, 1, {-32, -40, 384, 240}}, {-100, 1, {-80, -100, 480, 300}},
        {20, 1, {0, 0, 320, 200}},
    };
    ui::View* picture = screen->pictureView();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->tag(), 23);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        screen->tableView()->setContentOffset(ui::Point(0, c.y));
        h.advance(0.3);
        EXPECT_EQ(bar->barType(), c.barType);
        EXPECT_EQ(picture->frame(), c.picture);
        if (c.y == 300)
            h.screenshot(QStringLiteral("learn-elite-timeline-solid-bar"));
    }
}

// The see-through bar's back arrow reads on every part of the picture behind its button.
TEST_F(Timeline, TheSeeThroughBarsBackArrowReadsOnThePictureBehindIt)
{
    ZVEliteClassHomeViewController* screen = openElite();
    ui::View* picture = screen->pictureView();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(screen->navbar()->barType(), 1u);
    // The arrow's colour: the most opaque pixel of its image.
    const QImage arrow = screen->navbar()->backButton()->currentImage().qimage();
    ASSERT_FALSE(arrow.isNull());
    // Starting from transparent, each pixel with higher alpha replaces the colour found so far;
    // alpha is then forced to 255 so contrast is measured on the full colour.
    QColor ink(Qt::transparent);
    for (int y = 0; y < arrow.height(); ++y)
        for (int x = 0; x < arrow.width(); ++x)
            if (arrow.pixelColor(x, y).alpha() > ink.alpha())
                ink = arrow.pixelColor(x, y);
    ink.setAlpha(255);

    const QImage shot = picture->grab().toImage();
    const double scale = shot.devicePixelRatio();
    const ui::Rect back = screen->navbar()->backButton()->frameInWindow();
    const ui::Point origin = picture->frameInWindow().origin;
    // 21 is the highest possible contrast ratio, so any pixel measured lowers it.
    double weakest = 21;
    // Scale turns window points into pixels of the grab, e.g. at a device pixel ratio of 2, a
    // point 10 below the picture's top is row 20; valid skips pixels outside the grab.
    for (int y = int((back.minY() - origin.y) * scale); y < int((back.maxY() - origin.y) * scale); ++y)
        for (int x = int((back.minX() - origin.x) * scale); x < int((back.maxX() - origin.x) * scale); ++x)
            if (shot.valid(x, y))
                weakest = std::min(weakest, zvtest::contrastRatio(ink, shot.pixelColor(x, y)));
    EXPECT_GE(weakest, 3) << "the arrow on a part of the picture of its own lightness";
}

// The see-through bar's white title reads on every part of the picture behind its words, on the
// class's page, the class replay's and the about page.
TEST_F(Timeline, TheSeeThroughBarsTitleReadsOnThePictureBehindIt)
{
    struct Case {
        const char* page;
        const char16_t* title;
    };
    const Case cases[] = {{"elite", u"英语精品班"}, {"replay", u"课堂重现|李小雨"}, {"about", u"关于课堂"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ZVAlphaNavigationBar* bar = nullptr;
        ui::View* picture = nullptr;
        const std::string page = c.page;
        if (page == "about") {
            auto* about = new ZVEliteClassAboutViewController();
            about->setEliteId(QStringLiteral("3001"));
            push(about);
            h.advance(0.5);
            bar = about->navbar();
            picture = about->pictureView();
        } else {
            ZVEliteClassHomeViewController* screen
                = page == "replay" ? new ZVRecurrenceViewController() : new ZVEliteClassHomeViewController();
            screen->setEliteId(QStringLiteral("3001"));
            screen->setChildrenInfo(child(QStringLiteral("20001"), QStringLiteral("李小雨")));
            const int before = server().requestCount(kTaskPath);
            push(screen);
            waitForPages(screen, before + 1);
            bar = screen->navbar();
            picture = screen->pictureView();
        }
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(bar->barType(), 1u);
        // Whatever the page calls itself, the longest of the demo's titles is measured.
        bar->setText(QString::fromUtf16(c.title));
        h.settle();
        const ui::Label* title = bar->titleLabel();
        const QFontMetricsF metrics(title->font());
        const ui::Rect box = title->frameInWindow();
        // The measured text width and line height, centred on the label, bound the words so the
        // label's empty margins are not sampled.
        const double w = metrics.horizontalAdvance(title->text()), tall = metrics.height();
        const ui::Rect words(box.midX() - w / 2, box.midY() - tall / 2, w, tall);

        const QImage shot = picture->grab().toImage();
        const double scale = shot.devicePixelRatio();
        const ui::Point origin = picture->frameInWindow().origin;
        double weakest = 21;
        for (int y = int((words.minY() - origin.y) * scale); y < int((words.maxY() - origin.y) * scale); ++y)
            for (int x = int((words.minX() - origin.x) * scale); x < int((words.maxX() - origin.x) * scale); ++x)
                if (shot.valid(x, y))
                    weakest = std::min(weakest, zvtest::contrastRatio(title->textColor(), shot.pixelColor(x, y)));
        EXPECT_GE(weakest, 3) << "the title on a part of the picture of its own lightness";
    }
}

// Pulled down, the picture fills the list from its top edge to the header: the transparent bar
// and its white title lie on the picture, never on the list's grey.
TEST_F(Timeline, APulledHeaderShowsThePictureAllTheWayToTheTopOfTheList)
{
    ZVEliteClassHomeViewController* screen = openElite();
    ui::TableView* table = screen->tableView();
    // The list's top-left corner in window points, used below to find its pixels in the shown
    // image.
    const QPoint origin = table->mapTo(table->QWidget::window(), QPoint(0, 0));
    for (double pull : {40.0, 100.0}) {
        SCOPED_TRACE(pull);
        table->setContentOffset(ui::Point(0, -pull));
        h.advance(0.3);
        const QImage shown = h.shownImage();
        // Ratio of image pixels to window points.
        const double scale = shown.width() / double(table->QWidget::window()->width());
        // Along both edges of the list, from its top row down into the header: the picture, not
        // the list's own grey.
        for (int x : {4, int(table->width()) - 4})
            for (int y = 0; y < int(pull) + 20; y += 4) {
                const QColor c = shown.pixelColor(int((origin.x() + x) * scale), int((origin.y() + y) * scale));
                // Sum of channel distances from grey 246; e.g. 238,238,238 gives 24 and fails, so
                // a pixel must be clearly away from that grey.
                const int fromGrey = std::abs(c.red() - 246) + std::abs(c.green() - 246) + std::abs(c.blue() - 246);
                EXPECT_GT(fromGrey, 24) << x << "," << y << ": " << c.name().toStdString();
            }
        if (pull == 100.0)
            h.screenshot(QStringLiteral("learn-elite-timeline-pulled"));
    }
    table->setContentOffset(ui::Point(0, 0));
    h.advance(0.3);
    // Back at offset 0, the picture returns to its resting frame.
    EXPECT_EQ(screen->pictureView()->frame(), ui::Rect(0, 0, 320, 200));
}

TEST_F(Timeline, ASynchronousClassroomTaskIsAPlainNoticeAndEveryOtherTaskACard)
{
    struct Case {
        const char* type;
        bool notice;
        bool detail; // courseware and blackboard notes offer no button
    };
    // Type "3" is a plain notice; types "1" and "7" are cards with a detail button, and type "5"
    // is a card without one.
    const QList<Case> cases{{"3", true, false}, {"1", false, true}, {"5", false, false}, {"7", false, true}};
    QJsonArray tasks;
    for (int i = 0; i < cases.size(); ++i)
        tasks.append(task(QStringLiteral("t%1").arg(i), QLatin1String(cases[i].type), QString::number(1700000000000 - i)));
    server().queueAnswer(kTaskPath, page(tasks));
    ZVEliteClassHomeViewController* screen = openElite();
    ASSERT_EQ(screen->dataSource().size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].type);
        ui::TableViewCell* cell = showRow(screen, i);
        ASSERT_NE(cell, nullptr);
        auto* card = qobject_cast<ZVWorkListTableViewCell*>(cell);
        EXPECT_EQ(card == nullptr, cases[i].notice);
        QStringList texts;
        for (auto* label : cell->contentView()->findChildren<ui::Label*>())
            texts << label->text();
        EXPECT_EQ(texts.contains(QStringLiteral("同步课堂,请到网页端交作业")), cases[i].notice);
        if (card) {
            EXPECT_EQ(card->checkDetail()->isHidden(), !cases[i].detail) << "every task counts as handed in";
            EXPECT_TRUE(card->startLearn()->isHidden());
        }
        // A row's height comes from its precomputed frames, with -1 expected when there are none.
        EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({i, 0}).height(), screen->dataSource()[i]->frames ? screen->dataSource()[i]->frames->contentHeight : -1);
    }
    screen->tableView()->setContentOffset(ui::Point(0, 200));
    h.advance(0.3);
    h.screenshot(QStringLiteral("learn-elite-timeline-rows"));
}

TEST_F(Timeline, APictureOpensAtTheFullSizeAddressOfTheDownloadHost)
{
    QString host = ZVConfig::fileURL();
    // Ensures a trailing slash so host + "images/..." forms a valid address.
    if (!host.endsWith(u'/'))
        host += u'/';
    struct Case {
        QString url;
        QString opened;
    };
    // Only addresses under the download host lose the "dl/" segment after "images/"; an address
    // without it, or from any other host, passes through unchanged.
    const QList<Case> cases{
        {host + "images/dl/a.png", host + "images/a.png"},
        {host + "images/b.png", host + "images/b.png"},
        {"http://elsewhere.example/images/dl/c.png", "http://elsewhere.example/images/dl/c.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZVEliteClassHomeViewController::fullSizeAddress(c.url), c.opened) << c.url.toStdString();

    auto picture = [](const QString& url, const QString& fileType) {
        return QJsonObject{{"fileType", fileType}, {"url", url}, {"smallUrl", url}, {"fileName", "p.png"}, {"fileExtension", "png"}};
    };
    const QString served = server().baseURL() + QStringLiteral("/files/images/elite_class1.png");
    // t1 has two type "6" files, one on the download host; t2's first file is type "4".
    server().queueAnswer(kTaskPath, page({task("t1", "6", "1700000000002", {picture(served, "6"), picture(host + "images/dl/x.png", "6")}),
                                          task("t2", "5", "1700000000001", {picture(served, "4"), picture(served, "6")})}));
    ZVEliteClassHomeViewController* screen = openElite();
    auto* card = qobject_cast<ZVWorkListTableViewCell*>(showRow(screen, 0));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->imageShowView()->tiles().size(), 2);
    // Tapping the second tile opens the browser at index 1 with both pictures; the download-host
    // one is rewritten to its full-size address.
    ASSERT_TRUE(h.tap(card->imageShowView()->tiles()[1]));
    h.advance(0.5);
    auto* browser = qobject_cast<ui::PhotoBrowser*>(nav->presentedViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->currentIndex(), 1);
    ASSERT_EQ(browser->count(), 2);
    EXPECT_EQ(browser->photos()[0].url, served);
    EXPECT_EQ(browser->photos()[1].url, host + "images/x.png");
    nav->dismissViewControllerAnimated(false);
    h.settle();

    // A task whose first file is not a picture opens nothing.
    screen->didSelectImageAtRow(qobject_cast<ZVWorkListTableViewCell*>(showRow(screen, 1)), 1, 0);
    h.advance(0.5);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

TEST_F(Timeline, TheDetailButtonOpensTheCompletionDetailOfAnEliteClassAndTheChildsOwnDetailInReplay)
{
    ZVEliteClassHomeViewController* screen = openElite();
    const int row = 2; // the first card with a detail button (0 is a synchronous classroom, 1 courseware)
    auto* card = qobject_cast<ZVWorkListTableViewCell*>(showRow(screen, row));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(h.tap(card->checkDetail()));
    h.advance(0.5);
    auto* finish = top<ZVWorkFinshDetailViewController>();
    ASSERT_NE(finish, nullptr);
    const auto& work = screen->dataSource()[row];
    // The parameters combine the task's ids with the page heading's classId and className, and
    // with the task's userId.
    EXPECT_EQ(finish->param(), QJsonObject({{"workId", work->taskId()},
                                            {"workType", work->taskType()},
                                            {"classId", "9301"},
                                            {"className", "英语精品班"},
                                            {"userId", "11001"}}));
    EXPECT_EQ(finish->teacherId(), QStringLiteral("11001"));
    ASSERT_EQ(finish->classes().size(), 1);
    EXPECT_EQ(finish->classes()[0]->classId, QStringLiteral("9301"));
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "the detail has the system bar";
    nav->popViewControllerAnimated(false);
    h.advance(0.5);
    EXPECT_TRUE(nav->isNavigationBarHidden()) << "coming back hides it again";

    // The replay gets no eliteId; its first page is queued with a single type "1" task.
    auto* replay = new ZVRecurrenceViewController();
    replay->setChildrenInfo(child(QStringLiteral("20001")));
    const int before = server().requestCount(kTaskPath);
    server().queueAnswer(kTaskPath, page({task("r1", "1", "1700000000000")}));
    nav->pushViewController(replay, false);
    waitForPages(replay, before + 1);
    card = qobject_cast<ZVWorkListTableViewCell*>(showRow(replay, 0));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(h.tap(card->checkDetail()));
    h.advance(0.5);
    auto* detail = top<ZVWorkDetailViewController>();
    ASSERT_NE(detail, nullptr);
    // The replay opens the child's own detail, keyed by pubUserId and studentId instead of class
    // fields.
    EXPECT_EQ(detail->param(), QJsonObject({{"workId", "r1"}, {"workType", "1"}, {"pubUserId", "11001"}, {"studentId", "20001"}}));
}

// On the school's own data, as the student: a card of an elite class the student follows opens the
// class's completion detail, whose two tabs load; a card of the class replay opens the homework.
TEST_F(Timeline, AsTheStudentTheCardsOfTheSchoolsTimelinesOpenDetailsThatLoad)
{
    // The first card of the list that offers its detail.
    const auto tapFirstDetail = [&](ZVEliteClassHomeViewController* screen) {
        // Scrolls each row into view and taps the first visible detail button; it returns -1, and
        // records a failure, when no row has one.
        for (int row = 0; row < int(screen->dataSource().size()); ++row)
            if (auto* card = qobject_cast<ZVWorkListTableViewCell*>(showRow(screen, row)); card && card->checkDetail() && !card->checkDetail()->isHidden()) {
                EXPECT_TRUE(h.tap(card->checkDetail()));
                h.advance(0.5);
                return row;
            }
        ADD_FAILURE() << "no card offers its detail";
        return -1;
    };
    const auto waitForAnswer = [&](const char* path) {
        // Waits until the path has been asked and the HUD has stopped showing "加载中...".
        EXPECT_TRUE(zvtest::waitUntil([&] { return server().requestCount(QLatin1String(path)) > 0 && h.hudText() != u"加载中..."; }));
        h.settle();
    };

    ZVEliteClassHomeViewController* screen = openElite();
    const int row = tapFirstDetail(screen);
    ASSERT_GE(row, 0);
    auto* finish = top<ZVWorkFinshDetailViewController>();
    ASSERT_NE(finish, nullptr);
    waitForAnswer("workManager/getWorkFinishStatus");
    EXPECT_NE(finish->finishWork(), nullptr) << h.hudText().toStdString();
    EXPECT_FALSE(finish->tableView()->isHidden());
    // The second tab loads the work items; their context must match the tapped task's content.
    finish->columnTab()->selectTabAtIndex(1);
    waitForAnswer("workManager/getWorkItems");
    ASSERT_NE(finish->workItems(), nullptr) << h.hudText().toStdString();
    EXPECT_EQ(finish->workItems()->context, screen->dataSource()[row]->content());
    EXPECT_EQ(finish->tableView()->numberOfRowsInSection(0), 2);
    nav->popViewControllerAnimated(false);
    h.advance(0.5);

    auto* replay = new ZVRecurrenceViewController();
    replay->setChildrenInfo(child());
    const int before = server().requestCount(kTaskPath);
    nav->pushViewController(replay, false);
    waitForPages(replay, before + 1);
    const int replayRow = tapFirstDetail(replay);
    ASSERT_GE(replayRow, 0);
    auto* detail = top<ZVWorkDetailViewController>();
    ASSERT_NE(detail, nullptr);
    waitForAnswer("cloudWork/GetCloudWorkDetail");
    ASSERT_NE(detail->workDetail(), nullptr) << h.hudText().toStdString();
    ASSERT_NE(detail->workDetail()->pubInfo, nullptr);
    EXPECT_EQ(detail->workDetail()->pubInfo->taskType, replay->dataSource()[replayRow]->taskType());
}

TEST_F(Timeline, LaterPagesFollowTheLastTaskUntilAnEmptyPageEndsTheList)
{
    QJsonArray tasks;
    for (int i = 0; i < 3; ++i)
        tasks.append(task(QStringLiteral("p%1").arg(i), "1", QString::number(1700000000000 - i)));
    server().queueAnswer(kTaskPath, page(tasks));
    ZVEliteClassHomeViewController* screen = openElite();
    ui::RefreshFooter* footer = screen->tableView()->refreshFooter();
    ASSERT_NE(footer, nullptr);
    // The timeline is the last of the three times, 1700000000000 - 2.
    EXPECT_EQ(screen->timeline(), QStringLiteral("1699999999998"));

    // A page as full as the first leaves the footer asking (a shorter one would end the list).
    server().queueAnswer(kTaskPath, page({task("p3", "1", "1699999999992"), task("p4", "1", "1699999999991"),
                                          task("p5", "1", "1699999999990")}));
    footer->beginRefreshing();
    ASSERT_TRUE(zvtest::waitUntil([&] { return screen->dataSource().size() == 6; }));
    // The second page asks with the first page's last time, then moves the timeline to its own
    // last task.
    EXPECT_EQ(server().lastRequest(kTaskPath).keys.value("timeline").toString(), QStringLiteral("1699999999998"));
    EXPECT_EQ(footer->state(), ui::RefreshState::Idle);
    EXPECT_EQ(screen->timeline(), QStringLiteral("1699999999990"));

    // Refusals and lost pages keep the list, say so and leave the footer ready to ask again.
    for (const FailedAnswer& f : failedAnswers(kTaskPath, QStringLiteral("稍后再试"), QStringLiteral("加载失败"))) {
        SCOPED_TRACE(f.name);
        f.arrange(server());
        const int before = server().requestCount(kTaskPath);
        footer->beginRefreshing();
        // Waits both for an answer after the count taken here and for the matching toast.
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kTaskPath, before) && h.hudText() == f.toast; }));
        EXPECT_EQ(screen->dataSource().size(), 6);
        EXPECT_EQ(footer->state(), ui::RefreshState::Idle);
        // Lets the toast time out before the next case.
        h.advance(1);
    }

    // An empty later page ends the list: the footer switches to NoMoreData and the rows stay.
    server().queueAnswer(kTaskPath, page({}));
    footer->beginRefreshing();
    ASSERT_TRUE(zvtest::waitUntil([&] { return footer->state() == ui::RefreshState::NoMoreData; }));
    EXPECT_EQ(screen->dataSource().size(), 6);

    // A pull afterwards loads the first page again, the footer back to idle.
    const int before = server().requestCount(kTaskPath);
    screen->tableView()->beginDragging();
    screen->tableView()->dragTo(ui::Point(0, 60));
    screen->tableView()->endDragging();
    waitForPages(screen, before + 1);
    // The reload keeps the same footer and resets it to idle, so paging can resume.
    EXPECT_EQ(screen->tableView()->refreshFooter(), footer);
    EXPECT_EQ(footer->state(), ui::RefreshState::Idle);
    // The first page returns to the default three tasks and drops the rest.
    EXPECT_EQ(screen->dataSource().size(), 3);
}

TEST_F(Timeline, TheHeaderOfEachClassType)
{
    ZVEliteClassHomeViewController* elite = openElite();
    ZVEliteClassInfoView* header = elite->classInfoView();
    EXPECT_EQ(header->frame(), ui::Rect(0, 120, 320, 80));
    EXPECT_EQ(header->topLabel()->text(), QStringLiteral("班主任: 林晓"));
    EXPECT_EQ(header->bottomLabel()->text(), QStringLiteral("所属学校: 北城外国语小学"));
    EXPECT_TRUE(header->gradeButton()->isHidden());
    // The about button sits in the top view under tag 24.
    ui::View* about = elite->topView()->viewWithTag(24);
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->isHidden());
    EXPECT_EQ(about->frame(), ui::Rect(250, 128, 50, 22));

    // A record without its head teacher.
    QJsonObject noTeacher = page({});
    QJsonObject heading = noTeacher.value("schoolAndClass").toObject();
    heading.remove("chargeName");
    noTeacher.insert("schoolAndClass", heading);
    server().queueAnswer(kTaskPath, noTeacher);
    elite->loadDataWithIndex(-1);
    waitForPages(elite, server().requestCount(kTaskPath));
    // A missing chargeName leaves the label's prefix with nothing after it.
    EXPECT_EQ(header->topLabel()->text(), QStringLiteral("班主任: "));

    // The about button opens the class's about page.
    ASSERT_TRUE(h.tap(about));
    h.advance(0.5);
    auto* page = top<ZVEliteClassAboutViewController>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->eliteId(), QStringLiteral("3001"));
    nav->popViewControllerAnimated(false);
    h.advance(0.5);
    EXPECT_TRUE(nav->isNavigationBarHidden());

    struct Case {
        const char* duty;
        QString title;
    };
    // The replay title gains "|" and the child's name only when a parent is signed in.
    for (const Case& c : QList<Case>{{"student", "课堂重现"}, {"parent", "课堂重现|李小明"}}) {
        SCOPED_TRACE(c.duty);
        ASSERT_TRUE(signIn(QLatin1String(c.duty)));
        auto* replay = new ZVRecurrenceViewController();
        replay->setChildrenInfo(child(QStringLiteral("20001")));
        const int before = server().requestCount(kTaskPath);
        push(replay);
        waitForPages(replay, before + 1);
        EXPECT_EQ(replay->type(), 1);
        EXPECT_EQ(replay->navbar()->text(), c.title);
        // The replay hides the about button and shows its own class's header with a grade button.
        EXPECT_TRUE(replay->topView()->viewWithTag(24)->isHidden());
        ZVEliteClassInfoView* own = replay->classInfoView();
        EXPECT_EQ(own->topLabel()->text(), QStringLiteral("三年级二班"));
        EXPECT_FALSE(own->gradeButton()->isHidden());
        EXPECT_EQ(own->gradeButton()->titleForState(ui::ControlState::Normal), QStringLiteral("2030届"));
        EXPECT_GT(own->gradeButton()->frame().x(), 90 + 7);
        // The bottom label is split on "|": the first part ends with " 学生", and a "|班主任：" part
        // follows.
        EXPECT_EQ(own->bottomLabel()->text().section(u'|', 0, 0).endsWith(QStringLiteral(" 学生")), true);
        EXPECT_TRUE(own->bottomLabel()->text().contains(QStringLiteral("|班主任：")));
        h.screenshot(QStringLiteral("learn-replay-") + QLatin1String(c.duty));
    }
    // The back button pops at once.
    auto* replay = top<ZVRecurrenceViewController>();
    // One tap on the back button, then settle without further advancing, must already have popped
    // the replay.
    ASSERT_TRUE(h.tap(replay->navbar()->backButton()));
    h.settle();
    EXPECT_NE(top<ZVRecurrenceViewController>(), replay);
}

TEST(ElitelLoadView, EachStateShowsItsPartAndOtherValuesOnlyShowTheView)
{
    // Both parts are centred in the 320-point width: the 20-point spinner at x = 150 and the
    // 100-point title at x = 110.
    ZVEliteClassLoadView load(ui::Rect(0, 64, 320, 20));
    EXPECT_TRUE(load.isHidden());
    EXPECT_EQ(load.activityView()->frame(), ui::Rect(150, 0, 20, 20));
    EXPECT_EQ(load.titleLabel()->frame(), ui::Rect(110, 0, 100, 20));
    // State 1 shows only the spinning indicator.
    load.setLoadType(1);
    EXPECT_FALSE(load.isHidden());
    EXPECT_TRUE(load.activityView()->isAnimating());
    EXPECT_TRUE(load.titleLabel()->isHidden());
    // State 2 hides the indicator and shows an empty title.
    load.setLoadType(2);
    EXPECT_FALSE(load.activityView()->isAnimating());
    EXPECT_TRUE(load.activityView()->isHidden());
    EXPECT_FALSE(load.titleLabel()->isHidden());
    EXPECT_TRUE(load.titleLabel()->text().isEmpty());
    load.setLoadType(0);
    EXPECT_TRUE(load.isHidden());
    // An unknown value such as 7 only unhides the view and leaves the parts as state 2 left them.
    load.setLoadType(7);
    EXPECT_FALSE(load.isHidden());
    EXPECT_EQ(load.loadType(), 7u);
    EXPECT_TRUE(load.activityView()->isHidden()) << "nothing else changes";
}

} // namespace ZVEliteClassHomeViewControllerTest
