#pragma once
// Qt's PDF module carries a whole PDF engine, which no first screen needs; it lives in a module of
// its own (src/pdf), loaded the first time a document is opened.
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace platform {

// One PDF file, open in the module's engine. It is used from one thread at a time: the one that
// opened it until it is handed on (moveToThread), then that one.
class PdfContent {
public:
    virtual ~PdfContent() = default;
    virtual int pageCount() const = 0;
    // In points (1/72 inch). An engine may have to walk its page tree for it: pageSizes() keeps
    // them once read.
    virtual QSizeF pageSize(int page) const = 0;
    // The part `area` of the page drawn at `pagePixels` (the whole page's size), on white, in an
    // image of the area's size; a null image when it cannot be.
    virtual QImage render(int page, const QSize& pagePixels, const QRect& area) = 0;
    // The engine's objects belong to that thread from now on (called on the thread that opened it).
    virtual void moveToThread(QThread*) { }

    // Every page's size, read once.
    const QList<QSizeF>& pageSizes();
    // Reads them now unless `stop` says to stop, asked between pages; false when stopped.
    bool measure(const std::function<bool()>& stop = {});

private:
    QList<QSizeF> m_sizes;
    bool m_measured = false;
};

class PdfDocument {
public:
    // The module's entry point (Module::Entry::PdfContent, installed by the program): nullptr, with
    // the reason in `error`, when the file is no PDF the engine reads.
    using Open = PdfContent* (*)(const QString& path, QString* error);

    // nullptr when the file cannot be read as a PDF or has no page (the reason in `error`), or
    // the module cannot be loaded. Any thread.
    static std::unique_ptr<PdfContent> open(const QString& path, QString* error = nullptr);

    // A file opened on the background queue.
    class Loading {
    public:
        // Nothing is handed over, and the work stops at its next step; the caller need not wait.
        void cancel() { m_cancelled = true; }
        bool isCancelled() const { return m_cancelled; }
        // The background work is over (whether it handed a document over or not).
        bool isFinished() const { return m_finished; }

    private:
        friend class PdfDocument;
        std::atomic<bool> m_cancelled{false};
        std::atomic<bool> m_finished{false};
    };
    // The document (owned by the main thread from then on), or nullptr and the reason.
    using Opened = std::function<void(std::shared_ptr<PdfContent> content, const QString& error)>;
    // Opens the file and reads its pages' sizes on the background queue (dispatch::global), so
    // that a document of any length leaves the main thread free, and hands it to `opened` on the
    // main thread unless cancelled before.
    static std::shared_ptr<Loading> load(const QString& path, Opened opened);
    // Tests: runs on the background queue as each load starts (one that waits keeps a load running).
    static void setLoadHookForTesting(std::function<void()> hook);
};

} // namespace platform
