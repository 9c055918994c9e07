#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVResourceModel.h"

// The cloud resources of a lesson.
class ZVGetCloudResourceModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVGetCloudResourceModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVResourceModel>>, resources);
};
