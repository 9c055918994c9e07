#pragma once
#include "WebEngine.h"

#include <QPointer>

class QWebEngineView;

namespace platform {

class WebPage;

// The module's page in a widget: an engine view showing a WebPage, behind the interface the
// platform's web view knows.
class WebEngineContent : public WebContent {
public:
    WebEngineContent(QWidget* parent, Handlers handlers);
    ~WebEngineContent() override;

    QWidget* widget() const override;
    void load(const QUrl& url) override;
    void setHtml(const QString& html, const QUrl& baseURL) override;
    void setContent(const QByteArray& data, const QString& mimeType, const QUrl& baseURL) override;
    void stop() override;
    void reload() override;
    bool canGoBack() const override;
    void back() override;
    QUrl url() const override;
    QString title() const override;
    double zoomFactor() const override;
    void setZoomFactor(double factor) override;
    QSizeF contentsSize() const override;
    void measureWidth(std::function<void(double page, double viewport)> answer) override;
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> callback) override;
    void setJavaScriptEnabled(bool on) override;
    void setRequestFilter(std::function<bool(const QUrl& url)> filter) override;

private:
    // Guarded: the engine's views and pages end before the application object, which may be
    // before a web view still open in a window.
    QPointer<QWebEngineView> m_view;
    QPointer<WebPage> m_page;
    bool m_scriptsOff = false;
};

} // namespace platform

// The module's entry point (platform::WebEngine::kCreate).
extern "C" Q_DECL_EXPORT platform::WebContent* zarvoCreateWebContent(QWidget* parent, platform::WebContent::Handlers handlers,
                                                                     const QStringList& schemes, const QString& fontFamily);
