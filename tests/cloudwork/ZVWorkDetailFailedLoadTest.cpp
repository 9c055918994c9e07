// The homework detail of students and parents when the school does not give the homework: the
// page that says why and offers another try, and the homework as a first load shows it once
// the try succeeds.
#include "Button.h"
#include "Dispatch.h"
#include "ImageLoader.h"
#include "Label.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TestSupport.h"
#include "UnreliableNetwork.h"
#include "Window.h"
#include "ZVCloudWorkScreens.h"
#include "ZVConfig.h"
#include "ZVDefaultPageView.h"
#include "ZVHUD.h"
#include "ZVNavigationController.h"
#include "WorkDetailTest.h"
#include "ZVWorkDetailViewController.h"

#include <QNetworkReply>
#include <gtest/gtest.h>

namespace ZVWorkDetailFailedLoadTest {

const QString kDetail = QStringLiteral("cloudWork/GetCloudWorkDetail");
const QString kExchange = QStringLiteral("cloudWork/GetWorkCommunation");

class WorkDetailFailedLoad : public WorkDetailTest {
protected:
    // The demo homework 9001, open and not yet handed in, as the account opens it; returns once
    // the first load is answered.
    void open(const QString& account)
    {
        const int before = server().requestCount(kDetail);
        ASSERT_NO_FATAL_FAILURE(showDetail(account, QStringLiteral("9001"), QStringLiteral("4")));
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kDetail, before); }));
        h->settle();
    }
    // The first load failed with that text: once its toast has gone, the page still says it.
    void expectFailedPage(const QString& says)
    {
        EXPECT_EQ(h->hudTexts(), QStringList({says}));
        h->advance(ZVHUD::maximumToastDuration + 1);
        EXPECT_TRUE(h->hudTexts().isEmpty());
        EXPECT_FALSE(vc->hasData());
        ASSERT_NE(vc->failedPage(), nullptr);
        EXPECT_TRUE(vc->failedPage()->isVisibleOnScreen());
        EXPECT_TRUE(h->hasText(says));
        EXPECT_TRUE(h->hasText(QStringLiteral("点击重新加载")));
    }
    // Taps the page low down, far from its words: the whole page takes the tap.
    void tapThePage()
    {
        const ui::Rect page = vc->failedPage()->frameInWindow();
        h->tapAt({page.midX(), page.maxY() - 20});
    }
};

// Each account, each way the school fails: the page, then a tap on it asks the school again
// and the homework shows in its place.
TEST_F(WorkDetailFailedLoad, TheFailedPageTriesAgainAndShowsTheHomework)
{
    struct Case {
        const char* account;
        bool refused;
        const char* says;
        const char16_t* shown; // what only this account's homework shows
    };
    const Case cases[] = {
        {"student", false, "网络异常", u"交作业"},
        {"student", true, "服务器繁忙", u"交作业"},
        {"parent", false, "网络异常", u"您的孩子还没有完成作业"},
        {"parent", true, "服务器繁忙", u"您的孩子还没有完成作业"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + (c.refused ? " refused" : " no answer"));
        const QString says = QString::fromUtf8(c.says);
        if (c.refused)
            server().queueFault(kDetail, dev::Fault::Refusal, says);
        else
            server().queueFault(kDetail, dev::Fault::Http500);
        ASSERT_NO_FATAL_FAILURE(open(QLatin1String(c.account)));
        ASSERT_NO_FATAL_FAILURE(expectFailedPage(says));
        EXPECT_FALSE(h->hasText(QString::fromUtf16(c.shown)));
        h->screenshot(QStringLiteral("cloudwork_detail_failed_%1").arg(&c - cases));

        tapThePage();
        ASSERT_TRUE(zvtest::waitUntil([&] { return vc->hasData() && h->hudText().isEmpty(); }));
        h->settle();
        EXPECT_EQ(server().requestCount(kDetail), 2);
        EXPECT_EQ(server().lastRequest(kDetail).keys.value("workId").toString(), QStringLiteral("9001"));
        EXPECT_FALSE(vc->failedPage()->isVisibleOnScreen());
        EXPECT_FALSE(h->hasText(QStringLiteral("点击重新加载")));
        EXPECT_FALSE(h->hasText(says));
        EXPECT_TRUE(h->hasText(QString::fromUtf16(c.shown)));
        EXPECT_TRUE(h->hasText(QStringLiteral("【老师布置的作业】")) || std::string(c.account) == "student");
        EXPECT_EQ(vc->mainTableView()->numberOfSections(), 1);
        EXPECT_EQ(vc->mainTableView()->numberOfRowsInSection(0), 2);
        h.reset();
        server().clearRequests();
    }
}

// What a student sees once another try succeeded is what a first successful load shows: the
// same screen to the pixel, the hand-in button leading on, and 作业交流 asking for the
// classmates' answers and showing the prompt to hand in first.
TEST_F(WorkDetailFailedLoad, AfterAnotherTryTheStudentsHomeworkIsAsAFirstLoadShowsIt)
{
    struct Seen {
        QImage screen;
        QStringList texts;
        QStringList textsOnTheOtherTab;
    };
    const auto look = [&]() {
        Seen seen;
        // The pictures of the school (the teacher's face) in, as a later look finds them at once.
        EXPECT_TRUE(zvtest::waitUntil([] {
            for (const QNetworkReply* reply : platform::ImageLoader::shared().findChildren<QNetworkReply*>())
                if (!reply->isFinished())
                    return false;
            return true;
        }));
        platform::dispatch::waitForGlobal();
        h->advance(1);
        seen.screen = h->window()->grab().toImage();
        seen.texts = h->visibleTexts();
        EXPECT_TRUE(vc->commitButton() != nullptr && vc->commitButton()->isVisibleOnScreen());
        EXPECT_TRUE(vc->writeWorkButton()->isVisibleOnScreen() && vc->writeWorkButton()->isSelected());
        EXPECT_TRUE(vc->workExchangeButton()->isVisibleOnScreen());

        const int exchanges = server().requestCount(kExchange);
        h->tap(vc->workExchangeButton());
        EXPECT_TRUE(zvtest::waitUntil([&] { return answeredSince(kExchange, exchanges) && h->hudText().isEmpty(); }));
        h->advance(1);
        EXPECT_EQ(vc->detail(), 1);
        EXPECT_TRUE(vc->startButton()->isVisibleOnScreen()) << "the prompt to hand in first";
        seen.textsOnTheOtherTab = h->visibleTexts();
        h->tap(vc->writeWorkButton());
        h->advance(1);
        EXPECT_TRUE(vc->commitButton() != nullptr && vc->commitButton()->isVisibleOnScreen());
        return seen;
    };

    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("student")));
    ASSERT_TRUE(vc->hasData());
    const Seen first = look();
    EXPECT_TRUE(first.texts.contains(QStringLiteral("交作业")));
    h.reset();

    server().queueFault(kDetail, dev::Fault::Http500);
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("student")));
    ASSERT_NO_FATAL_FAILURE(expectFailedPage(QStringLiteral("网络异常")));
    tapThePage();
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->hasData() && h->hudText().isEmpty(); }));
    const Seen retried = look();
    EXPECT_EQ(retried.texts, first.texts);
    EXPECT_EQ(retried.textsOnTheOtherTab, first.textsOnTheOtherTab);
    EXPECT_TRUE(retried.screen == first.screen) << "the screen differs from a first load's";
    if (retried.screen != first.screen) {
        first.screen.save(zvtest::ScreenHarness::screenshotDir() + QStringLiteral("/cloudwork_detail_first_load.png"));
        retried.screen.save(zvtest::ScreenHarness::screenshotDir() + QStringLiteral("/cloudwork_detail_retried_load.png"));
    }

    // The hand-in button leads on from the homework tried again.
    h->tap(vc->commitButton());
    h->advance(1);
    EXPECT_NE(vc->navigationController()->topViewController(), vc);
}

// A reload that fails while the homework shows leaves it as it was: the toast says so, and no
// page covers what was loaded.
TEST_F(WorkDetailFailedLoad, AFailedReloadKeepsTheHomeworkShown)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("student")));
    ASSERT_TRUE(vc->hasData());
    server().queueFault(kDetail, dev::Fault::Http500);
    const int before = server().requestCount(kDetail);
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("RequestCloudWorkDetailData"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kDetail, before); }));
    h->settle();
    EXPECT_EQ(h->hudTexts(), QStringList({QStringLiteral("网络异常")}));
    h->advance(ZVHUD::maximumToastDuration + 1);
    EXPECT_TRUE(vc->failedPage() == nullptr || !vc->failedPage()->isVisibleOnScreen());
    EXPECT_FALSE(h->hasText(QStringLiteral("点击重新加载")));
    EXPECT_TRUE(vc->commitButton() != nullptr && vc->commitButton()->isVisibleOnScreen());
}

// Two loads on their way at once (the homework handed in elsewhere while the first try waits):
// the earlier answer, failed, is stale and changes nothing, and the busy message goes once both
// are answered.
TEST_F(WorkDetailFailedLoad, AStaleFailedAnswerChangesNothing)
{
    h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    zvtest::HeldRoute first = zvtest::heldRoute(server(), kDetail);
    zvtest::HeldRoute second = zvtest::heldRoute(server(), kDetail);
    server().queueFault(kDetail, dev::Fault::Http500);
    ZVConfig::setOpenApiURL(first.url);
    vc = new ZVWorkDetailViewController();
    vc->setParam({{"workId", "9001"}, {"workType", "4"}, {"pubUserId", "10001"}, {"studentId", "20001"}});
    h->open(new ZVNavigationController(vc));
    ASSERT_TRUE(zvtest::waitUntil([&] { return first.network->answersHeld() == 1; }));
    ZVConfig::setOpenApiURL(second.url);
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("RequestCloudWorkDetailData"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return second.network->answersHeld() == 1; }));

    first.network->releaseAnswers();
    ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().size() == 1; }));
    h->advance(1);
    EXPECT_EQ(h->hudTexts(), QStringList({QStringLiteral("加载中...")}));
    EXPECT_TRUE(vc->failedPage() == nullptr || !vc->failedPage()->isVisibleOnScreen());

    second.network->releaseAnswers();
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->hasData() && pendingReplies().isEmpty(); }));
    h->advance(1);
    EXPECT_TRUE(h->hudTexts().isEmpty());
    EXPECT_TRUE(vc->failedPage() == nullptr || !vc->failedPage()->isVisibleOnScreen());
    EXPECT_TRUE(vc->commitButton() != nullptr && vc->commitButton()->isVisibleOnScreen());
    first.network.reset();
    second.network.reset();
}

} // namespace ZVWorkDetailFailedLoadTest
