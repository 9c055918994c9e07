#pragma once
#include "ZVModel.h"
#include "ZVUnitModel.h"

// A textbook with its units. isSyncClass (a truth value as text) decides whether tasks from it
// are published as synchronous classroom or as score booster.
class ZVBookModel : public ZVModel {
    ZV_MODEL(ZVBookModel, ZVModel)
    ZV_FIELD(QString, bookId);
    ZV_FIELD(QString, bookName);
    ZV_FIELD(QString, subjectName);
    ZV_FIELD(QString, gradeName);
    ZV_FIELD(QString, gradeNum);
    ZV_FIELD(QString, semesterDesc);
    ZV_FIELD(QString, smallUrl);
    ZV_FIELD(QString, isSyncClass);
    ZV_FIELD(QList<std::shared_ptr<ZVUnitModel>>, units);
};
