// A presentation opened in the document view, from the tap to its first page painted: the first
// open (downloaded from the local server, converted, shown) beside the converter's own command
// line on the same file, and a second open, which the converted copy in the cache serves. The
// smoke run opens a presentation of one slide once each way. And the app's memory opening a PDF
// whose one page is 1 point wide and 14400 tall, read at the most zoom.
#include "BenchLocalServer.h"
#include "BenchRun.h"
#include "DevDemoMedia.h"
#include "DevServer.h"
#include "NavigationController.h"
#include "PdfView.h"
#include "Sandbox.h"
#include "TestDocuments.h"
#include "ViewController.h"
#include "Window.h"
#include "ZVCloudWorkWebViewController.h"
#include "ZVConfig.h"
#include "ZVImageAssets.h"
#include "ZVModules.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

const QString kPath = QStringLiteral("files/res/lesson.ppt");

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// The courseware the teacher meets in the demo (lesson 7 听听,秋的声音, a presentation under its
// ".ppt" name, as the local school serves it); a smoke run, and a build without the demo media,
// take a one-slide presentation made on the spot.
QByteArray lesson()
{
    static const QByteArray bytes = [] {
        QFile demo(dev::defaultMediaDir() + QStringLiteral("/files/res/70008/courseware.ppt"));
        if (!BenchRun::smoke() && demo.open(QIODevice::ReadOnly))
            return demo.readAll();
        return zvtest::presentation({QStringLiteral("秋天的雨")});
    }();
    return bytes;
}

ui::NavigationController* stack()
{
    static ui::NavigationController* nav = [] {
        auto* window = new ui::Window(ui::Rect(0, 0, 375, 667));
        auto* root = new ui::NavigationController(new ui::ViewController());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        return root;
    }();
    return nav;
}

// Pushes the document view as a tap on a file does and runs the event loop until its first page
// is painted, then lets `whileShown` read it; the time taken, or a negative one when it was not shown.
double openToFirstPage(const QString& path = kPath, const QByteArray& body = lesson(),
                       const std::function<void(ui::PdfView*)>& whileShown = {})
{
    dev::DevResponse response;
    response.body = body;
    response.contentType = "application/octet-stream";
    benchLocalServer().queueResponse(path, response);
    ui::NavigationController* nav = stack();
    QElapsedTimer clock;
    clock.start();
    auto* page = new ZVCloudWorkWebViewController();
    page->setUrlStr(ZVConfig::fileURL() + u'/' + path);
    page->setFileName(QFileInfo(path).fileName());
    bool painted = false;
    QObject::connect(page, &ZVCloudWorkWebViewController::documentStateChanged, page, [&] {
        if (page->pdfView())
            QObject::connect(page->pdfView(), &ui::PdfView::pagePainted, page, [&] { painted = true; });
    });
    nav->pushViewController(page, false);
    // Wakes the loop now and then: the time limit is checked even when nothing happens.
    QTimer tick;
    tick.start(100);
    while (!painted && page->state() != ZVCloudWorkWebViewController::State::Unsupported
           && page->state() != ZVCloudWorkWebViewController::State::Failed && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const double seconds = painted ? double(clock.nsecsElapsed()) / 1e9 : -1;
    if (painted && whileShown)
        whileShown(page->pdfView());
    nav->popViewControllerAnimated(false);
    QCoreApplication::processEvents();
    return seconds;
}

void forgetConversions()
{
    QDir(ZVCloudWorkWebViewController::converter().folder() + QStringLiteral("/pdf")).removeRecursively();
}

void BM_FirstOpenPresentation(benchmark::State& state)
{
    benchLocalServer();
    // The converter's profile is made once, by the first document the app ever converts (the
    // smoke run, which times nothing, spares itself that conversion).
    if (!BenchRun::smoke()) {
        forgetConversions();
        openToFirstPage();
    }
    for (auto _ : state) {
        forgetConversions();
        const double seconds = openToFirstPage();
        if (seconds < 0)
            state.SkipWithError("the presentation was not shown");
        state.SetIterationTime(std::max(seconds, 0.0));
    }
}

void BM_SecondOpenPresentation(benchmark::State& state)
{
    benchLocalServer();
    openToFirstPage();
    for (auto _ : state) {
        const double seconds = openToFirstPage();
        if (seconds < 0)
            state.SkipWithError("the presentation was not shown");
        state.SetIterationTime(std::max(seconds, 0.0));
    }
}

// A page of 1 × 14400 points (once drawn whole at the window's width: past 9 GB), opened, zoomed
// to the most and read down a few views, each painted: the peak of the app's memory above what it
// used before the tap.
void BM_TallPagePeakMemory(benchmark::State& state)
{
    benchLocalServer();
    const QByteArray strip = zvtest::writtenPdf(1, {1, 14400}, "0 0 1 rg 0 0 1 14400 re f");
    for (auto _ : state) {
        const long before = BenchRun::statusKb("VmRSS:");
        BenchRun::resetPeakMemory();
        const double seconds = openToFirstPage(QStringLiteral("files/docs/strip.pdf"), strip, [](ui::PdfView* pdf) {
            pdf->setZoomScale(ui::PdfView::kMaxZoom);
            for (int view = 0; view < BenchRun::size(20, 3); ++view) {
                pdf->setContentOffset({pdf->contentOffset().x, pdf->contentOffset().y + pdf->height()});
                pdf->repaint();
            }
        });
        if (seconds < 0)
            state.SkipWithError("the page was not shown");
        state.SetIterationTime(std::max(seconds, 0.0));
        state.counters["peak_above_kb"] = double(BenchRun::statusKb("VmHWM:") - before);
    }
}

// The converter on the command line, on the same file, with a warm profile of its own.
void BM_ConverterCommandLine(benchmark::State& state)
{
    const QString file = scratch().filePath(QStringLiteral("lesson.ppt"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(lesson());
    out.close();
    const QStringList args{QStringLiteral("-env:UserInstallation=file://") + scratch().filePath(QStringLiteral("cli-profile")),
                           QStringLiteral("--headless"),
                           QStringLiteral("--convert-to"),
                           QStringLiteral("pdf"),
                           QStringLiteral("--outdir"),
                           scratch().filePath(QStringLiteral("cli")),
                           file};
    auto convert = [&] {
        QProcess soffice;
        soffice.start(QStringLiteral("soffice"), args);
        return soffice.waitForFinished(120000) && soffice.exitCode() == 0
            && QFile::exists(scratch().filePath(QStringLiteral("cli/lesson.pdf")));
    };
    if (!BenchRun::smoke())
        convert();
    for (auto _ : state) {
        QFile::remove(scratch().filePath(QStringLiteral("cli/lesson.pdf")));
        QElapsedTimer clock;
        clock.start();
        if (!convert())
            state.SkipWithError("soffice failed");
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

} // namespace

int main(int argc, char** argv)
{
    BenchRun::init(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::Sandbox::setHome(scratch().filePath(QStringLiteral("home")));
    ZVImageAssets::install();
    ZVModules::install();
    const int64_t runs = BenchRun::iterations(5);
    BenchRun::add("BM_FirstOpenPresentation", BM_FirstOpenPresentation)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(runs);
    BenchRun::add("BM_ConverterCommandLine", BM_ConverterCommandLine)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(runs);
    BenchRun::add("BM_SecondOpenPresentation", BM_SecondOpenPresentation)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(runs);
    BenchRun::goal(
        "presentation, first open to first page / soffice command line",
        [](const BenchRun::Results& r) { return BenchRun::ratio(r, "BM_FirstOpenPresentation", "BM_ConverterCommandLine"); },
        1.3);
    BenchRun::add("BM_TallPagePeakMemory", BM_TallPagePeakMemory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    BenchRun::goal(
        "presentation, second open to first page (s)",
        [](const BenchRun::Results& r) { return BenchRun::seconds(r, "BM_SecondOpenPresentation"); }, 0.1);
    BenchRun::goal(
        "page of 1 x 14400 pt opened at the most zoom, app's peak memory above before the tap (MB)",
        [](const BenchRun::Results& r) { return BenchRun::counter(r, "BM_TallPagePeakMemory", "peak_above_kb") / 1024; }, 100);
    return BenchRun::run(argc, argv);
}
