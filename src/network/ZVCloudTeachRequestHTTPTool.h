#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVBaseHTTPTool.h"
#include "ZVGetCloudLessonModel.h"
#include "ZVGetCloudWorkModel.h"
#include "ZVGetCourseModel.h"
#include "ZVGetSetTextbookModel.h"
#include "ZVGetTextbookModel.h"

class ZVGetClass;
class ZVGetCloudResourceModel;
class ZVWorkListResult;

// The teacher's cloud teaching: subjects, textbooks and classes, the lesson tree, lesson works and
// resources, publishing a task, and the teacher's published tasks.
class ZVCloudTeachRequestHTTPTool : public ZVBaseHTTPTool {
public:
    static void getCourseWithParam(const ZVBaseHTTPParam& param, Success<ZVGetCourseModel> success, Failure failure);
    static void getTextbookWithParam(const ZVBaseHTTPParam& param, Success<ZVGetTextbookModel> success, Failure failure);
    static void addOrEditCourseAndTextbookWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void deleteCourseAndTextbookWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void getSetTextbookWithParam(const ZVBaseHTTPParam& param, Success<ZVGetSetTextbookModel> success, Failure failure);
    static void addTeacherClassWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void deleteTeacherClassWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void getCloudLessonWithParam(const ZVBaseHTTPParam& param, Success<ZVGetCloudLessonModel> success, Failure failure);
    static void getCloudTeachWorkWithParam(const ZVBaseHTTPParam& param, Success<ZVGetCloudWorkModel> success, Failure failure);
    static void sendCloudTeachResourceWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void deleteCloudTeachWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void teacherInitFinishedWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);

    // The replies of these are, or carry, records kept with the homework records; the tool names
    // them only as default template arguments so that it does not depend on those records.
    template <class R = ZVGetClass>
    static void getPublishWorkClassWithParam(const ZVBaseHTTPParam& param, std::type_identity_t<Success<R>> success, Failure failure)
    {
        request<R>(QStringLiteral("cloudteach/getPublishWorkClass"), param, std::move(success), std::move(failure));
    }
    template <class R = ZVGetCloudResourceModel>
    static void getCloudResourceWithParam(const ZVBaseHTTPParam& param, std::type_identity_t<Success<R>> success, Failure failure)
    {
        request<R>(QStringLiteral("cloudteach/GetResources"), param, std::move(success), std::move(failure));
    }
    template <class R = ZVWorkListResult>
    static void getCloudTeachWithParam(const ZVBaseHTTPParam& param, std::type_identity_t<Success<R>> success, Failure failure)
    {
        request<R>(QStringLiteral("cloudteach/GetMyTasks"), param, std::move(success), std::move(failure));
    }
};
