// Password recovery as a user walks it from the sign-in screen: the choice, the SMS code with
// its countdown, the new password; the e-mail road with its picture code and resend countdown;
// and the SMS screen's binding mode.
#include "model/DevDatabase.h"
#include "Keychain.h"
#include "LostAnswers.h"
#include "ZVLoginResult.h"
#include "ZVLostChanges.h"
#include "ZVUserHTTPTool.h"
#include "model/DevSchoolStore.h"
#include "Button.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "UnreliableNetwork.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "HUDView.h"
#include "Window.h"
#include "ZVCheckCodeLabel.h"
#include "ZVCommonVariable.h"
#include "ZVForgetPasswordTypeView.h"
#include "ZVForgetPasswordViewController.h"
#include "ZVLoginViewController.h"
#include "ZVLostChanges.h"
#include "ZVMaiilSenderViewController.h"
#include "ZVNavigationController.h"
#include "ZVPasswordResetViewController.h"
#include "ZVPhoneResetViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVTextField.h"
#include "ZVUnansweredRequests.h"
#include "ZVUnsettledStore.h"
#include "ShellSupport.h"
#include "ZVAppRoot.h"
#include "ZVLoginCredentials.h"
#include "ZVSignInNotice.h"
#include "ZVZVMailFindViewController1.h"

namespace passwordrecoverytest {

const QString kFindCode = QStringLiteral("system/sendFindPasswordMobileCode");
const QString kCheck = QStringLiteral("system/checkMobileCode");
const QString kResetMail = QStringLiteral("system/sendResetPasswordEmail");
const QString kBindCode = QStringLiteral("system/sendBindMobileMessage");
const QString kBind = QStringLiteral("system/userBindMobile");

class ZVPasswordRecoveryTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        login = new ZVLoginViewController();
        nav = new ZVNavigationController(login);
        h.open(nav);
    }
    template <class T>
    T* top()
    {
        return qobject_cast<T*>(nav->topViewController());
    }
    // The sign-in presented after a recovery, in its stack of its own.
    ui::NavigationController* presentedStack() const { return qobject_cast<ui::NavigationController*>(nav->presentedViewController()); }
    ZVLoginViewController* presentedLogin() const
    {
        ui::NavigationController* stack = presentedStack();
        return stack && !stack->viewControllers().isEmpty() ? qobject_cast<ZVLoginViewController*>(stack->viewControllers().first()) : nullptr;
    }
    // Taps the button and waits until the request reached the server and its answer was shown.
    void tapAndWait(ui::View* button, const QString& path, const std::function<bool()>& shown)
    {
        const int before = server().requestCount(path);
        h.tap(button);
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(path, before) && shown(); })) << path.toStdString();
        h.settle();
    }
    // Taps the button once nothing else is on its way, with the change's answer lost after the
    // school took it and the check that follows (`then`) lost as `loss` says.
    void tapWithAnswersLost(ui::View* button, const QString& change, const QString& then, zvtest::UnreliableNetwork::Loss loss)
    {
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(change, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        network.cutAnswer(then, 1, loss);
        h.tap(button);
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && pendingReplies().isEmpty(); }));
    }
    // The code the server "sent" to the number.
    QString sentCode(const QString& mobile)
    {
        QString code;
        server().withState([&](dev::DevState& s) { code = dev::Sql::scalar(s, QStringLiteral("SELECT code FROM mobile_codes WHERE mobile = ?"), {mobile}).toString(); });
        return code;
    }
    // The SMS screen in its binding mode, pushed, with the number typed and the code sent to it
    // typed; none when the screen could not be made.
    ZVPhoneResetViewController* openBindingWithCode(const QString& mobile)
    {
        auto* bind = qobject_cast<ZVPhoneResetViewController*>(ZVScreenRegistry::create(QStringLiteral("ZVPhoneResetViewController")));
        if (!bind)
            return nullptr;
        nav->pushViewController(bind, false);
        h.settle();
        h.typeText(bind->phoneTextField(), mobile);
        tapAndWait(bind->codeButton(), kBindCode, [&] { return h.hudText() == QStringLiteral("发送成功"); });
        h.typeText(bind->codeTextField(), sentCode(mobile));
        return bind;
    }
    ZVPhoneResetViewController* openPhoneScreen()
    {
        h.tap(login->fogetButton());
        h.advance(1);
        auto* choice = top<ZVForgetPasswordViewController>();
        if (!choice)
            return nullptr;
        h.tap(choice->phoneRow()->titleLabel());
        h.advance(1);
        return top<ZVPhoneResetViewController>();
    }

    zvtest::ScreenHarness h{{320, 568}};
    ZVLoginViewController* login = nullptr;
    ZVNavigationController* nav = nullptr;
};

TEST_F(ZVPasswordRecoveryTest, ForgotPasswordOpensTheChoiceOfTwoWays)
{
    h.tap(login->fogetButton());
    h.advance(1);
    auto* choice = top<ZVForgetPasswordViewController>();
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_TRUE(h.hasText(QStringLiteral("手机短信找回密码")));
    EXPECT_TRUE(h.hasText(QStringLiteral("通过发送电子邮件,以邮件方式重置密码")));
    EXPECT_EQ(choice->phoneRow()->frame(), ui::Rect(0, 80, 320, 73));
    EXPECT_EQ(choice->emailRow()->frame(), ui::Rect(0, 153, 320, 73));
    EXPECT_EQ(choice->view2()->frame(), ui::Rect(10, 153, 320, 1));
    EXPECT_EQ(choice->view3()->frame().y(), 226);
    h.screenshot(QStringLiteral("main_forget_password_choice"));

    h.tap(choice->emailRow()->detailTextLabel());
    h.settle();
    EXPECT_NE(top<ZVZVMailFindViewController1>(), nullptr);
}

TEST_F(ZVPasswordRecoveryTest, PhoneNumbersOtherThanElevenCharactersFromOneAreRefusedBeforeAnyRequest)
{
    auto* phone = openPhoneScreen();
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->title(), QStringLiteral("手机重置密码"));
    const QList<QPair<QString, QString>> cases{
        {QString(), QStringLiteral("请输入手机号")},
        {QStringLiteral("1380000000"), QStringLiteral("请输入正确的手机号码")},   // 10
        {QStringLiteral("138000000011"), QStringLiteral("请输入正确的手机号码")}, // 12
        {QStringLiteral("23800000001"), QStringLiteral("请输入正确的手机号码")},  // not from "1"
    };
    for (const auto& [number, refusal] : cases) {
        phone->phoneTextField()->setText(number);
        h.tap(phone->codeButton());
        EXPECT_EQ(h.hudText(), refusal) << number.toStdString();
        h.advance(2);
    }
    EXPECT_EQ(server().requestCount(kFindCode), 0);
    // "下一步" checks only that both fields hold text.
    phone->phoneTextField()->setText(QStringLiteral("138"));
    h.tap(phone->nextButton());
    EXPECT_EQ(h.hudText(), QStringLiteral("请输入手机验证码"));
    EXPECT_EQ(server().requestCount(kCheck), 0);
}

TEST_F(ZVPasswordRecoveryTest, RecoveryBySmsCodeCountsDownAndTheNewPasswordSignsIn)
{
    auto* phone = openPhoneScreen();
    ASSERT_NE(phone, nullptr);
    h.screenshot(QStringLiteral("main_phone_reset"));
    h.typeText(phone->phoneTextField(), QStringLiteral("13800000001"));
    tapAndWait(phone->codeButton(), kFindCode, [&] { return !h.hudText().isEmpty(); });
    EXPECT_EQ(h.hudText(), QStringLiteral("获取已发送"));
    EXPECT_EQ(server().lastRequest(kFindCode).keys, QJsonObject({{QStringLiteral("mobile"), QStringLiteral("13800000001")}}));
    EXPECT_EQ(phone->codeButton()->currentTitle(), QStringLiteral("59秒后获取"));
    h.screenshot(QStringLiteral("main_phone_reset_counting"));

    // While counting, a tap asks for nothing.
    h.tap(phone->codeButton());
    h.settle();
    EXPECT_EQ(server().requestCount(kFindCode), 1);
    h.advance(1);
    EXPECT_EQ(phone->codeButton()->currentTitle(), QStringLiteral("58秒后获取"));
    h.advance(57);
    EXPECT_EQ(phone->codeButton()->currentTitle(), QStringLiteral("01秒后获取"));
    EXPECT_FALSE(phone->codeButton()->isUserInteractionEnabled());
    h.advance(1);
    EXPECT_EQ(phone->codeButton()->currentTitle(), QStringLiteral("获取验证码"));
    EXPECT_TRUE(phone->codeButton()->isUserInteractionEnabled());

    // A wrong code shows the server's reason and stays.
    h.typeText(phone->codeTextField(), QStringLiteral("000000"));
    tapAndWait(phone->nextButton(), kCheck, [&] { return h.hudText() == QStringLiteral("验证码错误"); });
    EXPECT_EQ(top<ZVPhoneResetViewController>(), phone);
    h.advance(2);

    const QString code = sentCode(QStringLiteral("13800000001"));
    ASSERT_FALSE(code.isEmpty());
    phone->codeTextField()->setText(code);
    tapAndWait(phone->nextButton(), kCheck, [&] { return top<ZVPasswordResetViewController>() != nullptr; });
    h.advance(1);
    auto* reset = top<ZVPasswordResetViewController>();
    EXPECT_EQ(reset->mobile(), QStringLiteral("13800000001"));
    EXPECT_EQ(reset->mobileCode(), code);

    h.typeText(reset->passwordTextField(), QStringLiteral("abc123"));
    h.typeText(reset->SecPassWordTextField(), QStringLiteral("abc124"));
    h.tap(reset->SureButton());
    EXPECT_EQ(h.hudText(), QStringLiteral("两次密码输入不一致"));
    EXPECT_EQ(server().requestCount(kCheck), 2);
    h.advance(2);

    reset->SecPassWordTextField()->setText(QStringLiteral("abc123"));
    h.screenshot(QStringLiteral("main_password_reset"));
    h.tap(reset->SureButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return h.hudText() == QStringLiteral("密码修改成功"); })) << h.hudText().toStdString();
    h.settle();
    EXPECT_EQ(server().lastRequest(kCheck).keys,
              QJsonObject({{QStringLiteral("mobile"), QStringLiteral("13800000001")},
                           {QStringLiteral("mobileCode"), code},
                           {QStringLiteral("newPassword"), server().secretDigest(QStringLiteral("abc123"))}}));
    EXPECT_NE(presentedLogin(), nullptr);
    EXPECT_FALSE(signIn(QStringLiteral("teacher"), QStringLiteral("123456")));
    EXPECT_TRUE(signIn(QStringLiteral("teacher"), QStringLiteral("abc123")));
}

TEST_F(ZVPasswordRecoveryTest, EmailAddressRule)
{
    const QList<QPair<QString, bool>> cases{
        {QStringLiteral("a.b_c%d+e-f@zarvo.test"), true}, {QStringLiteral("x@y.cn"), true},
        {QStringLiteral("x@y.info"), true},               {QStringLiteral("x@y.c"), false},
        {QStringLiteral("x@y.museum"), false},            {QStringLiteral("x@y"), false},
        {QStringLiteral("@y.com"), false},                {QStringLiteral("x y@y.com"), false},
        {QStringLiteral("x@y.com "), false},              {QStringLiteral("邮箱@y.com"), false},
    };
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(ZVZVMailFindViewController1::validateEmail(text), accepted) << text.toStdString();
}

TEST_F(ZVPasswordRecoveryTest, RecoveryByMailNeedsThePictureCodeAndTheResendRestsThirtySeconds)
{
    h.tap(login->fogetButton());
    h.advance(1);
    h.tap(top<ZVForgetPasswordViewController>()->emailRow());
    h.advance(1);
    auto* mail = top<ZVZVMailFindViewController1>();
    ASSERT_NE(mail, nullptr);
    h.screenshot(QStringLiteral("main_mail_find"));

    h.tap(mail->nextButton());
    EXPECT_EQ(h.hudText(), QStringLiteral("请先输入邮箱或验证码"));
    h.advance(2);
    // A wrong code is refused, and the picture changes after every try.
    mail->mailTextField()->setText(QStringLiteral("teacher@zarvo.test"));
    QString shown = mail->codeLabel()->code();
    mail->codeTextField()->setText(QStringLiteral("zzzzzzz"));
    h.tap(mail->nextButton());
    EXPECT_EQ(h.hudText(), QStringLiteral("请输入正确的邮箱或验证码"));
    EXPECT_NE(mail->codeLabel()->code(), shown);
    h.advance(2);
    EXPECT_EQ(server().requestCount(kResetMail), 0);

    // The shown code in the other letter case passes.
    mail->codeTextField()->setText(mail->codeLabel()->code().toUpper() == mail->codeLabel()->code()
                                       ? mail->codeLabel()->code().toLower()
                                       : mail->codeLabel()->code().toUpper());
    tapAndWait(mail->nextButton(), kResetMail, [&] { return top<ZVMaiilSenderViewController>() != nullptr; });
    EXPECT_EQ(server().lastRequest(kResetMail).keys, QJsonObject({{QStringLiteral("email"), QStringLiteral("teacher@zarvo.test")}}));
    h.advance(1);
    auto* sent = top<ZVMaiilSenderViewController>();
    EXPECT_EQ(sent->emailLabel()->text(), QStringLiteral("已将重置连接发送您的邮箱teacher@zarvo.test"));
    EXPECT_EQ(sent->nextSendButton()->currentTitle(), QStringLiteral("再次发送"));
    h.screenshot(QStringLiteral("main_mail_sent"));

    tapAndWait(sent->nextSendButton(), kResetMail,
               [&] { return sent->nextSendButton()->currentTitle() == QStringLiteral("30秒后获取"); });
    h.advance(29);
    EXPECT_EQ(sent->nextSendButton()->currentTitle(), QStringLiteral("01秒后获取"));
    h.advance(1);
    EXPECT_EQ(sent->nextSendButton()->currentTitle(), QStringLiteral("再次发送"));
    EXPECT_TRUE(sent->nextSendButton()->isUserInteractionEnabled());
}

TEST_F(ZVPasswordRecoveryTest, BindingModeSendsTheSignedInUserAndKeepsTheNewNumber)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    auto* bind = qobject_cast<ZVPhoneResetViewController*>(ZVScreenRegistry::create(QStringLiteral("ZVPhoneResetViewController")));
    ASSERT_NE(bind, nullptr);
    nav->pushViewController(bind, false);
    h.settle();
    EXPECT_EQ(bind->title(), QStringLiteral("绑定手机"));
    EXPECT_EQ(bind->nextButton()->currentTitle(), QStringLiteral("提交"));
    EXPECT_TRUE(bind->label()->isHidden());
    h.screenshot(QStringLiteral("main_phone_bind"));

    // A refusal without a message reports the fixed text.
    server().queueAnswer(kBindCode, {{QStringLiteral("state"), QStringLiteral("0")}});
    h.typeText(bind->phoneTextField(), QStringLiteral("13912345678"));
    tapAndWait(bind->codeButton(), kBindCode, [&] { return h.hudText() == QStringLiteral("请求异常"); });
    h.advance(2);
    // A gateway's own JSON says nothing of whether the code went out: told as a lost change.
    server().queueAnswer(kBindCode, {{QStringLiteral("message"), QStringLiteral("Bad Gateway")}});
    tapAndWait(bind->codeButton(), kBindCode, [&] { return h.hudText() == ZVError::unansweredChangeText(); });
    EXPECT_EQ(bind->codeButton()->currentTitle(), QStringLiteral("获取验证码")) << "no countdown for a code not known to be sent";
    h.advance(2);
    tapAndWait(bind->codeButton(), kBindCode, [&] { return h.hudText() == QStringLiteral("发送成功"); });
    const dev::DevRequest sentTo = server().lastRequest(kBindCode);
    EXPECT_EQ(sentTo.keys.value(QStringLiteral("userId")).toString(), QStringLiteral("20001"));
    EXPECT_EQ(sentTo.keys.value(QStringLiteral("token")).toString(), ZVCommonVariable::sharedZVCommonVariable().token());
    EXPECT_EQ(bind->codeButton()->currentTitle(), QStringLiteral("59秒后获取"));

    h.typeText(bind->codeTextField(), sentCode(QStringLiteral("13912345678")));
    h.advance(2);
    tapAndWait(bind->nextButton(), kBind, [&] { return top<ZVPhoneResetViewController>() == nullptr; });
    EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().user()->mobile, QStringLiteral("13912345678"));
    EXPECT_EQ(server().lastRequest(kBind).keys.value(QStringLiteral("mobileCode")).toString(), QStringLiteral("888888"));
    h.advance(60);
}

// The binding's answer lost after the school bound the number and used the code: the user's
// record tells it, at once or at the next 提交, which sends nothing the school would call a
// wrong code.
TEST_F(ZVPasswordRecoveryTest, ALostBindingIsSettledByTheUsersRecord)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    for (const bool readLostToo : {false, true}) {
        SCOPED_TRACE(readLostToo ? "the record unanswered at once" : "the record read at once");
        const QString mobile = readLostToo ? QStringLiteral("13912345671") : QStringLiteral("13912345672");
        auto* bind = openBindingWithCode(mobile);
        ASSERT_NE(bind, nullptr);
        // The school keeps no answers: the same code sent again would be one used.
        server().setKeepsAnswers(false);
        {
            ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(kBind, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            if (readLostToo)
                network.cutAnswer(QStringLiteral("member/getUserInfo"), 1, zvtest::UnreliableNetwork::Loss::ServerError);
            h.tap(bind->nextButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == (readLostToo ? 2 : 1) && pendingReplies().isEmpty(); }));
        }
        if (readLostToo) {
            EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
            ASSERT_EQ(top<ZVPhoneResetViewController>(), bind) << "the number and the code stay";
            const int sent = server().requestCount(kBind);
            h.tap(bind->nextButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return top<ZVPhoneResetViewController>() == nullptr && pendingReplies().isEmpty(); }));
            EXPECT_EQ(server().requestCount(kBind), sent) << "the school holds it: nothing is sent again";
        } else {
            ASSERT_TRUE(zvtest::waitUntil([&] { return top<ZVPhoneResetViewController>() == nullptr && pendingReplies().isEmpty(); }));
        }
        EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().user()->mobile, mobile);
        EXPECT_NE(h.hudText(), QStringLiteral("验证码错误"));
        server().setKeepsAnswers(true);
        h.advance(60);
    }
}

// Each step of the SMS screen, in both its modes, with its answer lost on the way back or
// answered by a gateway's JSON without the school's state (a binding's record read after it lost
// too): the user is told trying again is safe, and the screen stays as it was, with no countdown
// for a code not known to be sent.
TEST_F(ZVPasswordRecoveryTest, EveryStepOfTheSmsScreenTellsALostAnswerInBothModes)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    using Loss = zvtest::UnreliableNetwork::Loss;
    struct Step {
        const char* name;
        bool binding;
        bool code;  // the code button, else 下一步 / 提交 with a code sent
        QString path;
        QString mobile;
    };
    const Step steps[] = {
        {"recovery, the code", false, true, kFindCode, QStringLiteral("13800000001")},
        {"recovery, the code's check", false, false, kCheck, QStringLiteral("13800000001")},
        {"binding, the code", true, true, kBindCode, QStringLiteral("13912345691")},
        {"binding, the binding", true, false, kBind, QStringLiteral("13912345692")},
    };
    for (const Step& step : steps) {
        for (const Loss loss : {Loss::CutAfterHead, Loss::NoState}) {
            SCOPED_TRACE(std::string(step.name) + (loss == Loss::NoState ? ", a JSON without a state" : ", the answer lost"));
            // No lost change or unanswered envelope of an earlier case to ask about.
            ZVLostChanges::clear();
            ZVUnansweredRequests::clear();
            nav->popToRootViewControllerAnimated(false);
            h.settle();
            ZVPhoneResetViewController* phone = nullptr;
            if (step.binding) {
                phone = qobject_cast<ZVPhoneResetViewController*>(ZVScreenRegistry::create(QStringLiteral("ZVPhoneResetViewController")));
                ASSERT_NE(phone, nullptr);
                nav->pushViewController(phone, false);
                h.settle();
            } else {
                phone = openPhoneScreen();
                ASSERT_NE(phone, nullptr);
            }
            // A number the school has not bound yet for each binding.
            const QString mobile = step.binding ? step.mobile.left(10) + QString::number(int(loss)) : step.mobile;
            h.typeText(phone->phoneTextField(), mobile);
            if (!step.code) {
                tapAndWait(phone->codeButton(), step.binding ? kBindCode : kFindCode, [&] { return !h.hudText().isEmpty(); });
                phone->codeTextField()->setText(sentCode(mobile));
                h.advance(2);
            }
            ui::View* button = step.code ? phone->codeButton() : phone->nextButton();
            ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
            {
                zvtest::UnreliableNetwork network(server());
                network.cutAnswer(step.path, 1, loss);
                const bool readToo = step.path == kBind;
                if (readToo)
                    network.cutAnswer(QStringLiteral("member/getUserInfo"), 1, Loss::ServerError);
                h.tap(button);
                ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == (readToo ? 2 : 1) && pendingReplies().isEmpty(); }));
            }
            EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
            EXPECT_EQ(top<ZVPhoneResetViewController>(), phone) << "the screen stays";
            if (step.code) {
                EXPECT_EQ(phone->codeButton()->currentTitle(), QStringLiteral("获取验证码")) << "no countdown for a code not known to be sent";
            }
            h.advance(60);
        }
    }
}

// The recovery's answer lost after the school took the new password and used the code: a
// sign-in with the new password tells it, and the user goes on to sign in.
TEST_F(ZVPasswordRecoveryTest, ALostRecoveryIsSettledByTheNewPassword)
{
    auto* phone = openPhoneScreen();
    ASSERT_NE(phone, nullptr);
    h.typeText(phone->phoneTextField(), QStringLiteral("13800000001"));
    tapAndWait(phone->codeButton(), kFindCode, [&] { return !h.hudText().isEmpty(); });
    phone->codeTextField()->setText(sentCode(QStringLiteral("13800000001")));
    tapAndWait(phone->nextButton(), kCheck, [&] { return top<ZVPasswordResetViewController>() != nullptr; });
    h.advance(1);
    auto* reset = top<ZVPasswordResetViewController>();
    h.typeText(reset->passwordTextField(), QStringLiteral("abc123"));
    h.typeText(reset->SecPassWordTextField(), QStringLiteral("abc123"));
    server().setKeepsAnswers(false);
    {
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kCheck, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        h.tap(reset->SureButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 1 && pendingReplies().isEmpty(); }));
    }
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h.advance(0.1);
        return presentedLogin() != nullptr;
    })) << h.hudText().toStdString();
    EXPECT_NE(h.hudText(), QStringLiteral("验证码错误"));
    EXPECT_TRUE(signIn(QStringLiteral("13800000001"), QStringLiteral("abc123")));
}

// The lost recovery is not known at once (the sign-in that would tell is lost too), and the user
// types another new password: the school holds the first, and the user is told so, to sign in
// with it, rather than told the second one was set.
TEST_F(ZVPasswordRecoveryTest, ARecoveryTriedWithAnotherPasswordAfterALostAnswerTellsThePasswordTheSchoolHolds)
{
    auto* phone = openPhoneScreen();
    ASSERT_NE(phone, nullptr);
    h.typeText(phone->phoneTextField(), QStringLiteral("13800000001"));
    tapAndWait(phone->codeButton(), kFindCode, [&] { return !h.hudText().isEmpty(); });
    phone->codeTextField()->setText(sentCode(QStringLiteral("13800000001")));
    tapAndWait(phone->nextButton(), kCheck, [&] { return top<ZVPasswordResetViewController>() != nullptr; });
    h.advance(1);
    auto* reset = top<ZVPasswordResetViewController>();
    h.typeText(reset->passwordTextField(), QStringLiteral("abc123"));
    h.typeText(reset->SecPassWordTextField(), QStringLiteral("abc123"));
    ASSERT_NO_FATAL_FAILURE(tapWithAnswersLost(reset->SureButton(), kCheck, QStringLiteral("system/login"), zvtest::UnreliableNetwork::Loss::CutAfterHead));
    EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
    reset->passwordTextField()->setText(QStringLiteral("xyz789"));
    reset->SecPassWordTextField()->setText(QStringLiteral("xyz789"));
    const int checks = server().requestCount(kCheck);
    h.tap(reset->SureButton());
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h.advance(0.1);
        return presentedLogin() != nullptr;
    })) << h.hudText().toStdString();
    EXPECT_EQ(h.hudText(), QStringLiteral("密码已修改为上次提交的新密码"));
    EXPECT_EQ(server().requestCount(kCheck), checks);
    EXPECT_TRUE(signIn(QStringLiteral("13800000001"), QStringLiteral("abc123")));
}

// Whether `over` is drawn over `under`: it comes later among the children of the view that
// holds both (the window, for a toast and a presented screen).
bool drawnOver(const QWidget* over, const QWidget* under)
{
    for (const QWidget* a = over; a && a->parentWidget(); a = a->parentWidget())
        for (const QWidget* b = under; b && b->parentWidget(); b = b->parentWidget())
            if (a != b && a->parentWidget() == b->parentWidget()) {
                const QObjectList children = a->parentWidget()->children();
                return children.indexOf(const_cast<QWidget*>(a)) > children.indexOf(const_cast<QWidget*>(b));
            }
    return false;
}

// After a recovery, plain or tried with another password after a lost answer the school held:
// the message on which password is set is shown over the sign-in that comes in, while it is the
// screen shown, and that sign-in's 忘记密码? opens the recovery again. The password the message
// names signs in; the one typed last does not.
TEST_F(ZVPasswordRecoveryTest, TheSignInAfterARecoveryShowsTheMessageOverItAndOpensTheRecoveryAgain)
{
    for (const bool lostFirst : {false, true}) {
        SCOPED_TRACE(lostFirst ? "another password after a lost answer" : "a plain recovery");
        const QString mobile = lostFirst ? QStringLiteral("13800000002") : QStringLiteral("13800000001");
        nav->popToRootViewControllerAnimated(false);
        h.settle();
        auto* phone = openPhoneScreen();
        ASSERT_NE(phone, nullptr);
        h.typeText(phone->phoneTextField(), mobile);
        tapAndWait(phone->codeButton(), kFindCode, [&] { return !h.hudText().isEmpty(); });
        phone->codeTextField()->setText(sentCode(mobile));
        tapAndWait(phone->nextButton(), kCheck, [&] { return top<ZVPasswordResetViewController>() != nullptr; });
        h.advance(1);
        auto* reset = top<ZVPasswordResetViewController>();
        h.typeText(reset->passwordTextField(), QStringLiteral("abc123"));
        h.typeText(reset->SecPassWordTextField(), QStringLiteral("abc123"));
        if (lostFirst) {
            ASSERT_NO_FATAL_FAILURE(tapWithAnswersLost(reset->SureButton(), kCheck, QStringLiteral("system/login"), zvtest::UnreliableNetwork::Loss::CutAfterHead));
            h.advance(5);
            reset->passwordTextField()->setText(QStringLiteral("xyz789"));
            reset->SecPassWordTextField()->setText(QStringLiteral("xyz789"));
        }
        h.tap(reset->SureButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return presentedLogin() != nullptr && pendingReplies().isEmpty(); }));
        // Twelve frames on, and once the sign-in is all in.
        for (const double after : {12.0 / 60, ui::ViewController::transitionDuration}) {
            h.advance(after);
            const QString says = lostFirst ? QStringLiteral("密码已修改为上次提交的新密码") : QStringLiteral("密码修改成功");
            const QList<ui::HUDView*> huds = ui::HUDView::visibleHUDs(h.window());
            ASSERT_EQ(huds.size(), 1) << h.hudTexts().join(u',').toStdString();
            EXPECT_EQ(huds.first()->labelText(), says);
            ASSERT_TRUE(presentedLogin()->view()->isVisibleOnScreen());
            EXPECT_TRUE(drawnOver(huds.first(), presentedStack()->view())) << "the message is under the sign-in";
            EXPECT_TRUE(drawnOver(huds.first(), presentedLogin()->view()));
        }
        h.screenshot(lostFirst ? QStringLiteral("main_signin_after_lost_recovery") : QStringLiteral("main_signin_after_recovery"));

        // 忘记密码? on that sign-in opens the recovery again, in the sign-in's stack.
        ZVLoginViewController* again = presentedLogin();
        h.tap(again->fogetButton());
        h.advance(1);
        auto* choice = qobject_cast<ZVForgetPasswordViewController*>(presentedStack()->topViewController());
        ASSERT_NE(choice, nullptr) << "忘记密码? does nothing";
        EXPECT_TRUE(choice->view()->isVisibleOnScreen());
        EXPECT_FALSE(presentedStack()->isNavigationBarHidden());
        h.tap(choice->phoneRow()->titleLabel());
        h.advance(1);
        EXPECT_NE(qobject_cast<ZVPhoneResetViewController*>(presentedStack()->topViewController()), nullptr);
        // And back to that sign-in.
        ASSERT_TRUE(h.tapBack(presentedStack()));
        h.advance(1);
        ASSERT_TRUE(h.tapBack(presentedStack()));
        h.advance(1);
        EXPECT_EQ(presentedStack()->topViewController(), again);
        EXPECT_TRUE(presentedStack()->isNavigationBarHidden());

        EXPECT_TRUE(signIn(mobile, QStringLiteral("abc123")));
        if (lostFirst) {
            EXPECT_FALSE(signIn(mobile, QStringLiteral("xyz789")));
        }
        nav->dismissViewControllerAnimated(false);
        h.advance(ZVHUD::maximumToastDuration + 1);
    }
}

// A binding lost after the school bound the number, not known at once (the record unanswered
// too); the user then types another number. With that number's own code it is bound; with the
// code of the first, the school refuses it, and the user is told which number the school holds
// as bound, in the refusal and under the button, rather than only 验证码错误.
TEST_F(ZVPasswordRecoveryTest, ABindingOfAnotherNumberAfterALostOneTellsTheNumberTheSchoolHolds)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    const auto schoolMobile = [&] {
        QString mobile;
        server().withState([&](dev::DevState& s) {
            if (const auto account = dev::DevSchoolStore(s).account(QStringLiteral("student")))
                mobile = account->info.value(QStringLiteral("mobile")).toString();
        });
        return mobile;
    };
    struct Case {
        const char* name;
        QString first, second;
        bool codeForSecond;  // a code asked for the second number, or the first one's kept
        QString says, boundShown, schoolHolds, userHolds;
    };
    const Case cases[] = {
        {"the first number's code kept", QStringLiteral("13912345681"), QStringLiteral("13912345682"), false,
         QStringLiteral("手机号已绑定为139****5681，验证码错误"), QStringLiteral("手机号已绑定为139****5681"), QStringLiteral("13912345681"),
         QStringLiteral("13912345681")},
        {"a code for the second number", QStringLiteral("13912345683"), QStringLiteral("13912345684"), true,
         QStringLiteral("绑定手机成功"), QString(), QStringLiteral("13912345684"), QStringLiteral("13912345684")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* bind = qobject_cast<ZVPhoneResetViewController*>(ZVScreenRegistry::create(QStringLiteral("ZVPhoneResetViewController")));
        ASSERT_NE(bind, nullptr);
        nav->pushViewController(bind, false);
        h.settle();
        h.typeText(bind->phoneTextField(), c.first);
        tapAndWait(bind->codeButton(), kBindCode, [&] { return h.hudText() == QStringLiteral("发送成功"); });
        h.typeText(bind->codeTextField(), sentCode(c.first));
        ASSERT_NO_FATAL_FAILURE(tapWithAnswersLost(bind->nextButton(), kBind, QStringLiteral("member/getUserInfo"), zvtest::UnreliableNetwork::Loss::ServerError));
        ASSERT_EQ(h.hudText(), ZVError::unansweredChangeText());
        ASSERT_EQ(schoolMobile(), c.first);
        h.advance(60);

        bind->phoneTextField()->setText(c.second);
        if (c.codeForSecond) {
            tapAndWait(bind->codeButton(), kBindCode, [&] { return h.hudText() == QStringLiteral("发送成功"); });
            bind->codeTextField()->setText(sentCode(c.second));
        }
        const int sent = server().requestCount(kBind);
        h.tap(bind->nextButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kBind, sent) && pendingReplies().isEmpty() && h.hudText() == c.says; }))
            << h.hudText().toStdString();
        EXPECT_EQ(server().requestCount(kBind), sent + 1) << "the number typed since is sent";
        EXPECT_EQ(server().lastRequest(kBind).keys.value(QStringLiteral("mobile")).toString(), c.second);
        EXPECT_EQ(schoolMobile(), c.schoolHolds);
        EXPECT_EQ(ZVCommonVariable::sharedZVCommonVariable().user()->mobile, c.userHolds);
        if (c.boundShown.isEmpty()) {
            h.advance(1);
            EXPECT_EQ(top<ZVPhoneResetViewController>(), nullptr) << "bound: back to 账户安全";
        } else {
            ASSERT_EQ(top<ZVPhoneResetViewController>(), bind);
            EXPECT_EQ(bind->phoneTextField()->text(), c.second) << "the number typed stays";
            ASSERT_NE(bind->boundLabel(), nullptr);
            EXPECT_TRUE(bind->boundLabel()->isVisibleOnScreen());
            EXPECT_EQ(bind->boundLabel()->text(), c.boundShown);
            h.screenshot(QStringLiteral("main_phone_bind_other_after_lost"));
            nav->popToRootViewControllerAnimated(false);
        }
        h.advance(60);
    }
}

// A binding lost after the school bound the number, not known at once (the record unanswered
// too): the user leaves it, and the number shows where the user's record is read. The lost binding
// keeps no code, which is never what the school is asked with; its envelope keeps the code and
// the token while it may go again, and once past that neither is left in the keychain.
TEST_F(ZVPasswordRecoveryTest, ALostBindingLeavesItsCodeAndTokenOnlyWhileItsEnvelopeMayGoAgain)
{
    const zvtest::AppDatabase database;
    ASSERT_TRUE(database.isOpen());
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    const QString mobile = QStringLiteral("13912345675");
    auto* bind = openBindingWithCode(mobile);
    ASSERT_NE(bind, nullptr);
    const QString code = sentCode(mobile);
    ASSERT_NO_FATAL_FAILURE(tapWithAnswersLost(bind->nextButton(), kBind, QStringLiteral("member/getUserInfo"), zvtest::UnreliableNetwork::Loss::ServerError));
    ASSERT_EQ(h.hudText(), ZVError::unansweredChangeText());
    const auto lost = ZVLostChanges::lostOf(QStringLiteral("account/20001/mobile"));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->keys, (QJsonObject{{"mobile", mobile}})) << "no code";
    auto& keychain = platform::Keychain::shared();
    const auto inKeychain = zvtest::keychainFileHolds;
    EXPECT_TRUE(inKeychain(code)) << "the envelope's, which may go again";
    nav->popToRootViewControllerAnimated(false);
    h.advance(60);

    zvtest::moveClocksAhead(server(), 15 * 60 * 1000);
    bool read = false;
    ZVUserHTTPTool::userInfoWithParam(
        ZVBaseHTTPParam::paramWithDict({}),
        [&read, mobile](std::shared_ptr<ZVLoginResult> result) { read = result->user && result->user->mobile == mobile; },
        [](const ZVError&) {});
    ASSERT_TRUE(zvtest::waitUntil([&] { return read; })) << "the school holds the number";
    EXPECT_FALSE(inKeychain(code));
    for (const char* entry : {"unsettledChangeSecrets", ZVCommonVariable::kRequestTokensKey})
        EXPECT_TRUE(keychain.secretForKey(QLatin1String(entry)).isEmpty()) << entry;
}

// On a phone the teacher signed out of, the student's password recovered from the sign-in screen,
// its answer lost and the check after it too (the school made it). It is no account's, never the
// teacher's: the teacher's lost changes and envelopes hold nothing of it. The sign-in screen says
// which password to try. The student's new password and the code, and every envelope sent while
// no one was signed in, are kept only until an account signs in or the envelope runs out, whichever
// comes first (on the sign-in screen, after a restart too): then neither the keychain nor the app's
// database holds any of them, and the next sign-in ends the words.
TEST_F(ZVPasswordRecoveryTest, ARecoveryWhileNoOneIsSignedInIsNoAccountsAndGoesAtTheNextSignIn)
{
    const zvtest::AppDatabase database;
    ASSERT_TRUE(database.isOpen());
    struct Case {
        const char* name;
        QString mobile, account;  // recovered, and its account
        bool runsOut;
        bool restart;  // the app closed on the sign-in screen, before it runs out
    };
    const Case cases[] = {
        {"the teacher signs in", QStringLiteral("13800000002"), QStringLiteral("student"), false, false},
        {"the envelope runs out on the sign-in screen", QStringLiteral("13800000003"), QStringLiteral("parent"), true, false},
        {"a restart, then the envelope runs out", QStringLiteral("13800000002"), QStringLiteral("student"), true, true},
    };
    const QString newPassword = QStringLiteral("Recover77");
    const auto inKeychain = zvtest::keychainFileHolds;
    const auto storedFor = zvtest::unsettledRowOwners;
    const auto holdsNone = [&](const QString& code) {
        EXPECT_FALSE(inKeychain(newPassword));
        EXPECT_FALSE(inKeychain(code));
        for (const char* entry : {"unsettledChangeSecrets", ZVCommonVariable::kRequestTokensKey})
            EXPECT_TRUE(platform::Keychain::shared().secretForKey(QLatin1String(entry)).isEmpty()) << entry;
        EXPECT_EQ(storedFor(), QStringList());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        ZVLoginCredentials::save(QStringLiteral("teacher"), QStringLiteral("123456"));
        ASSERT_TRUE(shelltest::signOut(h));
        login = new ZVLoginViewController();
        nav = new ZVNavigationController(login);
        h.open(nav);
        h.settle();

        auto* phone = openPhoneScreen();
        ASSERT_NE(phone, nullptr);
        h.typeText(phone->phoneTextField(), c.mobile);
        tapAndWait(phone->codeButton(), kFindCode, [&] { return !h.hudText().isEmpty(); });
        const QString code = sentCode(c.mobile);
        phone->codeTextField()->setText(code);
        tapAndWait(phone->nextButton(), kCheck, [&] { return top<ZVPasswordResetViewController>() != nullptr; });
        h.advance(1);
        auto* reset = top<ZVPasswordResetViewController>();
        h.typeText(reset->passwordTextField(), newPassword);
        h.typeText(reset->SecPassWordTextField(), newPassword);
        ASSERT_NO_FATAL_FAILURE(tapWithAnswersLost(reset->SureButton(), kCheck, QStringLiteral("system/login"), zvtest::UnreliableNetwork::Loss::CutAfterHead));
        EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
        server().withState([&](dev::DevState& s) { EXPECT_TRUE(dev::DevSchoolStore(s).passwordMatches(c.account, newPassword)); });

        const QString draft = QStringLiteral("recovery/") + c.mobile;
        EXPECT_TRUE(ZVLostChanges::lostOf(draft)) << "no one's while no one is signed in";
        {
            const ZVUnsettledStore::Owner teachers(QStringLiteral("10001"));
            EXPECT_EQ(ZVLostChanges::count(), 0);
            EXPECT_EQ(ZVUnansweredRequests::count(), 0);
        }
        EXPECT_FALSE(storedFor().isEmpty());
        EXPECT_FALSE(storedFor().contains(QStringLiteral("10001"))) << storedFor().join(u',').toStdString();
        EXPECT_TRUE(inKeychain(newPassword));
        EXPECT_TRUE(inKeychain(code));

        nav->popToRootViewControllerAnimated(false);
        h.settle();
        const QString words = ZVSignInNotice::recoveryText(c.mobile);
        EXPECT_TRUE(words.contains(ZVPhoneResetViewController::maskedMobile(c.mobile)));
        EXPECT_EQ(login->noticeLabel()->text(), words);
        EXPECT_TRUE(login->noticeLabel()->isVisibleOnScreen());
        if (c.restart) {
            h.open(new ui::ViewController());
            ASSERT_TRUE(shelltest::restartAppSignedOut());
            login = new ZVLoginViewController();
            h.open(new ZVNavigationController(login));
            h.settle();
            EXPECT_TRUE(inKeychain(newPassword)) << "kept while its envelope may go";
        }
        if (c.runsOut) {
            zvtest::moveClocksAhead(server(), ZVUnansweredRequests::kSendAgainWithinMs);
            h.advance(ZVLoginViewController::kLetGoEverySeconds);
            holdsNone(code);
            EXPECT_TRUE(h.hasText(words)) << "until the next sign-in";
        }

        // The teacher signs in by hand.
        int root = -1;
        ZVAppRoot::setHandler([&root](int type) { root = type; });
        login->NameTextField()->setText(QStringLiteral("teacher"));
        login->PasswordTextField()->setText(QStringLiteral("123456"));
        h.tap(login->loginButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return root >= 0; }));
        ZVAppRoot::setHandler({});
        holdsNone(code);
        EXPECT_TRUE(ZVSignInNotice::text().isEmpty());
        {
            const ZVUnsettledStore::Owner noOne{QString()};
            EXPECT_EQ(ZVLostChanges::count(), 0);
            EXPECT_EQ(ZVUnansweredRequests::count(), 0);
        }
        EXPECT_TRUE(signIn(c.mobile, newPassword)) << "nobody is locked out";
        server().withState([&](dev::DevState& s) { dev::DevSchoolStore(s).setPassword(c.account, QStringLiteral("123456")); });
        h.advance(60);
    }
}

} // namespace passwordrecoverytest
