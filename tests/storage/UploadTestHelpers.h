#pragma once
#include "model/DevUploadStore.h"
#include "TestSupport.h"
#include "ZVConfig.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>

namespace uploadtest {

// The bytes the server hands back for a key, or a null array when it has none.
inline QByteArray fetch(const QString& key)
{
    return zvtest::download(ZVConfig::fileURL() + QStringLiteral("/uploads/") + key);
}

inline QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    gen.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    for (qint64 i = size / 4 * 4; i < size; ++i)
        bytes[i] = char(gen.generate());
    return bytes;
}

// The signed policy a request carried, decoded.
inline QJsonObject policyOf(const dev::DevRequest& r)
{
    for (const auto& [k, v] : r.form)
        if (k == "Policy")
            return QJsonDocument::fromJson(QByteArray::fromBase64(v)).object();
    return {};
}

// Steers the server's upload endpoints (see tools/devserver/handlers/upload/DevUploadHandlers.cpp).
inline void order(dev::DevServer& server, const QJsonObject& orders)
{
    server.withState([&](dev::DevState& s) { dev::DevUploadStore(s).orderFaults(orders); });
}

} // namespace uploadtest
