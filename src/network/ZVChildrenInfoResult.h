#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVChildrenInfo.h"

// The children whose learning apps the user sees.
class ZVChildrenInfoResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVChildrenInfoResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVChildrenInfo>>, students);
};
