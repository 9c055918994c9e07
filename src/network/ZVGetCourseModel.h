#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVCourseModel.h"

// The subjects a teacher can teach.
class ZVGetCourseModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVGetCourseModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVCourseModel>>, subjects);
};
