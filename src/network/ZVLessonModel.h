#pragma once
#include "ZVModel.h"

// A lesson of a unit.
class ZVLessonModel : public ZVModel {
    ZV_MODEL(ZVLessonModel, ZVModel)
    ZV_FIELD(QString, lessonId);
    ZV_FIELD(QString, lessonName);
};
