#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

// The app's named images, one SVG file per name in src/assets/images, compiled into the
// program. install() makes them what ui::Image::named finds; it runs before any window opens.
//
// File names: the name's UTF-8 bytes, each byte other than A–Z, a–z, 0–9, "-", ".", "_" and
// "~" written as "%" and two upper-case hex digits, then ".svg". So
// "cloudTeach_img_ imaginaryLine" is in "cloudTeach_img_%20imaginaryLine.svg" and "success.png"
// in "success.png.svg". A file's size (its viewBox) is the image's size in points.
class ZVImageAssets {
public:
    static void install();
    // The image of exactly that name at ui::Image::namedScale pixels per point, or a null
    // image when there is no file for it.
    static QImage image(const QString& name);
    static QString fileName(const QString& name);
    // Every name there is a file for, sorted.
    static QStringList names();
};
