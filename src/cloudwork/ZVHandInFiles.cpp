/*
 * Builds the file records a hand-in request carries and runs a screen's block upload. requestView
 * makes or reuses a clear uploader over the screen's view. upload gives it the files and starts it
 * on a background queue, then, back on the main thread, removes it, turns the entities that came
 * back with a key into records and reports them through done.
 */
#include "ZVHandInFiles.h"

#include "Dispatch.h"
#include "ViewController.h"
#include "ZVHUD.h"

#include <memory>

QString ZVHandInFiles::fileTypeCode(const QString& extension, bool wavIsAudio)
{
    // The match is exact and case-sensitive, so "PNG" gets "4", and so does "wav" when wavIsAudio
    // is false.
    if (extension == u"png" || extension == u"jpg")
        return QStringLiteral("6");
    if (extension == u"mp3" || (wavIsAudio && extension == u"wav"))
        return QStringLiteral("5");
    return QStringLiteral("4");
}

QString ZVHandInFiles::titleOfFile(const QString& fileName, const QString& fileType)
{
    // A name of only spaces counts as empty, but only a picture ("6") gets the fallback; other
    // types keep their blank name.
    if (fileName.trimmed().isEmpty() && fileType == u"6")
        return QStringLiteral("图片");
    return fileName;
}

QJsonObject ZVHandInFiles::fileRecord(const XFFileEntity& file, bool wavIsAudio)
{
    return {{QStringLiteral("fileName"), file.filename()},
            {QStringLiteral("fileKey"), file.fileKey},
            {QStringLiteral("fileSize"), QString::asprintf("%lld", static_cast<long long>(file.fileSize))},
            {QStringLiteral("fileExtension"), file.fileType},
            {QStringLiteral("fileType"), fileTypeCode(file.fileType, wavIsAudio)}};
}

QJsonArray ZVHandInFiles::arrayFromFileEntitys(const FileList& files, bool wavIsAudio)
{
    QJsonArray records;
    for (const auto& file : files)
        if (file && !file->fileKey.isEmpty())
            records.append(fileRecord(*file, wavIsAudio));
    return records;
}

XFUploadRequestView* ZVHandInFiles::requestView(QPointer<XFUploadRequestView>& held, ui::View* over)
{
    if (!held) {
        // It is made only when the holder is null, which includes after the QPointer's view has
        // been destroyed.
        held = new XFUploadRequestView(over->bounds());
        held->setBackgroundColor(Qt::transparent);
        over->addSubview(held);
    }
    return held;
}

void ZVHandInFiles::upload(ui::ViewController* screen, XFUploadRequestView* uploader, const FileList& files, bool wavIsAudio, Done done)
{
    uploader->setFileArray(files);
    // Taken and let go on the main thread only; the shared pointer merely carries it across.
    auto keep = std::make_shared<ui::Strong<ui::ViewController>>(screen);
    const qsizetype count = files.size();
    platform::dispatch::global([uploader, keep, count, wavIsAudio, done = std::move(done)]() mutable {
        uploader->start();
        platform::dispatch::main([uploader, keep, count, wavIsAudio, done = std::move(done)] {
            // This is read after start() has returned, so it holds the entities as the upload left
            // them.
            const FileList copy = uploader->fileArray();
            uploader->removeFromSuperview();
            const QJsonArray records = arrayFromFileEntitys(copy, wavIsAudio);
            // For example, three files with two keys give 2 records against a count of 3, so the
            // error shows and done gets false.
            if (records.size() != count)
                ZVHUD::showError(QStringLiteral("上传文件失败"));
            if (done)
                done(records, records.size() == count);
            // The screen is released last, after done has run, so it outlives the callback.
            keep->reset();
        });
    });
}
