// What the sign-in screen tells until the next sign-in: which password to try after a password
// change whose outcome is not known. It stays where the user types the password, not in a toast
// gone in a moment, and fits between the logo and the fields on every screen.
#include "Button.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TestSupport.h"
#include "UnreliableNetwork.h"
#include "ZVAppRoot.h"
#include "ZVCommonVariable.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVLoginCredentials.h"
#include "ZVLoginViewController.h"
#include "ZVLostChanges.h"
#include "ZVNavigationController.h"
#include "ZVResetPasswordViewController.h"
#include "ZVSignInNotice.h"
#include "ZVTextField.h"
#include "ZVUnansweredRequests.h"
#include "ZVWarnViewController.h"
#include "model/DevDatabase.h"
#include "model/DevSchoolStore.h"

namespace signinnoticetest {

const QString kChange = QStringLiteral("system/resetPasswordByOldPassword");

class SignInNotice : public zvtest::ServerTest {
protected:
    void TearDown() override
    {
        ZVAppRoot::setHandler({});
        zvtest::ServerTest::TearDown();
    }
    // The signed-in teacher changes 123456 to abc123 in 修改登录密码; the school makes it, and the
    // answer and the check after it are lost.
    void losePasswordChange()
    {
        auto* vc = new ZVResetPasswordViewController();
        h.open(new ZVNavigationController(vc));
        h.settle();
        h.typeText(vc->textField(), QStringLiteral("123456"));
        h.typeText(vc->textField1(), QStringLiteral("abc123"));
        h.typeText(vc->textField2(), QStringLiteral("abc123"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kChange, 2, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        h.tap(vc->confirmButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && pendingReplies().isEmpty(); }));
        ASSERT_EQ(h.hudText(), ZVError::unansweredChangeText());
    }
    // 退出登录 on the administrator's notice, as the user taps it: true once the sign-in screen was asked for.
    bool signOutFromTheNotice()
    {
        bool signedOut = false;
        ZVAppRoot::setHandler([&signedOut](int type) { signedOut = signedOut || type == ZVRootTypeLogin; });
        auto* warn = new ZVWarnViewController();
        h.open(new ZVNavigationController(warn));
        h.settle();
        h.tapBarItem(warn->navigationItem()->rightBarButtonItem());
        zvtest::waitUntil([&] { return signedOut; });
        ZVAppRoot::setHandler({});
        return signedOut;
    }
    // The sign-in screen as the application shows it, at the root.
    ZVLoginViewController* openSignIn()
    {
        auto* login = new ZVLoginViewController();
        h.open(new ZVNavigationController(login));
        h.settle();
        return login;
    }
    // Types the account and password and taps 立即登录: true once the home was asked for.
    bool signInByHand(ZVLoginViewController* login, const QString& account, const QString& password)
    {
        int root = -1;
        ZVAppRoot::setHandler([&root](int type) { root = type; });
        login->NameTextField()->setText(account);
        login->PasswordTextField()->setText(password);
        h.tap(login->loginButton());
        zvtest::waitUntil([&] { return root >= 0; });
        ZVAppRoot::setHandler({});
        return root >= 0 && root != ZVRootTypeLogin;
    }

    zvtest::ScreenHarness h{{320, 568}};
};

// After a lost password change, 退出账号 in the settings or 退出登录 on the administrator's notice:
// the sign-in screen says which password to try, long after any toast has gone, after a restart of
// the app too (closed on the sign-in screen, no one has signed in), until the next sign-in, by the
// same account with the password the school holds or by another account.
TEST_F(SignInNotice, AfterALostPasswordChangeTheSignInScreenSaysWhichPasswordToTryUntilTheNextSignIn)
{
    enum class From { Settings, Notice };
    struct Case {
        const char* name;
        From from;
        bool restart;
        QString account, password;  // who signs in next
    };
    const Case cases[] = {
        {"退出账号, the teacher signs in", From::Settings, false, QStringLiteral("teacher"), QStringLiteral("abc123")},
        {"退出登录 on the notice, the teacher signs in", From::Notice, false, QStringLiteral("teacher"), QStringLiteral("abc123")},
        {"退出账号, a restart, another account signs in", From::Settings, true, QStringLiteral("student"), QStringLiteral("123456")},
        {"退出登录 on the notice, a restart, the teacher signs in", From::Notice, true, QStringLiteral("teacher"), QStringLiteral("abc123")},
    };
    const QString words = ZVLoginCredentials::kPasswordNotKnownText;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        ZVLoginCredentials::save(QStringLiteral("teacher"), QStringLiteral("123456"));
        ASSERT_NO_FATAL_FAILURE(losePasswordChange());
        ASSERT_TRUE(c.from == From::Settings ? shelltest::signOut(h) : signOutFromTheNotice());
        EXPECT_FALSE(h.hudTexts().contains(words)) << "not a toast";

        if (c.restart) {
            h.open(new ui::ViewController());
            ASSERT_TRUE(shelltest::restartAppSignedOut());
        }
        ZVLoginViewController* login = openSignIn();
        EXPECT_EQ(login->noticeLabel()->text(), words);
        EXPECT_TRUE(login->noticeLabel()->isVisibleOnScreen());
        h.advance(ZVHUD::maximumToastDuration + 60);
        EXPECT_TRUE(h.hasText(words)) << "still there a while later";
        h.screenshot(QStringLiteral("main_signin_password_not_known"));

        ASSERT_TRUE(signInByHand(login, c.account, c.password));
        EXPECT_TRUE(ZVSignInNotice::text().isEmpty());
        ZVLoginViewController* after = openSignIn();
        EXPECT_TRUE(after->noticeLabel()->isHidden());
        EXPECT_FALSE(h.hasText(words));

        server().withState([&](dev::DevState& s) { dev::DevSchoolStore(s).setPassword(QStringLiteral("teacher"), QStringLiteral("123456")); });
        ZVLostChanges::clear();
        h.advance(5);
    }
}

// Both kinds of words at once, a password change and a recovery, on the narrow and the common
// screen, at rest and lifted by the keyboard: they lie between the logo and the fields, whole, in
// a font still to be read, and cover no field or button.
TEST(SignInNoticeLayout, TheWordsFitBetweenTheLogoAndTheFieldsOnEveryScreen)
{
    ZVSignInNotice::keep(QStringLiteral("account/10001/password"), ZVLoginCredentials::kPasswordNotKnownText);
    ZVSignInNotice::keep(QStringLiteral("recovery/13800000002"), ZVSignInNotice::recoveryText(QStringLiteral("13800000002")));
    for (const ui::Size screen : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        for (const bool keyboard : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1×%2%3").arg(screen.width).arg(screen.height).arg(keyboard ? ", keyboard up" : "").toStdString());
            zvtest::ScreenHarness h{screen};
            auto* login = new ZVLoginViewController();
            h.open(new ZVNavigationController(login));
            h.settle();
            if (keyboard)
                login->keyboardShow(216);
            h.settle();
            const ui::Label* notice = login->noticeLabel();
            ASSERT_TRUE(notice->isVisibleOnScreen());
            const ui::Rect frame = notice->frame();
            EXPECT_GE(frame.x(), 0);
            EXPECT_LE(frame.maxX(), screen.width);
            EXPECT_GE(frame.y(), login->ZVImageView()->frame().maxY()) << "over the logo";
            EXPECT_LE(frame.maxY(), login->allView()->frame().y()) << "over the fields";
            EXPECT_LE(notice->sizeThatFits({frame.width(), 0}).height, frame.height()) << "cut";
            // Whole: the lines shown are the text, broken where they wrap.
            const auto flat = [](QString text) { return text.remove(u'\n').remove(QChar::LineSeparator); };
            EXPECT_EQ(flat(notice->shownText()), flat(ZVSignInNotice::text()));
            EXPECT_GE(notice->font().pixelSize(), 11);
            h.screenshot(QStringLiteral("main_signin_notice_%1%2").arg(screen.width).arg(keyboard ? QStringLiteral("_keyboard") : QString()));
        }
    }
}

} // namespace signinnoticetest
