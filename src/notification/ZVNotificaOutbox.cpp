#include "ZVNotificaOutbox.h"

#include "NotificationCenter.h"
#include "UserDefaults.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVCoreData.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVPredicate.h"
#include "ZVSentNotices.h"
#include "ZVUnansweredRequests.h"
#include "ZVUnsettledStore.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonDocument>

namespace {
// What the lost changes' drafts of notices start with.
const QString kNoticeDraftPrefix = QStringLiteral("notice/");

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

// An entry that left the outbox as sent: the school's notice, and the lost send it was found to be.
struct Settled {
    QJsonObject notice;
    QJsonObject lostKeys;
};

// The school's notices entries left the outbox as, by outbox id. Ids are never drawn twice within
// a data folder, which names them apart from another's.
QHash<QString, Settled>& settledEntries()
{
    static QHash<QString, Settled> settled;
    return settled;
}

qint64 now() { return ZVCommonMethod::secondTimeWithDate(ZVCommonMethod::nowSeconds()); }

// Whether a send made then, by the phone's clock, is still remembered by what it made.
bool remembered(qint64 sentAt) { return now() - sentAt < ZVNotificaOutbox::kRememberedForMs; }

// The user's notices lost longer ago than they are remembered: the same words sent now are a
// notice of their own.
void forgetOutlived()
{
    for (const QString& draft : ZVLostChanges::draftsStartingWith(kNoticeDraftPrefix))
        if (const auto lost = ZVLostChanges::lostOf(draft); lost && !remembered(lost->time))
            ZVLostChanges::forget(draft);
}

void outboxChanged() { platform::NotificationCenter::defaultCenter().post(ZVNotificaOutbox::changedNotification()); }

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

const QString& ZVNotificaOutbox::changedNotification()
{
    static const QString name = QStringLiteral("ZVNotificaOutboxChanged");
    return name;
}

QJsonObject ZVNotificaOutbox::notice(const QString& type, const QString& content, const QJsonArray& receivers)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("content"), content}, {QStringLiteral("receivers"), receivers}};
}

QString ZVNotificaOutbox::noticeDraft(const QJsonObject& notice)
{
    QStringList ranges;
    for (const QJsonValue& receiver : notice.value(QStringLiteral("receivers")).toArray())
        ranges << receiver.toObject().value(QStringLiteral("rangeId")).toString();
    ranges.sort();
    ranges.removeDuplicates();
    const QJsonArray what{notice.value(QStringLiteral("type")).toString(), notice.value(QStringLiteral("content")).toString(),
                          QJsonArray::fromStringList(ranges)};
    // The text may be long; the lost change keeps it in its keys, and its name only tells it apart.
    return kNoticeDraftPrefix
           + QString::fromLatin1(QCryptographicHash::hash(QJsonDocument(what).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256)
                                     .toHex());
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
    outboxChanged();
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
    outboxChanged();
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
    // after a restart only if the send is on disk. It is remembered by what it makes as well as
    // in its entry, which the teacher may delete, or the centre settle, before the same notice
    // goes again; the envelope whose answer was found missing is the one now in hand.
    ZVLostChanges::lost(noticeDraft(send.keys), send.keys, ZVLostChanges::Envelope::SettledWhenHeld, send.param.time);
    sendUnanswered(notficId, send);
    return ZVError::unansweredChangeText();
}

void ZVNotificaOutbox::sendTaken(const QString& notficId) { deleteEntriesWithID(notficId); }

void ZVNotificaOutbox::sendRefused(const QString& notficId)
{
    for (const auto& entry : entriesWithID(notficId))
        forgetUnanswered(*entry);
    ZVNotificaModel::save();
    outboxChanged();
}

bool ZVNotificaOutbox::sendUnanswered(const QString& notficId, const Send& send)
{
    answerForUnkept();
    const auto entries = entriesWithID(notficId);
    for (const auto& entry : entries)
        keepUnanswered(*entry, send);
    const bool kept = !ZVNotificaModel::save() && !entries.isEmpty();
    outboxChanged();
    return kept;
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

QString ZVNotificaOutbox::lostEntryOf(const QString& userId, const QJsonObject& notice)
{
    const QString draft = noticeDraft(notice);
    QString latest;
    qint64 latestTime = 0;
    const auto entries = withUnsaved(ZVNotificaModel::fetch(ZVPredicate::equal(QStringLiteral("userId"), userId)),
                                     [&userId](const ZVNotificaModel& entry) { return entry.userId() == userId; });
    for (const auto& entry : entries) {
        const qint64 sentAt = entry->unansweredTime();
        if (!sentAt || sentAt < latestTime || !remembered(sentAt))
            continue;
        const std::optional<ZVLostChanges::Lost> lost = lostSendOf(QString::number(entry->notficId()));
        if (!lost || noticeDraft(lost->keys) != draft)
            continue;
        latest = QString::number(entry->notficId());
        latestTime = sentAt;
    }
    return latest;
}

QString ZVNotificaOutbox::heldText(const QJsonObject& schoolNotice)
{
    const qint64 time = schoolNotice.value(QStringLiteral("time")).toVariant().toLongLong();
    if (time <= 0)
        return QStringLiteral("通知已发出，未重复发送");
    return QStringLiteral("通知已于%1发出，未重复发送").arg(ZVCommonMethod::stringWithDate(ZVCommonMethod::dateWithSecondTime(time)));
}

void ZVNotificaOutbox::settle(const QString& notficId, ZVLostChanges::Told told, Telling telling)
{
    const std::optional<ZVLostChanges::Lost> lost = lostSendOf(notficId);
    if (!lost) {
        const std::optional<QJsonObject> notice = settledAs(notficId);
        if (told)
            told(notice ? ZVLostChanges::Held::Yes : ZVLostChanges::Held::No, notice.value_or(QJsonObject()));
        return;
    }
    ZVSentNotices::ask(*lost, [notficId, time = lost->time, telling, told = std::move(told)](ZVLostChanges::Held found,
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
            settledEntries().insert(settledKey(notficId), {notice, still->keys});
            sendTaken(notficId);
            // After what the teacher's own last action was told, which this is not an answer to.
            if (telling == Telling::OnTheWindow)
                ZVHUD::showSuccessWhenFree(kSettledText);
        }
        if (told)
            told(found, notice);
    });
}

void ZVNotificaOutbox::settleEntriesOfUser(const QString& userId)
{
    // Read off the main thread: a sign-in at start-up is on the way to the first screen.
    ZVNotificaModel::fetch(ZVPredicate::equal(QStringLiteral("userId"), userId),
                           [userId](const ZVNotificaModel::Objects& stored, const ZVCoreDataError&) {
                               const auto entries = withUnsaved(stored, [&userId](const ZVNotificaModel& entry) {
                                   return entry.userId() == userId;
                               });
                               for (const auto& entry : entries)
                                   if (entry->unansweredTime())
                                       settle(QString::number(entry->notficId()), {}, Telling::OnTheWindow);
                           });
}

void ZVNotificaOutbox::sendOnce(const QString& notficId, const QJsonObject& notice, std::function<void()> send, Held held,
                                std::function<void()> unknown)
{
    forgetOutlived();
    const QString draft = noticeDraft(notice);
    // Any lost send of the same notice, whatever became of its entry, is asked about before it goes.
    auto asNotice = [draft, send = std::move(send), held, unknown] {
        ZVLostChanges::sendOnce(
            draft, &ZVSentNotices::ask, send,
            [held](const QJsonObject& record) {
                if (held)
                    held(record, true);
            },
            unknown);
    };
    // A send of the entry judged now is judged for its notice too: the teacher hears what became
    // of it, or it goes again.
    if (const auto settled = settledEntries().constFind(settledKey(notficId)); settled != settledEntries().constEnd()) {
        const bool same = noticeDraft(settled->lostKeys) == draft;
        if (same)
            ZVLostChanges::forget(draft);
        if (held)
            held(settled->notice, same);
        return;
    }
    const std::optional<ZVLostChanges::Lost> lost = lostSendOf(notficId);
    if (!lost) {
        asNotice();
        return;
    }
    // The entry's lost notice is judged here only when it is the one now sent: one it made before
    // the teacher changed it stays remembered for its own next send.
    const bool same = noticeDraft(lost->keys) == draft;
    settle(notficId, [draft, same, asNotice = std::move(asNotice), held = std::move(held),
                      unknown = std::move(unknown)](ZVLostChanges::Held found, const QJsonObject& record) {
        switch (found) {
        case ZVLostChanges::Held::Yes:
            if (same)
                ZVLostChanges::forget(draft);
            if (held)
                held(record, same);
            break;
        case ZVLostChanges::Held::No:
            // Asked about already: asking again for the same notice would tell nothing new.
            if (same)
                ZVLostChanges::forget(draft);
            asNotice();
            break;
        case ZVLostChanges::Held::Unknown:
            if (unknown)
                unknown();
            break;
        }
    });
}

void ZVNotificaOutbox::settleLost(const QString& notficId, const Send& send, ZVLostChanges::Told told)
{
    const QString draft = noticeDraft(send.keys);
    if (!lostSendOf(notficId)) {
        // Deleted while its send was on its way: the notice is what the school is asked about.
        ZVLostChanges::settle(draft, &ZVSentNotices::ask, std::move(told));
        return;
    }
    settle(notficId, [draft, told = std::move(told)](ZVLostChanges::Held found, const QJsonObject& notice) {
        // Told at once that it went, as if answered: a later send of it is made knowingly.
        if (found == ZVLostChanges::Held::Yes)
            ZVLostChanges::forget(draft);
        if (told)
            told(found, notice);
    });
}

void ZVNotificaOutbox::deleteEntry(const QString& notficId, ZVLostChanges::Told done)
{
    if (!lostSendOf(notficId)) {
        deleteEntriesWithID(notficId);
        if (done)
            done(ZVLostChanges::Held::No, {});
        return;
    }
    // Deleted, the entry would take the one sign of a notice that may have gone with it; the
    // school's sent list says which it is.
    settle(notficId, [notficId, done = std::move(done)](ZVLostChanges::Held found, const QJsonObject& notice) {
        if (found == ZVLostChanges::Held::No)
            deleteEntriesWithID(notficId);
        if (done)
            done(found, notice);
    });
}

std::optional<QJsonObject> ZVNotificaOutbox::settledAs(const QString& notficId)
{
    const auto it = settledEntries().constFind(settledKey(notficId));
    if (it == settledEntries().constEnd())
        return std::nullopt;
    return it->notice;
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
    // Told once the store has it done, so that the rows read then are without it.
    ZVNotificaModel::fetch(ZVPredicate::equal(QStringLiteral("notficId"), id), [](const ZVNotificaModel::Objects& stored, const ZVCoreDataError&) {
        for (const auto& entry : stored) {
            NSManagedObject::delobject(entry);
            ZVNotificaModel::save();
        }
        outboxChanged();
    });
}
