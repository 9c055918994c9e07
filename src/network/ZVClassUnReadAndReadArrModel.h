#pragma once
#include "ZVModel.h"

// One receiver and whether they have read it.
class ZVClassUnReadAndReadArrModel : public ZVModel {
    ZV_MODEL(ZVClassUnReadAndReadArrModel, ZVModel)
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, headUrl);
    ZV_FIELD(QString, state);
};
