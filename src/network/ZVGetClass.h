#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVGradeModel.h"

#include <memory>

// The grades with their classes to which the signed-in user may send.
class ZVGetClass : public ZVBaseHTTPResult {
    ZV_MODEL(ZVGetClass, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVGradeModel>>, grades);

public:
    qint64 gradeCount = 0; // picker state: the number of chosen grades
};
