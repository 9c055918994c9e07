/*
 * PdfContent keeps page sizes read one at a time through the engine's virtual calls. open resolves
 * the module's entry point and rejects documents without pages. load runs open and the measuring
 * on the global queue, checking the Loading's cancel flag before opening, between pages and
 * afterwards, then posts the result to the main thread. m_finished is set on each path the
 * background work ends by.
 */
#include "PdfDocument.h"

#include "Dispatch.h"
#include "Module.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

const QList<QSizeF>& PdfContent::pageSizes()
{
    // Measures without a stop, so any sizes not yet read are read here on the calling thread.
    measure();
    return m_sizes;
}

bool PdfContent::measure(const std::function<bool()>& stop)
{
    if (m_measured)
        return true;
    const int count = pageCount();
    m_sizes.reserve(count);
    // Starts after the sizes already held, so a measure stopped part way resumes: stopped after 3
    // of 10 pages, the next call reads pages 3 to 9.
    for (int page = int(m_sizes.size()); page < count; ++page) {
        if (stop && stop())
            return false;
        m_sizes.append(pageSize(page));
    }
    m_measured = true;
    return true;
}

std::unique_ptr<PdfContent> PdfDocument::open(const QString& path, QString* error)
{
    // Resolved once, on the first call; a lookup that fails stays null for every later call.
    static const auto entry = reinterpret_cast<Open>(Module::entry(Module::Entry::PdfContent));
    if (!entry) {
        if (error)
            *error = QStringLiteral("the PDF module cannot be loaded");
        return nullptr;
    }
    std::unique_ptr<PdfContent> content(entry(path, error));
    // A document reporting zero or fewer pages is deleted here and reported as an error.
    if (content && content->pageCount() <= 0) {
        if (error)
            *error = QStringLiteral("the document has no page");
        return nullptr;
    }
    return content;
}

namespace {
std::function<void()>& loadHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void PdfDocument::setLoadHookForTesting(std::function<void()> hook) { loadHook() = std::move(hook); }

std::shared_ptr<PdfDocument::Loading> PdfDocument::load(const QString& path, Opened opened)
{
    auto loading = std::make_shared<Loading>();
    QThread* mainThread = QCoreApplication::instance()->thread();
    // Copied at the time of the call, so changing the hook later leaves loads already started as
    // they were.
    const std::function<void()> hook = loadHook();
    dispatch::global([loading, path, hook, mainThread, opened = std::move(opened)]() mutable {
        if (hook)
            hook();
        const auto stop = [&loading] { return loading->isCancelled(); };
        QString error;
        std::unique_ptr<PdfContent> content;
        if (!stop()) {
            content = open(path, &error);
            // A page closed meanwhile stops the walk through a long document's pages.
            if (content && !content->measure(stop))
                content.reset();
        }
        // Checked again after opening, so a cancel that arrives during open or measuring discards
        // the content.
        if (stop()) {
            // Let go here, on the thread its engine objects belong to.
            content.reset();
            loading->m_finished = true;
            return;
        }
        if (content)
            content->moveToThread(mainThread);
        std::shared_ptr<PdfContent> handed(std::move(content));
        dispatch::main([loading, handed, error, opened = std::move(opened)] {
            // Checked once more on the main thread: a cancel between posting and running still
            // keeps opened from being called.
            if (!loading->isCancelled())
                opened(handed, error);
        });
        // Set after posting, so isFinished can be true before opened has run.
        loading->m_finished = true;
    });
    return loading;
}

} // namespace platform
