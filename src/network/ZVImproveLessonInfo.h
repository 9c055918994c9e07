#pragma once
#include "ZVModel.h"

// A lesson of a score-improvement course; bankId names its question bank.
class ZVImproveLessonInfo : public ZVModel {
    ZV_MODEL(ZVImproveLessonInfo, ZVModel)
    ZV_FIELD(QString, lessonClassHour);
    ZV_FIELD(QString, bankId);
    ZV_FIELD(QString, lessonName);
    ZV_FIELD(QString, score);
    ZV_FIELD(QString, scoreDesc);
    ZV_FIELD(QString, questionCount);
    ZV_FIELD(QString, unitId);
};
