// The cost of views as table cells will pay it: building a row of a label, an image and a
// button, laying it out, and painting a screenful of rows.
#include "BenchRun.h"
#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "ReleasePool.h"
#include "Scheduler.h"
#include "Screen.h"
#include "View.h"
#include "Window.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

ui::View* makeRow(double y)
{
    auto* row = new ui::View(ui::Rect{0, y, 375, 50});
    row->setBackgroundColor(QColor(255, 255, 255));
    auto* icon = new ui::ImageView(ui::Rect{25, 12.5, 25, 25}, row);
    icon->setImage(ui::Image::named(QStringLiteral("menu_cloud_homework_icon")));
    auto* title = new ui::Label(ui::Rect{60, 12.5, 250, 25}, row);
    title->setFont(ui::Font::systemFont(16));
    title->setText(QStringLiteral("云作业 第%1行").arg(int(y)));
    auto* button = new ui::Button(ui::Rect{310, 10, 55, 30}, ui::Button::Type::Custom, row);
    button->setTitle(QStringLiteral("查看"));
    button->setTitleColor(QColor(0xFC, 0x6C, 0x26));
    return row;
}

void BM_BuildRows(benchmark::State& state)
{
    for (auto _ : state) {
        ui::View parent(ui::Rect{0, 0, 375, 667});
        for (int i = 0; i < state.range(0); ++i)
            parent.addSubview(makeRow(i * 50.0));
        parent.layoutIfNeeded();
        benchmark::DoNotOptimize(parent.subviews().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}


void BM_PaintScreenOfRows(benchmark::State& state)
{
    ui::Window window(ui::Rect{0, 0, 375, 667});
    for (int i = 0; i < 14; ++i)
        window.addSubview(makeRow(i * 50.0));
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QPixmap shot = window.grab();
        if (shot.isNull())
            state.SkipWithError("nothing was painted");
        benchmark::DoNotOptimize(shot.cacheKey());
    }
    state.counters["rows"] = double(window.subviews().size());
}

void BM_MoveRows(benchmark::State& state)
{
    ui::View parent(ui::Rect{0, 0, 375, 667});
    for (int i = 0; i < 14; ++i)
        parent.addSubview(makeRow(i * 50.0));
    const ui::View* first = parent.subviews().constFirst();
    // Scroll steps of one point down to 99, then from the top again: the offset never comes back
    // to zero, so however many steps the library times, the rows lie somewhere else than at rest.
    double offset = 0;
    for (auto _ : state) {
        offset = offset >= 99 ? 1 : offset + 1;
        parent.setBounds({0, offset, 375, 667});
    }
    // The first row's widget sits where the last step put it.
    if (parent.bounds().y() != offset || first->QWidget::y() != -int(std::lround(offset)))
        state.SkipWithError("the rows never moved");
    state.counters["rows"] = double(parent.subviews().size());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchRun::init(argc, argv);
    QApplication app(argc, argv);
    platform::Scheduler::shared().setVirtual(true);
    if (BenchRun::smoke())
        BenchRun::add("BM_BuildRows", BM_BuildRows)->Arg(2);
    else
        BenchRun::add("BM_BuildRows", BM_BuildRows)->Arg(14)->Arg(100);
    BenchRun::add("BM_PaintScreenOfRows", BM_PaintScreenOfRows);
    BenchRun::add("BM_MoveRows", BM_MoveRows);
    return BenchRun::run(argc, argv);
}
