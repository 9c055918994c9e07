#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVStoreInfo.h"

// The apps of the app centre.
class ZVStoreInfoResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVStoreInfoResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVStoreInfo>>, storeInfos);
};
