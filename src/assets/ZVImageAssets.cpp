#include "ZVImageAssets.h"

#include "Image.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>
#include <cmath>

namespace {
const QString kFolder = QStringLiteral(":/zarvo/images/");
const QString kSuffix = QStringLiteral(".svg");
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
    QImage img(std::max(1, int(std::lround(points.width() * k))), std::max(1, int(std::lround(points.height() * k))),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    svg.render(&p, QRectF(0, 0, img.width(), img.height()));
    p.end();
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
