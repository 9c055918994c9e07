#pragma once
#include "ZVBaseHTTPResult.h"

class ZVUserInfoChangeResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVUserInfoChangeResult, ZVBaseHTTPResult)
    ZV_FIELD(QString, userHead); // the new avatar's address
};
