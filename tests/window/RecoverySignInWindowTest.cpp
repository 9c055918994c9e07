// The sign-in that a password recovery opens, in a real window: the message on which password
// is set is on screen over it (also when the school held the password of a try whose answer was
// lost, rather than the one typed since), and a click on its 忘记密码? opens the recovery again.
#include "RealWindow.h"

#include "Button.h"
#include "HUDView.h"
#include "Label.h"
#include "UnreliableNetwork.h"
#include "ZVForgetPasswordTypeView.h"
#include "ZVForgetPasswordViewController.h"
#include "ZVHUD.h"
#include "ZVLoginViewController.h"
#include "ZVNavigationController.h"
#include "ZVPasswordResetViewController.h"
#include "ZVPhoneResetViewController.h"
#include "ZVTextField.h"
#include "model/DevDatabase.h"

namespace recoverysigninwindow {

using windowtest::OwnWindow;

// Endpoint paths used to count requests and answers on the dev server. The first produces the code
// that sentCode later reads. The second is also sent when 确定 is tapped on the reset screen, which
// is why the lost-answer case cuts one of its answers.
const QString kFindCode = QStringLiteral("system/sendFindPasswordMobileCode");
const QString kCheck = QStringLiteral("system/checkMobileCode");

// Helpers that look at the screens through `stack`. The test must assign `stack` before any of
// them is called.
class RecoverySignInWindow : public OwnWindow {
protected:
    // Reads the code the dev server stored for this mobile straight from its database, so the test
    // can enter it without a message. With no matching row, the invalid QVariant turns into an
    // empty string.
    QString sentCode(const QString& mobile)
    {
        QString code;
        server().withState([&](dev::DevState& s) {
            code = dev::Sql::scalar(s, QStringLiteral("SELECT code FROM mobile_codes WHERE mobile = ?"), {mobile}).toString();
        });
        return code;
    }
    template <class T>
    T* top() const
    {
        // The top of the sign-in stack cast to T, or null when another screen is on top. The test
        // uses this both to fetch a screen and, inside waitUntil, to wait for one.
        return qobject_cast<T*>(stack->topViewController());
    }
    // Null until a finished recovery presents its own navigation stack over the first sign-in.
    ui::NavigationController* presentedStack() const { return qobject_cast<ui::NavigationController*>(stack->presentedViewController()); }
    ZVLoginViewController* presentedLogin() const
    {
        ui::NavigationController* p = presentedStack();
        // Null when nothing is presented or the presented stack is empty, so waitUntil can poll it
        // at any moment.
        return p && !p->viewControllers().isEmpty() ? qobject_cast<ZVLoginViewController*>(p->viewControllers().first()) : nullptr;
    }
    QList<ui::HUDView*> huds() const { return ui::HUDView::visibleHUDs(window()); }

    // Assigned by the test before any helper runs.
    ZVNavigationController* stack = nullptr;
};

TEST_F(RecoverySignInWindow, TheMessageIsOnScreenOverTheSignInAndItsForgotPasswordOpensTheRecovery)
{
    auto* login = new ZVLoginViewController();
    stack = new ZVNavigationController(login);
    ASSERT_NO_FATAL_FAILURE(openOwnWindow({375, 667}, stack));
    // Lets the first sign-in finish appearing before the first tap.
    frames(0.5);
    // Each pass uses its own mobile, so the code read from mobile_codes belongs to that pass's
    // request.
    for (const bool lostFirst : {false, true}) {
        SCOPED_TRACE(lostFirst ? "another password after a lost answer" : "a plain recovery");
        const QString mobile = lostFirst ? QStringLiteral("13800000002") : QStringLiteral("13800000001");
        tap(login->fogetButton());
        frames(0.6);
        auto* choice = top<ZVForgetPasswordViewController>();
        ASSERT_NE(choice, nullptr);
        tap(choice->phoneRow());
        frames(0.6);
        auto* phone = top<ZVPhoneResetViewController>();
        ASSERT_NE(phone, nullptr);
        h->typeText(phone->phoneTextField(), mobile);
        // The count is taken before the tap, so answeredSince waits for this tap's answer and not
        // the one from the previous pass.
        const int asked = server().requestCount(kFindCode);
        tap(phone->codeButton());
        ASSERT_TRUE(waitUntil([&] { return answeredSince(kFindCode, asked); }));
        // The code is set directly rather than typed, since only its value matters here.
        phone->codeTextField()->setText(sentCode(mobile));
        tap(phone->nextButton());
        ASSERT_TRUE(waitUntil([&] { return top<ZVPasswordResetViewController>() != nullptr; }));
        frames(0.6);
        auto* reset = top<ZVPasswordResetViewController>();
        h->typeText(reset->passwordTextField(), QStringLiteral("abc123"));
        h->typeText(reset->SecPassWordTextField(), QStringLiteral("abc123"));
        if (lostFirst) {
            zvtest::UnreliableNetwork network(server());
            // Each call cuts one answer: one of the code check and one of the sign-in. The first
            // 确定 therefore reaches the server but its result never comes back.
            network.cutAnswer(kCheck, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            network.cutAnswer(QStringLiteral("system/login"), 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            tap(reset->SureButton());
            // Both cuts must have happened and nothing may still be pending, or the second 确定
            // would overlap the first attempt.
            ASSERT_TRUE(waitUntil([&] { return network.answersCut() == 2 && pendingReplies().isEmpty(); }));
            // Waits out the failure toast, so the HUD count after success sees only the message
            // over the sign-in.
            frames(ZVHUD::maximumToastDuration + ui::HUDView::animationDuration);
            // A different password from the first try. The expected message then reports that the
            // earlier submitted one was kept.
            reset->passwordTextField()->setText(QStringLiteral("xyz789"));
            reset->SecPassWordTextField()->setText(QStringLiteral("xyz789"));
        }
        tap(reset->SureButton());
        // Waits for the presented sign-in and for every reply, so the frame count below starts
        // from the answer.
        ASSERT_TRUE(waitUntil([&] { return presentedLogin() != nullptr && pendingReplies().isEmpty(); }));
        // Twelve frames after the answer: the sign-in is coming in, and the message is over it.
        frames(12.0 / 60);
        ASSERT_EQ(huds().size(), 1);
        ui::HUDView* hud = huds().first();
        EXPECT_EQ(hud->labelText(), lostFirst ? QStringLiteral("密码已修改为上次提交的新密码") : QStringLiteral("密码修改成功"));
        frames(ui::ViewController::transitionDuration);
        ASSERT_EQ(huds().size(), 1) << "the message is still up once the sign-in is in";
        // The label's rectangle is taken while it is shown, because the HUD is gone when the
        // pixels are compared.
        const QRect text = hud->label()->frameInWindow().toQt().toRect();
        const QImage withMessage = shown();
        expectFresh(QStringLiteral("the message over the sign-in"));
        // What the X server shows where the message's text lies: the dark box and the light text,
        // which the sign-in without the message does not show there.
        frames(ZVHUD::maximumToastDuration + ui::HUDView::animationDuration);
        // With the HUD gone, `without` is the same sign-in with no message over it.
        ASSERT_TRUE(huds().isEmpty());
        const QImage without = shown();
        // Scans the label rows, widened by 10 px on each side. A pixel is dark when each channel
        // in the shot with the message is below 90, and changed when the channel differences
        // summed against the shot without it exceed 60.
        int dark = 0, changed = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left() - 10; x <= text.right() + 10; ++x) {
                const QRgb p = withMessage.pixel(x, y), q = without.pixel(x, y);
                dark += qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
                changed += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60;
            }
        // Matches the widened scan. For a 100×20 label the area is 120·20 = 2400, so `dark` must
        // exceed 800 and `changed` must exceed 1200.
        const int area = (text.width() + 20) * text.height();
        EXPECT_GT(dark, area / 3) << "the message's box is not on screen";
        EXPECT_GT(changed, area / 2) << "the screen shows the sign-in where the message is";
        // Saves the shot only when a check failed, to show what was on screen.
        if (dark <= area / 3 || changed <= area / 2) {
            const QString dir = zvtest::ScreenHarness::screenshotDir() + QStringLiteral("/window");
            QDir().mkpath(dir);
            withMessage.save(dir + QStringLiteral("/RecoverySignIn-message.png"));
        }

        // A click on 忘记密码? of that sign-in opens the choice, in the sign-in's stack.
        ZVLoginViewController* again = presentedLogin();
        // Asserted before the tap, so a hidden button fails here rather than as a missing choice
        // screen.
        ASSERT_TRUE(again->fogetButton()->isVisibleOnScreen());
        tap(again->fogetButton());
        frames(0.6);
        // The choice opens inside the presented stack, not in `stack`.
        auto* choiceAgain = qobject_cast<ZVForgetPasswordViewController*>(presentedStack()->topViewController());
        ASSERT_NE(choiceAgain, nullptr) << "忘记密码? does nothing";
        EXPECT_TRUE(choiceAgain->phoneRow()->isVisibleOnScreen());
        expectFresh(QStringLiteral("the recovery opened again"));
        tap(choiceAgain->phoneRow());
        frames(0.6);
        EXPECT_NE(qobject_cast<ZVPhoneResetViewController*>(presentedStack()->topViewController()), nullptr);

        // Back to the first sign-in for the next case.
        stack->dismissViewControllerAnimated(false);
        stack->popToRootViewControllerAnimated(false);
        frames(0.6);
    }
}

} // namespace recoverysigninwindow
