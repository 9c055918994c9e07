#pragma once
#include "ZVModel.h"

// A family member named in an invitation; the first one is the sender.
class ZVNotDeliteModelFamilyArr : public ZVModel {
    ZV_MODEL(ZVNotDeliteModelFamilyArr, ZVModel)
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, userHead);
};
