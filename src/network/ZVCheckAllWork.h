#pragma once
#include "ZVBaseHTTPResult.h"

// Carries only state and message.
class ZVCheckAllWork : public ZVBaseHTTPResult {
    ZV_MODEL(ZVCheckAllWork, ZVBaseHTTPResult)
};
