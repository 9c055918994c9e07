// The HUD messages as screens use them: toasts that go by themselves, busy messages that
// stay, and the front-most window when no view is given.
#include "Button.h"
#include "HUDView.h"
#include "Image.h"
#include "ImageView.h"
#include "WidgetScreen.h"
#include "ZVHUD.h"

using namespace ui;

namespace {

class ZVHUDTest : public zvtest::WidgetScreen {};

TEST_F(ZVHUDTest, ErrorToastShowsItsTextAndIconAndHidesAfterSevenTenths)
{
    ZVHUD::showError(QStringLiteral("网络异常"), screenView());
    h.settle();
    EXPECT_EQ(h.hudText(), QStringLiteral("网络异常"));
    HUDView* hud = HUDView::HUDForView(screenView());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->mode(), HUDView::Mode::CustomView);
    auto* icon = qobject_cast<ImageView*>(hud->customView());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->image().name(), QStringLiteral("error.png"));
    EXPECT_TRUE(Image::hasNamed(QStringLiteral("error.png")));
    EXPECT_EQ(hud->frame(), screenView()->bounds());
    h.screenshot(QStringLiteral("widgets_hud_error_toast"));

    h.advance(0.69);
    EXPECT_EQ(h.hudText(), QStringLiteral("网络异常"));
    h.advance(0.01);
    EXPECT_EQ(h.hudText(), QString());
    h.advance(HUDView::animationDuration);
    EXPECT_TRUE(HUDView::allHUDsForView(screenView()).isEmpty());
    EXPECT_TRUE(screenView()->findChildren<HUDView*>().isEmpty());
}

TEST_F(ZVHUDTest, SuccessToastWithoutAViewGoesOnTheFrontMostWindow)
{
    ZVHUD::showSuccess(QStringLiteral("保存成功"));
    h.settle();
    ASSERT_EQ(Window::windows().last(), h.window());
    HUDView* hud = HUDView::HUDForView(h.window());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->labelText(), QStringLiteral("保存成功"));
    EXPECT_EQ(qobject_cast<ImageView*>(hud->customView())->image().name(), QStringLiteral("success.png"));
    // Above the screen: it is the window's front-most subview.
    EXPECT_EQ(h.window()->subviews().last(), hud);
    h.screenshot(QStringLiteral("widgets_hud_success_toast"));
    h.advance(0.7 + HUDView::animationDuration);
    EXPECT_EQ(HUDView::HUDForView(h.window()), nullptr);
}

TEST_F(ZVHUDTest, BusyMessageDimsStaysUntilHiddenAndSwallowsTaps)
{
    auto* button = new Button(Rect{20, 440, 280, 44});
    button->setTitle(QStringLiteral("提交"));
    button->setTitleColor(colors::black());
    screenView()->addSubview(button);
    int taps = 0;
    button->addTarget([&] { ++taps; });

    HUDView* hud = ZVHUD::showMessage(QStringLiteral("加载中..."), screenView());
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->dimBackground());
    EXPECT_EQ(hud->mode(), HUDView::Mode::Indeterminate);
    h.screenshot(QStringLiteral("widgets_hud_busy"));
    h.advance(60);
    EXPECT_EQ(h.hudText(), QStringLiteral("加载中..."));
    h.tap(button);
    EXPECT_EQ(taps, 0);

    ZVHUD::hideHUDForView(screenView());
    h.advance(HUDView::animationDuration);
    EXPECT_EQ(h.hudText(), QString());
    EXPECT_TRUE(screenView()->findChildren<HUDView*>().isEmpty());
    h.tap(button);
    EXPECT_EQ(taps, 1);
    // Hiding again, with nothing shown, changes nothing.
    ZVHUD::hideHUDForView(screenView());
    h.settle();
}

TEST_F(ZVHUDTest, EachHideTakesOnlyTheFrontMostHUD)
{
    ZVHUD::showMessage(QStringLiteral("第一"), screenView());
    ZVHUD::showMessage(QStringLiteral("第二"), screenView());
    h.settle();
    ZVHUD::hideHUDForView(screenView());
    h.advance(HUDView::animationDuration);
    EXPECT_EQ(h.hudTexts(), QStringList({QStringLiteral("第一")}));
    ZVHUD::hideHUDForView(screenView());
    h.advance(HUDView::animationDuration);
    EXPECT_TRUE(h.hudTexts().isEmpty());
}

TEST_F(ZVHUDTest, AToastOverABusyMessageIsWhatAHideTakesAway)
{
    ZVHUD::showMessage(QStringLiteral("加载中..."), screenView());
    ZVHUD::showError(QStringLiteral("操作失败!"), screenView());
    h.settle();
    EXPECT_EQ(h.hudText(), QStringLiteral("操作失败!"));
    ZVHUD::hideHUDForView(screenView());
    h.advance(HUDView::animationDuration);
    EXPECT_EQ(h.hudTexts(), QStringList({QStringLiteral("加载中...")}));
}

TEST_F(ZVHUDTest, HideHUDTakesTheWindowsHUDAndLeavesOtherViewsAlone)
{
    ZVHUD::showMessage(QStringLiteral("屏幕"), screenView());
    ZVHUD::showMessage(QStringLiteral("窗口"));
    h.settle();
    ZVHUD::hideHUD();
    h.advance(HUDView::animationDuration);
    EXPECT_EQ(HUDView::HUDForView(h.window()), nullptr);
    ASSERT_NE(HUDView::HUDForView(screenView()), nullptr);
    EXPECT_EQ(HUDView::HUDForView(screenView())->labelText(), QStringLiteral("屏幕"));
}

TEST_F(ZVHUDTest, AnEmptyTextShowsTheIconAlone)
{
    ZVHUD::showError(QString(), screenView());
    h.settle();
    HUDView* hud = HUDView::HUDForView(screenView());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->labelText(), QString());
    EXPECT_TRUE(hud->customView()->isVisibleOnScreen());
}

} // namespace
