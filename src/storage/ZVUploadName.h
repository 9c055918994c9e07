#pragma once
#include <QDateTime>
#include <QString>

class ZVFileModel;

// The names local files are uploaded under: whoever opens them later (a hand-in, a task's items,
// the cloud disk) sees what they are called, never the name of the copy the app made.
class ZVUploadName {
public:
    // A picture from the album: its name in the album (without its extension) with the extension
    // of the file sent, or "图片" with it when it has none.
    static QString picture(const QString& albumName, const QString& extension);
    // Something made in the app: what it is and when it was made, e.g. "录音 12-14 05:41.mp3".
    static QString made(const QString& what, const QDateTime& when, const QString& extension);
    // A file of the composers, sent with this extension: a picture, or a video picked from the
    // library, keeps its library name; a recording is "录音 …" and any other video "视频 …", at
    // the time its file was written.
    static QString ofLocalFile(const ZVFileModel& file, const QString& extension);
};
