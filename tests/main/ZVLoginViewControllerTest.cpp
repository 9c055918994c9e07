// The sign-in screen as a user meets it: the resting layout, what it refuses before asking
// the server, the picture code from the third failure on, and what a sign-in keeps.
#include "Button.h"
#include "ImageView.h"
#include "Keyboard.h"
#include "Keychain.h"
#include "PushService.h"
#include "ScreenHarness.h"
#include "SchoolWrites.h"
#include "UnreliableNetwork.h"
#include "TestSupport.h"
#include "UserDefaults.h"
#include "ZVAppRoot.h"
#include "ZVCheckCodeLabel.h"
#include "ZVCommonVariable.h"
#include "ZVLoginViewController.h"
#include "ZVNavigationController.h"
#include "ZVTextField.h"

#include <QFile>

using ui::Rect;

namespace {

// Each test resets the push service and records root choices in roots instead of switching the
// app. The login screen is opened inside a navigation stack on a 320 by 568 harness.
class ZVLoginViewControllerTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        platform::PushService::shared().resetForTesting();
        ZVAppRoot::setHandler([this](int type) { roots.append(type); });
        login = new ZVLoginViewController();
        h.open(new ZVNavigationController(login));
    }
    void TearDown() override
    {
        // The handler's lambda captures this, so it is cleared before the fixture goes away.
        ZVAppRoot::setHandler({});
        ServerTest::TearDown();
    }
    void fill(const QString& name, const QString& password)
    {
        // setText fills the fields directly, without typing events.
        login->NameTextField()->setText(name);
        login->PasswordTextField()->setText(password);
    }
    // Taps "立即登录" and waits for the answer when a request went out.
    void tapLogin()
    {
        // The test waits only when a login request went out or a HUD appeared. The wait ends once
        // the HUD no longer shows the in-progress text, so a tap the screen refuses returns at
        // once.
        const int before = server().requestCount(QStringLiteral("system/login"));
        h.tap(login->loginButton());
        if (server().requestCount(QStringLiteral("system/login")) > before || !h.hudText().isEmpty())
            zvtest::waitUntil([&] { return h.hudText() != QStringLiteral("正在登录中..."); });
        h.settle();
    }

    zvtest::ScreenHarness h{{320, 568}};
    ZVLoginViewController* login = nullptr;
    QList<int> roots;
};

TEST_F(ZVLoginViewControllerTest, RestsAsLaidOutOnASmallScreen)
{
    // On the 320-point screen the logo is centred (114 + 92 / 2 = 160). The box and button sit 20
    // points in from both sides (20 + 280 + 20 = 320), and the forget button ends at x 300.
    EXPECT_EQ(login->ZVImageView()->frame(), Rect(114, 90, 92, 78));
    EXPECT_EQ(login->allView()->frame(), Rect(20, 245, 280, 88));
    EXPECT_EQ(login->loginButton()->frame(), Rect(20, 343, 280, 44));
    // Vertically, the box spans 245 to 333, the button starts 10 below at 343 and ends at 387, and
    // the forget button starts 22 lower at 409.
    EXPECT_EQ(login->fogetButton()->frame(), Rect(220, 409, 80, 20));
    EXPECT_TRUE(login->codeTextField()->isHidden());
    EXPECT_EQ(login->NameTextField()->placeholder(), QStringLiteral("Zarvo号/手机号/邮箱地址"));
    EXPECT_TRUE(login->PasswordTextField()->isSecureTextEntry());
    // The rows' text stays 10 points in from either side.
    EXPECT_EQ(login->NameTextField()->textRectForBounds(login->NameTextField()->bounds()), Rect(10, 0, 260, 44));
    EXPECT_TRUE(login->navigationController()->isNavigationBarHidden());
    h.screenshot(QStringLiteral("main_login_resting"));
}

TEST_F(ZVLoginViewControllerTest, EmptyFieldsAreRefusedWithoutAskingTheServer)
{
    // The three cases are: both fields empty, no password, and no name.
    const QList<QPair<QString, QString>> cases{{{}, {}}, {QStringLiteral("teacher"), {}}, {{}, QStringLiteral("123456")}};
    for (const auto& [name, password] : cases) {
        fill(name, password);
        h.tap(login->loginButton());
        EXPECT_EQ(h.hudText(), QStringLiteral("请输入用户名或密码")) << name.toStdString();
        // Two seconds let the HUD go before the next case.
        h.advance(2);
    }
    EXPECT_EQ(server().requestCount(QStringLiteral("system/login")), 0);
    // loginCount stays 0, so refusals made before asking the server are not counted as failures.
    EXPECT_EQ(login->loginCount(), 0);
}

TEST_F(ZVLoginViewControllerTest, TheThirdFailureAddsTheCodeRowAndEveryTryThenNeedsTheCode)
{
    fill(QStringLiteral("teacher"), QStringLiteral("wrong"));
    // A refusal and a lost connection count alike.
    server().queueFault(QStringLiteral("system/login"), dev::Fault::Drop);
    // The dropped first request shows "网络异常"; the next two reach the server and are refused with
    // "登录失败".
    const QStringList expected{QStringLiteral("网络异常"), QStringLiteral("登录失败"), QStringLiteral("登录失败")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(login->codeTextField()->isHidden()) << i;
        tapLogin();
        EXPECT_EQ(h.hudText(), expected.at(i)) << i;
        h.advance(2);
    }
    EXPECT_EQ(login->loginCount(), 3);
    EXPECT_FALSE(login->codeTextField()->isHidden());
    EXPECT_FALSE(login->lineCodeView()->isHidden());
    // The box grows from 88 to 132 points, which is three 44-point rows. The button and the forget
    // link each move down 44 (343 to 387, 409 to 453).
    EXPECT_EQ(login->allView()->frame(), Rect(20, 245, 280, 132));
    EXPECT_EQ(login->codeTextField()->frame(), Rect(0, 88, 280, 44));
    EXPECT_EQ(login->loginButton()->frame(), Rect(20, 387, 280, 44));
    EXPECT_EQ(login->fogetButton()->frame(), Rect(220, 453, 80, 20));
    // The picture's right edge meets the row's.
    EXPECT_EQ(login->codeLabel()->frameInWindow().maxX(), login->codeTextField()->frameInWindow().maxX());
    h.screenshot(QStringLiteral("main_login_code_row"));

    // An empty or wrong code sends nothing and draws a new picture.
    const QString shown = login->codeLabel()->code();
    h.tap(login->loginButton());
    EXPECT_EQ(h.hudText(), QStringLiteral("请输入正确验证码"));
    EXPECT_NE(login->codeLabel()->code(), shown);
    // The count is still 3, so the wrong code sent nothing.
    EXPECT_EQ(server().requestCount(QStringLiteral("system/login")), 3);
    h.advance(2);

    // The same code in other letter case is accepted.
    fill(QStringLiteral("teacher"), QStringLiteral("123456"));
    // The case of every letter is swapped; digits stay as they are.
    QString typed = login->codeLabel()->code();
    for (QChar& c : typed)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    login->codeTextField()->setText(typed);
    tapLogin();
    // The fourth request goes out carrying the case-swapped code.
    EXPECT_EQ(server().requestCount(QStringLiteral("system/login")), 4);
    zvtest::waitUntil([&] { return !roots.isEmpty(); });
    EXPECT_EQ(roots, QList<int>{ZVRootTypeHome});
}

// The picture code is no part of the first screen: it is made with its row.
TEST_F(ZVLoginViewControllerTest, ThePictureCodeIsMadeOnlyWithItsRow)
{
    // Before any failure there is no label and no view with its tag.
    EXPECT_EQ(login->codeLabel(), nullptr);
    EXPECT_EQ(login->view()->viewWithTag(ZVLoginViewController::kCodeLabelTag), nullptr);
    fill(QStringLiteral("teacher"), QStringLiteral("wrong"));
    for (int i = 0; i < 2; ++i) {
        tapLogin();
        h.advance(2);
    }
    // Two failures still make no label; the third one creates it.
    EXPECT_EQ(login->codeLabel(), nullptr);
    tapLogin();
    ASSERT_NE(login->codeLabel(), nullptr);
    EXPECT_EQ(login->view()->viewWithTag(ZVLoginViewController::kCodeLabelTag), login->codeLabel());
    // The code has six characters, drawn as one subview each.
    EXPECT_EQ(login->codeLabel()->code().size(), 6);
    EXPECT_EQ(login->codeLabel()->subviews().size(), 6);
    EXPECT_FALSE(login->codeLabel()->isHidden());
}

TEST_F(ZVLoginViewControllerTest, TheCodeIsSixCharactersOfTheReadableSet)
{
    // Two hundred draws check both the length and the character set.
    for (int i = 0; i < 200; ++i) {
        const QString code = ZVMakeCheckCode();
        ASSERT_EQ(code.size(), 6);
        for (QChar c : code)
            ASSERT_TRUE(kZVCheckCodeCharacters.contains(c)) << code.toStdString();
    }
    EXPECT_EQ(kZVCheckCodeCharacters.size(), 58);
    for (QChar c : QStringLiteral("loIO"))
        EXPECT_FALSE(kZVCheckCodeCharacters.contains(c));
    // A tap on the picture draws a new code.
    auto* label = new ZVCheckCodeLabel({0, 0, 100, 42});
    const QString first = label->code();
    // Right after the tap the code is still the old one. The redraw happens on a later turn of the
    // event loop, after which there are still six characters and six subviews.
    label->selfClick();
    EXPECT_EQ(label->code(), first);
    zvtest::processEvents();
    EXPECT_EQ(label->code().size(), 6);
    EXPECT_EQ(label->subviews().size(), 6);
    // The label was never added to a view, so it is deleted by hand.
    delete label;
}

TEST_F(ZVLoginViewControllerTest, TheReturnKeyNeverSignsIn)
{
    h.typeText(login->NameTextField(), QStringLiteral("teacher"));
    h.pressReturn(login->NameTextField());
    h.typeText(login->PasswordTextField(), QStringLiteral("123456"));
    h.pressReturn(login->PasswordTextField());
    h.advance(1);
    EXPECT_EQ(server().requestCount(QStringLiteral("system/login")), 0);
    // Return on the password field only ends its editing. No request is sent and no HUD is shown.
    EXPECT_FALSE(login->PasswordTextField()->isFirstResponder());
    EXPECT_EQ(h.hudText(), QString());
}

TEST_F(ZVLoginViewControllerTest, ASignInKeepsThePasswordInTheKeychainAndChoosesTheRoot)
{
    fill(QStringLiteral("teacher"), QStringLiteral("123456"));
    tapLogin();
    ASSERT_TRUE(zvtest::waitUntil([&] { return !roots.isEmpty(); }));
    EXPECT_EQ(roots, QList<int>{ZVRootTypeHome});
    // The login request carries sourceType "1" and an empty sourceDesc.
    const auto keys = server().lastRequest(QStringLiteral("system/login")).keys;
    EXPECT_EQ(keys.value(QStringLiteral("sourceType")).toString(), QStringLiteral("1"));
    EXPECT_EQ(keys.value(QStringLiteral("sourceDesc")).toString(), QString());

    auto& defaults = platform::UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("userName")), QStringLiteral("teacher"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("autoLogin")), QStringLiteral("1"));
    // The password appears neither as a settings key nor anywhere in the raw settings file; only
    // the keychain holds it.
    EXPECT_FALSE(defaults.contains(QStringLiteral("passWord")));
    QFile settings(defaults.filePath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains("123456"));
    EXPECT_EQ(platform::Keychain::shared().secretForKey(QStringLiteral("passWord")), QStringLiteral("123456"));

    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    ASSERT_TRUE(state.user());
    // The user comes from the sign-in record, and the push alias is set to that user's id.
    EXPECT_EQ(state.user()->userId, QStringLiteral("10001"));
    EXPECT_EQ(state.user()->positionName, QStringLiteral("语文老师"));   // from the sign-in record
    EXPECT_EQ(platform::PushService::shared().alias(), QStringLiteral("10001"));
}

// A sign-in whose answer the network loses: the transport sends it again, and the school hands
// back the token of the first time; one token, held by the app, and one way into the app.
TEST_F(ZVLoginViewControllerTest, ASignInWhoseAnswerIsLostOnTheWayMakesOneToken)
{
    const QString count = QStringLiteral("SELECT COUNT(*) FROM tokens");
    // Counting token rows before and after shows that exactly one token was issued.
    const qint64 before = zvtest::rowCount(server(), count);
    zvtest::UnreliableNetwork network(server());
    // The first login answer is cut. The transport resends, which is why the server sees two
    // requests.
    network.cutAnswer(QStringLiteral("system/login"));
    fill(QStringLiteral("teacher"), QStringLiteral("123456"));
    tapLogin();
    // The test also waits for pending replies to empty, so a late answer cannot change the held
    // token after the check.
    ASSERT_TRUE(zvtest::waitUntil([&] { return !roots.isEmpty() && pendingReplies().isEmpty(); }));
    h.settle();
    EXPECT_EQ(network.answersCut(), 1);
    EXPECT_EQ(server().requestCount(QStringLiteral("system/login")), 2);
    EXPECT_EQ(roots, QList<int>{ZVRootTypeHome});
    EXPECT_EQ(zvtest::rowCount(server(), count), before + 1);
    QString newest;
    server().withState([&](dev::DevState& s) {
        // The newest token is chosen by issue time, with rowid breaking ties.
        newest = dev::Sql::scalar(s, QStringLiteral("SELECT token FROM tokens ORDER BY issued DESC, rowid DESC LIMIT 1")).toString();
    });
    EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().token(), newest);
}

TEST_F(ZVLoginViewControllerTest, APasswordAnOlderBuildLeftInTheSettingsMovesToTheKeychain)
{
    auto& defaults = platform::UserDefaults::standard();
    // A name and password are left in the settings. A new login screen shows both in its fields
    // and moves the password to the keychain.
    defaults.setObject(QStringLiteral("parent"), QStringLiteral("userName"));
    defaults.setObject(QStringLiteral("654321"), QStringLiteral("passWord"));
    defaults.synchronize();
    auto* again = new ZVLoginViewController();
    h.open(new ZVNavigationController(again));
    EXPECT_EQ(again->NameTextField()->text(), QStringLiteral("parent"));
    EXPECT_EQ(again->PasswordTextField()->text(), QStringLiteral("654321"));
    // reload reads the settings from disk again, so the removal must have been written, not just
    // cached.
    defaults.reload();
    EXPECT_FALSE(defaults.contains(QStringLiteral("passWord")));
    EXPECT_EQ(platform::Keychain::shared().secretForKey(QStringLiteral("passWord")), QStringLiteral("654321"));
}

TEST_F(ZVLoginViewControllerTest, TypingOnTheComputersKeyboardMovesNothing)
{
    // The frames are taken before any field gains focus.
    const Rect logo = login->ZVImageView()->frame(), box = login->allView()->frame(), button = login->loginButton()->frame();
    h.tap(login->NameTextField());
    h.advance(0.5);
    ASSERT_TRUE(login->NameTextField()->isFirstResponder());
    EXPECT_TRUE(platform::Keyboard::shared().isVisible());
    EXPECT_EQ(login->ZVImageView()->frame(), logo);
    EXPECT_EQ(login->allView()->frame(), box);
    EXPECT_EQ(login->loginButton()->frame(), button);
    // The next click lands where the user sees the field.
    h.tap(login->PasswordTextField());
    // The password field takes focus on the first tap, with no layout shift in between.
    EXPECT_TRUE(login->PasswordTextField()->isFirstResponder());
}

TEST_F(ZVLoginViewControllerTest, TheKeyboardLiftsTheControlsAndTheyComeBackToRest)
{
    login->keyboardShow(216);
    // With a 216-point keyboard, the forget link sits at 568 - 216 - 40 = 312. The button sits 56
    // above it, at 256. The box ends 10 above the button, at 256 - 10 - 88 = 158. The logo ends 77
    // above the box, at 158 - 78 - 77 = 3.
    EXPECT_EQ(login->fogetButton()->frame(), Rect(220, 568 - 216 - 40, 80, 20));
    EXPECT_EQ(login->loginButton()->frame(), Rect(20, 312 - 56, 280, 44));
    EXPECT_EQ(login->allView()->frame(), Rect(20, 256 - 10 - 88, 280, 88));
    EXPECT_EQ(login->ZVImageView()->frame(), Rect(114, 158 - 78 - 77, 92, 78));
    login->keyboardHidden();
    // The 0.3 seconds let the controls animate back to their resting frames.
    h.advance(0.3);
    EXPECT_EQ(login->ZVImageView()->frame(), Rect(114, 90, 92, 78));
    EXPECT_EQ(login->fogetButton()->frame(), Rect(220, 409, 80, 20));
}

} // namespace
