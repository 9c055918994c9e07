#pragma once
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

namespace platform {

// One picture or video of the photo library. On the desktop the library is a folder of
// files, so an asset is its file plus what the library knows of it (its duration).
struct PhotoAsset {
    enum Kind { Photo, Video };
    Kind kind = Photo;
    QString path;           // the file in the library
    double duration = 0;    // seconds, with a fraction; videos only
    QImage stillImage;      // a video's still picture when the library has one

    // The library's name of the file, e.g. "IMG_0001.JPG".
    QString fileName() const { return QFileInfo(path).fileName(); }

    // The picture at full resolution, turned upright as its orientation tag says.
    QImage fullResolutionImage() const
    {
        if (kind == Video)
            return stillImage;
        QImageReader reader(path);
        reader.setAutoTransform(true);
        return reader.read();
    }

    // The library's small square picture of the asset.
    QImage thumbnail() const
    {
        const QImage full = fullResolutionImage();
        if (full.isNull())
            return {};
        const int side = qMin(full.width(), full.height());
        const QImage square = full.copy((full.width() - side) / 2, (full.height() - side) / 2, side, side);
        return square.scaled(kThumbnailSide, kThumbnailSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    static constexpr int kThumbnailSide = 150;
};

} // namespace platform
