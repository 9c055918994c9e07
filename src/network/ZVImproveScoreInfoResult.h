/*
 * An answer listing subjects, each carrying its score-improvement courses, over the base result
 * fields.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVImproveScoreInfo.h"

// Score-improvement courses by subject.
class ZVImproveScoreInfoResult : public ZVBaseHTTPResult {
    ZV_MODEL(ZVImproveScoreInfoResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVImproveScoreInfo>>, magicWorkInfos);
};
