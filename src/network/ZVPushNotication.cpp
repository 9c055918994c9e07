/*
 * Builds the push model from a JSON object, or from a variant map by first converting it to JSON.
 * userInfo flattens the push ids back into one map, and adds the work keys only when a work part
 * exists.
 */
#include "ZVPushNotication.h"

std::shared_ptr<ZVPushNotication> ZVPushNotication::modelFromDictionary(const QJsonObject& payload)
{
    return objectWithKeyValues<ZVPushNotication>(payload);
}

std::shared_ptr<ZVPushNotication> ZVPushNotication::modelFromDictionary(const QVariantMap& payload)
{
    return modelFromDictionary(QJsonObject::fromVariantMap(payload));
}

QVariantMap ZVPushNotication::userInfo() const
{
    QVariantMap info;
    auto put = [&info](const char* key, const QString& value) {
        // Only null strings are left out; an empty but non-null value is still inserted.
        if (!value.isNull())
            info.insert(QLatin1String(key), value);
    };
    put("notificationId", notificationId);
    put("notificationType", notificationType);
    put("userId", userId);
    if (work) {
        put("workId", work->workId);
        put("workType", work->workType);
        put("publishUserId", work->publishUserId);
    }
    return info;
}
