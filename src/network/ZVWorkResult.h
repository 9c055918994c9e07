/*
 * The reply to the teacher's homework list request, with the works as card records.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVWork.h"

#include <memory>

class ZVWorkResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVWorkResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVWork>>, works);
};
