#pragma once
#include "Button.h"
#include "DocumentConverter.h"
#include "PdfView.h"
#include "ViewController.h"
#include "WebView.h"
#include "ZVContentLoad.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace ui {
class Label;
} // namespace ui

// One file attached to a homework or an answer, shown under its file name. Openers outside this
// folder make it by class name and set the two properties by name ("urlStr", "fileName") before
// pushing it.
//
// Web pages, pictures and plain text are shown in a web view. A PDF, and an office document
// converted to PDF on this machine (DocumentConverter), is shown page under page. Anything else,
// and whatever cannot be shown, gets a page that says so and offers the downloaded copy to the
// desktop's own application: the page is never left blank.
//
// The files are uploaded by users, so a page is shown as a document, never as a program: its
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

    // The request built for a document shown in the web view (empty before the view loads, and
    // for plain text and the documents shown as pages).
    QUrl urlRequest() const { return m_urlRequest; }
    // nullptr for a document shown as pages.
    ui::WebView* webView() const { return m_webView; }

    // Whether the document view may load this address: a page of one of the file hosts, or the
    // data it was handed itself.
    static bool isAllowedURL(const QUrl& url);
    // What the page says in place of a document of a host it does not load.
    static const QString kOtherHostText;
    // That notice on the page, or the one that says why a document is not shown (nullptr while
    // the document loads and once it is shown).
    ui::Label* notice() const { return m_notice; }

    // How a document is shown, by its extension (the address's, else the file name's).
    enum class Kind { Page, Pdf, Office, Other };
    static Kind kindOf(const QString& extension);

    // Where a document shown as pages is. Interrupted: its converter ended in the middle of it or
    // ran out of its time, or its downloaded copy or a file around it could not be read or written
    // (no partial copy is left), which says nothing of the document, so the page asks for another
    // try, and a tap on it (retryArea) downloads the document again. Failed: the school answered
    // that it has no such document, which another try would not mend. Lost: the document did not
    // come whole (no answer, an answer cut short, the school's own failure), which another try may
    // well mend: the page says so with "点击重新加载" and a tap on it (retryArea) downloads the
    // document again. TooLarge: the document is too
    // large to be shown (its download, its file, or what it takes the converter: a new converter
    // run into its memory cap, or its time limit passed twice), which another try would not mend.
    enum class State { Loading, Shown, Unsupported, Corrupt, Empty, Failed, Lost, Interrupted, TooLarge };
    State state() const { return m_state; }
    static const QString kLoadingText;
    // Under the file's name while the document is on its way (downloaded, converted).
    static const QString kOpeningText;
    static const QString kUnsupportedText;
    static const QString kCorruptText;
    static const QString kEmptyText;
    static const QString kFailedText;
    // Under kFailedText on the page of a download that may come at another try.
    static const QString kTryAgainText;
    static const QString kInterruptedText;
    static const QString kTooLargeText;
    static const QString kOpenElsewhereTitle;

    ui::PdfView* pdfView() const { return m_pdfView; }
    // The page under what a page that asks for another try says, which takes the tap that tries
    // (nullptr in every other state).
    ui::View* retryArea() const { return m_retryArea; }
    // "用其他应用打开" on the page of a document not shown (nullptr when there is no copy to hand on).
    ui::Button* openElsewhereButton() const { return m_openElsewhere; }
    // The downloaded copy of a document shown as pages or offered to another application.
    QString localCopy() const { return m_localCopy; }
    // The opening of the pages under way or done (nullptr before it starts, and once it has handed
    // the document over).
    std::shared_ptr<platform::PdfDocument::Loading> pdfLoading() const { return m_pdfLoading; }
    // The conversion under way or done (nullptr when none was needed).
    std::shared_ptr<platform::DocumentConverter::Job> conversion() const { return m_conversion; }
    // The converter of every document view, its folder in the app's caches.
    static platform::DocumentConverter converter();

    void viewDidLoad() override;
    // Taken off its stack: what still works for the document ends.
    void didMoveToParentViewController(ui::ViewController* parent) override;

signals:
    // The document reached a state other than Loading.
    void documentStateChanged();

private:
    void stopWork();
    void makeWebView();
    void loadPlainText();
    void showRefusedHost();
    ui::Label* addCentredLabel(const QString& text, double top, double height, double fontSize, const QString& colour);
    void showNotice(const QString& text, double top, const QString& colour);
    // The file's icon and name, centred above what the page says of the document.
    QList<ui::View*> addFileHeading();
    void endOpening();
    void tryAgain();

    void downloadDocument(const QUrl& url, Kind kind);
    void documentArrived(const QByteArray& bytes, Kind kind);
    // The copy is on the disk: the document is shown, converted or said to be unshowable.
    void documentStored(const QByteArray& bytes, Kind kind, const QByteArray& hash);
    void convertDocument(const QString& key);
    // The document's pages, once opened; `unreadable` runs instead when the engine cannot read it.
    void showPdf(const QString& path, std::function<void()> unreadable);
    void showNotShown(State state);
    void finish(State state);
    QString extension() const;

    QString m_urlStr;
    QString m_fileName;
    QUrl m_urlRequest;
    QPointer<ui::WebView> m_webView;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_download;
    ui::Label* m_notice = nullptr;

    State m_state = State::Loading;
    bool m_closed = false;
    QPointer<ui::PdfView> m_pdfView;
    QPointer<ui::Button> m_openElsewhere;
    QList<QPointer<ui::View>> m_opening;
    // What the page that says why a document is not shown is made of.
    QList<QPointer<ui::View>> m_notShown;
    QPointer<ui::View> m_retryArea;
    // Over the empty page of a text that did not come; a tap fetches it again.
    ZVContentLoad m_textLoad{[this] { loadPlainText(); }};
    QString m_localCopy;
    qint64 m_size = -1;
    std::shared_ptr<platform::DocumentConverter::Job> m_conversion;
    std::shared_ptr<platform::PdfDocument::Loading> m_pdfLoading;
};
