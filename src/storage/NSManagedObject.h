#pragma once
// The base of every stored entity class. Objects that callers see belong to the main object
// context and are used on the main thread only; changes made to them (new objects, changed
// attributes, deletions) are kept there until the next save.
//
// An entity class derives from NSManagedObjectHelper<Class> (which adds the create, fetch and
// delete operations), opens with ZV_ENTITY(Class) and declares one ZV_ATTRIBUTE per attribute.
#include "ZVCoreDataError.h"
#include "ZVEntityDescription.h"

#include <functional>
#include <memory>

class ZVObjectContext;

class NSManagedObject : public std::enable_shared_from_this<NSManagedObject> {
public:
    NSManagedObject() = default;
    NSManagedObject(const NSManagedObject&) = delete;
    NSManagedObject& operator=(const NSManagedObject&) = delete;
    virtual ~NSManagedObject() = default;

    virtual const zvdb::EntityDescription& entity() const = 0;

    // The store's key of the object; 0 until it has been saved.
    qint64 objectID() const { return m_objectID; }
    // Created and not saved yet.
    bool isInserted() const { return m_state == State::Inserted; }
    // Stored, with attribute changes not saved yet.
    bool isUpdated() const { return m_state == State::Registered && m_changed; }
    // Deleted from the context (and, once saved, from the store).
    bool isDeleted() const { return m_state == State::Deleted || m_state == State::Removed; }

    // Writes every change of the main context to the store. With nothing changed it does
    // nothing: it returns no error and the completion is never called. Otherwise it returns the
    // error of the write, and the completion, when given, receives the same error later on the
    // main thread.
    static ZVCoreDataError save(std::function<void(const ZVCoreDataError&)> completion = {});
    // Deletes the object from the main context; the store follows at the next save.
    static void delobject(const std::shared_ptr<NSManagedObject>& object);

protected:
    // Attribute setters call this after a change.
    void willChangeValue();

private:
    friend class ZVObjectContext;
    enum class State { Detached, Inserted, Registered, Deleted, Removed };
    State m_state = State::Detached;
    bool m_changed = false;
    qint64 m_objectID = 0;
    quint64 m_contextGeneration = 0;
};
