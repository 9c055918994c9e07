#pragma once
#include <QVariantMap>

class ZVAddReSourceViewController;

// What the add-resource panel tells the resource home. Every method has a default that does
// nothing, so a delegate answers only what it cares about.
class ZVAddReSourceViewControllerDelegate {
public:
    virtual ~ZVAddReSourceViewControllerDelegate() = default;
    // The panel was dragged far enough to the right.
    virtual void dismissVC(ZVAddReSourceViewController*) {}
    // The upload button was tapped.
    virtual void comfirmVC(ZVAddReSourceViewController*) {}
    // An add tile: 0 photo, 1 voice, 2 video.
    virtual void reSourceVCDidSelectedFileType(ZVAddReSourceViewController*, int /*type*/) {}
    // A collected file: type 0 {"file": photo paths, "view": their image views, "index"},
    // 1 {"file": [recording]}, 2 {"file": [video]}.
    virtual void reSourceVCDidSelectedFileTypeWithInfo(ZVAddReSourceViewController*, int /*type*/, const QVariantMap& /*info*/) {}
    // One file by itself: type 0 a photo's local path, 2 a video's address.
    virtual void reSourceVCDidSelectedFileTypeFileURL(ZVAddReSourceViewController*, int /*type*/, const QString& /*fileURL*/) {}
};
