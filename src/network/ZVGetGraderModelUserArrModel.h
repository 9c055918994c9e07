#pragma once
#include "ZVModel.h"

// One colleague, as a group lists it or as the members of a group are listed.
class ZVGetGraderModelUserArrModel : public ZVModel {
    ZV_MODEL(ZVGetGraderModelUserArrModel, ZVModel)
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, positionName);
    ZV_FIELD(QString, userHead);

public:
    bool select = false;  // chosen on screen; never in an answer
};
