// The document view's documents shown as pages: office documents converted to PDF, PDFs as they
// are, and a page that says why for whatever is not shown, never a blank one.
#include "Application.h"
#include "Button.h"
#include "DocumentPageTest.h"
#include "NavigationController.h"
#include "PdfView.h"
#include "ScreenHarness.h"
#include "TestDocuments.h"
#include "TestSupport.h"
#include "ZVCloudWorkScreens.h"
#include "ZVCloudWorkWebViewController.h"
#include "ZVConfig.h"
#include "ZVScreenRegistry.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>

namespace ZVCloudWorkDocumentTest {

using State = ZVCloudWorkWebViewController::State;

// A first conversion makes the converter's profile, which takes a while on a busy machine.
constexpr int kConversionWait = 110000;

class CloudWorkDocument : public DocumentPageTest {
protected:
    ZVCloudWorkWebViewController* open(const QString& path, const QString& fileName) { return openAt(fileURL(path), fileName); }
    ZVCloudWorkWebViewController* openAt(const QString& address, const QString& fileName)
    {
        ui::ViewController* made = ZVScreenRegistry::create(QStringLiteral("ZVCloudWorkWebViewController"));
        made->setProperty("urlStr", address);
        made->setProperty("fileName", fileName);
        auto* vc = qobject_cast<ZVCloudWorkWebViewController*>(made);
        // Pushed over a screen, as the homework screens push it, so that it can be left.
        h->openInNavigation(new ui::ViewController())->pushViewController(vc, false);
        h->settle();
        return vc;
    }
    bool settled(ZVCloudWorkWebViewController* vc, int timeoutMs = zvtest::kPageWaitMs)
    {
        return zvtest::waitUntil([&] { return vc->state() != State::Loading; }, timeoutMs);
    }
    // A slim document (under 8 KB) served at files/docs/<served> and opened under `name`, once its
    // pages are shown through the converter; null, and a failure told, when they are not.
    ZVCloudWorkWebViewController* shownThroughTheConverter(const QString& served, const QString& name, const QByteArray& bytes)
    {
        EXPECT_LT(bytes.size(), 8 * 1024);
        const QString path = QStringLiteral("files/docs/%1.%2").arg(served, name.section(u'.', -1));
        serve(path, bytes);
        auto* vc = open(path, name);
        if (!settled(vc, kConversionWait) || vc->state() != State::Shown || !vc->pdfView()) {
            ADD_FAILURE() << "not shown, the page's state is " << int(vc->state());
            return nullptr;
        }
        return vc;
    }
    // The share of a page's pixels, as the page view paints them, that are not white paper.
    static double inkOnPage(ui::PdfView* pdf, int page)
    {
        return shareOfPage(pdf, page, [](QRgb pixel) { return qGray(pixel) < 200; });
    }
    // The share of a page's pixels, as the page view paints them, that are of that kind.
    static double shareOfPage(ui::PdfView* pdf, int page, const std::function<bool(QRgb)>& counted)
    {
        const ui::Rect frame = pdf->pageFrame(page);
        pdf->setContentOffset({0, frame.minY() - ui::PdfView::kPageGap});
        const QImage shot = pdf->grab().toImage();
        const QRect area = QRect(int(frame.minX()), int(ui::PdfView::kPageGap), int(frame.width()),
                                 int(std::min(frame.height(), pdf->bounds().height() - ui::PdfView::kPageGap)))
                               .intersected(shot.rect());
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (counted(shot.pixel(x, y)))
                    ++ink;
        return double(ink) / std::max(1, area.width() * area.height());
    }
};

TEST_F(CloudWorkDocument, OfficeDocumentsAndPdfsShowTheirPagesFittedToTheWidth)
{
    struct Case {
        QString name;
        QByteArray bytes;
        int pages;
    };
    const Case cases[] = {
        {QStringLiteral("秋天 课件.pptx"), zvtest::presentation({QStringLiteral("秋天的雨"), QStringLiteral("落叶")}), 2},
        {QStringLiteral("练习.docx"), zvtest::textDocument({QStringLiteral("一 看拼音写词语"), QStringLiteral("二 组词")}), 1},
        {QStringLiteral("口算.xlsx"), zvtest::spreadsheet({QStringLiteral("3 + 4 = 7"), QStringLiteral("9 - 5 = 4")}), 1},
        {QStringLiteral("讲义.pdf"),
         zvtest::pdfDocument({QStringLiteral("第一页"), QStringLiteral("第二页"), QStringLiteral("第三页")}), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = QStringLiteral("files/docs/") + QString::number(qHash(c.name)) + u'.' + c.name.section(u'.', -1);
        serve(path, c.bytes);
        auto* vc = open(path, c.name);
        EXPECT_EQ(vc->title(), c.name);
        EXPECT_EQ(vc->webView(), nullptr) << "a document is not handed to the web engine";
        if (vc->state() == State::Loading) {
            EXPECT_EQ(h->hudText(), ZVCloudWorkWebViewController::kLoadingText);
        }
        ASSERT_TRUE(settled(vc, kConversionWait));
        ASSERT_EQ(vc->state(), State::Shown);
        EXPECT_EQ(h->hudText(), QString());
        ui::PdfView* pdf = vc->pdfView();
        ASSERT_TRUE(pdf);
        EXPECT_EQ(pdf->pageCount(), c.pages);
        EXPECT_DOUBLE_EQ(pdf->pageFrame(0).width(), pdf->bounds().width() - 2 * ui::PdfView::kPageGap);
        EXPECT_GT(pdf->contentSize().height, pdf->pageFrame(c.pages - 1).maxY());
        for (int page = 0; page < c.pages; ++page)
            EXPECT_GT(inkOnPage(pdf, page), 0.02) << "page " << page << " is painted with its content";
        h->screenshot(QStringLiteral("cloudwork_document_") + c.name.section(u'.', -1));
        h->tapBack(vc->navigationController());
        h->settle();
    }
}

// A presentation of many slides is shown whole: its conversion grows with its slides, so a deck
// of a few hundred is made into every one of its pages well within the converter's time limit.
TEST_F(CloudWorkDocument, APresentationOfManySlidesIsShownWithEverySlideAPage)
{
    constexpr int kSlides = 300;
    QStringList titles;
    for (int i = 1; i <= kSlides; ++i)
        titles.append(QStringLiteral("第%1页").arg(i));
    serve(QStringLiteral("files/docs/large.pptx"), zvtest::presentation(titles));
    auto* vc = open(QStringLiteral("files/docs/large.pptx"), QStringLiteral("全册课件.pptx"));
    ASSERT_TRUE(settled(vc, kConversionWait));
    ASSERT_EQ(vc->state(), State::Shown);
    ui::PdfView* pdf = vc->pdfView();
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->pageCount(), kSlides);
    for (const int page : {0, kSlides / 2, kSlides - 1})
        EXPECT_GT(inkOnPage(pdf, page), 0.02) << "page " << page << " is painted with its slide";
}

TEST_F(CloudWorkDocument, ASecondOpenComesFromTheCacheAndNewContentIsConvertedAgain)
{
    const QString path = QStringLiteral("files/docs/lesson.pptx");
    const QByteArray first = zvtest::presentation({QStringLiteral("第一课")});
    serve(path, first);
    auto* vc = open(path, QStringLiteral("第一课.pptx"));
    ASSERT_TRUE(settled(vc, kConversionWait));
    ASSERT_EQ(vc->state(), State::Shown);
    ASSERT_TRUE(vc->conversion());
    h->tapBack(vc->navigationController());
    h->settle();

    serve(path, first);
    auto* again = open(path, QStringLiteral("第一课.pptx"));
    ASSERT_TRUE(settled(again));
    EXPECT_EQ(again->state(), State::Shown);
    EXPECT_EQ(again->conversion(), nullptr) << "shown from the cache";
    h->tapBack(again->navigationController());
    h->settle();

    // The same address with other content is not the cached document.
    serve(path, zvtest::presentation({QStringLiteral("第二课"), QStringLiteral("生字")}));
    auto* changed = open(path, QStringLiteral("第一课.pptx"));
    ASSERT_TRUE(settled(changed, kConversionWait));
    ASSERT_EQ(changed->state(), State::Shown);
    EXPECT_TRUE(changed->conversion());
    EXPECT_EQ(changed->pdfView()->pageCount(), 2);
}

// What cannot be shown gets a page with the file's icon, name and size, the reason, and (when
// there is a copy worth handing on) the button that hands it to the desktop's application.
TEST_F(CloudWorkDocument, WhatCannotBeShownSaysSoAndOffersTheCopyToAnotherApplication)
{
    qputenv("ZARVO_OFFICE_CONVERTER", "none");
    struct Case {
        const char* why;
        QString name;
        QByteArray bytes;
        bool drop;
        State state;
        QString text;
        bool offered;
    };
    const QByteArray slides = zvtest::presentation({QStringLiteral("课件")});
    const Case cases[] = {
        {"no converter", QStringLiteral("课件.pptx"), slides, false, State::Unsupported,
         ZVCloudWorkWebViewController::kUnsupportedText, true},
        {"an archive", QStringLiteral("素材.zip"), zvtest::storedZip({{QStringLiteral("a.txt"), "a"}}), false, State::Unsupported,
         ZVCloudWorkWebViewController::kUnsupportedText, true},
        {"an unknown kind", QStringLiteral("答案.abc"), "abc", false, State::Unsupported,
         ZVCloudWorkWebViewController::kUnsupportedText, true},
        {"a page named as a PDF", QStringLiteral("讲义.pdf"), "<html>讲义</html>", false, State::Unsupported,
         ZVCloudWorkWebViewController::kUnsupportedText, true},
        {"text named as a document", QStringLiteral("作文.docx"), "我的作文", false, State::Unsupported,
         ZVCloudWorkWebViewController::kUnsupportedText, true},
        {"a damaged PDF", QStringLiteral("坏.pdf"), "%PDF-1.4\n1 0 obj << /Type /Catalog", false, State::Corrupt,
         ZVCloudWorkWebViewController::kCorruptText, true},
        {"a presentation cut short", QStringLiteral("半个.pptx"), slides.left(slides.size() / 2), false, State::Corrupt,
         ZVCloudWorkWebViewController::kCorruptText, true},
        {"an empty file", QStringLiteral("空.docx"), QByteArray(), false, State::Empty, ZVCloudWorkWebViewController::kEmptyText,
         false},
        {"a download cut short", QStringLiteral("课件2.pptx"), QByteArray(), true, State::Lost,
         ZVCloudWorkWebViewController::kFailedText, false},
        {"a file that is not there", QStringLiteral("不存在.pdf"), QByteArray(), false, State::Failed,
         ZVCloudWorkWebViewController::kFailedText, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString path = QStringLiteral("files/docs/case%1.").arg(index++) + c.name.section(u'.', -1);
        if (c.drop)
            server().queueFault(path, dev::Fault::Drop);
        else if (c.state != State::Failed && c.state != State::Lost)
            serve(path, c.bytes);
        auto* vc = open(path, c.name);
        ASSERT_TRUE(settled(vc));
        EXPECT_EQ(vc->state(), c.state);
        EXPECT_EQ(vc->pdfView(), nullptr);
        EXPECT_TRUE(h->hasText(c.text));
        EXPECT_TRUE(h->hasText(c.name));
        // Only what another try may bring offers one.
        EXPECT_EQ(h->hasText(ZVCloudWorkWebViewController::kTryAgainText), c.state == State::Lost);
        EXPECT_EQ(vc->retryArea() != nullptr, c.state == State::Lost);
        if (c.state == State::Failed || c.state == State::Lost) {
            EXPECT_EQ(h->hudText(), ZVCloudWorkWebViewController::kFailedText);
        } else {
            EXPECT_EQ(h->hudText(), QString()) << "the busy HUD is gone";
        }
        if (!c.bytes.isEmpty()) {
            EXPECT_TRUE(h->hasText(c.bytes.size() < 1024 ? QStringLiteral("%1 B").arg(c.bytes.size())
                                                         : QString::asprintf("%.1f KB", double(c.bytes.size()) / 1024.0)));
        }
        ASSERT_EQ(vc->openElsewhereButton() != nullptr, c.offered);
        if (c.offered) {
            EXPECT_EQ(vc->openElsewhereButton()->currentTitle(), QStringLiteral("用其他应用打开"));
            const qsizetype before = platform::Application::shared().openedURLs().size();
            ASSERT_TRUE(h->tap(vc->openElsewhereButton()));
            ASSERT_EQ(platform::Application::shared().openedURLs().size(), before + 1);
            const QUrl handed = platform::Application::shared().openedURLs().last();
            EXPECT_TRUE(handed.isLocalFile());
            EXPECT_TRUE(handed.fileName().endsWith(c.name)) << "under its own name";
            QFile copy(handed.toLocalFile());
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), c.bytes);
        }
        if (index == 1)
            h->screenshot(QStringLiteral("cloudwork_document_not_shown"));
        h->advance(5);
        h->tapBack(vc->navigationController());
        h->settle();
    }
}

// A document that did not come whole (no answer, an answer cut short, the school's own failure)
// says so with 点击重新加载, and a tap anywhere on its page downloads it again and shows it.
TEST_F(CloudWorkDocument, ADocumentThatDidNotComeWholeIsDownloadedAgainFromItsPage)
{
    const QByteArray document = zvtest::pdfDocument({QStringLiteral("第一页"), QStringLiteral("第二页")});
    const struct {
        const char* what;
        dev::Fault fault;
    } cases[] = {{"no answer", dev::Fault::Drop}, {"the school's own failure", dev::Fault::Http500}};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("files/docs/lost%1.pdf").arg(index++);
        const QString name = QStringLiteral("讲义%1.pdf").arg(index);
        // The first download fails; the next is answered.
        server().queueFault(path, c.fault);
        serve(path, document);
        auto* vc = open(path, name);
        ASSERT_TRUE(settled(vc));
        EXPECT_EQ(vc->state(), State::Lost);
        EXPECT_TRUE(h->hasText(ZVCloudWorkWebViewController::kFailedText));
        EXPECT_TRUE(h->hasText(ZVCloudWorkWebViewController::kTryAgainText));
        EXPECT_TRUE(h->hasText(name));
        EXPECT_EQ(vc->pdfView(), nullptr);
        if (index == 1)
            h->screenshot(QStringLiteral("cloudwork_document_lost"));

        // Low on the page, away from its words.
        const int asked = server().requestCount(path);
        ASSERT_TRUE(vc->retryArea());
        const ui::Rect area = vc->retryArea()->frameInWindow();
        ASSERT_TRUE(h->tapAt({area.midX(), area.maxY() - 20}));
        ASSERT_TRUE(settled(vc));
        EXPECT_EQ(server().requestCount(path), asked + 1);
        EXPECT_EQ(vc->state(), State::Shown);
        ASSERT_TRUE(vc->pdfView());
        EXPECT_EQ(vc->pdfView()->pageCount(), 2);
        EXPECT_FALSE(h->hasText(ZVCloudWorkWebViewController::kTryAgainText));
        EXPECT_EQ(vc->retryArea(), nullptr);
        h->advance(5);
        h->tapBack(vc->navigationController());
        h->settle();
    }
}

// An answer that is final (the school has no such document, or sends it elsewhere, which is not
// followed) says 加载失败 and offers no try that could only fail again.
TEST_F(CloudWorkDocument, ADocumentTheSchoolAnswersForGoodOffersNoOtherTry)
{
    const struct {
        const char* what;
        int status;
    } cases[] = {{"none such", 404}, {"sent elsewhere", 302}};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("files/docs/final%1.pdf").arg(index++);
        dev::DevResponse answer;
        answer.status = c.status;
        answer.body = "{}";
        server().queueResponse(path, answer);
        auto* vc = open(path, QStringLiteral("讲义.pdf"));
        ASSERT_TRUE(settled(vc));
        EXPECT_EQ(vc->state(), State::Failed);
        EXPECT_TRUE(h->hasText(ZVCloudWorkWebViewController::kFailedText));
        EXPECT_FALSE(h->hasText(ZVCloudWorkWebViewController::kTryAgainText));
        EXPECT_EQ(vc->retryArea(), nullptr);
        h->advance(5);
        h->tapBack(vc->navigationController());
        h->settle();
    }
}

TEST_F(CloudWorkDocument, AnOfficeFileTheConverterCannotReadIsShownAsDamaged)
{
    QTemporaryDir folder;
    ASSERT_TRUE(zvtest::useStandInConverter(folder.path(), "echo 'unreadable\tsource file could not be loaded'\n"));
    const QByteArray oldPresentation = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(512, '\0');
    serve(QStringLiteral("files/docs/old.ppt"), oldPresentation);
    auto* vc = open(QStringLiteral("files/docs/old.ppt"), QStringLiteral("旧课件.ppt"));
    ASSERT_TRUE(settled(vc));
    EXPECT_EQ(vc->state(), State::Corrupt);
    EXPECT_TRUE(h->hasText(ZVCloudWorkWebViewController::kCorruptText));
    EXPECT_TRUE(vc->openElsewhereButton());
}

// A rich-text document of the paragraphs, as a word processor writes it: the text as Unicode
// escapes, in large letters.
QByteArray richText(const QStringList& paragraphs)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 Noto Sans CJK SC;}}\\f0\\fs96\n";
    for (const QString& paragraph : paragraphs) {
        for (const QChar c : paragraph)
            rtf += c.unicode() < 128 ? QByteArray(1, char(c.unicode())) : "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
        rtf += "\\par\n";
    }
    return rtf + '}';
}

// Rich text is shown, as an .rtf and under the .doc that word processors have long written it
// under; what is not rich text is not taken for it, nor is rich text under another kind's name.
TEST_F(CloudWorkDocument, RichTextIsShownUnderTheNamesThatHoldItAndNothingElseIsTakenForIt)
{
    struct Case {
        const char* what;
        QString name;
        QByteArray bytes;
        State state;
    };
    const Case cases[] = {
        {"rich text", QStringLiteral("我的作文.rtf"), richText({QStringLiteral("我的作文"), QStringLiteral("秋天来了")}),
         State::Shown},
        {"rich text named .doc", QStringLiteral("旧作文.doc"), richText({QStringLiteral("旧作文")}), State::Shown},
        {"plain text named .rtf", QStringLiteral("日记.rtf"), QStringLiteral("我的日记").toUtf8(), State::Unsupported},
        {"a presentation named .rtf", QStringLiteral("课件.rtf"), zvtest::presentation({QStringLiteral("课件")}),
         State::Unsupported},
        {"rich text named .pptx", QStringLiteral("课件.pptx"), richText({QStringLiteral("课件")}), State::Unsupported},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("files/docs/rich%1.").arg(index++) + c.name.section(u'.', -1);
        serve(path, c.bytes);
        auto* vc = open(path, c.name);
        ASSERT_TRUE(settled(vc, kConversionWait));
        ASSERT_EQ(vc->state(), c.state);
        if (c.state == State::Shown) {
            ASSERT_TRUE(vc->pdfView());
            EXPECT_EQ(vc->pdfView()->pageCount(), 1);
            EXPECT_GT(inkOnPage(vc->pdfView(), 0), 0.001) << "its text is on the page, not a blank one";
            if (index == 1)
                h->screenshot(QStringLiteral("cloudwork_document_rtf"));
        } else {
            EXPECT_TRUE(h->hasText(ZVCloudWorkWebViewController::kUnsupportedText));
            EXPECT_EQ(vc->conversion(), nullptr) << "never handed to the converter";
            EXPECT_TRUE(vc->openElsewhereButton());
        }
        h->tapBack(vc->navigationController());
        h->settle();
    }
}

// The temporary folder the running converter was given (its TMPDIR), once it runs its program.
QString converterTemporaryFolder()
{
    const QString under = ZVCloudWorkWebViewController::converter().folder() + QStringLiteral("/tmp/");
    QString found;
    zvtest::waitUntil([&] {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(platform::DocumentConverter::runningProcessId()));
        if (environ.open(QIODevice::ReadOnly))
            for (const QByteArray& entry : environ.readAll().split('\0'))
                if (entry.startsWith("TMPDIR="))
                    found = QFile::decodeName(entry.mid(7));
        return found.startsWith(under);
    });
    return found.startsWith(under) ? found : QString();
}

// A read or a write of the files around a document that fails (a full disk, a folder taken away)
// says nothing of the document: the page asks for another try, as for a converter that died, and
// once the files work again the next open shows the document.
TEST_F(CloudWorkDocument, AFileThatCannotBeReadOrWrittenAsksForAnotherTryWhichShowsTheDocument)
{
    const QString folder = ZVCloudWorkWebViewController::converter().folder();
    // A file where a folder of the converter's should be.
    const auto block = [&](const QString& name) {
        QDir(folder + u'/' + name).removeRecursively();
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    const auto unblock = [&](const QString& name) { QFile::remove(folder + u'/' + name); };
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"no work folder can be made", [&] { block(QStringLiteral("work")); }, [&] { unblock(QStringLiteral("work")); }},
        {"the PDF cannot be kept", [&] { block(QStringLiteral("pdf")); }, [&] { unblock(QStringLiteral("pdf")); }},
        // Of a new converter: one that has made documents tries a failed one again on a new one.
        {"the converter's temporary files are taken from under it",
         [&] {
             platform::DocumentConverter::end();
             ASSERT_TRUE(zvtest::waitUntil([] { return platform::DocumentConverter::runningProcessId() == 0; }));
             ZVCloudWorkWebViewController::converter().start();
             ASSERT_TRUE(zvtest::waitUntil([] { return platform::DocumentConverter::isReady(); }, kConversionWait));
             const QString temporary = converterTemporaryFolder();
             ASSERT_FALSE(temporary.isEmpty());
             ASSERT_TRUE(QDir(temporary).removeRecursively());
         },
         [] {}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("files/docs/io%1.docx").arg(index++);
        const QString name = QStringLiteral("练习%1.docx").arg(index);
        const QByteArray document = zvtest::textDocument({QStringLiteral("练习 %1").arg(index)});
        c.fail();
        serve(path, document);
        auto* vc = open(path, name);
        ASSERT_TRUE(settled(vc, kConversionWait));
        EXPECT_EQ(vc->state(), State::Interrupted);
        EXPECT_TRUE(h->hasText(ZVCloudWorkWebViewController::kInterruptedText));
        EXPECT_FALSE(h->hasText(ZVCloudWorkWebViewController::kUnsupportedText));
        EXPECT_TRUE(vc->openElsewhereButton());
        h->tapBack(vc->navigationController());
        h->settle();

        c.mend();
        serve(path, document);
        auto* again = open(path, name);
        ASSERT_TRUE(settled(again, kConversionWait));
        EXPECT_EQ(again->state(), State::Shown);
        h->tapBack(again->navigationController());
        h->settle();
    }
}

// Every file below the document view's downloads, with its size.
QMap<QString, qint64> downloadedFiles()
{
    QMap<QString, qint64> found;
    const QString downloads = ZVCloudWorkWebViewController::converter().folder() + QStringLiteral("/downloads");
    QDirIterator it(downloads, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        found.insert(it.filePath(), it.fileInfo().size());
    }
    return found;
}

// A download whose copy cannot be written (the disk fills in the middle of it, the copy cannot be
// made) says nothing of the document: the page asks for another try and leaves nothing of the copy
// behind, and a tap on it, the disk working again, downloads and shows the document. A document
// the school does not have still says that it failed to load, and a tap does not ask again.
TEST_F(CloudWorkDocument, ADownloadThatCannotBeWrittenAsksForAnotherTryAndLeavesNoPartOfIt)
{
    const QString downloads = ZVCloudWorkWebViewController::converter().folder() + QStringLiteral("/downloads");
    QStringList pages;
    for (int page = 1; page <= 6; ++page)
        pages.append(QStringLiteral("第%1页").arg(page));
    const QByteArray document = zvtest::pdfDocument(pages);
    ASSERT_GT(document.size(), 8192) << "large enough to be cut in the middle";
    struct Case {
        const char* what;
        // The disk's fault, while the page downloads (nothing for a fault of the school's).
        std::function<std::shared_ptr<void>()> fail;
        bool served;
        State state;
        QString text;
    };
    const Case cases[] = {
        {"the disk fills in the middle of the copy",
         [&] { return std::make_shared<zvtest::DiskFullAt>(document.size() / 2); }, true, State::Interrupted,
         ZVCloudWorkWebViewController::kInterruptedText},
        {"the copy cannot be made",
         [&]() -> std::shared_ptr<void> {
             // A file where the downloads' folder should be: root cannot make a copy in it either.
             QDir(downloads).removeRecursively();
             QFile blocker(downloads);
             EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
             return std::shared_ptr<void>(nullptr, [downloads](void*) { QFile::remove(downloads); });
         },
         true, State::Interrupted, ZVCloudWorkWebViewController::kInterruptedText},
        {"the school does not have the document", [] { return std::shared_ptr<void>(); }, false, State::Failed,
         ZVCloudWorkWebViewController::kFailedText},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("files/docs/disk%1.pdf").arg(index++);
        const QString name = QStringLiteral("讲义%1.pdf").arg(index);
        QDir(downloads).removeRecursively();
        if (c.served)
            serve(path, document);
        ZVCloudWorkWebViewController* vc = nullptr;
        {
            const std::shared_ptr<void> fault = c.fail();
            vc = open(path, name);
            ASSERT_TRUE(settled(vc));
            EXPECT_EQ(vc->state(), c.state);
            EXPECT_TRUE(h->hasText(c.text));
            EXPECT_TRUE(h->hasText(name));
            EXPECT_EQ(vc->pdfView(), nullptr);
            EXPECT_EQ(vc->openElsewhereButton(), nullptr) << "no copy to hand on";
            EXPECT_EQ(h->hudText(), c.state == State::Failed ? ZVCloudWorkWebViewController::kFailedText : QString());
            EXPECT_EQ(downloadedFiles(), (QMap<QString, qint64>())) << "nothing of the copy is left";
        }
        // Not while the disk is full: the picture would not be written either.
        if (index == 2)
            h->screenshot(QStringLiteral("cloudwork_document_not_written"));

        // The words that ask for another try, tapped.
        const int asked = server().requestCount(path);
        serve(path, document);
        ASSERT_TRUE(h->tap(h->findViewWithText(c.text)));
        h->settle();
        if (c.state == State::Failed) {
            EXPECT_EQ(vc->state(), State::Failed);
            EXPECT_EQ(server().requestCount(path), asked) << "a document the school does not have is not asked for again";
            h->tapBack(vc->navigationController());
            h->settle();
            serve(path, document);
            vc = open(path, name);
        }
        ASSERT_TRUE(settled(vc));
        EXPECT_EQ(vc->state(), State::Shown);
        EXPECT_EQ(vc->notice(), nullptr);
        EXPECT_EQ(vc->retryArea(), nullptr);
        EXPECT_FALSE(h->hasText(ZVCloudWorkWebViewController::kInterruptedText));
        ASSERT_TRUE(vc->pdfView());
        EXPECT_EQ(vc->pdfView()->pageCount(), 6);
        EXPECT_GT(inkOnPage(vc->pdfView(), 0), 0.01);
        QFile copy(vc->localCopy());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), document);
        EXPECT_EQ(downloadedFiles().keys(), QStringList{vc->localCopy()});
        h->tapBack(vc->navigationController());
        h->settle();
    }
}

// A PDF of those pages in the folder, for a stand-in converter to hand out as what it made.
QString madePdf(const QTemporaryDir& folder, const QStringList& pages)
{
    const QString path = folder.filePath(QStringLiteral("made.pdf"));
    QFile made(path);
    if (made.open(QIODevice::WriteOnly))
        made.write(zvtest::pdfDocument(pages));
    return path;
}

// A stand-in converter that copies the PDF for every document, except those the shell pattern
// `odd` matches, for which it runs `then`.
QByteArray standIn(const QString& pdf, const QByteArray& odd, const QByteArray& then)
{
    return "case \"$input\" in " + odd + ") " + then + "; continue;; esac\ncp '" + pdf.toUtf8() + "' \"$output\"\necho done\n";
}

// A stand-in converter that dies at its first document (a crash, a kill) and makes a PDF of those
// pages of every later one.
bool useConverterThatDiesAtItsFirstDocument(const QTemporaryDir& folder, const QStringList& pages)
{
    const QString pdf = madePdf(folder, pages);
    const QByteArray died = folder.filePath(QStringLiteral("died")).toUtf8();
    return zvtest::useStandInConverter(
        folder.path(), standIn(pdf, "*.none", "true").prepend("[ -e '" + died + "' ] || { : > '" + died + "'; kill -9 $$; }\n"));
}

TEST_F(CloudWorkDocument, WhileADocumentIsOpenedThePageSaysWhichAndThatItIsBeingOpened)
{
    QTemporaryDir folder;
    const QString pdf = madePdf(folder, {QStringLiteral("一"), QStringLiteral("二")});
    // It waits until the test lets it go on.
    const QString gate = folder.filePath(QStringLiteral("go"));
    ASSERT_TRUE(zvtest::useStandInConverter(
        folder.path(), standIn(pdf, "*.none", "true").prepend("while [ ! -e '" + gate.toUtf8() + "' ]; do sleep 0.05; done\n")));
    serve(QStringLiteral("files/docs/wait.docx"), zvtest::textDocument({QStringLiteral("预习")}));
    auto* vc = open(QStringLiteral("files/docs/wait.docx"), QStringLiteral("古诗三首 预习单.docx"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->conversion() && vc->conversion()->processId() > 0; }));
    EXPECT_EQ(vc->state(), State::Loading);
    EXPECT_EQ(h->hudText(), ZVCloudWorkWebViewController::kLoadingText);
    ui::View* name = h->findViewWithText(QStringLiteral("古诗三首 预习单.docx"));
    ui::View* opening = h->findViewWithText(ZVCloudWorkWebViewController::kOpeningText);
    ASSERT_TRUE(name && opening);
    EXPECT_TRUE(name->isVisible() && opening->isVisible());
    EXPECT_GE(opening->frameInWindow().minY(), name->frameInWindow().maxY()) << "under the name";
    EXPECT_NEAR(opening->frameInWindow().center().x, name->frameInWindow().center().x, 1);
    h->screenshot(QStringLiteral("cloudwork_document_opening"));

    QFile(gate).open(QIODevice::WriteOnly);
    ASSERT_TRUE(settled(vc));
    ASSERT_EQ(vc->state(), State::Shown);
    h->settle();
    EXPECT_FALSE(h->hasText(ZVCloudWorkWebViewController::kOpeningText));
    EXPECT_EQ(h->hudText(), QString());
    EXPECT_EQ(vc->pdfView()->pageCount(), 2);
}

// The converter starts when the page opens, while the document is still on its way, and stays for
// the next document.
TEST_F(CloudWorkDocument, TheConverterStartsWithThePageAndStaysForTheNextDocument)
{
    QTemporaryDir folder;
    ASSERT_TRUE(zvtest::useStandInConverter(folder.path(), standIn(madePdf(folder, {QStringLiteral("一")}), "*.none", "true")));
    platform::DocumentConverter::end();
    ASSERT_TRUE(zvtest::waitUntil([] { return platform::DocumentConverter::runningProcessId() == 0; }));
    // The document never comes: the converter was started all the same.
    auto* vc = open(QStringLiteral("files/docs/missing.pptx"), QStringLiteral("课件.pptx"));
    ASSERT_TRUE(settled(vc));
    EXPECT_EQ(vc->state(), State::Failed);
    // The page's own start of the converter runs on the converter's thread, which a download that
    // fails at once may outrun.
    ASSERT_TRUE(zvtest::waitUntil([] { return platform::DocumentConverter::runningProcessId() > 0; }));
    const qint64 started = platform::DocumentConverter::runningProcessId();
    h->tapBack(vc->navigationController());
    h->settle();
    serve(QStringLiteral("files/docs/next.pptx"), zvtest::presentation({QStringLiteral("下一个")}));
    auto* next = open(QStringLiteral("files/docs/next.pptx"), QStringLiteral("下一个.pptx"));
    ASSERT_TRUE(settled(next));
    EXPECT_EQ(next->state(), State::Shown);
    EXPECT_EQ(platform::DocumentConverter::runningProcessId(), started);
}

// A converter that dies in the middle of a document (a crash, a kill): that says nothing of the
// document, so the page asks for another try and still offers the copy; the next open of the same
// document starts a new converter and shows it (no failure was kept), as does another document.
TEST_F(CloudWorkDocument, AConverterThatDiesAsksForAnotherTryWhichShowsTheDocument)
{
    QTemporaryDir folder;
    ASSERT_TRUE(useConverterThatDiesAtItsFirstDocument(folder, {QStringLiteral("一")}));
    const QString path = QStringLiteral("files/docs/crash.pptx");
    const QByteArray slides = zvtest::presentation({QStringLiteral("崩")});
    serve(path, slides);
    auto* vc = open(path, QStringLiteral("崩.pptx"));
    ASSERT_TRUE(settled(vc));
    ASSERT_TRUE(vc->conversion());
    EXPECT_EQ(vc->state(), State::Interrupted);
    EXPECT_TRUE(h->hasText(ZVCloudWorkWebViewController::kInterruptedText));
    EXPECT_FALSE(h->hasText(ZVCloudWorkWebViewController::kUnsupportedText));
    EXPECT_FALSE(h->hasText(ZVCloudWorkWebViewController::kOpeningText));
    EXPECT_EQ(h->hudText(), QString());
    ASSERT_TRUE(vc->openElsewhereButton());
    EXPECT_EQ(vc->openElsewhereButton()->currentTitle(), ZVCloudWorkWebViewController::kOpenElsewhereTitle);
    h->screenshot(QStringLiteral("cloudwork_document_interrupted"));
    h->tapBack(vc->navigationController());
    h->settle();

    serve(path, slides);
    auto* again = open(path, QStringLiteral("崩.pptx"));
    ASSERT_TRUE(settled(again));
    EXPECT_EQ(again->state(), State::Shown);
    EXPECT_TRUE(again->conversion()) << "converted anew, not answered from a cache";
    h->tapBack(again->navigationController());
    h->settle();

    serve(QStringLiteral("files/docs/after.docx"), zvtest::textDocument({QStringLiteral("之后")}));
    auto* next = open(QStringLiteral("files/docs/after.docx"), QStringLiteral("之后.docx"));
    ASSERT_TRUE(settled(next));
    EXPECT_EQ(next->state(), State::Shown);
}

// The try a page asks for, tapped on the page itself: the document comes and is converted again,
// by a new converter, on the same page.
TEST_F(CloudWorkDocument, ATapOnAPageThatAsksForAnotherTryConvertsTheDocumentAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(useConverterThatDiesAtItsFirstDocument(folder, {QStringLiteral("一"), QStringLiteral("二")}));
    const QString path = QStringLiteral("files/docs/tap.docx");
    const QByteArray document = zvtest::textDocument({QStringLiteral("再试")});
    serve(path, document);
    auto* vc = open(path, QStringLiteral("再试.docx"));
    ASSERT_TRUE(settled(vc));
    ASSERT_EQ(vc->state(), State::Interrupted);
    const auto first = vc->conversion();
    ASSERT_TRUE(vc->retryArea());

    // Its button still hands the copy on, and is no try.
    ASSERT_TRUE(vc->openElsewhereButton());
    ASSERT_TRUE(h->tap(vc->openElsewhereButton()));
    h->settle();
    EXPECT_EQ(vc->state(), State::Interrupted);
    EXPECT_EQ(server().requestCount(path), 1);

    serve(path, document);
    ASSERT_TRUE(h->tap(h->findViewWithText(ZVCloudWorkWebViewController::kInterruptedText)));
    EXPECT_EQ(vc->state(), State::Loading);
    EXPECT_EQ(h->hudText(), ZVCloudWorkWebViewController::kLoadingText);
    EXPECT_FALSE(h->hasText(ZVCloudWorkWebViewController::kInterruptedText));
    EXPECT_EQ(vc->openElsewhereButton(), nullptr);
    ASSERT_TRUE(settled(vc));
    EXPECT_EQ(vc->state(), State::Shown);
    EXPECT_EQ(server().requestCount(path), 2);
    EXPECT_TRUE(vc->conversion());
    EXPECT_NE(vc->conversion(), first);
    ASSERT_TRUE(vc->pdfView());
    EXPECT_EQ(vc->pdfView()->pageCount(), 2);
    EXPECT_EQ(h->hudText(), QString());
    EXPECT_EQ(vc->notice(), nullptr);
    EXPECT_EQ(vc->retryArea(), nullptr);
}

// A package whose own directory says it unpacks to gigabytes is refused before any converter sees
// it, as too large to show: the app reads its directory, never its content.
TEST_F(CloudWorkDocument, APackageThatUnpacksToGigabytesIsRefusedUnread)
{
    QTemporaryDir folder;
    // It notes what it is asked in its own folder, where it may write.
    ASSERT_TRUE(zvtest::useStandInConverter(folder.path(), "echo \"$input\" >> \"${0%/*}/asked\"\necho 'failed\\tno'\n"));
    const QByteArray bomb = zvtest::presentation({QStringLiteral("炸")}, quint64(2) << 30);
    serve(QStringLiteral("files/docs/bomb.pptx"), bomb);
    auto* vc = open(QStringLiteral("files/docs/bomb.pptx"), QStringLiteral("课件.pptx"));
    ASSERT_TRUE(settled(vc));
    EXPECT_EQ(vc->state(), State::TooLarge);
    EXPECT_TRUE(h->hasText(ZVCloudWorkWebViewController::kTooLargeText));
    ASSERT_TRUE(vc->conversion());
    EXPECT_TRUE(vc->conversion()->isFinished());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("asked")))) << "no converter was asked";
}

TEST_F(CloudWorkDocument, ClosingThePageEndsTheConverterAndTheNextDocumentFindsANewOne)
{
    // A converter that never finishes the presentation, with a child of its own as the suite has.
    QTemporaryDir folder;
    const QString pdf = madePdf(folder, {QStringLiteral("一")});
    ASSERT_TRUE(zvtest::useStandInConverter(folder.path(), standIn(pdf, "*.pptx", "sleep 300 & wait")));

    serve(QStringLiteral("files/docs/slow.pptx"), zvtest::presentation({QStringLiteral("慢")}));
    auto* vc = open(QStringLiteral("files/docs/slow.pptx"), QStringLiteral("慢.pptx"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->conversion() && vc->conversion()->processId() > 0; }));
    const auto job = vc->conversion();
    const pid_t group = pid_t(job->processId());
    EXPECT_EQ(h->hudText(), ZVCloudWorkWebViewController::kLoadingText);
    EXPECT_EQ(::kill(-group, 0), 0) << "the converter runs";

    ASSERT_TRUE(h->tapBack(vc->navigationController()));
    h->advance(1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return job->isFinished(); }));
    EXPECT_TRUE(zvtest::waitUntil([&] { return ::kill(-group, 0) != 0; })) << "nothing of the converter is left running";
    // Replaced at once, so that the next document does not wait for a cold start.
    EXPECT_TRUE(zvtest::waitUntil([&] { return platform::DocumentConverter::runningProcessId() > 0; }));
    EXPECT_NE(platform::DocumentConverter::runningProcessId(), group);

    serve(QStringLiteral("files/docs/quick.docx"), zvtest::textDocument({QStringLiteral("快")}));
    auto* next = open(QStringLiteral("files/docs/quick.docx"), QStringLiteral("快.docx"));
    ASSERT_TRUE(settled(next));
    EXPECT_EQ(next->state(), State::Shown);
}

// The user's home as a desktop has it, made the home of this process (and of whatever it starts
// with its environment) while it lives: the XDG folders in it, the folders of user-dirs.dirs, and
// a watch on it that sees whatever opens, makes, changes or removes anything there.
class WatchedHome {
public:
    static constexpr const char* kFolders[] = {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};

    WatchedHome()
    {
        QDir(m_home.path()).mkpath(QStringLiteral(".config"));
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile dirs(m_home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
        dirs.close();
        const QString set[] = {m_home.filePath(QStringLiteral(".config")), m_home.filePath(QStringLiteral(".cache")),
                               m_home.filePath(QStringLiteral(".local/share")), m_home.filePath(QStringLiteral("run"))};
        m_saved.append({"HOME", qgetenv("HOME"), qEnvironmentVariableIsSet("HOME")});
        qputenv("HOME", QFile::encodeName(m_home.path()));
        for (size_t i = 0; i < std::size(kFolders); ++i) {
            m_saved.append({kFolders[i], qgetenv(kFolders[i]), qEnvironmentVariableIsSet(kFolders[i])});
            qputenv(kFolders[i], QFile::encodeName(set[i]));
        }
        m_made = entries();
        m_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const char* folder : {"", "/.config", "/run"})
            ::inotify_add_watch(m_watch, QFile::encodeName(m_home.path() + QLatin1String(folder)).constData(),
                                IN_OPEN | IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_MOVED_TO | IN_DELETE);
    }
    ~WatchedHome()
    {
        for (const Saved& saved : std::as_const(m_saved))
            saved.set ? qputenv(saved.name, saved.value) : qunsetenv(saved.name);
        ::close(m_watch);
    }
    bool isWatched() const { return m_watch >= 0; }
    // What was done in the home since it was made: the names, as the watch saw them (read before
    // entries(), which opens its folders).
    std::string touched() const
    {
        QStringList names;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(m_watch, events, sizeof events)) > 0;)
            for (char* at = events; at < events + got; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len) {
                const auto* event = reinterpret_cast<inotify_event*>(at);
                names << (event->len > 0 ? QString::fromUtf8(event->name) : QStringLiteral("(the folder itself)"));
            }
        return names.join(u' ').toStdString();
    }
    // What it holds, and what it held when it was made.
    QStringList entries() const
    {
        QStringList found;
        QDirIterator it(m_home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next().mid(m_home.path().size());
        found.sort();
        return found;
    }
    const QStringList& made() const { return m_made; }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QTemporaryDir m_home;
    QList<Saved> m_saved;
    QStringList m_made;
    int m_watch = -1;
};

// The processes of the group but its leader, and the leader's children.
QList<qint64> othersOf(qint64 leader)
{
    QList<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (entry.toLongLong() == leader || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid pgrp ...": the name may hold spaces, the last ')' ends it.
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 2 && (after[1].toLongLong() == leader || after[2].toLongLong() == leader))
            found << entry.toLongLong();
    }
    return found;
}

// The libraries of GStreamer (its own, its plugins, the suite's player over it) the process has
// loaded.
QStringList gstreamerIn(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList found;
    if (maps.open(QIODevice::ReadOnly))
        for (const QByteArray& line : maps.readAll().split('\n'))
            if (const QByteArray path = line.mid(line.indexOf('/'));
                path.contains("gst") && !found.contains(QString::fromUtf8(path)))
                found << QString::fromUtf8(path);
    return found;
}

// Which of GStreamer's plugins that would play or fetch a presentation's videos (playbin, the
// rtsp:// source, the http:// source) are installed, in any of the system's library folders.
QStringList installedMediaPlugins()
{
    QStringList found;
    for (const QString& folder : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const char* plugin : {"libgstplayback.so", "libgstrtsp.so", "libgstsoup.so"})
            if (QFile::exists(QStringLiteral("/usr/lib/%1/gstreamer-1.0/%2").arg(folder, QLatin1String(plugin))))
                found << QLatin1String(plugin);
    found.sort();
    return found;
}

// Videos of a presentation are drawn from their posters, or the suite's placeholder, and never
// played, opened or grabbed a frame of, with GStreamer and its usual plugins installed, as on a
// desktop: a video linked to an rtsp:// and to an http:// address of a listener here, and three
// whose posters are outside the package (which makes the suite grab a frame of the video), are
// each shown with a page a slide. The listener hears nothing; the converter never loads GStreamer
// (whose plugin scanner is the program it would start) and has started nothing; and nothing in the
// user's home is read or written.
TEST_F(CloudWorkDocument, PresentationsWithVideosAreShownWithoutTheirMediaBeingPlayedOrFetched)
{
    // Where the plugins are missing the suite could not play or fetch anything anyway, and this
    // would prove nothing (the machine's set-up installs them).
    ASSERT_EQ(installedMediaPlugins(), (QStringList{"libgstplayback.so", "libgstrtsp.so", "libgstsoup.so"}));
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    int heard = 0;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] { ++heard; });
    const QString at = QStringLiteral("127.0.0.1:%1").arg(listener.serverPort());
    // A converter started in this home.
    platform::DocumentConverter::end();
    ASSERT_TRUE(zvtest::waitUntil([] { return platform::DocumentConverter::runningProcessId() == 0; }));
    const WatchedHome home;
    ASSERT_TRUE(home.isWatched());
    struct Case {
        const char* what;
        QByteArray bytes;
        int slides;
    };
    const Case cases[] = {
        {"videos linked to rtsp:// and http://",
         zvtest::presentationOfVideos(
             {QStringLiteral("rtsp://%1/lesson").arg(at), QStringLiteral("http://%1/lesson.mp4").arg(at)}),
         2},
        {"three videos whose posters are outside the package",
         zvtest::presentationOfVideos({QStringLiteral("http://%1/1.mp4").arg(at), QStringLiteral("http://%1/2.mp4").arg(at),
                                       QStringLiteral("http://%1/3.mp4").arg(at)},
                                      QStringLiteral("http://%1/poster.png").arg(at)),
         3},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LT(c.bytes.size(), 16 * 1024);
        const QString path = QStringLiteral("files/docs/video%1.pptx").arg(index++);
        serve(path, c.bytes);
        auto* vc = open(path, QStringLiteral("视频课件.pptx"));
        ASSERT_TRUE(settled(vc, kConversionWait));
        ASSERT_EQ(vc->state(), State::Shown);
        ASSERT_TRUE(vc->pdfView());
        EXPECT_EQ(vc->pdfView()->pageCount(), c.slides);
        if (index == 1)
            h->screenshot(QStringLiteral("cloudwork_document_videos"));
        h->tapBack(vc->navigationController());
        h->settle();
    }
    const qint64 converter = platform::DocumentConverter::runningProcessId();
    ASSERT_GT(converter, 0);
    EXPECT_EQ(gstreamerIn(converter).join(u' ').toStdString(), "");
    EXPECT_EQ(othersOf(converter), QList<qint64>());
    h->settle();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(listener.hasPendingConnections());
    EXPECT_EQ(home.touched(), "");
    EXPECT_EQ(home.entries().join(u' ').toStdString(), home.made().join(u' ').toStdString());
}

// A square of pure red, which nothing of the documents here draws, as a PNG.
QByteArray redPicture()
{
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Files the watch sees every open and read of, by anyone.
class WatchedFiles {
public:
    WatchedFiles() : m_watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) { }
    ~WatchedFiles() { ::close(m_watch); }
    bool watch(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        file.close();
        return watch(path);
    }
    // A file that is there already.
    bool watch(const QString& path)
    {
        const int watched = ::inotify_add_watch(m_watch, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
        m_names.insert(watched, path);
        return watched >= 0;
    }
    // The files opened or read since they were watched.
    std::string opened() const
    {
        QStringList names;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(m_watch, events, sizeof events)) > 0;)
            for (char* at = events; at < events + got; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
                names << m_names.value(reinterpret_cast<inotify_event*>(at)->wd);
        names.removeDuplicates();
        return names.join(u' ').toStdString();
    }

private:
    int m_watch;
    QMap<int, QString> m_names;
};

// A picture of the office suite's own install (its gallery's, or any other), which the converter
// reads nothing of for a document; empty when there is none.
QString pictureOfTheSuite()
{
    const QString soffice = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("soffice"))).canonicalFilePath();
    const QString install = QFileInfo(QFileInfo(soffice).absolutePath()).absolutePath();
    QStringList found;
    for (const char* folder : {"share/gallery", "share"}) {
        QDirIterator it(install + u'/' + QLatin1String(folder), {QStringLiteral("*.png"), QStringLiteral("*.gif"), QStringLiteral("*.jpg")},
                        QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext())
            found << it.next();
        if (!found.isEmpty())
            break;
    }
    found.sort();
    return soffice.isEmpty() ? QString() : found.value(0);
}

// A document from the school reads nothing of the machine but itself, wherever its links point.
// A picture it links by a file address (absolute; relative, from where the converter's copy of it
// lies up to the folder of the user's downloaded documents; naming this machine; into the office
// suite's own install), a picture a rich-text field includes, objects it links (in another
// document, one of this user's or one another window converts from the converter's own work
// folder, reached by its absolute or its relative address; in the machine's files of users and
// groups, of its name, and the converter's own state in /proc): each document is shown without
// them, nothing of them on its page (which is blank where the document holds nothing else), and
// the linked files (pure red, where they would show) are never opened.
TEST_F(CloudWorkDocument, FilesOfTheMachineThatADocumentLinksToAreNeverOpened)
{
    QTemporaryDir home;
    const QString documents = ZVCloudWorkWebViewController::converter().folder();
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString picture = home.filePath(QStringLiteral("secret.png"));
    const QString object = home.filePath(QStringLiteral("secret.odt"));
    const QByteArray secretText = zvtest::odfPackage(QStringLiteral("application/vnd.oasis.opendocument.text"),
                                                     "<office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\">"
                                                     "<style:paragraph-properties fo:background-color=\"#ff0000\"/>"
                                                     "<style:text-properties fo:font-size=\"96pt\"/></style:style>"
                                                     "</office:automatic-styles><office:body><office:text>"
                                                     "<text:p text:style-name=\"P1\">秘密</text:p></office:text></office:body>");
    // Another window's document under way in the converter's work folder: a folder of its own,
    // held while it is converted.
    const QString otherWork = documents + QStringLiteral("/work/other-window");
    const int held = zvtest::holdFolder(otherWork);
    ASSERT_GE(held, 0);
    const QString underWay = otherWork + QStringLiteral("/document.odt");
    const QString suitePicture = pictureOfTheSuite();
    ASSERT_FALSE(suitePicture.isEmpty()) << "the office suite's install holds no picture";
    WatchedFiles secrets;
    ASSERT_TRUE(secrets.watch(picture, redPicture()));
    ASSERT_TRUE(secrets.watch(documents + QStringLiteral("/secret.png"), redPicture()));
    ASSERT_TRUE(secrets.watch(object, secretText));
    ASSERT_TRUE(secrets.watch(underWay, secretText));
    ASSERT_TRUE(secrets.watch(suitePicture));
    const QByteArray at = QUrl::fromLocalFile(picture).toEncoded();
    const auto url = [](const QString& path) { return QUrl::fromLocalFile(path).toEncoded(); };
    const QStringList machine{QStringLiteral("file:///etc/passwd"),     QStringLiteral("file:///proc/self/status"),
                              QStringLiteral("file:///proc/self/mountinfo"), QStringLiteral("file:///etc/group"),
                              QStringLiteral("file:///usr/lib/os-release"),  QStringLiteral("file:///proc/stat"),
                              QString::fromUtf8(url(object))};
    const struct {
        const char* what;
        QString name;
        QByteArray bytes;
        bool blank; // the page holds nothing but what the link would draw
    } cases[] = {
        {"a picture linked by an absolute address", QStringLiteral("课件.ppt"), zvtest::presentationLinking("image", at), true},
        // The converter's copy is in a folder of its own in the work folder of the documents'.
        {"a picture linked by a relative address", QStringLiteral("课件.ppt"),
         zvtest::presentationLinking("image", "../../../secret.png"), true},
        {"a picture linked by an address of this machine", QStringLiteral("课件.ppt"),
         zvtest::presentationLinking("image", QByteArray(at).replace("file://", "file://127.0.0.1")), true},
        {"a picture of the office suite's own install", QStringLiteral("课件.ppt"), zvtest::presentationLinking("image", url(suitePicture)),
         true},
        {"a picture a field includes", QStringLiteral("作业.rtf"),
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs48 Before\\par{\\field{\\*\\fldinst INCLUDEPICTURE \"" + at
             + "\" \\\\d}{\\fldrslt }}\\par After\\par}",
         false},
        {"a linked object", QStringLiteral("课件.ppt"), zvtest::presentationLinking("object", url(object)), true},
        {"another document under way, linked by its absolute address", QStringLiteral("课件.ppt"),
         zvtest::presentationLinking("object", url(underWay)), true},
        {"another document under way, linked by its relative address", QStringLiteral("课件.ppt"),
         zvtest::presentationLinking("object", "../../other-window/document.odt"), true},
        {"objects linked as PowerPoint links them, to the machine's files and the converter's state", QStringLiteral("课件.pptx"),
         zvtest::presentationOfLinkedObjects(machine), true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* vc = shownThroughTheConverter(QStringLiteral("linked%1").arg(++index), c.name, c.bytes);
        ASSERT_TRUE(vc);
        EXPECT_EQ(vc->pdfView()->pageCount(), 1);
        EXPECT_EQ(shareOfPage(vc->pdfView(), 0, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }), 0.0);
        if (c.blank) {
            EXPECT_EQ(inkOnPage(vc->pdfView(), 0), 0.0) << "nothing of what it links is drawn";
        }
        if (index == int(std::size(cases)))
            h->screenshot(QStringLiteral("cloudwork_document_linked_objects"));
        h->tapBack(vc->navigationController());
        h->settle();
    }
    EXPECT_EQ(secrets.opened(), "");
    ::close(held);
}

// A document that carries its own font is drawn with it, through the app's converter: a text and a
// Word text whose line is set in a font of squares kept in their package show solid squares where
// their letters are. A Word text and a text that only name that font, opened after them, are
// drawn with nothing that another document carried: in the suite's own letters, not squares, nor
// blank.
TEST_F(CloudWorkDocument, ADocumentIsDrawnWithTheFontsItCarriesAndNeverWithAnothersFonts)
{
    const QString family = QStringLiteral("ZarvoSquares");
    const QByteArray font = zvtest::squareFont(family);
    const QString line = QStringLiteral("ZARVO");
    const struct {
        const char* what;
        QString name;
        QByteArray bytes;
        bool squares;
    } cases[] = {
        {"a text that carries its font", QStringLiteral("符号.odt"), zvtest::textWithFont(family, font, line), true},
        {"a Word text that carries its font", QStringLiteral("符号.docx"), zvtest::wordTextWithFont(family, font, line), true},
        {"a Word text that only names it", QStringLiteral("无字体.docx"), zvtest::wordTextWithFont(family, {}, line), false},
        {"a text that only names it", QStringLiteral("无字体.odt"), zvtest::textWithFont(family, {}, line), false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* vc = shownThroughTheConverter(QStringLiteral("font%1").arg(++index), c.name, c.bytes);
        ASSERT_TRUE(vc);
        // Five squares in a row ink some 4.5% of the page, the suite's letters 1%.
        const double ink = inkOnPage(vc->pdfView(), 0);
        if (c.squares) {
            EXPECT_GT(ink, 0.03) << "drawn in squares";
        } else {
            EXPECT_GT(ink, 0.002) << "drawn";
            EXPECT_LT(ink, 0.02) << "in letters, not squares";
        }
        if (index == 2)
            h->screenshot(QStringLiteral("cloudwork_document_own_font"));
        h->tapBack(vc->navigationController());
        h->settle();
    }
}

// A document that runs a new converter into its memory cap says that it is too large to show,
// however the converter comes out of it (ended, or still there holding what it took and failing
// whatever it is given), with the copy still offered to another application; the good document
// opened after it is shown.
TEST_F(CloudWorkDocument, ADocumentThatRunsTheConverterIntoItsCapIsTooLargeAndTheNextIsShown)
{
    QTemporaryDir folder;
    const QString pdf = madePdf(folder, {QStringLiteral("一")});
    int index = 0;
    for (const char* how : {"abort", "stuck"}) {
        SCOPED_TRACE(how);
        const QByteArray hungry = "exec '" + zvtest::hungryConverter().toUtf8() + "' " + how + " \"$output\"";
        ASSERT_TRUE(zvtest::useStandInConverter(folder.path(), standIn(pdf, "*.pptx", hungry)));
        const QString heavy = QStringLiteral("files/docs/heavy%1.pptx").arg(++index);
        serve(heavy, zvtest::presentation({QStringLiteral("全册")}));
        auto* vc = open(heavy, QStringLiteral("全册课件.pptx"));
        ASSERT_TRUE(settled(vc));
        EXPECT_EQ(vc->state(), State::TooLarge);
        EXPECT_TRUE(h->hasText(ZVCloudWorkWebViewController::kTooLargeText));
        EXPECT_FALSE(h->hasText(ZVCloudWorkWebViewController::kCorruptText));
        EXPECT_FALSE(h->hasText(ZVCloudWorkWebViewController::kInterruptedText));
        EXPECT_TRUE(vc->openElsewhereButton());
        EXPECT_EQ(vc->retryArea(), nullptr);
        if (index == 1)
            h->screenshot(QStringLiteral("cloudwork_document_too_large"));
        h->tapBack(vc->navigationController());
        h->settle();

        const QString good = QStringLiteral("files/docs/good%1.docx").arg(index);
        serve(good, zvtest::textDocument({QStringLiteral("作业")}));
        auto* next = open(good, QStringLiteral("作业.docx"));
        ASSERT_TRUE(settled(next));
        EXPECT_EQ(next->state(), State::Shown);
        h->tapBack(next->navigationController());
        h->settle();
    }
}

// A download that says it is over the page's limit is ended at once, as too large to show, and
// nothing of it is kept to hand on.
TEST_F(CloudWorkDocument, ADownloadOverItsLimitIsTooLargeToShow)
{
    // A file host that says its document is 200 MB, and sends its first bytes.
    QTcpServer host;
    ASSERT_TRUE(host.listen(QHostAddress::LocalHost));
    QObject::connect(&host, &QTcpServer::newConnection, [&] {
        QTcpSocket* asked = host.nextPendingConnection();
        QObject::connect(asked, &QTcpSocket::readyRead, asked, [asked] {
            asked->readAll();
            asked->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 209715200\r\n\r\nPK\x03\x04");
        });
    });
    const QString at = QStringLiteral("127.0.0.1:%1").arg(host.serverPort());
    ZVConfig::setFileHosts({at});
    auto* vc = openAt(QStringLiteral("http://%1/files/docs/全册.pptx").arg(at), QStringLiteral("全册.pptx"));
    ASSERT_TRUE(settled(vc));
    EXPECT_EQ(vc->state(), State::TooLarge);
    EXPECT_TRUE(h->hasText(ZVCloudWorkWebViewController::kTooLargeText));
    EXPECT_EQ(vc->openElsewhereButton(), nullptr);
    EXPECT_EQ(vc->conversion(), nullptr);
}

} // namespace ZVCloudWorkDocumentTest
