#pragma once
#include "ViewController.h"
#include "WebView.h"

#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace ui {
class Label;
} // namespace ui

// One file attached to a homework or an answer, shown in a web view under its file name.
// Openers outside this folder make it by class name and set the two properties by name
// ("urlStr", "fileName") before pushing it.
//
// The files are uploaded by users, so the page is shown as a document, never as a program: its
// scripts do not run, and it loads nothing (itself, frames, pictures, styles) from a host other
// than the configured file hosts.
class ZVCloudWorkWebViewController : public ui::ViewController {
    Q_OBJECT
    Q_PROPERTY(QString urlStr READ urlStr WRITE setUrlStr)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName)
public:
    ZVCloudWorkWebViewController();
    ~ZVCloudWorkWebViewController() override;

    QString urlStr() const { return m_urlStr; }
    void setUrlStr(const QString& urlStr) { m_urlStr = urlStr; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    // The request built for a document that is not plain text (empty before the view loads,
    // and for a plain-text document).
    QUrl urlRequest() const { return m_urlRequest; }
    ui::WebView* webView() const { return m_webView; }

    // Whether the document view may load this address: a page of one of the file hosts, or the
    // data it was handed itself.
    static bool isAllowedURL(const QUrl& url);
    // What the page says in place of a document of a host it does not load.
    static const QString kOtherHostText;
    // That notice on the page (nullptr when the document was loaded).
    ui::Label* notice() const { return m_notice; }

    void viewDidLoad() override;

private:
    void loadPlainText(const QUrl& url);
    void showRefusedHost();

    QString m_urlStr;
    QString m_fileName;
    QUrl m_urlRequest;
    QPointer<ui::WebView> m_webView;
    QNetworkAccessManager* m_network = nullptr;
    ui::Label* m_notice = nullptr;
};
