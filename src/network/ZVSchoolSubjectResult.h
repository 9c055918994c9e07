#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVSubjectModel.h"

// The subjects of an elite class.
class ZVSchoolSubjectResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVSchoolSubjectResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVSubjectModel>>, subjects);
};
