// A score-improvement challenge against the local server's pages: the page addresses, the
// countdown, the "ios://" links, the answer check, and pages that fail to load.
#include "Button.h"
#include "Color.h"
#include "FakeMoviePlayer.h"
#include "Label.h"
#include "LearnTest.h"
#include "WebView.h"
#include "ZVCommonFunctions.h"
#include "ZVCompareResultViewController.h"
#include "FailedLoadCases.h"
#include "UnreliableNetwork.h"
#include "ZVConfig.h"
#include "ZVHttpTool.h"
#include "ZVGetEevaluatingResultViewController.h"
#include "ZVImproveItemViewController.h"
#include "ZVImprovePage.h"
#include "ZVImproveVideoViewController.h"
#include "ZVMoviePlayerViewController.h"
#include "ZVVideView.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QUrlQuery>

namespace ZVImproveItemViewControllerTest {

using namespace learntest;

class Exercise : public LearnScreenTest {
protected:
    void SetUp() override
    {
        LearnScreenTest::SetUp();
        ASSERT_TRUE(signIn("student"));
    }
    void TearDown() override
    {
        platform::MoviePlayer::setFactory({});
        LearnScreenTest::TearDown();
    }
    // A challenge of a course lesson, once its page has loaded and counted its first second.
    ZVImproveItemViewController* openChallenge(const QString& questionCount, const QString& statse = QStringLiteral("1"),
                                               const QString& bankId = QStringLiteral("qa"))
    {
        auto* item = new ZVImproveItemViewController();
        item->setBankId(bankId);
        item->setUnitId(QStringLiteral("u1"));
        item->setStatse(statse);
        if (!questionCount.isNull())
            item->setQuestionCount(questionCount);
        push(item);
        EXPECT_TRUE(zvtest::waitUntil([&] { return !item->beganTime().isEmpty(); }, zvtest::kPageWaitMs));
        return item;
    }
    // The screen of a page that is looked at, pushed at once: its bank and state, and the
    // homework it belongs to (none: null).
    ZVImproveItemViewController* pushItem(const QString& bankId, const QString& statse, const QString& workId)
    {
        auto* item = new ZVImproveItemViewController();
        item->setBankId(bankId);
        item->setUnitId(QStringLiteral("u1"));
        item->setStatse(statse);
        if (!workId.isNull())
            item->setWorkId(workId);
        item->setQuestionCount(QStringLiteral("1"));
        push(item);
        return item;
    }
    // Waits for the page's own attempt number.
    void waitForAttempt(ZVImproveItemViewController* item)
    {
        EXPECT_TRUE(zvtest::waitUntil([&] { return !item->orderNum().isEmpty(); }, zvtest::kPageWaitMs));
    }
    // Scrolls the page to its end as a finger would, and lets the screen hear of it.
    void scrollToEnd(ZVImproveWebScreen* screen)
    {
        ui::WebView* web = screen->webView();
        ASSERT_TRUE(zvtest::waitUntil([&] { return web->contentHeight() > web->height() + 100; }, zvtest::kPageWaitMs)) << "a page longer than the screen";
        web->evaluateJavaScript(QStringLiteral("window.scrollTo(0, document.body.scrollHeight)"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return web->contentOffset().y >= web->contentHeight() - web->height() - 1; }, zvtest::kPageWaitMs));
        h.settle();
    }
    static bool follow(ZVImproveWebScreen* screen, const QString& link)
    {
        return screen->shouldStartLoadWithRequest(screen->webView(), QUrl(link), ui::WebNavigationType::LinkClicked);
    }
    QString site() const { return const_cast<Exercise*>(this)->server().baseURL() + QStringLiteral("/cloudteach/mobileApp/"); }
};

TEST_F(Exercise, PageAddressesEscapeEachValueAndCarryTheAttemptNumberAsGiven)
{
    struct Case {
        const char* name;
        QUrl url;
        QString expected;
    };
    const QList<Case> cases{
        {"course challenge", ZVImprovePage::challengeURL(QString(), QStringLiteral("B"), QStringLiteral("1")),
         "magic?userId=20001&workId=&bankId=B&status=1&platform=1"},
        {"homework item", ZVImprovePage::challengeURL(QStringLiteral("w9"), QStringLiteral("B"), QString()),
         "magic?userId=20001&workId=w9&bankId=B&status=&platform=1"},
        {"finished without attempt", ZVImprovePage::finishedURL(QStringLiteral("B"), QString(), QStringLiteral("3")),
         "magicInfo?userId=20001&bankId=B&orderNum=0&status=3&platform=1"},
        {"finished with an attempt that is not all digits", ZVImprovePage::finishedURL(QStringLiteral("B"), QStringLiteral("5&status=1"), QStringLiteral("3")),
         "magicInfo?userId=20001&bankId=B&orderNum=5%26status%3D1&status=3&platform=1"},
        {"value with reserved characters", ZVImprovePage::challengeURL(QStringLiteral("a b"), QStringLiteral("b&status=9#x"), QStringLiteral("1")),
         "magic?userId=20001&workId=a%20b&bankId=b%26status%3D9%23x&status=1&platform=1"},
        {"answer check", ZVImprovePage::checkURL(QString(), QStringLiteral("B"), QStringLiteral("17")),
         "magic?userId=20001&workId=&bankId=B&status=2&platform=1&orderNum=17"},
        {"answer check of an attempt that is not all digits", ZVImprovePage::checkURL(QString(), QStringLiteral("B"), QStringLiteral("A-17")),
         "magic?userId=20001&workId=&bankId=B&status=2&platform=1&orderNum=A-17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.url.toString(QUrl::FullyEncoded), site() + c.expected);
    }
}

TEST_F(Exercise, TenQuestionsCountDownAMinuteFromTheLoadAndASecondLoadRunsASecondCountdown)
{
    ZVImproveItemViewController* item = openChallenge(QStringLiteral("10"));
    EXPECT_TRUE(h.hudText().isEmpty());
    EXPECT_EQ(item->label()->text(), QStringLiteral("01:00"));
    EXPECT_FALSE(item->isReady());
    h.screenshot("improve_exercise");
    h.advance(1);
    EXPECT_EQ(item->label()->text(), QStringLiteral("00:59"));
    h.advance(29);
    EXPECT_EQ(item->label()->text(), QStringLiteral("00:30"));
    // The page loads again half way: it begins again, with a countdown of its own beside the first.
    const QString began = item->beganTime();
    ASSERT_TRUE(zvtest::waitUntil([&] { return QDateTime::currentMSecsSinceEpoch() > began.toLongLong(); }));
    item->webViewDidFinishLoad(item->webView());
    EXPECT_GT(item->beganTime().toLongLong(), began.toLongLong());
    EXPECT_EQ(item->label()->text(), QStringLiteral("01:00"));
    h.advance(29);
    EXPECT_FALSE(item->isReady());
    h.tapBarItem(item->navigationItem()->rightBarButtonItem());
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), item);

    // The first countdown ends a minute after the first load; the second one goes on showing.
    h.advance(1);
    EXPECT_TRUE(item->isReady());
    EXPECT_EQ(item->rightButton()->currentTitleColor(), ui::colors::white());
    EXPECT_EQ(item->label()->text(), QStringLiteral("00:30"));
    h.advance(29);
    EXPECT_EQ(item->label()->text(), QStringLiteral("00:01"));
    // The second countdown ends: the title shows no time left, and keeps showing it.
    h.advance(1);
    EXPECT_EQ(item->label()->text(), QStringLiteral("00:00"));
    h.advance(5);
    EXPECT_EQ(item->label()->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(item->isReady());
    waitForAttempt(item);
    h.tapBarItem(item->navigationItem()->rightBarButtonItem());
    h.advance(0.5);
    auto* check = top<ZVCompareResultViewController>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->orderNum(), item->orderNum());
    EXPECT_EQ(check->beganTime(), item->beganTime());
    EXPECT_EQ(check->url(), item->url());
    EXPECT_TRUE(check->workId().isNull());
    EXPECT_EQ(check->pageURL().toString(QUrl::FullyEncoded),
              site() + QStringLiteral("magic?userId=20001&workId=&bankId=qa&status=2&platform=1&orderNum=") + item->orderNum());
}

TEST_F(Exercise, NoCountOfQuestionsMakesFinishActiveAtTheLoad)
{
    for (const QString& count : {QString(), QStringLiteral("0"), QStringLiteral("abc")}) {
        SCOPED_TRACE(count.toStdString());
        ZVImproveItemViewController* item = openChallenge(count);
        EXPECT_TRUE(item->isReady());
        EXPECT_EQ(item->label()->text(), QString());
    }
}

TEST_F(Exercise, AViewOnlyPageShowsQuilmoAndNoFinish)
{
    ZVImproveItemViewController* item = openChallenge(QStringLiteral("1"), QStringLiteral("3"));
    EXPECT_EQ(item->url().toString(QUrl::FullyEncoded), site() + QStringLiteral("magicInfo?userId=20001&bankId=qa&orderNum=0&status=3&platform=1"));
    ASSERT_NE(item->viewOnlyLabel(), nullptr);
    EXPECT_EQ(item->navigationItem()->titleView(), item->viewOnlyLabel());
    EXPECT_EQ(item->viewOnlyLabel()->text(), QStringLiteral("Quilmo"));
    h.advance(7);
    EXPECT_TRUE(item->rightButton()->isHidden());
    EXPECT_TRUE(item->button()->isHidden());
}

// Looking back on a challenge, the answers are named as whose they are: the student's own, or,
// for a parent, the child's.
TEST_F(Exercise, ALookBackNamesWhoseAnswersTheyAre)
{
    struct Case {
        const char* account;
        const char* statse;
        const char16_t* whose;
        const char16_t* notWhose;
    };
    const Case cases[] = {{"student", "3", u"你的答案", u"孩子的答案"}, {"parent", "4", u"孩子的答案", u"你的答案"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        ASSERT_TRUE(signIn(QString::fromLatin1(c.account)));
        // The demo score booster's bank, which the demo student has played.
        ZVImproveItemViewController* item
            = pushItem(QStringLiteral("6601"), QString::fromLatin1(c.statse), QStringLiteral("9004"));
        QString text;
        ASSERT_TRUE(zvtest::waitUntil(
            [&] {
                text = zvtest::pageText(item->webView()).value_or(QString());
                return text.contains(QStringLiteral("正确答案"));
            },
            60000));
        EXPECT_TRUE(text.contains(QString::fromUtf16(c.whose))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf16(c.notWhose)));
        nav->popToRootViewControllerAnimated(false);
        h.settle();
    }
}

// A page only looked at (a finished challenge; an overdue one, or a teacher's look from a
// homework's 作业题目) never offers "完成": not at its end, not once the time has run out.
TEST_F(Exercise, AViewOnlyPageScrolledToItsEndOffersNoFinish)
{
    struct Case {
        const char* name;
        const char* account;
        const char* statse;
        const char* workId;
    };
    const Case cases[] = {
        {"a teacher's look at a homework", "teacher", "4", "9001"},
        {"an overdue homework", "student", "4", "9001"},
        {"a finished challenge", "student", "3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(signIn(QString::fromLatin1(c.account)));
        ZVImproveItemViewController* item
            = pushItem(QStringLiteral("qa"), QString::fromLatin1(c.statse), c.workId ? QString::fromLatin1(c.workId) : QString());
        ASSERT_TRUE(zvtest::waitUntil([&] { return !item->beganTime().isEmpty(); }, zvtest::kPageWaitMs));
        ASSERT_NO_FATAL_FAILURE(scrollToEnd(item));
        EXPECT_EQ(h.findViewsWithText(QStringLiteral("完成")), QList<ui::View*>());
        EXPECT_FALSE(item->button()->isVisibleOnScreen());
        // The time runs out and the page moves again at its end: still nothing to finish.
        h.advance(7);
        item->scrollViewDidScroll();
        h.settle();
        EXPECT_EQ(h.findViewsWithText(QStringLiteral("完成")), QList<ui::View*>());
        EXPECT_FALSE(item->button()->isVisibleOnScreen());
        EXPECT_FALSE(item->rightButton()->isVisibleOnScreen());
        h.screenshot(QStringLiteral("improve_view_only_end_%1").arg(QLatin1String(c.statse)));
        // Nor does a stray call go on to the answer check.
        item->rightClick();
        h.advance(0.5);
        EXPECT_EQ(nav->topViewController(), item);
    }
}

// The way out of every screen of a challenge begun from a homework's 作业题目 (no course and no
// homework detail on the stack): the result goes back to 作业题目 past the whole challenge, the
// answer check and the exercise page one step back.
TEST_F(Exercise, TheBackOfEveryQuilmoScreenLeavesItWhenOpenedFromTheItemsTab)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    struct Case {
        const char* name;
        int tapped;    // index in the stack below of the screen whose back is tapped
        int expected;  // index of the new top
    };
    const Case cases[] = {
        {"评测结果", 4, 1},
        {"评测结果 of a retry", 7, 1},
        {"校对答案", 3, 2},
        {"the exercise page", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A root, 作业题目 (the completion detail, which no Quilmo screen knows), then the
        // challenge and a retry of it.
        auto* items = new ui::ViewController();
        items->setTitle(QStringLiteral("作业管理"));
        QList<ui::ViewController*> screens{new ui::ViewController(), items};
        for (int round = 0; round < 2; ++round) {
            auto* item = new ZVImproveItemViewController();
            item->setBankId(QStringLiteral("qa"));
            item->setWorkId(QStringLiteral("9001"));
            if (round == 0)
                item->setStatse(QStringLiteral("4"));
            auto* check = new ZVCompareResultViewController();
            check->setBankId(QStringLiteral("qa"));
            check->setWorkId(QStringLiteral("9001"));
            check->setOrderNum(QStringLiteral("1"));
            auto* result = new ZVGetEevaluatingResultViewController();
            result->setBankId(QStringLiteral("qa"));
            result->setWorkId(QStringLiteral("9001"));
            screens << item << check << result;
        }
        // The screens above the tapped one are never pushed, so nothing else owns them.
        qDeleteAll(screens.sliced(c.tapped + 1));
        screens.resize(c.tapped + 1);
        nav = new ZVNavigationController(screens.first());
        for (qsizetype i = 1; i < screens.size(); ++i)
            nav->pushViewController(screens[i], false);
        h.open(nav);
        h.advance(0.5);
        ASSERT_EQ(nav->topViewController(), screens.last());
        ASSERT_TRUE(h.tapBack(nav));
        h.advance(0.5);
        EXPECT_EQ(nav->topViewController(), screens.at(c.expected));
    }
}

TEST_F(Exercise, LinksActOnlyFromTheWebSitesOwnPages)
{
    platform::MoviePlayer::setFactory([](const QString& url) { return new zvtest::FakeMoviePlayer(url); });
    ZVImproveItemViewController* item = openChallenge(QStringLiteral("1"));
    waitForAttempt(item);
    struct Case {
        const char* link;
        bool loads;
        QString orderNum;
        bool cover;
    };
    const QList<Case> cases{
        {"IOS://TOPIC?17", false, "17", false},
        {"ios://topic?abc", false, "abc", false},
        {"ios://topic?18&x", false, "18&x", false},
        {"iosapp://anything?5", false, "18&x", false},
        {"ios://video?http://127.0.0.1:9/v.mp4&", false, "18&x", true},
        {"ios://topic", false, "18&x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        item->sureClick();
        EXPECT_EQ(follow(item, QLatin1String(c.link)), c.loads);
        EXPECT_EQ(item->orderNum(), c.orderNum);
        EXPECT_EQ(item->bigView() != nullptr, c.cover);
    }
    EXPECT_TRUE(follow(item, server().baseURL() + QStringLiteral("/files/images/elite_school.png")));

    // The cover: the video plays in the movie page; "我明白了" takes the cover away.
    follow(item, QStringLiteral("ios://video?http://127.0.0.1:9/v.mp4&"));
    EXPECT_EQ(item->videoUrl(), QStringLiteral("http://127.0.0.1:9/v.mp4"));
    h.settle();
    ASSERT_TRUE(h.hasText(QStringLiteral("【习题讲解】")));
    h.screenshot("improve_video_cover");
    item->videoClick();
    h.advance(0.5);
    auto* player = dynamic_cast<ZVMoviePlayerViewController*>(nav->presentedViewController());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->url(), QStringLiteral("http://127.0.0.1:9/v.mp4"));
    player->dismissViewControllerAnimated(false);
    h.settle();
    ASSERT_TRUE(h.tap(h.findViewWithText(QStringLiteral("我明白了"))));
    EXPECT_EQ(item->bigView(), nullptr);

    // The same page from another host name: its links are not obeyed.
    const QString elsewhere = item->url().toString().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    item->webView()->loadURL(elsewhere);
    ASSERT_TRUE(zvtest::waitUntil([&] { return item->webView()->url().host() == u"localhost" && !item->webView()->isLoading(); }, zvtest::kPageWaitMs));
    EXPECT_FALSE(follow(item, QStringLiteral("ios://topic?99")));
    EXPECT_FALSE(follow(item, QStringLiteral("ios://video?http://127.0.0.1:9/v.mp4&")));
    EXPECT_EQ(item->orderNum(), QStringLiteral("18&x"));
    EXPECT_EQ(item->bigView(), nullptr);
}

TEST_F(Exercise, AnAttemptNumberThatIsNotAllDigitsGoesOnToTheCheckAndTheRecord)
{
    ZVImproveItemViewController* item = openChallenge(QStringLiteral("0"));
    waitForAttempt(item);
    // The exercise page keeps the whole rest of its topic link; the check keeps the part before "&".
    EXPECT_FALSE(follow(item, QStringLiteral("ios://topic?T-3&x")));
    EXPECT_EQ(item->orderNum(), QStringLiteral("T-3&x"));
    h.tapBarItem(item->navigationItem()->rightBarButtonItem());
    h.advance(0.5);
    auto* check = top<ZVCompareResultViewController>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->orderNum(), QStringLiteral("T-3&x"));
    EXPECT_EQ(QUrlQuery(check->pageURL()).queryItemValue(QStringLiteral("orderNum"), QUrl::FullyDecoded), QStringLiteral("T-3&x"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return check->rightButton()->currentTitleColor() == ui::colors::white(); }, zvtest::kPageWaitMs));
    EXPECT_FALSE(follow(check, QStringLiteral("ios://topic?B-4&%7B%7D")));
    EXPECT_EQ(check->orderNum(), QStringLiteral("B-4"));
    h.tapBarItem(check->navigationItem()->rightBarButtonItem());
    h.advance(0.5);
    ASSERT_NE(top<ZVGetEevaluatingResultViewController>(), nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount("cloudWork/GenerateMagicRecord") == 1; }));
    EXPECT_EQ(server().lastRequest("cloudWork/GenerateMagicRecord").keys.value("orderNum").toString(), QStringLiteral("B-4"));
}

TEST_F(Exercise, APageThatFailsToLoadSaysSoAndStartsNoCountdown)
{
    ZVConfig::setWebSiteURL(QStringLiteral("http://127.0.0.1:9"));
    auto* item = new ZVImproveItemViewController();
    item->setBankId(QStringLiteral("qa"));
    item->setStatse(QStringLiteral("1"));
    item->setQuestionCount(QStringLiteral("1"));
    push(item);
    ASSERT_TRUE(zvtest::waitUntil([&] { return h.hudText() == u"加载失败"; }, zvtest::kPageWaitMs));
    h.advance(10);
    EXPECT_TRUE(h.hudText().isEmpty());
    EXPECT_FALSE(item->isReady());
    EXPECT_TRUE(item->beganTime().isEmpty());
}

// A school that takes the page's request and never answers: the page waits as long as a request
// to the school waits for its answer, then says it failed, with another try, as a page that
// failed at once; the try, answered, shows the page and starts its countdown.
TEST_F(Exercise, APageTheSchoolNeverAnswersFailsAtTheRequestsTimeLimitAndOffersAnotherTry)
{
    const QString page = QStringLiteral("cloudteach/mobileApp/magic");
    zvtest::UnreliableNetwork network(server());
    network.holdAnswers(page);
    ZVConfig::setWebSiteURL(ZVConfig::openApiURL());
    auto* item = new ZVImproveItemViewController();
    item->setBankId(QStringLiteral("qa"));
    item->setUnitId(QStringLiteral("u1"));
    item->setStatse(QStringLiteral("1"));
    item->setQuestionCount(QStringLiteral("1"));
    push(item);
    ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }, zvtest::kPageWaitMs));
    const double limit = ZVHttpTool::kTransferTimeoutMs / 1000.0;
    h.advance(limit - 1);
    EXPECT_EQ(h.hudText(), QStringLiteral("正在加载"));
    EXPECT_EQ(zvtest::shownReloadPage(h), nullptr);
    h.advance(1.5);
    EXPECT_EQ(h.hudText(), QStringLiteral("加载失败"));
    h.advance(10);
    zvtest::expectFailedPage(h, QStringLiteral("加载失败"), !item->webView()->isHidden());
    EXPECT_FALSE(item->isReady());
    EXPECT_TRUE(item->beganTime().isEmpty());

    network.releaseAnswers();
    ASSERT_NO_FATAL_FAILURE(zvtest::tryAgainOnPage(h, zvtest::Retry::Tap));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !item->beganTime().isEmpty(); }, zvtest::kPageWaitMs));
    h.settle();
    zvtest::expectTriedAgain(h, !item->webView()->isHidden());
    // The first load's limit, passing now, fails nothing.
    h.advance(limit);
    EXPECT_EQ(zvtest::shownReloadPage(h), nullptr);
}

TEST_F(Exercise, TheAnswerCheckHandsTheLastAnswersAndAttemptToTheResult)
{
    auto* check = new ZVCompareResultViewController();
    check->setBankId(QStringLiteral("qcheck"));
    check->setUnitId(QStringLiteral("u1"));
    check->setOrderNum(QStringLiteral("7"));
    check->setBeganTime(QStringLiteral("1000"));
    check->setEndTime(QStringLiteral("2000"));
    push(check);
    EXPECT_EQ(check->title(), QStringLiteral("校对答案"));
    // The page reports the attempt and the answers it holds (none for this bank).
    ASSERT_TRUE(zvtest::waitUntil([&] { return check->rightButton()->currentTitleColor() == ui::colors::white(); }, zvtest::kPageWaitMs));
    EXPECT_EQ(check->orderNum(), QStringLiteral("7"));
    EXPECT_EQ(check->dict(), QJsonObject());
    h.screenshot("improve_answer_check");

    const QJsonObject first{{"q1", QJsonObject{{"answer", "B"}, {"isRight", true}}}};
    const QJsonObject second{{"q1", QJsonObject{{"answer", "C"}, {"isRight", false}}}, {"q2", QJsonObject{{"answer", "中 文"}, {"isRight", true}}}};
    for (const auto& [attempt, answers] : {std::pair{QStringLiteral("8"), first}, std::pair{QStringLiteral("9"), second}}) {
        const QByteArray json = QJsonDocument(answers).toJson(QJsonDocument::Compact);
        EXPECT_FALSE(follow(check, QStringLiteral("ios://topic?") + attempt + u'&' + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(json)))));
    }
    EXPECT_EQ(check->orderNum(), QStringLiteral("9"));
    EXPECT_EQ(check->dict(), second);

    h.tapBarItem(check->navigationItem()->rightBarButtonItem());
    h.advance(0.5);
    ASSERT_NE(top<ZVGetEevaluatingResultViewController>(), nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount("cloudWork/GenerateMagicRecord") == 1; }));
    const QJsonObject keys = server().lastRequest("cloudWork/GenerateMagicRecord").keys;
    EXPECT_EQ(keys.value("answerInfo").toObject(), second);
    EXPECT_EQ(keys.value("orderNum").toString(), QStringLiteral("9"));
    EXPECT_EQ(keys.value("beginTime").toString(), QStringLiteral("1000"));
    EXPECT_EQ(keys.value("endTime").toString(), QStringLiteral("2000"));
}

// The button at the end of the page: scrolled to the end of the page, the student sees it over
// the page's last 50 points, inside the page's view, and a tap on it goes on to the next screen.
TEST_F(Exercise, TheButtonAtTheEndOfThePageShowsThereAndGoesOn)
{
    // One question: six seconds before the exercise may be finished.
    ZVImproveItemViewController* item = openChallenge(QStringLiteral("1"));
    ASSERT_FALSE(item->isReady());
    waitForAttempt(item);
    auto* check = new ZVCompareResultViewController();
    check->setBankId(QStringLiteral("qa"));
    check->setUnitId(QStringLiteral("u1"));
    check->setOrderNum(item->orderNum());
    struct Case {
        const char* name;
        ZVImproveWebScreen* screen;
        std::function<bool()> wentOn;
    };
    const QList<Case> cases{
        {"exercise page", item, [&] { return top<ZVCompareResultViewController>() != nullptr; }},
        {"answer check", check, [&] { return top<ZVGetEevaluatingResultViewController>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.screen == check) {
            push(check);
            // The page has told its answers: the button is green and acts.
            ASSERT_TRUE(zvtest::waitUntil([&] { return check->rightButton()->currentTitleColor() == ui::colors::white(); }, zvtest::kPageWaitMs));
        }
        ui::WebView* web = c.screen->webView();
        ASSERT_NO_FATAL_FAILURE(scrollToEnd(c.screen));
        ui::Button* button = c.screen->button();
        ASSERT_TRUE(button->isVisibleOnScreen());
        const QRect page(web->mapTo(web->QWidget::window(), QPoint(0, 0)), web->QWidget::size());
        const QRect shown(button->mapTo(button->QWidget::window(), QPoint(0, 0)), button->QWidget::size());
        EXPECT_TRUE(page.contains(shown)) << "page " << page.y() << "-" << page.bottom() << ", button " << shown.y() << "-" << shown.bottom();
        EXPECT_NEAR(shown.bottom() + 1, page.bottom() + 1 - 10, 1) << "40 points high, 10 above the end";
        EXPECT_EQ(shown.left(), page.left() + 15);
        const QList<ui::View*> titled = h.findViewsWithText(c.screen == check ? QStringLiteral("校对答案") : QStringLiteral("完成"));
        EXPECT_TRUE(titled.contains(button) || titled.contains(button->titleLabel()));
        if (c.screen == item) {
            // Grey and idle while the time runs; green and acting once it has run out.
            EXPECT_EQ(button->backgroundColor(), ZVColorFromHexString(QLatin1String(ZVImproveWebScreen::kPassiveBackground)));
            ASSERT_TRUE(h.tap(button));
            h.advance(0.5);
            EXPECT_EQ(nav->topViewController(), item);
            h.advance(6);
            EXPECT_EQ(item->label()->text(), QStringLiteral("00:00"));
            ASSERT_TRUE(button->isVisibleOnScreen());
        }
        EXPECT_EQ(button->backgroundColor(), ZVColorFromHexString(QLatin1String(ZVImproveWebScreen::kActiveBackground)));
        h.screenshot(QStringLiteral("improve_end_button_%1").arg(QLatin1String(c.screen == check ? "check" : "exercise")));
        ASSERT_TRUE(h.tap(button));
        h.advance(0.5);
        EXPECT_TRUE(c.wentOn());
    }
}

TEST_F(Exercise, TheSampleVideoViewsPlayTheSampleAtOnce)
{
    zvtest::FakeMoviePlayer::install();
    auto* screen = new ZVImproveVideoViewController();
    push(screen);
    ASSERT_NE(screen->videoView(), nullptr);
    ZVMoviePlayerViewController* player = screen->videoView()->player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->url(), ZVVideView::sampleVideoURL());
    EXPECT_TRUE(player->url().startsWith(server().baseURL()));
    ASSERT_NE(zvtest::FakeMoviePlayer::last(), nullptr);
    EXPECT_GT(zvtest::FakeMoviePlayer::last()->plays, 0);
}

} // namespace ZVImproveItemViewControllerTest
