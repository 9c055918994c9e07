#include "DevDemoData.h"

#include <QDateTime>
#include <QJsonDocument>

namespace dev::demo {

QString str(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString();
}

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

std::optional<QString> signedInUser(const DevRequest& r, const DevState& s, std::initializer_list<const char*> userKeys,
                                    DevResponse* refusal)
{
    QString claimed;
    bool present = false;
    for (const char* key : userKeys) {
        if (r.keys.contains(QLatin1String(key))) {
            claimed = str(r.keys, key);
            present = true;
            break;
        }
    }
    if (!present) {
        *refusal = DevResponse::refuse(QStringLiteral("参数错误"));
        return std::nullopt;
    }
    const QString user = s.userForToken(str(r.keys, "token"));
    if (user.isNull() || user != claimed) {
        *refusal = DevResponse::refuse(QStringLiteral("登录已失效,请重新登录"));
        return std::nullopt;
    }
    return user;
}

QJsonValue withFileHost(const QJsonValue& value, const DevRequest& r)
{
    static const QString marker = QStringLiteral("{file}");
    if (value.isString()) {
        const QString text = value.toString();
        if (!text.startsWith(marker))
            return value;
        const QString host = r.headers.value(QStringLiteral("host"), QStringLiteral("127.0.0.1"));
        return QStringLiteral("http://") + host + text.mid(marker.size());
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(withFileHost(v, r));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = withFileHost(it.value(), r);
        return out;
    }
    return value;
}

QStringList idList(const QString& joined)
{
    QStringList out;
    for (const QString& part : joined.split(u',')) {
        const QString id = part.trimmed();
        if (!id.isEmpty())
            out.append(id);
    }
    return out;
}

QJsonArray pageBefore(const QList<QJsonObject>& newestFirst, const char* timeKey, const QString& before, int pageSize)
{
    const bool first = before.isEmpty() || before == u"0";
    const qint64 limit = before.toLongLong();
    QJsonArray page;
    for (const QJsonObject& item : newestFirst) {
        if (!first && str(item, timeKey).toLongLong() >= limit)
            continue;
        page.append(item);
        if (page.size() == pageSize)
            break;
    }
    return page;
}

QJsonObject& featureState(DevState& s, const QString& feature) { return s.store[feature]; }

QJsonObject& datedFeatureState(DevState& s, const QString& feature)
{
    QJsonObject& st = featureState(s, feature);
    if (!st.contains(QStringLiteral("epoch")))
        st.insert(QStringLiteral("epoch"), double(nowMs()));
    return st;
}

QJsonObject data(DevState& s, const QString& relativePath)
{
    QJsonObject& cache = s.store[QStringLiteral("demoData")];
    if (!cache.contains(relativePath))
        cache.insert(relativePath, s.loadData(relativePath));
    return cache.value(relativePath).toObject();
}

QJsonObject school(DevState& s) { return data(s, QStringLiteral("school.json")); }

QStringList visibleStudents(DevState& s, const QString& userId)
{
    const QJsonObject account = s.accountByUserId(userId);
    const QJsonObject user = account.value(QStringLiteral("user")).toObject();
    const QString duty = str(user, "dutyId");
    if (duty == u"STUDENT")
        return {userId};
    const QJsonObject children = data(s, QStringLiteral("school.json")).value(QStringLiteral("children")).toObject();
    QStringList out;
    for (const QJsonValue& v : children.value(userId).toArray())
        out.append(v.toString());
    return out;
}

} // namespace dev::demo
