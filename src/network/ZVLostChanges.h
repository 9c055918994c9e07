#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVUnansweredRequests.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Changes whose answer was lost: the school may have made them or not, so they are neither a
// failure nor a success until the school has been asked what it holds. Sending the same envelope
// again (ZVUnansweredRequests) is not enough: the user may wait past the envelope's window,
// change the draft before trying again, or talk to a school that does not keep its answers.
//
// A lost send is kept under its draft: what the user is making, which a later send, changed or
// not, makes again (the task of one composer, the hand-in of one homework, the record of one
// attempt, one field of the account). Before the draft is sent again, the school is asked whether
// it holds what the lost send would have made; only when it does not is the draft sent.
//
// A draft names what the send makes, never one opening of a screen: the task of one lesson and
// kind, the comment on one answer, the hand-in of one homework. The lost sends are the sender's
// (ZVUnsettledStore::currentUser: no account's while no one is signed in) and are kept in the
// app's database (ZVUnsettledStore), so that another opening of the screen, another road to the
// same change, the next start of the app, or the same user's next sign-in after a sign-out asks
// the school first. What a lost send keeps is what it is asked about with and compared by: never
// an SMS code, which was used once, and a password only until a sign-out (forgetSecrets), or,
// sent while no one was signed in, until the next sign-in (forgetSignedOut).
class ZVLostChanges {
public:
    struct Lost {
        QJsonObject keys;  // what was sent, as the screen names it
        qint64 time = 0;   // when, by the phone's clock, in milliseconds
        // The envelope the send went in (ZVUnansweredRequests), while the school answers it as the
        // first: once the school is found to hold what the send made, it never goes again, or the
        // same keys sent knowingly later would be answered as the first and make nothing.
        QString request;
    };
    enum class Held { Yes, No, Unknown };
    // What the school was found to hold: with Yes, the record the lost send made.
    using Told = std::function<void(Held held, const QJsonObject& record)>;
    // Asks the school (its list or record) whether it holds what `lost` would have made.
    using Ask = std::function<void(const Lost& lost, Told told)>;

    // Whether the answer is the school's: JSON with a state. A gateway's own JSON has none, and
    // tells nothing of what the school did.
    static bool isAnswer(const ZVBaseHTTPResult* answer) { return answer && !answer->state.isEmpty(); }

    // Keeps a lost send of the draft, stamped now; a later lost send of the same draft keeps the
    // first one's time, since the school may hold either.
    // The request whose answer was found missing just before is taken for the send's envelope.
    // KeptForItsAnswer leaves that envelope to go again after the school is found to hold the
    // change: for a caller that needs the school's first answer itself (an id no list gives).
    // `sentAt` is when the send went, by the phone's clock, where the caller knows it (0: now).
    enum class Envelope { SettledWhenHeld, KeptForItsAnswer };
    static void lost(const QString& draft, const QJsonObject& keys, Envelope envelope = Envelope::SettledWhenHeld,
                     qint64 sentAt = 0);
    static std::optional<Lost> lostOf(const QString& draft);
    // The lost send is settled (the school was found to hold it, or answered a later send of the
    // draft) or given up: it goes, and its envelope with it, the envelope's token and secrets too.
    static void forget(const QString& draft);
    // The signed-in user's drafts with a lost send kept whose name starts with `prefix`, the
    // earliest send first (a list that shows what such sends make, and tells of them).
    static QStringList draftsStartingWith(const QString& prefix);

    // The draft's next send. With no lost send kept, `send` runs at once. Otherwise the school is
    // asked first: if it holds the lost send's record, nothing is sent and `held` is given that
    // record; if it does not, the lost send is forgotten and `send` runs; if it cannot be asked,
    // nothing is sent, the lost send stays, and `unknown` runs.
    static void sendOnce(const QString& draft, const Ask& ask, std::function<void()> send,
                         std::function<void(const QJsonObject& record)> held, std::function<void()> unknown);
    // What a send that differs from the lost send before it does where the school holds the lost one.
    enum class IfChanged {
        Send,  // the school takes it as an edit of what it holds (a field, a set-up): it is sent
        Keep,  // it would make a second record: nothing is sent, and the user is told so
    };
    // sendOnce for a send of `keys`, compared with the lost send's keys but for `volatileKeys`
    // (what changes with every send: a stamp, an upload's name). With the lost send held: the same
    // keys run `held`; other keys are sent (Send) or run `kept` (Keep) with the record the school
    // holds. Either way the lost send is forgotten: with Keep, what the user typed stays on the
    // screen and a send of it after being told is one they make deliberately.
    static void sendOnce(const QString& draft, const QJsonObject& keys, IfChanged ifChanged,
                         const QStringList& volatileKeys, const Ask& ask, std::function<void()> send,
                         std::function<void(const QJsonObject& record)> held,
                         std::function<void(const QJsonObject& record)> kept, std::function<void()> unknown);
    // Whether two sends carry the same keys, the token and `volatileKeys` aside.
    static bool sameKeys(const QJsonObject& a, const QJsonObject& b, const QStringList& volatileKeys = {});

    // Asks the school at once about the draft's lost send (right after the answer was lost):
    // Yes forgets the lost send; No and Unknown keep it for the next send, which asks again (a
    // send still on its way could yet be made).
    static void settle(const QString& draft, const Ask& ask, Told told);

    // The answer to a send of the draft was lost: keeps the send (lost) and asks the school at once
    // (settle). `made` gets the record when the school holds it; otherwise `unsettled` runs.
    static void settleLost(const QString& draft, const QJsonObject& keys, const Ask& ask,
                           std::function<void(const QJsonObject& record)> made, std::function<void()> unsettled);

    // A draft of its own for each call, for a screen whose every opening makes something new.
    static QString newDraft(const QString& what);

    // The earliest time, by the school's clock, at which it may have stamped what a send made at
    // `sentAt` by the phone's clock: the school takes an envelope within a quarter of an hour of
    // its own time either way, so its clock may be that far behind the phone's.
    static qint64 earliestRecordTime(qint64 sentAt);

    // How many the signed-in user has kept (tests), and forgetting every user's, in memory and in
    // the app's database (tests).
    static int count();
    static void clear();
    // A sign-out: every user's lost sends stay, for that user's next sign-in to ask the school
    // about with its own token, but none keeps a password. One that carried a password goes: the
    // school is asked about a password only by using it, and the sign-in that must come before
    // any next send of it is made with the password the school holds.
    static void forgetSecrets();
    // A lost change sent while no one was signed in (a password recovery, from the sign-in screen)
    // is no account's: it goes, and the password it keeps, with every request sent while no one
    // was signed in and what they carry (ZVUnansweredRequests::forgetSignedOut), at the next
    // sign-in, whoever signs in (All), or once its envelope runs out (OutOfDate), after which it
    // could only go as a new request.
    static void forgetSignedOut(ZVUnansweredRequests::Which which);
    // Drops what the process holds, as a new start of the app would; the app's database keeps them
    // (tests of a restart).
    static void forgetInMemory();
};
