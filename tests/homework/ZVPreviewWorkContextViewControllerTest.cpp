// The earlier completion layout that nothing opens: shown on its own, with its progress panel
// over its not-submitted bar and their sample texts.
#include "Button.h"
#include "Label.h"
#include "ProgressView.h"
#include "ScreenHarness.h"
#include "ZVFinishDetailView.h"
#include "ZVNavigationController.h"
#include "ZVNotSubmitView2.h"
#include "ZVPreviewWorkContextViewController.h"

#include <gtest/gtest.h>

namespace ZVPreviewWorkContextViewControllerTest {

TEST(PreviewWorkContext, ShowsTheProgressPanelOverTheNotSubmittedBar)
{
    zvtest::ScreenHarness h({375, 667});
    auto* vc = new ZVPreviewWorkContextViewController();
    h.open(new ZVNavigationController(vc));
    h.advance(1);
    for (const char* text : {"完成详情", "已完成(30/45)", "66%", "未交作业", "张小明、李小红、王小刚等15人未交作业", "提醒"}) {
        EXPECT_TRUE(h.hasText(QString::fromUtf8(text))) << text;
    }
    ZVFinishDetailView* finish = vc->finishView();
    ZVNotSubmitView2* missing = vc->notSubmitView();
    EXPECT_NEAR(finish->progressView()->progress(), 30.0 / 45.0, 1e-6);
    // The bar sits under the panel, the button at its right end.
    EXPECT_GE(missing->frame().y(), finish->frame().maxY());
    EXPECT_LE(missing->remindButton()->frame().maxX(), missing->bounds().width());
    EXPECT_GE(missing->remindButton()->frame().x(), missing->namesLabel()->frame().maxX());
    h.screenshot(QStringLiteral("homework_preview_work_context"));
}

} // namespace ZVPreviewWorkContextViewControllerTest
