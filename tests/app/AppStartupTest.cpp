// Start-up: the settings written when missing, the sign-in screen or the automatic sign-in
// behind the launch image, and the root that the user's duty and status call for.
#include "Analytics.h"
#include "AppTestSupport.h"
#include "ImageView.h"
#include "MediaDecoder.h"
#include "WaveFileWriter.h"
#include "WebView.h"
#include "ZVCommonVariable.h"
#include "ZVLeftMenuViewController.h"
#include "ZVLoginViewController.h"
#include "ZVPendingViewController.h"

#include <QFile>
#include <QJsonArray>

namespace {

using apptest::AppTest;

// The fixture adds nothing of its own; launch(), server(), root() and the other helpers come from
// AppTest.
class AppStartupTest : public AppTest {};

// Whether a library whose file name contains `name` is mapped into this process.
bool loaded(const char* name)
{
    // /proc/self/maps lists one mapping per line with its file path, so this is a substring match:
    // a name also matches any longer library name that contains it. It gives false when the file
    // cannot be opened, as on systems without /proc.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// After a plain launch to the sign-in screen, none of the listed libraries may be mapped yet.
TEST_F(AppStartupTest, TheWebEngineMediaAndSpeechWaitUntilAScreenNeedsThem)
{
    launch();
    EXPECT_EQ(className(firstScreen()), QStringLiteral("ZVLoginViewController"));
    // Each would cost the start more than the screen itself.
    for (const char* library : {"libQt6WebEngineCore", "libavcodec", "libQt6Multimedia", "libpulse", "libpocketsphinx", "liblapack", "libQt6Pdf"}) {
        SCOPED_TRACE(library);
        EXPECT_FALSE(loaded(library));
    }

    // The first media file read brings libav* and Qt Multimedia.
    const QString wav = zvtest::testHome() + QStringLiteral("/tone.wav");
    platform::WaveFileWriter writer;
    // Read as 8000 samples a second, one channel, 16 bits a sample, the 1600 zero bytes are 800
    // samples, or 0.1 s. The decoder must report that within 0.01.
    ASSERT_TRUE(writer.open(wav, {8000, 1, 16}));
    ASSERT_TRUE(writer.append(QByteArray(1600, '\0')));
    writer.close();
    EXPECT_NEAR(platform::MediaDecoder::durationOf(wav), 0.1, 0.01);
    EXPECT_TRUE(loaded("libavcodec"));
    EXPECT_TRUE(loaded("libQt6Multimedia"));
    // Reading media must not pull in the speech library along with it.
    EXPECT_FALSE(loaded("libpocketsphinx"));

    ui::Strong<ui::WebView> web = new ui::WebView(ui::Rect{0, 0, 320, 480});
    // Shown, as a screen's page is: the engine runs a hidden page's renderer at a lowered
    // priority, which a busy machine can starve past the wait for its load.
    web->show();
    bool finished = false;
    // The delegate only writes through a pointer to the local flag, so it records the load
    // finishing and nothing else.
    struct Done : ui::WebViewDelegate {
        bool* finished;
        void webViewDidFinishLoad(ui::WebView*) override { *finished = true; }
    } done;
    done.finished = &finished;
    web->setDelegate(&done);
    web->loadHTMLString(QStringLiteral("<html><head><title>题目</title></head><body>1</body></html>"));
    // The wait is longer than the other waits in these tests, since the first page load also
    // starts the web engine.
    ASSERT_TRUE(zvtest::waitUntil([&] { return finished; }, 30000));
    EXPECT_EQ(web->title(), QStringLiteral("题目"));
    EXPECT_TRUE(loaded("libQt6WebEngineCore"));
    // done is declared after web and so is destroyed before it. Clearing the delegate first means
    // the view holds no pointer to a destroyed object during its own teardown.
    web->setDelegate(nullptr);
}

TEST_F(AppStartupTest, DefaultSettingsAreWrittenOnlyWhenNoneAreStored)
{
    launch();
    const QVariantMap written = platform::UserDefaults::standard().dictionaryForKey(QStringLiteral("setting"));
    // With nothing stored, launch writes the defaults, in which notice is on and shock is off.
    EXPECT_EQ(written, AppDelegate::defaultSettings());
    EXPECT_EQ(written.value(QStringLiteral("notice")), true);
    EXPECT_EQ(written.value(QStringLiteral("shock")), false);

    // An existing dictionary, even one lacking keys, stays as it is.
    const QVariantMap own{{QStringLiteral("notice"), false}};
    platform::UserDefaults::standard().setObject(own, QStringLiteral("setting"));
    // The dictionary is written to storage before relaunching. reload() then rereads storage, so
    // the check sees what the relaunch left there rather than an in-memory copy.
    platform::UserDefaults::standard().synchronize();
    launch();
    platform::UserDefaults::standard().reload();
    EXPECT_EQ(platform::UserDefaults::standard().dictionaryForKey(QStringLiteral("setting")), own);
}

TEST_F(AppStartupTest, TheFirstStartShowsTheSignInScreenEvenWithKeptCredentials)
{
    keepCredentials(QStringLiteral("teacher"));
    // With no firstStart key, launch shows sign-in without trying the kept credentials: no launch
    // image, no system/login request. It then stores firstStart as true.
    platform::UserDefaults::standard().removeObjectForKey(QStringLiteral("firstStart"));
    launch();
    EXPECT_EQ(className(firstScreen()), QStringLiteral("ZVLoginViewController"));
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(QStringLiteral("firstStart")));
    EXPECT_EQ(app->view(), nullptr);
    EXPECT_EQ(server().requestCount(QStringLiteral("system/login")), 0);
    // The version check runs once the root is there.
    EXPECT_TRUE(zvtest::waitUntil([&] { return server().requestCount(QStringLiteral("version/index")) == 1; }));
    // Push setup, the status bar style and analytics are done on this path too.
    EXPECT_TRUE(platform::PushService::shared().isSetUp());
    EXPECT_EQ(platform::PushService::shared().registeredTypes(), 7u);
    EXPECT_EQ(platform::Application::shared().statusBarStyle(), platform::Application::StatusBarStyle::LightContent);
    EXPECT_TRUE(platform::Analytics::shared().isStarted());
}

TEST_F(AppStartupTest, AutomaticSignInSwitchedOffShowsTheSignInScreen)
{
    keepCredentials(QStringLiteral("teacher"));
    platform::UserDefaults::standard().setObject(QStringLiteral("0"), QStringLiteral("autoLogin"));
    launch();
    EXPECT_EQ(className(firstScreen()), QStringLiteral("ZVLoginViewController"));
    EXPECT_EQ(server().requestCount(QStringLiteral("system/login")), 0);
}

TEST_F(AppStartupTest, KeptCredentialsSignInBehindTheLaunchImage)
{
    keepCredentials(QStringLiteral("teacher"));
    // While the automatic sign-in runs, the launch image covers the window with no root yet. The
    // image is chosen for the 320×568 window, as LaunchImage-700-568h.
    launch(false);
    ASSERT_NE(app->view(), nullptr);
    EXPECT_EQ(app->view()->tag(), AppDelegate::kLaunchViewTag);
    EXPECT_EQ(app->view()->image().name(), QStringLiteral("LaunchImage-700-568h"));
    EXPECT_EQ(app->view()->frame(), ui::Rect(0, 0, 320, 568));
    EXPECT_EQ(root(), nullptr);

    ASSERT_TRUE(waitForRoot());
    // The launch image is taken off the window once the root is set.
    EXPECT_EQ(app->window()->viewWithTag(AppDelegate::kLaunchViewTag), nullptr);
    const auto keys = server().lastRequest(QStringLiteral("system/login")).keys;
    EXPECT_EQ(keys.value(QStringLiteral("userId")).toString(), QStringLiteral("teacher"));
    // The kept password goes out as the server's digest of it, never plainly, and the request
    // carries no token.
    EXPECT_EQ(keys.value(QStringLiteral("password")).toString(), server().secretDigest(QStringLiteral("123456")));
    EXPECT_FALSE(keys.contains(QStringLiteral("token")));
    EXPECT_EQ(className(firstScreen()), QStringLiteral("ZVCloudTeachViewController"));
    // The alias is the user id from the server's answer, 10001, not the kept sign-in name.
    EXPECT_EQ(platform::PushService::shared().alias(), QStringLiteral("10001"));
}

TEST_F(AppStartupTest, ARefusedAutomaticSignInShowsTheSignInScreenAndKeepsTheSwitch)
{
    // The server refuses the kept password "changed". The app falls back to sign-in with no HUD
    // text and no alias, and leaves autoLogin at "1".
    keepCredentials(QStringLiteral("teacher"), QStringLiteral("changed"));
    launch();
    ASSERT_TRUE(waitForRoot());
    EXPECT_EQ(className(firstScreen()), QStringLiteral("ZVLoginViewController"));
    EXPECT_EQ(hudText(), QString());
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QStringLiteral("autoLogin")), QStringLiteral("1"));
    EXPECT_EQ(platform::PushService::shared().alias(), QString());
}

TEST_F(AppStartupTest, LaunchImageFollowsTheWindowSize)
{
    EXPECT_EQ(AppDelegate::launchImageName(320, 568), QStringLiteral("LaunchImage-700-568h"));
    EXPECT_EQ(AppDelegate::launchImageName(320, 480), QStringLiteral("LaunchImage-700"));
    EXPECT_EQ(AppDelegate::launchImageName(375, 667), QStringLiteral("LaunchImage-800-667h"));
    EXPECT_EQ(AppDelegate::launchImageName(414, 736), QStringLiteral("LaunchImage-800-Portrait-736h"));
    // Sizes with no match of their own, such as 768×1024, get the same name as 320×480.
    EXPECT_EQ(AppDelegate::launchImageName(768, 1024), QStringLiteral("LaunchImage-700"));
}

// One start-up per row: the sign-in and user answers carry the duty, the status and whether
// a parent has a valid child; the root follows from them.
struct RootCase {
    // duty and status are sent as strings in both answers, as the server would send them.
    const char* duty;
    const char* status;
    bool validChild;
    const char* firstScreen;   // class of the first screen shown
    const char* menuKey;       // for a home: the side-menu rows shown
    const char* toast;         // "": the left-school message is not shown
};

TEST_F(AppStartupTest, TheRootFollowsDutyAndStatus)
{
    // Parents differ most: status 0 with a valid child, and status 1 without one, both lead to the
    // left-school screen with the USERLEFT menu. An empty status shows the left-school message as
    // 0 does, while an unknown "7" shows none.
    const QList<RootCase> cases{
        {"TEACHER", "1", false, "ZVCloudTeachViewController", "TEACHER", ""},
        {"TEACHER", "2", false, "ZVSiftCourseAndTextbookViewController", "", ""},
        {"TEACHER", "0", false, "ZVLoginViewController", "", "很抱歉,你已经离校"},
        {"STUDENT", "1", false, "ZVCloudHomeworkViewController", "STUDENT", ""},
        {"STUDENT", "2", false, "ZVCloudHomeworkViewController", "STUDENT", ""},
        {"STUDENT", "0", false, "ZVLoginViewController", "", "很抱歉,你已经离校"},
        {"PARENT", "1", true, "ZVCloudHomeworkViewController", "PARENT", ""},
        {"PARENT", "2", true, "ZVParentsInitViewController", "", ""},
        {"PARENT", "0", true, "ZVOutSchoolViewController", "USERLEFT", ""},
        {"PARENT", "1", false, "ZVOutSchoolViewController", "USERLEFT", ""},
        {"PARENT", "2", false, "ZVParentsInitViewController", "", ""},
        {"SCHOOL_MANAGER", "1", false, "ZVWarnViewController", "", ""},
        {"SCHOOL_MANAGER", "2", false, "ZVWarnViewController", "", ""},
        {"SCHOOL_MANAGER", "0", false, "ZVLoginViewController", "", "很抱歉,你已经离校"},
        // A status the app does not know leaves no root; the sign-in screen stands in.
        {"TEACHER", "7", false, "ZVLoginViewController", "", ""},
        {"TEACHER", "", false, "ZVLoginViewController", "", "很抱歉,你已经离校"},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(std::string(c.duty) + " status " + c.status + (c.validChild ? " child" : ""));
        // Each row starts from reset state, so a root, user or token from the previous row cannot
        // carry over.
        zvtest::resetAppState();
        keepCredentials(QStringLiteral("someone"));
        const QJsonObject user{{QStringLiteral("userId"), QStringLiteral("50001")},
                               {QStringLiteral("userName"), QStringLiteral("某某")},
                               {QStringLiteral("dutyId"), QLatin1String(c.duty)},
                               {QStringLiteral("status"), QLatin1String(c.status)},
                               {QStringLiteral("isHaveValidChild"), c.validChild ? QStringLiteral("1") : QStringLiteral("0")}};
        // Both answers are queued before launch, for the sign-in and then the user lookup.
        // isHaveValidChild is taken out of the second answer, so only the sign-in answer can
        // supply it.
        server().queueAnswer(QStringLiteral("system/login"), {{QStringLiteral("state"), QStringLiteral("1")},
                                                              {QStringLiteral("token"), QStringLiteral("tok")},
                                                              {QStringLiteral("user"), user}});
        QJsonObject info = user;
        info.remove(QStringLiteral("isHaveValidChild"));
        server().queueAnswer(QStringLiteral("member/getUserInfo"), {{QStringLiteral("state"), QStringLiteral("1")},
                                                                    {QStringLiteral("user"), info}});
        launch();
        ASSERT_TRUE(waitForRoot());
        EXPECT_EQ(className(firstScreen()), QLatin1String(c.firstScreen));
        // The message must show exactly when the row's toast text is non-empty.
        EXPECT_EQ(hudText() == QStringLiteral("很抱歉,你已经离校"), *c.toast != 0);
        auto* home = qobject_cast<ui::SideMenuContainer*>(root());
        EXPECT_EQ(home != nullptr, *c.menuKey != 0);
        if (home) {
            // The side menu takes 85% of the 320-point window, which is 272.
            EXPECT_DOUBLE_EQ(home->menuWidth(), 0.85 * 320);
            auto* menu = qobject_cast<ZVLeftMenuViewController*>(home->menuViewController());
            ASSERT_NE(menu, nullptr);
            // The first row of the menu's first section must match the first row of the leftMenu
            // entry for the row's menuKey.
            const QJsonArray rows = ZVCommonVariable::sharedZVCommonVariable().leftMenu().value(QLatin1String(c.menuKey)).toArray();
            ASSERT_FALSE(menu->dataArray().isEmpty());
            EXPECT_EQ(menu->dataArray().first().first()->title,
                      rows.at(0).toArray().at(0).toObject().value(QStringLiteral("title")).toString());
        }
        if (auto* pending = qobject_cast<ZVPendingViewController*>(firstScreen())) {
            EXPECT_TRUE(pending->property("isInitCourseAndTextbook").toBool());
        }
        // Advancing 2 s lets this row's timed work finish before the next reset.
        advance(2);
    }
}

TEST_F(AppStartupTest, AFailedUserInformationRequestShowsTheSignInScreenButKeepsTheToken)
{
    keepCredentials(QStringLiteral("teacher"));
    // Dropping the user lookup leaves the sign-in done: the token is kept, but there is no alias
    // and the screen falls back to sign-in. The version check still runs exactly once.
    server().queueFault(QStringLiteral("member/getUserInfo"), dev::Fault::Drop);
    launch();
    ASSERT_TRUE(waitForRoot());
    EXPECT_EQ(className(firstScreen()), QStringLiteral("ZVLoginViewController"));
    EXPECT_FALSE(ZVCommonVariable::sharedZVCommonVariable().token().isEmpty());
    EXPECT_EQ(platform::PushService::shared().alias(), QString());
    EXPECT_TRUE(zvtest::waitUntil([&] { return server().requestCount(QStringLiteral("version/index")) == 1; }));
}

TEST_F(AppStartupTest, ComingBackToTheFrontClearsTheBadgeAndTheScheduledNotifications)
{
    launch();
    auto& application = platform::Application::shared();
    // The application is given the app as its delegate so that state changes reach it.
    application.setDelegate(app.get());
    platform::LocalNotification n;
    n.fireDate = platform::Scheduler::shared().now() + 60;
    n.alertBody = QStringLiteral("稍后");
    platform::PushService::shared().scheduleLocalNotification(n);
    application.setApplicationIconBadgeNumber(4);
    // Going to the background starts one background task. Coming back to Active sets the badge to
    // 0 and removes the notification scheduled 60 s ahead, so it never appears even 61 s later.
    application.setApplicationState(platform::Application::State::Background);
    EXPECT_EQ(application.backgroundTaskCount(), 1);
    application.setApplicationState(platform::Application::State::Active);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(platform::PushService::shared().scheduledLocalNotifications().isEmpty());
    advance(61);
    EXPECT_TRUE(platform::PushService::shared().presentedNotifications().isEmpty());
}

} // namespace
