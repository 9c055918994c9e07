// Every list and page of the learning apps whose first load the school fails: the page that says
// why with "点击重新加载" where the content would be, each way of asking again showing the content
// as a first load does, and a list the school answered as empty keeping its own empty look.
#include "ColumnTab.h"
#include "LearnTest.h"
#include "ReloadPages.h"
#include "UnreliableNetwork.h"
#include "WebView.h"
#include "ZVAppStoreViewController.h"
#include "ZVChallengeRecordViewController.h"
#include "ZVCloudLearnViewController.h"
#include "ZVCompareResultViewController.h"
#include "ZVCourseFilterViewController.h"
#include "ZVEliteClassAboutViewController.h"
#include "ZVEliteClassHomeViewController.h"
#include "ZVEliteClassInfoView.h"
#include "ZVEliteClassLoadView.h"
#include "ZVEliteClassListViewController.h"
#include "ZVEnglishLearnType.h"
#include "ZVEnglishLearnViewController.h"
#include "ZVEnglishTypeListViewController.h"
#include "ZVEnglishWordListViewController.h"
#include "ZVFilterResultView.h"
#include "ZVHUD.h"
#include "ZVImproveCourseViewController.h"
#include "ZVImproveItemViewController.h"
#include "ZVImproveScoreViewController.h"
#include "ZVLessonWorkInfo.h"
#include "ZVRecurrenceViewController.h"

#include <optional>

namespace LearnFailedLoadTest {

using namespace learntest;

const QString kTryAgain = QStringLiteral("点击重新加载");

std::shared_ptr<ZVEnglishLearnType> englishType(const QString& code)
{
    auto type = std::make_shared<ZVEnglishLearnType>();
    type->ekCode = code;
    return type;
}

QJsonObject answered(const char* key) { return {{"state", "1"}, {"message", ""}, {QLatin1String(key), QJsonArray()}}; }

// The first page of a class timeline without tasks.
QJsonObject noTasks()
{
    return {{"state", "1"},
            {"message", ""},
            {"taskItems", QJsonArray()},
            {"schoolAndClass", QJsonObject{{"schoolName", "北城外国语小学"}, {"classId", "9301"}, {"className", "英语精品班"}, {"chargeName", "林晓"}}}};
}

template <class Screen>
Screen* as(ui::ViewController* vc)
{
    return dynamic_cast<Screen*>(vc);
}

bool rowsIn(ui::TableView* table, int section = 0) { return table->numberOfSections() > section && table->numberOfRowsInSection(section) > 0; }

class LearnFailedLoad : public LearnScreenTest, public ::testing::WithParamInterface<int> {
public:
    struct Screen {
        const char* id;
        const char* name;
        const char* account;
        QString path;
        std::function<ui::ViewController*(LearnFailedLoad&)> open;
        // The content the school gives shows.
        std::function<bool(ui::ViewController*)> shows;
        // What a failed first load must not leave showing as if it were content.
        std::function<void(ui::ViewController*)> whileFailed;
        // The list is pulled down to load it again.
        bool pulls = false;
        // A page rather than a list: the school's own page in a web view.
        bool web = false;
        // An answer of nothing, and what the list says then ("" when it shows nothing at all).
        std::optional<QJsonObject> empty;
        QString emptyText;
        // A failure is told by a toast too (the timelines never had one).
        bool toasts = true;
        // The busy message while a first load is on its way; none: the timeline's own spinner.
        QString busyText = QStringLiteral("加载中...");
    };

    static QList<Screen> screens();

protected:
    // Pushes a new screen of that class, set up first.
    template <class S>
    static std::function<ui::ViewController*(LearnFailedLoad&)> opens(std::function<void(S*)> setUp)
    {
        return [setUp](LearnFailedLoad& t) -> ui::ViewController* {
            auto* vc = new S();
            setUp(vc);
            return t.push(vc);
        };
    }
    // The screen's list has rows in that section.
    template <class S>
    static std::function<bool(ui::ViewController*)> lists(int section = 0)
    {
        return [section](ui::ViewController* vc) { return rowsIn(as<S>(vc)->tableView(), section); };
    }

    // Opens the screen and waits until the school's answer to its first load has been handled:
    // the content or the page shows, unless the school answers that there is nothing. With the
    // answer held on the way, the screen shows that it is loading meanwhile.
    ui::ViewController* open(const Screen& s, bool nothing = false, zvtest::UnreliableNetwork* slow = nullptr)
    {
        const int before = server().requestCount(s.path);
        ui::ViewController* vc = s.open(*this);
        if (slow) {
            EXPECT_TRUE(zvtest::waitUntil([&] { return slow->answersHeld() == 1; }, zvtest::kPageWaitMs));
            h.settle();
            if (s.busyText.isEmpty()) {
                ZVEliteClassLoadView* spinner = as<ZVEliteClassHomeViewController>(vc)->loadingView();
                EXPECT_TRUE(spinner->isVisibleOnScreen() && spinner->loadType() == 1);
            } else {
                EXPECT_EQ(h.hudText(), s.busyText);
            }
            EXPECT_EQ(zvtest::shownReloadPage(h), nullptr);
            slow->releaseAnswers();
        }
        EXPECT_TRUE(zvtest::waitUntil([&] { return answeredSince(s.path, before); }, zvtest::kPageWaitMs)) << s.path.toStdString();
        EXPECT_TRUE(zvtest::waitUntil([&] { return nothing || zvtest::shownReloadPage(h) || s.shows(vc); }, zvtest::kPageWaitMs));
        h.settle();
        return vc;
    }
    // The page of the failed load, saying that reason; nothing of the content under it.
    void expectFailed(const Screen& s, ui::ViewController* vc, const QString& reason)
    {
        ASSERT_TRUE(zvtest::waitUntil([&] { return zvtest::shownReloadPage(h) != nullptr; }, zvtest::kPageWaitMs));
        h.settle();
        EXPECT_EQ(zvtest::shownReloadReason(h), reason);
        EXPECT_EQ(h.hudText(), s.toasts ? reason : QString());
        EXPECT_TRUE(h.hasText(kTryAgain));
        EXPECT_FALSE(s.shows(vc));
        if (s.whileFailed)
            s.whileFailed(vc);
    }
    // Asks again as the user does and waits until the school's answer has been handled.
    void tryAgain(const Screen& s, const std::function<void()>& how)
    {
        const int before = server().requestCount(s.path);
        how();
        EXPECT_TRUE(zvtest::waitUntil([&] { return answeredSince(s.path, before); }, zvtest::kPageWaitMs)) << s.path.toStdString();
    }
    void tapThePage()
    {
        ZVReloadPageView* page = zvtest::shownReloadPage(h);
        ASSERT_NE(page, nullptr);
        const ui::Rect r = page->frameInWindow();
        ASSERT_TRUE(h.tapAt({r.midX(), r.maxY() - 20}));
    }
    void pullThePage()
    {
        ZVReloadPageView* page = zvtest::shownReloadPage(h);
        ASSERT_NE(page, nullptr);
        zvtest::pullDownOn(h, page);
    }
    // The content shows as a first load shows it, and the page has gone.
    void expectShown(const Screen& s, ui::ViewController* vc)
    {
        ASSERT_TRUE(zvtest::waitUntil([&] { return s.shows(vc); }, zvtest::kPageWaitMs));
        h.settle();
        EXPECT_EQ(zvtest::shownReloadPage(h), nullptr);
        EXPECT_FALSE(h.hasText(kTryAgain));
    }
};

QList<LearnFailedLoad::Screen> LearnFailedLoad::screens()
{
    const auto forChild = [](auto* vc) { vc->setChildrenInfo(demoChild()); };
    const auto eliteClass = [](ZVEliteClassHomeViewController* vc) {
        vc->setEliteId(QStringLiteral("3001"));
        vc->setChildrenInfo(demoChild());
    };
    const auto hub = [](LearnFailedLoad& t) -> ui::ViewController* {
        auto* vc = new ZVCloudLearnViewController();
        t.nav = new ZVNavigationController(vc);
        t.h.open(t.nav);
        return vc;
    };
    const auto timelineLooksUnloaded = [](ui::ViewController* vc) {
        auto* timeline = as<ZVEliteClassHomeViewController>(vc);
        EXPECT_FALSE(timeline->classInfoView()->isVisibleOnScreen()) << "the class's lines without a class";
        EXPECT_FALSE(timeline->filterView()->isVisibleOnScreen());
        EXPECT_EQ(timeline->pageView(), nullptr) << "no empty page under the failed one";
    };
    const auto timelineShows = [](ui::ViewController* vc) {
        auto* timeline = as<ZVEliteClassHomeViewController>(vc);
        return !timeline->dataSource().isEmpty() && timeline->classInfoView()->isVisibleOnScreen();
    };
    return {
        {"StudentHub", "云学习 of a student", "student", "appCenter/getUserLearnApp", hub,
         [](ui::ViewController* vc) { return as<ZVCloudLearnViewController>(vc)->children().has_value(); },
         [](ui::ViewController* vc) { EXPECT_FALSE(rowsIn(as<ZVCloudLearnViewController>(vc)->tableView(), 2)) << "apps the list has not given"; },
         false, false, answered("students"), QStringLiteral("应用中心")},
        {"ParentHub", "云学习 of a parent", "parent", "appCenter/getUserLearnApp", hub,
         [](ui::ViewController* vc) {
             auto* screen = as<ZVCloudLearnViewController>(vc);
             return rowsIn(screen->tableView(), 2) && !screen->topView()->textLabel()->text().isEmpty();
         },
         {}, false, false, std::nullopt, {}},
        {"QuilmoHome", "Quilmo", "student", "appCenter/userMagicWorkInfo", opens<ZVImproveScoreViewController>(forChild),
         [](ui::ViewController* vc) { return as<ZVImproveScoreViewController>(vc)->columnTab()->isVisibleOnScreen(); },
         [](ui::ViewController* vc) { EXPECT_FALSE(as<ZVImproveScoreViewController>(vc)->columnTab()->isVisibleOnScreen()) << "an empty strip"; },
         false, false, answered("magicWorkInfos"), {}},
        {"QuilmoCourse", "a Quilmo course", "student", "appCenter/userMagicWorkLessonInfo",
         opens<ZVImproveCourseViewController>([](ZVImproveCourseViewController* vc) {
             vc->setChildrenInfo(demoChild());
             auto course = std::make_shared<ZVLessonWorkInfo>();
             course->bookId = QStringLiteral("m3201");
             course->subjectName = QStringLiteral("数学");
             vc->setLessonInfo(course);
         }),
         lists<ZVImproveCourseViewController>(), {}, false, false, answered("magicWorkLessonInfos"), {}},
        {"QuilmoChallengePage", "a Quilmo challenge's page", "student", "cloudteach/mobileApp/magic",
         opens<ZVImproveItemViewController>([](ZVImproveItemViewController* vc) {
             vc->setBankId(QStringLiteral("qa"));
             vc->setUnitId(QStringLiteral("u1"));
             vc->setStatse(QStringLiteral("1"));
             vc->setQuestionCount(QStringLiteral("1"));
         }),
         [](ui::ViewController* vc) {
             ui::WebView* web = as<ZVImproveItemViewController>(vc)->webView();
             return web->isVisibleOnScreen() && !web->isLoading() && web->title() == u"Quilmo";
         },
         {}, false, true, std::nullopt, {}},
        {"QuilmoAnswerCheck", "a Quilmo challenge's answer check", "student", "cloudteach/mobileApp/magic",
         opens<ZVCompareResultViewController>([](ZVCompareResultViewController* vc) {
             vc->setBankId(QStringLiteral("qa"));
             vc->setUnitId(QStringLiteral("u1"));
             vc->setOrderNum(QStringLiteral("1"));
         }),
         [](ui::ViewController* vc) {
             ui::WebView* web = as<ZVCompareResultViewController>(vc)->webView();
             return web->isVisibleOnScreen() && !web->isLoading() && web->title() == u"Quilmo";
         },
         {}, false, true, std::nullopt, {}},
        {"AppCentre", "应用中心", "student", "appCenter/getStudentApplyStore", opens<ZVAppStoreViewController>(forChild),
         lists<ZVAppStoreViewController>(), {}, false, false, answered("storeInfos"), {}},
        {"EliteClasses", "名校课堂", "student", "appCenter/getEliteSchoolInfos", opens<ZVEliteClassListViewController>(forChild),
         lists<ZVEliteClassListViewController>(), {}, false, false, answered("eliteSchoolInfos"), {}},
        {"EliteTimeline", "an elite class's timeline", "student", "appCenter/getEliteSchoolClassTask",
         opens<ZVEliteClassHomeViewController>(eliteClass), timelineShows, timelineLooksUnloaded, true, false, noTasks(),
         QStringLiteral("暂无课堂动态"), false, {}},
        {"ClassReplay", "课堂重现", "student", "appCenter/getEliteSchoolClassTask", opens<ZVRecurrenceViewController>(forChild),
         timelineShows, timelineLooksUnloaded, true, false, noTasks(), QStringLiteral("暂无课堂动态"), false, {}},
        {"EliteAbout", "关于课堂", "student", "appCenter/getAboutEliteSchool",
         opens<ZVEliteClassAboutViewController>([](ZVEliteClassAboutViewController* vc) { vc->setEliteId(QStringLiteral("3001")); }),
         [](ui::ViewController* vc) {
             auto* about = as<ZVEliteClassAboutViewController>(vc);
             return rowsIn(about->tableView()) && about->classInfoView()->isVisibleOnScreen();
         },
         [](ui::ViewController* vc) {
             EXPECT_FALSE(as<ZVEliteClassAboutViewController>(vc)->classInfoView()->isVisibleOnScreen()) << "班主任: and 所属学校: without names";
         },
         false, false, std::nullopt, {}},
        {"SubjectFilter", "科目筛选", "student", "appCenter/findSubjectBySchoolAndClass",
         opens<ZVCourseFilterViewController>([](ZVCourseFilterViewController* vc) { vc->setClassId(QStringLiteral("302")); }),
         lists<ZVCourseFilterViewController>(1), {}, false, false, answered("subjects"), QStringLiteral("全部")},
        {"ChallengeRecords", "挑战纪录", "student", "cloudWork/GetMyChallengeRecord",
         opens<ZVChallengeRecordViewController>([](ZVChallengeRecordViewController* vc) {
             vc->setType(QStringLiteral("2"));
             vc->setBankId(QStringLiteral("6601"));
         }),
         lists<ZVChallengeRecordViewController>(), {}, false, false, answered("records"), {}, true,
         QStringLiteral("正在加载...")},
        {"EnglishCategories", "英语口语", "student", "appCenter/getSpokenEnglishType", opens<ZVEnglishLearnViewController>(forChild),
         lists<ZVEnglishLearnViewController>(), {}, false, false, answered("types"), {}},
        {"WordTypes", "a category's word types", "student", "appCenter/getSpokenEnglishType",
         opens<ZVEnglishTypeListViewController>([](ZVEnglishTypeListViewController* vc) { vc->setLearnType(englishType(QStringLiteral("E1"))); }),
         lists<ZVEnglishTypeListViewController>(), {}, false, false, answered("types"), {}},
        {"Words", "a word type's words, none stored", "student", "appCenter/getSpokenEnglishWords",
         opens<ZVEnglishWordListViewController>([](ZVEnglishWordListViewController* vc) { vc->setLearnType(englishType(QStringLiteral("E101"))); }),
         lists<ZVEnglishWordListViewController>(), {}, false, false, answered("words"), {}},
    };
}

// The school not answering, then refusing, then answering that there is nothing.
TEST_P(LearnFailedLoad, AFailedFirstLoadSaysWhyAndEachWayOfAskingAgainShowsTheContent)
{
    const Screen s = screens().at(GetParam());
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(signIn(QLatin1String(s.account)));

    // No answer, twice: the page after each, the second try by a tap on it, the third showing.
    const dev::Fault lost = s.web ? dev::Fault::Drop : dev::Fault::Http500;
    const QString lostReason = s.web ? QStringLiteral("加载失败") : QStringLiteral("网络异常");
    server().queueFault(s.path, lost);
    server().queueFault(s.path, lost);
    std::optional<zvtest::UnreliableNetwork> slow;
    if (!s.web) {
        slow.emplace(server());
        slow->holdAnswers(s.path);
    }
    ui::ViewController* vc = open(s, false, slow ? &*slow : nullptr);
    slow.reset();
    ASSERT_NO_FATAL_FAILURE(expectFailed(s, vc, lostReason));
    h.screenshot(QStringLiteral("learn_failed_%1").arg(QString::fromUtf8(s.name)));
    tryAgain(s, [&] { tapThePage(); });
    ASSERT_NO_FATAL_FAILURE(expectFailed(s, vc, lostReason));
    tryAgain(s, [&] { tapThePage(); });
    ASSERT_NO_FATAL_FAILURE(expectShown(s, vc));
    h.advance(5);

    // Refused with the school's message; a pull-down where the list has one, else a tap.
    if (!s.web) {
        server().queueFault(s.path, dev::Fault::Refusal, QStringLiteral("服务器繁忙"));
        vc = open(s);
        ASSERT_NO_FATAL_FAILURE(expectFailed(s, vc, QStringLiteral("服务器繁忙")));
        tryAgain(s, [&] { s.pulls ? pullThePage() : tapThePage(); });
        ASSERT_NO_FATAL_FAILURE(expectShown(s, vc));
        h.advance(5);
    }

    // Nothing to show: the list's own empty look, never the page.
    if (s.empty) {
        server().queueAnswer(s.path, *s.empty);
        vc = open(s, true);
        EXPECT_EQ(zvtest::shownReloadPage(h), nullptr);
        EXPECT_FALSE(h.hasText(kTryAgain));
        if (!s.emptyText.isEmpty()) {
            EXPECT_TRUE(h.hasText(s.emptyText)) << s.emptyText.toStdString();
        }
        h.advance(5);
    }
}

// A list or page tried again after a failed load lays out exactly as a first load: every view the
// screen shows has the same place and frame, and nothing laid for the failure stays (a bar placed
// at the end of the engine's error page, over the questions of the page loaded since).
TEST_P(LearnFailedLoad, WhatATryAgainShowsLaysOutAsAFirstLoad)
{
    const Screen s = screens().at(GetParam());
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(signIn(QLatin1String(s.account)));
    const auto laidOut = [&](ui::ViewController* vc) {
        if (s.web) {
            // The page asks for its questions once loaded: its length is known once they show.
            ui::WebView* web = as<ZVImproveWebScreen>(vc)->webView();
            EXPECT_TRUE(zvtest::waitUntil([&] { return web->contentHeight() > web->height() + 100; }, zvtest::kPageWaitMs)) << "a page of questions";
        }
        h.advance(ZVHUD::maximumToastDuration + 1);
        return zvtest::shownFrameTree(vc->view());
    };

    ui::ViewController* vc = open(s);
    ASSERT_NO_FATAL_FAILURE(expectShown(s, vc));
    const QStringList first = laidOut(vc);
    ASSERT_FALSE(first.isEmpty());

    if (s.web) {
        // The school stopped while the page is asked for (the engine lays its own error page),
        // and back before the tap.
        const int port = server().port();
        server().stop();
        vc = s.open(*this);
        ASSERT_NO_FATAL_FAILURE(expectFailed(s, vc, QStringLiteral("加载失败")));
        ASSERT_TRUE(server().start(port));
        const int before = server().requestCount(s.path);
        tapThePage();
        EXPECT_TRUE(zvtest::waitUntil([&] { return server().requestCount(s.path) > before; }, zvtest::kPageWaitMs));
    } else {
        server().queueFault(s.path, dev::Fault::Http500);
        vc = open(s);
        ASSERT_NO_FATAL_FAILURE(expectFailed(s, vc, QStringLiteral("网络异常")));
        tryAgain(s, [&] { tapThePage(); });
    }
    ASSERT_NO_FATAL_FAILURE(expectShown(s, vc));
    const QStringList again = laidOut(vc);
    EXPECT_EQ(again.join(u'\n').toStdString(), first.join(u'\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Screens, LearnFailedLoad, ::testing::Range(0, int(LearnFailedLoad::screens().size())),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(LearnFailedLoad::screens().at(info.param).id); });

} // namespace LearnFailedLoadTest
