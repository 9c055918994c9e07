#pragma once
#include "XFFileEntity.h"
#include "XFUploadCoverView.h"

#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <atomic>
#include <memory>

class XFUploadClient;

// The block uploader: for each file in turn an existence check, an initialisation, the file
// in blocks of 10,485,760 bytes, and a merge, each step tried at most six times. It covers
// the caller's screen while it works (a clear view that takes every touch, so the screen
// beneath takes none) and shows the progress overlay in its middle.
//
// The caller makes it on the main thread, puts it on screen (addSubview over its own view, or
// showInFrontWindow), sets fileArray and calls start() on a background queue; start() sends
// synchronously on that thread and returns when every file has been tried. A file's fileKey
// is then its key, or the empty text when it was not uploaded. The caller then removes the
// view on the main queue.
class XFUploadRequestView : public XFUploadCoverView {
    Q_OBJECT
public:
    explicit XFUploadRequestView(const ui::Rect& frame = {}, QWidget* parent = nullptr);
    ~XFUploadRequestView() override;

    using FileList = QList<std::shared_ptr<XFFileEntity>>;
    // Stores the files; the count shows "1/<n>".
    void setFileArray(const FileList& files);
    FileList fileArray() const;
    // Runs the protocol for every file; call it off the main thread.
    void start();
    // The fraction of the current block's body sent: the overlay shows it over the whole file.
    void setProgress(float progress);
    // Made on first use, on the main thread (elsewhere it only returns the one there is).
    XFUploadProgressView* progressView();

    static constexpr qint64 kBlockSize = 10485760;
    // The block size in use: kBlockSize, unless a test has set a smaller one (with the local
    // server's) so that its files can stay a few kilobytes.
    static qint64 blockSize();
    static void setBlockSizeForTesting(qint64 bytes);
    static constexpr int kMaxRetries = 5;  // six attempts a step
    static constexpr int kShortTimeoutMs = 10'000;
    static constexpr int kLongTimeoutMs = 600'000;

    // Where the worker is (for whoever watches it; the worker alone writes them).
    qint64 index() const { return m_index.load(); }
    qint64 blockIndex() const { return m_blockIndex.load(); }
    qint64 failNum() const { return m_failNum.load(); }

private:
    enum class Outcome { Done, Failed, Absent };
    using Attempt = std::function<Outcome()>;
    // Tries the step until it is done (or absent), at most 1 + kMaxRetries times.
    Outcome attempt(const Attempt& step);

    Outcome existFile(XFFileEntity& file);  // both use m_fileMd5, taken once per file
    Outcome initFile(XFFileEntity& file);
    Outcome sendBlock(XFFileEntity& file, qint64 block);
    Outcome mergeFile(XFFileEntity& file);
    QString fileMd5(XFFileEntity& file) const;
    QByteArray blockBytes(XFFileEntity& file, qint64 block) const;
    void showCount(qint64 index, qint64 count, double progress);
    void showProgress(double progress);

    mutable QMutex m_mutex;  // guards m_fileArray
    FileList m_fileArray;

    // The worker's state. Only the worker thread writes it; the overlay gets copies of the
    // values through the main queue.
    XFUploadClient* m_client = nullptr;
    QString m_blockUrl;
    QString m_saveToken;
    QString m_fileMd5;
    std::atomic<qint64> m_index{0};
    std::atomic<qint64> m_blockIndex{0};
    std::atomic<qint64> m_failNum{0};
    std::atomic<qint64> m_totalBytes{0};
    std::atomic<qint64> m_sendBytes{0};
    std::atomic<qint64> m_currentBytes{0};
    std::atomic<int> m_shownPercent{-1};
};
