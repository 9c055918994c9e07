/*
 * Answer carrying a list of spoken-English categories or word types, each a shared
 * ZVEnglishLearnType record.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVEnglishLearnType.h"

// Spoken-English categories or word types.
class ZVEnglishLearnTypeResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVEnglishLearnTypeResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVEnglishLearnType>>, types);
};
