#pragma once
#include "PhotoAsset.h"
#include "ZVError.h"
#include "ZVFileModel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// The local file store: the folder "file" in the documents folder, split by kind, with the
// media import (photos to JPEG, videos to MPEG-4) and the MP3 conversion of recordings.
class ZVFileLocalPath {
public:
    using ModelBlock = std::function<void(std::shared_ptr<ZVFileModel> model)>;
    using ErrorBlock = std::function<void(const ZVError& error)>;

    // Each getter creates its folder (with missing parents) when it is missing.
    static QString getImagePath();    // 0 "file/image"
    static QString getVideoPath();    // 1 "file/video"
    static QString getAudioPath();    // 2 "file/audio"
    static QString getTempPath();     // 3 "file/temp"
    static QString getOtherPath();    // 4 "file/other"
    static QString getVoicePath();    // 5 "file/voice"
    static QString getEnglishPath();  // 6 "file/english"
    static QString getFilePath();     // "file"
    // The folder of a type number 0–6; a null text for any other number.
    static QString getResourcePathWithType(unsigned type);

    // True only when the folder was created now.
    static bool createFileDirectory(const QString& path);
    static bool exitFilePath(const QString& path);
    // False when the file system refuses (e.g. the target exists).
    static bool moveFileFrom(const QString& from, const QString& to);
    static bool deleteFilePath(const QString& path);
    // Deletes the whole store; its folders come back on their next use.
    static bool cleanFileCache();
    // Deletes the temp folder only when it holds more than kTempFolderLimit bytes.
    static bool cleanTempCache();
    static qint64 getFileCacheSize();
    // The document view's folder in the caches folder: its downloads, and the converted copies,
    // work folders and profile of its converter (platform::DocumentConverter, which counts and
    // clears what of it is a cache).
    static QString getDocumentCachePath();
    // Sum of the sizes of every file below the path (any depth); 0 when nothing is there.
    static qint64 folderSizeAtPath(const QString& path);
    static qint64 fileSizeAtPath(const QString& path);

    // Exports a picked video to an MPEG-4 file in the temp folder in the background; exactly
    // one of the blocks (when given) is called, on the main thread.
    static void saveVideo(const platform::PhotoAsset& asset, ModelBlock success, ErrorBlock failure);
    // Imports picked photos as JPEG (quality 0.7), or the first asset when it is a video,
    // synchronously. A null element counts as "not an asset".
    static QList<std::shared_ptr<ZVFileModel>> saveFilelist(const QList<std::shared_ptr<platform::PhotoAsset>>& assets);

    // "yyyyMMddHHmmssSSSS" in the device's time zone.
    static QString fileNameWithTodayAndNow();
    static QString fileNameWithDate(const QDateTime& date);

    // Converts a recording to MP3 beside it (its last extension replaced by "mp3") in the
    // background; exactly one of the blocks (when given) is called, on the main thread.
    static void writeAudioToMP3WithOriginPath(const QString& path, ModelBlock success, ErrorBlock failure, int rate);
    // Starts the same conversion at 44100 Hz and returns the output's record at once.
    static std::shared_ptr<ZVFileModel> writeAudioToMP3WithOriginPath(const QString& path);
    // The MP3 path of a recording: the last "."-separated part replaced by "mp3".
    static QString mp3PathForOriginPath(const QString& path);

    static constexpr qint64 kTempFolderLimit = 10485760;
    static constexpr int kJPEGQuality = 70;
};
