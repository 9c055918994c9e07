#pragma once
#include <QUrl>
#include <QWebEnginePage>
#include <functional>

class QWebEngineProfile;

namespace platform {

// How a navigation came about, as the web view's delegate is told.
enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// A page of the web view. Every navigation, the app's own link schemes included, goes through
// the navigation hook first; a false answer refuses it and the page stays as it was.
class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    using NavigationHook = std::function<bool(const QUrl& url, WebNavigationType type, bool isMainFrame)>;

    explicit WebPage(QObject* parent = nullptr);
    void setNavigationHook(NavigationHook hook) { m_hook = std::move(hook); }

    // The profile every web view shares: kept in memory, with a handler for each registered
    // app scheme (an address of one that is let through loads nothing).
    static QWebEngineProfile* sharedProfile();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    NavigationHook m_hook;
};

} // namespace platform
