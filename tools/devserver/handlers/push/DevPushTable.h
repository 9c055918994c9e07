#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <deque>
#include <list>
#include <optional>
#include <unordered_map>

namespace dev {

// What the push side of the local server keeps: the devices that fetched (with the alias each
// named last) and the pushes waiting for an alias or a device. Every part is capped, since any
// client can name as many devices and aliases as it likes; what goes first is the least recently
// used. Each operation touches only the entries it names (and the one it evicts), so its cost
// does not grow with the tables.
class DevPushTable {
public:
    static constexpr int kDeviceLimit = 1000;  // devices remembered
    static constexpr int kQueueLimit = 1000;   // aliases and devices with pushes waiting
    static constexpr int kQueueDepth = 100;    // pushes waiting for one of them; the oldest goes
    static constexpr int kNameBytes = 256;     // the longest device token or alias taken

    // The device fetched, naming this alias (maybe empty).
    void deviceSeen(const QString& token, const QString& alias);
    // The alias the device named in its last fetch; none when it is not remembered.
    std::optional<QString> aliasOf(const QString& token) const;

    void enqueue(const QString& key, const QJsonObject& payload);
    // The pushes waiting for the key, in the order queued; they wait no more.
    QJsonArray take(const QString& key);
    int pending(const QString& key) const;

    struct Usage {
        int devices = 0;
        int queues = 0;
        qint64 bytes = 0;          // the tokens, aliases and pushes held
        // Entries read, written or evicted since the table was made (a push handed out counts
        // one): what the operations cost, in a measure that does not depend on the machine.
        qint64 touched = 0;
    };
    Usage usage() const;

private:
    template <typename Value>
    struct Lru {
        std::list<std::pair<QString, Value>> order;  // most recently used first
        std::unordered_map<QString, typename std::list<std::pair<QString, Value>>::iterator> index;
    };
    struct Queue {
        std::deque<QJsonObject> pushes;
        qint64 bytes = 0;
    };
    static qint64 sizeOf(const QString& s) { return qint64(s.size()) * qint64(sizeof(QChar)); }
    static qint64 sizeOf(const QJsonObject& o);

    Lru<QString> m_devices;
    Lru<Queue> m_queues;
    qint64 m_bytes = 0;
    mutable qint64 m_touched = 0;
};

} // namespace dev
