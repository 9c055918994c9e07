#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVClassUnReadAndReadArrModel.h"

// Who has and has not read a sent notification.
class ZVClassUnReadAndReadModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVClassUnReadAndReadModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVClassUnReadAndReadArrModel>>, notifyUsers);
};
