#pragma once
#include "ZVBaseHTTPResult.h"

// Answer of sending a notification: only state and message count.
class ZVSendNotTificationModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVSendNotTificationModel, ZVBaseHTTPResult)
};
