/*
 * Declares the static entry points of the homework review requests. The reply models are only
 * forward-declared here, so a caller that reads a reply's fields has to include that model's
 * header itself.
 */
#pragma once
#include "ZVBaseHTTPTool.h"

// Forward declarations are enough because these types appear only as template arguments of the
// callback types in the signatures below.
class ZVCheckAllWork;
class ZVFinishWork;
class ZVMoreCommetResult;
class ZVQuickCheckWorkModel;
class ZVWorkItems;
class ZVWorkResult;

// The teacher's review of homework: lists, completion detail, scoring, praise, reminders,
// quick correction, deletion, items and comments.
class ZVWorkManageHTTPTool : public ZVBaseHTTPTool {
public:
    // `workStatus` travels as a JSON number.
    static void workListWithParam(const ZVBaseHTTPParam& param, Success<ZVWorkResult> success, Failure failure);
    // The completion detail of one homework, parsed into ZVFinishWork.
    static void workFinishDetailWithParam(const ZVBaseHTTPParam& param, Success<ZVFinishWork> success, Failure failure);
    static void makeScoreWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void remindWorkWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    // The praise and unPraise paths come as a pair, so a praise can be taken back.
    static void encourageWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void unencourageWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    // One correction is sent to quicklyCorrect, and correcting all of them at once goes to
    // quicklyAllCorrect.
    static void quickCheckWorkWithParam(const ZVBaseHTTPParam& param, Success<ZVQuickCheckWorkModel> success, Failure failure);
    static void checkAllWorkWithParam(const ZVBaseHTTPParam& param, Success<ZVCheckAllWork> success, Failure failure);
    static void deleteWorkWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void moreCommentWithParam(const ZVBaseHTTPParam& param, Success<ZVMoreCommetResult> success, Failure failure);
    static void getWorkItemWithParam(const ZVBaseHTTPParam& param, Success<ZVWorkItems> success, Failure failure);
    // Comments are sent through ZVCloudWorkHTTPTool::makeCloudCommentWithParam.
    static void makeCommentWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
};
