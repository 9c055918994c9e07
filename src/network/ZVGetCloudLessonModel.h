#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVBookModel.h"

// The lesson tree of a textbook.
class ZVGetCloudLessonModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVGetCloudLessonModel, ZVBaseHTTPResult)
    ZV_FIELD(std::shared_ptr<ZVBookModel>, book);
};
