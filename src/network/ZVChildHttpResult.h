/*
 * Answer listing children in childs, beside the base state and message.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVChild.h"

#include <memory>

class ZVChildHttpResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVChildHttpResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVChild>>, childs);
};
