/*
 * A textbook record: its id and name, the grade as number and name, and its subject, all as text.
 */
#pragma once
#include "ZVModel.h"

// A textbook offered for a subject.
class ZVTextbookModel : public ZVModel {
    ZV_MODEL(ZVTextbookModel, ZVModel)
    ZV_FIELD(QString, bookId);
    ZV_FIELD(QString, bookName);
    ZV_FIELD(QString, gradeNum);
    ZV_FIELD(QString, gradeName);
    ZV_FIELD(QString, subjectId);
    ZV_FIELD(QString, subjectName);
};
