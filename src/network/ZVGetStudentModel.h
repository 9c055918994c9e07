/*
 * Answer listing one class's students, each held as a shared ZVGetStudentUserArrModel record.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVGetStudentUserArrModel.h"

// The students of one class.
class ZVGetStudentModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVGetStudentModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVGetStudentUserArrModel>>, users);
};
