#pragma once
// Talking to a local server the way the app does, without the app: an open-API request in its
// envelope, sent from any thread, and the answer's JSON.
#include "DevCrypto.h"
#include "ZVBaseHTTPParam.h"
#include "ZVEncrypt.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <httplib.h>

namespace devwire {

// An open-API body of exactly this JSON text, as the client posts it: the encrypted policy
// escaped twice, its sign, the time.
inline std::string envelopeOf(const QByteArray& json, const QByteArray& time, bool goodSign = true)
{
    const QByteArray policy = QUrl::toPercentEncoding(QUrl::toPercentEncoding(ZVEncrypt::encrypt(QString::fromUtf8(json))));
    const QByteArray sign = goodSign ? dev::md5Hex(json) : QByteArray(32, '0');
    return ("policy=" + policy + "&sign=" + sign + "&time=" + time).toStdString();
}

inline std::string envelope(const QJsonObject& keys, bool goodSign = true)
{
    return envelopeOf(QJsonDocument(keys).toJson(QJsonDocument::Compact), QByteArray::number(ZVBaseHTTPParam::param().time), goodSign);
}

// The answer of an open-API path, or {"httpStatus": n} when it was no JSON answer.
inline QJsonObject call(int port, const QString& path, const QJsonObject& keys)
{
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Post(("/" + path).toStdString(), envelope(keys), "application/x-www-form-urlencoded");
    if (!res)
        return {{QStringLiteral("httpStatus"), -1}};
    const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
    if (res->status != 200 || answer.isEmpty())
        return {{QStringLiteral("httpStatus"), res->status}};
    return answer;
}

struct Session {
    QString userId;
    QString token;
    // The keys with this user's id and token added, as the app sends them.
    QJsonObject with(QJsonObject keys, const char* userKey = "userId") const
    {
        keys.insert(QLatin1String(userKey), userId);
        keys.insert(QStringLiteral("token"), token);
        return keys;
    }
};

inline Session signIn(int port, const QString& account, const QString& password = QStringLiteral("123456"))
{
    const QJsonObject a = call(port, QStringLiteral("system/login"),
                               {{QStringLiteral("userId"), account}, {QStringLiteral("password"), password}, {QStringLiteral("sourceType"), QStringLiteral("1")}});
    return {a.value(QStringLiteral("user")).toObject().value(QStringLiteral("userId")).toString(), a.value(QStringLiteral("token")).toString()};
}

// A bank's questions and, looking back ("review"), the user's attempt, as the exercise page asks
// for them with a form post of its own; an empty object when no page's answer came back.
inline QJsonObject bankPage(int port, const QString& bankId, const QString& userId = {}, const QString& orderNum = {},
                            bool review = false)
{
    httplib::Client client("127.0.0.1", port);
    const httplib::Params form{{"bankId", bankId.toStdString()},
                               {"userId", userId.toStdString()},
                               {"orderNum", orderNum.toStdString()},
                               {"review", review ? "1" : "0"}};
    const auto res = client.Post("/cloudteach/mobileApp/bank", form);
    return res && res->status == 200 ? QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object() : QJsonObject();
}

} // namespace devwire
