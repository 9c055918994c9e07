#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVGradeModel2.h"

// The textbooks of one subject, by grade.
class ZVGetTextbookModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVGetTextbookModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVGradeModel2>>, grades);
};
