// A presentation opened in the document view, from the tap to its first page painted: the first
// open (downloaded from the local server, converted, shown) beside the converter's own command
// line on the same file, and a second open, which the converted copy in the cache serves. The
// smoke run opens a presentation of one slide once each way.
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
// is painted; the time taken, or a negative one when it was not shown.
double openToFirstPage()
{
    dev::DevResponse response;
    response.body = lesson();
    response.contentType = "application/vnd.ms-powerpoint";
    benchLocalServer().queueResponse(kPath, response);
    ui::NavigationController* nav = stack();
    QElapsedTimer clock;
    clock.start();
    auto* page = new ZVCloudWorkWebViewController();
    page->setUrlStr(ZVConfig::fileURL() + u'/' + kPath);
    page->setFileName(QStringLiteral("7 听听,秋的声音 教学课件.ppt"));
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
    BenchRun::goal(
        "presentation, second open to first page (s)",
        [](const BenchRun::Results& r) { return BenchRun::seconds(r, "BM_SecondOpenPresentation"); }, 0.1);
    return BenchRun::run(argc, argv);
}
