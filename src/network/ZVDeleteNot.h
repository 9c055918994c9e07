#pragma once
#include "ZVBaseHTTPResult.h"

// Answer of deleting received notifications: only state and message count.
class ZVDeleteNot : public ZVBaseHTTPResult {
    ZV_MODEL(ZVDeleteNot, ZVBaseHTTPResult)
};
