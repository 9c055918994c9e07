#pragma once
#include "ZVModel.h"

// One subject.
class ZVCourseModel : public ZVModel {
    ZV_MODEL(ZVCourseModel, ZVModel)
    ZV_FIELD(QString, subjectId);
    ZV_FIELD(QString, subjectName);
};
