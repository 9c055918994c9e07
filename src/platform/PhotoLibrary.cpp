/*
 * Turns the library folder's files into PhotoAsset objects and classifies them by lowercase
 * suffix. The folder is the test override if set, otherwise the folder setting, otherwise the
 * user's Pictures location. Decoding a video is costly, so its duration and still are kept in a
 * process-wide hash keyed by absolute path. An entry is read again only when the file's
 * modification time or size differs from what was stored.
 */
#include "PhotoLibrary.h"

#include "MediaDecoder.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QStandardPaths>

namespace platform {

namespace {

// Function-local static; an empty value means no override.
QString& libraryFolderOverride()
{
    static QString folder;
    return folder;
}

// The decoded facts plus the modification time and size they were read at; these two decide when
// the entry is stale.
struct VideoFacts {
    QDateTime modified;
    qint64 size = 0;
    double duration = 0;
    QImage still;
};

// Reading a video's facts opens and decodes it: once per file and version.
QHash<QString, VideoFacts>& videoFacts()
{
    static QHash<QString, VideoFacts> facts;
    return facts;
}

const QStringList& photoSuffixes()
{
    static const QStringList s = {"jpg", "jpeg", "png", "gif", "bmp", "webp", "heic"};
    return s;
}

const QStringList& videoSuffixes()
{
    static const QStringList s = {"mp4", "mov", "m4v", "avi", "mkv", "3gp", "webm"};
    return s;
}

} // namespace

QString PhotoLibrary::folder()
{
    if (!libraryFolderOverride().isEmpty())
        return libraryFolderOverride();
    const QString set = qEnvironmentVariable(kFolderSetting);
    return set.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) : set;
}

void PhotoLibrary::setFolderForTesting(const QString& folder) { libraryFolderOverride() = folder; }

bool PhotoLibrary::isPhotoFile(const QString& path) { return photoSuffixes().contains(QFileInfo(path).suffix().toLower()); }

bool PhotoLibrary::isVideoFile(const QString& path) { return videoSuffixes().contains(QFileInfo(path).suffix().toLower()); }

std::shared_ptr<PhotoAsset> PhotoLibrary::assetForFile(const QString& path)
{
    const QFileInfo info(path);
    // Directories, missing files and other suffixes give null.
    if (!info.isFile() || (!isPhotoFile(path) && !isVideoFile(path)))
        return nullptr;
    auto asset = std::make_shared<PhotoAsset>();
    // Absolute path, so relative and absolute spellings of one file share a single cache entry.
    asset->path = info.absoluteFilePath();
    if (isPhotoFile(path))
        return asset;
    asset->kind = PhotoAsset::Video;
    // operator[] inserts an empty entry with an invalid time; that fails the comparison below, so
    // a new file is decoded.
    VideoFacts& facts = videoFacts()[asset->path];
    if (facts.modified != info.lastModified() || facts.size != info.size()) {
        facts.modified = info.lastModified();
        facts.size = info.size();
        facts.duration = MediaDecoder::durationOf(asset->path);
        facts.still = MediaDecoder::stillImageOf(asset->path);
    }
    asset->duration = facts.duration;
    asset->stillImage = facts.still;
    return asset;
}

QList<std::shared_ptr<PhotoAsset>> PhotoLibrary::assets(Filter filter)
{
    QList<std::shared_ptr<PhotoAsset>> list;
    const QDir dir(folder());
    // Only readable files directly in the folder, sorted by name; subfolders are not searched.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name)) {
        const bool photo = isPhotoFile(info.filePath());
        // A quick filter by suffix. A file of another type gets past VideosOnly here, but
        // assetForFile then returns null for it.
        if ((filter == PhotosOnly && !photo) || (filter == VideosOnly && photo))
            continue;
        if (auto asset = assetForFile(info.filePath()))
            list.append(asset);
    }
    return list;
}

} // namespace platform
