#include "ZVBaseWebViewController.h"

#include "Color.h"

void ZVBaseWebViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::colors::lightGray());
    setEdgesForExtendedLayout(ui::RectEdge::None);
    m_webView = new ui::WebView(view()->bounds());
    m_webView->setBackgroundColor(ui::colors::white());
    m_webView->setNavigationHook([](const QUrl& url, ui::WebNavigationType) { return allowsNavigation(url); });
    view()->addSubview(m_webView);
    m_webView->loadURL(m_url);
}

void ZVBaseWebViewController::viewDidLayoutSubviews()
{
    ui::ViewController::viewDidLayoutSubviews();
    // The view has its final size only once it is in the stack: the page fills what is below the bar.
    if (m_webView)
        m_webView->setFrame(view()->bounds());
}

bool ZVBaseWebViewController::allowsNavigation(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // The engine's own blank page comes through here as well.
    return scheme == u"http" || scheme == u"https" || url == QUrl(QStringLiteral("about:blank"));
}
