#pragma once
#include "ZVCoreDataError.h"
#include "ZVPredicate.h"

#include <QStringList>
#include <QVariantList>

namespace zvdb {
class EntityDescription;
}

// What to fetch of one entity: a condition, sort keys ("key" ascending, "-key" descending,
// applied in order), and an offset and a limit that count only when above 0. Objects that
// sort equal keep the order in which they were stored.
class ZVFetchRequest {
public:
    ZVFetchRequest() = default;
    ZVFetchRequest(const zvdb::EntityDescription& entity, ZVPredicate predicate, QStringList sortKeys,
                   int offset, int limit)
        : entity(&entity), predicate(std::move(predicate)), sortKeys(std::move(sortKeys)),
          offset(offset), limit(limit) {}

    const zvdb::EntityDescription* entity = nullptr;
    ZVPredicate predicate;
    QStringList sortKeys;
    int offset = 0;
    int limit = 0;

    // The SELECT statement (primary key first, then the attributes in the entity's order) and
    // the values to bind; an error when a key names no attribute.
    ZVCoreDataError compile(QString* sql, QVariantList* binds) const;
};
