#pragma once
#include "XFUploadRequestView.h"

#include <QJsonArray>
#include <QPointer>
#include <functional>

namespace ui {
class View;
class ViewController;
} // namespace ui

// What the two hand-in screens share about their files: the block upload under its progress
// overlay and the file records the hand-in request carries.
class ZVHandInFiles {
public:
    using FileList = XFUploadRequestView::FileList;
    // The records, the uploaded files only, in the list's order.
    using Done = std::function<void(const QJsonArray& records, bool everyFileUploaded)>;

    // One record of an uploaded file: fileName, fileKey, fileSize, fileExtension, fileType.
    static QJsonObject fileRecord(const XFFileEntity& file, bool wavIsAudio);
    // Records of the entities that came back with a key.
    static QJsonArray arrayFromFileEntitys(const FileList& files, bool wavIsAudio = false);
    // "6" for pictures, "5" for MP3 (and WAV when asked), "4" for anything else.
    static QString fileTypeCode(const QString& extension, bool wavIsAudio);
    // The title a handed-in file is shown under: its name, or for a picture without one "图片".
    static QString titleOfFile(const QString& fileName, const QString& fileType);

    // The uploader held in `held`, made when there is none: over the whole view, clear, so
    // its overlay covers the screen while it works.
    static XFUploadRequestView* requestView(QPointer<XFUploadRequestView>& held, ui::View* over);

    // Uploads the files with the uploader on a background queue. Then, on the main thread, the
    // uploader leaves the screen, "上传文件失败" shows when a file did not arrive, and `done`
    // gets the records. The screen stays alive until then, even when the user leaves it
    // meanwhile, since the uploader inside it is still at work.
    static void upload(ui::ViewController* screen, XFUploadRequestView* uploader, const FileList& files, bool wavIsAudio, Done done);
};
