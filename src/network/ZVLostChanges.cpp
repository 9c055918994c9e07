/*
 * Keeps lost sends keyed by draft in one process-wide ZVUnsettledBook and uses them to decide
 * whether a draft's next send may go. lost() records a send with codes and token stripped.
 * sendOnce() and settle() hand the entry to the caller's Ask and act on its answer only if the
 * same entry is still kept when that answer returns. forget() removes an entry and settles its
 * envelope in ZVUnansweredRequests. forgetSecrets() and forgetSignedOut() prune entries at
 * sign-out and sign-in.
 */
#include "ZVLostChanges.h"

#include "ZVCommonMethod.h"

#include "ZVUnansweredRequests.h"
#include "ZVUnsettledBook.h"

#include <algorithm>

namespace {

// A lost send keeps what it is asked about with and compared by, never an SMS code: used once, it
// is never what the school is asked with.
QJsonObject withoutCodes(QJsonObject keys)
{
    // The object is taken by value, so the caller's keys keep their codes; a code key that is
    // absent is simply not there to remove.
    for (const QString& key : ZVUnsettledStore::codeKeys())
        keys.remove(key);
    return keys;
}

// True as soon as any one password key name is present, whatever its value.
bool carriesPassword(const QJsonObject& keys)
{
    for (const QString& key : ZVUnsettledStore::passwordKeys())
        if (keys.contains(key))
            return true;
    return false;
}

// fromRow strips codes again, so a row read from the database never brings one back into memory;
// toRow stores the draft name beside the request, keys and time.
struct Entry {
    ZVLostChanges::Lost lost;
    static Entry fromRow(const ZVUnsettledStore::Row& row) { return {{withoutCodes(row.keys), row.time, row.path}}; }
    ZVUnsettledStore::Row toRow(const QString& name) const { return {name, lost.request, lost.keys, lost.time}; }
};

// Tools answer on the main thread only: no lock.
ZVUnsettledBook<Entry>& book()
{
    // Allocated once and never deleted, so no destructor runs for it at exit.
    static ZVUnsettledBook<Entry>* lostSends = new ZVUnsettledBook<Entry>(ZVUnsettledStore::Book::LostChanges);
    return *lostSends;
}

// The envelope window of the school, either way.
constexpr qint64 kSchoolClockMayLagMs = 15 * 60 * 1000;

// Milliseconds by the phone's clock, the unit Lost::time is kept in.
qint64 now() { return ZVCommonMethod::secondTimeWithDate(ZVCommonMethod::nowSeconds()); }

} // namespace

void ZVLostChanges::lost(const QString& draft, const QJsonObject& keys, Envelope envelope, qint64 sentAt)
{
    QJsonObject kept = withoutCodes(keys);
    // Dropped here as well as in sameKeys, so a kept entry never holds a session token.
    kept.remove(QStringLiteral("token"));
    // Its sender has signed out since: the sign-out let go of every password kept, and the next
    // sign-in answers a change of it (forgetSecrets).
    if (!ZVUnsettledStore::ownerSignedIn() && carriesPassword(kept))
        return;
    // With KeptForItsAnswer the entry records no request, so the last unanswered envelope is not
    // tied to this draft.
    const QString request = envelope == Envelope::SettledWhenHeld ? ZVUnansweredRequests::lastUnanswered() : QString();
    const auto it = book().entries().constFind(draft);
    // A sentAt of 0 or less stamps now. Example: lost at 1000, then again at 5000, keeps time 1000
    // with the second call's keys and request.
    const qint64 time = sentAt > 0 ? sentAt : now();
    if (it == book().entries().constEnd())
        book().put(draft, {{kept, time, request}});
    else  // the later keys and envelope; the earlier time, which covers both sends
        book().put(draft, {{kept, std::min(it->lost.time, time), request}});
}

// Returns a copy, so a caller holds a snapshot that a later put or remove does not change; the
// callbacks below compare its time to spot a remade entry.
std::optional<ZVLostChanges::Lost> ZVLostChanges::lostOf(const QString& draft)
{
    const auto it = book().entries().constFind(draft);
    if (it == book().entries().constEnd())
        return std::nullopt;
    return it->lost;
}

void ZVLostChanges::forget(const QString& draft)
{
    // A draft with no entry settles no envelope.
    if (const std::optional<Lost> lostSend = lostOf(draft))
        ZVUnansweredRequests::settled(lostSend->request);
    book().remove(draft);
}

QStringList ZVLostChanges::draftsStartingWith(const QString& prefix)
{
    QList<std::pair<qint64, QString>> found;
    const auto& entries = book().entries();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        if (it.key().startsWith(prefix))
            found.append({it->lost.time, it.key()});
    // Pairs sort by time and then by draft name, so two drafts lost in the same millisecond come
    // out in name order.
    std::sort(found.begin(), found.end());
    QStringList drafts;
    for (const auto& [time, draft] : found)
        drafts.append(draft);
    return drafts;
}

void ZVLostChanges::sendOnce(const QString& draft, const Ask& ask, std::function<void()> send,
                             std::function<void(const QJsonObject& record)> held, std::function<void()> unknown)
{
    const std::optional<Lost> lostSend = lostOf(draft);
    // With nothing kept, send runs at once, before sendOnce returns.
    if (!lostSend) {
        send();
        return;
    }
    ask(*lostSend, [draft, time = lostSend->time, send = std::move(send), held = std::move(held),
                    unknown = std::move(unknown)](Held found, const QJsonObject& record) {
        // Another ask or send of the draft may have settled it while the school was being asked.
        // Settled, and the school holds the change: it is made, whoever learnt it first, and this
        // send would make it twice.
        const std::optional<Lost> still = lostOf(draft);
        if (!still && found == Held::Yes) {
            if (held)
                held(record);
            return;
        }
        // Reached when the entry was removed with No or Unknown, or removed and made afresh by a
        // new lost() with a new time; either way another path has decided, so nothing is sent.
        if (!still || still->time != time) {
            if (unknown)
                unknown();
            return;
        }
        switch (found) {
        case Held::Yes:
            forget(draft);
            if (held)
                held(record);
            break;
        case Held::No:
            // Its envelope is left for the send that follows: the same request goes in it.
            book().remove(draft);
            send();
            break;
        case Held::Unknown:
            if (unknown)
                unknown();
            break;
        }
    });
}

void ZVLostChanges::sendOnce(const QString& draft, const QJsonObject& keys, IfChanged ifChanged,
                             const QStringList& volatileKeys, const Ask& ask, std::function<void()> send,
                             std::function<void(const QJsonObject& record)> held,
                             std::function<void(const QJsonObject& record)> kept, std::function<void()> unknown)
{
    const std::optional<Lost> lostSend = lostOf(draft);
    // Compared once, against the lost send as it stands at the call; with nothing kept, same is
    // true and the inner sendOnce simply sends.
    const bool same = !lostSend || sameKeys(lostSend->keys, keys, volatileKeys);
    sendOnce(draft, ask, send,
             [same, ifChanged, send, held = std::move(held), kept = std::move(kept)](const QJsonObject& record) {
                 if (same) {
                     if (held)
                         held(record);
                 } else if (ifChanged == IfChanged::Send) {
                     // The inner Held::Yes case has already forgotten the draft, so this send is
                     // not asked about again.
                     send();
                 } else if (kept) {
                     kept(record);
                 }
             },
             std::move(unknown));
}

// Example: {a:1, token:x, stamp:5} and {a:1, stamp:9} with volatileKeys [stamp] both strip to
// {a:1} and compare equal.
bool ZVLostChanges::sameKeys(const QJsonObject& a, const QJsonObject& b, const QStringList& volatileKeys)
{
    const auto strip = [&volatileKeys](QJsonObject keys) {
        keys.remove(QStringLiteral("token"));
        for (const QString& key : volatileKeys)
            keys.remove(key);
        return keys;
    };
    return strip(a) == strip(b);
}

void ZVLostChanges::settle(const QString& draft, const Ask& ask, Told told)
{
    const std::optional<Lost> lostSend = lostOf(draft);
    if (!lostSend) {
        // With nothing kept, ask is never called and told hears Unknown with an empty record.
        if (told)
            told(Held::Unknown, {});
        return;
    }
    ask(*lostSend, [draft, time = lostSend->time, told = std::move(told)](Held found, const QJsonObject& record) {
        const std::optional<Lost> still = lostOf(draft);
        // Only the same entry is forgotten; told still hears what the school said even when the
        // entry changed meanwhile.
        if (found == Held::Yes && still && still->time == time)
            forget(draft);
        if (told)
            told(found, record);
    });
}

void ZVLostChanges::settleLost(const QString& draft, const QJsonObject& keys, const Ask& ask,
                               std::function<void(const QJsonObject& record)> made, std::function<void()> unsettled)
{
    // Default envelope and sentAt: the last unanswered request is tied to the draft, stamped now.
    lost(draft, keys);
    settle(draft, ask, [made = std::move(made), unsettled = std::move(unsettled)](Held held, const QJsonObject& record) {
        // No and Unknown both run unsettled; the entry stays for the next send to ask about.
        if (held == Held::Yes) {
            if (made)
                made(record);
        } else if (unsettled) {
            unsettled();
        }
    });
}

QString ZVLostChanges::newDraft(const QString& what)
{
    // The counter lives for the process and restarts with it: the first call with "task" gives
    // "task#1".
    static qint64 serial = 0;
    return what + QLatin1Char('#') + QString::number(++serial);
}

// Example: sentAt 1,000,000 gives 100,000, a quarter of an hour (900,000 ms) earlier.
qint64 ZVLostChanges::earliestRecordTime(qint64 sentAt) { return sentAt - kSchoolClockMayLagMs; }

int ZVLostChanges::count() { return int(book().entries().size()); }

void ZVLostChanges::clear() { book().clear(); }

void ZVLostChanges::forgetSecrets()
{
    // Returning nullopt drops the entry; every other entry is kept as it was.
    book().reviseAll([](const Entry& entry) -> std::optional<Entry> {
        if (carriesPassword(entry.lost.keys))
            return std::nullopt;
        return entry;
    });
    // With no store installed, only the in-memory book is revised.
    if (ZVUnsettledStore* store = ZVUnsettledStore::installed())
        store->forgetSecrets(ZVUnsettledStore::Book::LostChanges);
}

void ZVLostChanges::forgetSignedOut(ZVUnansweredRequests::Which which)
{
    {
        const ZVUnsettledStore::Owner noOne{QString()};
        QStringList gone;
        const auto& entries = book().entries();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            if (which == ZVUnansweredRequests::Which::All || !ZVUnansweredRequests::canSendAgain(it->lost.time))
                gone << it.key();
        // Collected first because forget removes from the very map being walked.
        for (const QString& draft : std::as_const(gone))
            forget(draft);
    }
    // Runs after each entry's own envelope was settled by forget.
    ZVUnansweredRequests::forgetSignedOut(which);
}

void ZVLostChanges::forgetInMemory() { book().forgetInMemory(); }
