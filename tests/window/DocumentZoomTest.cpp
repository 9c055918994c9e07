// A worksheet read at twice its size in a real window: zoomed by a double tap, Ctrl with the
// wheel and Ctrl with minus, scrolled sideways, and back to the width. After each step the page
// on screen is what the engine draws at the scale shown (redrawn sharp, not a picture of
// another scale stretched), and the window matches a fresh paint of it.
#include "RealWindow.h"

#include "NavigationController.h"
#include "PdfView.h"
#include "ScreenHarness.h"
#include "TestDocuments.h"
#include "ZVCloudWorkWebViewController.h"
#include "ZVConfig.h"

#include <QWheelEvent>

namespace {

using windowtest::OwnWindow;
using State = ZVCloudWorkWebViewController::State;

class DocumentZoom : public OwnWindow {
protected:
    void SetUp() override
    {
        OwnWindow::SetUp();
        openOwnWindow({375, 667}, new ui::ViewController(), true);
    }

    void ctrlWheel(ui::Point at, int angle)
    {
        QWindow* w = window()->windowHandle();
        QWheelEvent wheel(at.toQt(), w->mapToGlobal(at.toQt()), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(w, &wheel);
        settle();
    }

    // The part of the first page in sight, as the screen shows it, beside the engine's own drawing
    // of that part at the page's size on screen, tile by tile as the view asks for it: the same.
    void expectSharp(ui::PdfView* pdf, const QString& step)
    {
        SCOPED_TRACE(step.toStdString());
        const QImage screen = shown();
        const ui::Rect view = pdf->bounds();
        int page = 0;
        while (page + 1 < pdf->pageCount() && pdf->pageFrame(page).maxY() <= view.minY())
            ++page;
        const QRectF frame = pdf->pageFrame(page).toQt();
        const QRect seen = frame.intersected(view.toQt()).toRect().translated(-frame.topLeft().toPoint());
        ASSERT_FALSE(seen.isEmpty());
        QImage drawn(seen.size(), QImage::Format_RGB32);
        {
            QPainter painter(&drawn);
            constexpr int tile = ui::PdfView::kTilePixels;
            for (int y = seen.top() / tile * tile; y <= seen.bottom(); y += tile)
                for (int x = seen.left() / tile * tile; x <= seen.right(); x += tile) {
                    const QRect area = QRect(x, y, tile, tile) & QRect(QPoint(0, 0), frame.size().toSize());
                    painter.drawImage(area.topLeft() - seen.topLeft(),
                                      pdf->document()->render(page, frame.size().toSize(), area));
                }
        }
        const QPoint onScreen
            = (pdf->frameInWindow().origin.toQt() + frame.topLeft() - view.origin.toQt()).toPoint() + seen.topLeft();
        qint64 differing = 0, edges = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = screen.pixel(onScreen.x() + x, onScreen.y() + y);
                // The smoothed edges of the white letters on the dark band.
                edges += qGray(a) > 110 && qGray(a) < 230;
                if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 || std::abs(qBlue(a) - qBlue(b)) > 2)
                    ++differing;
            }
        }
        EXPECT_GT(edges, 100) << "the part compared has letters on it";
        EXPECT_EQ(differing, 0) << "the page on screen is not the engine's drawing at the scale shown";
        if (differing > 0) {
            const QString stem = zvtest::ScreenHarness::screenshotDir() + QStringLiteral("/window/DocumentZoom-")
                + QString(step).replace(u' ', u'_');
            QDir().mkpath(zvtest::ScreenHarness::screenshotDir() + QStringLiteral("/window"));
            screen.save(stem + QStringLiteral("-shown.png"));
            drawn.save(stem + QStringLiteral("-engine.png"));
        }
    }
};

TEST_F(DocumentZoom, AWorksheetIsReadAtTwiceItsSizeAndBackSharpOnScreen)
{
    dev::DevResponse response;
    response.body = zvtest::pdfDocument({QStringLiteral("一 看拼音写词语 qiū tiān"), QStringLiteral("二 组词")});
    response.contentType = "application/pdf";
    server().queueResponse(QStringLiteral("files/docs/sheet.pdf"), response);
    auto* page = new ZVCloudWorkWebViewController();
    page->setUrlStr(ZVConfig::fileURL() + QStringLiteral("/files/docs/sheet.pdf"));
    page->setFileName(QStringLiteral("古诗三首 预习单.pdf"));
    nav->pushViewController(page, true);
    frames(0.6);
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->state() != State::Loading; }, 30000));
    ASSERT_EQ(page->state(), State::Shown);
    frames(0.3);
    ui::PdfView* pdf = page->pdfView();
    expectFresh(QStringLiteral("at the width"));
    expectSharp(pdf, QStringLiteral("at the width"));

    // A double tap on the band of the first page: twice the size, the band still under the finger.
    const ui::Point band = pdf->convertPoint(ui::Point{pdf->pageFrame(0).midX(), pdf->pageFrame(0).midY()}, nullptr);
    tapAt(band);
    tapAt(band);
    frames(0.5);
    EXPECT_DOUBLE_EQ(pdf->zoomScale(), ui::PdfView::kDoubleTapZoom);
    expectFresh(QStringLiteral("double tap in"));
    expectSharp(pdf, QStringLiteral("double tap in"));

    // Sideways, as a zoomed page reads.
    const double x = pdf->contentOffset().x;
    drag({300, 400}, {120, 400}, 10);
    frames(1);
    EXPECT_GT(pdf->contentOffset().x, x + 100);
    expectFresh(QStringLiteral("scrolled sideways"));
    expectSharp(pdf, QStringLiteral("scrolled sideways"));

    // The wheel with Ctrl, a notch further in; Ctrl and minus, one step out.
    ctrlWheel(band, 120);
    frames(0.3);
    EXPECT_NEAR(pdf->zoomScale(), ui::PdfView::kDoubleTapZoom * ui::PdfView::kZoomStep, 1e-9);
    expectFresh(QStringLiteral("wheel in"));
    expectSharp(pdf, QStringLiteral("wheel in"));
    QTest::keyClick(window()->windowHandle(), Qt::Key_Minus, Qt::ControlModifier);
    frames(0.3);
    EXPECT_NEAR(pdf->zoomScale(), ui::PdfView::kDoubleTapZoom, 1e-9);
    expectFresh(QStringLiteral("minus out"));
    expectSharp(pdf, QStringLiteral("minus out"));

    // A double tap again: back to the width.
    tapAt(band);
    tapAt(band);
    frames(0.5);
    EXPECT_DOUBLE_EQ(pdf->zoomScale(), 1);
    EXPECT_EQ(pdf->contentOffset().x, 0);
    expectFresh(QStringLiteral("double tap out"));
    expectSharp(pdf, QStringLiteral("double tap out"));
}

} // namespace
