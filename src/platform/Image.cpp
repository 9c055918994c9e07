#include "Image.h"

#include <QBuffer>
#include <QHash>
#include <QMutex>
#include <QPainter>

namespace ui {

namespace {

struct Named {
    QImage image;
    bool found = false;
};

// The installed provider, what it answered for each exact name, and what each name looked up
// so far resolved to.
struct Registry {
    QMutex mutex;
    Image::Provider provider;
    quint64 generation = 0;   // counts providers installed, so a late answer of the old one is not kept
    QHash<QString, QImage> answers;
    QHash<QString, Named> results;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// The names a lookup tries in turn: the name as written, then without ".png"/".jpg" and the
// "@2x"/"@3x" density mark, then that with ".png" (a name may include the extension).
QStringList candidates(const QString& name)
{
    QStringList list{name};
    QString n = name;
    for (const QLatin1String suffix : {QLatin1String(".png"), QLatin1String(".jpg")})
        if (n.endsWith(suffix))
            n.chop(suffix.size());
    if (n.endsWith(QLatin1String("@2x")) || n.endsWith(QLatin1String("@3x")))
        n.chop(3);
    for (const QString& c : {n, n + QStringLiteral(".png")})
        if (!list.contains(c))
            list.append(c);
    return list;
}

// A light disc with a picture outline: a missing image shows, but calmly.
QImage placeholder()
{
    const double side = 40, k = Image::namedScale;
    QImage img(int(side * k), int(side * k), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(k, k);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xF2, 0xF2));
    p.drawEllipse(QRectF(0, 0, side, side));
    p.setPen(QPen(QColor(0xBF, 0xBF, 0xBF), side / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF q(side * 0.125, side * 0.125, side * 0.75, side * 0.75);
    p.drawRoundedRect(q, side * 0.06, side * 0.06);
    p.drawPolyline(QPolygonF({QPointF(q.left(), q.bottom() - q.height() * 0.15), QPointF(q.left() + q.width() * 0.35, q.top() + q.height() * 0.5),
                              QPointF(q.left() + q.width() * 0.6, q.bottom() - q.height() * 0.3),
                              QPointF(q.left() + q.width() * 0.75, q.top() + q.height() * 0.6), QPointF(q.right(), q.bottom() - q.height() * 0.15)}));
    p.drawEllipse(QPointF(q.left() + q.width() * 0.72, q.top() + q.height() * 0.28), side * 0.06, side * 0.06);
    return img;
}

// The table's entry for key, computed once from the provider. The first value stored stays, so
// that every lookup gives the same bitmap (equal images).
template<typename T, typename Compute>
T cached(QHash<QString, T> Registry::*table, const QString& key, Compute compute)
{
    Registry& r = registry();
    Image::Provider provider;
    quint64 generation = 0;
    {
        QMutexLocker lock(&r.mutex);
        if (const auto it = (r.*table).constFind(key); it != (r.*table).cend())
            return *it;
        provider = r.provider;
        generation = r.generation;
    }
    // Outside the lock: a provider may look other names up.
    const T value = compute(provider);
    QMutexLocker lock(&r.mutex);
    if (generation != r.generation)
        return value;
    if (const auto it = (r.*table).constFind(key); it != (r.*table).cend())
        return *it;   // another thread was first
    return *(r.*table).insert(key, value);
}

Named lookup(const QString& name)
{
    return cached(&Registry::results, name, [&name](const Image::Provider&) {
        // "x" and "x.png" share the bitmap when the provider has one of them.
        for (const QString& c : candidates(name)) {
            const QImage answer = cached(&Registry::answers, c, [&c](const Image::Provider& provider) {
                return provider ? provider(c) : QImage();
            });
            if (!answer.isNull())
                return Named{answer, true};
        }
        return Named{placeholder(), false};
    });
}

} // namespace

void Image::setProvider(Provider provider)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.provider = std::move(provider);
    ++r.generation;
    r.answers.clear();
    r.results.clear();
}

Image::Provider Image::provider()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.provider;
}

Image Image::named(const QString& name)
{
    Image img(lookup(name).image, namedScale);
    img.m_name = name;
    return img;
}

bool Image::hasNamed(const QString& name) { return lookup(name).found; }

Image Image::fromFile(const QString& path)
{
    QImage img(path);
    Image result(img, 1.0);
    result.m_name = path;
    return result;
}

Image Image::fromData(const QByteArray& data)
{
    QImage img;
    img.loadFromData(data);
    return Image(img, 1.0);
}

Image Image::filled(const QColor& color, Size size)
{
    const int w = std::max(1, int(std::lround(size.width))), h = std::max(1, int(std::lround(size.height)));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(color);
    return Image(img, 1.0);
}

Image Image::tinted(const QColor& color) const
{
    if (isNull())
        return *this;
    QImage out(m_image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, m_image);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    p.end();
    Image result(out, m_scale);
    result.m_name = m_name;
    result.m_mode = m_mode;
    return result;
}

QByteArray Image::jpegData(double quality) const
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    m_image.convertToFormat(QImage::Format_RGB32).save(&buf, "JPEG", int(std::lround(quality * 100)));
    return bytes;
}

QByteArray Image::pngData() const
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    m_image.save(&buf, "PNG");
    return bytes;
}

} // namespace ui
