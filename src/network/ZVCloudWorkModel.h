#pragma once
#include "ZVModel.h"

// A ready-made work that a task can carry.
class ZVCloudWorkModel : public ZVModel {
    ZV_MODEL(ZVCloudWorkModel, ZVModel)
    ZV_FIELD(QString, workId);
    ZV_FIELD(QString, workName);
    ZV_FIELD(QString, workUrl);
};
