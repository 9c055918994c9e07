// The HUD messages as screens use them: toasts that go by themselves, busy messages that
// stay, and the front-most window when no view is given.
#include "Button.h"
#include "HUDView.h"
#include "Image.h"
#include "ImageView.h"
#include "NavigationController.h"
#include "WidgetScreen.h"
#include "ZVHUD.h"

using namespace ui;

namespace {

class ZVHUDTest : public zvtest::WidgetScreen {};

TEST_F(ZVHUDTest, ErrorToastShowsItsTextAndIconOnTheWindowAndStaysLongEnoughToRead)
{
    ZVHUD::showError(QStringLiteral("网络异常"), screenView());
    h.settle();
    EXPECT_EQ(h.hudText(), QStringLiteral("网络异常"));
    // On the screen's window, covering it, so that it outlives the screen.
    EXPECT_EQ(HUDView::HUDForView(screenView()), nullptr);
    HUDView* hud = HUDView::HUDForView(h.window());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->mode(), HUDView::Mode::CustomView);
    auto* icon = qobject_cast<ImageView*>(hud->customView());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->image().name(), QStringLiteral("error.png"));
    EXPECT_TRUE(Image::hasNamed(QStringLiteral("error.png")));
    EXPECT_EQ(hud->frame(), h.window()->bounds());
    h.screenshot(QStringLiteral("widgets_hud_error_toast"));

    h.advance(1.49);
    EXPECT_EQ(h.hudText(), QStringLiteral("网络异常"));
    h.advance(0.01);
    EXPECT_EQ(h.hudText(), QString());
    h.advance(HUDView::animationDuration);
    EXPECT_TRUE(HUDView::allHUDsForView(h.window()).isEmpty());
    EXPECT_TRUE(h.window()->findChildren<HUDView*>().isEmpty());
}

TEST_F(ZVHUDTest, ALongerTextStaysLongerUpToALimit)
{
    const struct {
        QString text;
        double seconds;
    } cases[] = {
        {QStringLiteral("保存成功"), 1.5},
        {QStringLiteral("教师初始化成功"), 1.5},
        {QStringLiteral("您的账号已在其他设备登录，请重新登录"), 2.3},
        {QString(60, QChar(0x5b57)), 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_NEAR(ZVHUD::toastDuration(c.text), c.seconds, 1e-9);
        ZVHUD::showSuccess(c.text, screenView());
        h.advance(c.seconds - 0.02);
        EXPECT_EQ(h.hudText(), c.text);
        h.advance(0.02 + HUDView::animationDuration);
        EXPECT_EQ(h.hudText(), QString());
    }
}

TEST_F(ZVHUDTest, AToastOutlivesThePushAndPopThatFollowItAndLetsTapsThrough)
{
    h.settle();
    auto* first = new ViewController();
    NavigationController* nav = h.openInNavigation(first);
    first->view()->setBackgroundColor(colors::white());
    auto* second = new ViewController();
    second->view()->setBackgroundColor(colors::white());
    auto* button = new Button(Rect{20, 300, 280, 44});
    button->setTitle(QStringLiteral("提交"));
    button->setTitleColor(colors::black());
    second->view()->addSubview(button);
    int taps = 0;
    button->addTarget([&] { ++taps; });

    // The success of a step, shown on the screen that then goes away.
    ZVHUD::showSuccess(QStringLiteral("新增班级成功"), first->view());
    nav->pushViewController(second, true);
    h.advance(NavigationController::transitionDuration);
    EXPECT_EQ(h.hudText(), QStringLiteral("新增班级成功"));
    h.tap(button);
    EXPECT_EQ(taps, 1);

    ZVHUD::showError(QStringLiteral("操作失败!"), second->view());
    nav->popViewControllerAnimated(true);
    h.advance(NavigationController::transitionDuration);
    // The newer toast takes the older one's place rather than being drawn over it.
    EXPECT_EQ(h.hudTexts(), QStringList({QStringLiteral("操作失败!")}));
    h.screenshot(QStringLiteral("widgets_hud_toast_after_pop"));
    h.advance(ZVHUD::minimumToastDuration + HUDView::animationDuration);
    EXPECT_TRUE(h.hudTexts().isEmpty());
}

// A screen the user has left, kept alive until its change is answered, tells the answer on the
// window the user is on, not on its own view, which no window shows.
TEST_F(ZVHUDTest, AToastForAScreenAlreadyLeftGoesOnTheFrontMostWindow)
{
    h.settle();
    auto* first = new ViewController();
    NavigationController* nav = h.openInNavigation(first);
    auto* left = new ViewController();
    nav->pushViewController(left, false);
    h.settle();
    Strong<ViewController> keep(left);
    nav->popViewControllerAnimated(false);
    h.advance(NavigationController::transitionDuration);
    ASSERT_EQ(left->view()->window(), nullptr);
    for (const bool success : {true, false}) {
        const QString text = success ? QStringLiteral("密码重置成功") : QStringLiteral("网络异常，可放心重试");
        if (success)
            ZVHUD::showSuccess(text, left->view());
        else
            ZVHUD::showError(text, left->view());
        h.settle();
        HUDView* hud = HUDView::HUDForView(h.window());
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->labelText(), text);
        EXPECT_EQ(h.hudTexts(), QStringList{text});
        EXPECT_TRUE(HUDView::allHUDsForView(left->view()).isEmpty());
    }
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
    h.advance(ZVHUD::minimumToastDuration + HUDView::animationDuration);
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

// The grey of the screen's top left corner, well away from the HUD's box, as the window draws it.
int cornerGrey(zvtest::ScreenHarness& h)
{
    h.settle();
    return qGray(h.window()->grab().toImage().pixel(4, 4));
}

int busyMessagesOn(View* view)
{
    int n = 0;
    for (View* v : view->subviews())
        n += qobject_cast<HUDView*>(v) != nullptr;
    return n;
}

// Two callers at work on one screen at once (a second request before the first one's answer):
// one veil, as dark as one, with the latest text; it stays until both have hidden it, with the
// earlier caller's text once the later one is done.
TEST_F(ZVHUDTest, ASecondBusyMessageOnAViewTakesThePlaceOfTheFirstInOneVeil)
{
    const int white = cornerGrey(h);
    ZVHUD::showMessage(QStringLiteral("加载中..."), screenView());
    h.advance(HUDView::animationDuration);
    const int oneVeil = cornerGrey(h);
    ASSERT_LT(oneVeil, white - 60);

    HUDView* hud = ZVHUD::showMessage(QStringLiteral("正在提交"), screenView());
    h.advance(HUDView::animationDuration);
    EXPECT_EQ(busyMessagesOn(screenView()), 1);
    EXPECT_EQ(h.hudTexts(), QStringList({QStringLiteral("正在提交")}));
    EXPECT_EQ(HUDView::HUDForView(screenView()), hud);
    EXPECT_NEAR(cornerGrey(h), oneVeil, 2);
    h.screenshot(QStringLiteral("widgets_hud_busy_twice"));

    ZVHUD::hideHUDForView(screenView());
    h.advance(HUDView::animationDuration + 10);
    EXPECT_EQ(h.hudTexts(), QStringList({QStringLiteral("加载中...")}));
    EXPECT_NEAR(cornerGrey(h), oneVeil, 2);
    ZVHUD::hideHUDForView(screenView());
    h.advance(HUDView::animationDuration);
    EXPECT_TRUE(h.hudTexts().isEmpty());
    EXPECT_EQ(busyMessagesOn(screenView()), 0);
    EXPECT_EQ(cornerGrey(h), white);
}

// A message shown while the veil fades out brings that veil back, whole, rather than laying a
// second one over it; it then stays until its own hide. A veil hidden directly is done with,
// however many messages it stood for.
TEST_F(ZVHUDTest, AMessageWhileTheVeilFadesOutBringsItBack)
{
    ZVHUD::showMessage(QStringLiteral("加载中..."), screenView());
    h.advance(HUDView::animationDuration);
    const int oneVeil = cornerGrey(h);
    ZVHUD::hideHUDForView(screenView());
    h.advance(HUDView::animationDuration / 2);
    ZVHUD::showMessage(QStringLiteral("正在加载"), screenView());
    h.advance(HUDView::animationDuration);
    EXPECT_EQ(busyMessagesOn(screenView()), 1);
    EXPECT_EQ(h.hudTexts(), QStringList({QStringLiteral("正在加载")}));
    EXPECT_NEAR(cornerGrey(h), oneVeil, 2);
    h.advance(10);
    EXPECT_EQ(h.hudTexts(), QStringList({QStringLiteral("正在加载")}));
    ZVHUD::hideHUDForView(screenView());
    h.advance(HUDView::animationDuration);
    EXPECT_EQ(busyMessagesOn(screenView()), 0);

    // Two messages, and the veil hidden at once by hand, as a page's end hides all it shows.
    ZVHUD::showMessage(QStringLiteral("第一"), screenView());
    HUDView* hud = ZVHUD::showMessage(QStringLiteral("第二"), screenView());
    hud->hide(true);
    h.advance(HUDView::animationDuration);
    EXPECT_EQ(busyMessagesOn(screenView()), 0);
    ZVHUD::showMessage(QStringLiteral("第三"), screenView());
    h.advance(HUDView::animationDuration);
    ZVHUD::hideHUDForView(screenView());
    h.advance(HUDView::animationDuration);
    EXPECT_TRUE(h.hudTexts().isEmpty());
    EXPECT_EQ(busyMessagesOn(screenView()), 0);
}

// A busy message on a view where a toast shows lies over the toast, as a new one did, so that
// a hide takes it first.
TEST_F(ZVHUDTest, ABusyMessageShownAgainComesOverWhatCameSince)
{
    ZVHUD::showMessage(QStringLiteral("屏幕"));
    ZVHUD::showError(QStringLiteral("操作失败!"));
    ZVHUD::showMessage(QStringLiteral("窗口"));
    h.settle();
    EXPECT_EQ(h.hudText(), QStringLiteral("窗口"));
    EXPECT_EQ(busyMessagesOn(h.window()), 2);
    ZVHUD::hideHUD();
    ZVHUD::hideHUD();
    h.advance(HUDView::animationDuration);
    EXPECT_EQ(h.hudTexts(), QStringList({QStringLiteral("操作失败!")}));
}

TEST_F(ZVHUDTest, AHideOfTheScreensBusyMessageLeavesTheToastShownOverIt)
{
    ZVHUD::showMessage(QStringLiteral("加载中..."), screenView());
    ZVHUD::showError(QStringLiteral("操作失败!"), screenView());
    h.settle();
    EXPECT_EQ(h.hudText(), QStringLiteral("操作失败!"));
    ZVHUD::hideHUDForView(screenView());
    h.advance(HUDView::animationDuration);
    EXPECT_EQ(h.hudTexts(), QStringList({QStringLiteral("操作失败!")}));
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
    HUDView* hud = HUDView::HUDForView(h.window());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->labelText(), QString());
    EXPECT_TRUE(hud->customView()->isVisibleOnScreen());
}

} // namespace
