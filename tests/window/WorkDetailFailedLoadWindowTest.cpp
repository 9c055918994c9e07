// 作业详情 of a student in a real window when the school does not give the homework: the page
// that says why stays once the toast has gone, and its tap brings the homework; after each step
// the screen shows what a fresh paint of the window draws.
#include "RealWindow.h"

#include "Button.h"
#include "HUDView.h"
#include "Label.h"
#include "ZVCloudWorkScreens.h"
#include "ZVDefaultPageView.h"
#include "ZVNavigationController.h"
#include "ZVWorkDetailViewController.h"

namespace workdetailfailedloadwindow {

using windowtest::OwnWindow;

const QString kDetail = QStringLiteral("cloudWork/GetCloudWorkDetail");

class WorkDetailFailedLoadWindow : public OwnWindow {
protected:
    void SetUp() override
    {
        OwnWindow::SetUp();
        registerCloudWorkScreens();
    }
};

TEST_F(WorkDetailFailedLoadWindow, AFailedLoadIsTriedAgainFromItsPage)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    server().queueFault(kDetail, dev::Fault::Http500);
    auto* vc = new ZVWorkDetailViewController();
    vc->setParam({{"workId", "9001"}, {"workType", "4"}, {"pubUserId", "10001"}, {"studentId", "20001"}});
    // Opened from a screen below, as the homework list opens it: the way back shows.
    auto* stack = new ZVNavigationController(new ui::ViewController());
    ASSERT_NO_FATAL_FAILURE(openOwnWindow({375, 667}, stack));
    stack->pushViewController(vc, false);
    ASSERT_TRUE(waitUntil([&] { return answeredSince(kDetail, 0); }));
    ASSERT_NO_FATAL_FAILURE(expectFailedPage(vc, QStringLiteral("网络异常")));

    const ui::Rect page = vc->failedPage()->frameInWindow();
    tapAt({page.midX(), page.maxY() - 20});
    ASSERT_TRUE(waitUntil([&] { return vc->hasData() && server().requestCount(kDetail) == 2; }));
    frames(ui::HUDView::animationDuration + 0.1);
    EXPECT_FALSE(vc->failedPage()->isVisibleOnScreen());
    EXPECT_TRUE(ui::HUDView::visibleHUDs(window()).isEmpty());
    EXPECT_TRUE(vc->writeWorkButton()->isVisibleOnScreen());
    ASSERT_NE(vc->commitButton(), nullptr);
    EXPECT_TRUE(vc->commitButton()->isVisibleOnScreen());
    expectFresh(QStringLiteral("tried again"));
}

} // namespace workdetailfailedloadwindow
