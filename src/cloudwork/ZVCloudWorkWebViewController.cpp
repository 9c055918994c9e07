#include "ZVCloudWorkWebViewController.h"

#include "Application.h"
#include "Button.h"
#include "Dispatch.h"
#include "FileWriter.h"
#include "GestureRecognizer.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NSStringFile.h"
#include "PdfView.h"
#include "ReplyCheck.h"
#include "Screen.h"
#include "WebView.h"
#include "ZVCommonFunctions.h"
#include "ZVConfig.h"
#include "ZVFileLocalPath.h"
#include "ZVHUD.h"
#include "ZVReloadPageView.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

namespace {

// A larger download is not taken: nothing here would show it in a reasonable time.
constexpr qint64 kDownloadLimit = qint64(100) * 1024 * 1024;

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QString::asprintf("%.1f KB", double(bytes) / 1024.0);
    return QString::asprintf("%.1f MB", double(bytes) / (1024.0 * 1024.0));
}

QString iconName(const QString& extension)
{
    const QString e = extension.toLower();
    if (QStringList{QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("pps"), QStringLiteral("ppsx"),
                    QStringLiteral("odp")}
            .contains(e))
        return QStringLiteral("file_type_ppt");
    if (QStringList{QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("odt"), QStringLiteral("rtf")}.contains(e))
        return QStringLiteral("file_type_word");
    if (QStringList{QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ods")}.contains(e))
        return QStringLiteral("file_type_excel");
    if (e == u"pdf")
        return QStringLiteral("file_type_pdf");
    if (e == u"txt")
        return QStringLiteral("file_type_txt");
    return QStringLiteral("file_type_other");
}

// What the content's first bytes say it is, whatever its name says.
bool looksLikePdf(const QByteArray& bytes) { return bytes.left(1024).contains("%PDF-"); }
bool looksLikeZip(const QByteArray& bytes) { return bytes.startsWith("PK\x03\x04"); }
bool looksLikeOldOffice(const QByteArray& bytes) { return bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"); }
// A zip archive ends with its directory: one without it was cut or damaged, and no office
// program reads it.
bool zipHasDirectory(const QByteArray& bytes) { return bytes.right(65557).contains("PK\x05\x06"); }

QString safeName(QString name)
{
    name.replace(u'/', u'_').replace(u'\\', u'_');
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("document") : name.left(120);
}

// The page under the title bar.
ui::Rect contentFrame()
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    return ui::Rect(0, 0, screen.width, screen.height - 64);
}

} // namespace

const QString ZVCloudWorkWebViewController::kLoadingText = QStringLiteral("加载中...");
const QString ZVCloudWorkWebViewController::kOpeningText = QStringLiteral("正在打开…");
const QString ZVCloudWorkWebViewController::kUnsupportedText = QStringLiteral("此文件暂不支持预览");
const QString ZVCloudWorkWebViewController::kCorruptText = QStringLiteral("文件已损坏,无法预览");
const QString ZVCloudWorkWebViewController::kEmptyText = QStringLiteral("文件内容为空");
const QString ZVCloudWorkWebViewController::kFailedText = QStringLiteral("加载失败");
const QString ZVCloudWorkWebViewController::kTryAgainText = ZVReloadPageView::tryAgainText();
const QString ZVCloudWorkWebViewController::kInterruptedText = QStringLiteral("文件打开失败,请重试");
const QString ZVCloudWorkWebViewController::kTooLargeText = QStringLiteral("文件过大,无法预览");
const QString ZVCloudWorkWebViewController::kOpenElsewhereTitle = QStringLiteral("用其他应用打开");

ZVCloudWorkWebViewController::ZVCloudWorkWebViewController() = default;

ZVCloudWorkWebViewController::~ZVCloudWorkWebViewController() { stopWork(); }

void ZVCloudWorkWebViewController::didMoveToParentViewController(ui::ViewController* parent)
{
    ui::ViewController::didMoveToParentViewController(parent);
    if (!parent)
        stopWork();
}

void ZVCloudWorkWebViewController::stopWork()
{
    // A page closed before its document came ends the download and the converter at once,
    // rather than leaving them to run for nobody.
    m_closed = true;
    if (m_conversion)
        m_conversion->cancel();
    if (m_pdfLoading)
        m_pdfLoading->cancel();
    if (m_download)
        m_download->abort();
}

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

ZVCloudWorkWebViewController::Kind ZVCloudWorkWebViewController::kindOf(const QString& extension)
{
    const QString e = extension.toLower();
    if (e == u"pdf")
        return Kind::Pdf;
    if (platform::DocumentConverter::converts(e))
        return Kind::Office;
    // What the web engine shows itself; an address without an extension is taken for a page.
    static const QStringList pages{QString(),
                                   QStringLiteral("html"),
                                   QStringLiteral("htm"),
                                   QStringLiteral("xhtml"),
                                   QStringLiteral("txt"),
                                   QStringLiteral("png"),
                                   QStringLiteral("jpg"),
                                   QStringLiteral("jpeg"),
                                   QStringLiteral("gif"),
                                   QStringLiteral("bmp"),
                                   QStringLiteral("webp"),
                                   QStringLiteral("svg")};
    return pages.contains(e) ? Kind::Page : Kind::Other;
}

platform::DocumentConverter ZVCloudWorkWebViewController::converter()
{
    return platform::DocumentConverter(ZVFileLocalPath::getDocumentCachePath());
}

QString ZVCloudWorkWebViewController::extension() const
{
    const QString fromAddress = QFileInfo(QUrl(m_urlStr.trimmed()).path()).suffix();
    return fromAddress.isEmpty() ? QFileInfo(m_fileName).suffix() : fromAddress;
}

void ZVCloudWorkWebViewController::makeWebView()
{
    m_webView = new ui::WebView(contentFrame());
    m_webView->setScalesPageToFit(true);
    m_webView->setJavaScriptEnabled(false);
    m_webView->setRequestFilter([](const QUrl& url) { return isAllowedURL(url); });
    m_webView->setNavigationHook([](const QUrl& url, ui::WebNavigationType) { return isAllowedURL(url); });
    view()->addSubview(m_webView);
}

void ZVCloudWorkWebViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(m_fileName);
    setEdgesForExtendedLayout(0);
    view()->setBackgroundColor(Qt::white);

    // An address that is no valid URL leaves the page empty. One of another host is not loaded
    // either, and the page says why.
    const QUrl url(m_urlStr.trimmed(), QUrl::StrictMode);
    const Kind kind = kindOf(extension());
    if (!url.isValid() || !isAllowedURL(url) || kind == Kind::Page) {
        makeWebView();
        if (!url.isValid())
            return;
        if (!isAllowedURL(url)) {
            showRefusedHost();
            return;
        }
        // Compared exactly: a server names its text files in lower case.
        if (m_urlStr.endsWith(QLatin1String(".txt"))) {
            m_textLoad.setUp(view(), view(), 0);
            loadPlainText();
            return;
        }
        m_urlRequest = url;
        m_webView->loadRequest(m_urlRequest);
        return;
    }
    // The converter starts while the document comes, if it is not running yet.
    if (kind == Kind::Office && platform::DocumentConverter::isAvailable())
        converter().start();
    downloadDocument(url, kind);
}

const QString ZVCloudWorkWebViewController::kOtherHostText = QStringLiteral("该文件不在学校的文件服务器上,无法打开");

ui::Label* ZVCloudWorkWebViewController::addCentredLabel(const QString& text, double top, double height, double fontSize,
                                                         const QString& colour)
{
    auto* label = new ui::Label(ui::Rect(20, top, contentFrame().width() - 40, height));
    label->setText(text);
    label->setNumberOfLines(0);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(ZVColorFromHexString(colour));
    view()->addSubview(label);
    return label;
}

void ZVCloudWorkWebViewController::showNotice(const QString& text, double top, const QString& colour)
{
    m_notice = addCentredLabel(text, top, 60, 15, colour);
}

void ZVCloudWorkWebViewController::showRefusedHost()
{
    showNotice(kOtherHostText, 120, QStringLiteral("#999999"));
    ZVHUD::showError(kOtherHostText, view());
}

void ZVCloudWorkWebViewController::loadPlainText()
{
    // Fetched off the main thread by the network layer; the page stays empty until it is here,
    // under the busy message.
    const quint64 seq = m_textLoad.start(view());
    const QUrl url(m_urlStr.trimmed(), QUrl::StrictMode);
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // A redirect could lead off the file hosts; it is not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    QPointer<ZVCloudWorkWebViewController> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply, seq] {
        reply->deleteLater();
        if (!self || !self->m_textLoad.answered(seq) || !self->m_webView)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray text = reply->readAll();
        // An empty page, or part of the text shown as the whole, would not say that it failed.
        if (reply->error() != QNetworkReply::NoError || status != 200 || platform::replyCutShort(*reply, text.size())) {
            // The empty page says it too, and a tap on it fetches the text again.
            self->m_textLoad.failed(kFailedText);
            return;
        }
        // Shown as UTF-8 whatever the server declares, so Chinese text reads as written.
        self->m_webView->loadData(text, QStringLiteral("text/plain"), QStringLiteral("UTF-8"));
    });
}

// ---- Documents shown as pages ------------------------------------------------------------------

QList<ui::View*> ZVCloudWorkWebViewController::addFileHeading()
{
    const double width = contentFrame().width();
    auto* icon = new ui::ImageView(ui::Rect((width - 64) / 2, 90, 64, 64));
    icon->setImageNamed(iconName(extension()));
    view()->addSubview(icon);
    ui::Label* name = addCentredLabel(m_fileName, 168, 44, 16, QStringLiteral("#333333"));
    name->setNumberOfLines(2);
    return {icon, name};
}

void ZVCloudWorkWebViewController::downloadDocument(const QUrl& url, Kind kind)
{
    ZVHUD::showMessage(kLoadingText, view());
    // A wait of seconds (a download, a conversion) says what it is for, so that it never looks
    // like a page that hangs.
    for (ui::View* shown : addFileHeading())
        m_opening.append(shown);
    m_opening.append(addCentredLabel(kOpeningText, 214, 20, 14, QStringLiteral("#666666")));
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    m_download = reply;
    auto tooLarge = std::make_shared<bool>(false);
    const auto endOver = [reply, tooLarge](qint64 bytes) {
        if (bytes > kDownloadLimit && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    };
    // Ended as soon as its size is said, and otherwise once what came is over the limit: Qt
    // tells the progress of a download at most so often, and not at all until more comes.
    connect(reply, &QNetworkReply::metaDataChanged, this,
            [reply, endOver] { endOver(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()); });
    connect(reply, &QNetworkReply::downloadProgress, this,
            [endOver](qint64 received, qint64 total) { endOver(std::max(received, total)); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, kind, tooLarge] {
        reply->deleteLater();
        m_download = nullptr;
        if (m_closed)
            return;
        if (*tooLarge) {
            showNotShown(State::TooLarge);
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = reply->readAll();
        if (reply->error() != QNetworkReply::NoError || status != 200 || platform::replyCutShort(*reply, bytes.size())) {
            // A document that did not come whole (no answer, part of it, the school's own
            // failure) may come at the next try; any other answer (none such, or a redirect,
            // which is not followed) is final.
            const bool mayComeNextTime = status == 0 || status == 200 || status >= 500;
            showNotShown(mayComeNextTime ? State::Lost : State::Failed);
            return;
        }
        documentArrived(bytes, kind);
    });
}

void ZVCloudWorkWebViewController::documentArrived(const QByteArray& bytes, Kind kind)
{
    m_size = bytes.size();
    if (bytes.isEmpty()) {
        showNotShown(State::Empty);
        return;
    }
    // Kept under its own name, which the application it may be handed to shows.
    QString name = safeName(m_fileName.isEmpty() ? QFileInfo(QUrl(m_urlStr).path()).fileName() : m_fileName);
    if (QFileInfo(name).suffix().compare(extension(), Qt::CaseInsensitive) != 0)
        name += u'.' + extension();
    const QString downloads = NSStringFile::createSubFolder(converter().folder(), QStringLiteral("downloads"));
    // Hashing and writing a document of many megabytes would hold the page still: done beside it,
    // under the busy message that is already up.
    QPointer<ZVCloudWorkWebViewController> self(this);
    platform::dispatch::global([self, bytes, kind, name, downloads] {
        const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        const QString folder = downloads + u'/' + QString::fromLatin1(hash.left(16));
        QString copyPath = folder + u'/' + name;
        // Whole or not at all: a copy cut short by a full disk would be shown, converted or
        // handed on as the document, and would hold the disk until the next open.
        QString why;
        if (!platform::FileWriter::writeFile(copyPath, bytes, &why)) {
            qWarning("document not stored: %s", qPrintable(why));
            QDir().rmdir(folder);
            copyPath.clear();
        }
        // Downloads of documents opened long ago go, a few dozen being kept.
        const QFileInfoList kept = QDir(downloads).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time);
        for (qsizetype i = 32; i < kept.size(); ++i)
            QDir(kept[i].filePath()).removeRecursively();
        platform::dispatch::main([self, bytes, kind, hash, copyPath] {
            if (!self || self->m_closed)
                return;
            self->m_localCopy = copyPath;
            // The disk, not the document nor the school, failed: another try may well show it.
            if (copyPath.isEmpty())
                self->showNotShown(State::Interrupted);
            else
                self->documentStored(bytes, kind, hash);
        });
    });
}

void ZVCloudWorkWebViewController::documentStored(const QByteArray& bytes, Kind kind, const QByteArray& hash)
{
    switch (kind) {
    case Kind::Pdf:
        if (!looksLikePdf(bytes))
            showNotShown(State::Unsupported);
        else
            showPdf(m_localCopy, [this] { showNotShown(State::Corrupt); });
        return;
    case Kind::Office: {
        // Rich text is taken only under the names that hold it (and read as what it is), and an
        // .rtf only when it is rich text; anything else under an office name is a package or an
        // old Office file.
        const bool richText = platform::DocumentConverter::isRichText(bytes);
        const bool taken = richText
            ? platform::DocumentConverter::holdsRichText(extension())
            : (extension().compare(u"rtf", Qt::CaseInsensitive) != 0 && (looksLikeZip(bytes) || looksLikeOldOffice(bytes)));
        if (!taken)
            showNotShown(State::Unsupported);
        else if (looksLikeZip(bytes) && !zipHasDirectory(bytes))
            showNotShown(State::Corrupt);
        else
            convertDocument(m_urlStr.trimmed() + u'\n' + QString::fromLatin1(hash));
        return;
    }
    case Kind::Page:
    case Kind::Other:
        showNotShown(State::Unsupported);
        return;
    }
}

void ZVCloudWorkWebViewController::convertDocument(const QString& key)
{
    const platform::DocumentConverter documents = converter();
    if (const QString cached = documents.cachedPdf(key); !cached.isEmpty()) {
        showPdf(cached, [this, key, cached] {
            QFile::remove(cached);
            convertDocument(key);
        });
        return;
    }
    if (!platform::DocumentConverter::isAvailable()) {
        showNotShown(State::Unsupported);
        return;
    }
    QPointer<ZVCloudWorkWebViewController> self(this);
    m_conversion = documents.convert(m_localCopy, key, [self](const platform::DocumentConverter::Result& result) {
        using Outcome = platform::DocumentConverter::Outcome;
        if (!self || self->m_closed || result.outcome == Outcome::Cancelled)
            return;
        if (result.outcome != Outcome::Converted) {
            qWarning("document not converted (%d): %s", int(result.outcome), qPrintable(result.detail));
            // A converter that crashed, was killed or did not get ready in time, or a file around
            // the document that could not be read or written, says nothing of the document (a busy
            // machine, a fault of the suite, a full disk): another open may well show it. What
            // was refused, could not be made or is too large stays so.
            const bool thisTime
                = result.outcome == Outcome::Ended || result.outcome == Outcome::TimedOut || result.outcome == Outcome::FileError;
            self->showNotShown(result.outcome == Outcome::Unreadable     ? State::Corrupt
                                   : result.outcome == Outcome::TooLarge ? State::TooLarge
                                   : thisTime                            ? State::Interrupted
                                                                         : State::Unsupported);
            return;
        }
        // What the converter made of it and the engine cannot read: the document was damaged.
        self->showPdf(result.pdfPath, [self] { self->showNotShown(State::Corrupt); });
    });
}

void ZVCloudWorkWebViewController::showPdf(const QString& path, std::function<void()> unreadable)
{
    // Opened beside the page, however long the document: the page stays under the busy message
    // and back works meanwhile.
    QPointer<ZVCloudWorkWebViewController> self(this);
    m_pdfLoading = platform::PdfDocument::load(
        path, [self, unreadable](std::shared_ptr<platform::PdfContent> content, const QString& error) {
            if (!self || self->m_closed)
                return;
            self->m_pdfLoading.reset();
            if (!content) {
                qWarning("document not shown: %s", qPrintable(error));
                unreadable();
                return;
            }
            self->m_pdfView = new ui::PdfView(contentFrame());
            self->view()->addSubview(self->m_pdfView);
            self->m_pdfView->setDocument(std::move(content));
            self->finish(State::Shown);
        });
}

void ZVCloudWorkWebViewController::showNotShown(State state)
{
    const double width = contentFrame().width();
    endOpening();
    // A page that asks for another try takes it: a tap on it (beside its button) downloads the
    // document again, so that the user need not leave and find the attachment anew.
    if (state == State::Interrupted || state == State::Lost) {
        m_retryArea = new ui::View(contentFrame());
        QPointer<ZVCloudWorkWebViewController> self(this);
        m_retryArea->addGestureRecognizer(new ui::TapGestureRecognizer([self](ui::GestureRecognizer*) {
            if (self && (self->m_state == State::Interrupted || self->m_state == State::Lost))
                self->tryAgain();
        }));
        view()->addSubview(m_retryArea);
        m_notShown.append(m_retryArea.data());
    }
    for (ui::View* shown : addFileHeading())
        m_notShown.append(shown);
    if (m_size > 0)
        m_notShown.append(addCentredLabel(sizeText(m_size), 214, 20, 13, QStringLiteral("#999999")));

    const QString text = state == State::Corrupt ? kCorruptText
        : state == State::Empty                  ? kEmptyText
        : state == State::Failed || state == State::Lost ? kFailedText
        : state == State::Interrupted            ? kInterruptedText
        : state == State::TooLarge               ? kTooLargeText
                                                 : kUnsupportedText;
    showNotice(text, 240, QStringLiteral("#666666"));
    m_notShown.append(m_notice);
    if (state == State::Lost)
        m_notShown.append(addCentredLabel(kTryAgainText, 290, 20, 13, QStringLiteral("#999999")));

    // What another application might still show: the copy as downloaded, when it has content.
    if ((state == State::Unsupported || state == State::Corrupt || state == State::Interrupted || state == State::TooLarge)
        && !m_localCopy.isEmpty()) {
        m_openElsewhere = new ui::Button(ui::Rect((width - 180) / 2, 316, 180, 40));
        m_openElsewhere->setTitle(kOpenElsewhereTitle);
        m_openElsewhere->setTitleColor(Qt::white);
        m_openElsewhere->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#338af7")));
        m_openElsewhere->setCornerRadius(4);
        m_openElsewhere->addTarget([this] { platform::Application::shared().openFile(m_localCopy); },
                                   ui::ControlEvent::TouchUpInside, this);
        view()->addSubview(m_openElsewhere);
        m_notShown.append(m_openElsewhere.data());
    }
    finish(state);
    if (state == State::Failed || state == State::Lost)
        ZVHUD::showError(kFailedText, view());
}

void ZVCloudWorkWebViewController::tryAgain()
{
    for (const QPointer<ui::View>& shown : std::as_const(m_notShown))
        if (shown)
            shown->removeFromSuperview();
    m_notShown.clear();
    m_notice = nullptr;
    m_openElsewhere = nullptr;
    m_retryArea = nullptr;
    m_localCopy.clear();
    m_size = -1;
    m_conversion.reset();
    m_state = State::Loading;
    const Kind kind = kindOf(extension());
    if (kind == Kind::Office && platform::DocumentConverter::isAvailable())
        converter().start();
    downloadDocument(QUrl(m_urlStr.trimmed(), QUrl::StrictMode), kind);
}

void ZVCloudWorkWebViewController::endOpening()
{
    for (const QPointer<ui::View>& shown : std::as_const(m_opening))
        if (shown)
            shown->removeFromSuperview();
    m_opening.clear();
}

void ZVCloudWorkWebViewController::finish(State state)
{
    endOpening();
    ZVHUD::hideHUDForView(view());
    m_state = state;
    emit documentStateChanged();
}
