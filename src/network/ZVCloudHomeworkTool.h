#pragma once
#include "ZVBaseHTTPTool.h"

class ZVCloudWork;
class ZVSubmitWorkModel;

// The homework list of a student and the hand-in of an answer.
class ZVCloudHomeworkTool : public ZVBaseHTTPTool {
public:
    // `workStatus` travels as decimal text.
    static void getCloudWorksWithParam(const ZVBaseHTTPParam& param, Success<ZVCloudWork> success, Failure failure);
    static void studentCommitWorkWithParam(const ZVBaseHTTPParam& param, Success<ZVSubmitWorkModel> success, Failure failure);
};
