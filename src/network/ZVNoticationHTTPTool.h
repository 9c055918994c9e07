#pragma once
#include "ZVAddFamilyModel.h"
#include "ZVBaseHTTPTool.h"
#include "ZVCanelSendModel.h"
#include "ZVClassUnReadAndReadModel.h"
#include "ZVDeleteNot.h"
#include "ZVDeleteSendNot.h"
#include "ZVGetGraderModel.h"
#include "ZVGetStudentModel.h"
#include "ZVGetUserByClassModel.h"
#include "ZVNotDeliteModel.h"
#include "ZVNoticationListModel.h"
#include "ZVSearchUserModel.h"
#include "ZVSendNotModel.h"
#include "ZVSendNotTificationModel.h"
#include "ZVSignReadNotModel.h"

class ZVGetClass;

// Notifications, and the member look-ups the notification composer and the set-up screens need.
class ZVNoticationHTTPTool : public ZVBaseHTTPTool {
public:
    static void noticationWithParam(const ZVBaseHTTPParam& param, Success<ZVNoticationListModel> success, Failure failure);
    static void searchUserWithParam(const ZVBaseHTTPParam& param, Success<ZVSearchUserModel> success, Failure failure);
    static void signReadWithParam(const ZVBaseHTTPParam& param, Success<ZVSignReadNotModel> success, Failure failure);
    static void SendNotWithParam(const ZVBaseHTTPParam& param, Success<ZVSendNotModel> success, Failure failure);
    static void notDetailWithParam(const ZVBaseHTTPParam& param, Success<ZVNotDeliteModel> success, Failure failure);
    static void sendNotificationWithParam(const ZVBaseHTTPParam& param, Success<ZVSendNotTificationModel> success, Failure failure);
    static void getGraderWithParam(const ZVBaseHTTPParam& param, Success<ZVGetGraderModel> success, Failure failure);
    static void getStudentWithParam(const ZVBaseHTTPParam& param, Success<ZVGetStudentModel> success, Failure failure);
    static void sendReadWithParam(const ZVBaseHTTPParam& param, Success<ZVClassUnReadAndReadModel> success, Failure failure);
    static void canelNotificationWithParam(const ZVBaseHTTPParam& param, Success<ZVCanelSendModel> success, Failure failure);
    static void deleteNotificationWithParam(const ZVBaseHTTPParam& param, Success<ZVDeleteSendNot> success, Failure failure);
    static void deleteReceiveNotificationWithParam(const ZVBaseHTTPParam& param, Success<ZVDeleteNot> success, Failure failure);
    static void getUserByGroupWithParam(const ZVBaseHTTPParam& param, Success<ZVGetUserByClassModel> success, Failure failure);
    static void addFamilyWithParam(const ZVBaseHTTPParam& param, Success<ZVAddFamilyModel> success, Failure failure);

    // The class-list reply lives with the homework records; the tool names it only as a default
    // template argument so that it does not depend on them.
    template <class R = ZVGetClass>
    static void getClassWithParam(const ZVBaseHTTPParam& param, std::type_identity_t<Success<R>> success, Failure failure)
    {
        request<R>(QStringLiteral("member/GetClasses"), param, std::move(success), std::move(failure));
    }
};
