#pragma once
#include "ZVModel.h"

// One student of a class.
class ZVGetStudentUserArrModel : public ZVModel {
    ZV_MODEL(ZVGetStudentUserArrModel, ZVModel)
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, userName);
    ZV_FIELD(QString, userHead);
};
