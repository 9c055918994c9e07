#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVCloudWorkModel.h"

// The ready-made works of a lesson.
class ZVGetCloudWorkModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVGetCloudWorkModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVCloudWorkModel>>, works);
};
