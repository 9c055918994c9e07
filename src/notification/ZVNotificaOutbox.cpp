#include "ZVNotificaOutbox.h"

#include "UserDefaults.h"
#include "ZVPredicate.h"

#include <QHash>

namespace {
// An outbox id as the store compares it: a number, or nothing for a text that is not one.
bool outboxNumber(const QString& text, qint64* id)
{
    bool ok = false;
    *id = text.trimmed().toLongLong(&ok);
    return ok;
}

QHash<QString, qint64>& unansweredResends()
{
    static QHash<QString, qint64> times;
    return times;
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
    // A counter begun anew (another data folder) gives an id again: nothing kept under it holds.
    unansweredResends().remove(QString::number(next));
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

qint64 ZVNotificaOutbox::unansweredResendTime(const QString& notficId) { return unansweredResends().value(notficId, 0); }

void ZVNotificaOutbox::setUnansweredResendTime(const QString& notficId, qint64 time)
{
    if (time)
        unansweredResends().insert(notficId, time);
    else
        unansweredResends().remove(notficId);
}
