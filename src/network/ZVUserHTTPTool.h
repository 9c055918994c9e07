/*
 * Declares the account calls as static methods, so callers need no instance. The answer models are
 * only forward-declared here, so including this header does not pull in their definitions.
 */
#pragma once
#include "ZVBaseHTTPTool.h"

// Naming these types in Success<T> only needs a declaration; the .cpp includes each model's header
// where request<T> is instantiated.
class ZVAppCheckResult;
class ZVCodePhoneCodeModel;
class ZVLoginResult;
class ZVParentInit;
class ZVPhoneFindPassword;
class ZVRoleListModel;
class ZVSendMailModel;
class ZVSetParentInitModel;

// Sign-in and sign-out, user information, roles, password recovery, parent set-up and the
// version check.
class ZVUserHTTPTool : public ZVBaseHTTPTool {
public:
    static void userLoginWithParam(const ZVBaseHTTPParam& param, Success<ZVLoginResult> success, Failure failure);
    // Sign-out is read into the plain ZVBaseHTTPResult, because it needs no fields beyond the
    // base.
    static void userLogoutWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    // Only `user` of the answer is filled.
    static void userInfoWithParam(const ZVBaseHTTPParam& param, Success<ZVLoginResult> success, Failure failure);
    static void userRoleWithParam(const ZVBaseHTTPParam& param, Success<ZVRoleListModel> success, Failure failure);
    static void changeRoleWithParam(const ZVBaseHTTPParam& param, Success<ZVLoginResult> success, Failure failure);
    static void findPasswordPhoneWithParam(const ZVBaseHTTPParam& param, Success<ZVPhoneFindPassword> success, Failure failure);
    static void codePhoneCodeWithParam(const ZVBaseHTTPParam& param, Success<ZVCodePhoneCodeModel> success, Failure failure);
    static void sendMailCodeWithParam(const ZVBaseHTTPParam& param, Success<ZVSendMailModel> success, Failure failure);
    static void parentInitWithParam(const ZVBaseHTTPParam& param, Success<ZVParentInit> success, Failure failure);
    static void SetParentsInfoWithParam(const ZVBaseHTTPParam& param, Success<ZVSetParentInitModel> success, Failure failure);
    static void appCheckWithParam(const ZVBaseHTTPParam& param, Success<ZVAppCheckResult> success, Failure failure);
};
