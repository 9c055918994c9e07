#pragma once
#include "ZVModel.h"

// One game score of a synchronous classroom.
class ZVSynClassScore : public ZVModel {
    ZV_MODEL(ZVSynClassScore, ZVModel)
    ZV_FIELD(QString, gameId);
    ZV_FIELD(QString, gameName);
    ZV_FIELD(QString, maxScore);
};
