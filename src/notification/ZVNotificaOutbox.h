#pragma once
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPResult.h"
#include "ZVNotificaModel.h"
#include "ZVSendNotListModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// The outbox of notifications the server did not accept: the id counter under "lastMaxID" and
// what the composer, the notification centre and the sent detail do with stored entries. Every
// entry carries the id of the user who composed it and is only ever listed for that user.
//
// A send whose answer never came may have reached the receivers. The entry keeps that send
// (its keys but the token, and its envelope's time; the token is kept by the keychain), and its
// next send, from the composer or from a detail, after a restart too, is that very request,
// which the school answers as it did the first time and does not apply twice.
class ZVNotificaOutbox {
public:
    using Rows = QList<std::shared_ptr<ZVSendNotListModel>>;

    // One send of a notice: its envelope, and the keys and token it was made of.
    struct Send {
        ZVBaseHTTPParam param;
        QJsonObject keys;  // without the token
        QString token;
        // The entry's send whose answer never came, sent again.
        bool repeat = false;
    };

    static const QString& lastMaxIDKey();

    // The next outbox id, stored at once under "lastMaxID" and written to disk. One counter
    // serves the whole installation, so entries of different users never share an id; the first
    // id of an installation is 1. The counter is 64 bits wide and never wraps.
    static qint64 createID();

    // A new send of a notice, stamped now. The composer names the user "userId", the sent
    // detail "userid"; the school reads both.
    static Send newSend(const QString& userKey, const QString& userId, const QString& token, const QString& content,
                        const QString& type, const QString& time, const QJsonArray& receivers);
    // What the entry's next send is: its send whose answer never came, as it went, while the
    // school may still take that envelope (ZVUnansweredRequests::kSendAgainWithinMs) and its token
    // is kept; else `fresh`.
    static Send nextSend(const ZVNotificaModel& entry, Send fresh);

    // Stores what the server did not accept under a new id and returns that id.
    static qint64 storeEntry(const QString& userId, const QString& title, const QString& detail, const QString& time,
                             const QJsonArray& receivers, const QJsonArray& receiverNames);
    // What the school's answer to a send says: taken (state 1), refused (another state), or
    // nothing, like no answer at all (null): without a state it may have applied the send or not.
    enum class Ending { Taken, Refused, Unanswered };
    static Ending endingOf(const ZVBaseHTTPResult* answer);
    // Records how a send of the entry under that id ended (below) and returns what tells the
    // teacher of a send that was not taken: 发送失败 for a refusal; for no answer, that another
    // try is safe while the send is kept as it went, else 网络异常. Empty when taken.
    static QString sendEnded(const QString& notficId, const Send& send, Ending ending);
    // How a send of the entry under that id ended, whatever became of the screen that sent it:
    // taken, the entry leaves the outbox; refused, the entry stays with no send to repeat; with
    // no answer, it keeps that send for its next one. True when it was kept, on disk and with its
    // token: only then is trying again safe.
    static void sendTaken(const QString& notficId);
    static void sendRefused(const QString& notficId);
    static bool sendUnanswered(const QString& notficId, const Send& send);

    // The user's entries as rows of the sent list, in the store's order. The answer always comes
    // later, on the main thread; a failed fetch gives no rows.
    static void fetchRowsOfUser(const QString& userId, std::function<void(const Rows& rows)> done);

    // The entries stored under an outbox id (its decimal text), at once.
    static ZVNotificaModel::Objects entriesWithID(const QString& notficId);

    // Deletes the entries stored under an outbox id, and the tokens kept for them. The store
    // finishes the deletion after the call returns, also when the screen that asked has gone; an
    // id that is no number, or that matches nothing, changes nothing.
    static void deleteEntriesWithID(const QString& notficId);
};
