#pragma once
#include "ZVBaseHTTPParam.h"

#include <QJsonValue>
#include <QString>

// Requests whose answer never came: the connection failed or closed early, the school answered
// an HTTP error, or what came was no answer of the open API. The school may have applied such a
// request or not. The next try of the same request (same path, same keys, so the same sign) goes
// in the envelope of the first while the school still takes it, and the school answers it as it
// answered the first rather than apply it twice. That try may come from another screen (a
// notification the composer could not send is sent again from the outbox). A changed request is
// a new one; a request the school answered, with a yes or a no, keeps nothing.
//
// The waiting requests are kept in the app's database (ZVUnsettledStore), the token each carried
// in the keychain, so that the first try after a restart of the app still goes in the envelope
// the school knows, although the new start signed in with another token.
class ZVUnansweredRequests {
public:
    // Envelopes are good for a quarter of an hour at the school; an unanswered one is sent again
    // only while a little of that is left, so that the school still takes it when it arrives.
    static constexpr qint64 kSendAgainWithinMs = 14 * 60 * 1000;
    // Whether an envelope stamped `envelopeTime` may still go again: within kSendAgainWithinMs.
    static bool canSendAgain(qint64 envelopeTime);

    // The envelope to send for `made` on this path: the unanswered one of the same request, or
    // `made`.
    static ZVBaseHTTPParam envelopeToSend(const QString& path, const ZVBaseHTTPParam& made);
    // Whether `made` would go in the envelope of an unanswered try of the same request, one the
    // school still answers as it answered the first.
    static bool waits(const QString& path, const ZVBaseHTTPParam& made);
    // Whatever came back for an envelope sent: a JSON answer with a state settles the request;
    // anything else leaves it waiting for the next try.
    static void answered(const QString& path, const ZVBaseHTTPParam& sent, const QJsonValue& answer);
    static void unanswered(const QString& path, const ZVBaseHTTPParam& sent);
    // The request whose answer was found missing (its identity), for the screen told so by that
    // request's own blocks; empty outside them.
    static QString lastUnanswered();
    // The request's blocks have run: a later caller must not take it for its own.
    static void leftAnswer(const QString& path, const ZVBaseHTTPParam& sent);
    // What that request made is settled (the school was asked and holds it) or given up: it never
    // goes again, and the token and secrets kept for it go.
    static void settled(const QString& request);
    // Requests sent while no one was signed in (the sign-in screen and the screens it opens: a
    // sign-in tried, a code asked for, a password recovered) are no account's, and what they
    // carry (a password, an SMS code, a token) no one's to keep for long: they go at the next
    // sign-in, whoever signs in (All), and once the school no longer takes them (OutOfDate),
    // without waiting for a next try to find them so.
    enum class Which { All, OutOfDate };
    static void forgetSignedOut(Which which);
    // How many of the signed-in user's are waiting (tests).
    static int count();
    // Forgets every user's, in memory and in the app's database (a sign-out, which forgets the
    // tokens they went with; tests).
    static void clear();
    // Drops what the process holds, as a new start of the app would (tests of a restart).
    static void forgetInMemory();
};
