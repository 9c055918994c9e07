#include "WebEngineContent.h"

#include "WebPage.h"

#include <QQuickWindow>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace platform {

namespace {
// Owned by its page; the page asks it on the main thread before each request goes out.
class WebRequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    WebRequestFilter(std::function<bool(const QUrl&)> filter, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), m_filter(std::move(filter)) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (m_filter && !m_filter(info.requestUrl()))
            info.block(true);
    }

private:
    std::function<bool(const QUrl&)> m_filter;
};
} // namespace

WebEngineContent::WebEngineContent(QWidget* parent, Handlers handlers)
{
    m_view = new QWebEngineView(parent);
    m_page = new WebPage(m_view);
    m_view->setPage(m_page);
    m_page->setNavigationHook(std::move(handlers.navigation));
    QObject::connect(m_page, &QWebEnginePage::loadStarted, m_view, std::move(handlers.loadStarted));
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, std::move(handlers.loadFinished));
    QObject::connect(m_page, &QWebEnginePage::contentsSizeChanged, m_view, std::move(handlers.contentsSizeChanged));
    QObject::connect(m_page, &QWebEnginePage::scrollPositionChanged, m_view, std::move(handlers.scrollPositionChanged));
}

WebEngineContent::~WebEngineContent() = default;

QWidget* WebEngineContent::widget() const { return m_view; }

void WebEngineContent::load(const QUrl& url)
{
    if (m_page)
        m_page->load(url);
}

void WebEngineContent::setHtml(const QString& html, const QUrl& baseURL)
{
    if (m_page)
        m_page->setHtml(html, baseURL);
}

void WebEngineContent::setContent(const QByteArray& data, const QString& mimeType, const QUrl& baseURL)
{
    if (m_page)
        m_page->setContent(data, mimeType, baseURL);
}

void WebEngineContent::stop()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Stop);
}

void WebEngineContent::reload()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Reload);
}

bool WebEngineContent::canGoBack() const { return m_page && m_page->history()->canGoBack(); }

void WebEngineContent::back()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Back);
}

QUrl WebEngineContent::url() const { return m_page ? m_page->url() : QUrl(); }

QString WebEngineContent::title() const { return m_page ? m_page->title() : QString(); }

double WebEngineContent::zoomFactor() const { return m_page ? m_page->zoomFactor() : 1.0; }

void WebEngineContent::setZoomFactor(double factor)
{
    if (m_page)
        m_page->setZoomFactor(factor);
}

QSizeF WebEngineContent::contentsSize() const { return m_page ? m_page->contentsSize() : QSizeF(); }

void WebEngineContent::measureWidth(std::function<void(double page, double viewport)> answer)
{
    if (!m_page)
        return;
    // The scrolling element is the root in a standard page and the body in a quirks-mode one.
    // Measured in the app's own world, which runs with the page's scripts off and which the
    // page's scripts cannot change.
    static const QString script = QStringLiteral("(function(){var e=document.scrollingElement||document.documentElement;"
                                                 "return e?[e.scrollWidth,e.clientWidth]:[0,0];})()");
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [answer = std::move(answer)](const QVariant& v) {
        // An answer the page could not give (it went, or its document was replaced) is empty.
        const QVariantList widths = v.toList();
        answer(widths.value(0).toDouble(), widths.value(1).toDouble());
    });
}

void WebEngineContent::runJavaScript(const QString& script, std::function<void(const QVariant&)> callback)
{
    if (!m_page)
        return;
    // With the page's scripts off the main world runs nothing, the app's scripts included.
    const quint32 world = m_scriptsOff ? QWebEngineScript::ApplicationWorld : QWebEngineScript::MainWorld;
    if (callback)
        m_page->runJavaScript(script, world, [callback = std::move(callback)](const QVariant& v) { callback(v); });
    else
        m_page->runJavaScript(script, world);
}

void WebEngineContent::setJavaScriptEnabled(bool on)
{
    m_scriptsOff = !on;
    if (m_page)
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
}

void WebEngineContent::setRequestFilter(std::function<bool(const QUrl& url)> filter)
{
    if (!m_page)
        return;
    // The page does not own its interceptor; parenting it to the page ends both together.
    m_page->setUrlRequestInterceptor(filter ? new WebRequestFilter(std::move(filter), m_page) : nullptr);
}

} // namespace platform

platform::WebContent* zarvoCreateWebContent(QWidget* parent, platform::WebContent::Handlers handlers, const QStringList& schemes,
                                            const QString& fontFamily)
{
    // The engine's view draws its page with Qt Quick. On a graphics device, it would be a texture
    // that the app's window can only show by being made anew as an OpenGL window, black until
    // its first frame, the moment the first page opens. Drawn in software, the page is a picture
    // the window paints as it paints everything else. Chosen before the engine makes its first
    // Qt Quick window, which the first content here does.
    static const bool software = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    (void)software;
    platform::WebPage::setSchemes(schemes);
    platform::WebPage::setDefaultFontFamily(fontFamily);
    return new platform::WebEngineContent(parent, std::move(handlers));
}
