/*
 * Wraps one named Qt SQLite connection and, for the main context, tracks the objects built from
 * its rows. A fetch compiles a request to SQL and returns snapshots. objectsWithSnapshots turns
 * those into objects, reusing any still held through a weak registry keyed by entity name and row
 * id. insertObject, objectDidChange and deleteObject fill three pending lists. save writes them in
 * one transaction (inserts, then updates, then deletes) and changes object states and the registry
 * only after the commit succeeds. An object belongs to this context only while its generation
 * matches the context's.
 */
#include "ZVObjectContext.h"
#include "ZVEntityDescription.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <functional>

namespace {

// Makes each connection name unique, since Qt keys connections by name and two contexts must not
// share one; it is atomic because contexts may open on different threads.
std::atomic<quint64> g_connectionCounter{0};

ZVCoreDataError sqlError(const QSqlError& e)
{
    return {ZVCoreDataError::SQL, e.text()};
}

// Erases every entry whose pointer is the given object, taking it out of a pending list by
// identity.
template <class Vector>
void removeFrom(Vector& v, const NSManagedObject* object)
{
    v.erase(std::remove_if(v.begin(), v.end(), [object](const auto& p) { return p.get() == object; }), v.end());
}

} // namespace

ZVObjectContext::ZVObjectContext(ConcurrencyType type, quint64 generation)
    : m_type(type), m_generation(generation)
{
}

ZVObjectContext::~ZVObjectContext() { close(); }

ZVCoreDataError ZVObjectContext::open(const QString& storePath)
{
    // Reopening drops any earlier connection first, so a context holds at most one.
    close();
    const QString name = QStringLiteral("zarvo-store-%1").arg(++g_connectionCounter);
    ZVCoreDataError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(storePath);
        // The main thread writes while a background fetch may read; wait for each other.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            error = {ZVCoreDataError::StoreUnavailable, db.lastError().text()};
    }
    if (error) {
        QSqlDatabase::removeDatabase(name);
        return error;
    }
    // The name is kept only on success, so isOpen stays false after a failed open.
    m_connectionName = name;
    return {};
}

void ZVObjectContext::close()
{
    if (m_connectionName.isEmpty())
        return;
    {
        // Passing false fetches the existing connection without trying to open it again.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

QList<ZVObjectSnapshot> ZVObjectContext::executeFetchRequest(const ZVFetchRequest& request, ZVCoreDataError* error)
{
    ZVCoreDataError failure;
    QList<ZVObjectSnapshot> rows;
    QString sql;
    QVariantList binds;
    // A closed store or a request that fails to compile skips the query, but the failure still
    // reaches the caller through error.
    if (!isOpen())
        failure = {ZVCoreDataError::StoreUnavailable, QStringLiteral("the store is not open")};
    else
        failure = request.compile(&sql, &binds);

    if (!failure) {
        QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            failure = sqlError(query.lastError());
        } else {
            for (const QVariant& v : binds)
                query.addBindValue(v);
            if (!query.exec()) {
                failure = sqlError(query.lastError());
            } else {
                // Column 0 is read as the row id and columns 1 to count as the attributes in the
                // entity's order, so the compiled SELECT must list them that way.
                const int count = int(request.entity->attributes().size());
                while (query.next()) {
                    ZVObjectSnapshot row;
                    row.entity = request.entity;
                    row.objectID = query.value(0).toLongLong();
                    row.values.reserve(count);
                    for (int i = 0; i < count; ++i)
                        row.values.append(query.value(i + 1));
                    rows.append(std::move(row));
                }
                // next() returns false both at the end and on a step error; lastError tells the
                // two apart.
                if (query.lastError().isValid())
                    failure = sqlError(query.lastError());
            }
        }
    }
    // Rows read before a failure are dropped, so a failure always yields an empty list.
    if (failure)
        rows.clear();
    // error may be null; on success it receives an empty error, which clears any earlier value.
    if (error)
        *error = failure;
    return rows;
}

QList<std::shared_ptr<NSManagedObject>> ZVObjectContext::objectsWithSnapshots(const QList<ZVObjectSnapshot>& snapshots)
{
    // Dropping expired weak entries first keeps the registry from growing with rows that nobody
    // holds.
    pruneReleased();
    QList<std::shared_ptr<NSManagedObject>> objects;
    objects.reserve(snapshots.size());
    for (const ZVObjectSnapshot& row : snapshots) {
        if (!row.entity)
            continue;
        auto& byID = m_registered[row.entity->name()];
        // An unknown id gives an empty weak pointer, so lock() returns null and a new object is
        // built.
        std::shared_ptr<NSManagedObject> object = byID.value(row.objectID).lock();
        if (!object) {
            object = row.entity->newObject();
            const auto& attributes = row.entity->attributes();
            // Only as many values are copied as both the attributes and the row provide; extras on
            // either side are ignored.
            for (int i = 0; i < attributes.size() && i < row.values.size(); ++i)
                attributes.at(i).set(*object, row.values.at(i));
            object->m_objectID = row.objectID;
            object->m_contextGeneration = m_generation;
            object->m_state = NSManagedObject::State::Registered;
            byID.insert(row.objectID, object);
        }
        // A held object deleted here but not yet saved is still registered, in state Deleted, so
        // it is left out. For example, after deleteObject on row 7, a refetch that returns row 7
        // omits it.
        if (object->m_state == NSManagedObject::State::Registered)
            objects.append(std::move(object));
    }
    return objects;
}

QList<std::shared_ptr<NSManagedObject>> ZVObjectContext::fetchObjects(const ZVFetchRequest& request, ZVCoreDataError* error)
{
    // Only pending deletions of the requested entity matter, compared by entity name.
    const bool deletionsPending = request.entity && std::any_of(m_deleted.begin(), m_deleted.end(), [&](const auto& o) {
        return o->entity().name() == request.entity->name();
    });
    if (!deletionsPending)
        return objectsWithSnapshots(executeFetchRequest(request, error));

    // Rows deleted here but still stored must not take places of the offset or limit.
    ZVFetchRequest unbounded = request;
    unbounded.offset = 0;
    unbounded.limit = 0;
    QList<std::shared_ptr<NSManagedObject>> objects = objectsWithSnapshots(executeFetchRequest(unbounded, error));
    // Example: offset 2 and limit 3, with one of the first rows deleted here. objectsWithSnapshots
    // drops that row, then the first 2 survivors are skipped and the next 3 are kept. std::min
    // keeps the removal in range when the offset passes the end.
    if (request.offset > 0)
        objects.remove(0, std::min<qsizetype>(request.offset, objects.size()));
    if (request.limit > 0 && objects.size() > request.limit)
        objects.resize(request.limit);
    return objects;
}

void ZVObjectContext::pruneReleased()
{
    for (auto& byID : m_registered)
        byID.removeIf([](const auto& it) { return it.value().expired(); });
}

void ZVObjectContext::insertObject(const std::shared_ptr<NSManagedObject>& object)
{
    // Only detached objects can be inserted, so inserting twice, or inserting a fetched object,
    // does nothing.
    if (!object || object->m_state != NSManagedObject::State::Detached)
        return;
    object->m_state = NSManagedObject::State::Inserted;
    // Stamping the generation lets owns() accept the object in later deleteObject calls.
    object->m_contextGeneration = m_generation;
    m_inserted.push_back(object);
}

void ZVObjectContext::deleteObject(const std::shared_ptr<NSManagedObject>& object)
{
    if (!object || !owns(*object))
        return;
    switch (object->m_state) {
    case NSManagedObject::State::Inserted:
        // Never stored: forgetting it is the whole deletion.
        removeFrom(m_inserted, object.get());
        object->m_state = NSManagedObject::State::Detached;
        break;
    case NSManagedObject::State::Registered:
        // m_changed marks membership in m_updated, so the pending update is dropped along with the
        // object.
        if (object->m_changed)
            removeFrom(m_updated, object.get());
        object->m_state = NSManagedObject::State::Deleted;
        // The object stays in the registry until save, which is how objectsWithSnapshots
        // recognizes it and hides it.
        m_deleted.push_back(object);
        break;
    default:
        break;
    }
}

QList<std::shared_ptr<NSManagedObject>> ZVObjectContext::unsavedObjects(const QString& entityName) const
{
    QList<std::shared_ptr<NSManagedObject>> objects;
    // Inserted objects come before updated ones because the lists are walked in that order.
    for (const auto* changes : {&m_inserted, &m_updated})
        for (const auto& object : *changes)
            if (object->entity().name() == entityName)
                objects.append(object);
    return objects;
}

void ZVObjectContext::objectDidChange(NSManagedObject& object)
{
    // The m_changed check means an object enters m_updated only once however often it changes;
    // objects that are only inserted are skipped, since their insert writes every attribute
    // anyway.
    if (!owns(object) || object.m_state != NSManagedObject::State::Registered || object.m_changed)
        return;
    object.m_changed = true;
    m_updated.push_back(object.shared_from_this());
}

ZVCoreDataError ZVObjectContext::save()
{
    // With nothing pending, save succeeds without touching the store, even when it is closed.
    if (!hasChanges())
        return {};
    if (!isOpen())
        return {ZVCoreDataError::StoreUnavailable, QStringLiteral("the store is not open")};

    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction())
        return sqlError(db.lastError());

    ZVCoreDataError failure;
    std::vector<qint64> newIDs;
    // newIDs[i] pairs with m_inserted[i]; the loop after the commit relies on that order.
    newIDs.reserve(m_inserted.size());
    {
        // One prepared statement per entity and kind of change.
        using Cache = QHash<QString, std::shared_ptr<QSqlQuery>>;
        Cache inserts, updates, deletes;
        // Returns the entity's cached query, or prepares one on first use so the SQL builder runs
        // only then. A failed prepare sets failure and returns null, which ends the loop.
        auto prepared = [&](Cache& cache, const zvdb::EntityDescription& entity,
                            const std::function<QString()>& sql) -> QSqlQuery* {
            std::shared_ptr<QSqlQuery>& q = cache[entity.name()];
            if (!q) {
                q = std::make_shared<QSqlQuery>(db);
                if (!q->prepare(sql())) {
                    failure = sqlError(q->lastError());
                    return nullptr;
                }
            }
            return q.get();
        };
        const QString pk = zvdb::quoteIdentifier(zvdb::primaryKeyColumn());

        for (const auto& object : m_inserted) {
            const zvdb::EntityDescription& entity = object->entity();
            QSqlQuery* q = prepared(inserts, entity, [&] {
                QStringList columns, marks;
                for (const auto& a : entity.attributes()) {
                    columns.append(zvdb::quoteIdentifier(a.name));
                    marks.append(QStringLiteral("?"));
                }
                return QLatin1String("INSERT INTO ") + zvdb::quoteIdentifier(entity.name()) + QLatin1String(" (")
                    + columns.join(QLatin1String(", ")) + QLatin1String(") VALUES (")
                    + marks.join(QLatin1String(", ")) + QLatin1Char(')');
            });
            if (!q)
                break;
            // Values are bound in attribute order, matching the column list: two attributes give
            // two quoted columns and two marks.
            for (const auto& a : entity.attributes())
                q->addBindValue(a.get(*object));
            if (!q->exec()) {
                failure = sqlError(q->lastError());
                break;
            }
            // The new row id is held here and given to the object only after the commit.
            newIDs.push_back(q->lastInsertId().toLongLong());
        }
        for (const auto& object : m_updated) {
            // Each later loop checks failure first, because a break in an earlier loop leaves
            // failure set.
            if (failure)
                break;
            const zvdb::EntityDescription& entity = object->entity();
            QSqlQuery* q = prepared(updates, entity, [&] {
                QStringList sets;
                for (const auto& a : entity.attributes())
                    sets.append(zvdb::quoteIdentifier(a.name) + QLatin1String(" = ?"));
                return QLatin1String("UPDATE ") + zvdb::quoteIdentifier(entity.name()) + QLatin1String(" SET ")
                    + sets.join(QLatin1String(", ")) + QLatin1String(" WHERE ") + pk + QLatin1String(" = ?");
            });
            if (!q)
                break;
            for (const auto& a : entity.attributes())
                q->addBindValue(a.get(*object));
            // The WHERE mark comes last, so the id is bound after all the attribute values.
            q->addBindValue(object->m_objectID);
            if (!q->exec()) {
                failure = sqlError(q->lastError());
                break;
            }
        }
        for (const auto& object : m_deleted) {
            if (failure)
                break;
            const zvdb::EntityDescription& entity = object->entity();
            QSqlQuery* q = prepared(deletes, entity, [&] {
                return QLatin1String("DELETE FROM ") + zvdb::quoteIdentifier(entity.name()) + QLatin1String(" WHERE ")
                    + pk + QLatin1String(" = ?");
            });
            if (!q)
                break;
            q->addBindValue(object->m_objectID);
            if (!q->exec()) {
                failure = sqlError(q->lastError());
                break;
            }
        }
    }
    // The commit runs only if every statement succeeded; a failed commit is handled like a failed
    // statement.
    if (!failure && !db.commit())
        failure = sqlError(db.lastError());
    if (failure) {
        // A rollback leaves the store, the object states and all three pending lists untouched, so
        // the same changes can be saved again.
        db.rollback();
        return failure;
    }

    for (size_t i = 0; i < m_inserted.size(); ++i) {
        NSManagedObject& object = *m_inserted[i];
        object.m_objectID = newIDs[i];
        object.m_state = NSManagedObject::State::Registered;
        object.m_changed = false;
        // New objects are registered under their new ids, so later fetches of those rows return
        // these same objects.
        m_registered[object.entity().name()].insert(object.m_objectID, m_inserted[i]);
    }
    for (const auto& object : m_updated)
        object->m_changed = false;
    for (const auto& object : m_deleted) {
        m_registered[object->entity().name()].remove(object->m_objectID);
        // Removed objects are gone from the store and the registry, and deleteObject ignores them
        // from then on.
        object->m_state = NSManagedObject::State::Removed;
    }
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    return {};
}
