#pragma once
#include "View.h"
#include "WebEngine.h"

#include <QUrl>
#include <functional>
#include <memory>

namespace ui {

class WebView;
using platform::WebNavigationType;

// What a web view asks of and tells its delegate; every method is optional.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every navigation, links of the app's own schemes included; false refuses it
    // and the page stays as it is (a refused navigation reports neither start nor end).
    virtual bool shouldStartLoadWithRequest(WebView*, const QUrl&, WebNavigationType) { return true; }
    virtual void webViewDidStartLoad(WebView*) {}
    virtual void webViewDidFinishLoad(WebView*) {}
    virtual void didFailLoadWithError(WebView*, const QString& /*error*/) {}
    // The page's content size or scroll position changed.
    virtual void webViewContentSizeDidChange(WebView*) {}
    virtual void webViewDidScroll(WebView*) {}
};

// A web page as a view, on the Qt web engine (loaded with the first web view). It loads an
// address, an HTML text or data of a given type, and reports the start and end of each load, the
// content's size and scrolling.
// Its bounds origin follows the page's scroll position, so subviews added to it are placed in
// page coordinates and scroll with the page (a button under the end of the page).
class WebView : public View {
    Q_OBJECT
public:
    explicit WebView(const Rect& frame = {}, QWidget* parent = nullptr);
    ~WebView() override;

    WebViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(WebViewDelegate* delegate) { m_delegate = delegate; }
    // Asked after the delegate (both must agree); for screens that only need the one question.
    using NavigationHook = std::function<bool(const QUrl&, WebNavigationType)>;
    void setNavigationHook(NavigationHook hook) { m_hook = std::move(hook); }

    // A text that is no valid address loads nothing (the page stays blank).
    void loadRequest(const QUrl& url);
    void loadURL(const QString& address) { loadRequest(QUrl(address.trimmed())); }
    void loadHTMLString(const QString& html, const QUrl& baseURL = {});
    void loadData(const QByteArray& data, const QString& mimeType, const QString& encoding, const QUrl& baseURL = {});
    void stopLoading();
    void reload();
    bool canGoBack() const;
    void goBack();
    bool isLoading() const { return m_loading; }
    QUrl url() const;
    QString title() const;

    bool scalesPageToFit() const { return m_scalesToFit; }
    void setScalesPageToFit(bool on);

    // In points; known once the page has laid out (after webViewDidFinishLoad).
    Size contentSize() const;
    double contentHeight() const { return contentSize().height; }
    Point contentOffset() const;

    void evaluateJavaScript(const QString& script, std::function<void(const QVariant&)> callback = {});
    // Off: the page's own scripts never run (evaluateJavaScript still reads and changes its document).
    void setJavaScriptEnabled(bool on);
    // Asked for every request the page makes, pictures and styles included; false blocks it.
    using RequestFilter = std::function<bool(const QUrl&)>;
    void setRequestFilter(RequestFilter filter);

    // The page's zoom: 1, or less while a wide page is scaled to fit.
    double zoomFactor() const;
    void layoutSubviews() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool decide(const QUrl& url, WebNavigationType type, bool mainFrame);
    void applyZoom();
    void fitToWidth(double page, double viewport);

    std::unique_ptr<platform::WebContent> m_content;
    WebViewDelegate* m_delegate = nullptr;
    NavigationHook m_hook;
    bool m_loading = false;
    bool m_refused = false;
    bool m_scalesToFit = false;
    // Counts the loads started, so that a page's measure that comes after the next load started
    // is known as the earlier page's.
    quint64 m_load = 0;
};

} // namespace ui
