#pragma once
#include "WebEngine.h"

#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>

class QWebEngineProfile;

namespace platform {

// A page of the web view. Every navigation, the app's own link schemes included, goes through
// the navigation hook first; a false answer refuses it and the page stays as it was.
class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    using NavigationHook = std::function<bool(const QUrl& url, WebNavigationType type, bool isMainFrame)>;

    explicit WebPage(QObject* parent = nullptr);
    ~WebPage() override;
    void setNavigationHook(NavigationHook hook) { m_hook = std::move(hook); }

    // The app's link schemes; they reach the engine with the first page, before its context
    // starts (later ones are too late for it).
    static void setSchemes(const QStringList& schemes);
    // The face of the text of a page that names none (or names the generic sans-serif): the
    // engine's own default is a serif one.
    static void setDefaultFontFamily(const QString& family);

    // The profile every web view shares: kept in memory, with a handler for each registered
    // app scheme (an address of one that is let through loads nothing).
    static QWebEngineProfile* sharedProfile();

    // Ends every live page and then the shared profile.
    // The engine's own context ends with the application object, before the application
    // deletes the windows still open; a page ended after that touches a dead context. This
    // runs by itself just before the context ends, and may be called earlier.
    static void endAll();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    NavigationHook m_hook;
};

} // namespace platform
