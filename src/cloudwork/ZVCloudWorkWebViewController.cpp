#include "ZVCloudWorkWebViewController.h"

#include "Font.h"
#include "Label.h"
#include "ReplyCheck.h"
#include "Screen.h"
#include "WebView.h"
#include "ZVCommonFunctions.h"
#include "ZVConfig.h"
#include "ZVHUD.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

ZVCloudWorkWebViewController::ZVCloudWorkWebViewController() = default;

ZVCloudWorkWebViewController::~ZVCloudWorkWebViewController() = default;

bool ZVCloudWorkWebViewController::isAllowedURL(const QUrl& url)
{
    // What the view hands the engine itself (plain text, the empty page) carries no host.
    if (url.scheme() == u"data" || url.toString() == u"about:blank")
        return true;
    if ((url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return false;
    const QString host = url.host().toLower();
    const QString withPort = QStringLiteral("%1:%2").arg(host).arg(url.port(url.scheme() == u"https" ? 443 : 80));
    for (const QString& allowed : ZVConfig::fileHosts())
        if (allowed == host || allowed == withPort)
            return true;
    return false;
}

void ZVCloudWorkWebViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(m_fileName);
    setEdgesForExtendedLayout(0);
    const ui::Size screen = ui::Screen::mainScreen().size();
    m_webView = new ui::WebView(ui::Rect(0, 0, screen.width, screen.height - 64));
    m_webView->setScalesPageToFit(true);
    m_webView->setJavaScriptEnabled(false);
    m_webView->setRequestFilter([](const QUrl& url) { return isAllowedURL(url); });
    m_webView->setNavigationHook([](const QUrl& url, ui::WebNavigationType) { return isAllowedURL(url); });
    view()->addSubview(m_webView);

    // An address that is no valid URL leaves the page empty. One of another host is not loaded
    // either, and the page says why.
    const QUrl url(m_urlStr.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return;
    if (!isAllowedURL(url)) {
        showRefusedHost();
        return;
    }
    // Compared exactly: a server names its text files in lower case.
    if (m_urlStr.endsWith(QLatin1String(".txt"))) {
        loadPlainText(url);
        return;
    }
    m_urlRequest = url;
    m_webView->loadRequest(m_urlRequest);
}

const QString ZVCloudWorkWebViewController::kOtherHostText = QStringLiteral("该文件不在学校的文件服务器上,无法打开");

void ZVCloudWorkWebViewController::showRefusedHost()
{
    m_notice = new ui::Label(ui::Rect(20, 120, m_webView->width() - 40, 60));
    m_notice->setText(kOtherHostText);
    m_notice->setNumberOfLines(0);
    m_notice->setTextAlignment(ui::TextAlignment::Center);
    m_notice->setFont(ui::Font::systemFont(15));
    m_notice->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    view()->addSubview(m_notice);
    ZVHUD::showError(kOtherHostText, view());
}

void ZVCloudWorkWebViewController::loadPlainText(const QUrl& url)
{
    // Fetched off the main thread by the network layer; the page stays empty until it is here.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // A redirect could lead off the file hosts; it is not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    QPointer<ZVCloudWorkWebViewController> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply] {
        reply->deleteLater();
        if (!self || !self->m_webView)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray text = reply->readAll();
        // An empty page, or part of the text shown as the whole, would not say that it failed.
        if (reply->error() != QNetworkReply::NoError || status != 200 || platform::replyCutShort(*reply, text.size())) {
            ZVHUD::showError(QStringLiteral("加载失败"), self->view());
            return;
        }
        // Shown as UTF-8 whatever the server declares, so Chinese text reads as written.
        self->m_webView->loadData(text, QStringLiteral("text/plain"), QStringLiteral("UTF-8"));
    });
}
