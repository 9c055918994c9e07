/*
 * Declares the notification tool as static calls only, each taking a parameter object, a typed
 * success callback and a failure callback. The result types are only forward-declared, so a caller
 * includes the model header for whichever answer it handles.
 */
#pragma once
#include "ZVBaseHTTPTool.h"

// Forward declarations keep this header light. The source file includes each of these.
class ZVAddFamilyModel;
class ZVCanelSendModel;
class ZVClassUnReadAndReadModel;
class ZVDeleteNot;
class ZVDeleteSendNot;
class ZVGetClass;
class ZVGetGraderModel;
class ZVGetStudentModel;
class ZVGetUserByClassModel;
class ZVNotDeliteModel;
class ZVNoticationListModel;
class ZVSearchUserModel;
class ZVSendNotModel;
class ZVSendNotTificationModel;
class ZVSignReadNotModel;

// Notifications, and the member look-ups the notification composer and the set-up screens need.
class ZVNoticationHTTPTool : public ZVBaseHTTPTool {
public:
    static void noticationWithParam(const ZVBaseHTTPParam& param, Success<ZVNoticationListModel> success, Failure failure);
    static void searchUserWithParam(const ZVBaseHTTPParam& param, Success<ZVSearchUserModel> success, Failure failure);
    static void signReadWithParam(const ZVBaseHTTPParam& param, Success<ZVSignReadNotModel> success, Failure failure);
    // Fetches sent notifications; sendNotificationWithParam is the one that sends.
    static void SendNotWithParam(const ZVBaseHTTPParam& param, Success<ZVSendNotModel> success, Failure failure);
    static void notDetailWithParam(const ZVBaseHTTPParam& param, Success<ZVNotDeliteModel> success, Failure failure);
    static void sendNotificationWithParam(const ZVBaseHTTPParam& param, Success<ZVSendNotTificationModel> success, Failure failure);
    static void getGraderWithParam(const ZVBaseHTTPParam& param, Success<ZVGetGraderModel> success, Failure failure);
    static void getStudentWithParam(const ZVBaseHTTPParam& param, Success<ZVGetStudentModel> success, Failure failure);
    // Its answer is the per-class read and unread model, not the notification detail.
    static void sendReadWithParam(const ZVBaseHTTPParam& param, Success<ZVClassUnReadAndReadModel> success, Failure failure);
    static void canelNotificationWithParam(const ZVBaseHTTPParam& param, Success<ZVCanelSendModel> success, Failure failure);
    // Sent and received deletions are separate calls. Pick by the list the row came from.
    static void deleteNotificationWithParam(const ZVBaseHTTPParam& param, Success<ZVDeleteSendNot> success, Failure failure);
    static void deleteReceiveNotificationWithParam(const ZVBaseHTTPParam& param, Success<ZVDeleteNot> success, Failure failure);
    static void getUserByGroupWithParam(const ZVBaseHTTPParam& param, Success<ZVGetUserByClassModel> success, Failure failure);
    static void addFamilyWithParam(const ZVBaseHTTPParam& param, Success<ZVAddFamilyModel> success, Failure failure);

    // Lists classes on the member path and is answered as ZVGetClass.
    static void getClassWithParam(const ZVBaseHTTPParam& param, Success<ZVGetClass> success, Failure failure);
};
