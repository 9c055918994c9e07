#include "ZVNotificaOutbox.h"

#include "UserDefaults.h"
#include "ZVCommonVariable.h"
#include "ZVCoreData.h"
#include "ZVError.h"
#include "ZVPredicate.h"
#include "ZVSentNotices.h"
#include "ZVUnansweredRequests.h"
#include "ZVUnsettledStore.h"

#include <QHash>
#include <QJsonDocument>

namespace {
// An outbox id as the store compares it: a number, or nothing for a text that is not one.
bool outboxNumber(const QString& text, qint64* id)
{
    bool ok = false;
    *id = text.trimmed().toLongLong(&ok);
    return ok;
}

// The entries the store gives, with those that only memory holds and `picks`: a save the app's
// database refused (a full storage, a file that cannot be written) leaves its entries in the main
// context, where fetches from the store cannot see them, until a save succeeds. A notice whose
// send got no answer must still be asked about before it goes again while the app runs.
ZVNotificaModel::Objects withUnsaved(ZVNotificaModel::Objects stored, const std::function<bool(const ZVNotificaModel&)>& picks)
{
    for (const auto& entry : ZVNotificaModel::unsaved())
        if (picks(*entry) && !stored.contains(entry))
            stored.append(entry);
    return stored;
}

// Whether the user has a send whose answer never came that only memory holds: after a restart
// nothing would ask the school about it before the same notice went again.
bool holdsUnkept(const QString& user)
{
    for (const auto& entry : ZVNotificaModel::unsaved())
        if (entry->userId() == user && entry->unansweredTime())
            return true;
    return false;
}

// Every screen's words after a lost change follow what the outbox holds in memory only too.
void answerForUnkept()
{
    static const bool added = [] {
        ZVUnsettledStore::addKeeper(holdsUnkept);
        return true;
    }();
    Q_UNUSED(added);
}

// The keychain's name for the token of the entry's send whose answer never came. The time keeps
// apart the entries of another data folder that drew the same id, where the keychain is the
// session's.
QString tokenName(const ZVNotificaModel& entry)
{
    return QStringLiteral("notice %1 %2").arg(entry.notficId()).arg(entry.unansweredTime());
}

void forgetUnanswered(ZVNotificaModel& entry)
{
    if (entry.unansweredTime())
        ZVCommonVariable::sharedZVCommonVariable().forgetRequestToken(tokenName(entry));
    entry.setUnansweredKeys({});
    entry.setUnansweredTime(0);
}

void keepUnanswered(ZVNotificaModel& entry, const ZVNotificaOutbox::Send& send)
{
    // Its repeat went unanswered too: the entry keeps that send already, and the keychain its
    // token while the school may still take it.
    if (entry.unansweredTime() && entry.unansweredTime() == send.param.time)
        return;
    forgetUnanswered(entry);
    entry.setUnansweredKeys(QJsonDocument(send.keys).toJson(QJsonDocument::Compact));
    entry.setUnansweredTime(send.param.time);
    // Without its token the send can only go again as a new request, which asking the school
    // first makes as safe.
    ZVCommonVariable::sharedZVCommonVariable().keepRequestToken(tokenName(entry), send.token, send.param.time);
}

// The school's notices entries left the outbox as, by outbox id. Ids are never drawn twice within
// a data folder, which names them apart from another's.
QHash<QString, QJsonObject>& settledEntries()
{
    static QHash<QString, QJsonObject> settled;
    return settled;
}

QString settledKey(const QString& notficId)
{
    return ZVCoreData::applicationDocumentsDirectory() + QLatin1Char('\n') + notficId.trimmed();
}

// The envelope of the keys with the token put back, stamped as `stamped` is.
ZVBaseHTTPParam envelope(ZVBaseHTTPParam stamped, const QJsonObject& keys, const QString& token)
{
    QJsonObject dict = keys;
    dict.insert(QStringLiteral("token"), token);
    stamped.addDictionary(dict);
    return stamped;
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

ZVNotificaOutbox::Send ZVNotificaOutbox::newSend(const QString& userKey, const QString& userId, const QString& token,
                                                 const QString& content, const QString& type, const QString& time,
                                                 const QJsonArray& receivers)
{
    Send send;
    send.keys = {{userKey, userId},
                 {QStringLiteral("content"), content},
                 {QStringLiteral("type"), type},
                 {QStringLiteral("time"), time},
                 {QStringLiteral("receivers"), receivers}};
    send.token = token;
    send.param = envelope(ZVBaseHTTPParam::param(), send.keys, token);
    return send;
}

ZVNotificaOutbox::Send ZVNotificaOutbox::nextSend(const ZVNotificaModel& entry, Send fresh)
{
    const qint64 sentAt = entry.unansweredTime();
    // Past that, the school refuses the envelope and has forgotten its answer.
    if (!sentAt || !ZVUnansweredRequests::canSendAgain(sentAt))
        return fresh;
    const QJsonObject keys = QJsonDocument::fromJson(entry.unansweredKeys()).object();
    const QString token = ZVCommonVariable::sharedZVCommonVariable().requestToken(tokenName(entry));
    if (keys.isEmpty() || token.isEmpty())
        return fresh;
    Send again;
    again.keys = keys;
    again.token = token;
    again.repeat = true;
    ZVBaseHTTPParam stamped;
    stamped.time = sentAt;
    again.param = envelope(stamped, keys, token);
    return again;
}

qint64 ZVNotificaOutbox::storeEntry(const QString& userId, const QString& title, const QString& detail,
                                    const QString& time, const QJsonArray& receivers, const QJsonArray& receiverNames)
{
    answerForUnkept();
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

void ZVNotificaOutbox::updateEntry(const QString& notficId, const QString& detail, const QString& time,
                                   const QJsonArray& receivers, const QJsonArray& receiverNames)
{
    for (const auto& entry : entriesWithID(notficId)) {
        entry->setDetail(detail);
        entry->setTime(time);
        entry->setSendObjectArray(receivers);
        entry->setSendClassNameArray(receiverNames);
    }
    ZVNotificaModel::save();
}

ZVNotificaOutbox::Ending ZVNotificaOutbox::endingOf(const ZVBaseHTTPResult* answer)
{
    if (!answer || answer->state.isEmpty())
        return Ending::Unanswered;
    return answer->state == u"1" ? Ending::Taken : Ending::Refused;
}

QString ZVNotificaOutbox::sendEnded(const QString& notficId, const Send& send, Ending ending)
{
    switch (ending) {
    case Ending::Taken:
        sendTaken(notficId);
        return {};
    case Ending::Refused:
        sendRefused(notficId);
        return QStringLiteral("发送失败");
    case Ending::Unanswered:
        break;
    }
    // The notice may have gone out: another try is safe once it can ask the school first, and
    // after a restart only if the entry with its send is on disk. An entry deleted from the
    // centre meanwhile keeps nothing of the send, not even in memory: nothing would ask before the
    // same notice went again, so the teacher is sent to look first.
    if (sendUnanswered(notficId, send))
        return ZVError::unansweredChangeText();
    return entriesWithID(notficId).isEmpty() ? QStringLiteral("网络异常，未能确认通知是否已发出，请先在发出的通知中查看")
                                             : ZVError::unkeptChangeText();
}

void ZVNotificaOutbox::sendTaken(const QString& notficId) { deleteEntriesWithID(notficId); }

void ZVNotificaOutbox::sendRefused(const QString& notficId)
{
    for (const auto& entry : entriesWithID(notficId))
        forgetUnanswered(*entry);
    ZVNotificaModel::save();
}

bool ZVNotificaOutbox::sendUnanswered(const QString& notficId, const Send& send)
{
    answerForUnkept();
    const auto entries = entriesWithID(notficId);
    for (const auto& entry : entries)
        keepUnanswered(*entry, send);
    return !ZVNotificaModel::save() && !entries.isEmpty();
}

std::optional<ZVLostChanges::Lost> ZVNotificaOutbox::lostSendOf(const QString& notficId)
{
    for (const auto& entry : entriesWithID(notficId)) {
        const QJsonObject keys = QJsonDocument::fromJson(entry->unansweredKeys()).object();
        if (entry->unansweredTime() && !keys.isEmpty())
            return ZVLostChanges::Lost{keys, entry->unansweredTime(), QString()};
    }
    return std::nullopt;
}

QString ZVNotificaOutbox::lostEntryOf(const QString& userId, const QString& title)
{
    QString latest;
    qint64 latestTime = 0;
    const auto entries = withUnsaved(ZVNotificaModel::fetch(ZVPredicate::equal(QStringLiteral("userId"), userId)),
                                     [&userId](const ZVNotificaModel& entry) { return entry.userId() == userId; });
    for (const auto& entry : entries) {
        if (entry->title() != title || !entry->unansweredTime() || entry->unansweredTime() < latestTime)
            continue;
        latest = QString::number(entry->notficId());
        latestTime = entry->unansweredTime();
    }
    return latestTime && lostSendOf(latest) ? latest : QString();
}

void ZVNotificaOutbox::settle(const QString& notficId, ZVLostChanges::Told told)
{
    const std::optional<ZVLostChanges::Lost> lost = lostSendOf(notficId);
    if (!lost) {
        const std::optional<QJsonObject> notice = settledAs(notficId);
        if (told)
            told(notice ? ZVLostChanges::Held::Yes : ZVLostChanges::Held::No, notice.value_or(QJsonObject()));
        return;
    }
    ZVSentNotices::ask(*lost, [notficId, time = lost->time, told = std::move(told)](ZVLostChanges::Held found,
                                                                                   const QJsonObject& notice) {
        // Another try of the entry may have settled it, or sent it anew, while the school was asked.
        const std::optional<ZVLostChanges::Lost> still = lostSendOf(notficId);
        if (!still || still->time != time) {
            const std::optional<QJsonObject> settled = settledAs(notficId);
            if (told)
                told(settled ? ZVLostChanges::Held::Yes : ZVLostChanges::Held::Unknown, settled.value_or(QJsonObject()));
            return;
        }
        if (found == ZVLostChanges::Held::Yes) {
            settledEntries().insert(settledKey(notficId), notice);
            sendTaken(notficId);
        }
        if (told)
            told(found, notice);
    });
}

void ZVNotificaOutbox::sendOnce(const QString& notficId, std::function<void()> send,
                                std::function<void(const QJsonObject& notice)> held, std::function<void()> unknown)
{
    if (const std::optional<QJsonObject> notice = settledAs(notficId)) {
        if (held)
            held(*notice);
        return;
    }
    if (!lostSendOf(notficId)) {
        send();
        return;
    }
    settle(notficId, [send = std::move(send), held = std::move(held), unknown = std::move(unknown)](ZVLostChanges::Held found,
                                                                                                    const QJsonObject& notice) {
        switch (found) {
        case ZVLostChanges::Held::Yes:
            if (held)
                held(notice);
            break;
        case ZVLostChanges::Held::No:
            send();
            break;
        case ZVLostChanges::Held::Unknown:
            if (unknown)
                unknown();
            break;
        }
    });
}

std::optional<QJsonObject> ZVNotificaOutbox::settledAs(const QString& notficId)
{
    const auto it = settledEntries().constFind(settledKey(notficId));
    if (it == settledEntries().constEnd())
        return std::nullopt;
    return *it;
}

void ZVNotificaOutbox::fetchRowsOfUser(const QString& userId, std::function<void(const Rows& rows)> done)
{
    // What only memory holds goes to disk with the first save the storage takes again; the
    // centre's list is where the teacher looks for it.
    if (!ZVNotificaModel::unsaved().isEmpty())
        ZVNotificaModel::save();
    ZVNotificaModel::fetch(ZVPredicate::equal(QStringLiteral("userId"), userId),
                           [userId, done = std::move(done)](const ZVNotificaModel::Objects& stored, const ZVCoreDataError&) {
                               Rows rows;
                               const auto entries = withUnsaved(stored, [&userId](const ZVNotificaModel& entry) {
                                   return entry.userId() == userId;
                               });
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
    return withUnsaved(ZVNotificaModel::fetch(ZVPredicate::equal(QStringLiteral("notficId"), id)),
                       [id](const ZVNotificaModel& entry) { return entry.notficId() == id; });
}

void ZVNotificaOutbox::deleteEntriesWithID(const QString& notficId)
{
    qint64 id = 0;
    if (!outboxNumber(notficId, &id))
        return;
    for (const auto& entry : entriesWithID(notficId)) {
        if (entry->unansweredTime())
            ZVCommonVariable::sharedZVCommonVariable().forgetRequestToken(tokenName(*entry));
        // Never stored: forgetting it here is the whole deletion, or a later save would store it.
        if (entry->isInserted())
            NSManagedObject::delobject(entry);
    }
    ZVNotificaModel::deleteObjectWith(ZVPredicate::equal(QStringLiteral("notficId"), id));
}
