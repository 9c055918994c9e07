#pragma once
// The web engine is by far the largest library the app uses: loading and relocating it cost a
// start more than everything else together, and no first screen shows a web page. So it lives
// in a module of its own (src/web) that the first web view loads; nothing else links it.
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

namespace platform {

// How a navigation came about, as the web view's delegate is told.
enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// One page of the engine in a widget, as the module makes it. When the engine has ended (it
// ends with the application object) the calls do nothing and the answers are empty.
class WebContent {
public:
    struct Handlers {
        // Asked before every navigation; false refuses it.
        std::function<bool(const QUrl& url, WebNavigationType type, bool isMainFrame)> navigation;
        std::function<void()> loadStarted;
        std::function<void(bool ok)> loadFinished;
        std::function<void()> contentsSizeChanged;
        std::function<void(const QPointF& position)> scrollPositionChanged;
    };

    virtual ~WebContent() = default;
    // The engine's view, a child of the parent the content was made for.
    virtual QWidget* widget() const = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseURL) = 0;
    virtual void setContent(const QByteArray& data, const QString& mimeType, const QUrl& baseURL) = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual bool canGoBack() const = 0;
    virtual void back() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual double zoomFactor() const = 0;
    virtual void setZoomFactor(double factor) = 0;
    // In pixels of the zoom the page was last laid out at, which may lag behind zoomFactor().
    virtual QSizeF contentsSize() const = 0;
    // The width of the page's scrolling area and of its viewport, in CSS pixels, as the page is
    // laid out when it answers (later). Where the page is wider than its viewport, its width is its
    // own, whatever the zoom; where it is not, both are the viewport's. Answers (0, 0) when there
    // is no page to measure, and nothing once the engine has ended.
    virtual void measureWidth(std::function<void(double page, double viewport)> answer) = 0;
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> callback) = 0;
    // Off: the page's own scripts never run; the app's scripts still run, in a world of their own
    // that shares the page's document.
    virtual void setJavaScriptEnabled(bool on) = 0;
    // Asked for every request the page makes (documents, frames, pictures, styles); false blocks it.
    virtual void setRequestFilter(std::function<bool(const QUrl& url)> filter) = 0;
};

// Loads the module on first use.
class WebEngine {
public:
    // The module's entry point (Module::Entry::WebContent, installed by the program). A page that
    // names no font is set in `fontFamily`, the face of the rest of the app.
    using Create = WebContent* (*)(QWidget* parent, WebContent::Handlers handlers, const QStringList& schemes,
                                   const QString& fontFamily);

    // nullptr (with a warning) when the module cannot be loaded.
    static WebContent* create(QWidget* parent, WebContent::Handlers handlers);

    // Tests put a stand-in behind create(), to report in orders the engine seldom takes; an empty
    // factory restores the engine.
    using Factory = std::function<WebContent*(QWidget* parent, WebContent::Handlers handlers)>;
    static void setFactoryForTesting(Factory factory);
};

} // namespace platform
