#pragma once
#include "ZVBaseHTTPTool.h"

class ZVChallengeRecordModel;
class ZVMAgicRecordModel;

// Challenge records of score-booster homework.
class ZVImproveScoreTool : public ZVBaseHTTPTool {
public:
    static void challengeRecordWithParam(const ZVBaseHTTPParam& param, Success<ZVChallengeRecordModel> success, Failure failure);
    // Creates the record of a finished challenge.
    static void getRecordWithParam(const ZVBaseHTTPParam& param, Success<ZVMAgicRecordModel> success, Failure failure);
};
