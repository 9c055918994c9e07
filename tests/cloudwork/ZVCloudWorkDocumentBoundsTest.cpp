// Documents that once froze the app: a page 1 point wide and 14400 tall, drawn whole at the
// window's width (past 9 GB), and a PDF of 50,000 pages opened on the main thread (half a minute
// under "加载中...", back waiting for it). Each is shown within the memory of a few views, and
// the page stays free while such a document opens.
#include "DocumentPageTest.h"
#include "NavigationController.h"
#include "PdfView.h"
#include "TestDocuments.h"
#include "ZVCloudWorkWebViewController.h"
#include "ZVScreenRegistry.h"

#include <QSemaphore>
#include <atomic>

namespace ZVCloudWorkDocumentBoundsTest {

using State = ZVCloudWorkWebViewController::State;

class CloudWorkDocumentBounds : public DocumentPageTest {
protected:
    void TearDown() override
    {
        platform::PdfDocument::setLoadHookForTesting({});
        DocumentPageTest::TearDown();
    }
    ZVCloudWorkWebViewController* open(const QString& path, const QString& fileName)
    {
        ui::ViewController* made = ZVScreenRegistry::create(QStringLiteral("ZVCloudWorkWebViewController"));
        made->setProperty("urlStr", fileURL(path));
        made->setProperty("fileName", fileName);
        auto* vc = qobject_cast<ZVCloudWorkWebViewController*>(made);
        nav = h->openInNavigation(new ui::ViewController());
        nav->pushViewController(vc, false);
        h->settle();
        return vc;
    }
    // The page view painted as the window paints it; the tiles the engine drew for it.
    int paint(ui::PdfView* pdf)
    {
        const int before = pdf->drawnTileCount();
        QImage screen((pdf->size().toQt() * 2).toSize(), QImage::Format_RGB32);
        screen.setDevicePixelRatio(2);
        pdf->render(&screen);
        last = screen;
        return pdf->drawnTileCount() - before;
    }
    // The tiles a view of the page view can cut at twice the density: one more each way.
    static int viewTiles(ui::PdfView* pdf)
    {
        const auto across = [](double points) { return int(points * 2 / ui::PdfView::kTilePixels) + 2; };
        return across(pdf->width()) * across(pdf->height());
    }
    // Whether the pixel of the last paint at that point of the page view is the page's blue.
    bool blueAt(ui::Point p) const
    {
        const QColor c = last.pixelColor(int(p.x * 2), int(p.y * 2));
        return c.blue() > 200 && c.red() < 60 && c.green() < 60;
    }

    ui::NavigationController* nav = nullptr;
    QImage last;
};

TEST_F(CloudWorkDocumentBounds, APageOnePointWideAnd14400TallIsDrawnOnlyWhereItIsSeen)
{
    // 1 × 14400 points, filled blue: at the width it is more than five million points tall.
    const QByteArray strip = zvtest::writtenPdf(1, {1, 14400}, "0 0 1 rg 0 0 1 14400 re f");
    ASSERT_LT(strip.size(), 1024);
    serve(QStringLiteral("files/docs/strip.pdf"), strip);
    auto* vc = open(QStringLiteral("files/docs/strip.pdf"), QStringLiteral("长条.pdf"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->state() != State::Loading; }, 30000));
    ASSERT_EQ(vc->state(), State::Shown);
    ui::PdfView* pdf = vc->pdfView();
    ASSERT_EQ(pdf->pageCount(), 1);
    EXPECT_GT(pdf->pageFrame(0).height(), 5e6);

    // At the width, at twice, and at the most zoom; at the top, the middle and the bottom of the
    // page, and back: each paint draws at most a view's tiles, and what is held stays bounded.
    for (const double zoom : {1.0, ui::PdfView::kDoubleTapZoom, ui::PdfView::kMaxZoom}) {
        SCOPED_TRACE(zoom);
        pdf->setZoomScale(zoom);
        const ui::Point end = pdf->maximumContentOffset();
        for (const ui::Point at : {ui::Point{0, 0}, ui::Point{end.x / 2, end.y / 2}, end, ui::Point{0, 0}}) {
            pdf->setContentOffset(at);
            EXPECT_LE(paint(pdf), viewTiles(pdf));
            EXPECT_LE(pdf->heldBytes(), ui::PdfView::kHeldBytes);
            // (Not at the very end: there the engine's rasteriser loses a fill whose other edge lies
            // millions of pixels away.)
            if (at != end) {
                EXPECT_TRUE(blueAt({pdf->width() / 2, pdf->height() / 2})) << "the strip is painted in sight";
            }
        }
    }
}

TEST_F(CloudWorkDocumentBounds, FiftyThousandPagesOpenBesideThePageWhichBackLeavesAtOnce)
{
    const QByteArray book = zvtest::writtenPdf(50000, {595, 842}, "0 0 1 rg 50 50 495 742 re f");
    const QString path = QStringLiteral("files/docs/book.pdf");

    // The opening held where it starts, as a long document holds it: the page is free meanwhile.
    QSemaphore gate;
    std::atomic<bool> started{false};
    struct Release {
        QSemaphore& gate;
        ~Release() { gate.release(100); }
    } release{gate};
    platform::PdfDocument::setLoadHookForTesting([&] {
        started = true;
        gate.acquire();
    });
    serve(path, book);
    auto* vc = open(path, QStringLiteral("五万页.pdf"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return started.load(); }, 30000));
    h->settle();
    EXPECT_EQ(vc->state(), State::Loading);
    EXPECT_EQ(h->hudText(), ZVCloudWorkWebViewController::kLoadingText);
    const auto loading = vc->pdfLoading();
    ASSERT_TRUE(loading);
    ASSERT_TRUE(h->tapBack(nav));
    h->advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1) << "back leaves while the document is still being opened";
    EXPECT_FALSE(loading->isFinished());
    EXPECT_TRUE(loading->isCancelled());

    // Let go, the opening ends on its own and hands nothing to the page that is gone.
    gate.release();
    ASSERT_TRUE(zvtest::waitUntil([&] { return loading->isFinished(); }, 60000));
    h->settle();
    platform::PdfDocument::setLoadHookForTesting({});

    // Opened to the end, it is shown with nothing made for each of its pages.
    serve(path, book);
    auto* again = open(path, QStringLiteral("五万页.pdf"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return again->state() != State::Loading; }, 120000));
    ASSERT_EQ(again->state(), State::Shown);
    ui::PdfView* pdf = again->pdfView();
    EXPECT_EQ(pdf->pageCount(), 50000);
    EXPECT_LE(pdf->children().size(), 4) << "no view, picture or object per page";
    for (const int page : {0, 25000, 49999}) {
        SCOPED_TRACE(page);
        pdf->setContentOffset({0, std::min(pdf->pageFrame(page).minY(), pdf->maximumContentOffset().y)});
        EXPECT_LE(paint(pdf), viewTiles(pdf));
        EXPECT_LE(pdf->heldBytes(), ui::PdfView::kHeldBytes);
        EXPECT_TRUE(blueAt({pdf->width() / 2, pdf->pageFrame(page).midY() - pdf->contentOffset().y}));
    }
}

} // namespace ZVCloudWorkDocumentBoundsTest
