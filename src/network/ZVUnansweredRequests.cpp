#include "ZVUnansweredRequests.h"

#include "ZVCommonMethod.h"

#include <QHash>
#include <QJsonObject>

namespace {

struct Waiting {
    qint64 time = 0;
    QString policy;
};

// Tools send on the main thread only: no lock.
QHash<QString, Waiting>& waiting()
{
    static QHash<QString, Waiting> book;
    return book;
}

QString keyOf(const QString& path, const ZVBaseHTTPParam& envelope) { return path + QLatin1Char('\n') + envelope.sign; }

void forgetOutOfDate()
{
    waiting().removeIf([](const QHash<QString, Waiting>::iterator it) { return !ZVUnansweredRequests::canSendAgain(it->time); });
}

} // namespace

bool ZVUnansweredRequests::canSendAgain(qint64 envelopeTime)
{
    return ZVCommonMethod::secondTimeWithDate(ZVCommonMethod::nowSeconds()) - envelopeTime < kSendAgainWithinMs;
}

ZVBaseHTTPParam ZVUnansweredRequests::envelopeToSend(const QString& path, const ZVBaseHTTPParam& made)
{
    forgetOutOfDate();
    const auto it = waiting().constFind(keyOf(path, made));
    if (it == waiting().constEnd())
        return made;
    ZVBaseHTTPParam again = made;
    again.time = it->time;
    again.policy = it->policy;
    return again;
}

bool ZVUnansweredRequests::waits(const QString& path, const ZVBaseHTTPParam& made)
{
    forgetOutOfDate();
    return waiting().contains(keyOf(path, made));
}

void ZVUnansweredRequests::answered(const QString& path, const ZVBaseHTTPParam& sent, const QJsonValue& answer)
{
    if (!answer.isObject() || !answer.toObject().contains(QLatin1String("state"))) {
        unanswered(path, sent);
        return;
    }
    const auto it = waiting().find(keyOf(path, sent));
    // A later try of the same request may have failed since, in the same envelope or not.
    if (it != waiting().end() && it->time == sent.time)
        waiting().erase(it);
}

void ZVUnansweredRequests::unanswered(const QString& path, const ZVBaseHTTPParam& sent)
{
    waiting().insert(keyOf(path, sent), {sent.time, sent.policy});
}

int ZVUnansweredRequests::count()
{
    forgetOutOfDate();
    return int(waiting().size());
}

void ZVUnansweredRequests::clear() { waiting().clear(); }
