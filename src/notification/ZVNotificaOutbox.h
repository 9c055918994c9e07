#pragma once
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPResult.h"
#include "ZVLostChanges.h"
#include "ZVNotificaModel.h"
#include "ZVSendNotListModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The outbox of notifications the server did not accept: the id counter under "lastMaxID" and
// what the composer, the notification centre and the sent detail do with stored entries. Every
// entry carries the id of the user who composed it and is only ever listed for that user.
//
// A send whose answer never came may have reached the receivers: it is neither a failure nor a
// success until the school's sent list has been asked (ZVSentNotices). The entry keeps that send
// on disk (its keys but the token, and its envelope's time; the token is kept by the keychain),
// so that the list can be asked after a restart too. When the school holds the notice, the entry
// leaves the outbox as sent; when it does not, the entry's next send goes, while the school may
// still take it as that very request. An entry the app's database cannot take (a full storage, a
// file that cannot be written) is held in memory, listed and asked about alike while the app runs,
// and written with the first save the storage takes again; until then the teacher is told that a
// try is safe only before the app is closed.
//
// The entry is not the only memory of such a send: the teacher may delete the entry, or the
// centre may find the notice at the school and take the entry out, and the same notice sent
// again afterwards would be a second one. So the send is also kept among the lost changes
// (ZVLostChanges) under what it makes (noticeDraft: its kind, text and receivers), and any send of
// the same notice, by any road, asks the school first until a send of it has been judged.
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

    // What the teacher is told of an entry whose send may have reached the school, asked about
    // as it is deleted: the school holds it, so it stays a sent notice; or the school could not
    // be asked, so nothing was deleted.
    static inline const QString kHeldNotDeletedText = QStringLiteral("该通知已发出，未删除，可在发出的通知中撤销");
    static inline const QString kNotDeletedText = QStringLiteral("网络异常，未能确认通知是否已发出，请稍后再删除");

    // What the teacher, told that a notice might not have gone, hears once it is found at the school.
    static inline const QString kSettledText = QStringLiteral("未确认的通知已发出");

    static const QString& lastMaxIDKey();
    // Posted whenever an entry is stored, changed, settled or deleted, so that an open centre's
    // rows follow the outbox.
    static const QString& changedNotification();

    // A notice as the school's sent list tells it apart: its kind ("type"), text ("content") and
    // receivers ("receivers"); the keys of a send, or made of an entry.
    static QJsonObject notice(const QString& type, const QString& content, const QJsonArray& receivers);
    // The lost changes' draft of that notice: the same kind, text and set of receivers, whatever
    // their order.
    static QString noticeDraft(const QJsonObject& notice);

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
    // What the composer shows now, in the entry it stored for the same notice: a changed notice
    // tried again from the same composer is still that one notice.
    static void updateEntry(const QString& notficId, const QString& detail, const QString& time, const QJsonArray& receivers,
                            const QJsonArray& receiverNames);
    // What the school's answer to a send says: taken (state 1), refused (another state), or
    // nothing, like no answer at all (null): without a state it may have applied the send or not.
    enum class Ending { Taken, Refused, Unanswered };
    static Ending endingOf(const ZVBaseHTTPResult* answer);
    // Records how a send of the entry under that id ended (below) and returns what tells the
    // teacher of a send that was not taken: 发送失败 for a refusal; for no answer, that another
    // try is safe (the next try asks the school first), and only before the app is closed when
    // the send could not be kept on disk. Empty when taken. A send with no answer is remembered
    // by its notice too, also when its entry was deleted while it was on its way.
    static QString sendEnded(const QString& notficId, const Send& send, Ending ending);
    // How a send of the entry under that id ended, whatever became of the screen that sent it:
    // taken, the entry leaves the outbox; refused, the entry stays with no send to repeat; with
    // no answer, it keeps that send for its next one. True when it was kept on disk: only then can
    // the next try ask the school about it first.
    static void sendTaken(const QString& notficId);
    static void sendRefused(const QString& notficId);
    static bool sendUnanswered(const QString& notficId, const Send& send);

    // How long a notice whose send got no answer is remembered by what it makes, from that send: a
    // teacher trying again does so within the day, and the same words to the same receivers later
    // than that are a notice of their own (a weekly reminder), which must go.
    static constexpr qint64 kRememberedForMs = 24 * 60 * 60 * 1000;
    // The latest of the user's entries whose last send got no answer, within kRememberedForMs, and
    // would make `notice` (the same kind, text and receivers): the entry a composer opened anew, or
    // after a restart, is making again. Empty when none is: any other notice is one of its own.
    static QString lostEntryOf(const QString& userId, const QJsonObject& notice);
    // What a try of a notice the school was found to hold is told: nothing went again, and when
    // the school got it, so that a teacher who meant another one knows to send it (the next try
    // goes).
    static QString heldText(const QJsonObject& schoolNotice);
    // The entry's send whose answer never came, as a lost send (its keys, and its envelope's time
    // by the phone's clock); none when its last send was answered, or it has none.
    static std::optional<ZVLostChanges::Lost> lostSendOf(const QString& notficId);
    // Asks the school's sent list about the entry's lost send. Held: the entry leaves the outbox
    // as sent, and is remembered as settled while the app runs; not held, or the list could not be
    // asked: the entry keeps its lost send, asked about again on the next load or send. An entry
    // with no lost send is told No (or Yes with its notice when it was settled as sent); one whose
    // lost send changed while the school was asked is told Unknown.
    // A road that has words of its own for what it finds (a send, a deletion) settles quietly; one
    // that only looks (the centre, a sign-in) has the teacher told kSettledText on the window,
    // wherever they are, by the one settle that takes the entry out: once, whichever road it is.
    enum class Telling { Quietly, OnTheWindow };
    static void settle(const QString& notficId, ZVLostChanges::Told told, Telling telling = Telling::Quietly);
    // Settles each of the user's entries whose send got no answer, telling of those found at the
    // school (a sign-in: the teacher was told the notice might not have gone).
    static void settleEntriesOfUser(const QString& userId);
    // The next send of `notice` (its kind, text and receivers), made as the entry under
    // `notficId` (none for a notice of its own). With a lost send of the entry kept, the school is
    // asked first: held, nothing is sent and `held` is given the school's notice, and whether it is
    // the notice now to be sent (`same`; otherwise the entry's notice was changed since); not held,
    // the notice itself is asked about, as any lost send of the same notice is (another entry's,
    // one deleted or settled since): held, `held` runs (same), else `send` does; not known, nothing
    // is sent and `unknown` runs. An entry settled as sent since (by the centre's list) is held.
    // Only the memory of `notice` goes once it is judged: a lost notice the entry made before it was
    // changed is still asked about when it is sent again. Memories older than kRememberedForMs go.
    using Held = std::function<void(const QJsonObject& notice, bool same)>;
    static void sendOnce(const QString& notficId, const QJsonObject& notice, std::function<void()> send, Held held,
                         std::function<void()> unknown);
    // Asks the school at once about a send of the entry whose answer was just lost, for the screen
    // that sent it: held, the entry leaves the outbox as sent and the notice is no longer asked
    // about (the teacher is told it went); otherwise, as settle. With the entry gone meanwhile,
    // the notice itself is asked about.
    static void settleLost(const QString& notficId, const Send& send, ZVLostChanges::Told told);
    // Deletes the entry, unless its send may have reached the school: then the school is asked
    // first. Held, the entry leaves the outbox as the sent notice it is (which can be revoked) and
    // `done` is told Yes with it; not held, or no send of it was lost, the entry is deleted (No);
    // not known, nothing is deleted (Unknown). The lost send stays remembered (sendOnce) either way.
    static void deleteEntry(const QString& notficId, ZVLostChanges::Told done);
    // The school's notice (a row of its sent list) the entry left the outbox as, while the app runs.
    static std::optional<QJsonObject> settledAs(const QString& notficId);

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
