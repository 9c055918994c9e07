// Scrolling a list of two-label rows from top to bottom, one frame per step: our table view
// (cells reused as they scroll) beside a Qt list view of the same rows. Every scroll runs in a
// process of its own (this program, started again with --list), so that no list profits from
// the font and glyph caches another one filled, and its peak memory is its own. The table
// scrolls 10,000 and 100,000 rows: its peak memory should not grow with the rows.
// Where an X server is at hand (DISPLAY), the time per frame is also measured in a real window
// (Qt's xcb platform): each frame is what Qt paints of it, sent to the server and waited for, as
// the screen shows it; the run then checks that the window shows what a fresh paint draws, so a
// figure bought with stale pixels fails.
#include "BenchRun.h"
#include "Font.h"
#include "Label.h"
#include "ReleasePool.h"
#include "Scheduler.h"
#include "Screen.h"
#include "TableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace {

constexpr double kRowHeight = 50;
constexpr int kWidth = 375, kHeight = 667;
int g_rows = 10000;
// Points scrolled per frame: a finger's step for the time per frame; a whole screen for the
// memory of a long list, which still paints every row once, in a tenth of the frames.
constexpr double kFingerStep = 23;
double g_step = kFingerStep;
// In a real window: frames are painted by Qt's own repaint of what changed, not rendered whole.
bool g_window = false;

class TwoLabelCell : public ui::TableViewCell {
public:
    TwoLabelCell()
        : ui::TableViewCell(ui::TableViewCellStyle::Default, QStringLiteral("two"))
    {
        title = new ui::Label(ui::Rect{15, 6, 345, 20});
        title->setFont(ui::Font::systemFont(15));
        detail = new ui::Label(ui::Rect{15, 28, 345, 16});
        detail->setFont(ui::Font::systemFont(12));
        detail->setTextColor(QColor(0x78, 0x78, 0x78));
        contentView()->addSubview(title);
        contentView()->addSubview(detail);
    }
    ui::Label* title;
    ui::Label* detail;
};

class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfRowsInSection(ui::TableView*, int) override { return g_rows; }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* table, const ui::IndexPath& p) override
    {
        auto* cell = static_cast<TwoLabelCell*>(table->dequeueReusableCellWithIdentifier(QStringLiteral("two")));
        if (!cell)
            cell = new TwoLabelCell;
        cell->title->setText(QStringLiteral("通知标题 第%1条").arg(p.row));
        cell->detail->setText(QStringLiteral("这是第%1条通知的内容摘要").arg(p.row));
        return cell;
    }
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return kRowHeight; }
};

// Draws the same two texts in the same fonts and places as the table's cells.
class TwoLineDelegate : public QStyledItemDelegate {
public:
    QFont titleFont = ui::Font::systemFont(15);
    QFont detailFont = ui::Font::systemFont(12);
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {kWidth, int(kRowHeight)}; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        painter->fillRect(r, Qt::white);
        painter->setFont(titleFont);
        painter->setPen(Qt::black);
        painter->drawText(QRect(r.x() + 15, r.y() + 6, 345, 20), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("通知标题 第%1条").arg(index.row()));
        painter->setFont(detailFont);
        painter->setPen(QColor(0x78, 0x78, 0x78));
        painter->drawText(QRect(r.x() + 15, r.y() + 28, 345, 16), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("这是第%1条通知的内容摘要").arg(index.row()));
        painter->setPen(QColor(200, 199, 204));
        painter->drawLine(r.left() + 15, r.bottom(), r.right(), r.bottom());
    }
};

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Pixels of the window on the X server that differ (beyond the smoothing of an edge) from a
// fresh paint of every widget in it.
qint64 stalePixels(QWidget* w)
{
    QCoreApplication::processEvents();
    const auto shown = [w] {
        QGuiApplication::sync();
        return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = shown();
    w->update();
    for (QWidget* child : w->findChildren<QWidget*>())
        child->update();
    QCoreApplication::processEvents();
    const QImage after = shown();
    qint64 differing = 0;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < std::min(before.width(), after.width()); ++x)
            differing += std::abs(qRed(a[x]) - qRed(b[x])) > 2 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 2
                || std::abs(qBlue(a[x]) - qBlue(b[x])) > 2;
    }
    return differing;
}

// One frame in the real window: Qt paints what changed into the window and sends it to the X
// server, and the frame counts once the server has it.
void paintOnScreen()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QGuiApplication::sync();
}

// Scrolls from the top to the bottom once, painting every frame as the screen would show it.
// `scrollTo` sets the offset and `paint` renders the frame.
template <class ScrollTo, class Paint>
QJsonObject scrollDown(double end, ScrollTo scrollTo, Paint paint)
{
    QPixmap frame(kWidth, kHeight);
    int frames = 0;
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = threadSeconds();
    for (double y = 0; y <= end; y += g_step, ++frames) {
        scrollTo(y);
        paint(frame);
        benchmark::DoNotOptimize(frame.cacheKey());
        // A turn of the event loop, as between two frames on screen: what the frame let go of
        // (released views, deferred deletes) goes now, not at the end of the scroll.
        QCoreApplication::processEvents();
    }
    const double cpu = threadSeconds() - cpuStart;
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    return {{"frames", frames}, {"frame_us", wall / frames * 1e6}, {"frame_cpu_us", cpu / frames * 1e6}};
}

QJsonObject scrollTable()
{
    Rows rows;
    ui::Strong<ui::TableView> table = new ui::TableView(ui::Rect{0, 0, kWidth, kHeight});
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    table->show();
    QCoreApplication::processEvents();
    QJsonObject r;
    if (g_window) {
        r = scrollDown(table->maximumContentOffset().y, [&](double y) { table->setContentOffset({0, y}); }, [&](QPixmap&) { paintOnScreen(); });
        r.insert("stale_pixels", double(stalePixels(table.get())));
    } else {
        r = scrollDown(
            table->maximumContentOffset().y, [&](double y) { table->setContentOffset({0, y}); },
            [&](QPixmap& frame) { table->render(&frame); });
    }
    r.insert("cells", table->numberOfCellsCreated());
    return r;
}

QJsonObject scrollListView()
{
    QStringList items;
    items.reserve(g_rows);
    for (int i = 0; i < g_rows; ++i)
        items.append(QString::number(i));
    QStringListModel model(items);
    QListView list;
    TwoLineDelegate delegate;
    list.setItemDelegate(&delegate);
    list.setUniformItemSizes(true);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setFrameShape(QFrame::NoFrame);
    list.setModel(&model);
    list.resize(kWidth, kHeight);
    list.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = list.verticalScrollBar();
    if (g_window) {
        QJsonObject r = scrollDown(bar->maximum(), [&](double y) { bar->setValue(int(y)); }, [&](QPixmap&) { paintOnScreen(); });
        r.insert("stale_pixels", double(stalePixels(&list)));
        return r;
    }
    return scrollDown(
        bar->maximum(), [&](double y) { bar->setValue(int(y)); }, [&](QPixmap& frame) { list.render(&frame); });
}

// The child: one scroll, its figures as one line of JSON.
int runList(const QString& which)
{
    QJsonObject r = which == u"table" ? scrollTable() : scrollListView();
    r.insert("peak_rss_kb", double(BenchRun::statusKb("VmHWM:")));
    std::puts(QJsonDocument(r).toJson(QJsonDocument::Compact).constData());
    return 0;
}

// The parent: starts the child and reports what it measured.
void scrollInOwnProcess(benchmark::State& state, const QString& which, int rows, double step, bool window = false)
{
    QJsonObject r;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), window ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        QStringList args{QStringLiteral("--list"), which, QStringLiteral("--rows"), QString::number(rows), QStringLiteral("--step"), QString::number(step)};
        if (window)
            args << QStringLiteral("--window");
        child.start(QCoreApplication::applicationFilePath(), args);
        child.waitForFinished(-1);
        r = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
        if (child.exitCode() != 0 || r.value("frames").toInt() < 1) {
            state.SkipWithError("the list did not scroll");
            return;
        }
        if (r.value("stale_pixels").toDouble() > 0) {
            state.SkipWithError("the window shows stale pixels after the scroll");
            return;
        }
        state.SetIterationTime(r.value("frame_us").toDouble() / 1e6);
    }
    // The stale pixels are a check, judged above, not a figure: its good value, 0, would read as
    // a counter that counted nothing.
    r.remove(QStringLiteral("stale_pixels"));
    for (const QString& key : r.keys())
        state.counters[key.toStdString()] = r.value(key).toDouble();
}

} // namespace

int main(int argc, char** argv)
{
    BenchRun::init(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Screen::mainScreen().setSize({kWidth, kHeight});
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--list")); at > 0) {
        g_rows = args.value(args.indexOf(QStringLiteral("--rows")) + 1).toInt();
        g_step = args.value(args.indexOf(QStringLiteral("--step")) + 1).toDouble();
        g_window = args.contains(QStringLiteral("--window"));
        return runList(args.value(at + 1));
    }

    const int few = BenchRun::size(10000, 60), many = BenchRun::size(100000, 600);
    struct Scroll {
        std::string name;
        QString which;
        int rows;
        double step;
    };
    const std::string table = "BM_TableViewScroll/" + std::to_string(few);
    const std::string listView = "BM_QListViewScroll/" + std::to_string(few);
    const std::string pages = "BM_TableViewPages/" + std::to_string(few);
    const std::string manyPages = "BM_TableViewPages/" + std::to_string(many);
    for (const Scroll& s : {Scroll{table, QStringLiteral("table"), few, kFingerStep}, Scroll{listView, QStringLiteral("qlistview"), few, kFingerStep},
                            Scroll{pages, QStringLiteral("table"), few, double(kHeight)}, Scroll{manyPages, QStringLiteral("table"), many, double(kHeight)}}) {
        BenchRun::add(s.name, [s](benchmark::State& state) { scrollInOwnProcess(state, s.which, s.rows, s.step); })
            ->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
    }
    // Processor time per frame: the painting runs on one thread.
    BenchRun::goal("table / QListView, time per frame (offscreen)", [=](const BenchRun::Results& r) {
        return BenchRun::counter(r, table, "frame_cpu_us") / BenchRun::counter(r, listView, "frame_cpu_us");
    }, 1.2);
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        const std::string windowTable = "BM_TableViewScroll/xcb/" + std::to_string(few);
        const std::string windowList = "BM_QListViewScroll/xcb/" + std::to_string(few);
        for (const Scroll& s : {Scroll{windowTable, QStringLiteral("table"), few, kFingerStep},
                                Scroll{windowList, QStringLiteral("qlistview"), few, kFingerStep}}) {
            BenchRun::add(s.name, [s](benchmark::State& state) { scrollInOwnProcess(state, s.which, s.rows, s.step, true); })
                ->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
        }
        BenchRun::goal("table / QListView, time per frame (real window, xcb)", [=](const BenchRun::Results& r) {
            return BenchRun::counter(r, windowTable, "frame_cpu_us") / BenchRun::counter(r, windowList, "frame_cpu_us");
        }, 1.2);
    }
    BenchRun::goal("table peak memory, 10x the rows / 1x", [=](const BenchRun::Results& r) {
        return BenchRun::counter(r, manyPages, "peak_rss_kb") / BenchRun::counter(r, pages, "peak_rss_kb");
    }, 1.05);
    return BenchRun::run(argc, argv);
}
