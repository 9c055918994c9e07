#include "ZVUnsettledChangeStore.h"

#include "ZVUnsettledChange.h"

#include <QJsonDocument>

namespace {

ZVPredicate ofBook(ZVUnsettledStore::Book book) { return ZVPredicate::equal(QStringLiteral("book"), int(book)); }

ZVPredicate named(ZVUnsettledStore::Book book, const QString& user, const QString& name)
{
    return ofBook(book) && ZVPredicate::equal(QStringLiteral("userId"), user) && ZVPredicate::equal(QStringLiteral("name"), name);
}

bool deleteAndSave(const ZVUnsettledChange::Objects& rows)
{
    for (const auto& row : rows)
        NSManagedObject::delobject(row);
    return rows.isEmpty() || !ZVUnsettledChange::save();
}

} // namespace

ZVUnsettledChangeStore& ZVUnsettledChangeStore::shared()
{
    static ZVUnsettledChangeStore* store = new ZVUnsettledChangeStore();
    return *store;
}

QList<ZVUnsettledStore::Row> ZVUnsettledChangeStore::rows(Book book, const QString& user)
{
    QList<Row> rows;
    for (const auto& stored : ZVUnsettledChange::fetch(ofBook(book) && ZVPredicate::equal(QStringLiteral("userId"), user))) {
        Row row;
        row.name = stored->name();
        row.path = stored->path();
        row.keys = QJsonDocument::fromJson(stored->keys()).object();
        row.time = stored->time();
        row.withToken = stored->withToken() != 0;
        rows << row;
    }
    return rows;
}

bool ZVUnsettledChangeStore::put(Book book, const QString& user, const Row& row)
{
    ZVUnsettledChange::Objects same = ZVUnsettledChange::fetch(named(book, user, row.name));
    const bool isNew = same.isEmpty();
    auto stored = isNew ? ZVUnsettledChange::createNew() : same.takeFirst();
    // Rows of one name are one change: any second one a crash left half-written goes.
    for (const auto& extra : same)
        NSManagedObject::delobject(extra);
    stored->setBook(int(book));
    stored->setUserId(user);
    stored->setName(row.name);
    stored->setPath(row.path);
    stored->setKeys(QJsonDocument(row.keys).toJson(QJsonDocument::Compact));
    stored->setTime(row.time);
    stored->setWithToken(row.withToken ? 1 : 0);
    if (!ZVUnsettledChange::save())
        return true;
    // The book keeps the entry and writes it again; a row left waiting in the context would be
    // written beside that one by whatever saves next.
    if (isNew)
        NSManagedObject::delobject(stored);
    return false;
}

bool ZVUnsettledChangeStore::remove(Book book, const QString& user, const QString& name)
{
    return deleteAndSave(ZVUnsettledChange::fetch(named(book, user, name)));
}

void ZVUnsettledChangeStore::removeAll(Book book) { deleteAndSave(ZVUnsettledChange::fetch(ofBook(book))); }
