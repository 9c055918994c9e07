#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVGetUserByUserArrClassModel.h"

// The members of one colleague group.
class ZVGetUserByClassModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVGetUserByClassModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVGetUserByUserArrClassModel>>, users);
};
