#pragma once
#include <QImage>
#include <QString>
#include <cmath>

// One local media file, as the composers show it and hand it to the uploader.
class ZVFileModel {
public:
    QImage thumbnail;        // the photo library's small square picture
    QImage origin;           // full-resolution picture (a video's still picture); videos only
    QString fileURL;         // plain path; a video imported from a picked list gives "file://" + path
    QString filekey;
    QString filetype;        // set by callers ("mp3" for spoken English)
    QString fileextension;   // "jpg", "mp4" or "mp3"
    QString filesize;
    QString totaltime;       // seconds: whole for a recording, with a fraction for an imported video
    QString resolution;      // "<width>x<height>" of an imported photo
    QString filename;        // an imported photo's or video's library name up to its first "."

    // A `totaltime` as the whole seconds a tile shows, rounded as the photo picker rounds the
    // same video; 0 for no number.
    static qint64 wholeSeconds(const QString& totaltime)
    {
        const double seconds = totaltime.toDouble();
        return seconds > 0 ? std::llround(seconds) : 0;
    }
};
