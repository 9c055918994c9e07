/*
 * Builds the names local files are uploaded under, chosen by extension. Pictures keep their album
 * name, recordings and unnamed files get a label plus the time the file was written, and other
 * named files keep their name.
 */
#include "ZVUploadName.h"

#include "ZVFileModel.h"

#include <QFileInfo>
#include <QUrl>

namespace {
QString withExtension(const QString& name, const QString& extension)
{
    // An empty extension adds no dot: ("a", "") gives "a", and ("a", "png") gives "a.png".
    return extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
}

bool isPicture(const QString& extension)
{
    const QString e = extension.toLower();
    return e == u"jpg" || e == u"jpeg" || e == u"png";
}

bool isRecording(const QString& extension)
{
    const QString e = extension.toLower();
    return e == u"mp3" || e == u"wav" || e == u"caf";
}

// When the file was written; now when it cannot be read.
QDateTime writtenAt(const QString& fileURL)
{
    const QUrl url(fileURL);
    const QFileInfo info(url.isLocalFile() ? url.toLocalFile() : fileURL);
    const QDateTime written = info.exists() ? info.lastModified() : QDateTime();
    // A missing file, or one whose time cannot be read, gets the current time.
    return written.isValid() ? written : QDateTime::currentDateTime();
}
} // namespace

QString ZVUploadName::picture(const QString& albumName, const QString& extension)
{
    // Only a blank album name falls back to the fixed label; a non-blank name is kept untrimmed.
    return withExtension(albumName.trimmed().isEmpty() ? QStringLiteral("图片") : albumName, extension);
}

QString ZVUploadName::made(const QString& what, const QDateTime& when, const QString& extension)
{
    // Month, day, hour and minute in local time: 14 December at 05:41 gives "12-14 05:41".
    return withExtension(what + QLatin1Char(' ') + when.toLocalTime().toString(QStringLiteral("MM-dd HH:mm")), extension);
}

QString ZVUploadName::ofLocalFile(const ZVFileModel& file, const QString& extension)
{
    // Order matters: a picture or recording extension decides the name even when the file has a
    // library name.
    if (isPicture(extension))
        return picture(file.filename, extension);
    if (isRecording(extension))
        return made(QStringLiteral("录音"), writtenAt(file.fileURL), extension);
    if (!file.filename.trimmed().isEmpty())
        return withExtension(file.filename, extension);
    return made(QStringLiteral("视频"), writtenAt(file.fileURL), extension);
}
