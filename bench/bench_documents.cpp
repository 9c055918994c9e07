// Documents opened in the document view, from the tap to the first page painted, beside
// LibreOffice's own command line (soffice --convert-to pdf) on the same file:
//  - the first open of the demo courseware with no converter started (the page starts it: its
//    start, the download, the conversion and the first page), and the same with the converter
//    started and ready beforehand (what starting it when a screen shows a document tile buys);
//  - a second, different document with the converter warm and nothing cached;
//  - a second open, which the cache of converted copies serves;
//  - the converter's own memory: when ready, and its peak after 10 and after 50 documents;
//  - a presentation of 400 slides through the warm converter, beside the command line with a
//    settled profile, in the same run;
//  - a presentation of three videos whose posters are outside the package, through the warm
//    converter.
//  - what confining a helper costs at its start: a shell that says it is ready, started boxed as
//    the converter is, plain and confined by the kernel (its files and its network).
// And the app's memory opening a PDF whose one page is 1 point wide and 14400 tall, read at the
// most zoom. The smoke run does each once on presentations of one slide.
#include "BenchLocalServer.h"
#include "BenchRun.h"
#include "BoxedProcess.h"
#include "DevDemoMedia.h"
#include "DevServer.h"
#include "DocumentConverter.h"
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
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

const QString kPath = QStringLiteral("files/res/lesson.ppt");
const QString kOtherPath = QStringLiteral("files/res/other.ppt");

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// The courseware the teacher meets in the demo (lesson 7 听听,秋的声音, a presentation under its
// ".ppt" name, as the local school serves it); a smoke run, and a build without the demo media,
// take a one-slide presentation made on the spot.
QByteArray courseware(int lesson, const QString& smokeTitle)
{
    QFile demo(dev::defaultMediaDir() + QStringLiteral("/files/res/%1/courseware.ppt").arg(lesson));
    if (!BenchRun::smoke() && demo.open(QIODevice::ReadOnly))
        return demo.readAll();
    return zvtest::presentation({smokeTitle});
}

QByteArray lesson()
{
    static const QByteArray bytes = courseware(70008, QStringLiteral("秋天的雨"));
    return bytes;
}

// Another lesson's courseware (4 古诗三首).
QByteArray otherLesson()
{
    static const QByteArray bytes = courseware(70004, QStringLiteral("古诗三首"));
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
    response.contentType = path.endsWith(u".ppt") ? "application/vnd.ms-powerpoint" : "application/octet-stream";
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
           && page->state() != ZVCloudWorkWebViewController::State::Failed
           && page->state() != ZVCloudWorkWebViewController::State::Interrupted
           && page->state() != ZVCloudWorkWebViewController::State::TooLarge && clock.elapsed() < 120000)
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

bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

void endConverter()
{
    platform::DocumentConverter::end();
    waitFor([] { return platform::DocumentConverter::runningProcessId() == 0; });
}

// The converter's memory in megabytes, as /proc says ("VmRSS", or "VmHWM" for its peak).
double converterMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(platform::DocumentConverter::runningProcessId()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// The converter's profile is made once, by the first document the app ever converts.
void makeProfile()
{
    static const bool made = [] {
        forgetConversions();
        openToFirstPage();
        return true;
    }();
    (void)made;
}

// `ready`: the converter started and loaded beforehand, as it would be had a screen that shows
// a document tile started it; otherwise no converter runs when the page opens.
void firstOpen(benchmark::State& state, bool ready)
{
    benchLocalServer();
    makeProfile();
    for (auto _ : state) {
        endConverter();
        forgetConversions();
        if (ready) {
            ZVCloudWorkWebViewController::converter().start();
            if (!waitFor([] { return platform::DocumentConverter::isReady(); }))
                state.SkipWithError("the converter did not start");
            state.counters["converter_ready_MB"] = converterMegabytes("VmRSS");
        }
        const double seconds = openToFirstPage();
        if (seconds < 0)
            state.SkipWithError("the presentation was not shown");
        state.SetIterationTime(std::max(seconds, 0.0));
    }
}

void BM_FirstOpenPresentation(benchmark::State& state) { firstOpen(state, false); }
void BM_FirstOpenConverterReady(benchmark::State& state) { firstOpen(state, true); }

// Another lesson's courseware after the first, with nothing cached: the converter is warm.
void BM_SecondDocument(benchmark::State& state)
{
    benchLocalServer();
    makeProfile();
    forgetConversions();
    openToFirstPage();
    for (auto _ : state) {
        forgetConversions();
        const double seconds = openToFirstPage(kOtherPath, otherLesson());
        if (seconds < 0)
            state.SkipWithError("the presentation was not shown");
        state.SetIterationTime(std::max(seconds, 0.0));
    }
}

// The converter's peak memory over many different documents: every lesson's courseware and the
// worksheet, converted one after another by one converter.
void BM_ConverterMemory(benchmark::State& state)
{
    QStringList documents;
    if (!BenchRun::smoke()) {
        const QString media = dev::defaultMediaDir() + QStringLiteral("/files");
        for (const QFileInfo& lesson : QDir(media + QStringLiteral("/res")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (QFileInfo::exists(lesson.filePath() + QStringLiteral("/courseware.ppt")))
                documents.append(lesson.filePath() + QStringLiteral("/courseware.ppt"));
        documents.append(media + QStringLiteral("/k9002b.docx"));
    }
    if (documents.isEmpty()) {
        const QString made = scratch().filePath(QStringLiteral("one.pptx"));
        QFile out(made);
        out.open(QIODevice::WriteOnly);
        out.write(zvtest::presentation({QStringLiteral("一")}));
        documents.append(made);
    }
    const int total = BenchRun::size(50, 2);
    const int early = BenchRun::size(10, 1);
    const platform::DocumentConverter converter = ZVCloudWorkWebViewController::converter();
    for (auto _ : state) {
        endConverter();
        int converted = 0;
        // The converter is replaced now and then: the peak of all of them.
        double peak = 0;
        for (int i = 0; i < total; ++i) {
            bool finished = false;
            // Every document under a key of its own: none is served from the cache.
            converter.convert(documents[i % documents.size()], QStringLiteral("memory %1 %2").arg(i).arg(QDateTime::currentMSecsSinceEpoch()),
                              [&](const platform::DocumentConverter::Result& r) {
                                  finished = true;
                                  converted += r.outcome == platform::DocumentConverter::Outcome::Converted;
                              });
            // Read while it converts: a converter replaced after its last document takes its
            // peak with it.
            waitFor([&] {
                peak = std::max(peak, converterMegabytes("VmHWM"));
                return finished;
            });
            if (i + 1 == early)
                state.counters["peak_MB_after_10"] = peak;
        }
        state.counters["peak_MB_after_50"] = peak;
        state.counters["converted"] = converted;
        if (converted != total)
            state.SkipWithError("a document was not converted");
    }
    forgetConversions();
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

// The converter on the command line, on the same file, with a warm profile of its own. A settled
// profile is also told, as the app's converter's is, that it has met this version of the suite:
// the command line never notes that itself, and takes every start for the first after an upgrade,
// with seconds of drawing self-test before the document (on this machine, most of its time for
// a small presentation).
void commandLine(benchmark::State& state, const QString& name, const QByteArray& bytes, const QString& extension = QStringLiteral("ppt"),
                 bool settled = false)
{
    const QString file = scratch().filePath(name + u'.' + extension);
    const QString made = scratch().filePath(QStringLiteral("cli/") + name + QStringLiteral(".pdf"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.close();
    // The smoke run, which judges nothing, settles every row's profile: a self-test at each start
    // would be most of its time.
    settled = settled || BenchRun::smoke();
    const QString profile = scratch().filePath(settled ? QStringLiteral("cli-profile-settled") : QStringLiteral("cli-profile"));
    if (settled && QDir().mkpath(profile + QStringLiteral("/user"))) {
        QFile settings(profile + QStringLiteral("/user/registrymodifications.xcu"));
        if (!settings.exists() && settings.open(QIODevice::WriteOnly))
            settings.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                           "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\">"
                           "<value>999.0</value></prop></item>\n</oor:items>\n");
    }
    const QStringList args{QStringLiteral("-env:UserInstallation=file://") + profile,
                           QStringLiteral("--headless"),
                           QStringLiteral("--convert-to"),
                           QStringLiteral("pdf"),
                           QStringLiteral("--outdir"),
                           scratch().filePath(QStringLiteral("cli")),
                           file};
    auto convert = [&] {
        QProcess soffice;
        soffice.start(QStringLiteral("soffice"), args);
        return soffice.waitForFinished(120000) && soffice.exitCode() == 0 && QFile::exists(made);
    };
    if (!BenchRun::smoke())
        convert();
    for (auto _ : state) {
        QFile::remove(made);
        QElapsedTimer clock;
        clock.start();
        if (!convert())
            state.SkipWithError("soffice failed");
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

// A presentation of many slides (400; a few in the smoke run), one title each, as a package.
QByteArray largePresentation()
{
    static const QByteArray bytes = [] {
        QStringList titles;
        for (int i = 1; i <= BenchRun::size(400, 3); ++i)
            titles.append(QStringLiteral("第%1页 听听,秋的声音").arg(i));
        return zvtest::presentation(titles);
    }();
    return bytes;
}

// A document through the app's converter, started and ready beforehand (warm), from the request
// to the PDF made.
void warmConversion(benchmark::State& state, const QString& name, const QByteArray& bytes)
{
    benchLocalServer();
    makeProfile();
    const QString file = scratch().filePath(name);
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.close();
    const platform::DocumentConverter converter = ZVCloudWorkWebViewController::converter();
    for (auto _ : state) {
        endConverter();
        converter.start();
        if (!waitFor([] { return platform::DocumentConverter::isReady(); }))
            state.SkipWithError("the converter did not start");
        bool finished = false;
        bool converted = false;
        QElapsedTimer clock;
        clock.start();
        converter.convert(file, name + QString::number(QDateTime::currentMSecsSinceEpoch()),
                          [&](const platform::DocumentConverter::Result& r) {
                              finished = true;
                              converted = r.outcome == platform::DocumentConverter::Outcome::Converted;
                          });
        waitFor([&] { return finished; });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!converted)
            state.SkipWithError("the document was not converted");
    }
    forgetConversions();
}

void BM_LargePresentation(benchmark::State& state) { warmConversion(state, QStringLiteral("large.pptx"), largePresentation()); }

// Three slides of a video each whose poster is outside the package, linked to an address where
// nothing answers: the suite, let grab a frame of each, waited some 20 s a video for GStreamer.
void BM_PresentationOfVideos(benchmark::State& state)
{
    QStringList videos;
    for (int i = 1; i <= 3; ++i)
        videos.append(QStringLiteral("http://127.0.0.1:9/%1.mp4").arg(i));
    warmConversion(state, QStringLiteral("videos.pptx"),
                   zvtest::presentationOfVideos(videos, QStringLiteral("http://127.0.0.1:9/poster.png")));
}

// From the start of a boxed helper to its first line, plain (0) or confined (1): its files to
// the system's libraries and its own folder, and no network.
void BM_BoxedStart(benchmark::State& state)
{
    platform::BoxedProcess::Options options;
    options.program = QStringLiteral("/bin/sh");
    options.arguments = {QStringLiteral("-c"), QStringLiteral("echo ready; read line")};
    options.workingDirectory = scratch().path();
    options.dataBytes = qint64(1536) * 1024 * 1024;
    if (state.range(0)) {
        options.readable = {QStringLiteral("/usr"), QStringLiteral("/bin"), QStringLiteral("/lib"), QStringLiteral("/lib64"),
                            QStringLiteral("/etc/ld.so.cache")};
        options.writable = {scratch().path(), QStringLiteral("/dev/null")};
        options.noNetwork = true;
    }
    for (auto _ : state) {
        platform::BoxedProcess helper;
        QString error;
        QByteArray line;
        if (!helper.start(options, &error) || helper.readLine(&line, 10000, -1) != platform::BoxedProcess::Read::Line)
            state.SkipWithError("the helper did not start");
        helper.kill();
    }
}

void BM_ConverterCommandLine(benchmark::State& state) { commandLine(state, QStringLiteral("lesson"), lesson()); }
void BM_ConverterCommandLineOther(benchmark::State& state) { commandLine(state, QStringLiteral("other"), otherLesson()); }
void BM_LargePresentationCommandLine(benchmark::State& state)
{
    commandLine(state, QStringLiteral("large"), largePresentation(), QStringLiteral("pptx"), true);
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
    BenchRun::add("BM_FirstOpenConverterReady", BM_FirstOpenConverterReady)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(runs);
    BenchRun::add("BM_SecondDocument", BM_SecondDocument)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(runs);
    BenchRun::add("BM_ConverterCommandLine", BM_ConverterCommandLine)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(runs);
    BenchRun::add("BM_ConverterCommandLineOther", BM_ConverterCommandLineOther)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(runs);
    // Side by side, the converter first: its profile made by then, the command line's its own.
    const int64_t largeRuns = BenchRun::iterations(3);
    BenchRun::add("BM_LargePresentation", BM_LargePresentation)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(largeRuns);
    BenchRun::add("BM_LargePresentationCommandLine", BM_LargePresentationCommandLine)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(largeRuns);
    BenchRun::goal(
        "presentation of 400 slides, warm converter / soffice command line (settled profile)",
        [](const BenchRun::Results& r) { return BenchRun::ratio(r, "BM_LargePresentation", "BM_LargePresentationCommandLine"); }, 1.0);
    BenchRun::add("BM_PresentationOfVideos", BM_PresentationOfVideos)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(runs);
    BenchRun::goal(
        "presentation of three videos with their posters outside, warm converter (s)",
        [](const BenchRun::Results& r) { return BenchRun::seconds(r, "BM_PresentationOfVideos"); }, 2.0);
    BenchRun::add("BM_SecondOpenPresentation", BM_SecondOpenPresentation)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(runs);
    BenchRun::add("BM_ConverterMemory", BM_ConverterMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
    BenchRun::goal(
        "presentation, first open to first page / soffice command line",
        [](const BenchRun::Results& r) { return BenchRun::ratio(r, "BM_FirstOpenPresentation", "BM_ConverterCommandLine"); },
        0.4);
    BenchRun::goal(
        "first open, converter ready beforehand / soffice (no goal)",
        [](const BenchRun::Results& r) { return BenchRun::ratio(r, "BM_FirstOpenConverterReady", "BM_ConverterCommandLine"); }, 0);
    BenchRun::goal(
        "second, different document, converter warm / soffice",
        [](const BenchRun::Results& r) { return BenchRun::ratio(r, "BM_SecondDocument", "BM_ConverterCommandLineOther"); }, 0.15);
    BenchRun::goal(
        "converter ready and idle (MB, no goal)",
        [](const BenchRun::Results& r) { return BenchRun::counter(r, "BM_FirstOpenConverterReady", "converter_ready_MB"); }, 0);
    BenchRun::goal(
        "converter peak after 50 documents / after 10",
        [](const BenchRun::Results& r) {
            return BenchRun::counter(r, "BM_ConverterMemory", "peak_MB_after_50")
                / std::max(1.0, BenchRun::counter(r, "BM_ConverterMemory", "peak_MB_after_10"));
        },
        1.2);
    BenchRun::add("BM_BoxedStart", BM_BoxedStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(BenchRun::iterations(50));
    BenchRun::goal(
        "boxed helper's start to its first line, confined / plain (no goal)",
        [](const BenchRun::Results& r) { return BenchRun::ratio(r, "BM_BoxedStart/1", "BM_BoxedStart/0"); }, 0);
    BenchRun::add("BM_TallPagePeakMemory", BM_TallPagePeakMemory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    BenchRun::goal(
        "presentation, second open to first page (s)",
        [](const BenchRun::Results& r) { return BenchRun::seconds(r, "BM_SecondOpenPresentation"); }, 0.1);
    BenchRun::goal(
        "page of 1 x 14400 pt opened at the most zoom, app's peak memory above before the tap (MB)",
        [](const BenchRun::Results& r) { return BenchRun::counter(r, "BM_TallPagePeakMemory", "peak_above_kb") / 1024; }, 100);
    return BenchRun::run(argc, argv);
}
