#pragma once
#include "ZVBaseHTTPTool.h"

class ZVMyInfoClassSubjectResult;
class ZVUserInfoChangeResult;

// A teacher's classes and subjects, and changes to the user's own information.
class ZVMyInfoHTTPTool : public ZVBaseHTTPTool {
public:
    static void getMySubjectClassesAndWithParam(const ZVBaseHTTPParam& param, Success<ZVMyInfoClassSubjectResult> success, Failure failure);
    static void updateUserInfoWithParam(const ZVBaseHTTPParam& param, Success<ZVUserInfoChangeResult> success, Failure failure);
};
