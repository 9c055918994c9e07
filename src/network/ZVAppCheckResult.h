/*
 * Version-check answer: state and message, plus the server's newest-version details in updatail.
 */
#pragma once
#include "ZVAppVesionInfo.h"
#include "ZVBaseHTTPResult.h"

#include <memory>

class ZVAppCheckResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVAppCheckResult, ZVBaseHTTPResult)
    ZV_FIELD(std::shared_ptr<ZVAppVesionInfo>, updatail);
};
