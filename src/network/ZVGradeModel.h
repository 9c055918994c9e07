#pragma once
#include "ZVClassModel.h"

#include <memory>

class ZVGradeModel : public ZVModel {
    ZV_MODEL(ZVGradeModel, ZVModel)
    ZV_FIELD(QString, gradeName);
    ZV_FIELD(QString, gradeId);
    ZV_FIELD(QList<std::shared_ptr<ZVClassModel>>, classes);

public:
    // The recipient pickers' choice: how many of the grade's classes are chosen, and whether
    // the whole grade is. Never in an answer.
    qint64 classCount = 0;
    bool gradeSelect = false;
};
