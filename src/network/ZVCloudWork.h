#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVWorkOne.h"

#include <memory>

// One page of the homework list of a student.
class ZVCloudWork : public ZVBaseHTTPResult {
    ZV_MODEL(ZVCloudWork, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVWorkOne>>, works);
};
