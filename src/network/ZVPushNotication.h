#pragma once
#include "ZVModel.h"
#include "ZVNoticeAps.h"
#include "ZVNoticeWork.h"

#include <QVariantMap>

// A push as the push service delivers it.
class ZVPushNotication : public ZVModel {
    ZV_MODEL(ZVPushNotication, ZVModel)
    ZV_FIELD(std::shared_ptr<ZVNoticeAps>, aps);
    ZV_FIELD(QString, notificationType);
    ZV_FIELD(QString, notificationId);
    ZV_FIELD(QString, userId);
    ZV_FIELD(std::shared_ptr<ZVNoticeWork>, work);

public:
    static std::shared_ptr<ZVPushNotication> modelFromDictionary(const QJsonObject& payload);
    static std::shared_ptr<ZVPushNotication> modelFromDictionary(const QVariantMap& payload);
    // The ids of the push, flattened (the work's keys beside the top-level ones), without "aps".
    QVariantMap userInfo() const;
};
