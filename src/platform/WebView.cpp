#include "WebView.h"

#include <QPointer>
#include <QWidget>
#include <cmath>

namespace ui {

WebView::WebView(const Rect& frame, QWidget* parent)
    : View(frame, parent)
{
    setBackgroundColor(Qt::white);
    platform::WebContent::Handlers handlers;
    handlers.navigation = [this](const QUrl& url, WebNavigationType type, bool mainFrame) { return decide(url, type, mainFrame); };
    handlers.loadStarted = [this] {
        if (m_refused)
            return;
        m_loading = true;
        ++m_load;
        if (m_delegate)
            m_delegate->webViewDidStartLoad(this);
    };
    handlers.loadFinished = [this](bool ok) {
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
    };
    handlers.contentsSizeChanged = [this] {
        if (m_scalesToFit)
            applyZoom();
        if (m_delegate)
            m_delegate->webViewContentSizeDidChange(this);
    };
    handlers.scrollPositionChanged = [this](const QPointF& p) {
        setBounds({Point{p.x(), p.y()}, size()});
        if (m_delegate)
            m_delegate->webViewDidScroll(this);
    };
    m_content.reset(platform::WebEngine::create(this, std::move(handlers)));
    if (m_content)
        m_content->widget()->setGeometry(0, 0, int(frame.width()), int(frame.height()));
}

WebView::~WebView()
{
    // The engine's view and page go while this view can still hear from them; the measures they
    // still answer then belong to no load.
    ++m_load;
    if (m_content)
        delete m_content->widget();
}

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
    if (m_content)
        m_content->load(url);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseURL)
{
    if (m_content)
        m_content->setHtml(html, baseURL);
}

void WebView::loadData(const QByteArray& data, const QString& mimeType, const QString& encoding, const QUrl& baseURL)
{
    QString type = mimeType;
    if (!encoding.isEmpty())
        type += QStringLiteral(";charset=") + encoding;
    if (m_content)
        m_content->setContent(data, type, baseURL);
}

void WebView::stopLoading()
{
    if (m_content)
        m_content->stop();
}

void WebView::reload()
{
    if (m_content)
        m_content->reload();
}

bool WebView::canGoBack() const
{
    return m_content && m_content->canGoBack();
}

void WebView::goBack()
{
    if (m_content)
        m_content->back();
}

QUrl WebView::url() const
{
    return m_content ? m_content->url() : QUrl();
}

QString WebView::title() const
{
    return m_content ? m_content->title() : QString();
}

void WebView::setScalesPageToFit(bool on)
{
    m_scalesToFit = on;
    applyZoom();
}

// Scaling to fit shrinks a page wider than the view to its width, as the phone does.
// The width comes from the page, in CSS pixels, not from the engine's contents size: that is in
// pixels of the zoom the page was last laid out at, while the zoom factor the engine reports is the
// new one from the moment it is set, so the two disagree until the page is laid out again.
void WebView::applyZoom()
{
    if (!m_content)
        return;
    if (!m_scalesToFit) {
        m_content->setZoomFactor(1.0);
        return;
    }
    m_content->measureWidth([self = QPointer<WebView>(this), load = m_load](double page, double viewport) {
        // A measure of the page before this one would zoom this one to that page's width.
        if (self && self->m_load == load)
            self->fitToWidth(page, viewport);
    });
}

void WebView::fitToWidth(double page, double viewport)
{
    if (!m_content || !m_scalesToFit || width() <= 0)
        return;
    // Only a page wider than its viewport gives its own width (else the viewport's, which the zoom
    // sets); wider than the view too, or a page measured before the view grew would zoom past 1.
    if (page > viewport + 0.5 && page > width() + 0.5) {
        const double zoom = std::max(0.25, width() / page);
        if (std::abs(zoom - m_content->zoomFactor()) > 0.001)
            m_content->setZoomFactor(zoom);
    }
}

Size WebView::contentSize() const
{
    const QSizeF s = m_content ? m_content->contentsSize() : QSizeF();
    return {s.width(), s.height()};
}

Point WebView::contentOffset() const
{
    return bounds().origin;
}

void WebView::evaluateJavaScript(const QString& script, std::function<void(const QVariant&)> callback)
{
    if (m_content)
        m_content->runJavaScript(script, std::move(callback));
}

void WebView::setJavaScriptEnabled(bool on)
{
    if (m_content)
        m_content->setJavaScriptEnabled(on);
}

void WebView::setRequestFilter(RequestFilter filter)
{
    if (m_content)
        m_content->setRequestFilter(std::move(filter));
}

double WebView::zoomFactor() const
{
    return m_content ? m_content->zoomFactor() : 1.0;
}

void WebView::layoutSubviews()
{
    if (m_content && m_content->widget())
        m_content->widget()->setGeometry(0, 0, int(std::lround(width())), int(std::lround(height())));
}

void WebView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    if (m_content && m_content->widget())
        m_content->widget()->setGeometry(0, 0, int(std::lround(width())), int(std::lround(height())));
}

} // namespace ui
