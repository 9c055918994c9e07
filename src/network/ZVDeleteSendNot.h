#pragma once
#include "ZVBaseHTTPResult.h"

// Answer of deleting sent notifications: only state and message count.
class ZVDeleteSendNot : public ZVBaseHTTPResult {
    ZV_MODEL(ZVDeleteSendNot, ZVBaseHTTPResult)
};
