#pragma once
#include <QImage>
#include <QString>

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
    QString totaltime;       // seconds
    QString resolution;      // "<width>x<height>" of an imported photo
    QString filename;        // an imported photo's library name up to its first "."
};
