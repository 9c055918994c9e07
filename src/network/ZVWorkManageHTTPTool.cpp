/*
 * Binds each teacher-side homework action to a server path under workManager/ and to the reply
 * model that path's answer is parsed into. Every method is a single call to the inherited request
 * template: it hands over the caller's parameters and moves both callbacks in, so success and
 * failure arrive as the base tool reports them. Actions that only return a status parse into
 * ZVBaseHTTPResult, and the others use a dedicated model.
 */
#include "ZVWorkManageHTTPTool.h"
#include "ZVCheckAllWork.h"
#include "ZVFinishWork.h"
#include "ZVMoreCommetResult.h"
#include "ZVQuickCheckWorkModel.h"
#include "ZVWorkItems.h"
#include "ZVWorkResult.h"

// The teacher's list is parsed into ZVWorkResult, whose works field holds the card records.
void ZVWorkManageHTTPTool::workListWithParam(const ZVBaseHTTPParam& p, Success<ZVWorkResult> s, Failure f)
{ request<ZVWorkResult>(QStringLiteral("workManager/getMyWorks"), p, std::move(s), std::move(f)); }

void ZVWorkManageHTTPTool::workFinishDetailWithParam(const ZVBaseHTTPParam& p, Success<ZVFinishWork> s, Failure f)
{ request<ZVFinishWork>(QStringLiteral("workManager/getWorkFinishStatus"), p, std::move(s), std::move(f)); }

void ZVWorkManageHTTPTool::makeScoreWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("workManager/score"), p, std::move(s), std::move(f)); }

void ZVWorkManageHTTPTool::remindWorkWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("workManager/warnSub"), p, std::move(s), std::move(f)); }

// Praise and its undo are separate paths, praise and unPraise, and both send the same kind of
// parameters.
void ZVWorkManageHTTPTool::encourageWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("workManager/praise"), p, std::move(s), std::move(f)); }

void ZVWorkManageHTTPTool::unencourageWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("workManager/unPraise"), p, std::move(s), std::move(f)); }

// quicklyCorrect returns a ZVQuickCheckWorkModel, and the path for correcting everything at once,
// below, returns a ZVCheckAllWork.
void ZVWorkManageHTTPTool::quickCheckWorkWithParam(const ZVBaseHTTPParam& p, Success<ZVQuickCheckWorkModel> s, Failure f)
{ request<ZVQuickCheckWorkModel>(QStringLiteral("workManager/quicklyCorrect"), p, std::move(s), std::move(f)); }

void ZVWorkManageHTTPTool::checkAllWorkWithParam(const ZVBaseHTTPParam& p, Success<ZVCheckAllWork> s, Failure f)
{ request<ZVCheckAllWork>(QStringLiteral("workManager/quicklyAllCorrect"), p, std::move(s), std::move(f)); }

void ZVWorkManageHTTPTool::deleteWorkWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("workManager/delWork"), p, std::move(s), std::move(f)); }

void ZVWorkManageHTTPTool::moreCommentWithParam(const ZVBaseHTTPParam& p, Success<ZVMoreCommetResult> s, Failure f)
{ request<ZVMoreCommetResult>(QStringLiteral("workManager/moreComment"), p, std::move(s), std::move(f)); }

// The ZVWorkItems reply builds the items tab's head card through its work() method.
void ZVWorkManageHTTPTool::getWorkItemWithParam(const ZVBaseHTTPParam& p, Success<ZVWorkItems> s, Failure f)
{ request<ZVWorkItems>(QStringLiteral("workManager/getWorkItems"), p, std::move(s), std::move(f)); }

void ZVWorkManageHTTPTool::makeCommentWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("workManager/comment"), p, std::move(s), std::move(f)); }
