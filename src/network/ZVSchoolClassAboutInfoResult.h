#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVSchoolClassInfo.h"

// The about page of one elite class.
class ZVSchoolClassAboutInfoResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVSchoolClassAboutInfoResult, ZVBaseHTTPResult)
    ZV_FIELD(std::shared_ptr<ZVSchoolClassInfo>, eliteSchoolInfo);
};
