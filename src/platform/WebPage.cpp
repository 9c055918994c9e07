#include "WebPage.h"

#include "WebSchemes.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

namespace platform {

namespace {
// An app scheme names a message for the app, not a document: nothing is ever served for it.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

WebNavigationType typeOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return WebNavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted: return WebNavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return WebNavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload: return WebNavigationType::Reload;
    default: return WebNavigationType::Other;
    }
}
} // namespace

QWebEngineProfile* WebPage::sharedProfile()
{
    static QWebEngineProfile* profile = [] {
        // Off the record, and kept to the end of the process: pages may outlive any owner we could give it.
        auto* p = new QWebEngineProfile();
        auto* handler = new RefusingSchemeHandler(p);
        for (const QString& scheme : registeredWebSchemes())
            p->installUrlSchemeHandler(scheme.toLatin1(), handler);
        return p;
    }();
    return profile;
}

WebPage::WebPage(QObject* parent)
    : QWebEnginePage(sharedProfile(), parent)
{
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (m_hook)
        return m_hook(url, typeOf(type), isMainFrame);
    return true;
}

} // namespace platform
