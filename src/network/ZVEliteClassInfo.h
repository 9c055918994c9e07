#pragma once
#include "ZVModel.h"

// The school and class heading a page of elite-class tasks; years is the graduation year.
class ZVEliteClassInfo : public ZVModel {
    ZV_MODEL(ZVEliteClassInfo, ZVModel)
    ZV_FIELD(QString, schoolId);
    ZV_FIELD(QString, schoolName);
    ZV_FIELD(QString, classId);
    ZV_FIELD(QString, className);
    ZV_FIELD(QString, chargeName);
    ZV_FIELD(QString, schoolImg);
    ZV_FIELD(QString, years);
    ZV_FIELD(QString, userCount);
};
