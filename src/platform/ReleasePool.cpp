/*
 * Collects objects with an ownership check and posts one queued drain per batch. The drain deletes
 * each object that still exists and whose check still reports it unowned.
 */
#include "ReleasePool.h"

namespace ui {

ReleasePool& ReleasePool::shared()
{
    static ReleasePool* pool = new ReleasePool();
    return *pool;
}

void ReleasePool::add(QObject* object, std::function<bool()> stillUnowned)
{
    m_pending.push_back({object, std::move(stillUnowned)});
    if (!m_posted) {
        m_posted = true;
        // m_posted keeps it to one queued drain per turn, however many objects are added.
        QMetaObject::invokeMethod(this, [this] { drain(); }, Qt::QueuedConnection);
    }
}

void ReleasePool::drain()
{
    m_posted = false;
    // Deleting one object may release others; keep going until nothing is left.
    while (!m_pending.empty()) {
        std::vector<Entry> batch;
        batch.swap(m_pending);
        for (auto& e : batch) {
            if (e.object && e.stillUnowned())
                delete e.object.data();
        }
    }
}

} // namespace ui
