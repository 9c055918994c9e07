/*
 * The reply to a classmates'-answers request: the base result plus a list of ZVCommituser records.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVCommituser.h"

#include <memory>

// Classmates' answers to a homework.
class ZVWorkExchangeResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVWorkExchangeResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVCommituser>>, theirWorks);
};
