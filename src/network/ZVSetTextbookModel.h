#pragma once
#include "ZVModel.h"

// A subject-and-textbook pair of the teacher; isMain is "1" for the main textbook.
class ZVSetTextbookModel : public ZVModel {
    ZV_MODEL(ZVSetTextbookModel, ZVModel)
    ZV_FIELD(QString, bookId);
    ZV_FIELD(QString, bookName);
    ZV_FIELD(QString, gradeNum);
    ZV_FIELD(QString, gradeName);
    ZV_FIELD(QString, semesterNum);
    ZV_FIELD(QString, semesterDesc);
    ZV_FIELD(QString, subjectId);
    ZV_FIELD(QString, subjectName);
    ZV_FIELD(QString, isMain);
};
