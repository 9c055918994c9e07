/*
 * Binds each account call to its server path and to the model its answer is read into, handing the
 * parameters and both callbacks on to ZVBaseHTTPTool's request template. No method keeps any state
 * of its own. Changing a path or an answer type therefore touches only that method's line here and
 * its declaration in the header.
 */
#include "ZVUserHTTPTool.h"
#include "ZVAppCheckResult.h"
#include "ZVCodePhoneCodeModel.h"
#include "ZVLoginResult.h"
#include "ZVParentInit.h"
#include "ZVPhoneFindPassword.h"
#include "ZVRoleListModel.h"
#include "ZVSendMailModel.h"
#include "ZVSetParentInitModel.h"

// The Success type has to fit what the path answers, because request<T> reads the answer into T.
void ZVUserHTTPTool::userLoginWithParam(const ZVBaseHTTPParam& p, Success<ZVLoginResult> s, Failure f)
{ request<ZVLoginResult>(QStringLiteral("system/login"), p, std::move(s), std::move(f)); }

void ZVUserHTTPTool::userLogoutWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("system/logout"), p, std::move(s), std::move(f)); }

// User information, sign-in and role change are all read into ZVLoginResult, so one model type
// serves all three answers.
void ZVUserHTTPTool::userInfoWithParam(const ZVBaseHTTPParam& p, Success<ZVLoginResult> s, Failure f)
{ request<ZVLoginResult>(QStringLiteral("member/getUserInfo"), p, std::move(s), std::move(f)); }

void ZVUserHTTPTool::userRoleWithParam(const ZVBaseHTTPParam& p, Success<ZVRoleListModel> s, Failure f)
{ request<ZVRoleListModel>(QStringLiteral("member/GetRoles"), p, std::move(s), std::move(f)); }

void ZVUserHTTPTool::changeRoleWithParam(const ZVBaseHTTPParam& p, Success<ZVLoginResult> s, Failure f)
{ request<ZVLoginResult>(QStringLiteral("system/changeRole"), p, std::move(s), std::move(f)); }

// The phone recovery flow uses two paths: this one sends the code, and checkMobileCode below
// checks it.
void ZVUserHTTPTool::findPasswordPhoneWithParam(const ZVBaseHTTPParam& p, Success<ZVPhoneFindPassword> s, Failure f)
{ request<ZVPhoneFindPassword>(QStringLiteral("system/sendFindPasswordMobileCode"), p, std::move(s), std::move(f)); }

void ZVUserHTTPTool::codePhoneCodeWithParam(const ZVBaseHTTPParam& p, Success<ZVCodePhoneCodeModel> s, Failure f)
{ request<ZVCodePhoneCodeModel>(QStringLiteral("system/checkMobileCode"), p, std::move(s), std::move(f)); }

void ZVUserHTTPTool::sendMailCodeWithParam(const ZVBaseHTTPParam& p, Success<ZVSendMailModel> s, Failure f)
{ request<ZVSendMailModel>(QStringLiteral("system/sendResetPasswordEmail"), p, std::move(s), std::move(f)); }

void ZVUserHTTPTool::parentInitWithParam(const ZVBaseHTTPParam& p, Success<ZVParentInit> s, Failure f)
{ request<ZVParentInit>(QStringLiteral("member/getRelationAndMobile"), p, std::move(s), std::move(f)); }

// This is the only method here whose name starts with a capital letter, so renaming it also means
// renaming every caller.
void ZVUserHTTPTool::SetParentsInfoWithParam(const ZVBaseHTTPParam& p, Success<ZVSetParentInitModel> s, Failure f)
{ request<ZVSetParentInitModel>(QStringLiteral("member/parentInit"), p, std::move(s), std::move(f)); }

// The version check goes through the same request template as the account calls.
void ZVUserHTTPTool::appCheckWithParam(const ZVBaseHTTPParam& p, Success<ZVAppCheckResult> s, Failure f)
{ request<ZVAppCheckResult>(QStringLiteral("version/index"), p, std::move(s), std::move(f)); }
