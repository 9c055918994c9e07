/*
 * Checks that a link to an app scheme goes through the page's navigation hook and is refused. The
 * hook records each request it is asked about and refuses any URL whose scheme starts with "ios".
 * The test waits for the HTML to load, clicks the link from script, checks what the hook saw, then
 * checks that the original page is still shown.
 */
#include "WebPage.h"
#include "TestSupport.h"
#include "WebSchemes.h"

#include <QWebEngineView>

using platform::WebNavigationType;
using platform::WebPage;

namespace {
struct Seen {
    QUrl url;
    WebNavigationType type;
    bool mainFrame;
};
} // namespace

TEST(WebPage, AnAppSchemeLinkReachesTheHookAndIsRefused)
{
    WebPage::setSchemes(platform::registeredWebSchemes());  // as the module does before its first page
    QWebEngineView view;
    auto* page = new WebPage(&view);
    view.setPage(page);
    view.resize(320, 480);
    view.show();
    std::vector<Seen> seen;
    page->setNavigationHook([&](const QUrl& url, WebNavigationType type, bool mainFrame) {
        seen.push_back({url, type, mainFrame});
        return !url.scheme().toLower().startsWith(QStringLiteral("ios"));
    });
    int finishedOk = 0, finishedFailed = 0;
    QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool ok) { ok ? ++finishedOk : ++finishedFailed; });
    page->setHtml(QStringLiteral("<html><body><a id='t' href='ios://topic?x=1'>题目</a></body></html>"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return finishedOk == 1; }, zvtest::kPageWaitMs));

    // Drops whatever the initial load reported, so seen[0] is the click's navigation.
    seen.clear();
    page->runJavaScript(QStringLiteral("document.getElementById('t').click()"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !seen.empty(); }, zvtest::kPageWaitMs));
    EXPECT_EQ(seen[0].url.scheme(), QStringLiteral("ios"));
    EXPECT_EQ(seen[0].url.host(), QStringLiteral("topic"));
    EXPECT_EQ(seen[0].url.query(), QStringLiteral("x=1"));
    EXPECT_EQ(seen[0].type, WebNavigationType::LinkClicked);
    EXPECT_TRUE(seen[0].mainFrame);
    // Refused: the page is still the one that was loaded.
    bool stillThere = false;
    // The script answers asynchronously, so the result is polled below rather than read at once.
    page->runJavaScript(QStringLiteral("document.getElementById('t') !== null"),
                        [&](const QVariant& v) { stillThere = v.toBool(); });
    EXPECT_TRUE(zvtest::waitUntil([&] { return stillThere; }, zvtest::kPageWaitMs));
}
