#pragma once
#include "ZVBaseHTTPResult.h"

// Carries only state and message.
class ZVCodePhoneCodeModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVCodePhoneCodeModel, ZVBaseHTTPResult)
};
