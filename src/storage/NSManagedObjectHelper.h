#pragma once
// The record operations every entity class E inherits: E::createNew(), E::fetch(...),
// E::fetchOne(...), E::deleteObjectWith(...), E::save(...), E::delobject(...). They work on
// the entity named like the class, on the main thread; the forms that take a result block
// fetch on a private connection in the background and always answer later, on the main
// thread, exactly once, with objects of the main context.
#include "NSManagedObject.h"
#include "ZVCoreData.h"
#include "ZVFetchRequest.h"
#include "ZVObjectContext.h"
#include "ZVPredicate.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

template <class E>
class NSManagedObjectHelper : public NSManagedObject {
public:
    using Pointer = std::shared_ptr<E>;
    using Objects = QList<Pointer>;
    using FetchResult = std::function<void(const Objects& objects, const ZVCoreDataError& error)>;
    using FetchOneResult = std::function<void(const Pointer& object, const ZVCoreDataError& error)>;

    // A new object in the main context, stored at the next save.
    static Pointer createNew()
    {
        auto object = std::make_shared<E>();
        ZVCoreData::instance().mainObjectContext().insertObject(object);
        return object;
    }

    static Objects fetch(const ZVPredicate& predicate) { return fetch(predicate, {}, 0, 0); }

    // The stored objects that match, sorted by the keys; an empty list when the fetch fails.
    // Objects created and not saved yet are not included; objects deleted and not saved yet
    // are left out.
    static Objects fetch(const ZVPredicate& predicate, const QStringList& orderby, int offset, int limit,
                         ZVCoreDataError* error = nullptr)
    {
        return cast(ZVCoreData::instance().mainObjectContext().fetchObjects(
            makeRequest(predicate, orderby, offset, limit), error));
    }

    static void fetch(const ZVPredicate& predicate, FetchResult on) { fetch(predicate, {}, 0, 0, std::move(on)); }

    // On a failure the block gets an empty list and the reason.
    static void fetch(const ZVPredicate& predicate, const QStringList& orderby, int offset, int limit, FetchResult on)
    {
        const ZVFetchRequest request = makeRequest(predicate, orderby, offset, limit);
        ZVCoreData::instance().performInBackground(
            [request](ZVObjectContext& context) -> ZVCoreData::WorkResult {
                ZVCoreDataError error;
                QList<ZVObjectSnapshot> rows = context.executeFetchRequest(request, &error);
                if (error)
                    return error;
                return rows;
            },
            [on = std::move(on)](QList<std::shared_ptr<NSManagedObject>> objects, const ZVCoreDataError& error) {
                if (on)
                    on(cast(objects), error);
            });
    }

    // The objects created or changed in the main context and not yet stored, which fetches from
    // the store cannot see while a save fails (a full storage, a database that cannot be
    // written): the next save that succeeds writes them.
    static Objects unsaved()
    {
        return cast(ZVCoreData::instance().mainObjectContext().unsavedObjects(E::entityDescription().name()));
    }

    // The first match, or nullptr.
    static Pointer fetchOne(const ZVPredicate& predicate)
    {
        const Objects objects = fetch(predicate, {}, 0, 1);
        return objects.isEmpty() ? nullptr : objects.first();
    }

    // The block gets the first match, or nullptr when nothing matched or the fetch failed.
    static void fetchOne(const ZVPredicate& predicate, FetchOneResult on)
    {
        fetch(predicate, {}, 0, 1, [on = std::move(on)](const Objects& objects, const ZVCoreDataError& error) {
            if (on)
                on(objects.isEmpty() ? nullptr : objects.first(), error);
        });
    }

    // Deletes every match (every object of E when the predicate is none): the matches are
    // fetched in the background, then deleted on the main thread, saving after each one.
    static void deleteObjectWith(const ZVPredicate& predicate)
    {
        fetch(predicate, [](const Objects& objects, const ZVCoreDataError&) {
            for (const Pointer& object : objects) {
                delobject(object);
                save();
            }
        });
    }

    // Runs work on a private context in the background with the entity's name; what it
    // returns reaches result on the main thread: rows as main-context objects, an error as
    // (empty, error), nothing as (empty, no error).
    static void async(std::function<ZVCoreData::WorkResult(ZVObjectContext& context, const QString& entityName)> work,
                      FetchResult result)
    {
        ZVCoreData::instance().performInBackground(
            [work = std::move(work)](ZVObjectContext& context) -> ZVCoreData::WorkResult {
                return work ? work(context, E::entityDescription().name()) : ZVCoreData::WorkResult{};
            },
            [result = std::move(result)](QList<std::shared_ptr<NSManagedObject>> objects, const ZVCoreDataError& error) {
                if (result)
                    result(cast(objects), error);
            });
    }

    static ZVFetchRequest makeRequest(const ZVPredicate& predicate, const QStringList& orderby, int offset, int limit)
    {
        return ZVFetchRequest(E::entityDescription(), predicate, orderby, offset, limit);
    }

private:
    static Objects cast(const QList<std::shared_ptr<NSManagedObject>>& objects)
    {
        Objects typed;
        typed.reserve(objects.size());
        for (const auto& object : objects)
            if (auto e = std::dynamic_pointer_cast<E>(object))
                typed.append(std::move(e));
        return typed;
    }
};
