/*
 * Posts envelopes to the two cloudWork paths through request, mapping the homework list to
 * ZVCloudWork and a hand-in's answer to ZVSubmitWorkModel.
 */
#include "ZVCloudHomeworkTool.h"
#include "ZVCloudWork.h"
#include "ZVSubmitWorkModel.h"

void ZVCloudHomeworkTool::getCloudWorksWithParam(const ZVBaseHTTPParam& p, Success<ZVCloudWork> s, Failure f)
{ request<ZVCloudWork>(QStringLiteral("cloudWork/GetCloudWorks"), p, std::move(s), std::move(f)); }

void ZVCloudHomeworkTool::studentCommitWorkWithParam(const ZVBaseHTTPParam& p, Success<ZVSubmitWorkModel> s, Failure f)
{ request<ZVSubmitWorkModel>(QStringLiteral("cloudWork/CommitCloudWork"), p, std::move(s), std::move(f)); }
