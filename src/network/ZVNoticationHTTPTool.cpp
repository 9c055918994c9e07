/*
 * Binds each notification and member call to its server path. Every method forwards the parameters
 * and both callbacks to the base tool's templated request, naming the result type so the success
 * callback gets that model. Nothing is checked or kept here, so changing an endpoint or an answer
 * type is a one-line edit. The includes above supply the full types that the header only
 * forward-declares.
 */
#include "ZVNoticationHTTPTool.h"
#include "ZVAddFamilyModel.h"
#include "ZVCanelSendModel.h"
#include "ZVClassUnReadAndReadModel.h"
#include "ZVDeleteNot.h"
#include "ZVDeleteSendNot.h"
#include "ZVGetClass.h"
#include "ZVGetGraderModel.h"
#include "ZVGetStudentModel.h"
#include "ZVGetUserByClassModel.h"
#include "ZVNotDeliteModel.h"
#include "ZVNoticationListModel.h"
#include "ZVSearchUserModel.h"
#include "ZVSendNotModel.h"
#include "ZVSendNotTificationModel.h"
#include "ZVSignReadNotModel.h"

// Fetches a page of the received inbox. Its entries feed signReadWithParam and
// deleteReceiveNotificationWithParam below.
void ZVNoticationHTTPTool::noticationWithParam(const ZVBaseHTTPParam& p, Success<ZVNoticationListModel> s, Failure f)
{ request<ZVNoticationListModel>(QStringLiteral("notify/GetReceiveNotification"), p, std::move(s), std::move(f)); }

void ZVNoticationHTTPTool::searchUserWithParam(const ZVBaseHTTPParam& p, Success<ZVSearchUserModel> s, Failure f)
{ request<ZVSearchUserModel>(QStringLiteral("member/SearchUserByName"), p, std::move(s), std::move(f)); }

void ZVNoticationHTTPTool::signReadWithParam(const ZVBaseHTTPParam& p, Success<ZVSignReadNotModel> s, Failure f)
{ request<ZVSignReadNotModel>(QStringLiteral("notify/MarkHaveReadMessage"), p, std::move(s), std::move(f)); }

// Despite its name, this reads the sent list. Sending itself is sendNotificationWithParam.
void ZVNoticationHTTPTool::SendNotWithParam(const ZVBaseHTTPParam& p, Success<ZVSendNotModel> s, Failure f)
{ request<ZVSendNotModel>(QStringLiteral("notify/GetSendNotification"), p, std::move(s), std::move(f)); }

// One notification's detail, for a received or a sent one. Its receivers carry their read counts.
void ZVNoticationHTTPTool::notDetailWithParam(const ZVBaseHTTPParam& p, Success<ZVNotDeliteModel> s, Failure f)
{ request<ZVNotDeliteModel>(QStringLiteral("notify/GetNotificationDetail"), p, std::move(s), std::move(f)); }

void ZVNoticationHTTPTool::sendNotificationWithParam(const ZVBaseHTTPParam& p, Success<ZVSendNotTificationModel> s, Failure f)
{ request<ZVSendNotTificationModel>(QStringLiteral("notify/SendNotification"), p, std::move(s), std::move(f)); }

void ZVNoticationHTTPTool::getGraderWithParam(const ZVBaseHTTPParam& p, Success<ZVGetGraderModel> s, Failure f)
{ request<ZVGetGraderModel>(QStringLiteral("member/GetGroups"), p, std::move(s), std::move(f)); }

void ZVNoticationHTTPTool::getStudentWithParam(const ZVBaseHTTPParam& p, Success<ZVGetStudentModel> s, Failure f)
{ request<ZVGetStudentModel>(QStringLiteral("member/GetUsersByClass"), p, std::move(s), std::move(f)); }

// A per-class read and unread snapshot of a notification. It is answered as
// ZVClassUnReadAndReadModel rather than the detail model.
void ZVNoticationHTTPTool::sendReadWithParam(const ZVBaseHTTPParam& p, Success<ZVClassUnReadAndReadModel> s, Failure f)
{ request<ZVClassUnReadAndReadModel>(QStringLiteral("notify/GetNotificationSnapshotDetail"), p, std::move(s), std::move(f)); }

// Cancels a sent notification. Its answer type differs from both delete calls.
void ZVNoticationHTTPTool::canelNotificationWithParam(const ZVBaseHTTPParam& p, Success<ZVCanelSendModel> s, Failure f)
{ request<ZVCanelSendModel>(QStringLiteral("notify/CancelSendNotification"), p, std::move(s), std::move(f)); }

// Deletes from the sent side. Received copies go through the next call, on a separate path and
// with a separate answer type.
void ZVNoticationHTTPTool::deleteNotificationWithParam(const ZVBaseHTTPParam& p, Success<ZVDeleteSendNot> s, Failure f)
{ request<ZVDeleteSendNot>(QStringLiteral("notify/DeleteSendNotification"), p, std::move(s), std::move(f)); }

void ZVNoticationHTTPTool::deleteReceiveNotificationWithParam(const ZVBaseHTTPParam& p, Success<ZVDeleteNot> s, Failure f)
{ request<ZVDeleteNot>(QStringLiteral("notify/DeleteReceiveNotification"), p, std::move(s), std::move(f)); }

// Members of one group. Its answer type is ZVGetUserByClassModel, while the class lookup in
// getStudentWithParam answers ZVGetStudentModel.
void ZVNoticationHTTPTool::getUserByGroupWithParam(const ZVBaseHTTPParam& p, Success<ZVGetUserByClassModel> s, Failure f)
{ request<ZVGetUserByClassModel>(QStringLiteral("member/GetUsersByGroup"), p, std::move(s), std::move(f)); }

// Posts a family invite on the notify path, answered as ZVAddFamilyModel.
void ZVNoticationHTTPTool::addFamilyWithParam(const ZVBaseHTTPParam& p, Success<ZVAddFamilyModel> s, Failure f)
{ request<ZVAddFamilyModel>(QStringLiteral("notify/doFamilyInvite"), p, std::move(s), std::move(f)); }

void ZVNoticationHTTPTool::getClassWithParam(const ZVBaseHTTPParam& p, Success<ZVGetClass> s, Failure f)
{ request<ZVGetClass>(QStringLiteral("member/GetClasses"), p, std::move(s), std::move(f)); }
