/*
 * The aps part of a push: alert text, badge number and sound.
 */
#pragma once
#include "ZVModel.h"

class ZVNoticeAps : public ZVModel {
    ZV_MODEL(ZVNoticeAps, ZVModel)
    ZV_FIELD(QString, alert);
    ZV_FIELD(qint64, badge);
    ZV_FIELD(QString, sound);
};
