#pragma once
#include "ZVBaseHTTPResult.h"

// Carries only state and message.
class ZVQuickCheckWorkModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVQuickCheckWorkModel, ZVBaseHTTPResult)
};
