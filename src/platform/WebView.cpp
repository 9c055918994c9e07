#include "WebView.h"

#include <QWebEngineHistory>
#include <QWebEngineView>

namespace ui {

WebView::WebView(const Rect& frame, QWidget* parent)
    : View(frame, parent)
{
    setBackgroundColor(Qt::white);
    m_view = new QWebEngineView(this);
    m_page = new platform::WebPage(m_view);
    m_view->setPage(m_page);
    m_view->setGeometry(0, 0, int(frame.width()), int(frame.height()));
    m_page->setNavigationHook([this](const QUrl& url, WebNavigationType type, bool mainFrame) {
        return decide(url, type, mainFrame);
    });
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        if (m_refused)
            return;
        m_loading = true;
        if (m_delegate)
            m_delegate->webViewDidStartLoad(this);
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (m_refused) {
            // The engine ends a refused navigation as a failed load; the page did not change.
            m_refused = false;
            return;
        }
        m_loading = false;
        applyZoom();
        if (!m_delegate)
            return;
        if (ok)
            m_delegate->webViewDidFinishLoad(this);
        else
            m_delegate->didFailLoadWithError(this, QStringLiteral("load failed"));
    });
    connect(m_page, &QWebEnginePage::contentsSizeChanged, this, [this] {
        if (m_scalesToFit)
            applyZoom();
        if (m_delegate)
            m_delegate->webViewContentSizeDidChange(this);
    });
    connect(m_page, &QWebEnginePage::scrollPositionChanged, this, [this](const QPointF& p) {
        setBounds({Point{p.x(), p.y()}, size()});
        if (m_delegate)
            m_delegate->webViewDidScroll(this);
    });
}

WebView::~WebView() = default;

bool WebView::decide(const QUrl& url, WebNavigationType type, bool mainFrame)
{
    bool allow = true;
    if (m_delegate)
        allow = m_delegate->shouldStartLoadWithRequest(this, url, type);
    if (allow && m_hook)
        allow = m_hook(url, type);
    if (!allow && mainFrame)
        m_refused = true;
    return allow;
}

void WebView::loadRequest(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return;
    m_page->load(url);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseURL)
{
    m_page->setHtml(html, baseURL);
}

void WebView::loadData(const QByteArray& data, const QString& mimeType, const QString& encoding, const QUrl& baseURL)
{
    QString type = mimeType;
    if (!encoding.isEmpty())
        type += QStringLiteral(";charset=") + encoding;
    m_page->setContent(data, type, baseURL);
}

void WebView::stopLoading()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

void WebView::reload()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

bool WebView::canGoBack() const
{
    return m_page->history()->canGoBack();
}

void WebView::goBack()
{
    m_page->triggerAction(QWebEnginePage::Back);
}

QUrl WebView::url() const
{
    return m_page->url();
}

QString WebView::title() const
{
    return m_page->title();
}

void WebView::setScalesPageToFit(bool on)
{
    m_scalesToFit = on;
    applyZoom();
}

// Scaling to fit shrinks a page wider than the view to its width, as the phone does.
void WebView::applyZoom()
{
    if (!m_scalesToFit) {
        m_page->setZoomFactor(1.0);
        return;
    }
    const double pageWidth = m_page->contentsSize().width() / std::max(0.01, m_page->zoomFactor());
    if (pageWidth > width() + 0.5 && width() > 0) {
        const double zoom = std::max(0.25, width() / pageWidth);
        if (std::abs(zoom - m_page->zoomFactor()) > 0.001)
            m_page->setZoomFactor(zoom);
    }
}

Size WebView::contentSize() const
{
    const QSizeF s = m_page->contentsSize();
    return {s.width(), s.height()};
}

Point WebView::contentOffset() const
{
    return bounds().origin;
}

void WebView::evaluateJavaScript(const QString& script, std::function<void(const QVariant&)> callback)
{
    if (callback)
        m_page->runJavaScript(script, [callback = std::move(callback)](const QVariant& v) { callback(v); });
    else
        m_page->runJavaScript(script);
}

void WebView::layoutSubviews()
{
    if (m_view)
        m_view->setGeometry(0, 0, int(std::lround(width())), int(std::lround(height())));
}

void WebView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(0, 0, int(std::lround(width())), int(std::lround(height())));
}

} // namespace ui
