/*
 * Keeps a tree of kind folders under the documents folder "file", creating each on use, measuring
 * and deleting them, and imports media into the temp folder: photos as JPEG synchronously, videos
 * as MPEG-4 either synchronously or on a background queue, and recordings converted to MP3 in the
 * background. Background work reports back through the main dispatch queue, calling success with a
 * ZVFileModel or failure with a file-kind ZVError. Temp names come from the current time, stepped
 * a millisecond at a time until free.
 */
#include "ZVFileLocalPath.h"
#include "ZVMP3Encoder.h"
#include "ZVVideoExporter.h"

#include "Dispatch.h"
#include "NSStringFile.h"
#include "Sandbox.h"
#include "ZVCloudLearnHTTPTool.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QUrl>

namespace {

QString folder(const QString& relative)
{
    // mkpath creates any missing parent folders too.
    const QString path = platform::Sandbox::documentsPath() + u'/' + relative;
    if (!QFileInfo(path).isDir())
        QDir().mkpath(path);
    return path;
}

// A new file in the temp folder named after the time. Two imports within the same
// millisecond would share a name and the second would overwrite the first, so a name that
// is taken moves on to the next millisecond.
QString newTempFile(const QString& extension)
{
    // getTempPath also creates the temp folder, so the exists test looks inside a real directory.
    const QString dir = ZVFileLocalPath::getTempPath();
    QDateTime when = QDateTime::currentDateTime();
    QString path;
    do {
        path = dir + u'/' + ZVFileLocalPath::fileNameWithDate(when) + extension;
        // Example: if the name ending in "1230" is taken, the next try ends in "1240", since the
        // name holds milliseconds followed by a 0.
        when = when.addMSecs(1);
    } while (QFileInfo::exists(path));
    return path;
}

ZVError fileError(const QString& description)
{
    ZVError e;
    e.kind = ZVError::File;
    e.code = 0;
    e.description = description;
    return e;
}

// Exports the asset's video into the temp folder; the record gets its pictures and duration.
bool exportVideo(const platform::PhotoAsset& asset, ZVFileModel& model, const QString& output, QString* error)
{
    QImage still;
    // A still is asked of the exporter only when the asset has none; otherwise `still` stays null
    // and the origin videoModel set is kept.
    const bool ok = ZVVideoExporter::exportToMP4(asset.path, output, error, asset.stillImage.isNull() ? &still : nullptr);
    // The origin is filled only when empty, so the library's picture wins over the exported still.
    if (ok && model.origin.isNull())
        model.origin = still;
    // The thumbnail is made from a copy of the asset whose still image is the origin, and only
    // when the library gave none.
    if (model.thumbnail.isNull() && !model.origin.isNull()) {
        platform::PhotoAsset withStill = asset;
        withStill.stillImage = model.origin;
        model.thumbnail = withStill.thumbnail();
    }
    return ok;
}

// Keeps the text before the first dot: "IMG_1.MOV" gives "IMG_1", "a.b.mov" gives "a".
QString libraryName(const platform::PhotoAsset& asset) { return asset.fileName().section(u'.', 0, 0); }

std::shared_ptr<ZVFileModel> videoModel(const platform::PhotoAsset& asset)
{
    auto model = std::make_shared<ZVFileModel>();
    model->origin = asset.fullResolutionImage();
    model->thumbnail = asset.thumbnail();
    model->filename = libraryName(asset);
    return model;
}

// Up to 15 significant digits: 12.5 gives "12.5" and 30 gives "30".
QString durationText(double seconds) { return QString::number(seconds, 'g', 15); }

} // namespace

QString ZVFileLocalPath::getImagePath() { return folder(QStringLiteral("file/image")); }
QString ZVFileLocalPath::getVideoPath() { return folder(QStringLiteral("file/video")); }
QString ZVFileLocalPath::getAudioPath() { return folder(QStringLiteral("file/audio")); }
QString ZVFileLocalPath::getTempPath() { return folder(QStringLiteral("file/temp")); }
QString ZVFileLocalPath::getOtherPath() { return folder(QStringLiteral("file/other")); }
QString ZVFileLocalPath::getVoicePath() { return folder(QStringLiteral("file/voice")); }
// The word-audio download of the network layer owns this folder; asking it keeps both layers on
// one path.
QString ZVFileLocalPath::getEnglishPath() { return ZVCloudLearnHTTPTool::getEnglishPath(); }
QString ZVFileLocalPath::getFilePath() { return folder(QStringLiteral("file")); }

QString ZVFileLocalPath::getResourcePathWithType(unsigned type)
{
    switch (type) {
    case 0: return getImagePath();
    case 1: return getVideoPath();
    case 2: return getAudioPath();
    case 3: return getTempPath();
    case 4: return getOtherPath();
    case 5: return getVoicePath();
    case 6: return getEnglishPath();
    default: return {};
    }
}

bool ZVFileLocalPath::createFileDirectory(const QString& path)
{
    // An existing directory gives false, so true means this call made it.
    if (QFileInfo(path).isDir())
        return false;
    return QDir().mkpath(path);
}

// exists() follows a symlink, so a link whose target is gone counts only through isSymLink().
bool ZVFileLocalPath::exitFilePath(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

bool ZVFileLocalPath::moveFileFrom(const QString& from, const QString& to)
{
    // The target is tested first so an existing file is never replaced.
    if (QFileInfo::exists(to))
        return false;
    return QDir().rename(from, to);
}

bool ZVFileLocalPath::deleteFilePath(const QString& path)
{
    const QFileInfo info(path);
    // A symlink to a directory is removed as a link; its target's contents are left alone.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool ZVFileLocalPath::cleanFileCache() { return deleteFilePath(platform::Sandbox::documentsPath() + QStringLiteral("/file")); }

bool ZVFileLocalPath::cleanTempCache()
{
    const QString path = getTempPath();
    // Example: exactly 10485760 bytes is kept; one byte more and the whole folder goes, to be
    // recreated by getTempPath on next use.
    if (folderSizeAtPath(path) <= kTempFolderLimit)
        return false;
    return deleteFilePath(path);
}

qint64 ZVFileLocalPath::getFileCacheSize() { return folderSizeAtPath(getFilePath()); }

QString ZVFileLocalPath::getDocumentCachePath()
{
    return NSStringFile::createSubFolder(NSStringFile::cachesFolder(), QStringLiteral("documents"));
}

qint64 ZVFileLocalPath::folderSizeAtPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    if (!info.isDir())
        return info.size();
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

qint64 ZVFileLocalPath::fileSizeAtPath(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

void ZVFileLocalPath::saveVideo(const platform::PhotoAsset& asset, ModelBlock success, ErrorBlock failure)
{
    auto model = videoModel(asset);
    // The name is picked on the calling thread, before the background task starts.
    const QString output = newTempFile(QStringLiteral(".mp4"));
    // Hold the name while the export runs, so a second import cannot take it.
    QFile(output).open(QIODevice::WriteOnly);
    // The blocks are moved into the background task and from there into the main-thread task, so
    // they run only on the main thread.
    platform::dispatch::global([asset, model, output, success = std::move(success), failure = std::move(failure)]() mutable {
        QString why;
        const bool ok = exportVideo(asset, *model, output, &why);
        // These fields are set even when the export fails, but only success receives the model.
        model->fileURL = output;
        model->fileextension = QStringLiteral("mp4");
        model->totaltime = durationText(asset.duration);
        platform::dispatch::main([ok, why, model, success = std::move(success), failure = std::move(failure)] {
            if (ok) {
                if (success)
                    success(model);
            } else if (failure) {
                failure(fileError(why));
            }
        });
    });
}

QList<std::shared_ptr<ZVFileModel>> ZVFileLocalPath::saveFilelist(const QList<std::shared_ptr<platform::PhotoAsset>>& assets)
{
    QList<std::shared_ptr<ZVFileModel>> result;
    // An empty list or a null first element yields an empty list.
    if (assets.isEmpty() || !assets.first())
        return result;
    // When the first asset is a video only it is imported; later assets are ignored.
    if (assets.first()->kind == platform::PhotoAsset::Video) {
        const platform::PhotoAsset& asset = *assets.first();
        auto model = videoModel(asset);
        const QString output = newTempFile(QStringLiteral(".mp4"));
        model->fileextension = QStringLiteral("mp4");
        model->totaltime = durationText(asset.duration);
        result.append(model);
        QString why;
        // A failed export still returns the model, with an empty fileURL.
        if (exportVideo(asset, *model, output, &why))
            model->fileURL = QUrl::fromLocalFile(output).toString();
        return result;
    }
    for (const auto& asset : assets) {
        if (!asset)
            continue;
        auto model = std::make_shared<ZVFileModel>();
        model->thumbnail = asset->thumbnail();
        const QImage full = asset->fullResolutionImage();
        // A null picture gives "0x0" here but is left out below.
        model->resolution = QStringLiteral("%1x%2").arg(full.width()).arg(full.height());
        const QString path = newTempFile(QStringLiteral(".jpg"));
        QSaveFile file(path);
        bool written = false;
        if (!full.isNull() && file.open(QIODevice::WriteOnly)) {
            QImageWriter writer(&file, "jpeg");
            writer.setQuality(kJPEGQuality);
            // QSaveFile publishes the file only on commit, so a failed write leaves nothing at the
            // path; RGB32 drops the alpha channel JPEG cannot hold.
            written = writer.write(full.convertToFormat(QImage::Format_RGB32)) && file.commit();
        }
        if (!written)
            continue;  // file-system errors are not reported; the picture is left out
        model->fileURL = path;
        model->fileextension = QStringLiteral("jpg");
        model->filename = libraryName(*asset);
        result.append(model);
    }
    return result;
}

QString ZVFileLocalPath::fileNameWithTodayAndNow() { return fileNameWithDate(QDateTime::currentDateTime()); }

QString ZVFileLocalPath::fileNameWithDate(const QDateTime& date)
{
    // Four fraction digits of the second; the clock gives milliseconds, so the last is 0.
    const QDateTime local = date.toLocalTime();
    // Example: 14:05:09.042 ends in "1405090420": the seconds, "042", then the fixed 0.
    return local.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("%1").arg(local.time().msec(), 3, 10, QLatin1Char('0'))
        + QLatin1Char('0');
}

QString ZVFileLocalPath::mp3PathForOriginPath(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // The dot is searched in the file name only: "/a.b/rec.v1.wav" gives "/a.b/rec.v1.mp3", and
    // "rec" with no dot gives "rec.mp3".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString dir = path.left(path.size() - name.size());
    return dir + stem + QStringLiteral(".mp3");
}

void ZVFileLocalPath::writeAudioToMP3WithOriginPath(const QString& path, ModelBlock success, ErrorBlock failure, int rate)
{
    const QString output = mp3PathForOriginPath(path);
    platform::dispatch::global([path, output, rate, success = std::move(success), failure = std::move(failure)]() mutable {
        QString why;
        bool ok = false;
        // An input already ending in ".mp3" maps to itself, and encode truncates its output before
        // reading the samples, so that case is refused.
        if (output == path)
            why = QStringLiteral("the recording is already an MP3 file");
        else
            ok = ZVMP3Encoder::encode(path, output, rate, &why);
        platform::dispatch::main([ok, why, output, success = std::move(success), failure = std::move(failure)] {
            if (ok) {
                auto model = std::make_shared<ZVFileModel>();
                model->fileURL = output;
                model->fileextension = QStringLiteral("mp3");
                if (success)
                    success(model);
            } else if (failure) {
                failure(fileError(why));
            }
        });
    });
}

std::shared_ptr<ZVFileModel> ZVFileLocalPath::writeAudioToMP3WithOriginPath(const QString& path)
{
    // With null blocks the outcome is dropped; the returned record only names the path, and the
    // file may not exist yet when the caller gets it.
    writeAudioToMP3WithOriginPath(path, nullptr, nullptr, 44100);
    auto model = std::make_shared<ZVFileModel>();
    model->fileURL = mp3PathForOriginPath(path);
    model->fileextension = QStringLiteral("mp3");
    return model;
}
