#pragma once
#include "Image.h"
#include "ImageView.h"

#include <QPointer>
#include <QString>

// One picture of a photo browser: its thumbnail, where it lies on the device or on the
// server, and the image view it was opened from (not owned).
struct ZVPhotoBrowerInfo {
    ui::Image thumb;
    QString localURL;
    QString remoteURL;
    QPointer<ui::ImageView> imageView;
};
