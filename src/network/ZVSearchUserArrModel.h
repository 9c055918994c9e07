#pragma once
#include "ZVModel.h"

// A colleague found by name; relativeId is what the search hands back for the choice.
class ZVSearchUserArrModel : public ZVModel {
    ZV_MODEL(ZVSearchUserArrModel, ZVModel)
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, positionName);
    ZV_FIELD(QString, relativeId);
    ZV_FIELD(QString, userHead);

public:
    bool select = false;  // chosen on screen; never in an answer
};
