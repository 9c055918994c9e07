#pragma once
#include "ZVBaseHTTPResult.h"

// Answer of marking notifications read: only state and message count.
class ZVSignReadNotModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVSignReadNotModel, ZVBaseHTTPResult)
};
