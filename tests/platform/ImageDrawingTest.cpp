// Large pictures drawn by an image view: the same pixels as one plain scaled draw, and no work
// handed to the global thread pool on the way (which made the first screen wait for threads).
#include "Image.h"
#include "ImageView.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace ui;

namespace {

// A tall picture with detail in every row and column, so that any band drawn wrongly shows.
QImage tallPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(255, 128, 66));
    g.setColorAt(1, QColor(20, 100, 233));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 180), 3));
    for (int y = 0; y < h; y += 37)
        p.drawLine(0, y, w, y + 20);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(QPointF(w * 0.6, h * 0.3), w * 0.3, w * 0.3);
    return img;
}

// A target of size points at dpr pixels per point, painted white.
QImage target(QSize points, double dpr)
{
    QImage img(int(points.width() * dpr), int(points.height() * dpr), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    return img;
}

// Runs draw while the global pool's one thread is held. A drawing that hands work to the pool
// would wait for that thread: the hold is let go after a generous while, so that such a drawing
// ends (and the check fails) rather than hangs. True when draw needed no pool thread.
bool drawsWithoutThePool(const std::function<void()>& draw)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->waitForDone();   // no idle thread left over to pick the work up
    const int before = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore holding, letGo, drawn;
    pool->start([&] {
        holding.release();
        letGo.acquire();
    });
    holding.acquire();
    std::atomic<bool> rescued{false};
    std::thread guard([&] {
        if (!drawn.tryAcquire(1, 20000))
            rescued = true;
        letGo.release();
    });
    draw();
    drawn.release();
    guard.join();
    pool->waitForDone();
    pool->setMaxThreadCount(before);
    return !rescued;
}

struct Case {
    const char* what;
    double dpr;
    QPointF offset;   // where the view sits in what is painted, as a window's child does
};

TEST(ImageDrawing, ALargeScaledPictureGivesThePixelsOfOnePlainDraw)
{
    // Twice the points in pixels, as named pictures are, drawn onto a screen of each density.
    const Image picture(tallPicture(300, 900), 2.0);
    const Rect rect{0, 0, 150, 450};
    for (const Case& c : {Case{"one pixel per point", 1, {0, 0}}, Case{"two pixels per point", 2, {0, 0}},
                          Case{"offset child", 1, {7, 13}}, Case{"offset child at two", 2, {5, 31}}}) {
        SCOPED_TRACE(c.what);
        const QSize size(160, 500);
        QImage banded = target(size, c.dpr), plain = target(size, c.dpr);
        {
            QPainter p(&banded);
            p.translate(c.offset);
            ImageView::drawImage(p, picture, rect, ContentMode::ScaleToFill, QColor());
        }
        {
            QPainter p(&plain);
            p.translate(c.offset);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setClipRect(rect.toQt(), Qt::IntersectClip);
            p.drawImage(rect.toQt(), picture.qimage());
        }
        EXPECT_TRUE(banded == plain);
    }
}

TEST(ImageDrawing, AFullScreenPictureIsDrawnWithoutTheThreadPool)
{
    const Image picture(tallPicture(750, 1334), 2.0);
    QImage shown = target({375, 667}, 1);
    EXPECT_TRUE(drawsWithoutThePool([&] {
        QPainter p(&shown);
        ImageView::drawImage(p, picture, Rect{0, 0, 375, 667}, ContentMode::ScaleToFill, QColor());
    }));
    // It was drawn.
    EXPECT_NE(shown.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(360, 650), QColor(Qt::white));
}

} // namespace
