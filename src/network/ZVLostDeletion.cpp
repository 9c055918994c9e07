#include "ZVLostDeletion.h"

#include <memory>

ZVLostDeletion::Found ZVLostDeletion::judge(const Page& page)
{
    for (const QString& id : std::as_const(ids))
        if (page.ids.contains(id))
            return Found::Held;
    const bool end = page.rows == 0 || page.rows < fullPage;
    fullPage = std::max(fullPage, page.rows);
    if (end)
        return Found::Gone;
    QStringList olderIds;
    QList<qint64> olderTimes;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qint64 time = times.value(i);
        // Newer than the page's last row: it would be on the page. The next page holds only rows
        // older than that row, so one as old, not on this page, is on none; one of no known time
        // could be on any.
        if (time > page.lastTime)
            continue;
        if (time <= 0 || time == page.lastTime)
            return Found::Held;
        olderIds << ids.at(i);
        olderTimes << time;
    }
    ids = olderIds;
    times = olderTimes;
    return ids.isEmpty() ? Found::Gone : Found::Further;
}

void ZVLostDeletion::settle(const Page* page, const ReadPage& read, Told told) const
{
    if (page == nullptr) {
        told(ZVLostChanges::Held::Unknown);
        return;
    }
    // Nothing to look for: nothing to tell of either, so not gone.
    if (ids.isEmpty()) {
        told(ZVLostChanges::Held::Yes);
        return;
    }
    auto rest = std::make_shared<ZVLostDeletion>(*this);
    switch (rest->judge(*page)) {
    case Found::Gone: told(ZVLostChanges::Held::No); return;
    case Found::Held: told(ZVLostChanges::Held::Yes); return;
    case Found::Further: break;
    }
    read(page->lastTime, [rest, read, told = std::move(told)](const Page* next) { rest->settle(next, read, told); });
}

void ZVLostDeletion::settleFromStart(const ReadPage& read, Told told) const
{
    const ZVLostDeletion deletion = *this;
    read(0, [deletion, read, told = std::move(told)](const Page* page) { deletion.settle(page, read, told); });
}
