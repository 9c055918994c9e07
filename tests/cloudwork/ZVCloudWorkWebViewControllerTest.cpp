// The document view against the local server: the title, plain text shown as UTF-8, pages shown
// without their scripts, and only the file hosts loaded.
#include "ZVCloudWorkWebViewController.h"
#include "DocumentPageTest.h"
#include "NavigationController.h"
#include "ReloadPages.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "WebView.h"
#include "ZVCloudWorkScreens.h"
#include "ZVConfig.h"
#include "ZVHUD.h"
#include "ZVScreenRegistry.h"

#include <gtest/gtest.h>

namespace ZVCloudWorkWebViewControllerTest {

const QString kOtherHost = QStringLiteral("该文件不在学校的文件服务器上,无法打开");

class CloudWorkWeb : public DocumentPageTest {
protected:
    // Opened by class name, as the screens of other folders open it.
    ZVCloudWorkWebViewController* open(const QString& url, const QString& fileName)
    {
        ui::ViewController* made = ZVScreenRegistry::create(QStringLiteral("ZVCloudWorkWebViewController"));
        made->setProperty("urlStr", url);
        made->setProperty("fileName", fileName);
        auto* vc = qobject_cast<ZVCloudWorkWebViewController*>(made);
        h->openInNavigation(vc);
        h->settle();
        return vc;
    }
    QString pageText(ZVCloudWorkWebViewController* vc,
                     const QString& script = QStringLiteral("document.body ? document.body.innerText : ''"))
    {
        const std::optional<QString> text = zvtest::pageText(vc->webView(), script);
        EXPECT_TRUE(text.has_value()) << "the page did not answer";
        return text.value_or(QString());
    }
};

TEST_F(CloudWorkWeb, PlainTextIsFetchedAndShownAsUTF8UnderTheFileName)
{
    serve(QStringLiteral("files/docs/guide.txt"), QStringLiteral("朗读课文三遍").toUtf8(), "text/plain;charset=ISO-8859-1");
    auto* vc = open(fileURL(QStringLiteral("files/docs/guide.txt")), QStringLiteral("阅读 指导.txt"));
    EXPECT_EQ(vc->title(), QStringLiteral("阅读 指导.txt"));
    EXPECT_TRUE(h->hasText(QStringLiteral("阅读 指导.txt")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return pageText(vc).contains(QStringLiteral("朗读课文三遍")); }, zvtest::kPageWaitMs));
    // Fetched whole as data, not handed to the page as a request.
    EXPECT_TRUE(vc->urlRequest().isEmpty());
    EXPECT_EQ(server().requestCount(QStringLiteral("files/docs/guide.txt")), 1);
    h->screenshot(QStringLiteral("cloudwork_document_text"));

    // The ending is compared exactly: in capitals it is a page like any other.
    auto* upper = open(fileURL(QStringLiteral("files/docs/GUIDE.TXT")), QStringLiteral("GUIDE.TXT"));
    EXPECT_EQ(upper->urlRequest(), QUrl(fileURL(QStringLiteral("files/docs/GUIDE.TXT"))));
}

// A text file that is not there, or whose answer is cut short, says that it failed rather than
// leaving the page empty or showing part of the text as the whole.
TEST_F(CloudWorkWeb, PlainTextThatCannotBeFetchedWholeSaysItFailed)
{
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "not there");
        const QString path = cut ? QStringLiteral("files/docs/long.txt") : QStringLiteral("files/docs/missing.txt");
        if (cut)
            server().queueFault(path, dev::Fault::Drop);
        auto* vc = open(fileURL(path), QStringLiteral("作业说明.txt"));
        // The busy message while the text comes, then the failure.
        ASSERT_TRUE(zvtest::waitUntil([&] { return !h->hudText().isEmpty() && h->hudText() != u"加载中..."; }, zvtest::kPageWaitMs));
        EXPECT_EQ(h->hudText(), QStringLiteral("加载失败"));
        EXPECT_EQ(pageText(vc), QString());
        h->advance(5);
    }
}

// The empty page of a text that did not come says why, and a tap on it fetches the text again
// and shows it.
TEST_F(CloudWorkWeb, ATextThatDidNotComeIsFetchedAgainFromItsPage)
{
    const QString path = QStringLiteral("files/docs/notes.txt");
    server().queueFault(path, dev::Fault::Http500);
    auto* vc = open(fileURL(path), QStringLiteral("作业说明.txt"));
    // The screen fetches the text with a network of its own, whose replies answeredSince() does
    // not see: the failure it tells is what says that the answer has come.
    ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == u"加载失败"; }, zvtest::kPageWaitMs));
    h->advance(ZVHUD::maximumToastDuration + 1);
    ASSERT_NE(zvtest::shownReloadPage(*h), nullptr);
    EXPECT_EQ(zvtest::shownReloadReason(*h), QStringLiteral("加载失败"));
    EXPECT_TRUE(h->hasText(QStringLiteral("点击重新加载")));
    h->screenshot(QStringLiteral("cloudwork_text_failed"));

    serve(path, QStringLiteral("朗读课文三遍").toUtf8(), "text/plain;charset=UTF-8");
    const ui::Rect page = zvtest::shownReloadPage(*h)->frameInWindow();
    ASSERT_TRUE(h->tapAt({page.midX(), page.maxY() - 20}));
    h->settle();
    EXPECT_EQ(zvtest::shownReloadPage(*h), nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(path, 1); }, zvtest::kPageWaitMs));
    ASSERT_TRUE(zvtest::waitUntil([&] { return pageText(vc).contains(QStringLiteral("朗读课文三遍")); }, zvtest::kPageWaitMs));
    EXPECT_EQ(server().requestCount(path), 2);
    EXPECT_FALSE(h->hasText(QStringLiteral("点击重新加载")));
}

TEST_F(CloudWorkWeb, AnUploadedPageIsShownWithoutRunningItsScripts)
{
    serve(QStringLiteral("files/docs/answer.html"),
          "<html><body><p id='p'>我的作文</p><script>document.getElementById('p').innerText = 'changed';"
          "document.body.setAttribute('data-ran', '1');</script></body></html>",
          "text/html;charset=UTF-8");
    auto* vc = open(fileURL(QStringLiteral("files/docs/answer.html")), QStringLiteral("作文.html"));
    EXPECT_EQ(vc->urlRequest(), QUrl(fileURL(QStringLiteral("files/docs/answer.html"))));
    ASSERT_TRUE(zvtest::waitUntil([&] { return pageText(vc).contains(QStringLiteral("我的作文")); }, zvtest::kPageWaitMs));
    EXPECT_EQ(pageText(vc, QStringLiteral("String(document.body.getAttribute('data-ran'))")), QStringLiteral("null"));
    EXPECT_FALSE(pageText(vc).contains(QStringLiteral("changed")));
}

TEST_F(CloudWorkWeb, OnlyTheConfiguredFileHostsAreLoaded)
{
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server().port());
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:{port}/files/a.pdf", true},
        {"http://127.0.0.1:1/files/a.pdf", false},
        {"http://evil.example/files/a.pdf", false},
        {"https://127.0.0.1/files/a.pdf", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/plain;charset=UTF-8,abc", true},
    };
    for (const Case& c : cases) {
        const QString url = QString::fromLatin1(c.url).replace(QStringLiteral("{port}"), QString::number(server().port()));
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(ZVCloudWorkWebViewController::isAllowedURL(QUrl(url)), c.allowed);
    }
    // The setting names the hosts; a host alone admits every port of it.
    ZVConfig::setFileHosts({QStringLiteral("files.example"), host});
    EXPECT_TRUE(ZVCloudWorkWebViewController::isAllowedURL(QUrl(QStringLiteral("https://files.example/a.doc"))));
    EXPECT_TRUE(ZVCloudWorkWebViewController::isAllowedURL(QUrl(QStringLiteral("http://FILES.example:8080/a.doc"))));
    EXPECT_FALSE(ZVCloudWorkWebViewController::isAllowedURL(QUrl(QStringLiteral("http://other.example/a.doc"))));

    // A document of another host, or no valid address, is never asked for. The page says why a
    // document of another host is not shown; an address that is no URL leaves it empty.
    ZVConfig::setFileHosts({});
    struct Shown {
        const char* url;
        bool told;
    };
    for (const Shown& c :
         {Shown{"http://evil.example/x.txt", true}, Shown{"http://evil.example/x.html", true}, Shown{"not a url ::", false}}) {
        SCOPED_TRACE(c.url);
        auto* vc = open(QLatin1String(c.url), QStringLiteral("x"));
        EXPECT_TRUE(vc->urlRequest().isEmpty());
        EXPECT_TRUE(vc->webView()->url().isEmpty() || vc->webView()->url().scheme() != u"http");
        EXPECT_EQ(h->hudText(), c.told ? kOtherHost : QString());
        h->advance(1);
        EXPECT_EQ(h->hasText(kOtherHost), c.told) << "the notice stays on the page";
        if (c.told && QLatin1String(c.url).endsWith(QLatin1String(".html")))
            h->screenshot(QStringLiteral("cloudwork_document_other_host"));
        h->tapBack(vc->navigationController());
        // The toast is the window's and outlives the page: it goes before the next page opens.
        h->advance(ZVHUD::maximumToastDuration + 1);
        h->settle();
    }
}

} // namespace ZVCloudWorkWebViewControllerTest
