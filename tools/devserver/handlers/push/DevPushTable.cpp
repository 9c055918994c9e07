/*
 * Implements the push table as two LRU maps, each a list kept in recency order plus a hash index
 * of iterators into that list: one holds devices with their last alias, the other holds queues of
 * pushes keyed by alias or device. Every call adds the entries it reads, writes or evicts to
 * m_touched. m_bytes is raised on each insert and lowered on each eviction or take, so it always
 * matches what is held.
 */
#include "DevPushTable.h"

#include <QJsonDocument>

namespace dev {

qint64 DevPushTable::sizeOf(const QJsonObject& o)
{
    // This is the same compact-JSON measure the send handler checks against the payload limit.
    return QJsonDocument(o).toJson(QJsonDocument::Compact).size();
}

void DevPushTable::deviceSeen(const QString& token, const QString& alias)
{
    ++m_touched;
    const auto found = m_devices.index.find(token);
    if (found != m_devices.index.end()) {
        auto it = found->second;
        // A changed alias moves the byte count by the difference: replacing "a" with "abc" adds 6
        // - 2 = 4 bytes.
        m_bytes += sizeOf(alias) - sizeOf(it->second);
        it->second = alias;
        // splice only relinks the node, so the iterator stored in the index stays valid.
        m_devices.order.splice(m_devices.order.begin(), m_devices.order, it);
        return;
    }
    if (int(m_devices.index.size()) >= kDeviceLimit) {
        const auto& oldest = m_devices.order.back();
        m_bytes -= sizeOf(oldest.first) + sizeOf(oldest.second);
        // oldest refers to the list node, so the index entry is erased before pop_back destroys
        // that node.
        m_devices.index.erase(oldest.first);
        m_devices.order.pop_back();
        ++m_touched;
    }
    m_devices.order.emplace_front(token, alias);
    m_devices.index.emplace(token, m_devices.order.begin());
    m_bytes += sizeOf(token) + sizeOf(alias);
}

std::optional<QString> DevPushTable::aliasOf(const QString& token) const
{
    ++m_touched;
    const auto found = m_devices.index.find(token);
    if (found == m_devices.index.end())
        return std::nullopt;
    return found->second->second;
}

void DevPushTable::enqueue(const QString& key, const QJsonObject& payload)
{
    ++m_touched;
    auto found = m_queues.index.find(key);
    if (found == m_queues.index.end()) {
        if (int(m_queues.index.size()) >= kQueueLimit) {
            const auto& oldest = m_queues.order.back();
            m_bytes -= sizeOf(oldest.first) + oldest.second.bytes;
            m_queues.index.erase(oldest.first);
            m_queues.order.pop_back();
            ++m_touched;
        }
        m_queues.order.emplace_front(key, Queue{});
        found = m_queues.index.emplace(key, m_queues.order.begin()).first;
        m_bytes += sizeOf(key);
    } else {
        m_queues.order.splice(m_queues.order.begin(), m_queues.order, found->second);
    }
    Queue& q = found->second->second;
    // A full queue loses its oldest push, so the newest is kept and the depth never passes
    // kQueueDepth.
    if (int(q.pushes.size()) >= kQueueDepth) {
        const qint64 dropped = sizeOf(q.pushes.front());
        q.bytes -= dropped;
        m_bytes -= dropped;
        q.pushes.pop_front();
        ++m_touched;
    }
    const qint64 size = sizeOf(payload);
    q.pushes.push_back(payload);
    q.bytes += size;
    m_bytes += size;
}

QJsonArray DevPushTable::take(const QString& key)
{
    ++m_touched;
    const auto found = m_queues.index.find(key);
    if (found == m_queues.index.end())
        return {};
    QJsonArray out;
    for (const QJsonObject& p : found->second->second.pushes)
        out.append(p);
    m_touched += qint64(found->second->second.pushes.size());
    m_bytes -= sizeOf(key) + found->second->second.bytes;
    m_queues.order.erase(found->second);
    m_queues.index.erase(found);
    return out;
}

int DevPushTable::pending(const QString& key) const
{
    ++m_touched;
    const auto found = m_queues.index.find(key);
    // Counting pending pushes does not refresh the queue's place in the eviction order.
    return found == m_queues.index.end() ? 0 : int(found->second->second.pushes.size());
}

DevPushTable::Usage DevPushTable::usage() const
{
    return {int(m_devices.index.size()), int(m_queues.index.size()), m_bytes, m_touched};
}

} // namespace dev
