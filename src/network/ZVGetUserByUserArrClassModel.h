#pragma once
#include "ZVModel.h"

// A member of a colleague group.
class ZVGetUserByUserArrClassModel : public ZVModel {
    ZV_MODEL(ZVGetUserByUserArrClassModel, ZVModel)
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, positionName);
    ZV_FIELD(QString, userHead);

public:
    bool select = false;  // chosen on screen; never in an answer
};
