#pragma once
#include "ViewController.h"
#include "WebView.h"

#include <QString>

// One web page, full size, under the title the opener gives it (the about screen's documents,
// the share page of my info).
class ZVBaseWebViewController : public ui::ViewController, public ui::WebViewDelegate {
    Q_OBJECT
public:
    ZVBaseWebViewController() = default;

    QString url() const { return m_url; }
    // Set before the screen is shown; an address that is no valid URL leaves the page blank.
    void setUrl(const QString& url) { m_url = url; }

    ui::WebView* webView() const { return m_webView; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The page may lead only to other web pages: not to local files nor into the app.
    static bool allowsNavigation(const QUrl& url);

private:
    QString m_url;
    ui::WebView* m_webView = nullptr;
};
