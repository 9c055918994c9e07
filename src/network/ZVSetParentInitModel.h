#pragma once
#include "ZVBaseHTTPResult.h"

// Carries only state and message.
class ZVSetParentInitModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVSetParentInitModel, ZVBaseHTTPResult)
};
