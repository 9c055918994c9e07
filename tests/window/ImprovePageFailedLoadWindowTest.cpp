// The pages of a Quilmo challenge (the exercise and its answer check) in a real window when the
// school is stopped at the first load: once it is back, a tap on the page that says why loads the
// page, which lays out exactly as a first load, with nothing laid for the engine's error page (the
// grey bar of its end) left over the questions.
#include "RealWindow.h"

#include "ReloadPages.h"
#include "WebView.h"
#include "ZVCompareResultViewController.h"
#include "ZVImproveItemViewController.h"
#include "ZVNavigationController.h"

#include <functional>

namespace improvepagefailedloadwindow {

using windowtest::OwnWindow;

const QString kPage = QStringLiteral("cloudteach/mobileApp/magic");
using zvtest::kPageWaitMs;

class ImprovePageFailedLoadWindow : public OwnWindow {
protected:
    // The screen pushed over a plain one, as the course list pushes it, once its page shows its
    // questions; the layout of what it shows then.
    QStringList openedLayout(ZVImproveWebScreen* screen, const std::function<void()>& beforeItShows = {})
    {
        auto* stack = new ZVNavigationController(new ui::ViewController());
        openOwnWindow({375, 667}, stack);
        if (HasFatalFailure())
            return {};
        stack->pushViewController(screen, false);
        if (beforeItShows)
            beforeItShows();
        ui::WebView* web = screen->webView();
        // The page asks for its questions once loaded: its length is known once they show.
        EXPECT_TRUE(waitUntil([&] {
            return web->isVisibleOnScreen() && !web->isLoading() && web->contentHeight() > web->height() + 100;
        }, kPageWaitMs));
        frames(ZVHUD::maximumToastDuration + ui::HUDView::animationDuration);
        return zvtest::shownFrameTree(screen->view());
    }
};

TEST_F(ImprovePageFailedLoadWindow, APageTriedAgainLaysOutAsAFirstLoad)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    struct Page {
        const char* name;
        std::function<ZVImproveWebScreen*()> make;
    };
    const QList<Page> pages{
        {"the exercise",
         [] {
             auto* item = new ZVImproveItemViewController();
             item->setBankId(QStringLiteral("qa"));
             item->setUnitId(QStringLiteral("u1"));
             item->setStatse(QStringLiteral("1"));
             item->setQuestionCount(QStringLiteral("3"));
             return item;
         }},
        {"the answer check",
         [] {
             auto* check = new ZVCompareResultViewController();
             check->setBankId(QStringLiteral("qa"));
             check->setUnitId(QStringLiteral("u1"));
             check->setOrderNum(QStringLiteral("1"));
             return check;
         }},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        const QStringList first = openedLayout(p.make());
        ASSERT_FALSE(first.isEmpty());
        h.reset();

        // The school stopped while the page is asked for, and back before the tap.
        const int port = server().port();
        const int before = server().requestCount(kPage);
        server().stop();
        const QStringList again = openedLayout(p.make(), [&] {
            ASSERT_TRUE(waitUntil([&] { return zvtest::shownReloadPage(*h) != nullptr; }, kPageWaitMs));
            frames(ZVHUD::maximumToastDuration + ui::HUDView::animationDuration);
            ZVReloadPageView* page = zvtest::shownReloadPage(*h);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(zvtest::shownReloadReason(*h), QStringLiteral("加载失败"));
            ASSERT_TRUE(server().start(port));
            const ui::Rect r = page->frameInWindow();
            tapAt({r.midX(), r.maxY() - 20});
        });
        EXPECT_EQ(server().requestCount(kPage), before + 1);
        EXPECT_EQ(again.join(u'\n').toStdString(), first.join(u'\n').toStdString());
        h.reset();
    }
}

} // namespace improvepagefailedloadwindow
