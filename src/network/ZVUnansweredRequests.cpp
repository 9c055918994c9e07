#include "ZVUnansweredRequests.h"

#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVUnsettledBook.h"

#include <QJsonObject>

namespace {

const QString kToken = QStringLiteral("token");

struct Waiting {
    QString path;
    QJsonObject keys;  // without the token
    qint64 time = 0;
    bool withToken = false;
    // The envelope as it went, and its token; a later run knows neither, and makes the envelope
    // again from the keys, the time and the token the keychain kept.
    QString sign;
    QString policy;
    QString token;
    // Read back from the app's database: waiting since before this run, whose sign-in gave
    // another token. Only such a request is known by its keys whatever token it carries; within
    // a run a new sign-in starts anew, as it always did.
    bool earlierRun = false;

    static Waiting fromRow(const ZVUnsettledStore::Row& row)
    {
        Waiting w;
        w.path = row.path;
        w.keys = row.keys;
        w.time = row.time;
        w.withToken = row.withToken;
        w.earlierRun = true;
        return w;
    }
    ZVUnsettledStore::Row toRow(const QString& name) const { return {name, path, keys, time, withToken}; }
    // Whether `made` is this request tried again.
    bool isTriedAgainBy(const ZVBaseHTTPParam& made) const { return earlierRun || (!sign.isEmpty() && sign == made.sign); }
};

// Tools send on the main thread only: no lock.
ZVUnsettledBook<Waiting>& waiting()
{
    static ZVUnsettledBook<Waiting>* book = new ZVUnsettledBook<Waiting>(ZVUnsettledStore::Book::UnansweredRequests);
    return *book;
}

QJsonObject withoutToken(QJsonObject keys)
{
    keys.remove(kToken);
    return keys;
}

// The request, whatever token it carries: a start of the app signs in anew and gets another
// token, and the same request made after it is still the one the school may have applied.
QString identityOf(const QString& path, const ZVBaseHTTPParam& envelope)
{
    if (envelope.keys.isEmpty())
        return path + QLatin1Char('\n') + envelope.sign;
    return path + QLatin1Char('\n')
        + ZVBaseHTTPParam::getMD5WithString(ZVCommonMethod::stringWithDictionary(withoutToken(envelope.keys)));
}

// The keychain's name for the token the request carried.
QString tokenName(const QString& identity)
{
    return QStringLiteral("request:") + ZVBaseHTTPParam::getMD5WithString(identity);
}

QString& lastUnansweredRequest()
{
    static QString* last = new QString();
    return *last;
}

// The request goes, and the token and secrets kept for it.
void forget(const QString& request)
{
    const auto it = waiting().entries().constFind(request);
    if (request.isEmpty() || it == waiting().entries().constEnd())
        return;
    const bool withToken = it->withToken;
    waiting().remove(request);
    if (withToken)
        ZVCommonVariable::sharedZVCommonVariable().forgetRequestToken(tokenName(request));
}

// Those the school no longer takes (all of them with `all`).
void forgetOutOfDate(bool all = false)
{
    QStringList gone;
    for (auto it = waiting().entries().cbegin(); it != waiting().entries().cend(); ++it)
        if (all || !ZVUnansweredRequests::canSendAgain(it->time))
            gone << it.key();
    for (const QString& request : std::as_const(gone))
        forget(request);
}

} // namespace

bool ZVUnansweredRequests::canSendAgain(qint64 envelopeTime)
{
    return ZVCommonMethod::secondTimeWithDate(ZVCommonMethod::nowSeconds()) - envelopeTime < kSendAgainWithinMs;
}

ZVBaseHTTPParam ZVUnansweredRequests::envelopeToSend(const QString& path, const ZVBaseHTTPParam& made)
{
    forgetOutOfDate();
    const QString identity = identityOf(path, made);
    const auto it = waiting().entries().constFind(identity);
    if (it == waiting().entries().constEnd() || !it->isTriedAgainBy(made))
        return made;
    ZVBaseHTTPParam again = made;
    again.time = it->time;
    if (it->sign == made.sign) {
        again.policy = it->policy;
        return again;
    }
    // Made again after a restart of the app, which signed in with another token: the first
    // envelope, with the token it carried, is the one the school knows.
    QString token = it->token;
    if (it->withToken && token.isEmpty()) {
        token = ZVCommonVariable::sharedZVCommonVariable().requestToken(tokenName(identity));
        if (token.isEmpty())
            return made;
    }
    QJsonObject keys = it->keys;
    if (it->withToken)
        keys.insert(kToken, token);
    again.addDictionary(keys);
    return again;
}

bool ZVUnansweredRequests::waits(const QString& path, const ZVBaseHTTPParam& made)
{
    forgetOutOfDate();
    const auto it = waiting().entries().constFind(identityOf(path, made));
    return it != waiting().entries().constEnd() && it->isTriedAgainBy(made);
}

void ZVUnansweredRequests::answered(const QString& path, const ZVBaseHTTPParam& sent, const QJsonValue& answer)
{
    if (!answer.isObject() || !answer.toObject().contains(QLatin1String("state"))) {
        unanswered(path, sent);
        return;
    }
    const QString identity = identityOf(path, sent);
    const auto it = waiting().entries().constFind(identity);
    // A later try of the same request may have failed since, in the same envelope or not.
    if (it == waiting().entries().constEnd() || it->time != sent.time)
        return;
    ZVUnansweredRequests::settled(identity);
}

void ZVUnansweredRequests::settled(const QString& request) { forget(request); }

QString ZVUnansweredRequests::lastUnanswered() { return lastUnansweredRequest(); }

void ZVUnansweredRequests::leftAnswer(const QString& path, const ZVBaseHTTPParam& sent)
{
    if (lastUnansweredRequest() == identityOf(path, sent))
        lastUnansweredRequest().clear();
}

void ZVUnansweredRequests::unanswered(const QString& path, const ZVBaseHTTPParam& sent)
{
    const QString identity = identityOf(path, sent);
    lastUnansweredRequest() = identity;
    // Its sender has signed out since: the sign-out let go of every envelope, whose token the
    // school no longer takes, and of the passwords and codes they carried.
    if (!ZVUnsettledStore::ownerSignedIn())
        return;
    const QString token = sent.keys.value(kToken).toString();
    const bool withToken = sent.keys.contains(kToken);
    Waiting w;
    w.path = path;
    w.keys = withoutToken(sent.keys);
    w.time = sent.time;
    w.withToken = withToken;
    w.sign = sent.sign;
    w.policy = sent.policy;
    w.token = token;
    // The earlier run's envelope, sent again and again unanswered, is still tried again by the
    // same request under this run's token.
    const auto before = waiting().entries().constFind(identity);
    w.earlierRun = before != waiting().entries().constEnd() && before->earlierRun && before->time == sent.time;
    waiting().put(identity, w);
    // Only a later run needs the token again, and only where the request is kept for it.
    if (withToken && ZVUnsettledStore::installed())
        ZVCommonVariable::sharedZVCommonVariable().keepRequestToken(tokenName(identity), token, sent.time);
}

int ZVUnansweredRequests::count()
{
    forgetOutOfDate();
    return int(waiting().entries().size());
}

void ZVUnansweredRequests::forgetSignedOut(Which which)
{
    const ZVUnsettledStore::Owner noOne{QString()};
    forgetOutOfDate(which == Which::All);
}

void ZVUnansweredRequests::clear() { waiting().clear(); }

void ZVUnansweredRequests::forgetInMemory() { waiting().forgetInMemory(); }
