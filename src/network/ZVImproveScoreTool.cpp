/*
 * Each call passes its param to the base tool's request with a fixed cloudWork path and the model
 * type the answer is read into, forwarding both blocks unchanged.
 */
#include "ZVImproveScoreTool.h"
#include "ZVChallengeRecordModel.h"
#include "ZVMAgicRecordModel.h"

void ZVImproveScoreTool::challengeRecordWithParam(const ZVBaseHTTPParam& p, Success<ZVChallengeRecordModel> s, Failure f)
{ request<ZVChallengeRecordModel>(QStringLiteral("cloudWork/GetMyChallengeRecord"), p, std::move(s), std::move(f)); }

void ZVImproveScoreTool::getRecordWithParam(const ZVBaseHTTPParam& p, Success<ZVMAgicRecordModel> s, Failure f)
{ request<ZVMAgicRecordModel>(QStringLiteral("cloudWork/GenerateMagicRecord"), p, std::move(s), std::move(f)); }
