// What a list shows on screen after it scrolled: the pixels kept from the frames before (moved
// with the content) and the ones painted anew must together be exactly what a fresh paint of
// the window gives. And a label, which keeps its laid-out text between paints, always draws
// what it holds now.
#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "ScrollView.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ViewController.h"
#include "Window.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

using namespace ui;

namespace {

class Rows : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    // Set by the data-source methods' owner; style and sections must be set before viewDidLoad
    // builds the table, which is why prepare runs before the screen opens.
    TableView* table = nullptr;
    TableViewStyle style = TableViewStyle::Plain;
    int sections = 1;
    QString suffix;

    void viewDidLoad() override
    {
        view()->setBackgroundColor(QColor(250, 240, 200));
        // Starts 20 points down on a coloured view, so that colour shows above the table and
        // through a clear one.
        table = new TableView(Rect{0, 20, 320, 500}, style);
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }
    int numberOfSectionsInTableView(TableView*) override { return sections; }
    int numberOfRowsInSection(TableView*, int) override { return 400; }
    QString titleForHeaderInSection(TableView*, int section) override
    {
        // Headers appear only with more than one section, giving the pinned-header case its header
        // views.
        return sections > 1 ? QStringLiteral("第%1组").arg(section) : QString();
    }
    TableViewCell* cellForRowAtIndexPath(TableView* tv, const IndexPath& p) override
    {
        // A reused cell gets its text, detail and accessory set again, so nothing from its
        // previous row is left showing.
        TableViewCell* cell = tv->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCellStyle::Subtitle, QStringLiteral("row"));
        // suffix lets the between step change the visible text on every scroll.
        cell->textLabel()->setText(QStringLiteral("通知标题 第%1条%2").arg(p.row).arg(suffix));
        cell->detailTextLabel()->setText(QStringLiteral("这是第%1条通知的内容摘要").arg(p.row));
        cell->setAccessoryType(p.row % 3 == 0 ? TableViewCellAccessoryType::DisclosureIndicator : TableViewCellAccessoryType::None);
        return cell;
    }
    // Row 0 is 61.5 high and rows 1 to 4 are 50, so row 5 starts at 261.5: from there on, row
    // edges fall on half points.
    double heightForRowAtIndexPath(TableView*, const IndexPath& p) override { return p.row % 5 == 0 ? 61.5 : 50; }
};

// Pixels where the two images differ.
int differingPixels(const QImage& a, const QImage& b)
{
    // A size mismatch counts as every pixel of a differing.
    if (a.size() != b.size())
        return a.width() * a.height();
    // Both are converted to RGB32, so images of different formats compare by colour and each row
    // can be read as plain QRgb values.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            n += p[col] != q[col];
    }
    return n;
}

// prepare runs before the screen opens, dress after the table exists, and between after each
// offset.
struct Scroll {
    const char* name;
    std::function<void(Rows&)> prepare;   // before the screen opens
    std::function<void(Rows&)> dress;     // once the list is shown
    std::vector<double> offsets;
    std::function<void(Rows&, double)> between = {};   // after each scroll
};

// Down in 23-point steps to 161, then back up by uneven amounts to 0.
const std::vector<double> kFingerSteps{23, 46, 69, 92, 115, 138, 161, 120, 80, 57, 0};

} // namespace

TEST(ScrollPainting, WhatAScrolledListShowsIsWhatAFreshPaintGives)
{
    const std::vector<Scroll> scrolls{
        {"white rows, a finger's steps down and back", {}, {}, kFingerSteps},
        {"steps of parts of a pixel", {}, {}, {10.5, 21, 31.25, 62.75, 50, 49.5, 3}},
        {"jumps longer than the screen", {}, {}, {1500, 1523, 700, 0, 9000, 8977}},
        {"pulled past the top and back", {}, {}, {-30, -7, 0, 23, -12}},
        {"grouped, with pinned headers", [](Rows& r) { r.sections = 4; }, {}, {23, 46, 69, 900, 923, 9000, 9023}},
        {"grouped style", [](Rows& r) { r.style = TableViewStyle::Grouped; r.sections = 3; }, {}, kFingerSteps},
        {"a clear list over a coloured screen", {}, [](Rows& r) { r.table->setBackgroundColor(Qt::transparent); }, kFingerSteps},
        // The border shows where no row covers it: above the first row, while pulled down.
        {"a list with a border, pulled past the top",
         {},
         [](Rows& r) {
             r.table->setBorderWidth(3);
             r.table->setBorderColor(Qt::red);
         },
         {-30, -7, -20, 0, 23, -12}},
        {"a button floating over the list",
         {},
         [](Rows& r) {
             auto* b = new Button(Rect{200, 300, 100, 40});
             b->setBackgroundColor(QColor(0xFC, 0x6C, 0x26));
             b->setTitle(QStringLiteral("发通知"));
             r.view()->addSubview(b);
         },
         kFingerSteps},
        {"a half-transparent row and a background view",
         {},
         [](Rows& r) {
             // A half-transparent on-screen cell lets the background view set next show through
             // it.
             r.table->cellForRowAtIndexPath({2, 0})->setAlpha(0.5);
             auto* back = new View(Rect{});
             back->setBackgroundColor(QColor(230, 240, 255));
             r.table->setBackgroundView(back);
         },
         kFingerSteps},
        {"rows changing their text while the list moves",
         {},
         {},
         kFingerSteps,
         [](Rows& r, double y) {
             r.suffix = QString::number(y);
             // Reloads the visible rows mid-scroll with the new suffix, so any pixels kept from
             // the earlier frame would show the old text.
             r.table->reloadRowsAtIndexPaths(r.table->indexPathsForVisibleRows());
         }},
    };
    for (const Scroll& s : scrolls) {
        SCOPED_TRACE(s.name);
        zvtest::ScreenHarness h({320, 568});
        auto* screen = new Rows();
        if (s.prepare)
            s.prepare(*screen);
        h.open(screen);
        if (s.dress)
            s.dress(*screen);
        h.settle();
        // The first check comes before any scroll. shownImage is what the window shows now, and
        // grab paints the window afresh; they must match pixel for pixel.
        ASSERT_EQ(differingPixels(h.shownImage(), h.window()->grab().toImage()), 0);
        for (double y : s.offsets) {
            // No settle after the scroll: what is compared is shown at once, kept pixels and new
            // ones together.
            screen->table->setContentOffset({0, y});
            if (s.between)
                s.between(*screen, y);
            const QImage shown = h.shownImage();
            EXPECT_EQ(differingPixels(shown, h.window()->grab().toImage()), 0) << "at " << y;
        }
    }
}

// An opaque view inside one that fades or slides: what lies behind still shows through.
TEST(ScrollPainting, WhatLiesBehindAFadingOrMovingViewWithOpaqueSubviewsShowsThrough)
{
    zvtest::ScreenHarness h({320, 568});
    auto* screen = new ViewController();
    h.open(screen);
    screen->view()->setBackgroundColor(QColor(255, 0, 0));
    auto* panel = new View(Rect{0, 0, 320, 568});
    auto* white = new View(Rect{0, 0, 320, 300});
    white->setBackgroundColor(Qt::white);
    panel->addSubview(white);
    screen->view()->addSubview(panel);
    h.settle();

    // Both the shown image and a fresh grab must hold the colour, within 2 per channel.
    const auto expectPixel = [&](int x, int y, QColor want) {
        for (const QImage& img : {h.shownImage(), h.window()->grab().toImage()}) {
            const QColor got = img.pixelColor(x, y);
            EXPECT_NEAR(got.red(), want.red(), 2) << x << "," << y;
            EXPECT_NEAR(got.green(), want.green(), 2) << x << "," << y;
            EXPECT_NEAR(got.blue(), want.blue(), 2) << x << "," << y;
        }
    };
    panel->setAlpha(0.5);
    h.settle();
    // White at half alpha over red: red stays 255, green and blue become 0.5 × 255 ≈ 128.
    expectPixel(10, 10, QColor(255, 128, 128));
    panel->setAlpha(1);
    h.settle();
    expectPixel(10, 10, QColor(255, 255, 255));
    // Halfway through a slide to the right, the left part shows the red screen behind.
    View::animate(1.0, [&] { panel->setX(320); });
    // Halfway through the one-second slide the panel has moved 160 points, so x 10 shows red. At
    // 1.1 seconds the slide is over and the panel sits at x 320, off screen.
    h.advance(0.5);
    expectPixel(10, 10, QColor(255, 0, 0));
    h.advance(0.6);
    expectPixel(10, 10, QColor(255, 0, 0));
}

namespace {

struct LabelChange {
    const char* name;
    std::function<void(Label&)> change;
};

void dressLabel(Label& l)
{
    // A 200-point frame with two lines and a text longer than that, so width, line count and break
    // mode all change what is drawn.
    l.setFrame({10, 10, 200, 60});
    l.setFont(Font::systemFont(15));
    l.setNumberOfLines(2);
    l.setText(QStringLiteral("通知 homework-notification summary 的内容摘要比这个标签还要宽一些呢，还有第三行的文字"));
}

// Paints the holder by itself, without a window.
QImage paintOf(View& holder) { return holder.grab().toImage(); }

} // namespace

// A whole-pixel scroll from a bounds origin at a half point: the pixels move by one, but a
// subview's own rounding can move it by two (a half point below zero rounds down, above it up).
// Each subview ends where its frame puts it, whatever Qt moved it by.
TEST(ScrollPainting, SubviewsEndWhereTheirFramesSayAfterAScrollFromAHalfPoint)
{
    zvtest::ScreenHarness h({320, 200});
    auto* root = new ViewController();
    h.open(root);
    auto* scroll = new ScrollView(Rect{0, 0, 320, 200});
    scroll->setBackgroundColor(Qt::white);
    scroll->setContentSize({320, 2000});
    auto* row = new View(Rect{0, 10, 320, 40});
    row->setBackgroundColor(Qt::blue);
    scroll->addSubview(row);
    root->view()->addSubview(scroll);
    h.settle();
    // Expected y is lround(10 − y), and std::lround rounds halves away from zero: 10.5 gives −1,
    // 9.5 gives 1, 11.5 gives −2. Going from 10.5 to 9.5 is a one-point scroll that moves the row
    // by two pixels.
    for (const double y : {10.5, 9.5, 11.5, 9.5}) {
        scroll->setContentOffset({0, y});
        h.settle();
        // QWidget::y() is the widget's integer position in pixels, not the view's frame in points.
        EXPECT_EQ(row->QWidget::y(), int(std::lround(10 - y))) << "offset " << y;
    }
}

TEST(LabelPainting, ALabelPaintedBeforeDrawsWhatItHoldsNow)
{
    const std::vector<LabelChange> changes{
        {"a new text", [](Label& l) { l.setText(QStringLiteral("暂无通知")); }},
        {"attributed text",
         [](Label& l) {
             AttributedString a(QStringLiteral("红色的字和黑色的字"));
             a.addColor(0, 3, QColor(255, 0, 0));
             a.addFont(5, 4, Font::boldSystemFont(17));
             l.setAttributedText(a);
         }},
        {"a larger font", [](Label& l) { l.setFont(Font::systemFont(19)); }},
        {"one line only", [](Label& l) { l.setNumberOfLines(1); }},
        {"as many lines as needed", [](Label& l) { l.setNumberOfLines(0); }},
        {"cut at the head", [](Label& l) { l.setLineBreakMode(LineBreakMode::ByTruncatingHead); }},
        {"wrapped by character", [](Label& l) { l.setLineBreakMode(LineBreakMode::ByCharWrapping); }},
        {"a narrower frame", [](Label& l) { l.setWidth(120); }},
        {"a wider frame", [](Label& l) { l.setWidth(300); }},
        {"another colour and alignment",
         [](Label& l) {
             l.setTextColor(QColor(0, 122, 255));
             l.setTextAlignment(TextAlignment::Right);
         }},
        {"disabled", [](Label& l) { l.setEnabled(false); }},
    };
    for (const LabelChange& c : changes) {
        SCOPED_TRACE(c.name);
        // The label is painted once before the change, so it already holds laid-out text when the
        // change arrives.
        Strong<View> holder = new View(Rect{0, 0, 320, 80});
        holder->setBackgroundColor(Qt::white);
        auto* label = new Label();
        dressLabel(*label);
        holder->addSubview(label);
        const QImage before = paintOf(*holder);
        c.change(*label);
        const QImage after = paintOf(*holder);

        // A second label gets the same setup and the change before its first paint, giving the
        // image without any earlier layout.
        Strong<View> fresh = new View(Rect{0, 0, 320, 80});
        fresh->setBackgroundColor(Qt::white);
        auto* same = new Label();
        dressLabel(*same);
        c.change(*same);
        fresh->addSubview(same);
        const QImage expected = paintOf(*fresh);
        // Makes sure each change shows at all; otherwise the next check would pass for a label
        // that never redraws.
        EXPECT_NE(differingPixels(before, expected), 0);   // the change shows at all
        EXPECT_EQ(differingPixels(after, expected), 0);
    }
}
