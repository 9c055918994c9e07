// Scrolling a 10,000-row list of two-label rows from top to bottom, one frame per step: our
// table view (cells reused as they scroll) beside a Qt list view of the same rows. Each
// benchmark reports the time per frame; run them in separate processes
// (--benchmark_filter=Table / =QListView) for a clean peak memory figure (peak_rss_kb).
#include "Font.h"
#include "Label.h"
#include "ReleasePool.h"
#include "Scheduler.h"
#include "Screen.h"
#include "TableView.h"

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;
constexpr double kRowHeight = 50;
constexpr double kStep = 23;   // points scrolled per frame
constexpr int kWidth = 375, kHeight = 667;
// Frames from the top to the bottom of the list.
constexpr int kFrames = int((kRows * kRowHeight - kHeight) / kStep) + 1;

long procStatusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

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
    int numberOfRowsInSection(ui::TableView*, int) override { return kRows; }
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

void report(benchmark::State& state, long rssBefore)
{
    state.counters["rss_growth_kb"] = double(procStatusKb("VmRSS:") - rssBefore);
    state.counters["peak_rss_kb"] = double(procStatusKb("VmHWM:"));
}

void BM_TableViewScrollFrame(benchmark::State& state)
{
    const long before = procStatusKb("VmRSS:");
    Rows rows;
    ui::Strong<ui::TableView> table = new ui::TableView(ui::Rect{0, 0, kWidth, kHeight});
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    table->show();
    QCoreApplication::processEvents();
    QPixmap frame(kWidth, kHeight);
    const double end = table->maximumContentOffset().y;
    double y = 0;
    for (auto _ : state) {
        y = y + kStep > end ? 0 : y + kStep;
        table->setContentOffset({0, y});
        table->render(&frame);   // paint the frame as the screen would show it
        benchmark::DoNotOptimize(frame.cacheKey());
    }
    state.counters["cells"] = table->numberOfCellsCreated();
    report(state, before);
}
BENCHMARK(BM_TableViewScrollFrame)->Iterations(kFrames);

void BM_QListViewScrollFrame(benchmark::State& state)
{
    const long before = procStatusKb("VmRSS:");
    QStringList items;
    items.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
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
    QPixmap frame(kWidth, kHeight);
    QScrollBar* bar = list.verticalScrollBar();
    const int end = bar->maximum();
    double y = 0;
    for (auto _ : state) {
        y = y + kStep > end ? 0 : y + kStep;
        bar->setValue(int(y));
        list.render(&frame);
        benchmark::DoNotOptimize(frame.cacheKey());
    }
    report(state, before);
}
BENCHMARK(BM_QListViewScrollFrame)->Iterations(kFrames);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Screen::mainScreen().setSize({kWidth, kHeight});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
