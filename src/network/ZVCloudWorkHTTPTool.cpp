/*
 * Binds each homework call of ZVCloudWorkHTTPTool to a server path and an answer model type. Each
 * call hands the path, the parameters and both callbacks to the inherited request template, and
 * nothing is held between calls.
 */
#include "ZVCloudWorkHTTPTool.h"
#include "ZVChildHttpResult.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkExchangeResult.h"

// The callbacks are moved into request, so this function keeps no copy of them once it returns.
void ZVCloudWorkHTTPTool::getWorkDetailWithParam(const ZVBaseHTTPParam& p, Success<ZVWorkDetailModel> s, Failure f)
{ request<ZVWorkDetailModel>(QStringLiteral("cloudWork/GetCloudWorkDetail"), p, std::move(s), std::move(f)); }

void ZVCloudWorkHTTPTool::workExchangeWithParam(const ZVBaseHTTPParam& p, Success<ZVWorkExchangeResult> s, Failure f)
{ request<ZVWorkExchangeResult>(QStringLiteral("cloudWork/GetWorkCommunation"), p, std::move(s), std::move(f)); }

void ZVCloudWorkHTTPTool::encourageWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("cloudWork/Praise"), p, std::move(s), std::move(f)); }

void ZVCloudWorkHTTPTool::unencourageWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("cloudWork/UnPraise"), p, std::move(s), std::move(f)); }

void ZVCloudWorkHTTPTool::makeCloudCommentWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("cloudWork/comment"), p, std::move(s), std::move(f)); }

// Unlike the other calls, this path sits under member rather than cloudWork.
void ZVCloudWorkHTTPTool::childrenWithParam(const ZVBaseHTTPParam& p, Success<ZVChildHttpResult> s, Failure f)
{ request<ZVChildHttpResult>(QStringLiteral("member/getChildByParentId"), p, std::move(s), std::move(f)); }
