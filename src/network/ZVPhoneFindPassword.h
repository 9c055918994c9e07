#pragma once
#include "ZVBaseHTTPResult.h"

// Carries only state and message.
class ZVPhoneFindPassword : public ZVBaseHTTPResult {
    ZV_MODEL(ZVPhoneFindPassword, ZVBaseHTTPResult)
};
