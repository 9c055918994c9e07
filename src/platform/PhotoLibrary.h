#pragma once
#include "PhotoAsset.h"

#include <QList>
#include <QString>
#include <memory>

namespace platform {

// The phone's photo library stand-in: the pictures and videos directly in one folder, set by
// ZARVO_PHOTOS (default the user's Pictures folder), in file-name order. A video asset comes
// with its duration and first picture, read once per file and version.
class PhotoLibrary {
public:
    static constexpr const char* kFolderSetting = "ZARVO_PHOTOS";
    enum Filter { All, PhotosOnly, VideosOnly };

    static QString folder();
    // Tests point the library at a folder of their own; an empty text goes back to the setting.
    static void setFolderForTesting(const QString& folder);

    static QList<std::shared_ptr<PhotoAsset>> assets(Filter filter = All);
    // The asset of one file (of any folder); null when it is neither a picture nor a video.
    static std::shared_ptr<PhotoAsset> assetForFile(const QString& path);
    static bool isPhotoFile(const QString& path);
    static bool isVideoFile(const QString& path);
};

} // namespace platform
