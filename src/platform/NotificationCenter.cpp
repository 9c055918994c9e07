#include "NotificationCenter.h"
#include "Dispatch.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

void NotificationCenter::addObserver(QObject* owner, const QString& name, Handler handler, const void* object)
{
    // One clean-up connection per owner (a unique connection cannot be asked for a lambda).
    const bool watched = owner && std::any_of(m_entries.begin(), m_entries.end(), [owner](const Entry& e) { return e.owner == owner; });
    m_entries.push_back(Entry{m_nextId++, owner, name, object, std::move(handler)});
    if (owner && !watched)
        connect(owner, &QObject::destroyed, this, [this, owner] { removeObserver(owner); });
}

void NotificationCenter::removeObserver(QObject* owner)
{
    std::erase_if(m_entries, [owner](const Entry& e) { return e.owner.isNull() || e.owner == owner; });
}

void NotificationCenter::removeObserver(QObject* owner, const QString& name)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.owner.isNull() || (e.owner == owner && e.name == name); });
}

void NotificationCenter::post(const QString& name, const void* object, const QVariantMap& userInfo)
{
    if (!dispatch::isMainThread()) {
        dispatch::main([this, name, object, userInfo] { post(name, object, userInfo); });
        return;
    }
    const Notification note{name, object, userInfo};
    // Handlers may add or remove observers; walk a snapshot of ids and re-check each.
    std::vector<quint64> ids;
    for (const Entry& e : m_entries)
        if (e.name == name && (!e.object || e.object == object))
            ids.push_back(e.id);
    for (quint64 id : ids) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == m_entries.end())
            continue;
        if (it->owner.isNull() && it->handler) {
            // The owner was destroyed; its entry is stale. Owner-less observers were never allowed.
            continue;
        }
        Handler handler = it->handler;
        handler(note);
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name && !e.owner.isNull(); }));
}

} // namespace platform
