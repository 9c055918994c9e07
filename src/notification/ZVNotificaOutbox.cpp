#include "ZVNotificaOutbox.h"

#include "UserDefaults.h"
#include "ZVPredicate.h"

namespace {
// An outbox id as the store compares it: a number, or nothing for a text that is not one.
bool outboxNumber(const QString& text, qint64* id)
{
    bool ok = false;
    *id = text.trimmed().toLongLong(&ok);
    return ok;
}
} // namespace

const QString& ZVNotificaOutbox::lastMaxIDKey()
{
    static const QString key = QStringLiteral("lastMaxID");
    return key;
}

qint64 ZVNotificaOutbox::createID()
{
    auto& defaults = platform::UserDefaults::standard();
    const qint64 next = defaults.objectForKey(lastMaxIDKey()).toLongLong() + 1;
    defaults.setObject(next, lastMaxIDKey());
    defaults.synchronize();
    return next;
}

qint64 ZVNotificaOutbox::storeEntry(const QString& userId, const QString& title, const QString& detail,
                                    const QString& time, const QJsonArray& receivers, const QJsonArray& receiverNames)
{
    const qint64 id = createID();
    auto entry = ZVNotificaModel::createNew();
    entry->setUserId(userId);
    entry->setTime(time);
    entry->setDetail(detail);
    entry->setNotficId(id);
    entry->setTitle(title);
    entry->setSendObjectArray(receivers);
    entry->setSendClassNameArray(receiverNames);
    ZVNotificaModel::save();
    return id;
}

void ZVNotificaOutbox::fetchRowsOfUser(const QString& userId, std::function<void(const Rows& rows)> done)
{
    ZVNotificaModel::fetch(ZVPredicate::equal(QStringLiteral("userId"), userId),
                           [done = std::move(done)](const ZVNotificaModel::Objects& entries, const ZVCoreDataError&) {
                               Rows rows;
                               for (const auto& entry : entries)
                                   rows.append(entry->toSendListModel());
                               if (done)
                                   done(rows);
                           });
}

ZVNotificaModel::Objects ZVNotificaOutbox::entriesWithID(const QString& notficId)
{
    qint64 id = 0;
    if (!outboxNumber(notficId, &id))
        return {};
    return ZVNotificaModel::fetch(ZVPredicate::equal(QStringLiteral("notficId"), id));
}

void ZVNotificaOutbox::deleteEntriesWithID(const QString& notficId)
{
    qint64 id = 0;
    if (!outboxNumber(notficId, &id))
        return;
    ZVNotificaModel::deleteObjectWith(ZVPredicate::equal(QStringLiteral("notficId"), id));
}
