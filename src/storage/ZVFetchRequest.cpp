/*
 * Builds one SELECT over the entity's table: the predicate supplies the WHERE text and its binds,
 * the sort keys are checked against the entity's attributes, and a limit and offset are bound
 * last, so the bind list follows placeholder order.
 */
#include "ZVFetchRequest.h"
#include "ZVEntityDescription.h"

ZVCoreDataError ZVFetchRequest::compile(QString* sql, QVariantList* binds) const
{
    if (!entity)
        return {ZVCoreDataError::InvalidRequest, QStringLiteral("no entity")};

    // Column 0 is the primary key and column i+1 is attribute i of the entity.
    QStringList columns{zvdb::quoteIdentifier(zvdb::primaryKeyColumn())};
    for (const zvdb::AttributeDescription& a : entity->attributes())
        columns.append(zvdb::quoteIdentifier(a.name));

    QString where;
    QString reason;
    // The predicate's values are appended first because its placeholders come before LIMIT and
    // OFFSET.
    if (!predicate.compile(*entity, &where, binds, &reason))
        return {ZVCoreDataError::InvalidRequest, reason};

    QStringList order;
    for (const QString& key : sortKeys) {
        const bool descending = key.startsWith(QLatin1Char('-'));
        const QString name = descending ? key.mid(1) : key;
        if (entity->indexOfAttribute(name) < 0)
            return {ZVCoreDataError::InvalidRequest,
                    QStringLiteral("%1 has no attribute %2 to sort by").arg(entity->name(), name)};
        order.append(zvdb::quoteIdentifier(name) + (descending ? QLatin1String(" DESC") : QLatin1String(" ASC")));
    }
    // Ascending primary key as the last sort key is the tie-breaker that gives equal rows their
    // stored order.
    order.append(zvdb::quoteIdentifier(zvdb::primaryKeyColumn()) + QLatin1String(" ASC"));

    *sql = QLatin1String("SELECT ") + columns.join(QLatin1String(", ")) + QLatin1String(" FROM ")
        + zvdb::quoteIdentifier(entity->name()) + QLatin1String(" WHERE ") + where
        + QLatin1String(" ORDER BY ") + order.join(QLatin1String(", "));
    // Example: offset 20 with limit 0 binds -1 and 20, so every row after the first 20.
    if (limit > 0 || offset > 0) {
        // SQLite takes an offset only after a limit; -1 is no limit.
        *sql += QLatin1String(" LIMIT ? OFFSET ?");
        binds->append(qlonglong(limit > 0 ? limit : -1));
        binds->append(qlonglong(offset > 0 ? offset : 0));
    }
    return {};
}
