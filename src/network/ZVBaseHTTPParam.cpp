#include "ZVBaseHTTPParam.h"

#include "NSStringPassword.h"
#include "NSStringZV.h"
#include "ZVCommonMethod.h"
#include "ZVEncrypt.h"

#include <algorithm>
#include <atomic>

namespace {
// Envelopes made faster than the clock ticks are told apart by a millisecond each; a clock more
// than this behind the last stamp was set back.
constexpr qint64 kSameMomentMs = 1000;
}

ZVBaseHTTPParam ZVBaseHTTPParam::param()
{
    // The school takes an envelope it has applied, sent again, for the same request: two
    // requests with the same keys made in one millisecond must not share a time.
    // A clock set back (the phone's corrected) restarts the count from its new time: holding on
    // to the later time would stamp every envelope in the future, and the school refuses those.
    static std::atomic<qint64> last{0};
    ZVBaseHTTPParam p;
    qint64 previous = last.load();
    do {
        const qint64 now = ZVCommonMethod::secondTimeWithDate(ZVCommonMethod::nowSeconds());
        p.time = now > previous || previous - now > kSameMomentMs ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, p.time));
    return p;
}

ZVBaseHTTPParam ZVBaseHTTPParam::paramWithDict(const QJsonObject& business)
{
    ZVBaseHTTPParam p = param();
    QJsonObject merged = ZVCommonMethod::getParamDictionary();
    for (auto it = business.begin(); it != business.end(); ++it)
        merged.insert(it.key(), it.value());
    p.addDictionary(merged);
    return p;
}

void ZVBaseHTTPParam::addDictionary(const QJsonObject& dict)
{
    const QString json = ZVCommonMethod::stringWithDictionary(dict);
    sign = getMD5WithString(json);
    policy = NSStringZV::URLEncodedString(ZVEncrypt::encrypt(json));
}

QString ZVBaseHTTPParam::getMD5WithString(const QString& text) { return NSStringPassword::md5(text); }

QMap<QString, QString> ZVBaseHTTPParam::fields() const
{
    return {{QStringLiteral("policy"), policy}, {QStringLiteral("sign"), sign}, {QStringLiteral("time"), QString::number(time)}};
}
