#pragma once
#include "ZVModel.h"
#include "ZVRecord.h"

// A score-improvement course (one textbook) with the user's progress and challenge tallies.
class ZVLessonWorkInfo : public ZVModel {
    ZV_MODEL(ZVLessonWorkInfo, ZVModel)
    ZV_FIELD(QString, gradeNum);
    ZV_FIELD(QString, gradeName);
    ZV_FIELD(QString, workAmount);
    ZV_FIELD(QList<std::shared_ptr<ZVRecord>>, records);
    ZV_FIELD(QString, semester);
    ZV_FIELD(QString, semesterDesc);
    ZV_FIELD(QString, subjectName);
    ZV_FIELD(QString, userWorkAmount);
    ZV_FIELD(QString, percent);
    ZV_FIELD(QString, bookId);
    ZV_FIELD(QString, schoolId);
};
