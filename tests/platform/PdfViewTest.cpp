// The page view of documents: pages fitted to the width, drawn in tiles of what is in sight at the
// density and scale shown, whatever their shape, and zoomed as a phone's viewer zooms.
#include "PdfView.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ViewController.h"
#include "Window.h"

#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>

namespace pdfviewtest {

// A document of pages of given sizes, each drawn in one flat colour, that remembers what it was asked.
class FlatPages : public platform::PdfContent {
public:
    explicit FlatPages(QList<QSizeF> sizes) : m_sizes(std::move(sizes)) { }
    int pageCount() const override { return int(m_sizes.size()); }
    QSizeF pageSize(int page) const override { return m_sizes.value(page); }
    QImage render(int page, const QSize& pagePixels, const QRect& area) override
    {
        asked.append({page, pagePixels, area});
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(colour(page));
        return image;
    }
    static QColor colour(int page) { return QColor(page * 10 % 256, 80, 160); }
    struct Ask {
        int page;
        QSize pagePixels;
        QRect area;
    };
    QList<Ask> asked;

private:
    QList<QSizeF> m_sizes;
};

constexpr int kTile = ui::PdfView::kTilePixels;

TEST(PdfViewDrawing, PagesFitTheWidthAndAreDrawnWhenSeenAtTheScreensDensity)
{
    QList<QSizeF> sizes(200, QSizeF(720, 540));
    sizes[1] = QSizeF(595, 842); // one portrait page among slides
    auto document = std::make_shared<FlatPages>(sizes);
    ui::Strong<ui::PdfView> view = new ui::PdfView(ui::Rect(0, 0, 300, 500));
    view->setDocument(document);
    EXPECT_EQ(view->pageCount(), 200);
    const double width = 300 - 2 * ui::PdfView::kPageGap;
    EXPECT_EQ(view->pageFrame(0), ui::Rect(ui::PdfView::kPageGap, ui::PdfView::kPageGap, width, std::round(width * 540 / 720)));
    EXPECT_DOUBLE_EQ(view->pageFrame(1).height(), std::round(width * 842 / 595));
    EXPECT_DOUBLE_EQ(view->pageFrame(2).minY(), view->pageFrame(1).maxY() + ui::PdfView::kPageGap);
    EXPECT_DOUBLE_EQ(view->contentSize().height, view->pageFrame(199).maxY() + ui::PdfView::kPageGap);
    EXPECT_DOUBLE_EQ(view->contentSize().width, 300) << "nothing to scroll sideways at the width";
    EXPECT_TRUE(document->asked.isEmpty()) << "nothing is drawn before it is seen";

    // Painted on a screen of twice the density: the pages in sight are drawn at twice the pixels.
    QImage screen(QSize(300, 500) * 2, QImage::Format_RGB32);
    screen.setDevicePixelRatio(2);
    view->render(&screen);
    ASSERT_FALSE(document->asked.isEmpty());
    for (const FlatPages::Ask& ask : std::as_const(document->asked)) {
        EXPECT_LT(view->pageFrame(ask.page).minY(), 500) << "only pages in sight";
        EXPECT_EQ(ask.pagePixels, QSize(int(width * 2), int(view->pageFrame(ask.page).height() * 2)));
    }
    EXPECT_EQ(screen.pixelColor(150 * 2, 100 * 2), FlatPages::colour(0));

    // Scrolled through to the end: a few views' pictures are held, not the whole document's.
    for (double y = 0; y < view->contentSize().height; y += 400) {
        view->setContentOffset({0, std::min(y, view->maximumContentOffset().y)});
        view->render(&screen);
    }
    EXPECT_EQ(document->asked.last().page, 199);
    EXPECT_LE(view->heldBytes(), ui::PdfView::kHeldBytes);
    EXPECT_LT(view->heldTileCount(), view->drawnTileCount() / 2);
}

// A page of any shape, at any zoom, costs the tiles of a view: never a picture of the whole page.
// (A page of 1 × 14400 points drawn whole at the width took the app past 9 GB.)
TEST(PdfViewDrawing, APageOfAnyShapeIsDrawnInTilesOfWhatIsInSight)
{
    struct Case {
        const char* shape;
        QSizeF points;
        double zoom;
    };
    const Case cases[] = {
        {"a strip 1 point wide and 14400 tall", {1, 14400}, 1},
        {"the strip at the most zoom", {1, 14400}, ui::PdfView::kMaxZoom},
        {"a strip 14400 points wide and 1 tall", {14400, 1}, ui::PdfView::kMaxZoom},
        {"a page", {595, 842}, ui::PdfView::kMaxZoom},
    };
    // What a view of 300 × 500 points at twice the density can show: tiles cut by it each way.
    constexpr qint64 kViewPixels = qint64(600 + 2 * kTile) * (1000 + 2 * kTile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        auto document = std::make_shared<FlatPages>(QList<QSizeF>{c.points});
        ui::Strong<ui::PdfView> view = new ui::PdfView(ui::Rect(0, 0, 300, 500));
        view->setDocument(document);
        view->setZoomScale(c.zoom);
        QImage screen(QSize(300, 500) * 2, QImage::Format_RGB32);
        screen.setDevicePixelRatio(2);
        // Top left, the middle, the bottom right, and back.
        const ui::Point far = view->maximumContentOffset();
        for (const ui::Point at : {ui::Point{0, 0}, ui::Point{far.x / 2, far.y / 2}, far, ui::Point{0, 0}}) {
            view->setContentOffset(at);
            const qsizetype before = document->asked.size();
            view->render(&screen);
            qint64 pixels = 0;
            for (qsizetype i = before; i < document->asked.size(); ++i) {
                const FlatPages::Ask& ask = document->asked[i];
                EXPECT_LE(ask.area.width(), kTile);
                EXPECT_LE(ask.area.height(), kTile);
                EXPECT_TRUE(QRect(QPoint(0, 0), ask.pagePixels).contains(ask.area));
                pixels += qint64(ask.area.width()) * ask.area.height();
            }
            EXPECT_LE(pixels, kViewPixels) << "a paint draws no more than a view's worth";
            EXPECT_LE(view->heldBytes(), ui::PdfView::kHeldBytes);
        }
        // The page is there where it lies in sight.
        const ui::Rect page = view->pageFrame(0);
        const ui::Point inside{std::clamp(page.midX(), 1.0, 299.0), page.minY() + std::min(1.0, page.height() / 2)};
        EXPECT_EQ(screen.pixelColor(int(inside.x * 2), int(inside.y * 2)), FlatPages::colour(0));
    }
}

class PdfViewZoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* vc = new ui::ViewController();
        h.open(vc);
        view = new ui::PdfView(ui::Rect(0, 0, 300, 500));
        vc->view()->addSubview(view);
        document = std::make_shared<FlatPages>(QList<QSizeF>(6, QSizeF(595, 842)));
        view->setDocument(document);
        h.settle();
    }
    // The place under a point of the window, as a page and where on it (fractions of its size).
    struct Place {
        int page;
        double fx;
        double fy;
    };
    Place placeAt(ui::Point inWindow) const
    {
        const ui::Point p = view->convertPointFrom(inWindow, nullptr);
        for (int page = 0; page < view->pageCount(); ++page) {
            const ui::Rect f = view->pageFrame(page);
            if (p.y < f.maxY() + ui::PdfView::kPageGap)
                return {page, (p.x - f.x()) / f.width(), (p.y - f.y()) / f.height()};
        }
        return {-1, 0, 0};
    }
    // Where that place is in the window now.
    ui::Point whereIs(const Place& place) const
    {
        const ui::Rect f = view->pageFrame(place.page);
        return view->convertPoint({f.x() + place.fx * f.width(), f.y() + place.fy * f.height()}, nullptr);
    }
    void doubleTap(ui::Point at)
    {
        h.tapAt(at);
        h.tapAt(at);
    }
    void ctrlWheel(ui::Point at, int angle)
    {
        QWindow* window = h.window()->windowHandle();
        QWheelEvent wheel(at.toQt(), window->mapToGlobal(at.toQt()), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &wheel);
        h.settle();
    }
    void ctrlKey(Qt::Key key)
    {
        QTest::keyClick(h.window()->windowHandle(), key, Qt::ControlModifier);
        h.settle();
    }
    // Two fingers put down around the point, spread (or pinched) to `factor` of their distance.
    void pinch(ui::Point at, double factor)
    {
        static QPointingDevice* touchScreen = QTest::createTouchDevice();
        QWindow* window = h.window()->windowHandle();
        const auto fingers = [&](double half) {
            return std::pair{QPoint(int(at.x - half), int(at.y)), QPoint(int(at.x + half), int(at.y))};
        };
        auto [a, b] = fingers(50);
        QTest::touchEvent(window, touchScreen).press(0, a, window).press(1, b, window);
        // The pinch measures from where the fingers are when they first move.
        constexpr double kStart = 51;
        for (int step = 0; step <= 10; ++step) {
            std::tie(a, b) = fingers(kStart * (1 + (factor - 1) * step / 10.0));
            QTest::touchEvent(window, touchScreen).move(0, a, window).move(1, b, window);
        }
        QTest::touchEvent(window, touchScreen).release(0, a, window).release(1, b, window);
        h.settle();
    }
    // The pages are drawn at the scale shown: on a screen of a density not painted on before,
    // every tile in sight is drawn anew, at the page's width times that density.
    void expectDrawnAtTheScale()
    {
        EXPECT_DOUBLE_EQ(view->pageFrame(0).width(), std::round(284 * view->zoomScale()));
        document->asked.clear();
        density += 0.25;
        QImage screen((QSizeF(300, 500) * density).toSize(), QImage::Format_RGB32);
        screen.setDevicePixelRatio(density);
        view->render(&screen);
        ASSERT_FALSE(document->asked.isEmpty());
        for (const FlatPages::Ask& ask : std::as_const(document->asked))
            EXPECT_EQ(ask.pagePixels.width(), int(std::round(view->pageFrame(ask.page).width() * density)));
    }

    zvtest::ScreenHarness h{{300, 500}};
    double density = 2;
    ui::PdfView* view = nullptr;
    std::shared_ptr<FlatPages> document;
};

// Each way of zooming keeps what is under the finger (or the pointer, or the middle) in its place.
TEST_F(PdfViewZoom, EachGestureZoomsAroundItsPointBetweenTheWidthAndTheMost)
{
    struct Step {
        const char* what;
        std::function<void(ui::Point)> input;
        ui::Point at;
        double zoom;
    };
    const ui::Point middle{150, 250};
    const Step steps[] = {
        {"a double tap", [this](ui::Point p) { doubleTap(p); }, {200, 120}, 2},
        {"a double tap again, back", [this](ui::Point p) { doubleTap(p); }, {60, 400}, 1},
        {"a notch of the wheel with Ctrl", [this](ui::Point p) { ctrlWheel(p, 120); }, {100, 300}, 1.25},
        {"many more", [this](ui::Point p) { ctrlWheel(p, 120 * 20); }, {100, 300}, 4},
        {"the wheel back all the way", [this](ui::Point p) { ctrlWheel(p, -120 * 20); }, {250, 50}, 1},
        {"Ctrl and plus", [this](ui::Point) { ctrlKey(Qt::Key_Plus); }, middle, 1.25},
        {"Ctrl and plus on the key of =", [this](ui::Point) { ctrlKey(Qt::Key_Equal); }, middle, 1.5625},
        {"Ctrl and minus", [this](ui::Point) { ctrlKey(Qt::Key_Minus); }, middle, 1.25},
        {"Ctrl and minus again, to the width", [this](ui::Point) { ctrlKey(Qt::Key_Minus); }, middle, 1},
        {"a pinch spread to twice", [this](ui::Point p) { pinch(p, 2); }, {150, 200}, 2},
        {"a pinch closed to a third", [this](ui::Point p) { pinch(p, 1.0 / 3); }, {150, 200}, 1},
    };
    // Down the document a little, so that the point keeps its place in both directions.
    view->setContentOffset({0, 300});
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The view fills the window from its corner.
        const ui::Point inWindow = s.at;
        const Place place = placeAt(inWindow);
        s.input(inWindow);
        EXPECT_NEAR(view->zoomScale(), s.zoom, s.zoom * 0.02);
        // At the width and at the ends of the document the pages cannot stay put sideways.
        const ui::Point now = whereIs(place);
        if (view->zoomScale() > 1) {
            EXPECT_NEAR(now.x, inWindow.x, 1.5);
            EXPECT_NEAR(now.y, inWindow.y, 1.5);
        }
        expectDrawnAtTheScale();
    }
}

TEST_F(PdfViewZoom, ZoomedThePagesScrollBothWays)
{
    // At the width, a drag sideways moves nothing.
    h.drag({250, 250}, {100, 250});
    EXPECT_EQ(view->contentOffset(), (ui::Point{0, 0}));

    view->setZoomScale(ui::PdfView::kDoubleTapZoom, ui::Point{0, 0});
    EXPECT_GT(view->contentSize().width, 2 * 284);
    h.advance(1);
    h.drag({250, 400}, {100, 250});
    h.advance(1);
    EXPECT_GT(view->contentOffset().x, 100);
    EXPECT_GT(view->contentOffset().y, 100);
    expectDrawnAtTheScale();

    // Back to the width, the pages are at the left edge again.
    view->setZoomScale(1);
    EXPECT_EQ(view->contentOffset().x, 0);
    EXPECT_LE(view->contentOffset().y, view->maximumContentOffset().y);
}

} // namespace pdfviewtest
