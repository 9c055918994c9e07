#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVSchoolClassInfo.h"

// The elite classes open to a student.
class ZVSchoolClassListInfoResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVSchoolClassListInfoResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVSchoolClassInfo>>, eliteSchoolInfos);
};
