/*
 * Builds request envelopes: time comes from ZVEnvelopeStamps, and sign and policy come from one
 * JSON string.
 */
#include "ZVBaseHTTPParam.h"

#include "NSStringPassword.h"
#include "NSStringZV.h"
#include "ZVCommonMethod.h"
#include "ZVEncrypt.h"
#include "ZVEnvelopeStamps.h"

ZVBaseHTTPParam ZVBaseHTTPParam::param()
{
    ZVBaseHTTPParam p;
    p.time = ZVEnvelopeStamps::stamp();
    return p;
}

ZVBaseHTTPParam ZVBaseHTTPParam::paramWithDict(const QJsonObject& business)
{
    ZVBaseHTTPParam p = param();
    QJsonObject merged = ZVCommonMethod::getParamDictionary();
    // insert overwrites, so a business userId or token replaces the signed-in user's value.
    for (auto it = business.begin(); it != business.end(); ++it)
        merged.insert(it.key(), it.value());
    p.addDictionary(merged);
    return p;
}

void ZVBaseHTTPParam::addDictionary(const QJsonObject& dict)
{
    keys = dict;
    // Serializing once means sign and policy are derived from byte-identical text.
    const QString json = ZVCommonMethod::stringWithDictionary(dict);
    sign = getMD5WithString(json);
    policy = NSStringZV::URLEncodedString(ZVEncrypt::encrypt(json));
}

QString ZVBaseHTTPParam::getMD5WithString(const QString& text) { return NSStringPassword::md5(text); }

QMap<QString, QString> ZVBaseHTTPParam::fields() const
{
    // QMap orders entries by key, which is what yields the order policy, sign, time.
    return {{QStringLiteral("policy"), policy}, {QStringLiteral("sign"), sign}, {QStringLiteral("time"), QString::number(time)}};
}
