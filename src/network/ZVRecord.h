#pragma once
#include "ZVModel.h"

// How many challenges of a course reached one score tier.
class ZVRecord : public ZVModel {
    ZV_MODEL(ZVRecord, ZVModel)
    ZV_FIELD(QString, recordCount);
    ZV_FIELD(QString, score);
};
