#pragma once
#include "ZVModel.h"
#include "ZVTextbookModel.h"

// A grade with the textbooks of the asked subject. Not the class-list grade: that one carries
// classes and picker state.
class ZVGradeModel2 : public ZVModel {
    ZV_MODEL(ZVGradeModel2, ZVModel)
    ZV_FIELD(QString, gradeId);
    ZV_FIELD(QString, gradeName);
    ZV_FIELD(QList<std::shared_ptr<ZVTextbookModel>>, books);
};
