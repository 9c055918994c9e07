#pragma once
#include "ZVModel.h"

// One challenge of a score-booster homework or course.
class ZVChallengeRecordRecordsArrModel : public ZVModel {
    ZV_MODEL(ZVChallengeRecordRecordsArrModel, ZVModel)
    ZV_FIELD(QString, beginTime); // milliseconds since 1970
    ZV_FIELD(QString, endTime);
    ZV_FIELD(QString, totalQuenum); // questions asked
    ZV_FIELD(QString, rightQuenum); // questions answered right
    ZV_FIELD(QString, score);       // grade number
    ZV_FIELD(QString, scorecontext);
};
