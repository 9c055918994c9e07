/*
 * A reply that carries a list of homework card records under taskItems.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVWork.h"

#include <memory>

class ZVWorkListResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVWorkListResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVWork>>, taskItems);
};
