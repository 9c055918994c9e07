#pragma once
#include "ZVModel.h"

// The teacher's correction of an answer.
class ZVCorrectInfo : public ZVModel {
    ZV_MODEL(ZVCorrectInfo, ZVModel)
    ZV_FIELD(QString, context); // the teacher's remark
    ZV_FIELD(QString, score);
    ZV_FIELD(QString, praiseStatus); // "1": praised
};
