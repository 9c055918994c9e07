#pragma once
#include "ZVModel.h"

// The record of a finished challenge.
class ZVMAgicRecordModelRecArr : public ZVModel {
    ZV_MODEL(ZVMAgicRecordModelRecArr, ZVModel)
    ZV_FIELD(QString, bankId);
    ZV_FIELD(QString, beginTime);
    ZV_FIELD(QString, endTime);
    ZV_FIELD(QString, totalQuenum);
    ZV_FIELD(QString, rightQuenum);
    ZV_FIELD(QString, score);
    ZV_FIELD(QString, scorecontext);
    ZV_FIELD(QString, challengeId); // sent with the hand-in of a score-booster answer
};
