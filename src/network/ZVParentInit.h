#pragma once
#include "ZVBaseHTTPResult.h"

// What the server already knows of a parent who sets up the account.
class ZVParentInit : public ZVBaseHTTPResult {
    ZV_MODEL(ZVParentInit, ZVBaseHTTPResult)
    ZV_FIELD(QString, relationName);
    ZV_FIELD(QString, mobile);
};
