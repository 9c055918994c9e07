/*
 * Each static call pairs one server path with the result type its success callback receives, and
 * moves both callbacks into the base tool's request. The parameters pass along as given.
 */
#include "ZVMyInfoHTTPTool.h"
#include "ZVMyInfoClassSubjectResult.h"
#include "ZVUserInfoChangeResult.h"

void ZVMyInfoHTTPTool::getMySubjectClassesAndWithParam(const ZVBaseHTTPParam& p, Success<ZVMyInfoClassSubjectResult> s, Failure f)
{ request<ZVMyInfoClassSubjectResult>(QStringLiteral("member/findTeacherClassAndSubject"), p, std::move(s), std::move(f)); }

void ZVMyInfoHTTPTool::updateUserInfoWithParam(const ZVBaseHTTPParam& p, Success<ZVUserInfoChangeResult> s, Failure f)
{ request<ZVUserInfoChangeResult>(QStringLiteral("member/updateUserInfo"), p, std::move(s), std::move(f)); }
