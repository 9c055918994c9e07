#pragma once
#include "ZVBaseHTTPResult.h"

// Carries only state and message.
class ZVSubmitWorkModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVSubmitWorkModel, ZVBaseHTTPResult)
};
