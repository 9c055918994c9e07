#include "ZVImageAssets.h"

#include "Image.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSemaphore>
#include <QSvgRenderer>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <cmath>
#include <cstdlib>
#include <sys/mman.h>

namespace {
const QString kFolder = QStringLiteral(":/zarvo/images/");
const QString kSuffix = QStringLiteral(".svg");

// A transparent image to draw into. Transparent is all zero bytes, and memory fresh from the
// system is zeroed already: no fill. Large ones (the full-screen images of the first screens,
// 4 MB each) are mapped in huge pages where the system offers them, so that drawing into one
// takes two page faults rather than a thousand; those faults were a tenth of the start.
QImage transparentImage(int w, int h)
{
    constexpr size_t kHuge = size_t(2) << 20;
    const qsizetype bytesPerLine = qsizetype(w) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(h);
    if (bytes < kHuge) {
        auto* bits = static_cast<uchar*>(std::calloc(bytes, 1));
        if (!bits)
            return {};
        return QImage(bits, w, h, bytesPerLine, QImage::Format_ARGB32_Premultiplied, [](void* b) { std::free(b); }, bits);
    }
    struct Mapping {
        void* base;
        size_t length;
    };
    const size_t length = bytes + kHuge;   // room to start on a huge page's boundary
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return {};
    auto* bits = reinterpret_cast<uchar*>((reinterpret_cast<quintptr>(base) + kHuge - 1) & ~quintptr(kHuge - 1));
    madvise(bits, bytes, MADV_HUGEPAGE);
    return QImage(bits, w, h, bytesPerLine, QImage::Format_ARGB32_Premultiplied, [](void* info) {
        auto* m = static_cast<Mapping*>(info);
        munmap(m->base, m->length);
        delete m;
    }, new Mapping{base, length});
}

// Qt's raster engine hands every fill of more than 95 spans (rows, or runs of an antialiased
// edge) to the global thread pool in segments and waits for them, unless it already runs on one
// of the pool's threads. Drawing the sign-in screen's background that way started seven threads
// before the first frame and left the screen waiting for them on a busy machine. A picture of
// that many rows is drawn whole on one pool thread instead, where every fill stays on that
// thread; when no pool thread is free, here as before.
constexpr int kPoolRows = 96;

void drawSvg(QSvgRenderer& svg, QImage& img)
{
    const auto draw = [&svg, &img] {
        QPainter p(&img);
        svg.render(&p, QRectF(0, 0, img.width(), img.height()));
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    if (img.height() >= kPoolRows && !pool->contains(QThread::currentThread())) {
        QSemaphore done;
        if (pool->tryStart([&draw, &done] {
                draw();
                done.release();
            })) {
            done.acquire();
            return;
        }
    }
    draw();
}
} // namespace

void ZVImageAssets::install() { ui::Image::setProvider(&ZVImageAssets::image); }

QImage ZVImageAssets::image(const QString& name)
{
    const QString path = kFolder + fileName(name);
    if (!QFile::exists(path))
        return {};
    QSvgRenderer svg(path);
    if (!svg.isValid())
        return {};
    const QSizeF points = svg.viewBoxF().size();
    const double k = ui::Image::namedScale;
    const int w = std::max(1, int(std::lround(points.width() * k))), h = std::max(1, int(std::lround(points.height() * k)));
    QImage img = transparentImage(w, h);
    if (img.isNull())
        return {};
    drawSvg(svg, img);
    return img;
}

QString ZVImageAssets::fileName(const QString& name) { return QString::fromLatin1(QUrl::toPercentEncoding(name)) + kSuffix; }

QStringList ZVImageAssets::names()
{
    QStringList list;
    for (const QString& file : QDir(kFolder).entryList({QStringLiteral("*") + kSuffix}, QDir::Files)) {
        QString encoded = file;
        encoded.chop(kSuffix.size());
        list.append(QUrl::fromPercentEncoding(encoded.toLatin1()));
    }
    list.sort();
    return list;
}
