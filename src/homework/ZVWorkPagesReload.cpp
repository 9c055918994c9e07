/*
 * Fetches a paged homework list again from its first page, one request at a time. Each callback
 * keeps a shared run record alive and asks for the page after the last card's publication time. A
 * missing page ends the whole run with nothing.
 */
#include "ZVWorkPagesReload.h"

#include <algorithm>

namespace {

struct PagesRun {
    ZVWorkPagesReload::Fetch fetch;
    qsizetype rows = 0;
    qsizetype got = 0;
    qsizetype fullest = 0;
    QList<ZVWorkPagesReload::Page> pages;
    std::function<void(std::optional<QList<ZVWorkPagesReload::Page>>)> done;
};

void askPage(const std::shared_ptr<PagesRun>& run, const QString& timeline)
{
    run->fetch(timeline, [run](std::optional<ZVWorkPagesReload::Page> page) {
        if (!page) {
            run->done(std::nullopt);
            return;
        }
        run->pages.append(*page);
        run->got += page->size();
        run->fullest = std::max(run->fullest, page->size());
        // The current page is already counted in fullest, so "shorter" means shorter than the seed
        // or an earlier page: with rows 25 and fullestPage 10, pages of 10, 10 and 5 stop at the
        // third.
        if (run->got >= run->rows || page->isEmpty() || page->size() < run->fullest) {
            run->done(run->pages);
            return;
        }
        askPage(run, ZVWorkPagesReload::timelineAfter(*page));
    });
}

} // namespace

void ZVWorkPagesReload::run(Fetch fetch, qsizetype rows, qsizetype fullestPage,
                            std::function<void(std::optional<QList<Page>>)> done)
{
    auto pages = std::make_shared<PagesRun>();
    pages->fetch = std::move(fetch);
    pages->rows = rows;
    pages->fullest = fullestPage;
    pages->done = std::move(done);
    askPage(pages, QStringLiteral("0"));
}

QString ZVWorkPagesReload::timelineAfter(const Page& page)
{
    // A last card without a time asks with "" (the key is always sent).
    const QString time = !page.isEmpty() && page.last() ? page.last()->publishTime : QString();
    return time.isNull() ? QStringLiteral("") : time;
}
