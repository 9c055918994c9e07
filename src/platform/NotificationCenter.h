#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    const void* object = nullptr;  // the sender, compared by identity only
    QVariantMap userInfo;
};

// Named notifications, delivered synchronously on the main thread in the order observers
// were added. An observer goes away with its owner.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification&)>;
    static NotificationCenter& defaultCenter();

    // object: when not null, only notifications from that sender reach the handler.
    void addObserver(QObject* owner, const QString& name, Handler handler, const void* object = nullptr);
    void removeObserver(QObject* owner);
    void removeObserver(QObject* owner, const QString& name);
    // From another thread the notification is delivered on the main thread later.
    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});
    int observerCount(const QString& name) const;

private:
    NotificationCenter() = default;
    struct Entry {
        quint64 id;
        QPointer<QObject> owner;
        QString name;
        const void* object;
        Handler handler;
    };
    std::vector<Entry> m_entries;
    quint64 m_nextId = 1;
};

} // namespace platform
