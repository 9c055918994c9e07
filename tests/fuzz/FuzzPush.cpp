// A push payload as the push service hands it over: mapped into the push record from JSON and
// from the platform's map, flattened for the notification's user info, and written back.
#include "FuzzTarget.h"
#include "ZVPushNotication.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QJsonObject payload = doc.object();
    const auto fromJson = ZVPushNotication::modelFromDictionary(payload);
    const auto fromMap = ZVPushNotication::modelFromDictionary(payload.toVariantMap());
    const QVariantMap info = fromJson->userInfo();
    fromMap->userInfo();
    const QJsonObject back = fromJson->keyValues();
    if (ZVPushNotication::modelFromDictionary(back)->keyValues() != back)
        __builtin_trap();
    if (fromJson->aps)
        (void)fromJson->aps->badge;
    return info.isEmpty() ? 0 : 0;
}
