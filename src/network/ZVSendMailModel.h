#pragma once
#include "ZVBaseHTTPResult.h"

// Carries only state and message.
class ZVSendMailModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVSendMailModel, ZVBaseHTTPResult)
};
