#include "Image.h"

#include "ImageCatalog.h"

#include <QBuffer>
#include <QPainter>

namespace ui {

Image Image::named(const QString& name)
{
    Image img(ImageCatalog::image(name), ImageCatalog::scale);
    img.m_name = name;
    return img;
}

bool Image::hasNamed(const QString& name) { return ImageCatalog::has(name); }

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
