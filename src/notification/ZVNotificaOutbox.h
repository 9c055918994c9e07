#pragma once
#include "ZVNotificaModel.h"
#include "ZVSendNotListModel.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// The outbox of notifications the server did not accept: the id counter under "lastMaxID" and
// what the composer, the notification centre and the sent detail do with stored entries. Every
// entry carries the id of the user who composed it and is only ever listed for that user.
class ZVNotificaOutbox {
public:
    using Rows = QList<std::shared_ptr<ZVSendNotListModel>>;

    static const QString& lastMaxIDKey();

    // The next outbox id, stored at once under "lastMaxID" and written to disk. One counter
    // serves the whole installation, so entries of different users never share an id; the first
    // id of an installation is 1. The counter is 64 bits wide and never wraps.
    static qint64 createID();

    // Stores what the server did not accept under a new id and returns that id.
    static qint64 storeEntry(const QString& userId, const QString& title, const QString& detail, const QString& time,
                             const QJsonArray& receivers, const QJsonArray& receiverNames);

    // The user's entries as rows of the sent list, in the store's order. The answer always comes
    // later, on the main thread; a failed fetch gives no rows.
    static void fetchRowsOfUser(const QString& userId, std::function<void(const Rows& rows)> done);

    // The entries stored under an outbox id (its decimal text), at once.
    static ZVNotificaModel::Objects entriesWithID(const QString& notficId);

    // Deletes the entries stored under an outbox id. The store finishes the deletion after the
    // call returns, also when the screen that asked has gone; an id that is no number, or that
    // matches nothing, changes nothing.
    static void deleteEntriesWithID(const QString& notficId);

    // The time (seconds since 1970) of the last resend of an entry whose answer never came, or 0.
    // The next resend of the entry, from whichever detail, goes with that time: the same request,
    // which the school does not apply twice. Kept in memory, as the transport keeps such
    // requests; an answer, or a time of 0, forgets it.
    static qint64 unansweredResendTime(const QString& notficId);
    static void setUnansweredResendTime(const QString& notficId, qint64 time);
};
