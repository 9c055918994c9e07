#include "ImageCatalog.h"

#include <QPainter>

namespace ui {

QImage ImageCatalog::image(const QString&)
{
    QImage img(60, 60, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(200, 200, 200));
    return img;
}

bool ImageCatalog::has(const QString&) { return false; }

QStringList ImageCatalog::names() { return {}; }

} // namespace ui
