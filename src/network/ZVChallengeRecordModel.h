/*
 * Answer of the challenge-record request: the base state and message, plus one
 * ZVChallengeRecordRecordsArrModel per challenge.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVChallengeRecordRecordsArrModel.h"

#include <memory>

class ZVChallengeRecordModel : public ZVBaseHTTPResult {
    ZV_MODEL(ZVChallengeRecordModel, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<ZVChallengeRecordRecordsArrModel>>, records);
};
