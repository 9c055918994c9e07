#pragma once
#include "ZVBaseHTTPTool.h"

class ZVChildHttpResult;
class ZVWorkDetailModel;
class ZVWorkExchangeResult;

// The detail of one homework for students and parents, classmates' answers, praise, comments
// and the children of a parent.
class ZVCloudWorkHTTPTool : public ZVBaseHTTPTool {
public:
    static void getWorkDetailWithParam(const ZVBaseHTTPParam& param, Success<ZVWorkDetailModel> success, Failure failure);
    static void workExchangeWithParam(const ZVBaseHTTPParam& param, Success<ZVWorkExchangeResult> success, Failure failure);
    static void encourageWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void unencourageWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void makeCloudCommentWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void childrenWithParam(const ZVBaseHTTPParam& param, Success<ZVChildHttpResult> success, Failure failure);
};
