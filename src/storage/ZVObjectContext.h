#pragma once
// One connection to the store, used only on the thread that opened it. The main context (main
// thread) also keeps the objects callers hold: one object per stored row, the new, changed and
// deleted ones until the next save. Private contexts are short-lived and only hand back
// snapshots, which the main context turns into its own objects.
#include "NSManagedObject.h"
#include "ZVCoreDataError.h"
#include "ZVFetchRequest.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

struct ZVObjectSnapshot {
    const zvdb::EntityDescription* entity = nullptr;
    qint64 objectID = 0;
    QVariantList values;  // in the order of the entity's attributes
};

class ZVObjectContext {
public:
    enum ConcurrencyType { MainQueue, PrivateQueue };

    ZVObjectContext(ConcurrencyType type, quint64 generation);
    ~ZVObjectContext();
    ZVObjectContext(const ZVObjectContext&) = delete;
    ZVObjectContext& operator=(const ZVObjectContext&) = delete;

    ConcurrencyType concurrencyType() const { return m_type; }
    quint64 generation() const { return m_generation; }

    // Connects to an existing store file on the calling thread.
    ZVCoreDataError open(const QString& storePath);
    bool isOpen() const { return !m_connectionName.isEmpty(); }
    // The name of the Qt SQL connection, for schema work on the same thread.
    const QString& connectionName() const { return m_connectionName; }

    // Rows in the request's order; an empty list with the reason when the fetch fails.
    QList<ZVObjectSnapshot> executeFetchRequest(const ZVFetchRequest& request, ZVCoreDataError* error);

    // --- main context ---
    // The objects of the stored rows that match, as objectsWithSnapshots gives them. The offset
    // and limit count only objects not deleted in this context. Objects created and not yet
    // saved are not included.
    QList<std::shared_ptr<NSManagedObject>> fetchObjects(const ZVFetchRequest& request, ZVCoreDataError* error);
    // The object of each row: the one already held when there is one (with its unsaved
    // changes), else a new one. Objects deleted and not yet saved are left out.
    QList<std::shared_ptr<NSManagedObject>> objectsWithSnapshots(const QList<ZVObjectSnapshot>& snapshots);
    void insertObject(const std::shared_ptr<NSManagedObject>& object);
    void deleteObject(const std::shared_ptr<NSManagedObject>& object);
    void objectDidChange(NSManagedObject& object);
    bool hasChanges() const { return !m_inserted.empty() || !m_updated.empty() || !m_deleted.empty(); }
    // The entity's objects created or changed here and not yet stored, the created first: what a
    // failed save left for the next one, and what only memory holds meanwhile.
    QList<std::shared_ptr<NSManagedObject>> unsavedObjects(const QString& entityName) const;
    // Writes every change in one transaction. On failure nothing is written and the changes
    // stay, so a later save can try again.
    ZVCoreDataError save();

private:
    void close();
    // Forgets rows whose objects nobody holds any more.
    void pruneReleased();
    bool owns(const NSManagedObject& object) const { return object.m_contextGeneration == m_generation; }

    ConcurrencyType m_type;
    quint64 m_generation;
    QString m_connectionName;
    std::vector<std::shared_ptr<NSManagedObject>> m_inserted;
    std::vector<std::shared_ptr<NSManagedObject>> m_updated;
    std::vector<std::shared_ptr<NSManagedObject>> m_deleted;
    QHash<QString, QHash<qint64, std::weak_ptr<NSManagedObject>>> m_registered;
};
