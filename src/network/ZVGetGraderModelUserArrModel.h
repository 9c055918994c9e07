#pragma once
#include "ZVModel.h"

// A colleague listed with a group.
class ZVGetGraderModelUserArrModel : public ZVModel {
    ZV_MODEL(ZVGetGraderModelUserArrModel, ZVModel)
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, positionName);
    ZV_FIELD(QString, userHead);

public:
    bool select = false;  // chosen on screen; never in an answer
};
