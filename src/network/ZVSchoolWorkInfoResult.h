#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVEliteClassInfo.h"
#include "ZVWork.h"

// A page of elite-class tasks with the class they belong to.
class ZVSchoolWorkInfoResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVSchoolWorkInfoResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVWork>>, taskItems);
    ZV_FIELD(std::shared_ptr<ZVEliteClassInfo>, schoolAndClass);
};
