#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVEnglishLearnWord.h"

// The words of a spoken-English category.
class ZVEnglishLearnWordResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVEnglishLearnWordResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVEnglishLearnWord>>, words);
};
