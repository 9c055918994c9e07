// The about screen with its documents, the share page and the teaching row of my info.
#include "Button.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "TestSupport.h"
#include "WebView.h"
#include "ZVBaseWebViewController.h"
#include "ZVCommonVariable.h"
#include "ZVConfig.h"
#include "ZVMyAboutViewController.h"
#include "ZVMyInfoViewController.h"
#include "ZVNavigationController.h"
#include "ZVScreenRegistry.h"

namespace myabouttest {

// Each case pairs an address with whether allowsNavigation must accept it: http and https pass in
// any letter case, and about:blank passes while about:config does not, so the check looks at more
// than the scheme.
TEST(ZVBaseWebViewNavigation, OnlyWebAddressesAreFollowed)
{
    const QList<QPair<QString, bool>> cases{
        {QStringLiteral("http://127.0.0.1:8260/appcard.html"), true},
        {QStringLiteral("https://example.org/protocol/privacy_protocol.html"), true},
        {QStringLiteral("HTTPS://EXAMPLE.ORG/"), true},
        {QStringLiteral("about:blank"), true},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("ios://topic?17"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("data:text/html,<b>x</b>"), false},
        {QStringLiteral("about:config"), false},
    };
    // The address is streamed into the failure message, so a failing case names the address that
    // broke it.
    for (const auto& [address, allowed] : cases)
        EXPECT_EQ(ZVBaseWebViewController::allowsNavigation(QUrl(address)), allowed) << address.toStdString();
}

class ZVMyAboutTest : public zvtest::ServerTest {
protected:
    // Builds my info by its registry name, wraps it in a navigation controller kept in nav for
    // later lookups of the top screen, then opens and settles it so its table has cells before any
    // tap.
    ZVMyInfoViewController* openMyInfo()
    {
        auto* vc = qobject_cast<ZVMyInfoViewController*>(ZVScreenRegistry::create(QStringLiteral("ZVMyInfoViewController")));
        EXPECT_NE(vc, nullptr);
        nav = new ZVNavigationController(vc);
        h.open(nav);
        h.settle();
        return vc;
    }
    // The index path is given as {row, section}, the reverse of this method's arguments; the half
    // second lets the push finish before the caller reads the top screen.
    void tapRow(ZVMyInfoViewController* vc, int section, int row)
    {
        h.tap(vc->tableView()->cellForRowAtIndexPath({row, section}));
        h.advance(0.5);
    }
    // The heading of the page the web screen shows, once the engine has loaded it.
    static QString pageHeading(ZVBaseWebViewController* web)
    {
        // Waits up to 30 s for loading to end with a title; on timeout it returns a marker string,
        // so the comparison fails with a readable value instead of hanging.
        if (!zvtest::waitUntil([&] { return !web->webView()->isLoading() && !web->webView()->title().isEmpty(); }, 30000))
            return QStringLiteral("<not loaded>");
        // Shared with the callback, which may come after a timed-out wait.
        auto heading = std::make_shared<QString>();
        web->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('heading').textContent"),
                                           [heading](const QVariant& v) { *heading = v.toString(); });
        // Ends once the callback has filled the heading; if it never does, the result is the empty
        // string after 30 s.
        zvtest::waitUntil([&] { return !heading->isEmpty(); }, 30000);
        return *heading;
    }

    // 375 by 667 points is the screen the layout numbers below are measured against.
    zvtest::ScreenHarness h{{375, 667}};
    ZVNavigationController* nav = nullptr;
};

TEST_F(ZVMyAboutTest, TheAboutButtonsStandSideBySideAboveTheVersion)
{
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    ZVMyInfoViewController* info = openMyInfo();
    tapRow(info, 1, 1);
    auto* about = qobject_cast<ZVMyAboutViewController*>(nav->topViewController());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->title(), QStringLiteral("关于"));
    const double h0 = about->view()->height();
    // With a width of 375 and buttons 125 wide, 52.5 + 125 + 20 + 125 + 52.5 = 375, so the pair is
    // centred with a 20-point gap (privacy starts at 197.5).
    EXPECT_DOUBLE_EQ(about->serviceButton()->frame().x(), 52.5);
    EXPECT_DOUBLE_EQ(about->privacyButton()->frame().x(), 197.5);
    EXPECT_DOUBLE_EQ(about->serviceButton()->frame().width(), 125);
    // Laid out on the final view, so that the buttons and the version stay on screen.
    EXPECT_DOUBLE_EQ(about->serviceButton()->frame().maxY(), h0 - 91);
    EXPECT_DOUBLE_EQ(about->versionLabel()->frame().maxY(), h0 - 20);
    EXPECT_EQ(about->versionLabel()->text(), QStringLiteral("version 1.0.0"));
    EXPECT_EQ(about->nameLabel()->text(), QStringLiteral("Zarvo"));
    EXPECT_TRUE(h.hasText(QStringLiteral("为您优化教与学")));
    EXPECT_EQ(about->serviceButton()->currentTitle(), QStringLiteral("服务协议"));
    EXPECT_EQ(about->privacyButton()->currentTitle(), QStringLiteral("隐私权"));
    h.screenshot(QStringLiteral("main_about"));
}

TEST_F(ZVMyAboutTest, EachDocumentLoadsFromTheHelpServer)
{
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    // The about screen is pushed directly here rather than reached from my info, so only its own
    // buttons are exercised.
    auto* about = new ZVMyAboutViewController();
    nav = new ZVNavigationController(about);
    h.open(nav);
    h.settle();
    // service picks which button is tapped; path is relative to the help server, heading is the
    // text the loaded page must show.
    struct Case {
        bool service;
        QString title, path, heading;
    };
    const QList<Case> cases{
        {true, QStringLiteral("服务协议"), QStringLiteral("protocol/service_protocol.html"), QStringLiteral("Zarvo 服务协议")},
        {false, QStringLiteral("隐私权"), QStringLiteral("protocol/privacy_protocol.html"), QStringLiteral("Zarvo 隐私权政策")},
    };
    for (const Case& c : cases) {
        h.tap(c.service ? about->serviceButton() : about->privacyButton());
        h.advance(0.5);
        auto* web = qobject_cast<ZVBaseWebViewController*>(nav->topViewController());
        ASSERT_NE(web, nullptr) << c.path.toStdString();
        EXPECT_EQ(web->title(), c.title);
        EXPECT_EQ(web->url(), ZVConfig::helpURL() + QStringLiteral("/") + c.path);
        EXPECT_EQ(pageHeading(web), c.heading);
        // At least one request proves the page came from the test server; a second fetch of the
        // same page is allowed.
        EXPECT_GE(server().requestCount(c.path), 1);
        if (c.service)
            h.screenshot(QStringLiteral("main_about_service"));
        // Going back returns to the about screen, which the next case needs to tap its button.
        h.tapBack(nav);
        h.advance(0.5);
        EXPECT_EQ(nav->topViewController(), about);
    }
}

TEST_F(ZVMyAboutTest, SharingOpensTheShareCardOfTheWebSiteFullSize)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    ZVMyInfoViewController* info = openMyInfo();
    tapRow(info, 1, 2);
    auto* web = qobject_cast<ZVBaseWebViewController*>(nav->topViewController());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->title(), QStringLiteral("软件分享"));
    EXPECT_EQ(web->url(), ZVConfig::webSiteURL() + QStringLiteral("/appcard.html"));
    EXPECT_EQ(pageHeading(web), QStringLiteral("Zarvo"));
    // Exactly one request for the card, and the web view's frame equal to the view's bounds, show
    // it fills the screen.
    EXPECT_EQ(server().requestCount(QStringLiteral("appcard.html")), 1);
    EXPECT_EQ(web->webView()->frame(), web->view()->bounds());
    h.screenshot(QStringLiteral("main_share_card"));
}

TEST_F(ZVMyAboutTest, TheTeachingRowAsksForTheTeachingManagementScreen)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    QStringList asked;
    // Registered before my info opens, so the tap on row (0, 0) reaches this factory; it records
    // the request and hands back an empty screen to push.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVTeachManageViewController"), [&](const ZVScreenArgs&) -> ui::ViewController* {
        asked << QStringLiteral("ZVTeachManageViewController");
        return new ui::ViewController();
    });
    ZVMyInfoViewController* info = openMyInfo();
    tapRow(info, 0, 0);
    // Only EXPECT checks follow the registration, so the unregister below is always reached and
    // later tests see no leftover factory.
    EXPECT_EQ(asked, QStringList{QStringLiteral("ZVTeachManageViewController")});
    EXPECT_NE(nav->topViewController(), info);
    ZVScreenRegistry::unregisterScreen(QStringLiteral("ZVTeachManageViewController"));
}

} // namespace myabouttest
