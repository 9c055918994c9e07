#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVGetGraderGroupArrModel.h"

// The colleague groups of the school.
class ZVGetGraderModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVGetGraderModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVGetGraderGroupArrModel>>, groups);
};
