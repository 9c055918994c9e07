// The version check of every start-up: an optional update is offered on three start-ups per
// version, a required one leaves the app unusable, and only web addresses are opened.
#include "AppTestSupport.h"
#include "ZVHUD.h"
#include "ZVAppRoot.h"
#include "ZVLoginViewController.h"
#include "ZVTextField.h"

namespace {

using apptest::AppTest;

// Every test starts from a later start-up with automatic sign-in off, so start-up ends on the
// sign-in screen, which the required-update test reaches through firstScreen().
class AppVersionTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        auto& defaults = platform::UserDefaults::standard();
        defaults.setObject(true, QStringLiteral("firstStart"));
        defaults.setObject(QStringLiteral("0"), QStringLiteral("autoLogin"));
        // Written before any launch, so the app already finds these values when it starts.
        defaults.synchronize();
    }
    // Queues one answer for the next version/index request. upgrade and force are the strings "1"
    // or "0", and the same url fills both upgradeUrl and guideUrl.
    void answer(const QString& upgrade, const QString& force, const QString& ver,
                const QString& url = QStringLiteral("https://www.zarvo.test/app"))
    {
        // Each test queues this before each start, so each start-up's check takes its own answer.
        server().queueAnswer(QStringLiteral("version/index"),
                             {{QStringLiteral("state"), QStringLiteral("1")},
                              {QStringLiteral("updatail"), QJsonObject{{QStringLiteral("upgrade"), upgrade},
                                                                       {QStringLiteral("force"), force},
                                                                       {QStringLiteral("ver"), ver},
                                                                       {QStringLiteral("upExplain"), QStringLiteral("新功能")},
                                                                       {QStringLiteral("upgradeUrl"), url},
                                                                       {QStringLiteral("guideUrl"), url}}}});
    }
    // A start-up, and its version answer: the alert when one is expected, else a second
    // to be sure none comes.
    void start(bool alertExpected)
    {
        // The request count taken before launch lets the wait below tell this start-up's check
        // apart from checks counted earlier in the same test.
        const int before = server().requestCount(QStringLiteral("version/index"));
        launch();
        // An ASSERT inside a helper returns only from start(), so the calling test goes on after a
        // failure here.
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(QStringLiteral("version/index")) > before; }));
        // The result is not checked here; callers look at visibleAlert() themselves. When no alert
        // is expected, the one-second wait is the time given for a wrong alert to appear.
        zvtest::waitUntil([&] { return visibleAlert() != nullptr; }, alertExpected ? 10000 : 1000);
        settle();
    }
    // The "update" dictionary in the defaults, read by the tests through its "ver" and "count"
    // keys. It is empty when nothing has been stored.
    QVariantMap stored() const { return platform::UserDefaults::standard().dictionaryForKey(QStringLiteral("update")); }
};

TEST_F(AppVersionTest, AnOptionalUpdateIsOfferedOnThreeStartUpsOnly)
{
    // The same version 2.0.0 on four start-ups: the stored count reads 1, 2, 3, then still 3, and
    // only the first three show the alert.
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        answer(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2.0.0"));
        // On the fourth start no alert is expected, so start() waits only one second for one.
        start(i <= 3);
        ui::AlertController* alert = visibleAlert();
        EXPECT_EQ(alert != nullptr, i <= 3);
        // std::min(i, 3) is the cap: after the fourth start-up the count stays at 3 and does not
        // reach 4.
        EXPECT_EQ(stored().value(QStringLiteral("count")).toInt(), std::min(i, 3));
        EXPECT_EQ(stored().value(QStringLiteral("ver")).toString(), QStringLiteral("2.0.0"));
        if (alert) {
            EXPECT_EQ(alert->title(), QStringLiteral("2.0.0更新"));
            EXPECT_EQ(alert->message(), QStringLiteral("新功能"));
            EXPECT_EQ(alert->actions().at(0).title, QStringLiteral("忽略"));
            EXPECT_EQ(alert->actions().at(1).title, QStringLiteral("立即升级"));
            EXPECT_TRUE(tapAlertAction(QStringLiteral("忽略")));
            // The second lets the dismissal finish; after it, alertManager() must be null, so the
            // app no longer holds anything for the alert.
            advance(1);
            EXPECT_EQ(app->alertManager(), nullptr);
        }
    }
    // A newer version starts counting again.
    answer(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2.1.0"));
    // 2.1.0 differs from the stored 2.0.0, so the count starts again at 1 and the alert shows even
    // though the old count had reached 3.
    start(true);
    EXPECT_NE(visibleAlert(), nullptr);
    EXPECT_EQ(stored().value(QStringLiteral("count")).toInt(), 1);
    // None of the 忽略 taps opened an address, and this last alert is left untapped.
    EXPECT_TRUE(platform::Application::shared().openedURLs().isEmpty());
}

TEST_F(AppVersionTest, UpgradeOpensOnlyWebAddresses)
{
    const QList<QPair<QString, bool>> cases{{QStringLiteral("https://www.zarvo.test/app"), true},
                                            {QStringLiteral("http://www.zarvo.test/app"), true},
                                            {QStringLiteral("file:///etc/passwd"), false},
                                            {QStringLiteral("javascript:alert(1)"), false},
                                            {QStringLiteral("tel://10086"), false}};
    // Each case takes a version of its own (2.0.0, then 3.0.0, up to 6.0.0), so every start-up
    // sees a new version with a count of 1 and shows the alert.
    int ver = 2;
    for (const auto& [url, opened] : cases) {
        SCOPED_TRACE(url.toStdString());
        // Clears the addresses opened in the previous case, so the size checked below counts only
        // this tap.
        platform::Application::shared().resetForTesting();
        answer(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("%1.0.0").arg(ver++), url);
        start(true);
        ASSERT_TRUE(tapAlertAction(QStringLiteral("立即升级")));
        const auto urls = platform::Application::shared().openedURLs();
        // Only the http and https cases open an address; the file, javascript and tel ones open
        // nothing.
        EXPECT_EQ(urls.size(), opened ? 1 : 0);
        if (opened && !urls.isEmpty()) {
            EXPECT_EQ(urls.first(), QUrl(url));
        }
    }
}

TEST_F(AppVersionTest, ARequiredUpdateLeavesEveryScreenUnresponsive)
{
    for (const QString& button : {QStringLiteral("取消"), QStringLiteral("立即升级")}) {
        SCOPED_TRACE(button.toStdString());
        // Clears any address opened by the previous button, so the count at the end of this pass
        // belongs to this button.
        platform::Application::shared().resetForTesting();
        answer(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("9.0.0"));
        start(true);
        ui::AlertController* alert = visibleAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), QStringLiteral("升级提示"));
        EXPECT_EQ(alert->message(),
                  QStringLiteral("亲爱的用户，由于您使用的云教学平台版本太低，将不能继续使用，请你升级至最新的云教学平台版本。"));
        ASSERT_TRUE(tapAlertAction(button));
        advance(1);
        // The blocking view covers the whole 320×568 screen that AppTest::SetUp sets.
        ASSERT_NE(app->blockingView(), nullptr);
        EXPECT_EQ(app->blockingView()->frame(), ui::Rect(0, 0, 320, 568));
        // Only 立即升级 opens the upgrade address. 取消 opens none, yet it still leaves the blocking
        // view.
        EXPECT_EQ(platform::Application::shared().openedURLs().size(), button == u"立即升级" ? 1 : 0);

        // The sign-in button no longer reacts, even after a new root.
        auto* login = qobject_cast<ZVLoginViewController*>(firstScreen());
        ASSERT_NE(login, nullptr);
        // With the name left empty, a button that still reacted would put a message in a HUD, so
        // an empty HUD text shows that the tap went nowhere.
        login->NameTextField()->setText(QString());
        tap(login->loginButton());
        EXPECT_EQ(hudText(), QString());
        // A new root replaces the sign-in screen, and the blocking view must still sit over it.
        app->setRootViewControllerWithType(ZVRootTypeLogin);
        settle();
        // Fetched again because the root set above holds a new sign-in screen.
        login = qobject_cast<ZVLoginViewController*>(firstScreen());
        tap(login->loginButton());
        EXPECT_EQ(hudText(), QString());
        // A required update is not counted.
        EXPECT_TRUE(stored().isEmpty());
    }
}

TEST_F(AppVersionTest, NoUpdateRemembersANewVersionAndAFailureShowsNothing)
{
    answer(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1.0.0"));
    start(false);
    // start(false) waits only one second, so this waits on its own for the stored dictionary to
    // appear.
    ASSERT_TRUE(zvtest::waitUntil([&] { return !stored().isEmpty(); }));
    EXPECT_EQ(visibleAlert(), nullptr);
    // With no update on offer, the version is still recorded with a count of 1.
    EXPECT_EQ(stored(), (QVariantMap{{QStringLiteral("ver"), QStringLiteral("1.0.0")}, {QStringLiteral("count"), 1}}));

    // The next version request gets no answer, so this start-up's check fails.
    server().queueFault(QStringLiteral("version/index"), dev::Fault::Drop);
    start(false);
    // One more second for any failure message to show; none may appear.
    advance(1);
    EXPECT_EQ(visibleAlert(), nullptr);
    EXPECT_EQ(hudText(), QString());
    // A failed check leaves the stored count where it was.
    EXPECT_EQ(stored().value(QStringLiteral("count")).toInt(), 1);
}

TEST_F(AppVersionTest, ACheckWithABusyMessageEndsItWhenTheRequestFails)
{
    launch();
    // Waiting for the start-up's own check to be counted means the fault queued below reaches the
    // explicit check and not the start-up's.
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(QStringLiteral("version/index")) == 1; }));
    settle();
    // The way a screen's own check uses it: busy message, then the answer or the failure.
    server().queueFault(QStringLiteral("version/index"), dev::Fault::Drop);
    ZVHUD::showMessage(QStringLiteral("检查更新中..."), app->window());
    bool answered = false;
    // The first callback takes an answer and the second a failure. Here the failure callback swaps
    // the busy message for an error.
    app->checkVersionCompletion([&](std::shared_ptr<ZVAppCheckResult>) { answered = true; },
                                [&] {
                                    ZVHUD::hideHUDForView(app->window());
                                    ZVHUD::showError(QStringLiteral("网络异常"), app->window());
                                });
    // hudText() returns the label of the last visible HUD, so this text means the busy message was
    // replaced and not left showing.
    ASSERT_TRUE(zvtest::waitUntil([&] { return hudText() == QStringLiteral("网络异常"); }));
    // On a failure only the failure callback runs; the answer callback stays untouched.
    EXPECT_FALSE(answered);
}

} // namespace
