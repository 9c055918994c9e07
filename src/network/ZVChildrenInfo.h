#pragma once
#include "ZVModel.h"

// A child and which learning apps are open to it ("1" open).
class ZVChildrenInfo : public ZVModel {
    ZV_MODEL(ZVChildrenInfo, ZVModel)
    ZV_FIELD(QString, studentId);
    ZV_FIELD(QString, studentName);
    ZV_FIELD(QString, schoolId);
    ZV_FIELD(QString, gradeNum);
    ZV_FIELD(QString, semester);
    ZV_FIELD(QString, isHaveMagicWork);
    ZV_FIELD(QString, isHaveEliteSchool);
    ZV_FIELD(QString, isHaveSpokenEnglish);
};
