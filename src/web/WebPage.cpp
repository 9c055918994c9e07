#include "WebPage.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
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
QSet<WebPage*>& livePages()
{
    static QSet<WebPage*> pages;
    return pages;
}

QPointer<QWebEngineProfile>& profileSlot()
{
    static QPointer<QWebEngineProfile> profile;
    return profile;
}

QStringList& schemeList()
{
    static QStringList list;
    return list;
}

QString& defaultFamily()
{
    static QString family;
    return family;
}

void applyDefaultFamily(QWebEngineProfile* profile)
{
    if (defaultFamily().isEmpty())
        return;
    for (auto which : {QWebEngineSettings::StandardFont, QWebEngineSettings::SansSerifFont})
        profile->settings()->setFontFamily(which, defaultFamily());
}
} // namespace

void WebPage::setDefaultFontFamily(const QString& family)
{
    defaultFamily() = family;
    if (profileSlot())
        applyDefaultFamily(profileSlot());
}

void WebPage::setSchemes(const QStringList& schemes)
{
    if (profileSlot())
        return;
    for (const QString& name : schemes) {
        const QString lower = name.toLower();
        if (lower.isEmpty() || schemeList().contains(lower))
            continue;
        QWebEngineUrlScheme scheme(lower.toLatin1());
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        // Not a local scheme: the pages that talk back come from web sites, and a web page may
        // not navigate to a local scheme. Nothing is ever served for it (RefusingSchemeHandler).
        scheme.setFlags({});
        QWebEngineUrlScheme::registerScheme(scheme);
        schemeList().append(lower);
    }
}

QWebEngineProfile* WebPage::sharedProfile()
{
    QPointer<QWebEngineProfile>& slot = profileSlot();
    if (!slot) {
        // Off the record. Making it starts the engine's context, which registers its own end
        // with the application object; routines added later run earlier, so ours comes next
        // and ends every page while the context still lives.
        auto* p = new QWebEngineProfile();
        // A phone's web view has no scroll bars with arrow buttons beside its pages: they
        // scroll by touch and wheel alone.
        p->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        applyDefaultFamily(p);
        auto* handler = new RefusingSchemeHandler(p);
        for (const QString& scheme : schemeList())
            p->installUrlSchemeHandler(scheme.toLatin1(), handler);
        slot = p;
        qAddPostRoutine(&WebPage::endAll);
    }
    return slot;
}

void WebPage::endAll()
{
    // The engine views stay (they belong to their windows); a view whose page has ended shows
    // nothing and no longer touches the engine.
    while (!livePages().isEmpty())
        delete *livePages().begin();
    delete profileSlot().data();
}

WebPage::WebPage(QObject* parent)
    : QWebEnginePage(sharedProfile(), parent)
{
    livePages().insert(this);
}

WebPage::~WebPage()
{
    livePages().remove(this);
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (m_hook)
        return m_hook(url, typeOf(type), isMainFrame);
    return true;
}

} // namespace platform
