#pragma once
#include "ZVBaseHTTPResult.h"

// Answer of answering a family invitation: only state and message count.
class ZVAddFamilyModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVAddFamilyModel, ZVBaseHTTPResult)
};
