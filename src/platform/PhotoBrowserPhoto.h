#pragma once
#include <QImage>
#include <QString>

namespace ui {

// One picture of the photo browser: a local file or an http(s) address, and the picture
// already at hand (the tile it was opened from), shown while the address loads or instead of it.
struct PhotoBrowserPhoto {
    QString url;
    QImage image;
    QString caption;
};

} // namespace ui
