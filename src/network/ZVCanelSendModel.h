#pragma once
#include "ZVBaseHTTPResult.h"

// Answer of revoking a sent notification: only state and message count.
class ZVCanelSendModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVCanelSendModel, ZVBaseHTTPResult)
};
