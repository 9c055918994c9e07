// The account-security list and its password change and e-mail verification, pushed directly
// as the account screen will push them.
#include "AlertController.h"
#include "Button.h"
#include "Label.h"
#include "LostAnswers.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "TestSupport.h"
#include "UnreliableNetwork.h"
#include "UserDefaults.h"
#include "Window.h"
#include "ShellSupport.h"
#include "ZVAccountSecurityViewController.h"
#include "ZVCommonVariable.h"
#include "ZVError.h"
#include "ZVKeptAccountFields.h"
#include "ZVLostChanges.h"
#include "ZVEmailModifyViewController.h"
#include "ZVLoginCredentials.h"
#include "ZVNavigationController.h"
#include "ZVPhoneResetViewController.h"
#include "ZVResetPasswordViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVSignInNotice.h"
#include "ZVTextField.h"
#include "ZVTiedEmailViewController.h"
#include "ZVUnansweredRequests.h"
#include "model/DevDatabase.h"
#include "model/DevSchoolStore.h"

#include <algorithm>

namespace accountsecuritytest {

// Tests the account-security list, the password change and the e-mail binding against the dev
// server, pushing each screen onto a ScreenHarness window as the account screen would. Two tests
// check the row formatting and the new-password rule directly on static helpers. The fixture's
// open builds a fresh ZVNavigationController around a controller, and typePasswordChange pushes
// onto that stack, so open must run first. The later tests cut or hold server answers with
// UnreliableNetwork and check that a change whose answer was lost is kept in ZVLostChanges and
// later settled from what the school holds. Each case clears the lost and unanswered stores and
// puts the teacher's password back to 123456, so one case's leftovers cannot steer the next.
const QString kChange = QStringLiteral("system/resetPasswordByOldPassword");
const QString kMail = QStringLiteral("system/sendBindEmailByEmail");

TEST(ZVAccountSecurityValues, PhoneAndEmailAsTheListShowsThem)
{
    using VC = ZVAccountSecurityViewController;
    // Each tuple is the stored number, the text the row must show, and whether it is drawn pale.
    // Only an 11-digit number is masked, keeping three digits in front and four behind:
    // 13812345678 becomes 138****5678. Ten or twelve digits pass through unchanged, and an empty
    // number shows 未绑定 in the pale style.
    const QList<std::tuple<QString, QString, bool>> phones{
        {QStringLiteral("13812345678"), QStringLiteral("138****5678"), false},
        {QStringLiteral("1381234567"), QStringLiteral("1381234567"), false},
        {QStringLiteral("138123456789"), QStringLiteral("138123456789"), false},
        {QString(), QStringLiteral("未绑定"), true},
    };
    for (const auto& [mobile, shown, pale] : phones) {
        EXPECT_EQ(VC::mobileValue(mobile).text, shown) << mobile.toStdString();
        EXPECT_EQ(VC::mobileValue(mobile).pale, pale) << mobile.toStdString();
    }
    // Each tuple is the address, the status and the expected text. Status 3 shows 待验证 even with no
    // address, and status 0 shows 未绑定 even with one, so the status is decided before the address
    // is looked at. With status 2 the local part keeps only its first and last character around
    // four stars: abcdef becomes a****f, a single a becomes a****a, and an empty local part leaves
    // only ****.
    const QList<std::tuple<QString, QString, QString>> mails{
        {QStringLiteral("abcdef@x.cn"), QStringLiteral("2"), QStringLiteral("a****f@x.cn")},
        {QStringLiteral("a@x.cn"), QStringLiteral("2"), QStringLiteral("a****a@x.cn")},
        {QStringLiteral("@x.cn"), QStringLiteral("2"), QStringLiteral("****@x.cn")},
        {QString(), QStringLiteral("2"), QStringLiteral("未绑定")},
        {QStringLiteral("abc@x.cn"), QStringLiteral("3"), QStringLiteral("待验证")},
        {QString(), QStringLiteral("3"), QStringLiteral("待验证")},
        {QStringLiteral("abc@x.cn"), QStringLiteral("0"), QStringLiteral("未绑定")},
    };
    for (const auto& [email, status, shown] : mails)
        EXPECT_EQ(VC::emailValue(email, status).text, shown) << email.toStdString() << status.toStdString();
}

TEST(ZVAccountSecurityValues, NewPasswordRule)
{
    // Only letters and digits are accepted, with a length from 6 to 30. Five characters fail,
    // while six and thirty pass. Thirty-one fails, and so does any space, underscore or Chinese
    // character.
    const QList<QPair<QString, bool>> cases{
        {QStringLiteral("abc12"), false},           {QStringLiteral("abc123"), true},
        {QString(30, u'a'), true},                  {QString(31, u'a'), false},
        {QStringLiteral("abc 123"), false},         {QStringLiteral("abc_123"), false},
        {QStringLiteral("abc密码123"), false},      {QStringLiteral("ABCxyz09"), true},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(ZVResetPasswordViewController::isValidPassword(text), ok) << text.toStdString();
}

class ZVAccountSecurityTest : public zvtest::ServerTest {
protected:
    // A new stack replaces nav each time, and settling lays the screen out before the test reads
    // or taps it.
    void open(ui::ViewController* vc)
    {
        nav = new ZVNavigationController(vc);
        h.open(nav);
        h.settle();
    }
    // 修改登录密码 pushed, with 123456 changed to abc123 typed, ready for 保存.
    ZVResetPasswordViewController* typePasswordChange()
    {
        auto* vc = new ZVResetPasswordViewController();
        // The push is not animated, so after one settle the three fields exist and can be typed
        // into.
        nav->pushViewController(vc, false);
        h.settle();
        h.typeText(vc->textField(), QStringLiteral("123456"));
        h.typeText(vc->textField1(), QStringLiteral("abc123"));
        h.typeText(vc->textField2(), QStringLiteral("abc123"));
        return vc;
    }
    // Every screen here is laid out in a 320 by 568 window.
    zvtest::ScreenHarness h{{320, 568}};
    ZVNavigationController* nav = nullptr;
};

TEST_F(ZVAccountSecurityTest, ListShowsTheReloadedUser)
{
    // The teacher account is user 10001 on the dev server, as the password change request checks
    // below.
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // The screen is made by class name through the registry, the way the account screen reaches
    // it. qobject_cast gives null if the registry returns another type, and the assert stops the
    // test there.
    auto* vc = qobject_cast<ZVAccountSecurityViewController*>(ZVScreenRegistry::create(QStringLiteral("ZVAccountSecurityViewController")));
    ASSERT_NE(vc, nullptr);
    open(vc);
    // The masked number only appears once the user record has been read back from the server.
    ASSERT_TRUE(zvtest::waitUntil([&] { return h.hasText(QStringLiteral("138****0001")); }));
    h.advance(1);
    EXPECT_TRUE(h.hasText(QStringLiteral("10001")));
    EXPECT_TRUE(h.hasText(QStringLiteral("t****r@zarvo.test")));
    h.screenshot(QStringLiteral("main_account_security"));
}

TEST_F(ZVAccountSecurityTest, ChangingThePasswordKeepsTheNewOneForAutomaticSignIn)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // The stored credential starts as the old password, so that the last checks prove a successful
    // change replaces it.
    ZVLoginCredentials::save(QStringLiteral("teacher"), QStringLiteral("123456"));
    auto* vc = new ZVResetPasswordViewController();
    open(vc);
    // The button stays disabled until all three fields hold text. It becomes enabled even while
    // the two new passwords differ and abc12 is too short, so the content is only checked on tap.
    EXPECT_FALSE(vc->confirmButton()->isEnabled());
    h.typeText(vc->textField(), QStringLiteral("123456"));
    h.typeText(vc->textField1(), QStringLiteral("abc12"));
    EXPECT_FALSE(vc->confirmButton()->isEnabled());
    h.typeText(vc->textField2(), QStringLiteral("abc13"));
    EXPECT_TRUE(vc->confirmButton()->isEnabled());
    h.tap(vc->confirmButton());
    // The mismatch is caught first and reported in the HUD without an alert.
    EXPECT_EQ(h.hudText(), QStringLiteral("两次密码输入不一致"));
    // Two seconds let the HUD go away before the next tap.
    h.advance(2);
    vc->textField2()->setText(QStringLiteral("abc12"));
    h.tap(vc->confirmButton());
    h.advance(1);
    // With matching entries, the rule check fails next and is shown as an alert that must be
    // dismissed.
    ASSERT_NE(h.visibleAlert(), nullptr);
    EXPECT_TRUE(h.hasText(QStringLiteral("密码必须为字母或数字，并且长度为6-30")));
    h.tapAlertAction(QStringLiteral("确定"));
    h.advance(1);
    // Neither failed check sent the change to the server.
    EXPECT_EQ(server().requestCount(kChange), 0);

    vc->textField1()->setText(QStringLiteral("abc123"));
    vc->textField2()->setText(QStringLiteral("abc123"));
    h.tap(vc->confirmButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return h.hudText() == QStringLiteral("密码重置成功"); }));
    const QJsonObject keys = server().lastRequest(kChange).keys;
    // Both passwords go out as the server's digest of the text, never as typed.
    EXPECT_EQ(keys.value(QStringLiteral("oldPassword")).toString(), server().secretDigest(QStringLiteral("123456")));
    EXPECT_EQ(keys.value(QStringLiteral("newPassword")).toString(), server().secretDigest(QStringLiteral("abc123")));
    EXPECT_EQ(keys.value(QStringLiteral("userId")).toString(), QStringLiteral("10001"));
    // The saved credential now holds the new password, and the server accepts it for a real
    // sign-in.
    EXPECT_EQ(ZVLoginCredentials::passWord(), QStringLiteral("abc123"));
    EXPECT_TRUE(signIn(QStringLiteral("teacher"), QStringLiteral("abc123")));
}

// "保存" does not look ready while it cannot save: grey until the three fields are filled, the
// app's orange once it can go.
TEST_F(ZVAccountSecurityTest, TheSaveButtonLooksDisabledWhileItIs)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    auto* vc = new ZVResetPasswordViewController();
    open(vc);
    // The lambda settles, grabs the window and samples one pixel of the button's background.
    // Points are scaled by the device pixel ratio, so a button at x 20 on a ratio-2 grab is read
    // at pixel x 52.
    const auto shownColour = [&] {
        h.settle();
        const QImage shot = h.window()->grab().toImage();
        const ui::Rect r = vc->confirmButton()->frameInWindow();
        // A point of the background beside the title.
        const double x = r.x() + 6, y = r.midY();
        return shot.pixelColor(int(x * shot.devicePixelRatio()), int(y * shot.devicePixelRatio()));
    };
    ASSERT_FALSE(vc->confirmButton()->isEnabled());
    const QColor disabled = shownColour();
    // A colour counts as grey when its channels differ by at most 8. The expected orange #fc6c26
    // spreads 0xfc minus 0x26 = 214, far outside that.
    EXPECT_LE(std::max({disabled.red(), disabled.green(), disabled.blue()}) - std::min({disabled.red(), disabled.green(), disabled.blue()}), 8)
        << disabled.name().toStdString() << " is no grey";
    h.typeText(vc->textField(), QStringLiteral("123456"));
    h.typeText(vc->textField1(), QStringLiteral("abc123"));
    h.typeText(vc->textField2(), QStringLiteral("abc123"));
    ASSERT_TRUE(vc->confirmButton()->isEnabled());
    EXPECT_EQ(shownColour(), QColor(0xfc, 0x6c, 0x26));
}

TEST_F(ZVAccountSecurityTest, TheVerificationMailGoesOutOnOpeningAndRestsThirtySeconds)
{
    // The student account is user 20001, the key its binding record is stored under below.
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    auto* entry = new ZVEmailModifyViewController();
    entry->setTitle(QStringLiteral("绑定邮箱"));
    open(entry);
    EXPECT_EQ(entry->comfirmButton()->currentTitle(), QStringLiteral("下一步"));
    h.tap(entry->comfirmButton());
    // With the field empty, only the HUD answers the tap and nothing is pushed.
    EXPECT_EQ(h.hudText(), QStringLiteral("请输入邮箱"));
    h.advance(2);
    h.typeText(entry->textField(), QStringLiteral("kid@zarvo.test"));
    h.tap(entry->comfirmButton());
    h.advance(1);
    // The tap pushed the tied-e-mail screen, which sent the mail as it opened.
    auto* tied = qobject_cast<ZVTiedEmailViewController*>(nav->topViewController());
    ASSERT_NE(tied, nullptr);
    // Counting since it opened, a second ago.
    EXPECT_EQ(tied->againButton()->titleForState(ui::ControlState::Normal), QStringLiteral("29秒后获取"));
    // The accepted first mail is noted for the user.
    const auto record = [] {
        // The binding record is a dictionary in user defaults keyed by user id, and each entry
        // holds the address.
        return platform::UserDefaults::standard().dictionaryForKey(QLatin1String(ZVTiedEmailViewController::kBindingRecordKey));
    };
    ASSERT_TRUE(zvtest::waitUntil([&] { return record().contains(QStringLiteral("20001")); }));
    EXPECT_EQ(record().value(QStringLiteral("20001")).toMap().value(QStringLiteral("email")).toString(), QStringLiteral("kid@zarvo.test"));
    EXPECT_EQ(server().lastRequest(kMail).keys.value(QStringLiteral("email")).toString(), QStringLiteral("kid@zarvo.test"));
    h.screenshot(QStringLiteral("main_tied_email"));
    // After 28 more seconds the count reads 29 minus 28 = 1, zero-padded to 01, and the button is
    // still disabled until the count ends.
    h.advance(28);
    EXPECT_EQ(tied->againButton()->titleForState(ui::ControlState::Normal), QStringLiteral("01秒后获取"));
    EXPECT_FALSE(tied->againButton()->isEnabled());
    h.advance(1);
    EXPECT_EQ(tied->againButton()->currentTitle(), QStringLiteral("再次发送"));
    EXPECT_TRUE(tied->againButton()->isEnabled());
    // The end of the countdown only re-enables the button and sends no second mail.
    EXPECT_EQ(server().requestCount(kMail), 1);
}

// The change's answer lost, and the school's answer to whether it holds the new password lost
// too: the fields stay and trying again is safe. However the user tries again, the school ends
// with the password typed last, and never calls the current password wrong.
TEST_F(ZVAccountSecurityTest, ALostPasswordChangeIsSettledByWhatTheSchoolHolds)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    // A plain root lets the test see the reset screen popped, because topViewController then stops
    // being vc.
    open(new ui::ViewController());
    // The lambda reads the dev server's stored password directly, so checking it sends no request
    // the test would count.
    const auto schoolHolds = [&](const QString& password) {
        bool holds = false;
        server().withState([&](dev::DevState& s) { holds = dev::DevSchoolStore(s).passwordMatches(QStringLiteral("teacher"), password); });
        return holds;
    };
    for (const auto& [retryName, retry] : zvtest::kRetries) {
        SCOPED_TRACE(retryName);
        // Both stores are cleared so that a lost change left by the previous retry mode cannot
        // settle this one.
        ZVUnansweredRequests::clear();
        ZVLostChanges::clear();
        // beforeFirstSend lets zvtest prepare the server for the retry mode named by retryName.
        zvtest::beforeFirstSend(server(), retry);
        auto* vc = typePasswordChange();
        {
            // Earlier traffic is drained first, so the cuts below only hit the change.
            ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
            zvtest::UnreliableNetwork network(server());
            // The next two answers on the change path are cut after their head, and the wait below
            // requires both cuts to happen.
            network.cutAnswer(kChange, 2, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            h.tap(vc->confirmButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && pendingReplies().isEmpty(); }));
        }
        EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
        EXPECT_EQ(nav->topViewController(), vc);
        EXPECT_EQ(vc->textField1()->text(), QStringLiteral("abc123"));
        // The screen and its fields stay although the school already holds abc123, so the user can
        // try again.
        EXPECT_TRUE(schoolHolds(QStringLiteral("abc123")));

        zvtest::beforeRetry(server(), retry);
        // The Changed mode types a different password, xyz789. The others send abc123 again, and
        // in every mode the school must end with the password typed last.
        const QString last = retry == zvtest::LostRetry::Changed ? QStringLiteral("xyz789") : QStringLiteral("abc123");
        vc->textField1()->setText(last);
        vc->textField2()->setText(last);
        QStringList told;
        h.tap(vc->confirmButton());
        // The test polls in 0.1 s steps and collects each distinct HUD text, so a failure prints
        // everything the user was told.
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h.advance(0.1);
            if (!h.hudText().isEmpty() && !told.contains(h.hudText()))
                told.append(h.hudText());
            // The retry is done once the reset screen has been popped and no reply is pending.
            return nav->topViewController() != vc && pendingReplies().isEmpty();
        })) << told.join(u',').toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("密码重置成功"))) << told.join(u',').toStdString();
        EXPECT_TRUE(schoolHolds(last));
        // The server keeps its answers again and the password goes back to 123456. Then five
        // seconds let any late work finish before the next mode.
        server().setKeepsAnswers(true);
        server().withState([&](dev::DevState& s) { dev::DevSchoolStore(s).setPassword(QStringLiteral("teacher"), QStringLiteral("123456")); });
        h.advance(5);
    }
}

// A password change whose answer was lost, and the check after it too: only the password itself
// could ask the school about it. The next sign-in answers it, made with whichever password the
// school holds: the change is known then, made or not, and nothing is asked of it again. Signing
// out before that, the user is told plainly which password to try.
TEST_F(ZVAccountSecurityTest, ALostPasswordChangeIsToldAtSignOutAndAnsweredByTheNextSignIn)
{
    // Each case gives the label shown in the trace, whether the school applies the change, and
    // whether the user signs out before the next start.
    struct Case {
        const char* name;
        bool madeAtTheSchool;
        bool signOutFirst;
    };
    const Case cases[] = {
        {"made, the next start signs in with the new password", true, false},
        {"not made, the next start signs in with the old one", false, false},
        {"made, signed out before it is known", true, true},
    };
    // Kept in the app's database, as a restart finds it.
    const zvtest::AppDatabase database;
    ASSERT_TRUE(database.isOpen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        // The credential starts as the old password, so a restart can only succeed with the
        // password the school actually holds.
        ZVLoginCredentials::save(QStringLiteral("teacher"), QStringLiteral("123456"));
        ZVUnansweredRequests::clear();
        ZVLostChanges::clear();
        open(new ui::ViewController());
        auto* vc = typePasswordChange();
        {
            ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
            zvtest::UnreliableNetwork network(server());
            if (!c.madeAtTheSchool) {  // dropped before the school had it, the transport's second try too
                for (int i = 0; i < 2; ++i)
                    server().queueFault(kChange, dev::Fault::Drop);
            }
            // The number of cut answers depends on the case: two when the school makes the change,
            // one when two drops are queued. The wait below needs exactly that count.
            network.cutAnswer(kChange, c.madeAtTheSchool ? 2 : 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            h.tap(vc->confirmButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == (c.madeAtTheSchool ? 2 : 1) && pendingReplies().isEmpty(); }));
        }
        EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
        // The lost change is looked up through the draft key that ZVLoginCredentials gives for
        // user 10001.
        const QString draft = ZVLoginCredentials::passwordChangeDraft(QStringLiteral("10001"));
        ASSERT_TRUE(ZVLostChanges::lostOf(draft));
        // This is the password the school ends with in the case, and the restart signs in with it.
        const QString holds = c.madeAtTheSchool ? QStringLiteral("abc123") : QStringLiteral("123456");
        if (c.signOutFirst) {
            ASSERT_TRUE(shelltest::signOut(h));
            EXPECT_EQ(ZVSignInNotice::text(), ZVLoginCredentials::kPasswordNotKnownText) << "told on the sign-in screen";
        }
        h.open(new ui::ViewController());
        h.settle();
        // The restart is the next sign-in, and with the right password it clears the lost record.
        ASSERT_TRUE(shelltest::restartApp(QStringLiteral("teacher"), holds));
        EXPECT_FALSE(ZVLostChanges::lostOf(draft)) << "the sign-in answered it";
        // The password goes back to 123456 so the next case starts from the same state.
        server().withState([&](dev::DevState& s) { dev::DevSchoolStore(s).setPassword(QStringLiteral("teacher"), QStringLiteral("123456")); });
        h.advance(5);
    }
}

// A phone binding or a verification mail whose answer was lost, and the user's record not to be
// read then, neither at once nor as 账户安全 came back into view; the user left the screen that
// sent it after the answer was lost, or before it came. Once the school answers again, 账户安全
// asks by itself a while later, and its row shows what the school holds, without leaving it.
TEST_F(ZVAccountSecurityTest, ALostBindingOrMailShowsWhatTheSchoolHoldsOnceItCanBeAsked)
{
    using Loss = zvtest::UnreliableNetwork::Loss;
    // These are the user-record read, the code request for a number and the binding itself.
    const QString kInfo = QStringLiteral("member/getUserInfo");
    const QString kBindCode = QStringLiteral("system/sendBindMobileMessage");
    const QString kBind = QStringLiteral("system/userBindMobile");
    struct Case {
        const char* name;
        bool mail;
        bool leftBefore;  // the screen left while the answer was on its way
        QString value;    // the number bound, the address the mail went to
        QString shown;    // what the row shows once the school is asked
    };
    const Case cases[] = {
        {"a binding, left after its answer was lost", false, false, QStringLiteral("13912345601"), QStringLiteral("139****5601")},
        {"a binding, left before its answer", false, true, QStringLiteral("13912345602"), QStringLiteral("139****5602")},
        {"a mail, left after its answer was lost", true, false, QStringLiteral("kid1@zarvo.test"), QStringLiteral("待验证")},
        {"a mail, left before its answer", true, true, QStringLiteral("kid2@zarvo.test"), QStringLiteral("待验证")},
    };
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    open(new ui::ViewController());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZVLostChanges::clear();
        ZVUnansweredRequests::clear();
        server().withState([&](dev::DevState& s) {
            const dev::DevSchoolStore school(s);
            // The address is emptied and the status set to 0, so the mail row starts as 未绑定 in
            // each case.
            school.setAccountValue(QStringLiteral("student"), QStringLiteral("info"), QStringLiteral("email"), QString());
            school.setAccountValue(QStringLiteral("student"), QStringLiteral("info"), QStringLiteral("emailStatus"), QStringLiteral("0"));
        });
        auto* security = new ZVAccountSecurityViewController();
        nav->pushViewController(security, false);
        h.settle();
        // Row 2 is the phone and row 3 the e-mail address, both in section 0.
        const int row = c.mail ? 3 : 2;
        const auto shown = [&] {
            ui::TableViewCell* cell = security->tableView()->cellForRowAtIndexPath({row, 0});
            auto* label = cell ? qobject_cast<ui::Label*>(cell->contentView()->viewWithTag(ZVAccountSecurityViewController::kValueLabelTag)) : nullptr;
            return label ? label->text() : QStringLiteral("<none>");
        };
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        h.settle();
        // The row's text is taken once the list's own reads have settled, so later changes can be
        // compared to it.
        const QString before = shown();
        h.tap(security->tableView()->cellForRowAtIndexPath({row, 0}));
        h.settle();
        // What sends the change: 提交 with a code for the number, 下一步 for the address (the mail
        // goes as its screen opens).
        ui::View* send = nullptr;
        if (c.mail) {
            auto* entry = qobject_cast<ZVEmailModifyViewController*>(nav->topViewController());
            ASSERT_NE(entry, nullptr);
            h.typeText(entry->textField(), c.value);
            send = entry->comfirmButton();
        } else {
            auto* bind = qobject_cast<ZVPhoneResetViewController*>(nav->topViewController());
            ASSERT_NE(bind, nullptr);
            h.typeText(bind->phoneTextField(), c.value);
            // The code requests are counted before the tap, so answeredSince can tell when this
            // one was answered.
            const int codes = server().requestCount(kBindCode);
            h.tap(bind->codeButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kBindCode, codes) && pendingReplies().isEmpty(); }));
            QString code;
            server().withState([&](dev::DevState& s) {
                // The code the dev server issued is read from its database rather than from a
                // message.
                code = dev::Sql::scalar(s, QStringLiteral("SELECT code FROM mobile_codes WHERE mobile = ?"), {c.value}).toString();
            });
            bind->codeTextField()->setText(code);
            send = bind->nextButton();
        }
        const QString path = c.mail ? kMail : kBind;
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(path, 1, Loss::CutAfterHead);
            // The user's record is not to be read while this network lasts.
            network.cutAnswer(kInfo, 20, Loss::ServerError);
            // The binding or mail answer is held back so the screen can be left before it arrives.
            if (c.leftBefore)
                network.holdAnswers(path);
            h.tap(send);
            if (c.leftBefore) {
                // Once the answer is held, the test returns to the list and releases it, and the
                // release meets the cut for that path.
                ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }));
                nav->popToViewController(security, false);
                h.settle();
                network.releaseAnswers();
            }
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h.advance(0.1);
                // The wait ends when replies are drained and ZVLostChanges reports drafts, that
                // is, once the loss has been recorded.
                return pendingReplies().isEmpty() && !ZVLostChanges::draftsStartingWith(QString()).isEmpty();
            }));
            // When the user is still on the sending screen, the loss is shown there before
            // leaving.
            if (!c.leftBefore) {
                EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
                nav->popToViewController(security, false);
                h.settle();
            }
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h.advance(0.1);
                return pendingReplies().isEmpty();
            }));
        }
        // The network has gone out of scope here, so reads of the user record are answered again.
        ASSERT_EQ(nav->topViewController(), security);
        // The row is unchanged because every read failed while the network lasted.
        EXPECT_EQ(shown(), before) << "not known yet";
        const int reads = server().requestCount(kInfo);
        // After kLostRetryDelay the list reads the user record by itself, with no tap.
        h.advance(ZVKeptAccountFields::kLostRetryDelay);
        EXPECT_TRUE(zvtest::waitUntil([&] {
            h.advance(0.1);
            return answeredSince(kInfo, reads) && pendingReplies().isEmpty();
        }));
        h.settle();
        EXPECT_EQ(nav->topViewController(), security);
        // A bound number is shown masked, and a sent mail shows 待验证 from the school's status 3.
        EXPECT_EQ(shown(), c.shown);
        EXPECT_TRUE(ZVLostChanges::draftsStartingWith(QString()).isEmpty());
        // Settled: the school is not asked again.
        const int settled = server().requestCount(kInfo);
        // Two more delays pass without a read, so the settled change is not asked about again.
        h.advance(ZVKeptAccountFields::kLostRetryDelay * 2);
        EXPECT_EQ(server().requestCount(kInfo), settled);
        nav->popToRootViewControllerAnimated(false);
        // The test returns to the root and waits out the mail countdown with time to spare before
        // the next case.
        h.advance(ZVTiedEmailViewController::kCountdownSeconds + 60);
    }
}

} // namespace accountsecuritytest
