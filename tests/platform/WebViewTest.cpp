#include "Font.h"
#include "TestSupport.h"
#include "WebView.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <memory>

using namespace ui;

namespace {
// Each view is shown, as a screen's page always is: the engine runs the page of a hidden view in a
// renderer of lowered priority, which a busy machine can starve past any wait for its load.

// The web view outlives the test body (it is deleted at the next turn of the main loop) and may
// still report then, so the recorder takes itself off the view when it goes.
struct WebViewRecorder : WebViewDelegate {
    explicit WebViewRecorder(WebView* web) : web(web) { web->setDelegate(this); }
    ~WebViewRecorder() override
    {
        if (web && web->delegate() == this)
            web->setDelegate(nullptr);
    }
    QPointer<WebView> web;
    int started = 0, finished = 0, failed = 0;
    std::vector<QUrl> asked;
    bool refuseAppLinks = true;
    bool shouldStartLoadWithRequest(WebView*, const QUrl& url, WebNavigationType) override
    {
        asked.push_back(url);
        return !(refuseAppLinks && url.toString().toLower().startsWith(QStringLiteral("ios")));
    }
    void webViewDidStartLoad(WebView*) override { ++started; }
    void webViewDidFinishLoad(WebView*) override { ++finished; }
    void didFailLoadWithError(WebView*, const QString&) override { ++failed; }
};
} // namespace

TEST(WebView, LoadsHTMLReportsItsHeightAndRefusesAppLinksThroughTheDelegate)
{
    Strong<WebView> web = new WebView(Rect{0, 0, 320, 480});
    web->show();
    WebViewRecorder recorder(web);
    web->loadHTMLString(QStringLiteral("<html><body style='margin:0'><div style='height:1500px'>题目</div>"
                                       "<a id='t' href='IOS://TOPIC?17'>做题</a></body></html>"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return recorder.finished == 1; }, zvtest::kPageWaitMs));
    EXPECT_EQ(recorder.started, 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return web->contentHeight() >= 1500; }, zvtest::kPageWaitMs));

    recorder.asked.clear();
    web->evaluateJavaScript(QStringLiteral("document.getElementById('t').click()"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !recorder.asked.empty(); }, zvtest::kPageWaitMs));
    EXPECT_EQ(recorder.asked[0].scheme(), QStringLiteral("ios"));
    EXPECT_EQ(recorder.asked[0].host(), QStringLiteral("topic"));
    bool still = false;
    web->evaluateJavaScript(QStringLiteral("document.getElementById('t') !== null"), [&](const QVariant& v) { still = v.toBool(); });
    ASSERT_TRUE(zvtest::waitUntil([&] { return still; }, zvtest::kPageWaitMs));
    EXPECT_EQ(recorder.started, 1);
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_EQ(recorder.failed, 0);
}

TEST(WebView, PlainTextDataIsShownInItsEncoding)
{
    Strong<WebView> web = new WebView(Rect{0, 0, 320, 480});
    web->show();
    WebViewRecorder recorder(web);
    web->loadData(QStringLiteral("作业说明").toUtf8(), QStringLiteral("text/plain"), QStringLiteral("UTF-8"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return recorder.finished == 1; }, zvtest::kPageWaitMs));
    QString text;
    web->evaluateJavaScript(QStringLiteral("document.body.innerText"), [&](const QVariant& v) { text = v.toString(); });
    ASSERT_TRUE(zvtest::waitUntil([&] { return !text.isEmpty(); }, zvtest::kPageWaitMs));
    EXPECT_EQ(text.trimmed(), QStringLiteral("作业说明"));
    web->loadURL(QStringLiteral("not a url at all ::"));
    EXPECT_FALSE(web->isLoading());
}

TEST(WebView, SubviewsScrollWithThePage)
{
    Strong<WebView> web = new WebView(Rect{0, 0, 320, 480});
    web->show();
    WebViewRecorder recorder(web);
    web->loadHTMLString(QStringLiteral("<html><body style='margin:0'><div style='height:1500px'></div></body></html>"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return recorder.finished == 1 && web->contentHeight() >= 1500; }, zvtest::kPageWaitMs));
    auto* done = new View(Rect{15, web->contentHeight() - 50, 290, 40});
    web->addSubview(done);
    web->evaluateJavaScript(QStringLiteral("window.scrollTo(0, 1000)"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return web->contentOffset().y == 1000; }, zvtest::kPageWaitMs));
    EXPECT_EQ(done->geometry().y(), int(web->contentHeight() - 50 - 1000));
    EXPECT_EQ(done->frame().y(), web->contentHeight() - 50);
}

// As on a phone: no scroll bar takes a strip of the page, however tall or wide it is.
TEST(WebView, APageLargerThanTheViewShowsNoScrollBars)
{
    Strong<WebView> web = new WebView(Rect{0, 0, 320, 480});
    web->show();
    WebViewRecorder recorder(web);
    web->loadHTMLString(
        QStringLiteral("<!DOCTYPE html><html><body style='margin:0'><div style='width:900px;height:1500px'></div></body></html>"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return recorder.finished == 1 && web->contentHeight() >= 1500; }, zvtest::kPageWaitMs));
    QString bars;
    web->evaluateJavaScript(QStringLiteral("(window.innerWidth - document.documentElement.clientWidth) + ' ' + "
                                           "(window.innerHeight - document.documentElement.clientHeight)"),
                            [&](const QVariant& v) { bars = v.toString(); });
    ASSERT_TRUE(zvtest::waitUntil([&] { return !bars.isEmpty(); }, zvtest::kPageWaitMs));
    EXPECT_EQ(bars, QStringLiteral("0 0"));
}

TEST(WebView, AWidePageScalesToFitWhenAsked)
{
    Strong<WebView> web = new WebView(Rect{0, 0, 320, 480});
    web->show();
    web->setScalesPageToFit(true);
    WebViewRecorder recorder(web);
    web->loadHTMLString(QStringLiteral("<html><body style='margin:0'><div style='width:640px;height:100px'></div></body></html>"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return recorder.finished == 1; }, zvtest::kPageWaitMs));
    ASSERT_TRUE(zvtest::waitUntil([&] { return web->zoomFactor() < 0.99; }, zvtest::kPageWaitMs));
    EXPECT_NEAR(web->zoomFactor(), 0.5, 0.02);
}

// Documents are shown with the page's scripts off; pages come in the standard mode and in the
// quirks mode that one without a doctype is laid out in.
TEST(WebView, AWidePageScalesToFitWithItsScriptsOffAndInEitherMode)
{
    struct Case {
        const char* name;
        bool scripts;
        const char* doctype;
    };
    const Case cases[] = {
        {"scripts off, quirks mode", false, ""},
        {"scripts off, standard mode", false, "<!DOCTYPE html>"},
        {"scripts on, standard mode", true, "<!DOCTYPE html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strong<WebView> web = new WebView(Rect{0, 0, 320, 480});
        web->show();
        web->setScalesPageToFit(true);
        web->setJavaScriptEnabled(c.scripts);
        WebViewRecorder recorder(web);
        web->loadHTMLString(QString::fromLatin1(c.doctype)
                            + QStringLiteral("<html><body style='margin:0'><div style='width:800px;height:100px'></div></body></html>"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return recorder.finished + recorder.failed > 0; }, zvtest::kPageWaitMs));
        ASSERT_EQ(recorder.finished, 1);
        ASSERT_TRUE(zvtest::waitUntil([&] { return web->zoomFactor() < 0.99; }, zvtest::kPageWaitMs));
        EXPECT_NEAR(web->zoomFactor(), 0.4, 0.02);
    }
}

namespace {
// The engine's page as a test drives it, reporting when and in the order the test says. Its page
// is `page` CSS pixels wide and laid out at the zoom of the last layOut(); the zoom factor it
// reports is the one last set, at once, as the engine's is, so the two may disagree.
class ScriptedWebContent : public platform::WebContent {
public:
    ScriptedWebContent(QWidget* parent, Handlers handlers) : m_widget(new QWidget(parent)), m_handlers(std::move(handlers)) {}

    // A new page: it starts, is laid out and finishes, asked what each report makes the view ask.
    void load(double width)
    {
        m_handlers.loadStarted();
        m_page = width;
        layOut();
        m_handlers.loadFinished(true);
    }
    // The page laid out again at the zoom now set.
    void layOut()
    {
        m_laidOutAt = m_zoom;
        reportSize();
    }
    void reportSize() { m_handlers.contentsSizeChanged(); }
    // Answers the first `count` questions (all by default), each from the page it was asked of, as
    // that page is laid out now.
    void answer(size_t count = SIZE_MAX)
    {
        for (; count > 0 && !m_questions.empty(); --count) {
            Question q = std::move(m_questions.front());
            m_questions.pop_front();
            const double viewport = m_widget->width() / m_laidOutAt;
            q.answer(std::max(q.page, viewport), viewport);
        }
    }

    QWidget* widget() const override { return m_widget; }
    void load(const QUrl&) override {}
    void setHtml(const QString&, const QUrl&) override {}
    void setContent(const QByteArray&, const QString&, const QUrl&) override {}
    void stop() override {}
    void reload() override {}
    bool canGoBack() const override { return false; }
    void back() override {}
    QUrl url() const override { return {}; }
    QString title() const override { return {}; }
    double zoomFactor() const override { return m_zoom; }
    void setZoomFactor(double factor) override { m_zoom = factor; }
    QSizeF contentsSize() const override { return {std::max(m_page, m_widget->width() / m_laidOutAt) * m_laidOutAt, 100}; }
    void measureWidth(std::function<void(double page, double viewport)> answer) override
    {
        m_questions.push_back({m_page, std::move(answer)});
    }
    void runJavaScript(const QString&, std::function<void(const QVariant&)>) override {}
    void setJavaScriptEnabled(bool) override {}
    void setRequestFilter(std::function<bool(const QUrl&)>) override {}

private:
    struct Question {
        double page;
        std::function<void(double, double)> answer;
    };
    QPointer<QWidget> m_widget;
    Handlers m_handlers;
    double m_page = 0, m_zoom = 1, m_laidOutAt = 1;
    std::deque<Question> m_questions;
};

// Web views made while it lives show a scripted page.
struct ScriptedEngine {
    ScriptedEngine()
    {
        platform::WebEngine::setFactoryForTesting([this](QWidget* parent, platform::WebContent::Handlers handlers) {
            content = new ScriptedWebContent(parent, std::move(handlers));
            return content;
        });
    }
    ~ScriptedEngine() { platform::WebEngine::setFactoryForTesting({}); }
    ScriptedWebContent* content = nullptr;
};
} // namespace

// Scaled to fit, a page in a 320-point view is zoomed from its own width, however the engine's
// reports and the page's answers interleave.
TEST(WebView, AScaledPageFitsItsOwnWidthWhateverOrderTheEngineReportsIn)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedWebContent&, WebView&)> reports;
        double zoom;
    };
    const Case cases[] = {
        {"the old contents size reported after the new zoom was set",
         [](ScriptedWebContent& c, WebView&) {
             c.load(640);
             c.answer();
             c.reportSize();
             c.answer();
             c.layOut();
             c.answer();
         },
         0.5},
        {"the page before answers after the next one started",
         [](ScriptedWebContent& c, WebView&) {
             c.load(1280);
             c.load(640);
             c.answer(2);
             c.layOut();
             c.answer();
         },
         0.5},
        {"a page that fits",
         [](ScriptedWebContent& c, WebView&) {
             c.load(300);
             c.answer();
         },
         1},
        {"a page more than four times as wide",
         [](ScriptedWebContent& c, WebView&) {
             c.load(2000);
             c.answer();
             c.layOut();
             c.answer();
         },
         0.25},
        {"scaling turned off before the page answered",
         [](ScriptedWebContent& c, WebView& web) {
             c.load(640);
             web.setScalesPageToFit(false);
             c.answer();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedEngine engine;
        Strong<WebView> web = new WebView(Rect{0, 0, 320, 480});
        ASSERT_NE(engine.content, nullptr);
        web->setScalesPageToFit(true);
        engine.content->answer();
        c.reports(*engine.content, *web);
        EXPECT_DOUBLE_EQ(web->zoomFactor(), c.zoom);
    }
}

TEST(WebView, WithScriptsOffThePageRunsNoneAndEveryRequestIsAskedFirst)
{
    Strong<WebView> web = new WebView(Rect{0, 0, 320, 480});
    web->show();
    WebViewRecorder recorder(web);
    web->setJavaScriptEnabled(false);
    // Shared: the view may still ask after the test body has ended.
    auto asked = std::make_shared<std::vector<QUrl>>();
    web->setRequestFilter([asked](const QUrl& url) {
        asked->push_back(url);
        return url.host() != u"blocked.invalid";
    });
    web->loadHTMLString(QStringLiteral("<html><body><p id='p'>原文</p><img src='http://blocked.invalid/a.png'>"
                                       "<script>document.getElementById('p').innerText = '改了';</script></body></html>"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return recorder.finished == 1; }, zvtest::kPageWaitMs));
    QString text;
    web->evaluateJavaScript(QStringLiteral("document.getElementById('p').innerText"), [&](const QVariant& v) { text = v.toString(); });
    ASSERT_TRUE(zvtest::waitUntil([&] { return !text.isEmpty(); }, zvtest::kPageWaitMs));
    EXPECT_EQ(text, QStringLiteral("原文"));
    ASSERT_TRUE(zvtest::waitUntil([&] {
        return std::any_of(asked->begin(), asked->end(), [](const QUrl& u) { return u.host() == u"blocked.invalid"; });
    }, zvtest::kPageWaitMs));
}

// A page that names no face, or only the generic sans-serif, is set in the face of the rest of the
// app, not in the engine's serif default: the same text measures as it does in that face, and
// not as it does in a serif one.
TEST(WebView, APageThatNamesNoFaceIsSetInTheAppsOwnSansSerifFace)
{
    Strong<WebView> web = new WebView(Rect{0, 0, 320, 480});
    web->show();
    WebViewRecorder recorder(web);
    const QString text = QStringLiteral("下载 Zarvo WWW iii");
    web->loadHTMLString(QStringLiteral("<html><body><span id='none'>%1</span><br><span id='sans' style='font-family:sans-serif'>%1</span>"
                                       "<br><span id='app' style=\"font-family:'%2'\">%1</span>"
                                       "<br><span id='serif' style='font-family:serif'>%1</span><h1 id='heading'>Zarvo</h1>"
                                       "<h1 id='appHeading' style=\"font-family:'%2'\">Zarvo</h1></body></html>")
                            .arg(text, ui::Font::systemFamily()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return recorder.finished == 1; }, zvtest::kPageWaitMs));
    QVariantMap widths;
    // The width of each element's text, blocks as well as lines.
    web->evaluateJavaScript(QStringLiteral("(function(){var r={};['none','sans','app','serif','heading','appHeading'].forEach("
                                           "function(id){var t=document.createRange();t.selectNodeContents(document.getElementById(id));"
                                           "r[id]=t.getBoundingClientRect().width;});return r;})()"),
                            [&](const QVariant& v) { widths = v.toMap(); });
    ASSERT_TRUE(zvtest::waitUntil([&] { return !widths.isEmpty(); }, zvtest::kPageWaitMs));
    const double app = widths.value(QStringLiteral("app")).toDouble();
    ASSERT_GT(app, 0);
    EXPECT_DOUBLE_EQ(widths.value(QStringLiteral("none")).toDouble(), app);
    EXPECT_DOUBLE_EQ(widths.value(QStringLiteral("sans")).toDouble(), app);
    EXPECT_NE(widths.value(QStringLiteral("serif")).toDouble(), app) << "the measure cannot tell the faces apart";
    EXPECT_DOUBLE_EQ(widths.value(QStringLiteral("heading")).toDouble(), widths.value(QStringLiteral("appHeading")).toDouble());
}
